// Only looking changes nothing. Every window kind of the window table, and every command that
// only shows (summaries, rankings with a group's range and uncertainties, panes and dialogs left
// without a change), runs on its example opened through File > Open and made into a group
// analysis (a named group "Panel" whose respondents answered the overall weights, current; an
// uncertain level); each window is painted, saved as a picture and as text, previewed, its
// options taken again, and closed. Afterwards the analysis saves to the same bytes, every set's
// weights and every alternative's utilities are what they were for the consensus and for each
// respondent, the document is not marked changed (File New asks no "Save changes?" question),
// no assessment is going on and the commands an assessment greys are enabled again. Last, every
// way an assessment window ends leaves no assessment going on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/assess/MUFSheet.h"
#include "app/resources/AssessDialogIds.h"
#include "app/resources/PortfolioDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/OpenerTable.h"
#include "app/tests/views/GroupAnswers.h"
#include "app/tests/views/WindowTable.h"
#include "app/views/CQZNAssess.h"
#include "model/core/nvect.h"
#include "model/prefs/muf.h"
#include "platform/core/RecordingPrinter.h"

namespace {

using namespace windowtable;
namespace fs = std::filesystem;

// ---- what is compared ----

struct Values {
    std::vector<double> weights;
    std::vector<double> utilities;
};

void ExpectNear(const Values& after, const Values& before, const std::string& what) {
    ASSERT_EQ(after.weights.size(), before.weights.size()) << what;
    ASSERT_EQ(after.utilities.size(), before.utilities.size()) << what;
    for (std::size_t i = 0; i < before.weights.size(); ++i)
        EXPECT_NEAR(after.weights[i], before.weights[i], 1e-12) << what << ": weight " << i;
    for (std::size_t i = 0; i < before.utilities.size(); ++i)
        EXPECT_NEAR(after.utilities[i], before.utilities[i], 1e-12) << what << ": utility " << i;
}

void AddWeights(analysis& a, tradeset& set, Values& v) {
    for (int j = 0; j < set.mufs.GetItemsInContainer(); ++j) {
        muf* m = set.mufs.mu(j);
        for (int k = 0; k < m->weights.GetItemsInContainer(); ++k)
            v.weights.push_back(m->weights.d(k));
    }
    for (int i = 0; i < a.nummeas(); ++i)
        v.weights.push_back(a.m(i)->overallweight);
}

void AddUtilities(analysis& a, Values& v) {
    for (int x = 0; x < a.numalts(); ++x)
        v.utilities.push_back(a.g(0)->u(a.a(x), nullptr, nullptr));
}

// What the windows show now, nothing recomputed: the weights of every set and the current
// set's utilities.
Values Shown(analysis& a) {
    Values v;
    for (int i = 0; i < a.numtradesets(); ++i)
        AddWeights(a, *a.tset(i), v);
    AddUtilities(a, v);
    return v;
}

// Every set, and in a group set the consensus, the average and each respondent, put in place
// and its weights recomputed: the weights and the utilities under each. It changes what is
// shown, so a test does it last.
Values EveryRespondent(analysis& a) {
    Values v;
    for (int i = 0; i < a.numtradesets(); ++i) {
        a.setcurtrades(i, true);
        tradeset& set = *a.tset(i);
        const int slots = set.grpkind != 0 ? set.grpsize() : 1;
        for (int slot = 0; slot < slots; ++slot) {
            set.curmem = slot;
            set.setcurmem(false);
            a.wtsstale = true;
            set.calcws();
            AddWeights(a, set, v);
            AddUtilities(a, v);
        }
    }
    return v;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr int kCancelButton = 281;       // of the weight windows
constexpr int kUncertainties = 102; // of the ranking dialogs
constexpr int kGroupRange = 103;

// The commands an open assessment window greys, which must be enabled once it is gone.
const int kGreyedWhileAssessing[] = {
    ID_ASSESS_WEIGHTS,  ID_ASSESS_SUFS, ID_CATEGORY_MULTIPLIERS, ID_CONSISTENCY_CHECKS,
    ID_SELECT_PREFSETS, ID_EDIT_ADD,    ID_BRAINSTORMING,        ID_CHANGE_UNITS};

class OnlyLooking : public WindowTableTest {
protected:
    // The example made into a group analysis; what it was before anything is looked at.
    void OpenGroupExample(const char* example, bool group = true) {
        OpenThroughFileOpen(example);
        if (group) groupanswers::MakeGroupAnalysis(*theAnalysis);
        theCurrentDoc->SetModifiedFlag(false);
        goAhead.openPath = Scratch("before.qzn");
        ASSERT_TRUE(theAnalysis->saveqz(goAhead.openPath.c_str()));
        bytesBefore = ReadAll(scratch.path() / "before.qzn");
        shownBefore = Shown(*theAnalysis);
        setBefore = theAnalysis->cursetidx;
        memberBefore = theAnalysis->curtrades()->curmem;
        analysis copy(true);
        ASSERT_TRUE(copy.readqz(goAhead.openPath.c_str()));
        respondentsBefore = EveryRespondent(copy);
    }

    std::u16string Scratch(const char* name) {
        return base::fromUtf8((scratch.path() / name).string());
    }
    // A copy of the example in the test's folder.
    std::u16string ExampleCopy(const char* name) {
        const fs::path copy = scratch.path() / name;
        fs::copy_file(fs::path(QZN_EXAMPLES_DIR) / name, copy,
                      fs::copy_options::overwrite_existing);
        return base::fromUtf8(copy.string());
    }
    // The example opened as the user opens one, through File > Open.
    void OpenThroughFileOpen(const char* example) {
        Start();
        goAhead.openPath = ExampleCopy(example);
        ASSERT_TRUE(Command(ID_FILE_OPEN));
        ASSERT_GT(theAnalysis->numalts(), 1) << "the example did not open; " << Asked();
    }

    // The active window's picture and text saved, its print preview shown, its options dialog
    // taken again with OK.
    void LookAtActiveWindow() {
        CMDIChildWnd* active = theMainFrame->MDIGetActive();
        auto* v = active ? dynamic_cast<CMavQZNView*>(active->GetActiveView()) : nullptr;
        ASSERT_NE(v, nullptr);
        view = v;
        frameWnd = active;
        Resize(1200, 900);
        Paint();
        goAhead.savePath = Scratch("window.txt");
        if (Enabled(ID_SAVE_AS_TEXT)) Command(ID_SAVE_AS_TEXT);
        goAhead.savePath = Scratch("window.bmp");
        if (Enabled(ID_SAVE_AS_GRAPHIC)) Command(ID_SAVE_AS_GRAPHIC);
        if (Enabled(ID_FILE_PRINT_PREVIEW)) Command(ID_FILE_PRINT_PREVIEW);
        if (theMainFrame->MDIGetActive() == active && Enabled(ID_UPDATE_WINDOW))
            Command(ID_UPDATE_WINDOW);
    }

    void CloseAll() {
        theMainFrame->CloseAllChildWindows();
        platform::PumpMessages();
    }

    // Every check after looking; the last ones change the analysis.
    void ExpectNothingChanged() {
        platform::PumpMessages();
        CloseAll();
        ExpectNoAssessment();
        ExpectNear(Shown(*theAnalysis), shownBefore, "shown");
        EXPECT_EQ(theAnalysis->cursetidx, setBefore);
        EXPECT_EQ(theAnalysis->curtrades()->curmem, memberBefore);
        const std::u16string after = Scratch("after.qzn");
        ASSERT_TRUE(theAnalysis->saveqz(after.c_str()));
        const std::string bytesAfter = ReadAll(scratch.path() / "after.qzn");
        const auto differs = std::mismatch(bytesAfter.begin(), bytesAfter.end(),
                                           bytesBefore.begin(), bytesBefore.end());
        EXPECT_TRUE(bytesAfter == bytesBefore)
            << "the analysis saves to other bytes from byte "
            << (differs.first - bytesAfter.begin()) << " of " << bytesBefore.size();
        EXPECT_FALSE(theCurrentDoc->IsModified()) << "the analysis is marked changed";
        ExpectNear(EveryRespondent(*theAnalysis), respondentsBefore, "respondents");
        goAhead.messages.clear();
        ASSERT_TRUE(Command(ID_FILE_NEW));
        for (const std::u16string& m : goAhead.messages)
            EXPECT_FALSE(m.starts_with(u"Save changes")) << "File New asked to save";
    }

    // No assessment window is counted, the status bar does not say so, and with the goals
    // hierarchy active the commands an assessment greys are enabled.
    void ExpectNoAssessment() {
        EXPECT_FALSE(theAnalysis->assessing) << "the analysis is left assessing";
        EXPECT_EQ(CQZNAssess::OpenAssessments(), 0);
        EXPECT_EQ(theMainFrame->m_wndStatusBar.GetPaneText(1).find(u"Assessing"),
                  std::u16string::npos);
        OpenHierarchy();
        for (int command : kGreyedWhileAssessing)
            EXPECT_TRUE(Enabled(command)) << "command " << command << " is greyed";
        CloseAll();
    }

    std::string bytesBefore;
    Values shownBefore;
    Values respondentsBefore;
    int setBefore = 0;
    int memberBefore = 0;
    platform::RecordingPrinters printers;
    platform::ServiceScope printing{{.printers = &printers}};
};

// ---- every window kind ----

class EveryWindowKind : public OnlyLooking, public ::testing::WithParamInterface<std::size_t> {
protected:
    // The row as looking opens it: choosing another scenario than the current one makes it
    // current, which is a change the user asks for, so the current one is chosen.
    WindowRow LookingAt(const WindowRow& row) {
        WindowRow looking = row;
        Scenario* current = theAnalysis->scen(theAnalysis->curscen);
        if (current) currentScenario = current->name();
        for (const char16_t*& pick : looking.picks)
            if (current && Find(Kind::kScenario, pick)) pick = currentScenario.c_str();
        return looking;
    }
    std::u16string currentScenario;
};

TEST_P(EveryWindowKind, ChangesNothing) {
    OpenGroupExample(Rows()[GetParam()].example);
    HWND frame = OpenRowWindow(LookingAt(Rows()[GetParam()]));
    ASSERT_TRUE(IsOpen(frame)) << Asked();
    // While it is open, changes are refused exactly when it is an assessment window.
    bool assessment = false;
    for (CView* v : theCurrentDoc->GetViews())
        assessment = assessment || (v->GetParentFrame() == CWnd::FromHandle(frame) &&
                                    dynamic_cast<CQZNAssess*>(v));
    EXPECT_EQ(theAnalysis->assessing, assessment);
    EXPECT_EQ(theMainFrame->m_wndStatusBar.GetPaneText(1).starts_with(u"Assessing"), assessment);
    LookAtActiveWindow();
    if (IsOpen(frame)) CWnd::FromHandle(frame)->SendMessage(WM_CLOSE);
    ExpectNothingChanged();
}

INSTANTIATE_TEST_SUITE_P(Table, EveryWindowKind, ::testing::Range<std::size_t>(0, Rows().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(Rows()[info.param].name);
                         });

// ---- commands that only show ----

class EveryCommand;

struct Look {
    const char* name;
    const char* example;
    std::function<void(EveryCommand&)> act;
    // The example is made into a group analysis first.
    bool group = true;
};

class EveryCommand : public OnlyLooking, public ::testing::WithParamInterface<Look> {
public:
    using OnlyLooking::ExampleCopy;
    using OnlyLooking::goAhead;
    // The command run through the menus with the names picked in its dialogs and the check
    // boxes set; false when it is greyed.
    bool Run(int command, std::vector<const char16_t*> picks = {},
             std::vector<std::pair<int, bool>> checks = {}) {
        goAhead.picks.assign(picks.begin(), picks.end());
        goAhead.checks = checks;
        const bool ran = Command(command);
        goAhead.picks.clear();
        goAhead.checks.clear();
        return ran;
    }
    void Show(int command, std::vector<const char16_t*> picks = {},
              std::vector<std::pair<int, bool>> checks = {}) {
        EXPECT_TRUE(Run(command, picks, checks)) << "command " << command << " is greyed";
        LookAtActiveWindow();
    }
    // Assess > Weights, the overall goal, the method, Assess.
    void AssessWeights(const char16_t* method) {
        ASSERT_TRUE(Command(ID_ASSESS_WEIGHTS));
        auto* sheet = dynamic_cast<MUFSheet*>(&theMainFrame->m_wndWeightsPane);
        ASSERT_NE(sheet, nullptr);
        PickRow(sheet->weights, IDC_MUF_GOALS, u"OVERALL");
        PickRow(sheet->weights, IDC_WEIGHTS_METHODS, method);
        sheet->weights.ClickButton(IDC_WEIGHTS_ASSESS);
        platform::PumpMessages();
    }
    void PickRow(CWnd& pane, int list, std::u16string_view text) {
        auto* box = pane.GetDlgItemAs<CListBox>(list);
        ASSERT_NE(box, nullptr);
        const int row = box->FindStringExact(-1, text);
        ASSERT_GE(row, 0) << base::toUtf8(text);
        box->UserSelect(row);
        platform::PumpMessages();
    }
    // Dialogs of the template get the script instead of the go-ahead answer.
    void Script(int templateId, std::function<void(CDialog&)> script) {
        goAhead.scripts[templateId] = std::move(script);
    }
};

// The commands whose dialogs a user may back out of, besides the window openers'.
const int kDialogCommands[] = {
    ID_SELECT_PREFSETS,     ID_NAME_PREFERENCES,
    ID_UTILITY_PREFERENCES, ID_SIMULATION_PREFERENCES,
    ID_COLOR_PREFERENCES,   ID_BACKUP_PREFERENCES,
    ID_GROUP_INPUT_METHOD,  ID_ASSIGN_DEVICES,
    ID_PROPERTIES,          ID_EDIT_ADD,
    ID_EDIT_MODIFY,         ID_EDIT_DELETE,
    ID_CHANGE_UNITS,        ID_DELETE_ALL_ALTERNATIVES,
    ID_RANDOM_ALTERNATIVES, ID_CATEGORY_MULTIPLIERS,
    ID_CONSISTENCY_CHECKS,  ID_VIEW_SUMMARY,
    ID_FILE_OPEN,           ID_FILE_SAVE_AS,
    ID_FILE_EXPORT,         ID_FILE_IMPORT,
    ID_LOAD_PREFERENCES,    ID_SAVE_PREFERENCES,
    ID_SELECT_SCENARIOS,    ID_DEFINE_GROUPS,
    ID_DEFINE_VARIANTS,     ID_EFFICIENT_FRONTIER,
};

// Every dialog of the menus opened and backed out of: the window openers' options dialogs and
// picks, and the commands above.
void CancelEveryDialog(EveryCommand& c) {
    c.goAhead.cancelling = true;
    for (const OpenerRow& row : OpenerRows())
        if (row.dialogId != 0 || row.check != OpenerCheck::kNone) c.Run(row.command);
    for (int command : kDialogCommands)
        c.Run(command);
    c.goAhead.cancelling = false;
}

const std::vector<Look>& Looks() {
    using C = EveryCommand;
    static const std::vector<Look> looks = {
        {"GroupSummary", "team-choice.qzn", [](C& c) { c.Show(ID_GROUP_SUMMARY); }},
        {"RankingWithGroupRangeAndUncertainties", "site-selection.qzn",
         [](C& c) {
             c.Show(ID_RANKING_RESULTS, {}, {{kUncertainties, true}, {kGroupRange, true}});
         }},
        {"StackedRankingWithGroupRangeAndUncertainties", "site-selection.qzn",
         [](C& c) {
             c.Show(ID_RANK_ALTERNATIVES, {}, {{kUncertainties, true}, {kGroupRange, true}});
         }},
        {"BenefitCostFrontier", "site-selection.qzn", [](C& c) { c.Show(ID_RESULTS_FRONTIER); }},
        {"AnalysisSummaryTakenWithOk", "site-selection.qzn",
         [](C& c) { EXPECT_TRUE(c.Run(ID_VIEW_SUMMARY)); }},
        {"EveryDialogCancelled", "site-selection.qzn", CancelEveryDialog},
        {"EveryPortfolioDialogCancelled", "project-portfolio.qzn", CancelEveryDialog},
        {"TradeoffDialogClosedWithDone", "car-purchase.qzn",
         [](C& c) { c.AssessWeights(u"Tradeoffs"); }, false},
        {"WeightsPaneShownAndClosed", "site-selection.qzn",
         [](C& c) {
             EXPECT_TRUE(c.Run(ID_ASSESS_WEIGHTS));
             EXPECT_TRUE(c.Run(ID_WINDOW_CLOSE_ALL));
         }},
        {"CommonUnitsPaneShownAndClosed", "site-selection.qzn",
         [](C& c) {
             EXPECT_TRUE(c.Run(ID_ASSESS_SUFS));
             EXPECT_TRUE(c.Run(ID_WINDOW_CLOSE_ALL));
         }},
        {"ModelSummaryThenClose", "project-portfolio.qzn",
         [](C& c) {
             c.Script(IDD_SELECT_SCENARIOS, [](CDialog& d) {
                 d.ClickButton(IDC_SCENARIOS_MODEL_SUMMARY);
                 platform::PumpMessages();
                 d.ClickButton(IDCANCEL);
             });
             EXPECT_TRUE(c.Run(ID_SELECT_SCENARIOS));
         }},
    };
    return looks;
}

TEST_P(EveryCommand, ChangesNothing) {
    OpenGroupExample(GetParam().example, GetParam().group);
    GetParam().act(*this);
    ExpectNothingChanged();
}

INSTANTIATE_TEST_SUITE_P(Table, EveryCommand, ::testing::ValuesIn(Looks()),
                         [](const ::testing::TestParamInfo<Look>& info) {
                             return std::string(info.param.name);
                         });

// ---- assessments that end ----

// Every way an assessment window or a window that greys editing ends leaves no assessment
// going on: the flag, the window count and the status text follow the windows open.
class AssessingEnds : public EveryCommand {};

const std::vector<Look>& Ends() {
    using C = EveryCommand;
    static const std::vector<Look> ends = {
        {"SmartCancelled", "car-purchase.qzn",
         [](C& c) {
             c.AssessWeights(u"Smart Method (swing weights)");
             auto* smart = dynamic_cast<CQZNAssess*>(theMainFrame->lastView);
             ASSERT_NE(smart, nullptr) << "no SMART window";
             smart->SendMessage(WM_COMMAND, kCancelButton);
             platform::PumpMessages();
         }},
        {"TradeoffReviewClosedWithEveryWindow", "car-purchase.qzn",
         [](C& c) {
             c.Script(IDD_TRADEOFF_PAIRS, [&c](CDialog& d) {
                 c.goAhead.scripts.erase(IDD_TRADEOFF_PAIRS);
                 auto* previous = d.GetDlgItemAs<CListBox>(IDC_TRADEOFF_PREVIOUS);
                 ASSERT_GT(previous->GetCount(), 0);
                 previous->UserSelect(0);
                 d.ClickButton(IDC_TRADEOFF_REVIEW);
             });
             c.AssessWeights(u"Tradeoffs");
             ASSERT_NE(dynamic_cast<CQZNAssess*>(theMainFrame->lastView), nullptr)
                 << "no review window";
             EXPECT_TRUE(c.Run(ID_WINDOW_CLOSE_ALL));
         }},
        {"DynamicSensitivityThenFileOpen", "site-selection.qzn",
         [](C& c) {
             c.Show(ID_DYNAMIC_SENSITIVITY, {u"Economics"});
             c.goAhead.openPath = c.ExampleCopy("project-portfolio.qzn");
             EXPECT_TRUE(c.Run(ID_FILE_OPEN));
         }},
        {"PortfolioWindowAndEfficientFrontier", "project-portfolio.qzn",
         [](C& c) {
             c.Show(ID_PORTFOLIO_WINDOW);
             EXPECT_TRUE(c.Run(ID_EFFICIENT_FRONTIER));
             EXPECT_TRUE(c.Run(ID_WINDOW_CLOSE_ALL));
         }},
    };
    return ends;
}

TEST_P(AssessingEnds, NoAssessmentIsLeftGoingOn) {
    OpenThroughFileOpen(GetParam().example);
    GetParam().act(*this);
    platform::PumpMessages();
    ExpectNoAssessment();
}

INSTANTIATE_TEST_SUITE_P(Table, AssessingEnds, ::testing::ValuesIn(Ends()),
                         [](const ::testing::TestParamInfo<Look>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
