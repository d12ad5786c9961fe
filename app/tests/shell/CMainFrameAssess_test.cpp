// The assessment commands: the panes, the SUF and weight method dispatch with their refusals,
// the ratio loop, small k, category multipliers and the start of the consistency check.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/TradeoffHandOver.h"
#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/strvect.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/ahpmuf.h"
#include "model/prefs/ahpsuf.h"
#include "model/prefs/smallkiact.h"
#include "model/prefs/smartmuf.h"
#include "model/prefs/suf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CListBox.h"
#include "platform/core/MessageQueue.h"
#include "platform/tests/TestSupport.h"

using shelltest::Answer;
using shelltest::StandIn;
using shelltest::StandInDialog;
using shelltest::TestView;
using shelltest::TitleOf;

namespace {

class AssessTest : public shelltest::ShellTest {
protected:
    AssessTest() {
        app.SetWindowKinds(shelltest::KindsAllWithViews());
        Start();
        second = makemeasure(a().nummeas(), &a(), a().g(0));
        second->setname(u"Second");
        a().addmeas(second);
        a().m(0)->setname(u"First");
        a().setcurmeas(0);
        a().setcurgoal(0);
        windowsAtStart = Windows();
    }

    qznanalysis& a() { return *theAnalysis; }
    tradeset* set() { return a().curtrades(); }
    void Command(int id) { frame().SendMessage(WM_COMMAND, id); }
    int Windows() { return shelltest::ChildWindows(frame()); }
    TestView* Opened() {
        return Windows() == windowsAtStart ? nullptr : shelltest::ActiveTestView(frame());
    }
    // The overall goal's MUF replaced by one of another kind.
    template <class Muf> Muf* UseMuf(Muf* made) {
        set()->mufs.set(made, 0);
        return made;
    }
    void AssessSuf(int method) {
        a().assessstate = 8;
        theUserChoice = method;
        frame().AssessCurrentSuf();
    }
    // The step handed to the Weights command as the pane's Assess hands it over.
    void Weights(int step) {
        frame().weightsPaneShown = true;
        a().assessstate = step;
        frame().HandOverWeightStep();
        platform::PumpMessages();
    }
    void Input(std::u16string typed) {
        user.RunDialog(IDD_INPUT, [typed](CDialog& d) {
            platform::testing::TypeOver(*d.GetDlgItem(IDC_INPUT_EDIT), typed);
            d.ClickButton(IDOK);
        });
    }
    // The assessing flag set as an assessment sets it, then what the command posted runs.
    void RunPosted() { platform::PumpMessages(); }

    measure* second = nullptr;
    int windowsAtStart = 0;
};

TEST_F(AssessTest, ThePaneCommandsShowOnePaneAndHideTheOther) {
    Command(ID_ASSESS_SUFS);
    EXPECT_TRUE(frame().sufPaneShown);
    a().assessstate = 4;
    Command(ID_ASSESS_WEIGHTS);
    EXPECT_FALSE(frame().sufPaneShown);
    EXPECT_TRUE(frame().weightsPaneShown);
    EXPECT_EQ(a().assessstate, -1) << "showing the pane starts the method choice afresh";
}

// The SUF methods of a numeric measure open their windows on a duplicate of the SUF.
TEST_F(AssessTest, SufMethodsOpenTheirWindowOnACopy) {
    struct Case {
        int method;
        int templateId;
    };
    const Case cases[] = {{0, 175}, {1, 203}, {6, 161}};
    // The balance beam weighs alternatives: it needs one.
    a().addalt(makealter(a().numalts(), &a()));
    suf* own = a().getcursuf(a().m(0));
    for (const Case& c : cases) {
        AssessSuf(c.method);
        TestView* view = Opened();
        ASSERT_NE(view, nullptr) << c.method;
        EXPECT_EQ(view->title, TitleOf(c.templateId));
        ASSERT_NE(view->start.sufCopy, nullptr);
        EXPECT_NE(view->start.sufCopy.get(), own);
        EXPECT_FALSE(frame().sufPaneShown);
        view->GetParentFrame()->SendMessage(WM_CLOSE);
    }
}

TEST_F(AssessTest, AhpOverAllAlternativesTakesTheAlternativesAndACopyOfTheMatrix) {
    measure* m = a().m(0);
    auto* ahp = makeahpaltsuf(m);
    set()->sufs.set(ahp, m->index);
    ahp->setadjust(ahparray::ideal);
    a().addalt(makealter(a().numalts(), &a()));
    AssessSuf(5);
    TestView* view = Opened();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->title, TitleOf(IDR_AHP_ASSESSMENT));
    EXPECT_EQ(view->start.items, &a().alts);
    ASSERT_NE(view->start.ahpMatrix, nullptr);
    EXPECT_NE(view->start.ahpMatrix.get(), ahp->ahpmat);
    EXPECT_EQ(view->start.adjust, ahparray::ideal);
    EXPECT_EQ(view->start.subject, m);
}

