/*
 * Builds one small tree and checks how its items are linked, where new ones are placed, and what
 * selecting and deleting do. The two search helpers walk the tree by its child and sibling links,
 * so finding an item also exercises those links. TreeParent receives the tree's notifications and
 * keeps the text of each new selection. The steps of the test share one tree, so later counts
 * depend on the earlier insertions and deletions.
 */
#include "platform/core/CTreeCtrl.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

class TreeParent : public CWnd {
public:
    std::vector<std::u16string> selections;

protected:
    bool OnNotify(WPARAM, LPARAM lParam, LRESULT*) override {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // The structure is read as NMTREEVIEW for this code alone; other notifications may carry a
        // different one.
        if (header->code == TVN_SELCHANGED)
            selections.push_back(reinterpret_cast<NMTREEVIEW*>(header)->itemNew.text);
        return true;
    }
};

// Depth-first search by exact text, as the facilitator's tree search walks it.
HTREEITEM FindBelow(const CTreeCtrl& tree, HTREEITEM item, std::u16string_view text) {
    // The item is compared before its children, so a parent wins over a descendant with the same
    // text.
    if (tree.GetItemText(item) == text) return item;
    for (HTREEITEM c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c))
        if (HTREEITEM found = FindBelow(tree, c, text)) return found;
    return nullptr;
}

HTREEITEM Find(const CTreeCtrl& tree, std::u16string_view text) {
    // There may be several top-level items, and each is searched with everything below it before
    // the next. An empty tree has no root, so the result is null.
    for (HTREEITEM r = tree.GetRootItem(); r; r = tree.GetNextSiblingItem(r))
        if (HTREEITEM found = FindBelow(tree, r, text)) return found;
    return nullptr;
}

class Trees : public platform::testing::Headless {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent.Create(u"", WS_VISIBLE, CRect(), nullptr, 0));
        ASSERT_TRUE(tree.Create(u"", WS_CHILD | WS_VISIBLE, CRect(), &parent, 1000));
    }
    void TearDown() override {
        tree.DestroyWindow();
        parent.DestroyWindow();
    }
    TreeParent parent;
    CTreeCtrl tree;
};

} // namespace

TEST_F(Trees, ItemsFormAHierarchy) {
    EXPECT_EQ(Find(tree, u"x"), nullptr);
    HTREEITEM overall = tree.InsertItem(u"Overall");
    HTREEITEM cost = tree.InsertItem(u"Cost", overall);
    HTREEITEM risk = tree.InsertItem(u"Risk", overall);
    HTREEITEM again = tree.InsertItem(u"Cost", risk);
    HTREEITEM first = tree.InsertItem(u"Aim", overall, TVI_FIRST);
    // Sorted among its siblings, Benefit lands between Aim and Cost, so the children read Aim,
    // Benefit, Cost, Risk.
    HTREEITEM sorted = tree.InsertItem(u"Benefit", overall, TVI_SORT);
    EXPECT_EQ(tree.GetCount(), 6);
    EXPECT_EQ(tree.GetChildItem(overall), first);
    EXPECT_EQ(tree.GetNextSiblingItem(first), sorted);
    EXPECT_EQ(tree.GetNextSiblingItem(sorted), cost);
    EXPECT_EQ(tree.GetPrevSiblingItem(cost), sorted);
    EXPECT_EQ(tree.GetParentItem(again), risk);
    EXPECT_EQ(Find(tree, u"Cost"), cost); // the first in depth-first order
    EXPECT_TRUE(tree.ItemHasChildren(risk));
    tree.SetItemData(again, 9);
    EXPECT_EQ(tree.GetItemData(again), 9);
    // The item lies under the collapsed Risk, so selecting it has to open the branch above it.
    tree.SelectItem(again);
    EXPECT_EQ(tree.GetItemState(risk, TVIS_EXPANDED), TVIS_EXPANDED); // shown by selection
    EXPECT_EQ(parent.selections, std::vector<std::u16string>{u"Cost"});
    // Deleting Risk takes the Cost below it along, so six items become four. That Cost was
    // selected, so the selection becomes empty.
    tree.DeleteItem(risk);
    EXPECT_EQ(tree.GetCount(), 4);
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    EXPECT_FALSE(tree.SetItemText(again, u"gone")); // a deleted item is refused, not touched
    tree.DeleteAllItems();
    EXPECT_EQ(tree.GetRootItem(), nullptr);
}
