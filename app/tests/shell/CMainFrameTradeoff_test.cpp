// Tradeoff storage as a table of assessment state x command -> action, and the consistency
// adjustment's commands.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/TradeoffHandOver.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/smartmuf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeiact.h"
#include "model/prefs/tradeset.h"
#include "platform/core/MessageQueue.h"

using shelltest::StandIn;
using shelltest::StandInDialog;
using shelltest::TestView;
using shelltest::TitleOf;

namespace {

// Checks what the tradeoff and consistency commands do with a tradeoff handed over in globals. A
// test sets theHeldTradeoff, theTradeoffIsNew, sometimes theConsistencyCopy, and then assessstate
// and theUserChoice, sends the command, and looks at what was stored, released or opened. The held
// tradeoff is either new, and so owned by nobody else, or already in the MUF's list. The globals
// outlive each test, so whatever a command leaves behind has to be cleaned up before the next
// setup.
enum class Held { kNone, kNew, kStored };

class TradeoffStorageTest : public shelltest::ShellTest {
protected:
    // A second measure is added because NewTradeoff() links m(0) and m(1). The window count is
    // taken last, so that Opened() sees only windows opened by the test.
    TradeoffStorageTest() {
        app.SetWindowKinds(shelltest::KindsAllWithViews());
        Start();
        measure* m = makemeasure(a().nummeas(), &a(), a().g(0));
        a().addmeas(m);
        a().setcurgoal(0);
        windowsAtStart = Windows();
    }
    // Only a new tradeoff is destroyed here, since a stored one belongs to the MUF's list; for
    // that one just the pointer is cleared.
    ~TradeoffStorageTest() override {
        if (theTradeoffIsNew) DestroyHeldTradeoff();
        theHeldTradeoff = nullptr;
        DestroyConsistencyCopy();
    }

    qznanalysis& a() { return *theAnalysis; }
    // Gives null when slot 0 holds another kind of MUF, as it does once the adjustment test has
    // put a smart MUF there.
    addmuf* Muf() { return dynamic_cast<addmuf*>(a().curtrades()->mufs.mu(0)); }
    trade* NewTradeoff() {
        auto* t = new trade(&a());
        t->tgoal = a().g(0);
        t->mufmem1 = t->mem1 = a().m(0);
        t->mufmem2 = t->mem2 = a().m(1);
        t->levA1 = 1;
        t->levB2 = 1;
        return t;
    }
    // Overwrites the held pointer without freeing it, so a new tradeoff from an earlier call must
    // be gone by then. For kStored the same object is both held and in the list.
    void Hold(Held held) {
        theHeldTradeoff = nullptr;
        theTradeoffIsNew = false;
        if (held == Held::kNone) return;
        theHeldTradeoff = NewTradeoff();
        theTradeoffIsNew = held == Held::kNew;
        if (held == Held::kStored) Muf()->trades.Add(theHeldTradeoff);
    }
    int Windows() { return shelltest::ChildWindows(frame()); }
    // Compares window counts, so a window left open by one step would be taken for the result of
    // the next; the tests close theirs in between.
    TestView* Opened() {
        return Windows() == windowsAtStart ? nullptr : shelltest::ActiveTestView(frame());
    }

