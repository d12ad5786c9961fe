// The goals hierarchy and brainstorming windows of the real program on the Qt backend,
// offscreen, used as a new user would: an example opened (its hierarchy shows), the options
// dialog, expanding, deleting and undoing, zoom, copy and print, then the brainstorming board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "app/editing/BrainstormFrame.h"
#include "app/editing/CMyTreeCtrl.h"
#include "app/editing/CQZGoalWin.h"
#include "app/editing/GoalBox.h"
#include "app/editing/HierarchyResources.h"
#include "app/editing/TreeWnd.h"
#include "app/editing/brainstormWin.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/CSplashWnd.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/qt/ProgramTest.h"
#include "app/views/MFCPort.h"
#include "base/text.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "platform/core/CDC.h"
#include "platform/core/CEdit.h"
#include "platform/core/CImageList.h"
#include "platform/core/Clipboard.h"
#include "platform/core/ScriptedResponder.h"
#include "platform/core/Services.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"
#include "platform/tests/QtTestSupport.h"
#include "platform/tests/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;
using namespace programtest;
using platform::CursorShape;

class HierarchyProgram : public ProgramTest {
protected:
    HierarchyProgram() : ProgramTest("qzn60-hier-qt") {}
    CView* ActiveView() {
        CMDIChildWnd* child = frame().MDIGetActive();
        return child ? child->GetActiveView() : nullptr;
    }
    // A drawing point of the view in client pixels.
    static CPoint ClientOf(CMavQZNView& view, int x, int y) {
        CClientDC dc(&view);
        view.OnPrepareDC(&dc);
        CPoint p(x, y);
        dc.LPtoDP(&p);
        view.port->dc = nullptr;
        return p;
    }
    void Mouse(CWnd& wnd, unsigned message, unsigned flags, CPoint p) {
        wnd.SendMessage(message, flags, MAKELPARAM(p.x, p.y));
        Settle();
    }
    void ClickNode(CQZGoalWin& view, namedclass* o) {
        GoalBox* box = view.FindBox(o);
        ASSERT_NE(box, nullptr);
        const CPoint p = ClientOf(view, box->x, box->y);
        Mouse(view, WM_LBUTTONDOWN, MK_LBUTTON, p);
        Mouse(view, WM_LBUTTONUP, 0, p);
    }
    void KeepScreenshot(const char* name) {
        const fs::path shot = folder / name;
        ASSERT_TRUE(platform::qt::SaveScreenshot(frame(), shot));
        if (const char* keep = std::getenv("QZN_KEEP_SCREENSHOT_DIR"))
            fs::copy_file(shot, fs::path(keep) / name, fs::copy_options::overwrite_existing);
    }
};

