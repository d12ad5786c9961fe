// The window openers: the rows of the openers' table over a fixture, and the window and
// dialog commands of the preference, group and portfolio menus.
#include <map>

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/OpenerTable.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/typedarrs.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/mavgrpinput.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CListBox.h"

using shelltest::Answer;
using shelltest::StandIn;
using shelltest::StandInDialog;
using shelltest::StandInLog;
using shelltest::TestView;
using shelltest::TitleOf;

namespace {

class OpenersTest : public shelltest::ShellTest {
protected:
    OpenersTest() {
        app.SetWindowKinds(shelltest::KindsAllWithViews());
        Start();
        // Two measures and two alternatives, so that no row refuses for want of them.
        measure* m = makemeasure(a().nummeas(), &a(), a().g(0));
        a().addmeas(m);
        a().addalt(makealter(a().numalts(), &a()));
    }

    qznanalysis& a() { return *theAnalysis; }
    void Command(int id) { frame().SendMessage(WM_COMMAND, id); }
    TestView* Active() { return shelltest::ActiveTestView(frame()); }
    int Windows() { return shelltest::ChildWindows(frame()); }
    // Every options dialog of the table, answering with the code.
    void RegisterDialogs(int code) {
        for (const OpenerRow& row : OpenerRows())
            if (row.dialogId && !dialogs.count(row.dialogId))
                dialogs.emplace(std::piecewise_construct, std::forward_as_tuple(row.dialogId),
                                std::forward_as_tuple(row.dialogId,
                                                      StandIn(Answer(code), &logs[row.dialogId])));
    }

    std::map<int, ScopedDialog> dialogs;
    std::map<int, StandInLog> logs;
};

// Each row: the window of its template opens with the start record, captioned with its view's
// title; the options dialog is handed over while the view is made and the slot is empty after.
TEST_F(OpenersTest, EveryRowOpensItsWindowWithTheOptionsHandedOver) {
    RegisterDialogs(IDOK);
    for (const OpenerRow& row : OpenerRows()) {
        SCOPED_TRACE(row.command);
        if (row.check == OpenerCheck::kNamedGroup || row.check == OpenerCheck::kTwoMembers)
            continue; // below
        int before = Windows();
        a().assessstate = -7;
        if (row.check == OpenerCheck::kPickMeasure || row.check == OpenerCheck::kPickMeasureByName)
            user.RunDialog(IDD_GETNAME, [](CDialog& d) {
                d.GetDlgItemAs<CListBox>(IDC_PICK_LIST)->SetCurSel(1);
                d.ClickButton(IDOK);
            });
        Command(row.command);
        if (row.dialogId) {
            EXPECT_GE(logs[row.dialogId].made, 1);
        }
        EXPECT_EQ(frame().nextViewDialog, nullptr);
        EXPECT_FALSE(theOpenWithOptions);
        if (row.templateId == 0) {
            EXPECT_EQ(Windows(), before);
            continue;
        }
        ASSERT_EQ(Windows(), before + 1);
        TestView* view = Active();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->title, TitleOf(row.templateId));
        EXPECT_TRUE(view->tookStart);
        EXPECT_EQ(view->start.frame, view->GetParentFrame());
        std::u16string caption = row.dynamicSensitivity ? u"Dynamic Sensitivity" : view->title;
        EXPECT_EQ(view->GetParentFrame()->GetWindowText(), caption);
        CDialog* handed = row.dialogId ? logs[row.dialogId].last : nullptr;
        EXPECT_EQ(view->optionsWhileMade, handed);
        EXPECT_EQ(view->start.options, handed);
        if (row.stateFromResult) {
            EXPECT_EQ(a().assessstate, row.dialogId ? IDOK : 1);
        }
    }
}

