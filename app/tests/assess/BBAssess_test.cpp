// The balance beam window on a small analysis of three measures and three alternatives: the
// bundles and scores as the user clicks them, the order, Ratio and Set Score with their bad
// input, the slider, Done in both modes and Cancel.
#include <gtest/gtest.h>

#include <cmath>

#include "app/assess/BBAssess.h"
#include "app/assess/MUFSheet.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/tests/shell/ShellTestSupport.h"
#include "app/tests/views/ViewHarness.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/nvect.h"
#include "model/prefs/BalanceMUF.h"
#include "model/prefs/BalanceSUF.h"
#include "model/prefs/BoundSet.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CButton.h"
#include "platform/core/CSliderCtrl.h"
#include "platform/tests/TestSupport.h"

namespace {

// Drives the balance beam window with simulated clicks, keys and scripted dialogs, then checks
// what it stores. The fixture opens the window either on a goal's weights (MUF mode, items are
// measures) or on a measure's utilities (SUF mode, items are alternatives), and both ways end in
// Opened, which points the harness at the new view. Clicks select an item and fill its bundles,
// from which the scores follow, counted from the last item's 1. Answers to dialogs and message
// boxes must be queued before the command that brings them up.
constexpr int kStepBalanceBeam = 4;
constexpr int kSufStep = 8;
constexpr int kSufMethodBalanceBeam = 1;

class BalanceBeam : public viewtest::ViewHarness {
protected:
    void SetUp() override {
        Start();
        analysis& a = *theAnalysis;
        a.m(0)->setname(u"A");
        for (const char16_t* name : {u"B", u"C"}) {
            measure* m = makemeasure(a.nummeas(), &a, a.g(0));
            a.addmeas(m);
            m->setname(name);
        }
        a.a(0)->setname(u"Red");
        for (const char16_t* name : {u"Green", u"Blue"}) {
            alter* x = makealter(a.numalts(), &a);
            a.addalt(x);
            x->setname(name);
        }
    }
    tradeset* Set() { return theAnalysis->curtrades(); }

    // Prepares goal 0 as the weight assessment would leave it, then lets the frame carry on from
    // there. The MUF kind, the current goal and the step all have to be in place before
    // ContinueWeightAssessment, which acts on them.
    BBAssess& OpenMuf() {
        goal* g = theAnalysis->g(0);
        ReplaceMufByKind(g->muffor(Set()), cid::BalanceMUF, theAnalysis);
        frame().HideWeightsPane();
        theAnalysis->setcurgoal(0);
        theAnalysis->assessstate = kStepBalanceBeam;
        frame().ContinueWeightAssessment();
        return Opened();
    }
    // Puts a fresh BalanceSUF into the current set at the measure's index on each call, so a SUF
    // pointer taken before this call is no longer the one being assessed.
    BBAssess& OpenSuf() {
        measure* m = theAnalysis->m(0);
        Set()->sufs.set(makeBalanceSUF(m, theAnalysis), m->index);
        theAnalysis->setcurmeas(m->index);
        theAnalysis->assessstate = kSufStep;
        // Setting the global choice stands in for the user picking the method.
        theUserChoice = kSufMethodBalanceBeam;
        frame().AssessCurrentSuf();
        return Opened();
    }
    // Pumps first so that the window can finish opening, then redirects view and frameWnd, which
    // the click, key and command helpers work on. The size is fixed so that the rows and columns
    // the tests click have room.
    BBAssess& Opened() {
        platform::PumpMessages();
        auto* w = dynamic_cast<BBAssess*>(frame().lastView);
        if (!w) throw std::runtime_error("no balance beam opened");
        view = w;
        frameWnd = w->GetParentFrame();
        Resize(1200, 700);
        return *w;
    }
    // The unchecked cast holds only after Opened has set view to a balance beam window.
    BBAssess& W() { return *static_cast<BBAssess*>(view); }

