// The tree control's label edits, drags, expansion notifications, hit tests and drop highlight.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/core/CImageList.h"
#include "platform/core/CTreeCtrl.h"

namespace {

// Answers the label and expansion notifications as the test sets.
class EditParent : public CWnd {
public:
    std::vector<int> codes;
    std::vector<std::u16string> texts;
    // These three are handed back as notification results. A nonzero value refuses the start of an
    // edit or an expansion, but accepts the text when an edit ends.
    LRESULT refuseBegin = 0;
    LRESULT acceptEnd = 1;
    LRESULT refuseExpand = 0;

protected:
    bool OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
        // Every notification structure starts with this header. Its code decides which larger
        // structure lParam may be read as, so each cast below follows a check of the code.
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        codes.push_back(header->code);
        if (header->code == TVN_BEGINLABELEDIT) *result = refuseBegin;
        if (header->code == TVN_ENDLABELEDIT) {
            auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
            // A cancelled edit carries no text. The marker keeps it apart from an edit that ended
            // with an empty label.
            texts.push_back(info->hasText ? info->item.text : u"<cancelled>");
            *result = acceptEnd;
        }
        if (header->code == TVN_ITEMEXPANDING) *result = refuseExpand;
        if (header->code == TVN_BEGINDRAG)
            texts.push_back(reinterpret_cast<NMTREEVIEW*>(header)->itemNew.text);
        return true;
    }
};

class TreeEditing : public platform::testing::Headless {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent.Create(u"", WS_VISIBLE, CRect(), nullptr, 0));
        ASSERT_TRUE(tree.Create(u"", WS_CHILD | WS_VISIBLE, CRect(), &parent, 4101));
        // Two top-level items with Cost under the first. Nothing is expanded yet, so the visible
        // rows are Overall and Alternatives.
        overall = tree.InsertItem(u"Overall", 0, 0);
        cost = tree.InsertItem(u"Cost", 1, 1, overall);
        alternatives = tree.InsertItem(u"Alternatives", 3, 3);
    }
    void TearDown() override {
        tree.DestroyWindow();
        parent.DestroyWindow();
    }
    EditParent parent;
    CTreeCtrl tree;
    HTREEITEM overall = nullptr, cost = nullptr, alternatives = nullptr;
};

} // namespace

TEST_F(TreeEditing, LabelEditsAskTheParentAtBothEnds) {
    EXPECT_TRUE(tree.EditLabel(cost));
    EXPECT_EQ(tree.GetEditedItem(), cost);
    // The text is sent to the parent first and becomes the label only because acceptEnd is
    // nonzero.
    tree.EndEditLabel(u"Price");
    EXPECT_EQ(tree.GetItemText(cost), u"Price");
    EXPECT_EQ(tree.GetEditedItem(), nullptr);

    parent.acceptEnd = 0; // a rejected text leaves the label
    ASSERT_TRUE(tree.EditLabel(cost));
    tree.EndEditLabel(u"Bad");
    EXPECT_EQ(tree.GetItemText(cost), u"Price");
    ASSERT_TRUE(tree.EditLabel(cost));
    // No text means the user gave up. The parent is still told, which is where the third entry
    // below comes from.
    tree.EndEditLabel(std::nullopt);
    EXPECT_EQ(parent.texts, (std::vector<std::u16string>{u"Price", u"Bad", u"<cancelled>"}));

    parent.refuseBegin = 1;
    EXPECT_FALSE(tree.EditLabel(alternatives));
    EXPECT_EQ(tree.GetEditedItem(), nullptr);
}

TEST_F(TreeEditing, ExpandingByTheUserMayBeRefused) {
    tree.UserExpand(overall, TVE_EXPAND);
    EXPECT_TRUE(tree.GetItemState(overall, TVIS_EXPANDED));
    parent.refuseExpand = 1;
    // The item is open, so the toggle asks to collapse it; the refusal keeps it open.
    tree.UserExpand(overall, TVE_TOGGLE);
    EXPECT_TRUE(tree.GetItemState(overall, TVIS_EXPANDED));
    // Collapsing asks with the same code as expanding, and a refused request counts too, hence
    // two.
    EXPECT_EQ(std::count(parent.codes.begin(), parent.codes.end(), TVN_ITEMEXPANDING), 2);
}

