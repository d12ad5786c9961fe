// The SUF editor on a fresh SUF of Safety (levels 1 to 5, more is better): its picture, drags
// with their clamps and Undo, typed values, Split, Delete Split, keys, Done, Cancel, closing,
// and the road back to the SUF pane.
#include "app/assess/SUFAssess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/assess/SufAssDlg.h"
#include "app/assess/SufEdit.h"
#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/tests/views/ViewHarness.h"
#include "graphics/TShape.h"
#include "model/core/measure.h"
#include "model/core/number.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/tests/TestSupport.h"

namespace {

struct Point {
    int x, y;
};
Point Centre(const pxg::TRectangle* r) {
    return {(r->Left() + r->Right()) / 2, (r->Top() + r->Bottom()) / 2};
}

constexpr double kUnit = 1.0 / 325; // one drawing unit of utility
// Client pixels are not drawing units: a drag lands within a unit and a half of its target.
constexpr double kDragTolerance = 1.5 * kUnit;

// An editor whose point moves fail after the SUF changed.
class FailingEditor : public SUFAssess {
protected:
    void AfterPointMoved() override { throw std::runtime_error("out of memory"); }
};

class SufEditor : public viewtest::ViewHarness {
protected:
    void Begin(std::vector<std::pair<int, CDocTemplate::ViewFactory>> views = {}) {
        views.push_back({996, shelltest::TitledView(u"Watcher", kGraphicView)});
        Start(views);
        OpenExample("car-purchase.qzn");
        safety = theAnalysis->m(theAnalysis->measures.getstrindex(u"Safety"));
        ASSERT_NE(safety, nullptr);
        set = theAnalysis->curtrades();
        set->sufs.set(makesuf(safety), safety->index);
        CFrameWnd* watching = theMainFrame->OpenWindow(996, false);
        watcher = dynamic_cast<shelltest::TestView*>(watching->GetActiveView());
    }
    SUFAssess& OpenEditor() {
        theAnalysis->setcurmeas(safety->index);
        theUserChoice = 0;
        theAnalysis->assessstate = 8;
        frame().AssessCurrentSuf();
        platform::PumpMessages();
        editor = dynamic_cast<SUFAssess*>(frame().lastView);
        if (!editor) throw std::runtime_error("no SUF editor opened");
        view = editor;
        frameWnd = editor->GetParentFrame();
        Resize(900, 700);
        return *editor;
    }
    // Drags the selected point by (dx, dy) drawing units.
    void DragSelection(int dx, int dy) {
        auto [x, y] = Centre(editor->selectionBox);
        Drag(ClientOf(x, y), ClientOf(x + dx, y + dy));
        platform::PumpMessages();
    }
    sufrng* Midrange() { return editor->selectedRange; }
    std::vector<int> Hints() {
        std::vector<int> hints;
        for (auto& u : watcher->updates)
            hints.push_back(static_cast<int>(u.hint));
        return hints;
    }
    measure* safety = nullptr;
    tradeset* set = nullptr;
    SUFAssess* editor = nullptr;
    shelltest::TestView* watcher = nullptr;
};

TEST_F(SufEditor, DrawsTheEndsAndSelectsTheMidpoint) {
    Begin();
    SUFAssess& e = OpenEditor();
    EXPECT_EQ(e.title, u"Assess SUF for Safety");
    ASSERT_EQ(e.handleMarkers.size(), 2u);
    // Markers low end first, then the high end.
    EXPECT_EQ(Centre(e.handleMarkers[0]).x, 150);
    EXPECT_EQ(Centre(e.handleMarkers[0]).y, 400);
    EXPECT_EQ(Centre(e.handleMarkers[1]).x, 600);
    EXPECT_EQ(Centre(e.handleMarkers[1]).y, 75);
    ASSERT_NE(e.selectionBox, nullptr);
    EXPECT_EQ(e.selectionBox->Left(), 370);
    EXPECT_EQ(e.selectionBox->Top(), 232);
    EXPECT_TRUE(theAnalysis->assessing);
    std::vector<std::u16string> texts = PaintedTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"Safety (stars)"), texts.end());
}

