/*
 * Holds a tree of text items, tells the parent window about user actions and draws the picture for
 * a drag. Each node is owned by its sibling list, and an item handle is simply the node's address;
 * live_ records which addresses are valid, so handles are checked there before being read. Methods
 * the program calls change the tree directly, while those for user actions first check that the
 * control is enabled and report through WM_NOTIFY. The parent's handler may delete items or the
 * control itself, so code that goes on after a notification checks again.
 */
#include "platform/core/CTreeCtrl.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "platform/core/CDC.h"
#include "platform/core/CImageList.h"
#include "platform/core/ListItems.h"
#include "platform/core/Resources.h"
#include "platform/core/Services.h"

namespace {

// These handles are markers, not nodes, and must never be dereferenced.
bool IsSpecial(HTREEITEM item) {
    return item == TVI_ROOT || item == TVI_FIRST || item == TVI_LAST || item == TVI_SORT;
}

} // namespace

bool CTreeCtrl::Contains(HTREEITEM item) const {
    // Looks up the pointer value without reading the node, so it can be asked about a handle whose
    // item has been deleted.
    return item && !IsSpecial(item) && live_.count(item) > 0;
}

std::vector<std::unique_ptr<TreeNode>>& CTreeCtrl::ChildrenOf(HTREEITEM parent) {
    // Null and TVI_ROOT both mean the top level. Any other parent is dereferenced, so callers
    // check it with Contains first.
    return parent == TVI_ROOT || !parent ? roots_ : parent->children;
}

const std::vector<std::unique_ptr<TreeNode>>& CTreeCtrl::ChildrenOf(HTREEITEM parent) const {
    return parent == TVI_ROOT || !parent ? roots_ : parent->children;
}

HTREEITEM CTreeCtrl::InsertItem(std::u16string_view text, HTREEITEM parent, HTREEITEM after) {
    if (parent != TVI_ROOT && parent && !Contains(parent)) return nullptr;
    auto& siblings = ChildrenOf(parent);
    auto node = std::make_unique<TreeNode>();
    node->text = std::u16string(text);
    // Top-level nodes store null rather than TVI_ROOT, which is what ends the upward walks over
    // parents.
    node->parent = parent == TVI_ROOT ? nullptr : parent;
    auto pos = siblings.end();
    if (after == TVI_FIRST) {
        pos = siblings.begin();
    } else if (after == TVI_SORT) {
        // Relies on the siblings being sorted already. Equal texts go after the existing ones: "b"
        // added to "a", "B", "c" lands between "B" and "c".
        pos = std::upper_bound(siblings.begin(), siblings.end(), node->text,
                               [](const std::u16string& t, const std::unique_ptr<TreeNode>& n) {
                                   return platform::CompareNoCase(t, n->text) < 0;
                               });
    } else if (after != TVI_LAST && after) {
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [&](const auto& n) { return n.get() == after; });
        // An unknown sibling leaves the position at the end.
        if (it != siblings.end()) pos = it + 1;
    }
    // Inserting may move the owning pointers, but the nodes stay where they are, so existing
    // handles remain valid.
    HTREEITEM item = siblings.insert(pos, std::move(node))->get();
    live_.insert(item);
    ++count_;
    NotifyChanged(platform::WindowChange::Content);
    return item;
}

int CTreeCtrl::Forget(TreeNode* node) {
    // Removes a whole subtree from the records and returns its node count, itself included. It
    // frees nothing and reads the children, so it must run before the node is erased. A selection
    // inside the subtree is cleared without TVN_SELCHANGED.
    int n = 1;
    if (selected_ == node) selected_ = nullptr;
    live_.erase(node);
    for (auto& child : node->children)
        n += Forget(child.get());
    return n;
}

bool CTreeCtrl::DeleteItem(HTREEITEM item) {
    if (item == TVI_ROOT) return DeleteAllItems();
    if (!Contains(item)) return false;
    auto& siblings = ChildrenOf(item->parent ? item->parent : TVI_ROOT);
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&](const auto& n) { return n.get() == item; });
    // For an item with two leaf children the count falls by 3; the erase then destroys all three
    // nodes.
    count_ -= Forget(item);
    siblings.erase(it);
    NotifyChanged(platform::WindowChange::Content);
    return true;
}