TEST_F(OpenersTest, CancelOpensNothingAndLeavesNoSlot) {
    RegisterDialogs(IDCANCEL);
    int before = Windows();
    for (const OpenerRow& row : OpenerRows()) {
        if (!row.dialogId || row.check != OpenerCheck::kNone) continue;
        SCOPED_TRACE(row.command);
        Command(row.command);
        EXPECT_EQ(Windows(), before);
        EXPECT_EQ(frame().nextViewDialog, nullptr);
        EXPECT_FALSE(theOpenWithOptions);
    }
}

TEST_F(OpenersTest, TheDialogChoosesTheRankingDetailsOrTheComparisonTable) {
    ScopedDialog rank(kQZStackDlg, StandIn(Answer(IDOK), nullptr,
                                           [](StandInDialog& d) { d.chosenTemplate = 235; }));
    ScopedDialog compare(kCompAltDlg, StandIn(Answer(IDOK), nullptr,
                                              [](StandInDialog& d) { d.chosenTemplate = 152; }));
    Command(ID_RANK_ALTERNATIVES);
    EXPECT_EQ(Active()->title, TitleOf(235));
    Command(ID_COMPARE_ALTERNATIVES);
    EXPECT_EQ(Active()->title, TitleOf(152));
}

// The rows' refusals: the message, no dialog, no window.
TEST_F(OpenersTest, RefusalsShowTheirMessageAndOpenNothing) {
    RegisterDialogs(IDOK);
    a().delalt(a().a(1), true);
    a().delmeas(a().m(1), true);
    int before = Windows();
    user.ExpectMessageBox(u"Not enough alternatives defined!", IDOK, u"Error")
        .ExpectMessageBox(u"Not enough measures", IDOK, u"Error")
        .ExpectMessageBox(u"Not enough measures", IDOK, u"Error");
    Command(ID_RANKING_GRAPH);
    Command(ID_TRADEOFFS_BY_ONE);
    Command(ID_GRAPH_PAIRS);
    EXPECT_EQ(logs[kResGraphDlg].made, 0);
    EXPECT_EQ(logs[kPairDlg].made, 0);
    // Group Summary does nothing unless the current set is a named group.
    Command(ID_GROUP_SUMMARY);
    EXPECT_EQ(logs[kPrefSetMatrixDlg].made, 0);
    EXPECT_EQ(Windows(), before);
}

TEST_F(OpenersTest, ThePairDialogRefusesOneMeasureTwice) {
    ScopedDialog pair(kPairDlg, StandIn(Answer(IDOK), nullptr, [](StandInDialog& d) {
                          d.refusal = u"Only one measure selected";
                      }));
    int before = Windows();
    user.ExpectMessageBox(u"Only one measure selected", IDOK, u"Error");
    Command(ID_GRAPH_PAIRS);
    EXPECT_EQ(Windows(), before);
}

TEST_F(OpenersTest, SingleTradeoffsOpensOnlyAfterTwoMembersAreChosen) {
    int before = Windows();
    user.RunDialog(IDD_GET2, [](CDialog& d) { d.ClickButton(IDCANCEL); });
    Command(ID_SINGLE_TRADEOFFS);
    EXPECT_EQ(Windows(), before);
    user.RunDialog(IDD_GET2, [](CDialog& d) {
        d.GetDlgItemAs<CListBox>(IDC_PICK_LIST2)->SetCurSel(1);
        d.ClickButton(IDOK);
    });
    Command(ID_SINGLE_TRADEOFFS);
    ASSERT_EQ(Windows(), before + 1);
    EXPECT_EQ(Active()->title, TitleOf(134));
}

// Dialogs and windows not part of the program yet say so; the window's message comes before
// any question.
class OpenersWithoutViewsTest : public shelltest::ShellTest {
protected:
    // The two formula windows stand for any window without a view.
    OpenersWithoutViewsTest() {
        app.SetWindowKinds(shelltest::KindsWithViews({{154, {}}, {155, {}}}));
        Start();
    }
};

