// Combo boxes: a list like a list box's with an edit field (CBS_DROPDOWN, CBS_SIMPLE) or
// showing only the chosen item (CBS_DROPDOWNLIST).
#pragma once

#include "platform/core/CWnd.h"
#include "platform/core/ListItems.h"

// The window text is the edit field's text; in a drop-down list it is always the selected
// item's text. Program calls send no notifications; UserSelect sends CBN_SELCHANGE and
// UserEditText CBN_EDITCHANGE, as the user's actions do.
class CComboBox : public CWnd {
public:
    bool Create(std::u16string_view text, unsigned style, const CRect& rect, CWnd* parent, int id,
                void* createParams = nullptr) override;
    bool IsDropDownList() const { return (GetStyle() & 0x3) == CBS_DROPDOWNLIST; }

    int AddString(std::u16string_view text);
    int InsertString(int index, std::u16string_view text);
    int DeleteString(int index); // the count left, or CB_ERR
    void ResetContent();
    int GetCount() const { return items_.Count(); }
    int GetLBText(int index, std::u16string& text) const;
    std::u16string GetLBText(int index) const;
    int GetLBTextLen(int index) const;
    int SetItemData(int index, std::uintptr_t data);
    std::uintptr_t GetItemData(int index) const;
    int FindString(int start, std::u16string_view prefix) const;
    int FindStringExact(int start, std::u16string_view text) const;
    // Selects the first item after start that begins with the text and shows it.
    int SelectString(int start, std::u16string_view prefix);
    int GetCurSel() const { return selected_; }
    int SetCurSel(int index); // -1 clears (and empties the edit field); CB_ERR when out of range
    void LimitText(int maxChars) { limit_ = maxChars <= 0 ? 0x7FFFFFFE : maxChars; }
    int GetLimitText() const { return limit_; }

    // A drop-down list takes only the text of one of its items, which it then selects.
    void SetWindowText(std::u16string_view text) override;

    void UserSelect(int index);
    void UserEditText(std::u16string_view text);

    const platform::ListItems& Items() const { return items_; }

protected:
    void TakeStateFrom(CWnd& other) override;

private:
    platform::ListItems items_;
    int selected_ = CB_ERR;
    int limit_ = 0x7FFFFFFE;
};
