// The SMART window: swings to weights, dragged bars (whole swings, clamped), undo of drags
// and typed swings, the refusal of zero swings, and the undo records leaving with the window.
#include "app/assess/QZSmart.h"

#include <gtest/gtest.h>

#include "app/resources/ResourceIds.h"
#include "app/shell/CSplashWnd.h"
#include "app/tests/assess/WeightWindows.h"
#include "app/views/WtEdit.h"
#include "base/format.h"
#include "graphics/TShape.h"
#include "model/core/classids.h"
#include "model/prefs/smartmuf.h"
#include "platform/core/MessageQueue.h"
#include "platform/tests/TestSupport.h"

namespace {

using assesstest::WeightWindows;


// Swings are held by member while boxes and bars go by row, and MemberOfRow joins the two. A bar
// is four units long for each point of swing, so 100 fills 400 units. Done takes the boxes into
// review and OK then stores them in the goal's MUF, which the tests fetch afresh from the goal.
class Smart : public WeightWindows {
protected:
    // Begin runs only on the first call, so one test can open windows for several goals in turn.
    // The goal gets its smartmuf before the window opens on it, and is remembered in shown for
    // reading the stored result after OK.
    QZSmart& OpenSmart(const char16_t* goalName) {
        if (!begun) Begin();
        begun = true;
        shown = Goal(goalName);
        MufOfKind(shown, cid::smartmuf);
        return OpenWeights<QZSmart>(shown, 0);
    }
    // Drags the end of the row's bar to `length` units from the bar's start.
    void DragBar(QZSmart& w, int row, int length) {
        WtBar* bar = w.bars.wb(row);
        // Both ends of the drag share the bar's middle height, so only the length changes.
        const int y = (bar->bar->Top() + bar->bar->Bottom()) / 2;
        const CPoint from = ClientOf(bar->bar->Right(), y);
        Hover(from);
        Drag(from, ClientOf(bar->bar->Left() + length, y));
        platform::PumpMessages();
    }
    // The list belongs to the frame, not to the window, so tests mostly compare with a count taken
    // just before the step.
    int UndoCount() { return static_cast<int>(frame().GetUndoList().size()); }
    goal* shown = nullptr;
    bool begun = false;
};

TEST_F(Smart, SwingsBecomeWeightsOverTheirSum) {
    // The first swings add up to 200, so 100 gives 100 / 200 = 0.5 and 25 gives 0.125; the second
    // add up to 100, so each 50 gives 0.5.
    struct Case {
        const char16_t* goal;
        std::vector<const char16_t*> swings;
        std::vector<double> points, weights;
    } cases[] = {{u"OVERALL", {u"100", u"50", u"25", u"25"}, {100, 50, 25, 25},
                  {0.5, 0.25, 0.125, 0.125}},
                 {u"Costs", {u"50", u"50"}, {50, 50}, {0.5, 0.5}}};
    for (const Case& c : cases) {
        QZSmart& w = OpenSmart(c.goal);
        for (std::size_t k = 0; k < c.swings.size(); ++k)
            Type(w, static_cast<int>(k), c.swings[k]);
        ASSERT_TRUE(Command(DirectAssWin::kDone));
        ASSERT_TRUE(Command(DirectAssWin::kOK));
        platform::PumpMessages();
        auto* stored = static_cast<smartmuf*>(shown->muffor(theAnalysis->curtrades()));
        for (std::size_t k = 0; k < c.weights.size(); ++k) {
            EXPECT_NEAR(Weight(stored, static_cast<int>(k)), c.weights[k], 1e-9) << k;
            EXPECT_EQ(stored->points.d(static_cast<int>(k)), c.points[k])
                << "the swings are the SMART MUF's points";
        }
    }
}

// Typing a swing and clicking into the next box keeps it: the last box's Tab, which builds
// the boxes anew from the swings, used to bring back every swing but its own.
TEST_F(Smart, SwingsTypedWhileClickingFromBoxToBoxAreAllKept) {
    QZSmart& w = OpenSmart(u"OVERALL");
    // The start-up picture would take the first key.
    if (CSplashWnd* splash = CSplashWnd::Current()) splash->HideSplashScreen();
    const double typed[] = {100, 40, 70, 10};
    for (std::size_t row = 0; row < w.edits.size(); ++row) {
        w.edits[row]->SetFocus(); // the click into the box, which takes the box left
        platform::PumpMessages();
        // No key follows, so the new text is only in the box until the focus moves on; the last
        // box has no next one and needs the Tab below.
        platform::testing::TypeOver(*w.edits[row], base::format(u"%g", typed[row]));
    }
    platform::SendKeyDown(*w.edits.back(), VK_TAB);
    platform::PumpMessages();
    for (int row = 0; row < w.Rows(); ++row) {
        EXPECT_EQ(w.swings->d(w.MemberOfRow(row)), typed[row]) << row;
        EXPECT_EQ(w.edits[static_cast<std::size_t>(row)]->value, typed[row]) << row;
    }
    EXPECT_EQ(CWnd::GetFocus(), w.edits.front().get()) << "Tab from the last box wraps";
    // The members are noted while the window is open, since w must not be used once OK has ended
    // it.
    std::vector<int> members;
    for (int row = 0; row < w.Rows(); ++row)
        members.push_back(w.MemberOfRow(row));
    ASSERT_TRUE(Command(DirectAssWin::kDone));
    ASSERT_TRUE(Command(DirectAssWin::kOK));
    platform::PumpMessages();
    auto* stored = static_cast<smartmuf*>(shown->muffor(theAnalysis->curtrades()));
    for (std::size_t row = 0; row < members.size(); ++row)
        EXPECT_EQ(stored->points.d(members[row]), typed[row]) << row;
}

TEST_F(Smart, ADraggedLengthGivesAWholeClampedSwing) {
    // Four units make one point and the rest is cut, not rounded: 299 / 4 = 74.75 gives 74. Past
    // either end the swing is clamped, so 520, which would be 130, gives 100.
    struct Case {
        int length, swing;
    } cases[] = {{300, 75}, {299, 74}, {-30, 0}, {0, 0}, {400, 100}, {520, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(QZSmart::SwingOfLength(c.length), c.swing) << c.length;
}

TEST_F(Smart, DraggingABarToHalfSetsItsBoxAndUndoPutsItBack) {
    QZSmart& w = OpenSmart(u"OVERALL");
    for (int k = 0; k < 4; ++k)
        Type(w, k, u"100");
    // Settles the box typed last, so that its undo record is counted before the drag and not as
    // part of it.
    w.UpdateActiveEdit();
    const int before = UndoCount();
    DragBar(w, 0, 160);
    // 160 / 4 = 40, with a point of slack because the mouse moves in whole pixels and the swing is
    // cut to a whole number. The bar must then match the swing taken, not the spot where the mouse
    // let go.
    EXPECT_NEAR(w.edits[0]->value, 40, 1);
    EXPECT_EQ(UndoCount(), before + 1);
    EXPECT_NEAR(w.bars.wb(0)->Length(), 4 * w.edits[0]->value, 0.5);
    ASSERT_TRUE(Command(ID_EDIT_UNDO));
    EXPECT_EQ(w.edits[0]->value, 100);
    EXPECT_EQ(w.edits[0]->GetWindowText(), u" 100.00");
    EXPECT_EQ(w.bars.wb(0)->Length(), 400);
}

// A swing box emptied before Done keeps its swing, with the data-entry message.
TEST_F(Smart, AnEmptiedSwingKeepsItsValue) {
    QZSmart& w = OpenSmart(u"OVERALL");
    const int member = w.MemberOfRow(0);
    const double swing = w.swings->d(member);
    // With a swing of zero, a kept value could not be told from an emptied one.
    ASSERT_GT(swing, 0);
    Type(w, member, u"");
    user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
    ASSERT_TRUE(Command(DirectAssWin::kDone));
    EXPECT_TRUE(w.review);
    EXPECT_EQ(w.swings->d(member), swing);
    EXPECT_TRUE(user.Done());
}

TEST_F(Smart, RetypingASwingPushesNoUndoAndZeroSwingsAreRefused) {
    QZSmart& w = OpenSmart(u"Costs");
    w.SetActiveEdit(w.edits[0].get());
    const double swing = w.swings->d(w.MemberOfRow(0));
    // Setting the value already held is no change, so the update must push no record; the 60 below
    // differs and pushes exactly one.
    w.edits[0]->value = swing;
    const int before = UndoCount();
    w.UpdateActiveEdit();
    EXPECT_EQ(UndoCount(), before);
    w.edits[0]->value = 60;
    w.UpdateActiveEdit();
    EXPECT_EQ(UndoCount(), before + 1);
    EXPECT_EQ(w.swings->d(w.MemberOfRow(0)), 60);
    // With both swings at zero the sum is zero and no weights can be formed, so Done must not
    // reach review.
    Type(w, 0, u"0");
    Type(w, 1, u"0");
    user.ExpectMessageBox(u"All constants must be >= 0", IDOK);
    Command(DirectAssWin::kDone);
    EXPECT_FALSE(w.review);
    ASSERT_TRUE(Command(DirectAssWin::kCancel));
    platform::PumpMessages();
    EXPECT_EQ(UndoCount(), 0) << "the swing records go with the window";
}

} // namespace