TEST_F(OpenersWithoutViewsTest, WhatIsNotThereYetSaysSo) {
    user.ExpectMessageBox(u"The SUF formulas window is not available yet.", IDOK)
        .ExpectMessageBox(u"The MUF formulas window is not available yet.", IDOK);
    CMDIChildWnd* matrix = frame().MDIGetActive(); // the data matrix of the fresh analysis
    frame().SendMessage(WM_COMMAND, ID_SUF_FORMULAS);
    frame().SendMessage(WM_COMMAND, ID_MUF_FORMULAS);
    EXPECT_EQ(frame().MDIGetActive(), matrix);
}

// ---- the preference, group and portfolio menus ----

TEST_F(OpenersTest, PortfolioCommandsNeedAScenario) {
    a().scenarios.Flush();
    int before = Windows();
    user.ExpectMessageBox(u"Please define a scenario before computing efficient frontier", IDOK,
                          u"Error")
        .ExpectMessageBox(u"Please define a scenario before defining alternative variants", IDOK,
                          u"Error");
    // The menu greys them without a scenario; the commands refuse when reached all the same.
    CmdArgs args;
    frame().OnCmdMsg(ID_EFFICIENT_FRONTIER, CN_COMMAND, args);
    frame().OnCmdMsg(ID_DEFINE_VARIANTS, CN_COMMAND, args);
    EXPECT_EQ(Windows(), before);
}

TEST_F(OpenersTest, TheFrontierDialogOpensTheFrontierWindowOnlyWhenComputed) {
    StandInLog log;
    ScopedDialog frontier(kFrontierDlg, StandIn(
                                            [](StandInDialog&) {
                                                theDialogResult = 1032;
                                                return IDOK;
                                            },
                                            &log));
    Command(ID_EFFICIENT_FRONTIER);
    TestView* view = Active();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->title, TitleOf(231));
    EXPECT_EQ(view->optionsWhileMade, log.last);
    EXPECT_EQ(frame().nextViewDialog, nullptr);

    ScopedDialog notComputed(kFrontierDlg, StandIn(Answer(IDOK)));
    int before = Windows();
    theDialogResult = 0;
    Command(ID_EFFICIENT_FRONTIER);
    EXPECT_EQ(Windows(), before);
}

TEST_F(OpenersTest, VariantsWindowStartsOnWhatTheDialogChose) {
    alter* chosen = a().a(1);
    ScopedDialog variants(kVariantDlg, StandIn(Answer(IDOK), nullptr, [chosen](StandInDialog& d) {
                              d.fill = [chosen](ViewStart& s) { s.alternative = chosen; };
                          }));
    Command(ID_DEFINE_VARIANTS);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->title, TitleOf(200));
    EXPECT_EQ(Active()->start.alternative, chosen);
}

TEST_F(OpenersTest, GroupCommandsFollowTheDeviceAndItsAssignments) {
    // Assign Devices: only for a group set, and nothing to assign for keyboard entry.
    StandInLog assign;
    ScopedDialog assignment(kAssignGrpDlg, StandIn(Answer(IDOK), &assign));
    auto* group = new anongroup(a().numtradesets(), 2, &a());
    a().addtset(group);
    a().setcurtrades(group->index, true);
    delete a().grpsettings;
    a().grpsettings = new mavdirectentry;
    user.ExpectMessageBox(u"No assignment needed for direct entry", IDOK);
    Command(ID_ASSIGN_DEVICES);
    EXPECT_EQ(assign.made, 0);

    // A group question with every device unassigned is refused; keyboard entry asks anyway.
    delete a().grpsettings;
    a().grpsettings = new mavfleetwood;
    group->devmap.Flush();
    group->devmap.add(-1);
    group->devmap.add(-1);
    user.ExpectMessageBox(u"Please assign devices to group before asking a question", IDOK,
                          u"Error");
    int before = Windows();
    Command(ID_GROUP_QUESTION);
    EXPECT_EQ(Windows(), before);
    group->devmap.set(0, 1);
    Command(ID_GROUP_QUESTION);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->title, TitleOf(172));
}

