/*
 * Keeps a list box's items, selection marks and caret, leaving storage, sorting and searching to
 * items_ and reading the style bits to choose between single and multiple selection. Program calls
 * that change items or marks report it through NotifyChanged, as Content or Selection. The User
 * methods go through the same SetSel and SetCurSel, then add the notifications to the parent.
 */
#include "platform/core/CListBox.h"

#include "platform/core/Services.h"

bool CListBox::Create(std::u16string_view text, unsigned style, const CRect& rect, CWnd* parent,
                      int id, void* createParams) {
    // Taken from the argument, since CWnd::Create has not yet been given the style.
    items_.SetSorted(style & LBS_SORT);
    return CWnd::Create(text, style, rect, parent, id, createParams);
}

void CListBox::Changed() {
    NotifyChanged(platform::WindowChange::Content);
}

int CListBox::AddString(std::u16string_view text) {
    // Read again at each call, so a style changed after Create takes effect here.
    items_.SetSorted(GetStyle() & LBS_SORT);
    int index = items_.Add(std::u16string(text));
    // The caret stays with its item: at 2, an insertion at 1 moves it to 3. A caret of -1 is below
    // every index and does not move.
    if (caret_ >= index) ++caret_;
    Changed();
    return index;
}

int CListBox::InsertString(int index, std::u16string_view text) {
    if (index < -1 || index > GetCount()) return LB_ERR;
    // The caret test needs the real position returned here, because index may be -1 for the end.
    int at = items_.Insert(index, std::u16string(text));
    if (caret_ >= at) ++caret_;
    Changed();
    return at;
}

int CListBox::DeleteString(int index) {
    if (!items_.Delete(index)) return LB_ERR;
    // Deleting the caret's item leaves no caret; a caret further down follows its item, from 4 to
    // 3.
    if (caret_ == index)
        caret_ = -1;
    else if (caret_ > index)
        --caret_;
    Changed();
    return GetCount();
}

void CListBox::ResetContent() {
    items_.Clear();
    caret_ = -1;
    Changed();
}

int CListBox::GetText(int index, std::u16string& text) const {
    return items_.GetText(index, text);
}

std::u16string CListBox::GetText(int index) const {
    return items_.Text(index);
}

int CListBox::GetTextLen(int index) const {
    return items_.TextLength(index);
}

int CListBox::SetItemData(int index, std::uintptr_t data) {
    return items_.SetData(index, data) ? 0 : LB_ERR;
}

std::uintptr_t CListBox::GetItemData(int index) const {
    return items_.Data(index);
}

int CListBox::FindString(int start, std::u16string_view prefix) const {
    return items_.FindPrefix(start, prefix);
}

int CListBox::FindStringExact(int start, std::u16string_view text) const {
    return items_.FindExact(start, text);
}

int CListBox::SelectString(int start, std::u16string_view prefix) {
    if (IsMultipleSelection()) return LB_ERR;
    int found = items_.FindPrefix(start, prefix);
    if (found == LB_ERR) return LB_ERR;
    SetCurSel(found);
    return found;
}

int CListBox::GetCurSel() const {
    if (IsMultipleSelection()) return caret_;
    for (int i = 0; i < GetCount(); ++i)
        if (items_[i].selected) return i;
    return LB_ERR;
}

int CListBox::SetCurSel(int index) {
    if (IsMultipleSelection()) return LB_ERR;
    if (index != -1 && !items_.Valid(index)) return LB_ERR;
    // An index of -1 equals no i, so the same loop clears the selection.
    for (int i = 0; i < GetCount(); ++i)
        items_[i].selected = i == index;
    caret_ = index;
    NotifyChanged(platform::WindowChange::Selection);
    return index == -1 ? LB_ERR : index;
}

int CListBox::GetSel(int index) const {
    if (!items_.Valid(index)) return LB_ERR;
    return items_[index].selected ? 1 : 0;
}

int CListBox::SetSel(int index, bool select) {
    if (!IsMultipleSelection()) return LB_ERR;
    // Marking or clearing all items leaves the caret where it was.
    if (index == -1) {
        for (int i = 0; i < GetCount(); ++i)
            items_[i].selected = select;
    } else {
        if (!items_.Valid(index)) return LB_ERR;
        items_[index].selected = select;
        caret_ = index;
    }
    NotifyChanged(platform::WindowChange::Selection);
    return 0;
}

int CListBox::GetSelCount() const {
    if (!IsMultipleSelection()) return LB_ERR;
    int n = 0;
    for (int i = 0; i < GetCount(); ++i)
        n += items_[i].selected;
    return n;
}

std::vector<int> CListBox::GetSelItems() const {
    std::vector<int> out;
    if (!IsMultipleSelection()) return out;
    for (int i = 0; i < GetCount(); ++i)
        if (items_[i].selected) out.push_back(i);
    return out;
}

int CListBox::GetSelItems(int maxItems, int* indexes) const {
    if (!IsMultipleSelection() || !indexes) return LB_ERR;
    std::vector<int> all = GetSelItems();
    // With items 1, 4 and 6 selected and maxItems 2, this writes 1 and 4 and returns 2; a negative
    // maxItems writes nothing and returns 0.
    int n = std::min(maxItems, static_cast<int>(all.size()));
    std::copy(all.begin(), all.begin() + std::max(0, n), indexes);
    return std::max(0, n);
}

void CListBox::UserSelect(int index) {
    if (!items_.Valid(index) || !IsWindowEnabled() || (GetStyle() & LBS_NOSEL)) return;
    if (IsMultipleSelection())
        SetSel(index, !items_[index].selected);
    else
        SetCurSel(index);
    if (GetStyle() & LBS_NOTIFY) NotifyParent(LBN_SELCHANGE);
}

void CListBox::UserDoubleClick(int index) {
    if (!items_.Valid(index) || !IsWindowEnabled()) return;
    // The parent's LBN_SELCHANGE handler may destroy this box, so the handle is kept in a local
    // and looked up before any member is used again.
    HWND self = GetSafeHwnd();
    UserSelect(index);
    if (FromHandle(self) == this && (GetStyle() & LBS_NOTIFY)) NotifyParent(LBN_DBLCLK);
}

void CListBox::TakeStateFrom(CWnd& other) {
    // The items bring their selection marks along; a window of another class changes nothing.
    if (auto* l = dynamic_cast<CListBox*>(&other)) {
        items_ = l->items_;
        caret_ = l->caret_;
    }
}