// The main frame fits its menu and toolbar to the editor: the SUF menu, and the buttons that
// ask the group and assess the utility or the value.
TEST_F(SufEditor, TheMainFrameShowsTheSufMenuAndButtons) {
    Begin();
    OpenEditor();
    const std::vector<std::u16string> titles = frame().m_wndMenuBar.PopupTitles();
    EXPECT_NE(std::find(titles.begin(), titles.end(), u"&SUF"), titles.end());
    const std::vector<int> buttons = frame().m_wndToolBar.VisibleCommands();
    for (int id : {ID_BEGIN_GROUP, ID_ASSESS_UTILITY, ID_ASSESS_VALUE})
        EXPECT_NE(std::find(buttons.begin(), buttons.end(), id), buttons.end()) << id;
    EXPECT_EQ(std::find(buttons.begin(), buttons.end(), ID_SORT), buttons.end());
}

// A drag moves the midpoint and the edits follow; Undo takes it back to the old marker.
TEST_F(SufEditor, DraggedMidpointAndUndo) {
    Begin();
    SUFAssess& e = OpenEditor();
    DragSelection(0, -32);
    sufrng* r = Midrange();
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->midlev->v(0), 3.0, 0.02);
    EXPECT_NEAR(r->midu->v(0), 0.6, kDragTolerance);
    EXPECT_NEAR(e.workingSuf->u(3.0), r->midu->v(0), 1e-6) << "the curve passes through it";
    EXPECT_NEAR(e.levelEdit->value, 3.0, 0.02);
    EXPECT_NEAR(e.utilityEdit->value, r->midu->v(0), 1e-6);
    ASSERT_TRUE(Command(ID_EDIT_UNDO));
    r = Midrange();
    EXPECT_NEAR(r->midlev->v(0), 3.0, 0.02);
    EXPECT_NEAR(r->midu->v(0), 0.5, kUnit);
    EXPECT_EQ(set->sufs.s(safety->index)->ranges.sr(0)->midu->v(0), 0.5)
        << "the preference set's SUF is not touched before Done";
}

TEST_F(SufEditor, EndsMoveOnlyVerticallyAndSplitPointsStopAtNeighbours) {
    Begin();
    SUFAssess& e = OpenEditor();
    Key(VK_HOME);
    ASSERT_EQ(e.selectedKind, SUFAssess::kSplitPoint);
    DragSelection(100, -65);
    EXPECT_EQ(e.handleLevels[static_cast<std::size_t>(e.selectedSplit)], 1.0);
    EXPECT_NEAR(e.workingSuf->u(1.0), 0.2, kUnit);
    // Split the range twice: points at 1, 3, 5, then split the lower half at 2.
    Key(VK_END);
    Key(VK_LEFT); // the midpoint of the range below the top end
    ASSERT_NE(e.selectedRange, nullptr);
    ASSERT_TRUE(Command(ID_SUF_SPLIT_RANGE));
    std::vector<double> levels = e.handleLevels;
    std::sort(levels.begin(), levels.end());
    EXPECT_EQ(levels, (std::vector<double>{1, 3, 5}));
    EXPECT_EQ(e.selectedKind, SUFAssess::kSplitPoint);
    EXPECT_EQ(e.workingSuf->ranges.sr(0)->c, 0);
    EXPECT_EQ(e.workingSuf->ranges.sr(1)->c, 0);
    // The split point at 3 dragged far right stops at its neighbour 5.
    DragSelection(400, 0);
    EXPECT_EQ(e.handleLevels[static_cast<std::size_t>(e.selectedSplit)], 5.0);
}