// A bare settings record cannot ask: keyboard entry takes its place and the question window
// becomes the current question's window.
TEST_F(OpenersTest, AGroupQuestionReplacesABareSettingsRecord) {
    struct Question : GroupQuestion {
        CView** window;
        explicit Question(CView** w) : window(w) {}
        bool Ask() override { return true; }
        int Close() override { return 2; }
        void SetWindow(CView* view) override { *window = view; }
    };
    CView* shownIn = nullptr;
    frame().groupQuestion = std::make_unique<Question>(&shownIn);
    delete a().grpsettings;
    a().grpsettings = new mavgrpinput;
    Command(ID_GROUP_QUESTION);
    // The application's direct entry, which the document makes of the keyboard record.
    EXPECT_EQ(a().grpsettings->isA(), cid::appdirectentry);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(shownIn, Active());
}

TEST_F(OpenersTest, QuestionnairesTakeTheirSourceAndItsCaption) {
    CFrameWnd* source = frame().OpenWindow(120);
    auto* assess = dynamic_cast<TestView*>(source->GetActiveView());
    frame().OpenQuestionnaire(assess);
    TestView* questionnaire = Active();
    ASSERT_NE(questionnaire, nullptr);
    EXPECT_EQ(questionnaire->title, TitleOf(164));
    EXPECT_EQ(questionnaire->start.questionSources[0], assess);
    EXPECT_EQ(frame().questionnaireSource[0], assess);
    EXPECT_EQ(frame().questionnaireSource[1], nullptr);
    EXPECT_EQ(questionnaire->GetParentFrame()->GetWindowText(), assess->title);
    frame().OpenQuestionnaireForAhp(assess);
    EXPECT_EQ(frame().questionnaireSource[0], nullptr);
    EXPECT_EQ(Active()->start.questionSources[1], assess);
}

TEST_F(OpenersTest, ThePortfolioWindowsTakeCopiesOfWhatTheyShow) {
    portfolio chosen(3, &a());
    CFrameWnd* frontier = frame().OpenWindow(231);
    CView* frontierView = frontier->GetActiveView();
    CView* opened = frame().OpenPortfolioWindow(frontierView, &chosen, 3, true, false);
    ASSERT_NE(opened, nullptr);
    auto* view = static_cast<TestView*>(opened);
    EXPECT_EQ(view->title, TitleOf(230));
    EXPECT_EQ(view->start.linkedView, frontierView);
    ASSERT_NE(view->start.ownPortfolio, nullptr);
    EXPECT_NE(view->start.ownPortfolio.get(), &chosen);
    EXPECT_EQ(view->start.portfolioIndex, 3);
    EXPECT_TRUE(view->start.showFlags[0]);

    portfolioarr list;
    list.add(new portfolio(0, &a()));
    list.add(new portfolio(1, &a()));
    auto* order =
        static_cast<TestView*>(frame().OpenOrderOfBuy(&list, nullptr, 1, 2.5, frontierView));
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->title, TitleOf(234));
    ASSERT_NE(order->start.portfolioList, nullptr);
    EXPECT_EQ(order->start.listedPortfolio, order->start.portfolioList->p(1));
    EXPECT_EQ(order->start.value, 2.5);
    EXPECT_EQ(frame().OpenOrderOfBuy(nullptr, nullptr, 0, 0, nullptr), nullptr);

    // Details need the current scenario's portfolio.
    int before = Windows();
    frame().OpenPortfolioDetails();
    EXPECT_EQ(Windows(), before);
    a().curscen = 0;
    a().scen(0)->portfolio = new portfolio(0, &a());
    frame().OpenPortfolioDetails();
    EXPECT_EQ(Active()->title, TitleOf(232));
}

} // namespace
