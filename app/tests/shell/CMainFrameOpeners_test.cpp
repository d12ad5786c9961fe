// The window openers: each command against a table of what it should ask and open written
// here, and the window and dialog commands of the preference, group and portfolio menus.
#include <map>

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "app/resources/PortfolioDialogIds.h"
#include "app/resources/ResourceIds.h"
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

// What a command does before its options dialog.
enum class First {
    kNothing,
    kTwoAlternatives, // refuses below two alternatives
    kNamedGroup,      // does nothing unless the current set is a named group
    kTwoMeasures,     // refuses below two measures
    kPickMeasure,     // the user picks a measure by name, the current one preselected
    kTwoMembers,      // "Select Two Measures" over the members
};
// What the window is handed in the analysis's assessment state.
enum class State {
    kKept,        // nothing: the state stays
    kResult,      // the dialog's result, or the index picked
    kFirstMember, // the first of the two members picked
};

// The window-opening commands of the View, Review and Results menus, written apart from the
// program's own table so that a wrong row there shows.
struct Opener {
    int command;
    First first;
    int dialog; // the options dialog (its template); 0: none
    int mode;   // the dialog made for the other use (the table, the frontier, the group)
    State state;
    int templateId; // the window; 0: none opens
    const char16_t* view;
};
const Opener kOpeners[] = {
    {ID_VIEW_HIERARCHY, First::kNothing, kHierarchyDlg, 0, State::kResult, 117, u"CQZGoalWin"},
    {ID_VIEW_MATRIX, First::kNothing, kQZMatrixDlg, 0, State::kResult, 108, u"QZSpread"},
    {ID_BRAINSTORMING, First::kNothing, 0, 0, State::kKept, 174, u"TreeWnd"},
    {ID_RANK_ALTERNATIVES, First::kNothing, kQZStackDlg, 0, State::kKept, 114, u"CQZStackWin"},
    {ID_RANKING_RESULTS, First::kNothing, kQZRankDlg, 0, State::kKept, 105, u"CQZRankWin"},
    {ID_MEASURE_EQUIVALENTS, First::kPickMeasure, 0, 0, State::kResult, 115, u"CQZMeasEquiv"},
    {ID_UNCERTAINTY_SUMMARY, First::kNothing, kUncSumDlg, 0, State::kKept, 148, u"CUncSumWin"},
    {ID_DYNAMIC_SENSITIVITY, First::kNothing, kQZStackDlg, 0, State::kKept, 121,
     u"DynamicSensBottom"},
    {ID_SENSITIVITY_GRAPH, First::kNothing, kCQZSensGrDlg, 0, State::kResult, 116, u"QZSensGr"},
    {ID_SENSITIVITY_TABLE, First::kNothing, kQZRankDlg, 1, State::kKept, 113, u"CQZSensWin"},
    {ID_SCATTER, First::kNothing, kQZScatterDlg, 0, State::kResult, 106, u"QZScatter"},
    {ID_RESULTS_FRONTIER, First::kNothing, kQZScatterDlg, 1, State::kResult, 106, u"QZScatter"},
    {ID_RANKING_GRAPH, First::kTwoAlternatives, kResGraphDlg, 0, State::kKept, 149, u"ResGraphWin"},
    {ID_RESULTS_MATRIX, First::kNothing, 0, 0, State::kKept, 102, u"ResMatrix"},
    {ID_PREFSET_SUMMARY, First::kNothing, kPrefSetMatrixDlg, 0, State::kKept, 159,
     u"PrefSetMatrix"},
    {ID_GROUP_SUMMARY, First::kNamedGroup, kPrefSetMatrixDlg, 1, State::kKept, 159,
     u"PrefSetMatrix"},
    {ID_CUTOFF_SUMMARY, First::kNothing, 0, 0, State::kKept, 153, u"CutoffWin"},
    {ID_GRAPH_ALTERNATIVE, First::kNothing, kGraphAltDlg, 0, State::kKept, 150, u"GraphAltWin"},
    {ID_ALTERNATIVE_UNCERTAINTY, First::kNothing, kAltUncDlg, 0, State::kKept, 157, u"AltUncWin"},
    {ID_COMPARE_ALTERNATIVES, First::kNothing, kCompAltDlg, 0, State::kKept, 151, u"CompAltWin"},
    // The SUF graph reads the picked measure from the state.
    {ID_REVIEW_COMMON_UNITS, First::kPickMeasure, 0, 0, State::kResult, 107, u"SUFWin"},
    {ID_COMPUTE_UTILITIES, First::kNothing, kCompUtilDlg, 0, State::kKept, 0, nullptr},
    // The Review menu shows the tradeoff between the two members, stored or computed.
    {ID_SINGLE_TRADEOFFS, First::kTwoMembers, 0, 0, State::kFirstMember, 134, u"TradeView"},
    {ID_TRADEOFF_SUMMARY, First::kNothing, kBubbleDlg, 0, State::kKept, 131, u"BubbleDiagram"},
    {ID_TRADEOFFS_BY_ONE, First::kPickMeasure, 0, 0, State::kResult, 138, u"TrdByOne"},
    {ID_GRAPH_PAIRS, First::kTwoMeasures, kPairDlg, 0, State::kKept, 111, u"GraphPair"},
    {ID_PERCENTAGE_WEIGHTS, First::kNothing, 0, 0, State::kKept, 156, u"PctWeightsWin"},
    {ID_MUF_FORMULAS, First::kNothing, 0, 0, State::kKept, 154, u"MUFFormulaWin"},
    {ID_SUF_FORMULAS, First::kNothing, 0, 0, State::kKept, 155, u"SUFFormulaWin"},
    {ID_GRAPH_WEIGHTS, First::kNothing, kWtGrDlg, 0, State::kKept, 158, u"WeightGr"},
    {ID_ASSESSMENT_SUMMARY, First::kNothing, 0, 0, State::kKept, 140, u"AssessmentSummary"},
    {ID_COMMENTS_SUMMARY, First::kNothing, 0, 0, State::kKept, 137, u"CommentsSummary"},
    {ID_VIEW_SUMMARY, First::kNothing, kSummaryDlg, 0, State::kKept, 0, nullptr},
};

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
        for (const Opener& row : kOpeners)
            if (row.dialog && !dialogs.count(row.dialog))
                dialogs.emplace(
                    std::piecewise_construct, std::forward_as_tuple(row.dialog),
                    std::forward_as_tuple(row.dialog, StandIn(Answer(code), &logs[row.dialog])));
    }
    int DialogsMade() {
        int made = 0;
        for (const auto& [id, log] : logs)
            made += log.made;
        return made;
    }
    // Answers what the command asks before its dialog: the second measure, or the first and
    // second members; makes the current set a named group for the group's summary.
    void PrepareFor(First first) {
        if (first == First::kPickMeasure)
            user.RunDialog(IDD_GETNAME, [](CDialog& d) {
                d.GetDlgItemAs<CListBox>(IDC_PICK_LIST)->SetCurSel(1);
                d.ClickButton(IDOK);
            });
        if (first == First::kTwoMembers)
            user.RunDialog(IDD_GET2, [this](CDialog& d) {
                auto* list = d.GetDlgItemAs<CListBox>(IDC_PICK_LIST);
                list->SetCurSel(0);
                firstMember = list->GetText(0);
                d.GetDlgItemAs<CListBox>(IDC_PICK_LIST2)->SetCurSel(1);
                d.ClickButton(IDOK);
            });
        if (first == First::kNamedGroup) {
            auto* group = new namedgroup(a().numtradesets(), &a());
            a().addtset(group);
            a().setcurtrades(group->index, true);
        }
    }

    // The index of the member the two-member dialog showed first.
    int FirstMemberIndex() {
        for (int i = 0; i < a().nummembers(); ++i)
            if (firstMember == a().members.mem(i)->longname()) return i;
        return -1;
    }

    std::map<int, ScopedDialog> dialogs;
    std::map<int, StandInLog> logs;
    std::u16string firstMember;
};

