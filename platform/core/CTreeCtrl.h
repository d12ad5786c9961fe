// Tree controls: items with texts and data in a hierarchy, a selection and expansion states.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/CWnd.h"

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

// What TVN_SELCHANGED and the other tree notifications carry.
struct NMTREEVIEW {
    NMHDR hdr;
    unsigned action = TVC_UNKNOWN;
    TVITEM itemOld;
    TVITEM itemNew;
};

struct TreeNode {
    std::u16string text;
    LPARAM data = 0;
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
    unsigned GetItemState(HTREEITEM item, unsigned mask) const;
    int GetCount() const { return count_; }
    bool SelectItem(HTREEITEM item); // null clears the selection
    bool Expand(HTREEITEM item, unsigned code);
    bool EnsureVisible(HTREEITEM item);
    bool SortChildren(HTREEITEM item);
    // Whether item is one of this tree's items now.
    bool Contains(HTREEITEM item) const;
    // The look: the background colour (CLR_NONE for the system's) and the height of an item
    // in pixels (-1 for the font's); each returns the previous value.
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const { return bkColor_; }
    int SetItemHeight(int height);
    int GetItemHeight() const { return itemHeight_; }

    void UserSelect(HTREEITEM item);
    void UserDoubleClick(HTREEITEM item);

private:
    std::vector<std::unique_ptr<TreeNode>>& ChildrenOf(HTREEITEM parent);
    const std::vector<std::unique_ptr<TreeNode>>& ChildrenOf(HTREEITEM parent) const;
    bool Select(HTREEITEM item, unsigned action);
    int Forget(TreeNode* node); // counts the items of a subtree and drops the selection in it

    std::vector<std::unique_ptr<TreeNode>> roots_;
    std::unordered_set<const TreeNode*> live_;
    HTREEITEM selected_ = nullptr;
    int count_ = 0;
    COLORREF bkColor_ = CLR_NONE;
    int itemHeight_ = -1;
};