bool CTreeCtrl::DeleteAllItems() {
    roots_.clear();
    live_.clear();
    selected_ = nullptr;
    count_ = 0;
    NotifyChanged(platform::WindowChange::Content);
    return true;
}

HTREEITEM CTreeCtrl::GetRootItem() const {
    return roots_.empty() ? nullptr : roots_.front().get();
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const {
    // Null or TVI_ROOT asks for the first top-level item.
    if (item != TVI_ROOT && item && !Contains(item)) return nullptr;
    const auto& children = ChildrenOf(item);
    return children.empty() ? nullptr : children.front().get();
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const {
    if (!Contains(item)) return nullptr;
    const auto& siblings = ChildrenOf(item->parent ? item->parent : TVI_ROOT);
    // The bound leaves out the last sibling, which has no next one, and copes with an empty list
    // without wrapping below zero.
    for (std::size_t i = 0; i + 1 < siblings.size(); ++i)
        if (siblings[i].get() == item) return siblings[i + 1].get();
    return nullptr;
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const {
    if (!Contains(item)) return nullptr;
    const auto& siblings = ChildrenOf(item->parent ? item->parent : TVI_ROOT);
    for (std::size_t i = 1; i < siblings.size(); ++i)
        if (siblings[i].get() == item) return siblings[i - 1].get();
    return nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const {
    // Null means either a top-level item or an unknown one.
    return Contains(item) ? item->parent : nullptr;
}

// TVGN_ROOT and TVGN_CARET ignore the item passed in.
HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, unsigned code) const {
    switch (code) {
    case TVGN_ROOT:
        return GetRootItem();
    case TVGN_NEXT:
        return GetNextSiblingItem(item);
    case TVGN_PREVIOUS:
        return GetPrevSiblingItem(item);
    case TVGN_PARENT:
        return GetParentItem(item);
    case TVGN_CHILD:
        return GetChildItem(item);
    case TVGN_CARET:
        return selected_;
    default:
        return nullptr;
    }
}

bool CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
    return Contains(item) && !item->children.empty();
}

std::u16string CTreeCtrl::GetItemText(HTREEITEM item) const {
    return Contains(item) ? item->text : std::u16string();
}

bool CTreeCtrl::SetItemText(HTREEITEM item, std::u16string_view text) {
    if (!Contains(item)) return false;
    item->text = std::u16string(text);
    NotifyChanged(platform::WindowChange::Content);
    return true;
}

// An unknown item gives 0, the same answer as an item whose data is 0.
LPARAM CTreeCtrl::GetItemData(HTREEITEM item) const {
    return Contains(item) ? item->data : 0;
}

bool CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
    if (!Contains(item)) return false;
    item->image = image;
    item->selectedImage = selectedImage;
    NotifyChanged(platform::WindowChange::Content);
    return true;
}

bool CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
    if (!Contains(item)) return false;
    image = item->image;
    selectedImage = item->selectedImage;
    return true;
}

bool CTreeCtrl::SetItemData(HTREEITEM item, LPARAM data) {
    if (!Contains(item)) return false;
    item->data = data;
    return true;
}

unsigned CTreeCtrl::GetItemState(HTREEITEM item, unsigned mask) const {
    if (!Contains(item)) return 0;
    // Computed on each call from the selection and the expanded flag; no state word is stored.
    unsigned state = (item == selected_ ? TVIS_SELECTED : 0) | (item->expanded ? TVIS_EXPANDED : 0);
    return state & mask;
}

// Null clears the selection. Choosing the item already selected succeeds without telling anyone.
bool CTreeCtrl::Select(HTREEITEM item, unsigned action) {
    if (item && !Contains(item)) return false;
    HTREEITEM old = selected_;
    if (old == item) return true;
    selected_ = item;
    // Opens every ancestor so the selected item has a visible row. This doesn't ask the parent
    // through TVN_ITEMEXPANDING.
    for (HTREEITEM p = item ? item->parent : nullptr; p; p = p->parent)
        p->expanded = true;
    NotifyChanged(platform::WindowChange::Selection);
    if (CWnd* parent = GetParent()) {
        // The structure lives on this stack frame, so the parent may use its address only while
        // handling the message. No member is touched after the send, so the handler may destroy
        // the control.
        NMTREEVIEW nm;
        nm.hdr = {GetSafeHwnd(), GetDlgCtrlID(), TVN_SELCHANGED};
        nm.action = action;
        nm.itemOld = {old, 0, old ? old->text : std::u16string(), old ? old->data : 0};
        nm.itemNew = {item, TVIS_SELECTED, item ? item->text : std::u16string(),
                      item ? item->data : 0};
        parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()),
                            reinterpret_cast<LPARAM>(&nm.hdr));
    }
    return true;
}