// Each command asks its dialog and no other, hands the window what it should, and opens the
// window of its template with its view, captioned with the view's title; the options dialog
// is handed over while the view is made and the slot is empty after.
TEST_F(OpenersTest, EachCommandAsksItsDialogAndOpensItsWindow) {
    RegisterDialogs(IDOK);
    for (const Opener& row : kOpeners) {
        SCOPED_TRACE(row.command);
        PrepareFor(row.first);
        const int before = Windows();
        const int made = DialogsMade();
        a().assessstate = -7;
        Command(row.command);
        EXPECT_TRUE(user.Done()) << "the pick was not asked";
        EXPECT_EQ(DialogsMade(), made + (row.dialog ? 1 : 0));
        if (row.dialog) {
            EXPECT_EQ(logs[row.dialog].request.mode, row.mode);
        }
        const int picked = row.first == First::kPickMeasure ? 1 : IDOK;
        EXPECT_EQ(a().assessstate, row.state == State::kKept     ? -7
                                   : row.state == State::kResult ? picked
                                                                 : FirstMemberIndex());
        EXPECT_EQ(frame().nextViewDialog, nullptr);
        EXPECT_FALSE(theOpenWithOptions);
        if (row.templateId == 0) {
            EXPECT_EQ(Windows(), before);
            continue;
        }
        ASSERT_EQ(Windows(), before + 1);
        TestView* view = Active();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->title, u"Window " + std::u16string(row.view));
        EXPECT_EQ(frame().MDIGetActive()->GetResourceId(), row.templateId);
        EXPECT_TRUE(view->tookStart);
        EXPECT_EQ(view->start.frame, view->GetParentFrame());
        std::u16string caption =
            row.command == ID_DYNAMIC_SENSITIVITY ? u"Dynamic Sensitivity" : view->title;
        EXPECT_EQ(view->GetParentFrame()->GetWindowText(), caption);
        CDialog* handed = row.dialog ? logs[row.dialog].last : nullptr;
        EXPECT_EQ(view->optionsWhileMade, handed);
        EXPECT_EQ(view->start.options, handed);
    }
}