TEST_F(TreeEditing, HitTestFollowsTheVisibleRowsAndTheDropHighlightFollowsTheItem) {
    // With rows of 20, y = 5 is row 0, y = 25 is row 1 and y = 65 is row 3, one past the three
    // rows visible after the expansion.
    tree.SetItemHeight(20);
    EXPECT_EQ(tree.HitTest(CPoint(5, 5)), overall);
    EXPECT_EQ(tree.HitTest(CPoint(5, 25)), alternatives); // Cost is collapsed away
    tree.Expand(overall, TVE_EXPAND);
    EXPECT_EQ(tree.HitTest(CPoint(5, 25)), cost);
    EXPECT_EQ(tree.HitTest(CPoint(5, 65)), nullptr);
    // Scrolled down by one row, y = 5 falls on row 1, which is Cost.
    tree.SetTopRow(1);
    EXPECT_EQ(tree.HitTest(CPoint(5, 5)), cost);

    EXPECT_TRUE(tree.SelectDropTarget(cost));
    EXPECT_EQ(tree.GetDropHilightItem(), cost);
    // Deleting the highlighted item has to clear the highlight too, or the tree would keep a
    // handle to an item that is gone.
    tree.DeleteItem(cost);
    EXPECT_EQ(tree.GetDropHilightItem(), nullptr);
    EXPECT_EQ(tree.GetItemImage(alternatives), 3);
}

TEST_F(TreeEditing, DraggingTellsTheParentWhichItem) {
    tree.UserBeginDrag(cost);
    ASSERT_FALSE(parent.texts.empty());
    EXPECT_EQ(parent.texts.back(), u"Cost");
}

// The default handling of the mouse detects a drag: a press on an item and a move with the
// button held at least the drag distance away, in either direction.
TEST_F(TreeEditing, APressedMouseMovedFarEnoughBeginsOneDrag) {
    // The tree was created with an empty rectangle; it gets a real size here so that the points
    // below lie inside it.
    tree.MoveWindow(0, 0, 200, 200);
    const int row = tree.GetItemHeight();
    // The cases sit on both sides of this threshold. Exactly this far along one axis begins a
    // drag, while one less on both axes does not, so the axes are judged separately.
    const int far = CTreeCtrl::kDragDistance;
    struct Case {
        CPoint press;
        unsigned flags;
        CPoint move;
        const char16_t* dragged; // null: no drag
    };
    const Case cases[] = {
        {{10, 2}, MK_LBUTTON, {10 + far, 2}, u"Overall"},
        {{10, row + 2}, MK_LBUTTON, {10, row + 2 - far}, u"Cost"},
        {{10, row + 2}, MK_LBUTTON, {10 + far - 1, row + 2 + far - 1}, nullptr},
        {{10, row + 2}, 0, {10 + 3 * far, row + 2}, nullptr}, // the button was let go
        {{10, 20 * row}, MK_LBUTTON, {10 + 3 * far, 20 * row}, nullptr}, // below every item
    };
    // Opening Overall makes Cost the second row, which the presses at row + 2 rely on.
    tree.Expand(overall, TVE_EXPAND);
    for (const Case& c : cases) {
        // The record is emptied for each case, so one entry afterwards proves exactly one drag.
        parent.texts.clear();
        tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.press.x, c.press.y));
        tree.SendMessage(WM_MOUSEMOVE, c.flags, MAKELPARAM(c.move.x, c.move.y));
        // Moving on after a drag began begins no other.
        if (c.dragged)
            tree.SendMessage(WM_MOUSEMOVE, c.flags, MAKELPARAM(c.move.x + 3 * far, c.move.y));
        // Releasing the button ends the press even where no drag began, so the next case starts
        // afresh.
        tree.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.move.x, c.move.y));
        if (c.dragged)
            EXPECT_EQ(parent.texts, std::vector<std::u16string>{c.dragged}) << c.press.y;
        else
            EXPECT_TRUE(parent.texts.empty()) << c.press.y << " " << c.move.x;
    }
}

// The drag image is the item's picture: as wide as its text needs, white showing through.
TEST_F(TreeEditing, TheDragImageIsThePictureOfTheItem) {
    EXPECT_EQ(tree.CreateDragImage(nullptr), nullptr);
    std::unique_ptr<CImageList> shortText = tree.CreateDragImage(cost);
    // The first list is already made and must keep its narrow picture when the label grows; the
    // width comparison below depends on that.
    tree.SetItemText(cost, u"A much longer name for the cost");
    std::unique_ptr<CImageList> longText = tree.CreateDragImage(cost);
    ASSERT_TRUE(shortText && longText);
    ASSERT_EQ(shortText->GetImageCount(), 1);
    // A reference into shortText, so that list has to stay alive until the last check.
    const platform::Image& picture = *shortText->GetImage(0);
    EXPECT_GT(longText->GetImage(0)->width, picture.width);
    EXPECT_GE(picture.height, tree.GetItemHeight());
    // The top left corner is background, which the white mask has made transparent.
    EXPECT_EQ(picture.pixels.front(), CImageList::kTransparent);
}
