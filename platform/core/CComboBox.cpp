/*
 * Keeps a combo box's items, selection and edit text in step. List changes go to items_, after
 * which selected_ is shifted to stay on the same item and NotifyChanged reports the change.
 * SetCurSel sets the index and the window text together, and SelectString, UserSelect and a
 * drop-down list's SetWindowText go through it.
 */
#include "platform/core/CComboBox.h"

#include "platform/core/Services.h"

bool CComboBox::Create(std::u16string_view text, unsigned style, const CRect& rect, CWnd* parent,
                       int id, void* createParams) {
    items_.SetSorted(style & CBS_SORT);
    // With neither kind bit set the box becomes CBS_DROPDOWN, so the test below sees a definite
    // kind.
    if ((style & 0x3) == 0) style |= CBS_DROPDOWN;
    return CWnd::Create((style & 0x3) == CBS_DROPDOWNLIST ? std::u16string_view() : text, style,
                        rect, parent, id, createParams);
}

int CComboBox::AddString(std::u16string_view text) {
    // Read again on each add, so a sort style changed since Create takes effect.
    items_.SetSorted(GetStyle() & CBS_SORT);
    int index = items_.Add(std::u16string(text));
    // An item added at or before the selected one pushes it down: selected 2, added at 1, gives 3.
    // CB_ERR is -1 and stays below any real index.
    if (selected_ >= index) ++selected_;
    NotifyChanged(platform::WindowChange::Content);
    return index;
}

int CComboBox::InsertString(int index, std::u16string_view text) {
    // -1 passes the check, so the code below uses the place Insert returns, not the index given.
    if (index < -1 || index > GetCount()) return CB_ERR;
    int at = items_.Insert(index, std::u16string(text));
    if (selected_ >= at) ++selected_;
    NotifyChanged(platform::WindowChange::Content);
    return at;
}

int CComboBox::DeleteString(int index) {
    if (!items_.Delete(index)) return CB_ERR;
    if (selected_ == index) {
        selected_ = CB_ERR;
        // An edit field keeps its text when its item goes; a drop-down list may not show text
        // without an item.
        if (IsDropDownList()) CWnd::SetWindowText({});
    } else if (selected_ > index) {
        --selected_;
    }
    NotifyChanged(platform::WindowChange::Content);
    return GetCount();
}

void CComboBox::ResetContent() {
    items_.Clear();
    selected_ = CB_ERR;
    CWnd::SetWindowText({});
    NotifyChanged(platform::WindowChange::Content);
}

int CComboBox::GetLBText(int index, std::u16string& text) const {
    return items_.GetText(index, text);
}

std::u16string CComboBox::GetLBText(int index) const {
    return items_.Text(index);
}

int CComboBox::GetLBTextLen(int index) const {
    return items_.TextLength(index);
}

int CComboBox::SetItemData(int index, std::uintptr_t data) {
    return items_.SetData(index, data) ? 0 : CB_ERR;
}

std::uintptr_t CComboBox::GetItemData(int index) const {
    return items_.Data(index);
}

int CComboBox::FindString(int start, std::u16string_view prefix) const {
    return items_.FindPrefix(start, prefix);
}

int CComboBox::FindStringExact(int start, std::u16string_view text) const {
    return items_.FindExact(start, text);
}

int CComboBox::SelectString(int start, std::u16string_view prefix) {
    int found = items_.FindPrefix(start, prefix);
    if (found == CB_ERR) return CB_ERR;
    return SetCurSel(found);
}

int CComboBox::SetCurSel(int index) {
    if (index != -1 && !items_.Valid(index)) return CB_ERR;
    selected_ = index;
    CWnd::SetWindowText(index == -1 ? std::u16string() : items_[index].text);
    NotifyChanged(platform::WindowChange::Selection);
    return index;
}

void CComboBox::SetWindowText(std::u16string_view text) {
    if (!IsDropDownList()) {
        CWnd::SetWindowText(text);
        return;
    }
    // Without an exact match both text and selection stay as they were.
    int found = items_.FindExact(-1, text);
    if (found != CB_ERR) SetCurSel(found);
}

void CComboBox::UserSelect(int index) {
    if (!items_.Valid(index) || !IsWindowEnabled()) return;
    SetCurSel(index);
    // Sent after the selection has changed, so the parent's handler reads the new one.
    NotifyParent(CBN_SELCHANGE);
}

void CComboBox::UserEditText(std::u16string_view text) {
    if (IsDropDownList() || !IsWindowEnabled()) return;
    // Text that is too long is cut, not refused: a limit of 3 turns "abcd" into "abc".
    if (static_cast<int>(text.size()) > limit_)
        text = text.substr(0, static_cast<std::size_t>(limit_));
    // Typed text drops the selection, even where it equals an item.
    selected_ = CB_ERR;
    CWnd::SetWindowText(text);
    NotifyParent(CBN_EDITCHANGE);
}

void CComboBox::TakeStateFrom(CWnd& other) {
    if (auto* c = dynamic_cast<CComboBox*>(&other)) {
        items_ = c->items_;
        selected_ = c->selected_;
        limit_ = c->limit_;
    }
}