// A refusal posts the pane's command, which the update rule lets through because nothing is
// being assessed any more: the pane comes back.
TEST_F(AssessTest, ARefusalBringsTheSufPaneBack) {
    set()->sufs.set(makeahpaltsuf(a().m(0)), 0);
    a().assessing = true;
    user.ExpectMessageBox(u"Not enough alternatives for this method", IDOK, u"Error");
    AssessSuf(3);
    EXPECT_FALSE(frame().sufPaneShown);
    RunPosted();
    EXPECT_TRUE(frame().sufPaneShown);
    EXPECT_FALSE(a().assessing);
    EXPECT_EQ(Opened(), nullptr);
}

TEST_F(AssessTest, TooFewLabelsRefuseTheAhpMethods) {
    measure* m = a().m(0);
    strvect one;
    one.add(u"Only");
    m->setlabels(&one);
    user.ExpectMessageBox(u"Not enough labels for this method", IDOK, u"Error");
    AssessSuf(1);
    RunPosted();
    EXPECT_TRUE(frame().sufPaneShown);
}

// AHP over representatives: one chosen is refused, a cancel puts a plain AHP SUF in place, two
// open the window with one matrix row each.
TEST_F(AssessTest, AhpSufRepresentativesNeedTwo) {
    measure* m = a().m(0);
    for (int i = 0; i < 2; ++i)
        a().addalt(makealter(a().numalts(), &a()));
    set()->sufs.set(makeahpsuf(m), m->index);
    auto choose = [&](std::vector<int> rows) {
        user.RunDialog(IDD_GETMANY, [rows](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), u"Select representatives for AHP SUF:");
            auto* list = d.GetDlgItemAs<CListBox>(IDC_PICK_LIST);
            for (int r : rows)
                list->SetSel(r, true);
            d.ClickButton(IDOK);
        });
    };
    choose({0});
    user.ExpectMessageBox(u"Not enough alternatives selected for this method", IDOK, u"Error");
    AssessSuf(2);
    RunPosted();
    EXPECT_TRUE(frame().sufPaneShown);

    suf* before = a().getcursuf(m);
    user.RunDialog(IDD_GETMANY, [](CDialog& d) { d.ClickButton(IDCANCEL); });
    AssessSuf(2);
    EXPECT_NE(a().getcursuf(m), before);
    EXPECT_EQ(a().getcursuf(m)->isA(), cid::ahpsuf);

    choose({0, 2});
    AssessSuf(2);
    TestView* view = Opened();
    ASSERT_NE(view, nullptr);
    auto* ahp = static_cast<ahpsuf*>(a().getcursuf(m));
    EXPECT_EQ(view->start.items, &ahp->alts);
    EXPECT_EQ(ahp->alts.GetItemsInContainer(), 2);
    EXPECT_EQ(view->start.ahpMatrix->items(), 2);
}

TEST_F(AssessTest, AClosedSufWindowRecomputesAnnouncesAndBringsThePaneBack) {
    CFrameWnd* window = frame().OpenWindow(IDR_RANKING_RESULTS_MATRIX);
    auto* watcher = dynamic_cast<TestView*>(window->GetActiveView());
    watcher->updates.clear();
    a().assessing = true;
    a().assessstate = 13;
    frame().AssessCurrentSuf();
    EXPECT_FALSE(a().assessing);
    ASSERT_EQ(watcher->updates.size(), 1u);
    EXPECT_EQ(watcher->updates[0].hint, 12);
    RunPosted();
    EXPECT_TRUE(frame().sufPaneShown);
}