TEST_F(OpenersTest, CancelOpensNothingAndLeavesNoSlot) {
    RegisterDialogs(IDCANCEL);
    int before = Windows();
    for (const Opener& row : kOpeners) {
        if (!row.dialog || row.first != First::kNothing) continue;
        SCOPED_TRACE(row.command);
        Command(row.command);
        EXPECT_EQ(Windows(), before);
        EXPECT_EQ(frame().nextViewDialog, nullptr);
        EXPECT_FALSE(theOpenWithOptions);
    }
}

TEST_F(OpenersTest, TheDialogChoosesTheRankingDetailsOrTheComparisonTable) {
    ScopedDialog rank(kQZStackDlg, StandIn(Answer(IDOK), nullptr, [](StandInDialog& d) {
                          d.chosenTemplate = IDR_RANKING_DETAILS;
                      }));
    ScopedDialog compare(kCompAltDlg, StandIn(Answer(IDOK), nullptr, [](StandInDialog& d) {
                             d.chosenTemplate = IDR_COMPARE_ALTERNATIVES_TABLE;
                         }));
    Command(ID_RANK_ALTERNATIVES);
    EXPECT_EQ(Active()->title, TitleOf(IDR_RANKING_DETAILS));
    Command(ID_COMPARE_ALTERNATIVES);
    EXPECT_EQ(Active()->title, TitleOf(IDR_COMPARE_ALTERNATIVES_TABLE));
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
    EXPECT_EQ(Active()->title, TitleOf(IDR_TRADEOFF));
}

// Dialogs and windows not part of the program yet say so; the window's message comes before
// any question.
class OpenersWithoutViewsTest : public shelltest::ShellTest {
protected:
    // The two formula windows stand for any window without a view.
    OpenersWithoutViewsTest() {
        app.SetWindowKinds(
            shelltest::KindsWithViews({{IDR_MUF_FORMULAS, {}}, {IDR_SUF_FORMULAS, {}}}));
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
                                                theDialogResult = IDC_FRONTIER_COMPUTE;
                                                return IDOK;
                                            },
                                            &log));
    Command(ID_EFFICIENT_FRONTIER);
    TestView* view = Active();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->title, TitleOf(IDR_EFFICIENT_FRONTIER));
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
    EXPECT_EQ(Active()->title, TitleOf(IDR_ALTERNATIVE_VARIANTS));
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
    EXPECT_EQ(Active()->title, TitleOf(IDR_GROUP_QUESTION));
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
        CView* Owner() const override { return nullptr; }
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

TEST_F(OpenersTest, QuestionnairesTakeTheirSourceAndHaveTheirOwnCaption) {
    CFrameWnd* source = frame().OpenWindow(IDR_SMART_ASSESSMENT);
    auto* assess = dynamic_cast<TestView*>(source->GetActiveView());
    frame().OpenQuestionnaire(assess);
    TestView* questionnaire = Active();
    ASSERT_NE(questionnaire, nullptr);
    EXPECT_EQ(questionnaire->title, TitleOf(IDR_QUESTIONNAIRE));
    EXPECT_EQ(questionnaire->start.questionSources[0], assess);
    EXPECT_EQ(frame().questionnaireSource[0], assess);
    EXPECT_EQ(frame().questionnaireSource[1], nullptr);
    EXPECT_EQ(questionnaire->GetParentFrame()->GetWindowText(), questionnaire->title);
    EXPECT_NE(questionnaire->GetParentFrame()->GetWindowText(), assess->title);
    frame().OpenQuestionnaireForAhp(assess);
    EXPECT_EQ(frame().questionnaireSource[0], nullptr);
    EXPECT_EQ(Active()->start.questionSources[1], assess);
}

TEST_F(OpenersTest, ThePortfolioWindowsTakeCopiesOfWhatTheyShow) {
    portfolio chosen(3, &a());
    CFrameWnd* frontier = frame().OpenWindow(IDR_EFFICIENT_FRONTIER);
    CView* frontierView = frontier->GetActiveView();
    CView* opened = frame().OpenPortfolioWindow(frontierView, &chosen, 3, true, false);
    ASSERT_NE(opened, nullptr);
    auto* view = static_cast<TestView*>(opened);
    EXPECT_EQ(view->title, TitleOf(IDR_PORTFOLIO));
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
    EXPECT_EQ(order->title, TitleOf(IDR_ORDER_OF_BUY));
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
    EXPECT_EQ(Active()->title, TitleOf(IDR_PORTFOLIO_DETAILS));
}

} // namespace