    // Clicks in a column (0 names, 1 lower bounds, 2 scores, 3 upper bounds) on the row.
    void ClickAt(int column, int position) {
        BBAssess& w = W();
        const int y = w.RowTop(position) + 20;
        // The three right-hand columns are 150 apart and are hit 50 in from their left edge:
        // column 3 lies at lowerColumnX + 350.
        const int x = column == 0 ? 33 : w.lowerColumnX + 150 * (column - 1) + 50;
        Click(ClientOf(x, y));
        platform::PumpMessages();
    }
    // Only queues the reply. The dialog comes up during the Run that follows, so Answer has to
    // come before it.
    void Answer(const char16_t* text) {
        user.RunDialog(IDD_INPUT, [text](CDialog& d) {
            platform::testing::TypeOver(*d.GetDlgItem(IDC_INPUT_EDIT), text);
            d.ClickButton(IDOK);
        });
    }
    void Run(int command) {
        view->SendMessage(WM_COMMAND, command, 0);
        platform::PumpMessages();
    }
    // Takes a position, not an item: after a move the same number reads another item's score.
    double ScoreAt(int position) { return W().Score(W().ItemAt(position)); }

    // The worked example: B lower {C} with ratio 2; A lower {B}, upper {B, C}.
    void BuildExample() {
        ClickAt(0, 1);
        ClickAt(1, 2);
        Answer(u"2");
        Run(BBAssess::kRatio);
        ClickAt(0, 0);
        ClickAt(1, 1);
        ClickAt(3, 1);
        ClickAt(3, 2);
    }
};

TEST_F(BalanceBeam, BundlesRatioAndSliderGiveTheScores) {
    BBAssess& w = OpenMuf();
    ASSERT_EQ(w.ItemCount(), 3);
    EXPECT_EQ(w.selected, nullptr);
    EXPECT_FALSE(Enabled(BBAssess::kRatio));
    // Only the last item starts with a score, the unit for the others; a negative score means
    // there is none yet.
    EXPECT_EQ(ScoreAt(2), 1);
    EXPECT_LT(ScoreAt(0), 0);
    EXPECT_LT(ScoreAt(1), 0);
    ClickAt(0, 1);
    EXPECT_EQ(w.selected, w.ItemAt(1));
    // Clicks in the bound columns act on the bundles of the selected item, here B, not of the row
    // clicked.
    ClickAt(1, 2);
    EXPECT_TRUE(w.InBundle(w.ItemAt(1), w.ItemAt(2), true));
    Answer(u"2");
    Run(BBAssess::kRatio);
    EXPECT_EQ(ScoreAt(1), 2);
    ClickAt(0, 0);
    ClickAt(1, 1);
    ClickAt(3, 1);
    ClickAt(3, 2);
    EXPECT_DOUBLE_EQ(ScoreAt(0), 2.5);
    // Lower 2, upper 3: the slider works in tenths.
    int min = 0, max = 0, pos = 0;
    ASSERT_TRUE(w.SliderState(min, max, pos));
    EXPECT_EQ(min, 20);
    EXPECT_EQ(max, 30);
    EXPECT_EQ(pos, 25);
    // One key step is one tenth, from 25 to 26, so the score goes from 2.5 to 2.6.
    w.scoreSlider->UserKey(VK_RIGHT);
    platform::PumpMessages();
    EXPECT_NEAR(ScoreAt(0), 2.6, 1e-12);
    EXPECT_TRUE(user.Done());
}

TEST_F(BalanceBeam, ClicksOnItemsAboveTheSelectionChangeNothing) {
    BBAssess& w = OpenMuf();
    ClickAt(0, 1);
    // A bundle can hold only items below the selected one, so neither A nor B itself may enter B's
    // bundles, and the clicks must not move the selection either.
    ClickAt(1, 0); // A stands above B
    ClickAt(1, 1); // B itself
    ClickAt(3, 0);
    EXPECT_FALSE(w.InBundle(w.ItemAt(1), w.ItemAt(0), true));
    EXPECT_FALSE(w.InBundle(w.ItemAt(1), w.ItemAt(1), true));
    EXPECT_FALSE(w.InBundle(w.ItemAt(1), w.ItemAt(0), false));
    EXPECT_EQ(w.selected, w.ItemAt(1));
}

TEST_F(BalanceBeam, DoneStoresTheNormalisedScoresAsWeights) {
    BBAssess& w = OpenMuf();
    BuildExample();
    // The items are fetched before Done, while the window is still there to ask.
    namedclass* a = w.ItemAt(0);
    namedclass* b = w.ItemAt(1);
    namedclass* c = w.ItemAt(2);
    Run(ID_SUF_DONE);
    muf* stored = theAnalysis->g(0)->muffor(Set());
    ASSERT_EQ(stored->isA(), cid::BalanceMUF);
    EXPECT_EQ(stored->status, 2);
    // Weights are stored in the order of the MUF's own members, which need not be the order on the
    // screen, so each is looked up by its member.
    auto weightOf = [&](namedclass* m) {
        return stored->weights.d(stored->members.Find(static_cast<member*>(m)));
    };
    // The scores 2.5, 2 and 1 add up to 5.5, and dividing by that sum makes the weights total 1.
    EXPECT_NEAR(weightOf(a), 2.5 / 5.5, 1e-9);
    EXPECT_NEAR(weightOf(b), 2.0 / 5.5, 1e-9);
    EXPECT_NEAR(weightOf(c), 1.0 / 5.5, 1e-9);
}

// The set lists its MUFs in the order the goals were given them: Done replaces the assessed
// goal's own MUF wherever it stands in the list, and no other goal's.
TEST_F(BalanceBeam, DoneReplacesTheAssessedGoalsOwnMuf) {
    analysis& a = *theAnalysis;
    goal* first = shelltest::AddGoal(a, u"First");
    goal* second = shelltest::AddGoal(a, u"Second");
    shelltest::AddMeasure(a, u"D", first);
    shelltest::AddMeasure(a, u"E", first);
    shelltest::AddMeasure(a, u"F", second);
    shelltest::AddMeasure(a, u"G", second);
    // The second goal's MUF is added before the first's, so a place in the list does not follow
    // the goal index. A Done that went by index would hit the wrong MUF.
    Set()->addmuffor(second);
    Set()->addmuffor(first);
    muf* secondsMuf = second->muffor(Set());
    ReplaceMufByKind(first->muffor(Set()), cid::BalanceMUF, theAnalysis);
    frame().HideWeightsPane();
    theAnalysis->setcurgoal(first->index);
    theAnalysis->assessstate = kStepBalanceBeam;
    frame().ContinueWeightAssessment();
    Opened();
    Run(ID_SUF_DONE);
    ASSERT_EQ(Set()->mufs.GetItemsInContainer(), 3);
    // Comparing pointers shows that the other goal's MUF is the same object, not an equal copy.
    EXPECT_EQ(second->muffor(Set()), secondsMuf);
    EXPECT_EQ(secondsMuf->mgoal, second);
    muf* stored = first->muffor(Set());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->isA(), cid::BalanceMUF);
    EXPECT_EQ(stored->status, 2);
    EXPECT_EQ(theAnalysis->g(0)->muffor(Set())->mgoal, theAnalysis->g(0));
}