TEST_F(HierarchyProgram, ANewUserSeesAndEditsTheHierarchyAndBrainstorms) {
    Start();
    {
        FileDialogAnswer open(fs::path(QZN_EXAMPLES_DIR) / "site-selection.qzn", true);
        ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&File"), u"&Open...\tCtrl+O"));
        ASSERT_TRUE(open.Wait()) << "no Open dialog";
        ASSERT_TRUE(WaitUntil([&] { return theAnalysis->numalts() > 1; }));
    }
    // Opening shows the hierarchy.
    ASSERT_TRUE(WaitUntil([&] { return dynamic_cast<CQZGoalWin*>(ActiveView()) != nullptr; }));

    platform::ScriptedResponder user{platform::testing::FailTest()};
    platform::ServiceScope answering{{.dialogs = &user}};
    // View > Goals Hierarchy...: horizontal, three levels, assessment status.
    user.RunDialog(IDD_HIERARCHY_OPTIONS, [](CDialog& d) {
        d.CheckRadioButton(1002, 1003, 1002);
        d.SetDlgItemText(1004, u"3");
        d.CheckDlgButton(110, 1);
        d.ClickButton(IDOK);
    });
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&View"), u"&Goals Hierarchy..."));
    Settle();
    auto* view = dynamic_cast<CQZGoalWin*>(ActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->horizontal);
    EXPECT_TRUE(view->showStatus);
    EXPECT_EQ(view->levelsShown, 3);
    analysis& a = *theAnalysis;
    measure* landCost = a.m(a.measures.getstrindex(u"Land cost"));
    ASSERT_NE(landCost, nullptr);

    // Hierarchy > Expand on "Land cost" shows its categories.
    ClickNode(*view, landCost);
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Hierarchy"), u"&Expand"));
    Settle();
    EXPECT_NE(view->FindBox(landCost->categories.nc(0)), nullptr);

    // Edit > Delete on "Grants", then Edit > Undo.
    measure* grants = a.m(a.measures.getstrindex(u"Grants"));
    ASSERT_NE(grants, nullptr);
    ClickNode(*view, grants);
    user.AnswerMessageBox(IDYES);
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Edit"), u"&Delete...\tDel"));
    Settle();
    EXPECT_EQ(a.measures.getstrindex(u"Grants"), -1);
    EXPECT_EQ(view->FindBox(grants), nullptr);
    const std::vector<std::u16string> editItems = MenuItems(frame(), PopupOf(u"&Edit"));
    const auto undo = std::find_if(editItems.begin(), editItems.end(),
                                   [](const auto& t) { return t.rfind(u"&Undo", 0) == 0; });
    ASSERT_NE(undo, editItems.end());
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Edit"), *undo)) << base::toUtf8(*undo);
    Settle();
    measure* back = a.m(a.measures.getstrindex(u"Grants"));
    ASSERT_NE(back, nullptr);
    EXPECT_NE(view->FindBox(back), nullptr);

    // Zoom in, copy the picture, print it into a PDF file.
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&View"), u"Zoom In\tCtrl+>"));
    Settle();
    EXPECT_LT(view->zoom, 100);
    user.ExpectMessageBox(u"Click Yes to copy picture, No to copy object.", IDYES);
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Edit"), u"&Copy\t Ctrl+C"));
    Settle();
    EXPECT_EQ(user.Remaining(), 0u); // the picture-or-object question was asked and answered
    const fs::path pdf = folder / "hierarchy.pdf";
    user.AnswerPrintDialog([&](platform::PrintDialogRequest& r) { r.outputFile = pdf.u16string(); });
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&File"), u"&Print...\tCtrl+P"));
    Settle();
    EXPECT_TRUE(fs::exists(pdf));
    EXPECT_GT(fs::exists(pdf) ? fs::file_size(pdf) : 0u, 500u);
    KeepScreenshot("hierarchy.png");

    // View > Brainstorming: a new item named "Rail link" dragged onto the alternatives.
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&View"), u"&Brainstorming"));
    Settle();
    auto* brainstorm = dynamic_cast<BrainstormFrame*>(frame().MDIGetActive());
    ASSERT_NE(brainstorm, nullptr);
    brainstormWin* board = brainstorm->Board();
    TreeWnd* tree = brainstorm->Tree();
    const int alternatives = a.numalts();
    board->OnNewItem();
    Settle();
    auto* edit = board->GetDlgItemAs<CEdit>(brainstormWin::kNoteEditId);
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(u"Rail link");
    board->SendMessage(WM_COMMAND, brainstormWin::kUpdateEdit);
    Settle();
    ASSERT_EQ(a.brainstorm.GetItemsInContainer(), 1);
    namedclass* item = a.brainstorm.nc(0);
    EXPECT_EQ(item->namestr(), u"Rail link");
    CMyTreeCtrl& control = *tree->Tree();
    HTREEITEM root = control.FindItemByText(tree->AlternativesHeading());
    ASSERT_NE(root, nullptr);
    std::vector<HTREEITEM> rows = control.VisibleItems();
    const int row = static_cast<int>(std::find(rows.begin(), rows.end(), root) - rows.begin());
    CPoint over(20, row * control.GetItemHeight() + 2);
    control.ClientToScreen(&over);
    board->ScreenToClient(&over);
    const CPoint grab = ClientOf(*board, item->xpos + 15, item->ypos + 12);
    Mouse(*board, WM_LBUTTONDOWN, MK_LBUTTON, grab);
    Mouse(*board, WM_MOUSEMOVE, MK_LBUTTON, CPoint(grab.x - 20, grab.y + 10));
    Mouse(*board, WM_MOUSEMOVE, MK_LBUTTON, over);
    Mouse(*board, WM_LBUTTONUP, 0, over);
    EXPECT_EQ(a.numalts(), alternatives + 1);
    EXPECT_GE(a.alts.getstrindex(u"Rail link"), 0);
    EXPECT_EQ(a.brainstorm.GetItemsInContainer(), 0);
    board->AddItem(u"Park and ride", 60, 120); // something left on the board for the picture
    Settle();
    KeepScreenshot("brainstorming.png");
    EXPECT_TRUE(user.Done());
}

