// The brainstorming window headless: the outline, its label edits, commands and drags, and the
// board's items, moves, clipboard and drops.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include "app/editing/BrainstormFrame.h"
#include "app/editing/CMyTreeCtrl.h"
#include "app/editing/HierarchyResources.h"
#include "app/editing/TreeWnd.h"
#include "app/editing/brainstormWin.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CSplashWnd.h"
#include "app/tests/views/ViewHarness.h"
#include "graphics/TPicture.h"
#include "model/core/category.h"
#include "model/core/level.h"
#include "model/core/namestyles.h"
#include "model/core/strvect.h"
#include "platform/core/Beep.h"
#include "platform/core/CEdit.h"
#include "platform/core/CImageList.h"
#include "platform/core/Cursors.h"

namespace {

using shelltest::AddAlternative;
using shelltest::AddGoal;
using shelltest::AddMeasure;

class Brainstorm : public viewtest::ViewHarness {
protected:
    // Overall "Aim": "Cost" (Price with category Low), Safety; alternatives B and A.
    void SetUp() override {
        Start();
        analysis& a = *theAnalysis;
        a.g(0)->setname(u"Aim");
        a.m(0)->setname(u"Safety");
        a.a(0)->setname(u"B");
        AddAlternative(a, u"A");
        cost = AddGoal(a, u"Cost");
        price = AddMeasure(a, u"Price", cost);
        category* low = makecategory(price, &a);
        low->setname(u"Low");
        a.addcat(low);
        a.recalctrades();
    }

    void OpenBoard() {
        tree = &Open<TreeWnd>(IDR_BRAINSTORMING);
        auto* frame = dynamic_cast<BrainstormFrame*>(frameWnd);
        ASSERT_NE(frame, nullptr);
        board = frame->Board();
        frame->MoveWindow(0, 0, 1200, 800);
        platform::PumpMessages();
    }

    CMyTreeCtrl& Control() { return *tree->Tree(); }

    // The client point of an item's row in the outline.
    CPoint RowOf(HTREEITEM item) {
        std::vector<HTREEITEM> rows = Control().VisibleItems();
        auto at = std::find(rows.begin(), rows.end(), item);
        EXPECT_NE(at, rows.end());
        return CPoint(10, static_cast<int>(at - rows.begin()) * Control().GetItemHeight() + 2);
    }
    HTREEITEM ItemOf(namedclass* o) { return Control().FindItemByObject(o); }

    // Drags the object in the outline to the client point of the control.
    void DragInTree(namedclass* o, CPoint over, CPoint release) {
        Control().SelectItem(ItemOf(o));
        tree->currentObject = o;
        Control().UserBeginDrag(ItemOf(o));
        CMyTreeCtrl* control = &Control();
        control->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(over.x, over.y));
        control->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
        platform::PumpMessages();
    }

    // A board drawing point in the board's client pixels.
    CPoint BoardPoint(int x, int y) {
        view = board;
        return ClientOf(x, y);
    }

    std::vector<std::u16string> Lines() {
        std::unique_ptr<strvect> lines(tree->GetTextLines());
        std::vector<std::u16string> out;
        for (int i = 0; i < lines->GetItemsInContainer(); ++i)
            out.emplace_back(lines->str(i));
        return out;
    }

    TreeWnd* tree = nullptr;
    brainstormWin* board = nullptr;
    goal* cost = nullptr;
    measure* price = nullptr;
};

TEST_F(Brainstorm, OutlineTextListsTheHierarchyThenTheAlternatives) {
    OpenBoard();
    const std::vector<std::u16string> expected = {
        u"Goals Hierarchy", u" ",          u"Aim Goal",          u"\tCost Goal",
        u"\t\tPrice Measure", u"\t\t\tLow Category", u"\tSafety Measure", u" ",
        u"Alternatives",    u" ",          u"A",                 u"B",
        u" "};
    EXPECT_EQ(Lines(), expected);
    EXPECT_EQ(tree->title, u"Brainstorming Window");
}