TEST_F(SufEditor, DeleteSplitKeepsThePointStrictlyBetween) {
    Begin();
    SUFAssess& e = OpenEditor();
    ASSERT_TRUE(Command(ID_SUF_SPLIT_RANGE));
    DragSelection(0, -32); // the split point at 3 rises to about 0.6
    double u = e.workingSuf->u(3.0);
    ASSERT_TRUE(Enabled(ID_SUF_DELETE_SPLIT));
    ASSERT_TRUE(Command(ID_SUF_DELETE_SPLIT));
    ASSERT_EQ(e.workingSuf->ranges.GetItemsInContainer(), 1);
    EXPECT_NEAR(e.workingSuf->u(3.0), u, 1e-6);
    EXPECT_EQ(e.handleLevels.size(), 2u);
    // Delete Split is refused on the ends of the measure's range.
    Key(VK_HOME);
    EXPECT_FALSE(Enabled(ID_SUF_DELETE_SPLIT));
}

TEST_F(SufEditor, NoTicksFromSixteenAlternatives) {
    Begin();
    int before = 0;
    SUFAssess& e = OpenEditor();
    for (const auto& call : Paint())
        before += call.op == platform::DrawCall::Op::Polyline;
    for (int i = theAnalysis->numalts(); i < 16; ++i)
        shelltest::AddAlternative(*theAnalysis, u"Extra")->setlev(safety, 3);
    e.Rebuild();
    int after = 0;
    for (const auto& call : Paint())
        after += call.op == platform::DrawCall::Op::Polyline;
    EXPECT_LT(after, before);
}

TEST_F(SufEditor, DoneRescalesAndStores) {
    Begin();
    SUFAssess& e = OpenEditor();
    sufrng* r = e.workingSuf->ranges.sr(0);
    r->initrng(1, 5, 0.2, 0.8);
    e.Rebuild();
    watcher->updates.clear();
    ASSERT_TRUE(Command(ID_SUF_DONE));
    suf* stored = set->sufs.s(safety->index);
    EXPECT_EQ(stored->status, 2);
    EXPECT_NEAR(stored->u(1.0), 0.0, 1e-12);
    EXPECT_NEAR(stored->u(5.0), 1.0, 1e-12);
    std::vector<int> hints = Hints();
    EXPECT_NE(std::find(hints.begin(), hints.end(), 2), hints.end());
    // The road back: the pane shows "Completed" after hint 12, with the assessing flag clear.
    EXPECT_NE(std::find(hints.begin(), hints.end(), 12), hints.end());
    EXPECT_FALSE(theAnalysis->assessing);
    EXPECT_EQ(theAnalysis->assessstate, -1);
    auto* pane = dynamic_cast<SufAssDlg*>(&frame().m_wndSufPane);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->IsVisible());
    EXPECT_EQ(pane->GetDlgItem(IDC_SUF_STATUS)->GetWindowText(), u"Completed");
}