TEST_F(AssessTest, WeightMethodsOpenTheirWindowsOnTheCurrentGoalsMuf) {
    muf* own = set()->mufs.mu(0);
    Weights(2);
    TestView* direct = Opened();
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(direct->title, TitleOf(IDR_DIRECT_WEIGHT_ENTRY));
    EXPECT_EQ(direct->start.mufAssessed, own);
    EXPECT_EQ(a().assessstate, -1);
    direct->GetParentFrame()->SendMessage(WM_CLOSE);

    Weights(4);
    TestView* beam = Opened();
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->title, TitleOf(IDR_BALANCE_BEAM_ASSESSMENT));
    ASSERT_NE(beam->start.mufCopy, nullptr);
    EXPECT_NE(beam->start.mufCopy.get(), own);
    beam->GetParentFrame()->SendMessage(WM_CLOSE);

    smartmuf* smart = UseMuf(makesmartmuf(a().g(0), set()));
    Weights(0);
    ASSERT_NE(Opened(), nullptr);
    EXPECT_EQ(Opened()->title, TitleOf(IDR_SMART_ASSESSMENT));
    EXPECT_EQ(Opened()->start.mufAssessed, smart);
}

TEST_F(AssessTest, AWrongMufKindIsRefused) {
    user.ExpectMessageBox(u"Incorrect MUF type", IDOK, u"Error");
    Weights(0);
    RunPosted();
    EXPECT_TRUE(frame().weightsPaneShown) << "SMART returns to the pane";
    user.ExpectMessageBox(u"Incorrect MUF type", IDOK, u"Error");
    Weights(1);
    RunPosted();
    EXPECT_FALSE(frame().weightsPaneShown) << "SMARTER leaves it away";
    EXPECT_EQ(Opened(), nullptr);
}

// The state that a pick dialog or a window's opener leaves is no step: the Weights command
// from the menu, with the pane shown, opens nothing and says nothing; a window's end is still
// settled.
TEST_F(AssessTest, OnlyAStepThePaneHandsOverOpensAWindow) {
    UseMuf(makesmartermuf(a().g(0), set()));
    frame().weightsPaneShown = true;
    for (int left : {0, 1, 2, 3, 4, 5, 6, 102, 104}) {
        a().assessstate = left;
        Command(ID_ASSESS_WEIGHTS);
        EXPECT_EQ(Opened(), nullptr) << left;
        EXPECT_TRUE(frame().weightsPaneShown) << left;
    }
    EXPECT_TRUE(user.Asked().empty());
    a().wtsstale = true;
    a().assessstate = 10;
    Command(ID_ASSESS_WEIGHTS);
    EXPECT_FALSE(a().wtsstale) << "the weights a window's end asks for are computed";
    EXPECT_EQ(a().assessstate, -1);
    Weights(1);
    ASSERT_NE(Opened(), nullptr);
    EXPECT_EQ(Opened()->title, TitleOf(IDR_SMARTER_ASSESSMENT));
}

TEST_F(AssessTest, AhpWeightsNeedTwoMembers) {
    a().delmeas(second, true);
    user.ExpectMessageBox(u"not enough members to use this method", IDOK, u"Error");
    Weights(6);
    RunPosted();
    EXPECT_TRUE(frame().weightsPaneShown);
    EXPECT_EQ(Opened(), nullptr);
}

// Small k: out of range, not a number or nothing changes nothing; a good value is stored.
TEST_F(AssessTest, SmallKIsCheckedAndStored) {
    muf* m = set()->mufs.mu(0);
    user.RunDialog(IDD_GETNAME, [](CDialog& d) {
        auto* list = d.GetDlgItemAs<CListBox>(IDC_PICK_LIST);
        list->SetCurSel(list->FindStringExact(-1, u"Second Measure"));
        d.ClickButton(IDOK);
    });
    Input(u"1.5");
    user.ExpectMessageBox(u"Small k out of allowable range", IDOK, u"Error");
    Weights(104);
    auto* term = dynamic_cast<smallkiact*>(m->iact);
    ASSERT_NE(term, nullptr);
    EXPECT_EQ(term->member, second);
    double start = term->kval;
    EXPECT_EQ(term->status, 0);
    RunPosted();
    EXPECT_TRUE(frame().weightsPaneShown);

    for (const char16_t* typed : {u"abc", u""}) { // nothing typed is no k of 0
        Input(typed);
        user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK, u"Error");
        Weights(104);
        EXPECT_EQ(term->kval, start);
        RunPosted();
    }

    Input(u"0.3");
    Weights(104);
    EXPECT_EQ(term->kval, 0.3);
    EXPECT_EQ(term->status, 2);
}