// Items carry their object: a name shared by two objects renames the edited one.
TEST_F(Brainstorm, LabelEditsRenameTheEditedItemsOwnObject) {
    theAnalysis->a(1)->setname(u"Cost");
    OpenBoard();
    alter* twin = theAnalysis->a(1);
    tree->currentObject = cost; // the mouse's last object is not the one edited
    ASSERT_TRUE(Control().EditLabel(ItemOf(twin)));
    Control().EndEditLabel(u"Rail");
    EXPECT_EQ(std::u16string(twin->getname()), u"Rail");
    EXPECT_EQ(std::u16string(cost->getname()), u"Cost");
    ASSERT_FALSE(frame().GetUndoList().empty());
    EXPECT_TRUE(theAnalysis->modified);
}

TEST_F(Brainstorm, IdAndNameEditsSplitAtTheFirstBlank) {
    theAnalysis->namedisplay = IDC_NAMES_BY_ID_AND_NAME;
    OpenBoard();
    HTREEITEM item = ItemOf(price);
    const std::u16string before = Control().GetItemText(item);
    ASSERT_TRUE(Control().EditLabel(item));
    user.ExpectMessageBox(u"must be a space between ID and name", IDOK);
    Control().EndEditLabel(u"NoBlank");
    EXPECT_EQ(Control().GetItemText(item), before);
    ASSERT_TRUE(Control().EditLabel(item));
    Control().EndEditLabel(u"P7 Purchase price");
    EXPECT_EQ(price->idstr(), u"P7");
    EXPECT_EQ(price->namestr(), u"Purchase price");
}

TEST_F(Brainstorm, TheAlternativesRootCannotBeRenamed) {
    OpenBoard();
    HTREEITEM root = Control().FindItemByText(u"Alternatives");
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(Control().EditLabel(root));
}

// A refused deletion leaves no undo record behind.
TEST_F(Brainstorm, RefusedDeleteRecordsNothing) {
    theAnalysis->alts.delnamed(theAnalysis->a(1));
    OpenBoard();
    Control().SelectItem(ItemOf(theAnalysis->a(0)));
    user.ExpectMessageBox(u"Can't delete last alternative", IDOK);
    EXPECT_TRUE(Command(ID_EDIT_DELETE));
    EXPECT_EQ(theAnalysis->numalts(), 1);
    EXPECT_TRUE(frame().GetUndoList().empty());
}

// The outline's deletions and cuts leave the records of the edits before them: undone newest
// first, each brings its object back where it was.
TEST_F(Brainstorm, DeletionsAndCutsInTheOutlineKeepTheEarlierRecords) {
    AddMeasure(*theAnalysis, u"Comfort");
    OpenBoard();
    analysis& a = *theAnalysis;
    Control().SelectItem(ItemOf(a.a(0))); // B
    ASSERT_TRUE(Command(ID_EDIT_DELETE));
    Control().SelectItem(ItemOf(a.m(a.measures.getstrindex(u"Safety"))));
    ASSERT_TRUE(Command(ID_EDIT_CUT));
    Control().SelectItem(ItemOf(cost));
    ASSERT_TRUE(Command(ID_EDIT_DELETE));
    ASSERT_EQ(a.goals.getstrindex(u"Cost"), -1);
    const std::vector<std::u16string> captions = {u"&Undo delete goal", u"&Undo cut measure",
                                                  u"&Undo delete alternative"};
    for (const std::u16string& caption : captions) {
        ASSERT_FALSE(frame().GetUndoList().empty()) << "Undo is greyed";
        EXPECT_EQ(frame().GetUndoList().back()->Caption(), caption);
        EXPECT_TRUE(Command(ID_EDIT_UNDO));
    }
    EXPECT_TRUE(frame().GetUndoList().empty());
    goal* back = a.g(a.goals.getstrindex(u"Cost"));
    ASSERT_NE(back, nullptr);
    measure* safety = a.m(a.measures.getstrindex(u"Safety"));
    measure* price = a.m(a.measures.getstrindex(u"Price"));
    ASSERT_NE(safety, nullptr);
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->parent, back);
    EXPECT_EQ(safety->parent, a.g(0));
    EXPECT_EQ(a.alts.getstrindex(u"B"), 0);
    EXPECT_NE(ItemOf(back), nullptr);
}