TEST_F(BalanceBeam, SetScoreScalesAllAndOnlyOneStaysSet) {
    BBAssess& w = OpenMuf();
    BuildExample();
    Answer(u"100");
    Run(BBAssess::kSetScore);
    // A goes from 2.5 to 100, a factor of 40, so B goes from 2 to 80 and C from 1 to 40.
    EXPECT_NEAR(ScoreAt(0), 100, 1e-9);
    EXPECT_NEAR(ScoreAt(1), 80, 1e-9);
    EXPECT_NEAR(ScoreAt(2), 40, 1e-9);
    EXPECT_FALSE(w.scoreSlider); // a set score has no slider
    ClickAt(0, 2);
    Answer(u"10");
    Run(BBAssess::kSetScore);
    int set = 0;
    // Setting C's score must release A's, otherwise two fixed scores could contradict each other.
    for (int p = 0; p < 3; ++p)
        set += w.BoundOf(w.ItemAt(p))->fixed ? 1 : 0;
    EXPECT_EQ(set, 1);
    EXPECT_TRUE(w.BoundOf(w.ItemAt(2))->fixed);
}

TEST_F(BalanceBeam, BadInputChangesNothingAndZeroRemoves) {
    BBAssess& w = OpenMuf();
    BuildExample();
    // BuildExample leaves A selected; the ratio under test belongs to B.
    ClickAt(0, 1);
    struct Case {
        const char16_t* text;
        bool error;
        double ratio;
    } cases[] = {{u"abc", true, 2},
                 {u"7,5", true, 2},
                 {u"inf", true, 2},
                 {u"", true, 2}, // nothing typed never deletes the ratio
                 {u"0", false, -1}};
    for (const Case& c : cases) {
        // Each case starts again from ratio 2, so a value left by the case before can't make it
        // pass.
        w.BoundOf(w.selected)->factor = 2;
        Answer(c.text);
        if (c.error) user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
        Run(BBAssess::kRatio);
        // A factor of -1 stands for no ratio, which is what typing 0 leads to, without any
        // message.
        EXPECT_EQ(w.BoundOf(w.selected)->factor, c.ratio) << base::toUtf8(c.text);
    }
    // Cancel in the dialog changes nothing.
    user.RunDialog(IDD_INPUT, [](CDialog& d) { d.ClickButton(IDCANCEL); });
    Run(BBAssess::kSetScore);
    EXPECT_FALSE(w.BoundOf(w.selected)->fixed);
    // A score set stays set when the answer is emptied.
    Answer(u"40");
    Run(BBAssess::kSetScore);
    ASSERT_TRUE(w.BoundOf(w.selected)->fixed);
    Answer(u"");
    user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
    Run(BBAssess::kSetScore);
    EXPECT_TRUE(w.BoundOf(w.selected)->fixed);
    EXPECT_EQ(w.BoundOf(w.selected)->score, 40);
    EXPECT_TRUE(user.Done());
}