// A measure dragged in the outline with the mouse, as a user drags it: nothing moves until the
// pressed mouse has gone a few pixels; then the item's picture follows the cursor, which shows
// the closed hand, and letting go over another goal moves the measure under it. A board item
// held by the mouse shows the closed hand too.
TEST_F(HierarchyProgram, AMeasureDraggedInTheOutlineMovesUnderAnotherGoal) {
    StartWithCopyOf("site-selection.qzn");
    analysis& a = *theAnalysis;
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&View"), u"&Brainstorming"));
    Settle();
    auto* brainstorm = dynamic_cast<BrainstormFrame*>(frame().MDIGetActive());
    ASSERT_NE(brainstorm, nullptr);
    TreeWnd* tree = brainstorm->Tree();
    measure* grants = a.m(a.measures.getstrindex(u"Grants"));
    ASSERT_NE(grants, nullptr);
    goal* target = nullptr;
    for (int i = 1; i < a.numgoals() && !target; ++i)
        if (a.g(i) != grants->parent) target = a.g(i);
    ASSERT_NE(target, nullptr) << "the example has a second goal";
    CMyTreeCtrl& control = *tree->Tree();
    const std::u16string targetText = control.GetItemText(control.FindItemByObject(target));
    const CRect from = ShownItemRect(control, control.GetItemText(control.FindItemByObject(grants)));
    const CRect to = ShownItemRect(control, targetText);
    ASSERT_FALSE(from.IsRectEmpty());
    ASSERT_FALSE(to.IsRectEmpty());
    const CPoint press(from.left + 12, from.CenterPoint().y);
    const CPoint over(to.left + 12, to.CenterPoint().y);

    PressMouse(control, press);
    EXPECT_EQ(tree->currentObject, grants) << "the press took another item";
    MoveMouse(control, CPoint(press.x + 2, press.y + 1));
    EXPECT_FALSE(control.Dragging());
    EXPECT_FALSE(DragImageShown());
    MoveMouse(control, CPoint(press.x, press.y + (over.y > press.y ? 8 : -8)));
    ASSERT_TRUE(control.Dragging()) << "the moving mouse began no drag";
    MoveMouse(control, over);
    EXPECT_TRUE(ShowsCursor(control, CursorShape::ClosedHand));
    CRect image;
    platform::Image picture;
    ASSERT_TRUE(DragImageShown(&image, &picture));
    // The measure's picture left of its text, as the outline shows them.
    int icon = 0, text = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const COLORREF c = picture.At(x, y);
            if (picture.pixels[std::size_t(y) * picture.width + x] == CImageList::kTransparent)
                continue;
            if (x < kOutlineImageWidth && c == RGB(0, 90, 160)) ++icon;
            if (x >= kOutlineImageWidth && GetRValue(c) + GetGValue(c) + GetBValue(c) < 200) ++text;
        }
    EXPECT_GT(icon, 40) << "no picture left of the text";
    EXPECT_GT(text, 20) << "no text";
    EXPECT_EQ(image.TopLeft(), ShownScreenPoint(control, over)) << "the picture is not at the cursor";
    EXPECT_GT(image.Width(), 30);
    EXPECT_EQ(control.GetDropHilightItem(), control.FindItemByObject(target));
    Shoot("brainstorm-tree-drag.png");
    ReleaseMouse(control, over);
    Settle();
    const int moved = a.measures.getstrindex(u"Grants");
    ASSERT_GE(moved, 0);
    EXPECT_EQ(a.m(moved)->parent, target);
    EXPECT_FALSE(DragImageShown());
    EXPECT_FALSE(ShowsCursor(*tree->Tree(), CursorShape::ClosedHand));

    // A board item held and moved by the mouse.
    brainstormWin* board = brainstorm->Board();
    namedclass* idea = board->AddItem(u"Idea", 60, 120);
    Settle();
    const CPoint grab = ClientOf(*board, idea->xpos + 15, idea->ypos + 12);
    PressMouse(*board, grab);
    MoveMouse(*board, CPoint(grab.x + 20, grab.y + 10));
    EXPECT_TRUE(ShowsCursor(*board, CursorShape::ClosedHand));
    MoveMouse(*board, CPoint(grab.x + 40, grab.y + 20));
    ReleaseMouse(*board, CPoint(grab.x + 40, grab.y + 20));
    EXPECT_FALSE(ShowsCursor(*board, CursorShape::ClosedHand));
    EXPECT_GT(idea->xpos, 60);
}