// Done chosen from the menu while the keyboard is still in a box takes what the box holds, as
// leaving it would; Cancel drops it with the SUF. Either way the window closes without reading
// the SUF it has handed over or dropped.
TEST_F(SufEditor, DoneOrCancelWithTheKeyboardInABox) {
    Begin();
    const struct {
        int command;
        double midpoint;
        int status;
    } cases[] = {{ID_SUF_CANCEL, 0.5, 0}, {ID_SUF_DONE, 0.7, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        SUFAssess& e = OpenEditor();
        SufEdit& utility = *e.utilityEdit;
        utility.SetFocus();
        platform::PumpMessages();
        platform::testing::TypeOver(utility, u"0.7");
        ASSERT_EQ(CWnd::GetFocus(), &utility);
        ASSERT_TRUE(Command(c.command));
        platform::PumpMessages();
        EXPECT_FALSE(theAnalysis->assessing) << "the window did not close";
        suf* stored = set->sufs.s(safety->index);
        EXPECT_EQ(stored->status, c.status);
        EXPECT_NEAR(stored->ranges.sr(0)->midu->v(0), c.midpoint, 1e-6);
    }
}

TEST_F(SufEditor, CancelAndTheCloseBoxStoreNothingAndDropTheirUndo) {
    Begin();
    suf* before = set->sufs.s(safety->index);
    OpenEditor();
    DragSelection(0, -32);
    ASSERT_TRUE(Command(ID_SUF_CANCEL));
    EXPECT_EQ(set->sufs.s(safety->index), before);
    EXPECT_EQ(before->ranges.sr(0)->midu->v(0), 0.5);
    OpenEditor();
    DragSelection(0, -32);
    ASSERT_FALSE(frame().GetUndoList().empty());
    frameWnd->SendMessage(WM_CLOSE, 0, 0);
    platform::PumpMessages();
    EXPECT_TRUE(frame().GetUndoList().empty()) << "no record outlives its window";
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    EXPECT_EQ(set->sufs.s(safety->index), before);
    EXPECT_FALSE(theAnalysis->assessing);
}

// Between Cancel and the close it posts, the menus and the toolbar ask the window what it
// offers: the SUF it worked on is gone, and nothing of it is read, whether a range or a split
// point was selected.
TEST_F(SufEditor, AfterCancelTheWindowOffersNothingOfTheSufItDropped) {
    Begin();
    for (bool split : {false, true}) {
        SCOPED_TRACE(split);
        SUFAssess& w = OpenEditor();
        if (split) ASSERT_TRUE(Command(ID_SUF_SPLIT_RANGE));
        ASSERT_EQ(w.selectedRange == nullptr, split);
        w.SendMessage(WM_COMMAND, ID_SUF_CANCEL, 0);
        for (int command : {ID_ASSESS_UTILITY, ID_ASSESS_VALUE, ID_SUF_SPLIT_RANGE,
                            ID_SUF_RESET_RANGE, ID_SUF_DELETE_SPLIT})
            EXPECT_FALSE(Enabled(command)) << command;
        platform::PumpMessages();
        EXPECT_FALSE(theAnalysis->assessing) << "the window did not close";
    }
}

TEST_F(SufEditor, TypedValues) {
    Begin();
    SUFAssess& e = OpenEditor();
    SufEdit& utility = *e.utilityEdit;
    struct Case {
        const char16_t* text;
        const char16_t* message; // null: taken
    } bad[] = {{u"abc", u"Data entry error.  Old value kept"},
               {u"inf", u"Data entry error.  Old value kept"},
               {u"-0.5", u"Level below allowable range"},
               {u"1.5", u"Level above allowable range"}};
    for (const Case& c : bad) {
        platform::testing::TypeOver(utility, c.text);
        user.ExpectMessageBox(c.message, IDOK);
        utility.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        EXPECT_EQ(Midrange()->midu->v(0), 0.5) << std::string(c.message, c.message + 0);
    }
    platform::testing::TypeOver(utility, u"0.7");
    utility.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_NEAR(Midrange()->midu->v(0), 0.7, 1e-6);
    EXPECT_NEAR(e.selectionBox->Top() + 5, e.YOf(0.7), 1);
    // A midpoint utility outside the end utilities takes the curve's.
    utility.SetBounds(-10, 10);
    platform::testing::TypeOver(utility, u"1");
    utility.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_NEAR(Midrange()->midu->v(0), 0.7, 1e-6);
    ASSERT_TRUE(Command(ID_EDIT_UNDO)) << "the typed value can be undone";
}

// Every point's boxes passed through, each clicked into and left with Tab as a user looks,
// leave the SUF to the bit: a midpoint keeps the utility it was given (the box shows the
// curve's value there, a fitting step off it) and its curve is not fitted again, and a split
// point leaves the curves on either side of it curved. The points are visited with the keys.
TEST_F(SufEditor, PassingThroughEveryBoxKeepsTheSufToTheBit) {
    Begin();
    SUFAssess& e = OpenEditor();
    auto type = [&](SufEdit* box, const char16_t* text) {
        platform::testing::TypeOver(*box, text);
        box->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        platform::PumpMessages();
    };
    // Split at 3, then each piece curved through a midpoint typed into its boxes.
    ASSERT_TRUE(Command(ID_SUF_SPLIT_RANGE));
    Key(VK_LEFT);
    ASSERT_NE(e.selectedRange, nullptr);
    type(e.levelEdit, u"2.4");
    type(e.utilityEdit, u"0.4");
    Key(VK_RIGHT);
    Key(VK_RIGHT);
    ASSERT_NE(e.selectedRange, nullptr);
    type(e.utilityEdit, u"0.9");
    auto numbers = [&] {
        std::vector<double> out;
        for (int i = 0; i < e.workingSuf->ranges.GetItemsInContainer(); ++i) {
            sufrng* r = e.workingSuf->ranges.sr(i);
            for (double v : {r->xlo, r->xhi, r->a, r->b, r->c, r->midlev->v(0), r->midu->v(0)})
                out.push_back(v);
        }
        return out;
    };
    const std::vector<double> before = numbers();
    ASSERT_EQ(before.size(), 14u);
    ASSERT_NE(before[4], 0.0) << "the first piece is not curved";
    ASSERT_NE(before[11], 0.0) << "the second piece is not curved";
    Key(VK_HOME);
    // The ends, both midpoints and the split point between them.
    for (int point = 0; point < 5; ++point) {
        for (SufEdit* box : {e.levelEdit, e.utilityEdit}) {
            box->SetFocus();
            platform::PumpMessages();
            platform::SendKeyDown(*box, VK_TAB);
            platform::PumpMessages();
        }
        const std::vector<double> after = numbers();
        for (std::size_t k = 0; k < before.size(); ++k)
            EXPECT_EQ(after[k], before[k]) << "point " << point << ", number " << k;
        Key(VK_RIGHT);
    }
}

TEST_F(SufEditor, EscapeCancelsADrag) {
    Begin();
    SUFAssess& e = OpenEditor();
    auto [x, y] = Centre(e.selectionBox);
    Press(ClientOf(x, y));
    MoveTo(ClientOf(x, y - 50));
    EXPECT_NEAR(e.utilityEdit->value, 0.5 + 50 * kUnit, 2 * kUnit) << "the edits follow";
    Key(VK_ESCAPE);
    Release(ClientOf(x, y - 50));
    EXPECT_EQ(Midrange()->midu->v(0), 0.5);
    EXPECT_EQ(e.utilityEdit->value, 0.5);
}

// A failing move is reported once in the status bar and leaves the SUF as it was.
TEST_F(SufEditor, MouseFaultsAreReportedAndChangeNothing) {
    Begin({{175, viewtest::ViewOf<FailingEditor>()}});
    SUFAssess& e = OpenEditor();
    DragSelection(0, -32);
    EXPECT_EQ(e.workingSuf->ranges.sr(0)->midu->v(0), 0.5);
    EXPECT_EQ(frame().m_wndStatusBar.GetPaneText(0),
              u"The point could not be moved: out of memory");
}

TEST_F(SufEditor, EqualRangeEndsAreRefused) {
    Begin();
    int windows = shelltest::ChildWindows(frame());
    safety->rangelow = safety->rangehigh = 3;
    user.ExpectMessageBox(
        u"The range of Safety has equal ends: set its range before assessing its SUF.", IDOK);
    theAnalysis->setcurmeas(safety->index);
    theUserChoice = 0;
    theAnalysis->assessstate = 8;
    frame().AssessCurrentSuf();
    platform::PumpMessages();
    EXPECT_EQ(shelltest::ChildWindows(frame()), windows) << "the editor does not stay";
    EXPECT_TRUE(frame().m_wndSufPane.IsVisible());
    EXPECT_FALSE(theAnalysis->assessing);
}

} // namespace