TEST_F(BalanceBeam, MovingAnItemPurgesBothItemsThatSwap) {
    BBAssess& w = OpenMuf();
    BuildExample();
    namedclass* a = w.ItemAt(0);
    namedclass* b = w.ItemAt(1);
    ClickAt(0, 1);
    Key(VK_UP);
    EXPECT_EQ(w.ItemAt(0), b);
    EXPECT_EQ(w.ItemAt(1), a);
    // B loses its bundle although C still stands below it: a swap clears both items, not just the
    // bounds that the new order makes impossible. A's bounds held B, which is now above A.
    EXPECT_FALSE(w.InBundle(b, w.ItemAt(2), true));
    EXPECT_FALSE(w.InBundle(a, b, true));
    EXPECT_FALSE(w.InBundle(a, b, false));
    EXPECT_LE(w.BoundOf(b)->factor, 0);
    // The up-down control moves it back: its upper arrow proposes -1, that is up.
    ASSERT_TRUE(w.orderControl);
    w.orderControl->UserClick(false);
    platform::PumpMessages();
    EXPECT_EQ(w.ItemAt(1), b);
    // From position 1 the first key takes B to 2, the last place.
    Key(VK_DOWN);
    Key(VK_DOWN); // at the last place: nothing
    EXPECT_EQ(w.ItemAt(2), b);
}

TEST_F(BalanceBeam, SufModeConvertsScoresToLevelsAndResetsOtherSets) {
    // A second set's SUF for the measure must follow the new range, as after a range change.
    theAnalysis->addtset(maketradeset(theAnalysis->numtradesets(), theAnalysis));
    tradeset* other = theAnalysis->tset(theAnalysis->numtradesets() - 1);
    measure* m = theAnalysis->m(0);
    ASSERT_NE(other->sufs.s(m->index), nullptr);
    BBAssess& w = OpenSuf();
    ASSERT_EQ(w.ItemCount(), 3);
    EXPECT_TRUE(w.sufMode);
    BuildExample();
    // A is still selected after BuildExample, so it gets the 100 and the others scale to 80 and
    // 40.
    Answer(u"100");
    Run(BBAssess::kSetScore);
    // Positions can only be asked while the window is open, so the alternatives are kept before
    // Done.
    std::vector<alter*> byPosition;
    for (int p = 0; p < 3; ++p)
        byPosition.push_back(static_cast<alter*>(w.ItemAt(p)));
    user.ExpectMessageBox(u"Convert scores to measure levels?", IDYES);
    Run(ID_SUF_DONE);
    EXPECT_NEAR(byPosition[0]->getlev(m), 100, 1e-9);
    EXPECT_NEAR(byPosition[1]->getlev(m), 80, 1e-9);
    EXPECT_NEAR(byPosition[2]->getlev(m), 40, 1e-9);
    EXPECT_EQ(m->rangelow, 0);
    EXPECT_NEAR(m->rangehigh, 100, 1e-9);
    EXPECT_TRUE(m->morebetter);
    suf* stored = Set()->sufs.s(m->index);
    ASSERT_EQ(stored->isA(), cid::BalanceSUF);
    EXPECT_EQ(stored->status, 2);
    // On the new range of 0 to 100 the level 80 has utility 80 / 100 = 0.8.
    EXPECT_NEAR(stored->u(byPosition[1]), 0.8, 1e-9);
    // The other set's SUF runs straight over the new range, so 50 lies halfway.
    EXPECT_NEAR(other->sufs.s(m->index)->u(50.0), 0.5, 1e-9);
    EXPECT_TRUE(user.Done());
}