// A category deleted and then its measure: the measure comes back, and then the category under
// it with its level, where the category's record still named the measure the deletion took.
TEST_F(Brainstorm, ACategoryDeletedBeforeItsMeasureGoesBackUnderIt) {
    OpenBoard();
    analysis& a = *theAnalysis;
    category* low = price->categories.c(0);
    low->levels.l(0)->setlev(7.0);
    price->calccats();
    Control().SelectItem(ItemOf(low));
    ASSERT_TRUE(Command(ID_EDIT_DELETE));
    Control().SelectItem(ItemOf(price));
    ASSERT_TRUE(Command(ID_EDIT_DELETE));
    ASSERT_EQ(a.measures.getstrindex(u"Price"), -1);
    for (const std::u16string caption : {u"&Undo delete measure", u"&Undo delete category"}) {
        ASSERT_FALSE(frame().GetUndoList().empty()) << "Undo is greyed";
        EXPECT_EQ(frame().GetUndoList().back()->Caption(), caption);
        EXPECT_TRUE(Command(ID_EDIT_UNDO));
    }
    measure* back = a.m(a.measures.getstrindex(u"Price"));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->numcats(), 1);
    EXPECT_EQ(back->categories.c(0)->namestr(), u"Low");
    EXPECT_EQ(a.a(0)->levelvalue(back->categories.c(0)), 7.0);
    EXPECT_EQ(a.a(0)->getlev(back), 7.0);
}

// The undo list is emptied only when a promotion really happened.
TEST_F(Brainstorm, DeclinedPromotionKeepsTheUndoList) {
    OpenBoard();
    Control().SelectItem(ItemOf(cost));
    EXPECT_TRUE(Command(ID_ADD_MEASURE));
    ASSERT_EQ(frame().GetUndoList().size(), 1u);
    Control().SelectItem(ItemOf(price));
    user.AnswerMessageBox(IDNO);
    EXPECT_TRUE(Command(ID_PROMOTE));
    EXPECT_EQ(frame().GetUndoList().size(), 1u);
}

TEST_F(Brainstorm, AddedObjectsOpenTheirLabel) {
    OpenBoard();
    Control().SelectItem(ItemOf(price));
    EXPECT_TRUE(Command(ID_ADD_CATEGORY));
    EXPECT_EQ(price->numcats(), 2);
    ASSERT_NE(Control().GetEditedItem(), nullptr);
    EXPECT_EQ(tree->ObjectOfItem(Control().GetEditedItem()), price->categories.nc(1));
    Control().EndEditLabel(u"High");
    EXPECT_EQ(std::u16string(price->categories.nc(1)->getname()), u"High");
}

TEST_F(Brainstorm, DraggingMovesMeasuresAndRefusesDescendants) {
    OpenBoard();
    tree->Tree()->Expand(ItemOf(cost), TVE_EXPAND);
    // A measure onto another goal moves under it.
    measure* safety = theAnalysis->m(0);
    DragInTree(safety, RowOf(ItemOf(cost)), RowOf(ItemOf(cost)));
    measure* moved = theAnalysis->m(theAnalysis->measures.getstrindex(u"Safety"));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->parent, cost);
    // A goal onto one of its descendants beeps and moves nothing.
    goal* sub = AddGoal(*theAnalysis, u"Sub", cost);
    tree->Rebuild();
    Control().Expand(ItemOf(cost), TVE_EXPAND);
    platform::ResetBeepCount();
    DragInTree(cost, RowOf(ItemOf(sub)), RowOf(ItemOf(sub)));
    EXPECT_EQ(platform::BeepCount(), 1);
    EXPECT_EQ(cost->parent, theAnalysis->g(0));
}