// The ratio loop: a new pair is added with its ratio; a ratio not above 0 keeps the old one;
// Cancel on a stored ratio asks before deleting it.
TEST_F(AssessTest, TheRatioLoopStoresChecksAndDeletesRatios) {
    ratiomuf* m = UseMuf(makeratiomuf(a().g(0), set()));
    int runs = 0;
    std::vector<int> states = {8, 11, 11};
    ScopedDialog pairs(kTradeAssDlg, StandIn([&](StandInDialog&) {
                           if (runs >= int(states.size())) return 1;
                           a().assessstate = states[runs];
                           if (states[runs++] == 8) {
                               theHeldTradeoff = new trade(&a());
                               theHeldTradeoff->tgoal = a().g(0);
                               theHeldTradeoff->mufmem1 = theHeldTradeoff->mem1 = a().m(0);
                               theHeldTradeoff->mufmem2 = theHeldTradeoff->mem2 = second;
                               theHeldTradeoff->levA1 = 1.0;
                               theTradeoffIsNew = true;
                           } else {
                               theHeldTradeoff = m->trades.tr(0);
                           }
                           return 2;
                       }));
    user.RunDialog(IDD_INPUT, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItem(IDC_INPUT_PROMPT)->GetWindowText(), u"First Measure:Second Measure");
        EXPECT_EQ(d.GetDlgItem(IDC_INPUT_EDIT)->GetWindowText(), u"1");
        platform::testing::TypeOver(*d.GetDlgItem(IDC_INPUT_EDIT), u"2");
        d.ClickButton(IDOK);
    });
    Input(u"-1");
    user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK, u"Error");
    user.RunDialog(IDD_INPUT, [](CDialog& d) { d.ClickButton(IDCANCEL); });
    user.ExpectMessageBox(u"Delete this ratio?", IDYES);
    Weights(5);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(m->trades.GetItemsInContainer(), 0);
    EXPECT_EQ(theHeldTradeoff, nullptr);
}

// A ratio reviewed and kept (Cancel, then No), then the pair dialog left by Escape or its close
// box, which choose nothing: the loop ends there, as on a first dialog, with the ratio kept.
TEST_F(AssessTest, TheRatioLoopEndsOnEscapeAfterAReviewedRatioWasKept) {
    ratiomuf* m = UseMuf(makeratiomuf(a().g(0), set()));
    auto* kept = new trade(&a());
    kept->tgoal = a().g(0);
    kept->mufmem1 = kept->mem1 = a().m(0);
    kept->mufmem2 = kept->mem2 = second;
    kept->levA1 = 3.0;
    m->trades.Add(kept);
    int runs = 0;
    ScopedDialog pairs(kTradeAssDlg, StandIn([&](StandInDialog&) {
                           // Review, then Escape: the dialog's IDCANCEL without a choice.
                           if (runs++ == 0) {
                               a().assessstate = 11;
                               theHeldTradeoff = m->trades.tr(0);
                               theTradeoffIsNew = false;
                           }
                           return runs > 3 ? 1 : 2;
                       }));
    user.RunDialog(IDD_INPUT, [](CDialog& d) { d.ClickButton(IDCANCEL); });
    user.ExpectMessageBox(u"Delete this ratio?", IDNO);
    Weights(5);
    EXPECT_EQ(runs, 2) << "Escape on the pair dialog did not end the loop";
    ASSERT_EQ(m->trades.GetItemsInContainer(), 1);
    EXPECT_EQ(m->trades.tr(0)->levA1, 3.0);
    EXPECT_EQ(theHeldTradeoff, nullptr) << "the hand-over still names the MUF's own ratio";
}

// A ratio deleted in the loop is a change to save, as one typed is: Exit would otherwise ask
// nothing and the file keep the ratio.
TEST_F(AssessTest, ARatioDeletedInTheLoopMarksTheAnalysisChanged) {
    ratiomuf* m = UseMuf(makeratiomuf(a().g(0), set()));
    auto* stored = new trade(&a());
    stored->tgoal = a().g(0);
    stored->mufmem1 = stored->mem1 = a().m(0);
    stored->mufmem2 = stored->mem2 = second;
    stored->levA1 = 3.0;
    m->trades.Add(stored);
    int runs = 0;
    ScopedDialog pairs(kTradeAssDlg, StandIn([&](StandInDialog&) {
                           // The first loop is left at once (Done); the second reviews.
                           if (runs++ != 1) return 1;
                           a().assessstate = 11;
                           theHeldTradeoff = m->trades.tr(0);
                           return 2;
                       }));
    // The pane stores its weights as it hands the step over: a change of its own, before.
    Weights(5);
    theCurrentDoc->SetModifiedFlag(false);
    user.RunDialog(IDD_INPUT, [](CDialog& d) { d.ClickButton(IDCANCEL); });
    user.ExpectMessageBox(u"Delete this ratio?", IDYES);
    Weights(5);
    EXPECT_EQ(m->trades.GetItemsInContainer(), 0);
    EXPECT_TRUE(theCurrentDoc->IsModified());
}