TEST_F(BalanceBeam, SufModeNoKeepsLevelsAndCancelKeepsTheSet) {
    measure* m = theAnalysis->m(0);
    const double level = theAnalysis->a(0)->getlev(m);
    OpenSuf();
    BuildExample();
    user.ExpectMessageBox(u"Convert scores to measure levels?", IDNO);
    Run(ID_SUF_DONE);
    EXPECT_EQ(theAnalysis->a(0)->getlev(m), level);
    // Answering No leaves the measure's range alone as well, yet the assessed SUF is still stored
    // with status 2.
    EXPECT_EQ(m->rangehigh, 1);
    ASSERT_EQ(Set()->sufs.s(m->index)->isA(), cid::BalanceSUF);
    EXPECT_EQ(Set()->sufs.s(m->index)->status, 2);

    OpenSuf();
    // Must be read after OpenSuf, which has just replaced the SUF stored above. Cancel has to
    // leave this very object in place and not mark it with status 2.
    suf* before = Set()->sufs.s(m->index);
    BuildExample();
    Run(ID_SUF_CANCEL);
    EXPECT_EQ(Set()->sufs.s(m->index), before);
    EXPECT_NE(before->status, 2);
    EXPECT_TRUE(user.Done());
}

TEST_F(BalanceBeam, WithoutItemsItRefusesAndThePaneComesBack) {
    // A goal without members has nothing to weigh.
    goal* empty = shelltest::AddGoal(*theAnalysis, u"Empty");
    Set()->addmuffor(empty);
    ASSERT_NE(empty->muffor(Set()), nullptr);
    ReplaceMufByKind(empty->muffor(Set()), cid::BalanceMUF, theAnalysis);
    // The pane is hidden first, so finding it shown at the end proves that the refusal brought it
    // back. OpenMuf can't be used here, as Opened throws when no window comes up.
    frame().HideWeightsPane();
    theAnalysis->setcurgoal(empty->index);
    theAnalysis->assessstate = kStepBalanceBeam;
    user.ExpectMessageBox(u"not enough members to use this method", IDOK);
    frame().ContinueWeightAssessment();
    platform::PumpMessages();
    EXPECT_FALSE(dynamic_cast<BBAssess*>(frame().lastView));
    EXPECT_TRUE(frame().weightsPaneShown);
    EXPECT_TRUE(user.Done());
}

TEST_F(BalanceBeam, GroupCommandsAreGreyedAndTipsNameTheControls) {
    BBAssess& w = OpenMuf();
    EXPECT_FALSE(Enabled(ID_BEGIN_GROUP));
    EXPECT_FALSE(Enabled(ID_END_GROUP));
    EXPECT_EQ(w.GetToolTipText(BBAssess::kOrder), u"Move the item up or down in the order");
    EXPECT_EQ(w.GetToolTipText(ID_SUF_DONE), u"Complete and save the assessment");
    // In MUF mode the title names the goal being assessed, by its long name.
    EXPECT_EQ(w.GetViewTitle(), u"Assess Balance Beam for " +
                                    std::u16string(theAnalysis->g(0)->longname()));
}

} // namespace
