// The small modal dialogs through which commands have the user pick model objects by name or
// type one line of text: Get2Dlg, GetMany, QZGetName and CInputDlg.
#pragma once

#include <string>

#include "app/shell/QZDlg.h"

class CListBox;
class memberarr;
class namedarr;
class namedclass;
class qzarray;
class strobjarr;

// The lists sort their entries, so a choice is never a list position: it is mapped back to
// the object through the text shown (the first object showing that text wins).

// "Select Two Measures": one member in each of two lists of the same members. Select (IDOK)
// leaves the first choice's index in the analysis's assessstate and the second's in
// theUserChoice.
class Get2Dlg : public QZDlg {
public:
    Get2Dlg(memberarr* members, bool longNames, CWnd* parent);
    bool OnInitDialog() override;
    void OnOK() override;

private:
    int IndexOfSelection(int listId) const;

    memberarr* members_; // not owned
    bool longNames_;
};

// Several objects of a list: Select (IDOK) empties the result list and appends the chosen
// objects in the order the list shows them; Cancel leaves it as it was.
class GetMany : public QZDlg {
public:
    GetMany(namedarr* source, qzarray* result, bool longNames, std::u16string caption);
    bool OnInitDialog() override;
    void OnOK() override;

private:
    namedarr* source_; // not owned
    qzarray* result_;  // not owned
    bool longNames_;
    std::u16string caption_;
};

// One object of a named list, or one text of a text list: DoModal gives its index in the
// list, or -1 (Cancel, or an empty list). Without a prompt, a list of one ends at once with 0
// and the title names the kind of objects. Choosing a measure, goal or alternative makes it
// the analysis's current one.
class QZGetName : public QZDlg {
public:
    QZGetName(CWnd* parent, namedarr* list, bool longNames, const char16_t* prompt = nullptr,
              namedclass* preselected = nullptr);
    QZGetName(CWnd* parent, strobjarr* texts, const char16_t* prompt = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    // Ends with -1 and, unlike the other dialogs, leaves theDialogResult alone.
    void OnCancel() override;

    int result = -1;

protected:
    const CommandMap& GetCommandMap() const override;

private:
    bool EndEarly(int count);
    void FillNamed(CListBox& list, bool titleMadeHere);
    void FillTexts(CListBox& list);

    namedarr* list_ = nullptr;   // not owned
    strobjarr* texts_ = nullptr; // not owned
    bool longNames_ = false;
    std::u16string prompt_;
    bool hasPrompt_ = false;
    namedclass* preselected_ = nullptr; // not owned
    bool textMode_ = false;
};

// One entry of a list picked in QZGetName with the owner as parent: its index, or -1 for an
// empty list or a cancelled pick. A list of one is answered without asking.
int PickOneByName(CWnd* owner, namedarr* list, bool longNames, const char16_t* prompt,
                  namedclass* preselected = nullptr);
int PickOneText(CWnd* owner, strobjarr* texts, const char16_t* prompt);

// A title, a prompt and one edit field. IDOK leaves the typed text in the caller's text, at
// most capacity - 1 characters of it; IDCANCEL leaves the text as it was. With prefill the
// field starts with the caller's text.
class CInputDlg : public QZDlg {
public:
    CInputDlg(CWnd* parent, std::u16string caption, std::u16string prompt, std::u16string& text,
              int capacity, bool prefill);
    bool OnInitDialog() override;
    void OnOK() override;
    // After IDOK: whether the user changed the field's text. A number prefilled with "%g" and
    // left as it is stands for the caller's number, not for its rounded text.
    bool Edited() const { return edited_; }

private:
    std::u16string caption_;
    std::u16string prompt_;
    std::u16string& text_;
    int capacity_;
    bool prefill_;
    bool edited_ = false;
};

// The text a list shows for an object: its long name or its display name.
std::u16string DisplayName(namedclass* object, bool longName);