bool CTreeCtrl::SelectItem(HTREEITEM item) {
    return Select(item, TVC_UNKNOWN);
}

// The program's own route: the parent isn't asked, unlike in UserExpand. TVE_TOGGLE on an open
// item closes it, and codes other than the three handled here change nothing.
bool CTreeCtrl::Expand(HTREEITEM item, unsigned code) {
    if (!Contains(item)) return false;
    bool expand = code == TVE_EXPAND || (code == TVE_TOGGLE && !item->expanded);
    if (code != TVE_EXPAND && code != TVE_COLLAPSE && code != TVE_TOGGLE) return false;
    item->expanded = expand;
    NotifyChanged(platform::WindowChange::Content);
    return true;
}

bool CTreeCtrl::EnsureVisible(HTREEITEM item) {
    if (!Contains(item)) return false;
    // Starts at the parent, so the item's own children stay open or closed as they were.
    for (HTREEITEM p = item->parent; p; p = p->parent)
        p->expanded = true;
    return true;
}

bool CTreeCtrl::SortChildren(HTREEITEM item) {
    if (item != TVI_ROOT && item && !Contains(item)) return false;
    auto& children = ChildrenOf(item);
    // Sorts this one level only. Texts that differ only in case keep their order, and handles stay
    // valid because only the owning pointers move.
    std::stable_sort(children.begin(), children.end(), [](const auto& a, const auto& b) {
        return platform::CompareNoCase(a->text, b->text) < 0;
    });
    NotifyChanged(platform::WindowChange::Content);
    return true;
}

void CTreeCtrl::UserSelect(HTREEITEM item) {
    // TVC_BYMOUSE lets the parent tell this from SelectItem, which passes TVC_UNKNOWN.
    if (IsWindowEnabled()) Select(item, TVC_BYMOUSE);
}

void CTreeCtrl::UserDoubleClick(HTREEITEM item) {
    if (!IsWindowEnabled() || !Contains(item)) return;
    // Select notifies the parent, whose handler may destroy this control. The handle is kept in a
    // local so the check afterwards reads no member.
    HWND self = GetSafeHwnd();
    Select(item, TVC_BYMOUSE);
    if (FromHandle(self) != this) return;
    if (CWnd* parent = GetParent()) {
        NMHDR hdr{GetSafeHwnd(), GetDlgCtrlID(), NM_DBLCLK};
        parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()),
                            reinterpret_cast<LPARAM>(&hdr));
    }
}

// ---- images, colours, geometry ----

HTREEITEM CTreeCtrl::InsertItem(std::u16string_view text, int image, int selectedImage,
                                HTREEITEM parent, HTREEITEM after) {
    // The text-only overload does the checking, so a refused parent gives null here too.
    HTREEITEM item = InsertItem(text, parent, after);
    if (item) {
        item->image = image;
        item->selectedImage = selectedImage;
    }
    return item;
}

int CTreeCtrl::GetItemImage(HTREEITEM item) const {
    // Unknown items give -1.
    return Contains(item) ? item->image : -1;
}

COLORREF CTreeCtrl::SetBkColor(COLORREF colour) {
    const COLORREF old = back_;
    back_ = colour;
    NotifyChanged(platform::WindowChange::Style);
    return old;
}

COLORREF CTreeCtrl::SetTextColor(COLORREF colour) {
    const COLORREF old = textColor_;
    textColor_ = colour;
    NotifyChanged(platform::WindowChange::Style);
    return old;
}

int CTreeCtrl::SetItemHeight(int height) {
    const int old = itemHeight_;
    // Never below 1, because HitTest divides by it.
    itemHeight_ = height < 1 ? 1 : height;
    NotifyChanged(platform::WindowChange::Style);
    return old;
}