// Items dragged on the board with the mouse: their picture, cut from what the board shows,
// follows the cursor where it was pressed on them, and goes when they are let go.
TEST_F(HierarchyProgram, BoardItemsDraggedWithTheMouseShowTheirPictureAtTheCursor) {
    StartWithCopyOf("site-selection.qzn");
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&View"), u"&Brainstorming"));
    Settle();
    auto* brainstorm = dynamic_cast<BrainstormFrame*>(frame().MDIGetActive());
    ASSERT_NE(brainstorm, nullptr);
    brainstormWin* board = brainstorm->Board();
    namedclass* idea = board->AddItem(u"Rail link", 60, 120);
    board->AddItem(u"Park and ride", 60, 220);
    Settle();
    const CPoint square = ClientOf(*board, idea->xpos + 17, idea->ypos + 12);
    const CPoint between = ClientOf(*board, idea->xpos + 35, idea->ypos + 12);
    const COLORREF squareColour = ShownPixel(*board, square);
    const COLORREF background = ShownPixel(*board, between);
    ASSERT_NE(squareColour, background);
    const CPoint step(40, 25);
    PressMouse(*board, square);
    MoveMouse(*board, square + CPoint(step.x / 2, step.y / 2));
    MoveMouse(*board, square + step);
    CRect image;
    platform::Image picture;
    ASSERT_TRUE(DragImageShown(&image, &picture)) << "no picture follows the cursor";
    CPoint cursor = square + step, grabbed = square, gap = between;
    board->ClientToScreen(&cursor);
    board->ClientToScreen(&grabbed);
    board->ClientToScreen(&gap);
    // The pixel under the cursor is the square's, where it was pressed; the gap between the
    // square and its text lets the board show through.
    const CPoint inImage = cursor - image.TopLeft();
    ASSERT_TRUE(picture.Contains(inImage.x, inImage.y));
    EXPECT_EQ(picture.At(inImage.x, inImage.y), squareColour);
    const CPoint gapInImage = gap + step - image.TopLeft();
    ASSERT_TRUE(picture.Contains(gapInImage.x, gapInImage.y));
    EXPECT_EQ(picture.pixels[std::size_t(gapInImage.y) * picture.width + gapInImage.x],
              CImageList::kTransparent);
    EXPECT_GT(picture.width, 100) << "the text is not in the picture";
    EXPECT_TRUE(ShowsCursor(*board, CursorShape::ClosedHand));
    Shoot("brainstorm-board-drag.png");
    ReleaseMouse(*board, square + step);
    EXPECT_FALSE(DragImageShown());
    CPoint landed = ClientOf(*board, idea->xpos + 17, idea->ypos + 12);
    EXPECT_NEAR(landed.x, square.x + step.x, 2);
    EXPECT_NEAR(landed.y, square.y + step.y, 2);
}

// A click anywhere in an outline row takes that row's object, its first and last lines too.
TEST_F(HierarchyProgram, AClickInAnOutlineRowTakesThatRow) {
    StartWithCopyOf("site-selection.qzn");
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&View"), u"&Brainstorming"));
    Settle();
    auto* brainstorm = dynamic_cast<BrainstormFrame*>(frame().MDIGetActive());
    ASSERT_NE(brainstorm, nullptr);
    TreeWnd* tree = brainstorm->Tree();
    std::vector<std::pair<HTREEITEM, namedclass*>> rows;
    for (HTREEITEM item : tree->Tree()->VisibleItems())
        if (namedclass* o = tree->ObjectOfItem(item); o && rows.size() < 5)
            rows.emplace_back(item, o);
    ASSERT_EQ(rows.size(), 5u);
    for (auto [item, o] : rows) {
        CMyTreeCtrl& control = *tree->Tree();
        const std::u16string text = control.GetItemText(item);
        const CRect row = ShownItemRect(control, text);
        ASSERT_FALSE(row.IsRectEmpty()) << base::toUtf8(text);
        for (int y : {row.top, row.bottom - 1}) {
            // A click on the selected item would begin a label edit.
            control.SelectItem(nullptr);
            tree->currentObject = nullptr;
            const CPoint at(row.left + 30, y);
            PressMouse(control, at);
            ReleaseMouse(control, at);
            EXPECT_EQ(tree->currentObject, o)
                << base::toUtf8(text) << " at " << y - row.top << " of " << row.Height();
        }
    }
}

// The outline's rows lie inside its frame: its client area is the rows' area, and a point on
// the screen on a row's first or last line, taken to its client coordinates, is on that row.
TEST_F(HierarchyProgram, ScreenPointsOnAnOutlineRowComeToThatRow) {
    StartWithCopyOf("site-selection.qzn");
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&View"), u"&Brainstorming"));
    Settle();
    auto* brainstorm = dynamic_cast<BrainstormFrame*>(frame().MDIGetActive());
    ASSERT_NE(brainstorm, nullptr);
    CMyTreeCtrl& control = *brainstorm->Tree()->Tree();
    CRect client;
    control.GetClientRect(&client);
    EXPECT_EQ(client.Size(), ShownMouseArea(control));
    const std::vector<HTREEITEM> items = control.VisibleItems();
    ASSERT_GE(items.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        const std::u16string text = control.GetItemText(items[i]);
        const CRect row = ShownItemRect(control, text);
        ASSERT_FALSE(row.IsRectEmpty()) << base::toUtf8(text);
        for (int y : {row.top, row.bottom - 1}) {
            CPoint p = ShownScreenPoint(control, CPoint(row.left + 30, y));
            control.ScreenToClient(&p);
            EXPECT_EQ(control.HitTest(p), items[i])
                << base::toUtf8(text) << " at " << y - row.top << " of " << row.Height();
        }
    }
}

} // namespace
