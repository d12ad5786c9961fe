// Tree controls: items with texts and data in a hierarchy, a selection and expansion states.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/CWnd.h"
#include "platform/core/GdiObjects.h"

class CImageList;

struct TreeNode;
using HTREEITEM = TreeNode*;

// The insertion places and the root, as the special values Windows uses. Never dereferenced.
inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000));
inline const HTREEITEM TVI_FIRST =
    reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFF));
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFE));
inline const HTREEITEM TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFD));

inline constexpr unsigned TVGN_ROOT = 0x0;
inline constexpr unsigned TVGN_NEXT = 0x1;
inline constexpr unsigned TVGN_PREVIOUS = 0x2;
inline constexpr unsigned TVGN_PARENT = 0x3;
inline constexpr unsigned TVGN_CHILD = 0x4;
inline constexpr unsigned TVGN_CARET = 0x9;
inline constexpr unsigned TVE_COLLAPSE = 0x1;
inline constexpr unsigned TVE_EXPAND = 0x2;
inline constexpr unsigned TVE_TOGGLE = 0x3;
inline constexpr unsigned TVIS_SELECTED = 0x2;
inline constexpr unsigned TVIS_EXPANDED = 0x20;
inline constexpr unsigned TVC_UNKNOWN = 0x0;
inline constexpr unsigned TVC_BYMOUSE = 0x1;
inline constexpr COLORREF CLR_NONE = 0xFFFFFFFFu;

struct TVITEM {
    HTREEITEM hItem = nullptr;
    unsigned state = 0;
    std::u16string text;
    LPARAM lParam = 0;
};

// What TVN_SELCHANGED and the other tree notifications carry (TVN_ITEMEXPANDING: action is
// TVE_EXPAND or TVE_COLLAPSE, itemNew the item; TVN_BEGINDRAG: itemNew the dragged item).
struct NMTREEVIEW {
    NMHDR hdr;
    unsigned action = TVC_UNKNOWN;
    TVITEM itemOld;
    TVITEM itemNew;
};

// What TVN_BEGINLABELEDIT and TVN_ENDLABELEDIT carry: the item and, at the end, the text the
// user typed (none when the edit was cancelled). A non-zero result to TVN_BEGINLABELEDIT
// refuses the edit; a non-zero result to TVN_ENDLABELEDIT takes the text as the item's.
struct NMTVDISPINFO {
    NMHDR hdr;
    TVITEM item;
    bool hasText = false;
};

struct TreeNode {
    std::u16string text;
    LPARAM data = 0;
    int image = -1; // index in the tree's image list; -1 none
    int selectedImage = -1;
    bool expanded = false;
    TreeNode* parent = nullptr;
    std::vector<std::unique_ptr<TreeNode>> children;
};

// Selecting an item, by the program or the user, sends TVN_SELCHANGED to the parent.
class CTreeCtrl : public CWnd {
public:
    HTREEITEM InsertItem(std::u16string_view text, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM insertAfter = TVI_LAST);
    bool DeleteItem(HTREEITEM item);
    bool DeleteAllItems();
    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    HTREEITEM GetNextItem(HTREEITEM item, unsigned code) const;
    HTREEITEM GetSelectedItem() const { return selected_; }
    bool ItemHasChildren(HTREEITEM item) const;
    std::u16string GetItemText(HTREEITEM item) const;
    bool SetItemText(HTREEITEM item, std::u16string_view text);
    LPARAM GetItemData(HTREEITEM item) const;
    bool SetItemData(HTREEITEM item, LPARAM data);
    bool SetItemImage(HTREEITEM item, int image, int selectedImage);
    bool GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    // The bitmap resource whose images (each width pixels wide) the items show.
    void SetImageList(int bitmapId, int width) {
        imageBitmap_ = bitmapId;
        imageWidth_ = width;
    }
    int GetImageBitmap() const { return imageBitmap_; }
    int GetImageWidth() const { return imageWidth_; }
    unsigned GetItemState(HTREEITEM item, unsigned mask) const;
    int GetCount() const { return count_; }
    bool SelectItem(HTREEITEM item); // null clears the selection
    bool Expand(HTREEITEM item, unsigned code);
    bool EnsureVisible(HTREEITEM item);
    bool SortChildren(HTREEITEM item);
    // Whether item is one of this tree's items now.
    bool Contains(HTREEITEM item) const;