// Walks depth first, each parent before its children, and skips what lies under a collapsed item.
// The index in the result is the row number; rows scrolled out of view are included.
std::vector<HTREEITEM> CTreeCtrl::VisibleItems() const {
    std::vector<HTREEITEM> out;
    std::function<void(const std::vector<std::unique_ptr<TreeNode>>&)> walk =
        [&](const std::vector<std::unique_ptr<TreeNode>>& level) {
            for (const auto& node : level) {
                out.push_back(node.get());
                if (node->expanded) walk(node->children);
            }
        };
    walk(roots_);
    return out;
}

HTREEITEM CTreeCtrl::HitTest(CPoint client) const {
    // Needed because integer division rounds towards zero: with a height of 20, y = -5 would
    // otherwise count as row 0.
    if (client.y < 0) return nullptr;
    const std::vector<HTREEITEM> rows = VisibleItems();
    // With a height of 20 and topRow_ at 3, y = 45 gives 2 + 3, row 5. The x position plays no
    // part.
    const std::size_t row = static_cast<std::size_t>(client.y / itemHeight_ + topRow_);
    return row < rows.size() ? rows[row] : nullptr;
}

// ---- drag and drop, label editing ----

LRESULT CTreeCtrl::NotifyParent(NMHDR& header) {
    CWnd* parent = GetParent();
    // Without a parent the answer is 0, which lets a label edit or an expansion begin but doesn't
    // accept an edited text.
    if (!parent) return 0;
    return parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()),
                               reinterpret_cast<LPARAM>(&header));
}

bool CTreeCtrl::SelectDropTarget(HTREEITEM item) {
    // Null clears the drop target. The selection is separate and stays as it is.
    if (item && !Contains(item)) return false;
    dropTarget_ = item;
    NotifyChanged(platform::WindowChange::Selection);
    return true;
}

bool CTreeCtrl::EditLabel(HTREEITEM item) {
    if (!Contains(item)) return false;
    NMTVDISPINFO info;
    info.hdr = {GetSafeHwnd(), GetDlgCtrlID(), TVN_BEGINLABELEDIT};
    info.item = {item, GetItemState(item, ~0u), item->text, item->data};
    HWND self = GetSafeHwnd();
    const LRESULT refused = NotifyParent(info.hdr);
    // The control is checked first, since Contains reads its members. A non-zero answer refuses
    // the edit, and the handler may also have deleted the item.
    if (FromHandle(self) != this || refused != 0 || !Contains(item)) return false;
    editing_ = item;
    NotifyChanged(platform::WindowChange::Content);
    return true;
}

void CTreeCtrl::EndEditLabel(std::optional<std::u16string> text) {
    HTREEITEM item = GetEditedItem();
    // Cleared before the parent is told, so its handler runs with the edit already over.
    editing_ = nullptr;
    if (!item) return;
    NMTVDISPINFO info;
    info.hdr = {GetSafeHwnd(), GetDlgCtrlID(), TVN_ENDLABELEDIT};
    info.item = {item, GetItemState(item, ~0u), text.value_or(u""), item->data};
    // Tells a cancelled edit from one that left the text empty; both carry an empty string.
    info.hasText = text.has_value();
    HWND self = GetSafeHwnd();
    const LRESULT accepted = NotifyParent(info.hdr);
    if (FromHandle(self) != this) return;
    // Here non-zero means accepted, the reverse of TVN_BEGINLABELEDIT. The text is taken from the
    // argument, so changes the parent makes to the structure have no effect.
    if (accepted != 0 && text && Contains(item)) SetItemText(item, *text);
    NotifyChanged(platform::WindowChange::Content);
}

// Only announces the drag and ignores the answer; carrying it out is left to the parent.
void CTreeCtrl::UserBeginDrag(HTREEITEM item) {
    if (!IsWindowEnabled() || !Contains(item)) return;
    NMTREEVIEW nm;
    nm.hdr = {GetSafeHwnd(), GetDlgCtrlID(), TVN_BEGINDRAG};
    nm.itemNew = {item, GetItemState(item, ~0u), item->text, item->data};
    NotifyParent(nm.hdr);
}

