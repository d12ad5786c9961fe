// List boxes: sorted or in insertion order, single or multiple selection, Windows searches.
#pragma once

#include <vector>

#include "platform/core/CWnd.h"
#include "platform/core/ListItems.h"

// LBS_SORT keeps the items in the case-insensitive order of CompareNoCase. Single-selection
// boxes have at most one selected item; LBS_MULTIPLESEL and LBS_EXTENDEDSEL boxes any number.
// Calls made by the program send no notifications; the User* calls act as the user does and
// send LBN_SELCHANGE and LBN_DBLCLK to the parent when the box has LBS_NOTIFY.
class CListBox : public CWnd {
public:
    bool Create(std::u16string_view text, unsigned style, const CRect& rect, CWnd* parent, int id,
                void* createParams = nullptr) override;
    bool IsMultipleSelection() const { return GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL); }

    int AddString(std::u16string_view text);
    int InsertString(int index, std::u16string_view text); // -1 appends; never sorts
    int DeleteString(int index);                           // the count left, or LB_ERR
    void ResetContent();
    int GetCount() const { return items_.Count(); }
    int GetText(int index, std::u16string& text) const; // length, or LB_ERR
    std::u16string GetText(int index) const;
    int GetTextLen(int index) const;
    int SetItemData(int index, std::uintptr_t data);
    std::uintptr_t GetItemData(int index) const; // LB_ERR cast when out of range

    // Case-insensitive searches from the item after start, wrapping around (LB_FINDSTRING,
    // LB_FINDSTRINGEXACT); LB_ERR when nothing matches.
    int FindString(int start, std::u16string_view prefix) const;
    int FindStringExact(int start, std::u16string_view text) const;
    // LB_SELECTSTRING: selects the first item after start that begins with the text; LB_ERR
    // and no change when there is none, and always in multiple-selection boxes.
    int SelectString(int start, std::u16string_view prefix);

    // Single selection.
    int GetCurSel() const;    // the selected item; in multiple-selection boxes the caret item
    int SetCurSel(int index); // -1 clears; LB_ERR for -1, out-of-range or multiple selection
    // Multiple selection.
    int GetSel(int index) const;               // > 0 when selected, LB_ERR out of range
    int SetSel(int index, bool select = true); // -1: every item
    int GetSelCount() const;                   // LB_ERR in single-selection boxes
    int GetSelItems(int maxItems, int* indexes) const;
    std::vector<int> GetSelItems() const;
    int GetCaretIndex() const { return caret_; }

    // The user's actions.
    void UserSelect(int index); // a click: selects it (toggles it in multiple selection)
    void UserDoubleClick(int index);

    const platform::ListItems& Items() const { return items_; }

protected:
    void TakeStateFrom(CWnd& other) override;

private:
    void Changed();
    platform::ListItems items_;
    int caret_ = -1;
};