// A drag begun by the pressed mouse in the outline: nothing until it has moved a few pixels;
// then the item's picture follows the cursor, which shows the closed hand, and the drop on
// another goal moves the measure there and takes picture, hand and capture away.
TEST_F(Brainstorm, APressedMouseDragsAnItemWithItsPictureAndTheClosedHand) {
    OpenBoard();
    Control().Expand(ItemOf(cost), TVE_EXPAND);
    goal* aim = theAnalysis->g(0);
    auto send = [&](unsigned message, unsigned flags, CPoint at) {
        Control().SendMessage(message, flags, MAKELPARAM(at.x, at.y));
    };
    const CPoint from = RowOf(ItemOf(price));
    const CPoint over = RowOf(ItemOf(aim));
    send(WM_LBUTTONDOWN, MK_LBUTTON, from);
    EXPECT_EQ(tree->currentObject, price);
    send(WM_MOUSEMOVE, MK_LBUTTON, CPoint(from.x + CTreeCtrl::kDragDistance - 1, from.y + 1));
    EXPECT_FALSE(Control().Dragging()) << "began before the mouse moved far enough";
    EXPECT_FALSE(CImageList::Drag().dragging);
    send(WM_MOUSEMOVE, MK_LBUTTON, CPoint(from.x, from.y + CTreeCtrl::kDragDistance));
    ASSERT_TRUE(Control().Dragging());
    EXPECT_EQ(CWnd::GetCapture(), &Control());
    send(WM_MOUSEMOVE, MK_LBUTTON, over);
    const CImageList::DragState& drag = CImageList::Drag();
    EXPECT_TRUE(drag.dragging && drag.shown);
    EXPECT_GT(drag.image.width, Control().GetItemHeight()); // the text is in it
    CPoint screen = over;
    Control().ClientToScreen(&screen);
    EXPECT_EQ(drag.topLeft, screen) << "held at its top left corner";
    EXPECT_EQ(GetCursor(), LoadCursor(u"closedhand"));
    EXPECT_EQ(Control().GetDropHilightItem(), ItemOf(aim));
    send(WM_LBUTTONUP, 0, over);
    platform::PumpMessages();
    const int moved = theAnalysis->measures.getstrindex(u"Price");
    ASSERT_GE(moved, 0);
    EXPECT_EQ(theAnalysis->m(moved)->parent, aim);
    EXPECT_FALSE(CImageList::Drag().dragging);
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

// A press without a move, or a move with the button let go, begins no drag.
TEST_F(Brainstorm, APressThatDoesNotMoveFarDragsNothing) {
    OpenBoard();
    const CPoint from = RowOf(ItemOf(theAnalysis->m(0)));
    Control().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    Control().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(from.x, from.y));
    Control().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(from.x, from.y + 30));
    Control().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x, from.y + 60));
    EXPECT_FALSE(Control().Dragging());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(Brainstorm, ZoomStopsAtItsBounds) {
    OpenBoard();
    for (int i = 0; i < 9; ++i)
        tree->SendMessage(WM_COMMAND, ID_ZOOM_IN);
    EXPECT_NEAR(tree->zoomFactor, 3.583, 0.001);
    tree->zoomFactor = 1.0f;
    for (int i = 0; i < 15; ++i)
        tree->SendMessage(WM_COMMAND, ID_ZOOM_OUT);
    EXPECT_NEAR(tree->zoomFactor, 0.0935, 0.0001);
}

// ---- the board ----