void CTreeCtrl::UserExpand(HTREEITEM item, unsigned code) {
    if (!IsWindowEnabled() || !Contains(item)) return;
    // A toggle is resolved before the parent is asked, so the notification names a definite
    // direction. That same direction goes to Expand afterwards, even if the handler changed the
    // item's state meanwhile.
    const bool expand = code == TVE_EXPAND || (code == TVE_TOGGLE && !item->expanded);
    NMTREEVIEW nm;
    nm.hdr = {GetSafeHwnd(), GetDlgCtrlID(), TVN_ITEMEXPANDING};
    nm.action = expand ? TVE_EXPAND : TVE_COLLAPSE;
    nm.itemNew = {item, GetItemState(item, ~0u), item->text, item->data};
    HWND self = GetSafeHwnd();
    const LRESULT refused = NotifyParent(nm.hdr);
    // Expand checks the item itself, so only the control and the answer are tested here.
    if (FromHandle(self) != this || refused != 0) return;
    Expand(item, expand ? TVE_EXPAND : TVE_COLLAPSE);
}

// ---- dragging ----

void CTreeCtrl::DetectDrag(HTREEITEM item, CPoint p) {
    // Remembers a possible drag; a press on empty space remembers none.
    pressed_ = Contains(item) ? item : nullptr;
    pressedAt_ = p;
}

bool CTreeCtrl::DragDetected(unsigned flags, CPoint p) {
    // A move with the button up means the release was missed, so the press is forgotten.
    if (!(flags & MK_LBUTTON)) pressed_ = nullptr;
    if (!Contains(pressed_)) return false;
    // Reaching kDragDistance along either axis is enough to start a drag.
    if (std::abs(p.x - pressedAt_.x) < kDragDistance &&
        std::abs(p.y - pressedAt_.y) < kDragDistance)
        return false;
    HTREEITEM item = pressed_;
    // Cleared before the notification, so one press reports at most one drag and nothing is
    // written to the control after the parent's handler.
    pressed_ = nullptr;
    UserBeginDrag(item);
    return true;
}

void CTreeCtrl::OnLButtonDown(unsigned flags, CPoint p) {
    DetectDrag(HitTest(p), p);
    Default();
}

void CTreeCtrl::OnMouseMove(unsigned flags, CPoint p) {
    // The move that starts a drag isn't passed on to the default handling.
    if (DragDetected(flags, p)) return;
    Default();
}

void CTreeCtrl::OnLButtonUp(unsigned flags, CPoint p) {
    pressed_ = nullptr;
    Default();
}

std::unique_ptr<CImageList> CTreeCtrl::CreateDragImage(HTREEITEM item) {
    if (!Contains(item)) return nullptr;
    const platform::Image* bitmap = imageBitmap_ ? platform::Resources().FindBitmap(imageBitmap_)
                                                 : nullptr;
    // Without a bitmap or an image index the picture holds only the text.
    const int iconWidth = bitmap && item->image >= 0 ? imageWidth_ : 0;
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr)) return nullptr;
    if (const CFont* font = GetFont(); font && font->IsCreated()) dc.SelectObject(*font);
    const CSize text = dc.GetTextExtent(item->text);
    // Two pixels on each side of the text: an icon of 16 and a text of 40 make 60.
    const int width = iconWidth + 2 + text.cx + 2;
    const int height = std::max({itemHeight_, static_cast<int>(text.cy), bitmap ? bitmap->height : 0});
    CBitmap picture;
    if (!picture.CreateCompatibleBitmap(&dc, width, height)) return nullptr;
    CBitmap previous = dc.SelectObject(picture);
    // The same white is passed to Add as the mask colour below; the two must match for the
    // background to drop out.
    dc.FillSolidRect(CRect(0, 0, width, height), RGB(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(iconWidth + 2, (height - text.cy) / 2, item->text);
    // The picture is taken out of the device context before its pixels are copied.
    dc.SelectObject(previous);
    platform::Image image = *picture.GetImage();
    // The bitmap holds the images side by side, so image 2 at a width of 16 starts at x = 32. The
    // icon is copied to the top left, with its rows limited to the height of both pictures.
    for (int y = 0; y < std::min(height, bitmap ? bitmap->height : 0); ++y)
        for (int x = 0; x < iconWidth; ++x)
            image.Set(x, y, bitmap->At(item->image * imageWidth_ + x, y));
    auto list = std::make_unique<CImageList>();
    list->Create(width, height, ILC_COLOR32 | ILC_MASK, 1, 0);
    list->Add(image, RGB(255, 255, 255));
    return list;
}