    int windowsAtStart = 0;
};

TEST_F(TradeoffStorageTest, StateAndCommandDecideWhatHappensToTheHeldTradeoff) {
    struct Row {
        int command;
        int state;
        int choice;
        Held held;
        int dialogRuns; // the tradeoff dialog runs again
        int opens;      // the window opened, 0 none
        int stored;     // tradeoffs in the MUF's list afterwards
        bool released;  // the hand-over no longer holds it
    };
    // Read the rows in pairs. State 108 ends with one stored tradeoff whether it was new or
    // already stored, so it is not added twice. At state 109 a stored one is removed by choice 6
    // and kept by choice 7.
    const Row rows[] = {
        {ID_STORE_TRADEOFF, 108, 0, Held::kNew, 1, 0, 1, true},
        {ID_STORE_TRADEOFF, 108, 0, Held::kStored, 1, 0, 1, true},
        {ID_STORE_TRADEOFF, 109, 6, Held::kStored, 1, 0, 0, true},
        {ID_STORE_TRADEOFF, 109, 7, Held::kStored, 1, 0, 1, true},
        {ID_STORE_TRADEOFF, 109, 6, Held::kNew, 1, 0, 0, true},
        {ID_STORE_TRADEOFF, 279, 0, Held::kNew, 0, 132, 0, false},
        {ID_STORE_TRADEOFF, 281, 0, Held::kNew, 1, 0, 0, true},
        {ID_STORE_TRADEOFF, 281, 0, Held::kStored, 1, 0, 1, false},
        {ID_TRADEOFF_STARTED, 281, 0, Held::kNew, 1, 0, 0, true},
        {ID_TRADEOFF_STARTED, 573, 575, Held::kNew, 0, 133, 0, false},
        {ID_TRADEOFF_STARTED, 573, 1005, Held::kNew, 0, 135, 0, false},
        {ID_TRADEOFF_ASSESSED, 108, 0, Held::kNew, 0, 133, 0, false},
        {ID_TRADEOFF_ASSESSED, 281, 0, Held::kNew, 1, 0, 0, true},
        {ID_TRADEOFF_ASSESSED, 109, 0, Held::kNew, 0, 0, 0, false},
    };
    int runs = 0;
    ScopedDialog dialog(kTradeAssDlg, StandIn([&](StandInDialog& d) {
                            ++runs;
                            EXPECT_EQ(d.request.subject, Muf());
                            return IDOK;
                        }));
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.command << "/" << r.state << "/" << r.choice);
        // Emptied before Hold(), which may add one itself, so that the stored count belongs to
        // this row alone.
        Muf()->trades.Flush();
        Hold(r.held);
        // Kept because the command may clear theHeldTradeoff; later the pointer is only compared,
        // not followed.
        trade* held = theHeldTradeoff;
        runs = 0;
        a().assessstate = r.state;
        theUserChoice = r.choice;
        frame().SendMessage(WM_COMMAND, r.command);
        EXPECT_EQ(runs, r.dialogRuns);
        EXPECT_EQ(Muf()->trades.GetItemsInContainer(), r.stored);
        EXPECT_EQ(theHeldTradeoff == nullptr, r.released);
        TestView* view = Opened();
        if (r.opens) {
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->title, TitleOf(r.opens));
            EXPECT_EQ(view->start.tradeoff, held);
            EXPECT_EQ(view->start.mufAssessed, Muf());
            // The method handed over is 1001, although the user's choice in this row is 1005.
            if (r.opens == 135) {
                EXPECT_EQ(view->start.method, 1001);
            }
            view->GetParentFrame()->SendMessage(WM_CLOSE);
        } else {
            EXPECT_EQ(view, nullptr);
        }
        // Rows that keep a new tradeoff held would leak it at the next Hold(). The stored one of
        // the 281 row stays in the list for Flush().
        if (!r.released && theTradeoffIsNew) DestroyHeldTradeoff();
    }
}

TEST_F(TradeoffStorageTest, AKeptNewTradeoffIsAnnouncedWithItsWeights) {
    CFrameWnd* window = frame().OpenWindow(IDR_RANKING_RESULTS_MATRIX);
    auto* watcher = dynamic_cast<TestView*>(window->GetActiveView());
    // Drops updates caused by opening the window, so the count of one below is the store's own.
    watcher->updates.clear();
    ScopedDialog dialog(kTradeAssDlg, StandIn(shelltest::Answer(IDOK)));
    Hold(Held::kNew);
    a().assessstate = 108;
    frame().SendMessage(WM_COMMAND, ID_STORE_TRADEOFF);
    ASSERT_EQ(watcher->updates.size(), 1u);
    EXPECT_EQ(watcher->updates[0].hint, 2);
    EXPECT_EQ(a().assessstate, 3);
    // Once stored, it must no longer count as new, or the fixture's destructor would destroy an
    // object that the list holds.
    EXPECT_FALSE(theTradeoffIsNew);
}

// Giving up an interaction leaves a plain tradeoff term and continues with the weights done.
TEST_F(TradeoffStorageTest, AGivenUpInteractionLeavesAnEmptyTermAndTheWeightsPaneReturns) {
    a().assessstate = 2;
    frame().SendMessage(WM_COMMAND, ID_INTERACTION_ASSESSED);
    auto* term = dynamic_cast<tradeiact*>(Muf()->iact);
    ASSERT_NE(term, nullptr);
    EXPECT_EQ(theUserChoice, 13);
    EXPECT_EQ(a().assessstate, 10);
    // The rest of the command arrives through the message queue: the state is 10 right after
    // SendMessage and becomes -1 only when the queue is pumped.
    platform::PumpMessages();
    EXPECT_TRUE(frame().weightsPaneShown);
    EXPECT_EQ(a().assessstate, -1);

    // With a new tradeoff held at state 108, the same command opens the review window on it
    // instead.
    Hold(Held::kNew);
    trade* held = theHeldTradeoff;
    a().assessstate = 108;
    frame().SendMessage(WM_COMMAND, ID_INTERACTION_ASSESSED);
    ASSERT_NE(Opened(), nullptr);
    EXPECT_EQ(Opened()->title, TitleOf(IDR_INTERACTION_TRADEOFF_REVIEW));
    EXPECT_EQ(Opened()->start.tradeoff, held);
}