    // ---- images, colours, geometry ----
    HTREEITEM InsertItem(std::u16string_view text, int image, int selectedImage,
                         HTREEITEM parent = TVI_ROOT, HTREEITEM insertAfter = TVI_LAST);
    int GetItemImage(HTREEITEM item) const;
    // The look: the colours (CLR_NONE for the system's) and the height of an item in pixels;
    // each setter returns the previous value. The font is the window's (SetFont, GetFont).
    COLORREF SetBkColor(COLORREF colour);
    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetBkColor() const { return back_; }
    COLORREF GetTextColor() const { return textColor_; }
    int GetItemHeight() const { return itemHeight_; }
    int SetItemHeight(int height);
    // Rows of the item height, one per item whose parents are all expanded, from the top of
    // the client area less the vertical scroll position (in rows).
    HTREEITEM HitTest(CPoint client) const;
    std::vector<HTREEITEM> VisibleItems() const;
    int GetTopRow() const { return topRow_; }
    void SetTopRow(int row) { topRow_ = row < 0 ? 0 : row; }

    // ---- drag and drop ----
    // A picture of the item (its image and its text on white, white transparent) as the only
    // image of a new list; null for no item.
    std::unique_ptr<CImageList> CreateDragImage(HTREEITEM item);
    // How far the mouse moves from a press with the button held before a drag begins.
    static constexpr int kDragDistance = 4;
    bool SelectDropTarget(HTREEITEM item); // null removes the highlight
    HTREEITEM GetDropHilightItem() const { return Contains(dropTarget_) ? dropTarget_ : nullptr; }

    // ---- label editing ----
    // Asks the parent (TVN_BEGINLABELEDIT); true when the edit began.
    bool EditLabel(HTREEITEM item);
    HTREEITEM GetEditedItem() const { return Contains(editing_) ? editing_ : nullptr; }
    // Ends the edit with the text typed, or cancelled (TVN_ENDLABELEDIT).
    void EndEditLabel(std::optional<std::u16string> text);

    // ---- what the user does ----
    // Pressing on an item and moving away: TVN_BEGINDRAG.
    void UserBeginDrag(HTREEITEM item);
    // A click on an item's button: TVN_ITEMEXPANDING, then the change.
    void UserExpand(HTREEITEM item, unsigned code);

    void UserSelect(HTREEITEM item);
    void UserDoubleClick(HTREEITEM item);

protected:
    // The default handling of the left button: a press on an item arms the drag detection,
    // and moving kDragDistance pixels away with the button held begins a drag (TVN_BEGINDRAG).
    void OnLButtonDown(unsigned flags, CPoint p) override;
    void OnMouseMove(unsigned flags, CPoint p) override;
    void OnLButtonUp(unsigned flags, CPoint p) override;
    // Arms the drag detection for a press at the point on the item (none disarms it); true
    // when a move to the point began a drag.
    void DetectDrag(HTREEITEM item, CPoint p);
    bool DragDetected(unsigned flags, CPoint p);

private:
    std::vector<std::unique_ptr<TreeNode>>& ChildrenOf(HTREEITEM parent);
    const std::vector<std::unique_ptr<TreeNode>>& ChildrenOf(HTREEITEM parent) const;
    bool Select(HTREEITEM item, unsigned action);
    int Forget(TreeNode* node); // counts the items of a subtree and drops the selection in it

    LRESULT NotifyParent(NMHDR& header);

    std::vector<std::unique_ptr<TreeNode>> roots_;
    HTREEITEM dropTarget_ = nullptr;
    HTREEITEM pressed_ = nullptr; // the item a press armed the drag detection on
    CPoint pressedAt_;
    HTREEITEM editing_ = nullptr;
    COLORREF back_ = CLR_NONE;
    COLORREF textColor_ = CLR_NONE;
    int itemHeight_ = 16;
    int topRow_ = 0;
    std::unordered_set<const TreeNode*> live_;
    HTREEITEM selected_ = nullptr;
    int count_ = 0;
    int imageBitmap_ = 0;
    int imageWidth_ = 0;
};
