// The sort dialogs: SortBothDlg chooses the keys and directions of a view's columns and rows,
// SortDlg the one key of a view that sorts one list. Their results are the control ids of the
// chosen buttons, which the views pass on as sort codes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "app/resources/ResourceIds.h"
#include "app/shell/QZDlg.h"

class SortBothDlg : public QZDlg {
public:
    static constexpr int templateId = IDD_SORT_BOTH;

    // The name text is not used; store writes the choice into the analysis's sort choices.
    SortBothDlg(CWnd* parent, std::u16string_view name, int key1, int direction1, int key2,
                int direction2, bool store, std::uint16_t rowKind, std::uint16_t columnKind);
    bool OnInitDialog() override;
    void OnOK() override;

    // First key and direction sort the columns (111-117), second ones the rows (120-126).
    int key1, direction1, key2, direction2;

private:
    bool store_;
    std::uint16_t rowKind_, columnKind_;
};

class SortDlg : public QZDlg {
public:
    static constexpr int templateId = IDD_SORT;

    SortDlg(CWnd* parent, std::u16string_view name, int key, int direction, int sortKind,
            bool store, std::uint16_t rowKind);
    bool OnInitDialog() override;
    void OnOK() override;

    int key, direction;

private:
    int sortKind_;
    bool store_;
    std::uint16_t rowKind_;
};

// The first of the buttons that is checked, else the fallback id.
int FirstChecked(const CWnd& dialog, std::initializer_list<int> ids, int fallback);
// Checks the value's button in the radio group first..last, none when it is outside.
void CheckIn(CWnd& dialog, int first, int last, int value);

// The word the vocabulary gives a kind of sorted object ("Member", or the word for measures,
// goals or alternatives); empty for any other class id.
std::u16string SortKindWord(std::uint16_t classId);