// The consistency adjustment: each way out frees the held tradeoff and the copy and clears
// the assessing flag.
TEST_F(TradeoffStorageTest, ConsistencyCommandsFreeWhatTheyHoldOnEveryWayOut) {
    struct Row {
        int command;
        int state;
        int choice;
    };
    // Choice 575 at state 573 ends the adjustment here, whereas ID_TRADEOFF_STARTED opens a window
    // for the same pair.
    const Row endings[] = {
        {ID_CONSISTENCY_ADJUST, 2, 0},     {ID_CONSISTENCY_ADJUST, 6, 0},
        {ID_CONSISTENCY_REVISE, 2, 0},     {ID_CONSISTENCY_ASSESS, 281, 0},
        {ID_CONSISTENCY_ASSESS, 573, 575},
    };
    for (const Row& r : endings) {
        SCOPED_TRACE(testing::Message() << r.command << "/" << r.state);
        Hold(Held::kNew);
        theTradeoffIsNew = false; // the check's own copy
        theConsistencyCopy = NewTradeoff();
        // Set beforehand, so that finding it false afterwards shows the command cleared it.
        a().assessing = true;
        a().assessstate = r.state;
        theUserChoice = r.choice;
        frame().SendMessage(WM_COMMAND, r.command);
        EXPECT_EQ(theHeldTradeoff, nullptr);
        EXPECT_EQ(theConsistencyCopy, nullptr);
        EXPECT_FALSE(a().assessing);
    }
}

TEST_F(TradeoffStorageTest, AnAdjustmentStartsOnACopyForTradeoffMufsOnly) {
    Hold(Held::kNew);
    theTradeoffIsNew = false;
    a().assessstate = 7;
    frame().SendMessage(WM_COMMAND, ID_CONSISTENCY_ADJUST);
    ASSERT_NE(theConsistencyCopy, nullptr);
    EXPECT_NE(theConsistencyCopy, theHeldTradeoff);
    TestView* start = Opened();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->title, TitleOf(IDR_TRADEOFF_START));
    EXPECT_TRUE(start->start.consistencyMark);
    EXPECT_EQ(start->start.tradeoff, theConsistencyCopy);
    start->GetParentFrame()->SendMessage(WM_CLOSE);

    // Unlike 575, choice 1002 goes on to the assessment window and is passed along as its method.
    a().assessstate = 573;
    theUserChoice = 1002;
    frame().SendMessage(WM_COMMAND, ID_CONSISTENCY_ASSESS);
    ASSERT_NE(Opened(), nullptr);
    EXPECT_EQ(Opened()->title, TitleOf(IDR_CONSISTENCY_ASSESSMENT));
    EXPECT_EQ(Opened()->start.method, 1002);
    Opened()->GetParentFrame()->SendMessage(WM_CLOSE);
    // Removed so that the null check after the refused adjustment proves that no new copy was
    // made.
    DestroyConsistencyCopy();

    a().curtrades()->mufs.set(makesmartmuf(a().g(0), a().curtrades()), 0);
    a().assessing = true;
    a().assessstate = 7;
    user.ExpectMessageBox(u"can't do consistency adjustments for assessment method", IDOK,
                          u"Error");
    frame().SendMessage(WM_COMMAND, ID_CONSISTENCY_ADJUST);
    EXPECT_EQ(theConsistencyCopy, nullptr);
    EXPECT_FALSE(a().assessing);
    // The destructor skips this one because theTradeoffIsNew was cleared above.
    DestroyHeldTradeoff();
}

TEST_F(TradeoffStorageTest, RevisionOpensTheConsistencyWindowOnTheTradeoffToRevise) {
    Hold(Held::kNew);
    theTradeoffIsNew = false;
    theConsistencyCopy = NewTradeoff();
    trade* stored = NewTradeoff();
    stored->tgoal = nullptr; // another goal's: no replacement question
    Muf()->trades.Add(stored);
    // With the known flag set, the command takes this tradeoff as the one to revise, and the
    // window must open on it rather than on the adjusted copy.
    theTradeoffToRevise = stored;
    theTradeoffToReviseKnown = true;
    a().assessstate = 108;
    trade* adjusted = theConsistencyCopy;
    frame().SendMessage(WM_COMMAND, ID_CONSISTENCY_REVISE);
    EXPECT_EQ(theHeldTradeoff, nullptr);
    EXPECT_EQ(theConsistencyCopy, adjusted) << "the consistency window adjusts by it";
    ASSERT_NE(Opened(), nullptr);
    EXPECT_EQ(Opened()->title, TitleOf(IDR_CONSISTENCY_CHECK));
    EXPECT_EQ(Opened()->start.tradeoff, stored);

    // Nothing links the members: the message, and everything is let go.
    Opened()->GetParentFrame()->SendMessage(WM_CLOSE);
    DestroyConsistencyCopy(); // the stand-in window does not
    // An empty list and a cleared known flag leave the command nothing to revise, which leads to
    // the message.
    Muf()->trades.Flush();
    Hold(Held::kNew);
    theTradeoffIsNew = false;
    theConsistencyCopy = NewTradeoff();
    theTradeoffToReviseKnown = false;
    a().assessing = true;
    user.ExpectMessageBox(u"No tradeoffs to revise", IDOK, u"Error");
    frame().SendMessage(WM_COMMAND, ID_CONSISTENCY_REVISE);
    EXPECT_EQ(theHeldTradeoff, nullptr);
    EXPECT_EQ(theConsistencyCopy, nullptr);
    EXPECT_FALSE(a().assessing);
    EXPECT_EQ(a().linktrades, nullptr);
}

} // namespace