TEST_F(AssessTest, ATradeoffInteractionNeedsTradeoffsFirst) {
    user.ExpectMessageBox(u"Please assess weight tradeoff(s) first", IDOK, u"Error");
    Weights(102);
    RunPosted();
    EXPECT_TRUE(frame().weightsPaneShown);
    EXPECT_EQ(Opened(), nullptr);
}

TEST_F(AssessTest, CategoryMultipliersNeedACategory) {
    user.ExpectMessageBox(u"No measures with categories", IDOK, u"Error");
    Command(ID_CATEGORY_MULTIPLIERS);
    category* c = makecategory(second, &a());
    a().addcat(c);
    Command(ID_CATEGORY_MULTIPLIERS);
    ASSERT_NE(Opened(), nullptr);
    EXPECT_EQ(Opened()->title, TitleOf(IDR_CATEGORY_MULTIPLIERS));
    EXPECT_EQ(Opened()->start.subject, second);
}

TEST_F(AssessTest, ConsistencyChecksNeedTradeoffsAndTwoMembersApart) {
    a().delmeas(second, true);
    user.ExpectMessageBox(u"No tradeoffs found. can't do consistency checks", IDOK, u"Error");
    Command(ID_CONSISTENCY_CHECKS);
    RunPosted();
    EXPECT_FALSE(a().assessing);

    // A goal with a MUF of its own and a measure under it: no tradeoff between them.
    goal* costs = makegoal(a().numgoals(), &a(), a().g(0));
    costs->setname(u"Costs");
    a().addgoal(costs);
    for (const char16_t* name : {u"Price", u"Tax"}) {
        measure* m = makemeasure(a().nummeas(), &a(), costs);
        m->setname(name);
        a().addmeas(m);
    }
    set()->addmuffor(costs);
    user.RunDialog(IDD_GET2, [](CDialog& d) {
        auto* first = d.GetDlgItemAs<CListBox>(IDC_PICK_LIST);
        auto* second = d.GetDlgItemAs<CListBox>(IDC_PICK_LIST2);
        first->SetCurSel(first->FindStringExact(-1, u"Costs Goal"));
        second->SetCurSel(second->FindStringExact(-1, u"Price Measure"));
        d.ClickButton(IDOK);
    });
    user.ExpectMessageBox(u"Sorry, can't compute this tradeoff", IDOK, u"Error");
    Command(ID_CONSISTENCY_CHECKS);
    RunPosted();
    EXPECT_FALSE(a().assessing);
    EXPECT_EQ(Opened(), nullptr);
}

// The check works with the tradeoffs the weights imply; one cancelled at its pair, or refused,
// leaves the set its own tradeoff list (the very objects), which the file saves.
TEST_F(AssessTest, AConsistencyCheckEndedBeforeItsWindowLeavesTheSetsOwnTradeoffs) {
    std::vector<trade*> own;
    for (int i = 0; i < set()->settrades.GetItemsInContainer(); ++i)
        own.push_back(set()->settrades.tr(i));
    const bool implied = a().impliedtrades;
    user.RunDialog(IDD_GET2, [](CDialog& d) { d.ClickButton(IDCANCEL); });
    Command(ID_CONSISTENCY_CHECKS);
    RunPosted();
    EXPECT_TRUE(user.Done());
    EXPECT_FALSE(a().assessing);
    std::vector<trade*> after;
    for (int i = 0; i < set()->settrades.GetItemsInContainer(); ++i)
        after.push_back(set()->settrades.tr(i));
    EXPECT_EQ(after, own);
    EXPECT_EQ(a().impliedtrades, implied);
}

TEST_F(AssessTest, SufDoneOpensTheSetsPropertiesEditableUnlessAssessing) {
    std::vector<bool> editable;
    ScopedPropertyDialog sheet(cid::tradeset, [&](namedclass* o, bool e) {
        EXPECT_EQ(o, set());
        editable.push_back(e);
        return PropertyResult{IDOK, nullptr};
    });
    Command(ID_SUF_DONE);
    EXPECT_EQ(editable, std::vector<bool>{true});
}

} // namespace