TEST_F(Brainstorm, NewItemsStackDownAndMarkTheDocument) {
    OpenBoard();
    theAnalysis->modified = false;
    for (int i = 0; i < 3; ++i) {
        board->OnNewItem();
        EXPECT_TRUE(board->noteEditing);
        board->UpdateActiveEdit();
    }
    ASSERT_EQ(theAnalysis->brainstorm.GetItemsInContainer(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(theAnalysis->brainstorm.nc(i)->xpos, 10);
        EXPECT_EQ(theAnalysis->brainstorm.nc(i)->ypos, 10 + 25 * i);
        EXPECT_EQ(theAnalysis->brainstorm.nc(i)->namestr(), u"New Item");
    }
    EXPECT_TRUE(theAnalysis->modified);
}

TEST_F(Brainstorm, ItemTextEditKeepsWhatWasTyped) {
    OpenBoard();
    board->OnNewItem();
    auto* edit = board->GetDlgItemAs<CEdit>(brainstormWin::kNoteEditId);
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(u"Rail link");
    board->SendMessage(WM_COMMAND, brainstormWin::kUpdateEdit);
    EXPECT_EQ(theAnalysis->brainstorm.nc(0)->namestr(), u"Rail link");
    EXPECT_FALSE(board->noteEditing);
}

TEST_F(Brainstorm, AMovedItemKeepsTheDistanceDragged) {
    OpenBoard();
    namedclass* item = board->AddItem(u"Idea", 100, 100);
    auto drawing = [&](CPoint p) {
        CClientDC dc(board);
        board->OnPrepareDC(&dc);
        dc.DPtoLP(&p);
        board->port->dc = nullptr;
        return p;
    };
    for (int step = 1; step <= 2; ++step) {
        const int x = item->xpos, y = item->ypos;
        const CPoint from = BoardPoint(x + 15, y + 12), to = BoardPoint(x + 55, y + 42);
        const CPoint delta = drawing(to) - drawing(from);
        Drag(from, to);
        EXPECT_EQ(item->xpos, x + delta.x);
        EXPECT_EQ(item->ypos, y + delta.y);
    }
    EXPECT_EQ(board->selection->Count(), 0); // a lone item is not left chosen
}

// An item held by the mouse shows the closed hand until it is let go.
TEST_F(Brainstorm, ABoardItemHeldByTheMouseShowsTheClosedHand) {
    OpenBoard();
    namedclass* item = board->AddItem(u"Idea", 100, 100);
    view = board;
    const CPoint from = BoardPoint(item->xpos + 15, item->ypos + 12);
    Press(from);
    EXPECT_EQ(GetCursor(), LoadCursor(u"closedhand"));
    MoveTo(CPoint(from.x + 20, from.y + 20));
    EXPECT_EQ(GetCursor(), LoadCursor(u"closedhand"));
    Release(CPoint(from.x + 20, from.y + 20));
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
    EXPECT_NE(item->xpos, 100);
}

// ---- dragging board items: their picture follows the cursor ----

// What the board shows at a screen point (its device's pixels).
COLORREF BoardPixel(const platform::HeadlessWindows& windows, const CWnd& board, CPoint screen) {
    board.ScreenToClient(&screen);
    const platform::Image* pixels = windows.DeviceOf(board)->Pixels();
    return pixels->At(screen.x, screen.y);
}

// The drag image shows the board's pixels under the items, with the board's background left
// out; it lies over the items when the drag begins and keeps its place at the cursor. Where the
// items reach past the screen's edges the image is cut there and still lies over them.
TEST_F(Brainstorm, DraggedItemsShowTheirPictureUnderTheCursorCutAtTheScreensEdges) {
    OpenBoard();
    view = board;
    // The start-up picture shows above every window until it is put away.
    if (CSplashWnd* splash = CSplashWnd::Current()) splash->HideSplashScreen();
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    const COLORREF background = board->GetViewColor(u"Background");
    // Where the item's square begins on the screen; the frame's left edge.
    struct Case {
        const char* what;
        int frameLeft;
        CPoint square;
        bool cutLeft, cutRight, cutBottom; // the screen's edges the picture is cut at
    };
    const Case cases[] = {
        {"on the screen", 0, {500, 300}, false, false, false},
        {"past the right edge", 0, {screenW - 30, 300}, false, true, false},
        {"past the bottom edge", 0, {500, screenH - 8}, false, false, true},
        {"past the left edge", -600, {-10, 300}, true, false, false},
    };
    std::optional<CRect> reach; // the picture's rectangle from the square's corner
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frameWnd->MoveWindow(c.frameLeft, 0, 1200, 800);
        platform::PumpMessages();
        CPoint client = c.square;
        board->ScreenToClient(&client);
        CPoint at = client;
        {
            CClientDC dc(board);
            board->OnPrepareDC(&dc);
            dc.DPtoLP(&at);
            board->port->dc = nullptr;
        }
        theAnalysis->brainstorm.Flush();
        namedclass* item = board->AddItem(u"Idea", at.x - 5, at.y - 5);
        platform::PumpMessages();
        CPoint press = BoardPoint(item->xpos + 45, item->ypos + 8);         // on the label
        if (!c.cutLeft) press = BoardPoint(item->xpos + 8, item->ypos + 8); // on the square
        const CPoint step(7, -5);
        Press(press);
        MoveTo(press + step);
        const CImageList::DragState& drag = CImageList::Drag();
        ASSERT_TRUE(drag.dragging && drag.shown);
        const platform::Image& image = drag.image;
        CPoint cursor = press + step;
        board->ClientToScreen(&cursor);
        EXPECT_EQ(drag.topLeft + drag.hotSpot, cursor) << "not held at the cursor";
        // Where the image lay when the drag began: over the items, within the screen.
        const CPoint begun = drag.topLeft - step;
        const CRect onScreen(begun, CSize(image.width, image.height));
        EXPECT_GE(onScreen.left, 0);
        EXPECT_GE(onScreen.top, 0);
        EXPECT_LE(onScreen.right, screenW);
        EXPECT_LE(onScreen.bottom, screenH);
        EXPECT_EQ(onScreen.left == 0, c.cutLeft);
        EXPECT_EQ(onScreen.right == screenW, c.cutRight);
        EXPECT_EQ(onScreen.bottom == screenH, c.cutBottom);
        int shown = 0, seeThrough = 0, wrong = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const std::uint32_t pixel = image.pixels[std::size_t(y) * image.width + x];
                const COLORREF under = BoardPixel(windows, *board, begun + CPoint(x, y));
                const bool through = pixel == CImageList::kTransparent;
                (through ? seeThrough : shown) += 1;
                if (through ? under != background : pixel != platform::ColorToPixel(under)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "pixels that are not the board's under them";
        EXPECT_GT(shown, 20) << "the item's pixels are not in the picture";
        EXPECT_GT(seeThrough, 0) << "the background is not left out";
        // The whole picture, from the first case, moved with the item and cut at the screen.
        if (!reach) reach = CRect(begun - c.square, CSize(image.width, image.height));
        CRect expected = *reach;
        expected.OffsetRect(c.square.x, c.square.y);
        expected.IntersectRect(CRect(expected), CRect(0, 0, screenW, screenH));
        EXPECT_NEAR(onScreen.left, expected.left, 1);
        EXPECT_NEAR(onScreen.top, expected.top, 1);
        EXPECT_NEAR(onScreen.right, expected.right, 1);
        EXPECT_NEAR(onScreen.bottom, expected.bottom, 1);
        Release(press + step);
        EXPECT_FALSE(CImageList::Drag().dragging) << "the picture stayed after the drop";
    }
}

TEST_F(Brainstorm, ShiftTogglesTheRubberBandChoice) {
    OpenBoard();
    namedclass* first = board->AddItem(u"One", 100, 100);
    namedclass* second = board->AddItem(u"Two", 100, 200);
    Drag(BoardPoint(50, 50), BoardPoint(400, 150));
    EXPECT_EQ(board->ChosenItems(), std::vector<namedclass*>{first});
    Drag(BoardPoint(50, 50), BoardPoint(400, 250), MK_SHIFT);
    EXPECT_EQ(board->ChosenItems(), std::vector<namedclass*>{second});
}

TEST_F(Brainstorm, ItemsDroppedOnTheAlternativesRootBecomeAlternatives) {
    OpenBoard();
    board->AddItem(u"A", 100, 100); // an alternative has this name already
    board->AddItem(u"Rail link", 100, 200);
    Drag(BoardPoint(50, 50), BoardPoint(400, 250));
    ASSERT_EQ(board->ChosenItems().size(), 2u);
    CPoint screen = RowOf(Control().FindItemByText(u"Alternatives"));
    Control().ClientToScreen(&screen);
    board->DropItemsOnTree(screen);
    EXPECT_EQ(theAnalysis->numalts(), 4);
    EXPECT_GE(theAnalysis->alts.getstrindex(u"Rail link"), 0);
    EXPECT_GE(theAnalysis->alts.getstrindex(u"A1"), 0); // made unique
    EXPECT_EQ(theAnalysis->brainstorm.GetItemsInContainer(), 0);
}

// Chosen items carried over the outline show the row under the cursor as the target; let go
// there, the picture goes and they become goals beside the measure, under its goal.
TEST_F(Brainstorm, ChosenItemsDraggedOntoAMeasureBecomeGoalsOfItsGoal) {
    OpenBoard();
    Control().Expand(ItemOf(cost), TVE_EXPAND);
    view = board;
    board->AddItem(u"Speed", 100, 100);
    board->AddItem(u"Comfort", 100, 200);
    Drag(BoardPoint(50, 50), BoardPoint(400, 250));
    ASSERT_EQ(board->ChosenItems().size(), 2u);
    auto overRow = [&](HTREEITEM item) {
        CPoint p = RowOf(item);
        Control().ClientToScreen(&p);
        board->ScreenToClient(&p);
        return p;
    };
    const CPoint from = BoardPoint(117, 112);
    Press(from);
    MoveTo(overRow(ItemOf(theAnalysis->m(0))));
    EXPECT_EQ(Control().GetDropHilightItem(), ItemOf(theAnalysis->m(0)));
    MoveTo(overRow(ItemOf(price)));
    EXPECT_EQ(Control().GetDropHilightItem(), ItemOf(price));
    EXPECT_TRUE(CImageList::Drag().shown);
    Release(overRow(ItemOf(price)));
    platform::PumpMessages();
    EXPECT_FALSE(CImageList::Drag().dragging);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(theAnalysis->brainstorm.GetItemsInContainer(), 0);
    for (const char16_t* name : {u"Speed", u"Comfort"}) {
        const int at = theAnalysis->goals.getstrindex(name);
        ASSERT_GE(at, 0) << base::toUtf8(name);
        EXPECT_EQ(theAnalysis->g(at)->parent, cost);
    }
    EXPECT_EQ(Control().GetDropHilightItem(), nullptr);
}

// The last alternative stays in the model, and no board item copies it.
TEST_F(Brainstorm, DroppingTheLastAlternativeOnTheBoardIsRefused) {
    theAnalysis->alts.delnamed(theAnalysis->a(1));
    OpenBoard();
    alter* last = theAnalysis->a(0);
    Control().SelectItem(ItemOf(last));
    tree->currentObject = last;
    Control().UserBeginDrag(ItemOf(last));
    CRect boardRect;
    board->GetWindowRect(&boardRect);
    CPoint release = boardRect.CenterPoint();
    Control().ScreenToClient(&release);
    user.ExpectMessageBox(u"Delete " + std::u16string(last->longname()) +
                              u" and its Levels on every Measure? Only its name stays, on the "
                              u"board.",
                          IDYES)
        .ExpectMessageBox(u"Can't delete last alternative", IDOK);
    Control().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
    platform::PumpMessages();
    EXPECT_EQ(theAnalysis->numalts(), 1);
    EXPECT_EQ(theAnalysis->brainstorm.GetItemsInContainer(), 0);
}

// An object that holds data (a measure's levels, a goal's members) goes onto the board only
// when the user says so, asked as Edit > Delete asks; one that holds nothing goes at once.
TEST_F(Brainstorm, AMeasureDraggedOntoTheBoardBecomesAnItemOnceTheUserAgrees) {
    OpenBoard();
    goal* empty = AddGoal(*theAnalysis, u"Empty");
    struct Case {
        namedclass* object;
        int answer; // 0: nothing is asked
        bool goes;
        std::u16string asked; // after the object's long name
    } cases[] = {{price, IDNO, false,
                  u" and every Alternative's Level on it? Only its name stays, on the board."},
                 {cost, IDCANCEL, false, u" and all it holds? Only its name stays, on the board."},
                 {empty, 0, true, u""},
                 {price, IDYES, true,
                  u" and every Alternative's Level on it? Only its name stays, on the board."}};
    for (const Case& c : cases) {
        const std::u16string name = c.object->getname();
        SCOPED_TRACE(base::toUtf8(name));
        tree->Rebuild();
        Control().Expand(ItemOf(cost), TVE_EXPAND);
        CMyTreeCtrl* before = &Control();
        Control().SelectItem(ItemOf(c.object));
        tree->currentObject = c.object;
        Control().UserBeginDrag(ItemOf(c.object));
        CRect boardRect;
        board->GetWindowRect(&boardRect);
        CPoint release = boardRect.CenterPoint();
        Control().ScreenToClient(&release);
        const int items = theAnalysis->brainstorm.GetItemsInContainer();
        if (c.answer)
            user.ExpectMessageBox(u"Delete " + std::u16string(c.object->longname()) + c.asked,
                                  c.answer);
        Control().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
        // The drop rebuilt the outline while its control was still handling the release.
        EXPECT_NE(&Control(), before);
        platform::PumpMessages();
        EXPECT_TRUE(user.Done());
        const bool inModel = theAnalysis->measures.getstrindex(name.c_str()) >= 0 ||
                             theAnalysis->goals.getstrindex(name.c_str()) >= 0;
        EXPECT_EQ(inModel, !c.goes);
        ASSERT_EQ(theAnalysis->brainstorm.GetItemsInContainer(), items + (c.goes ? 1 : 0));
        if (c.goes) {
            EXPECT_EQ(theAnalysis->brainstorm.nc(items)->namestr(), name);
        }
    }
}

TEST_F(Brainstorm, BoardItemsSurviveSavingAndFarPositionsAreDrawnInReach) {
    OpenBoard();
    board->AddItem(u"Far", 5000000, -5000000);
    const testsupport::TempFolder folder{"qzn-board"};
    const std::u16string path = base::fromUtf8((folder.path() / "board.qzn").string());
    ASSERT_TRUE(theAnalysis->saveqz(path.c_str()));
    ASSERT_TRUE(theAnalysis->readqz(path.c_str()));
    ASSERT_EQ(theAnalysis->brainstorm.GetItemsInContainer(), 1);
    EXPECT_EQ(theAnalysis->brainstorm.nc(0)->xpos, 5000000);
    // The read closed the windows on what it replaced: a new board shows what was read.
    platform::PumpMessages();
    OpenBoard();
    pxg::TGraphic* square = board->SquareOfItem(theAnalysis->brainstorm.nc(0));
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->Left(), brainstormWin::kFarthest + 5);
    EXPECT_EQ(square->Top(), -brainstormWin::kFarthest + 5);
}

TEST_F(Brainstorm, ClosingTheWindowLeavesTheAssessingFlagAsFound) {
    theAnalysis->assessing = true;
    OpenBoard();
    frameWnd->SendMessage(WM_CLOSE);
    platform::PumpMessages();
    EXPECT_TRUE(theAnalysis->assessing);
}

} // namespace
