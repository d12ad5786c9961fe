// Only looking changes nothing. Every window kind of the window table, and every command that
// only shows (summaries, rankings with a group's range and uncertainties, panes and dialogs left
// without a change), runs on its example opened through File > Open and made into a group
// analysis (a named group "Panel" whose respondents answered the overall weights, current; an
// uncertain level; variants of a project); each window is painted, saved as a picture and as
// text, previewed, its options taken again, and closed. Afterwards the analysis saves to the same
// bytes, every set's weights and every alternative's utilities are what they were for the
// consensus and for each respondent, the document is not marked changed (File New asks no "Save
// changes?" question), no assessment is going on and the commands an assessment greys are
// enabled again. Last, every way an assessment window ends leaves no assessment going on.
//
// Passing through changes nothing either: each window of the table is clicked, dragged over and
// back and wheeled over, every box of it (every variant's, in the variants window) clicked into
// and left with Tab, every box of its options dialog too, and it is left with its OK or Done;
// every dialog a user may take with OK, and the property dialog of every object of every
// example, has each box passed through before OK; and the overall goal's weights and every
// measure's SUF, by each method whose window has boxes, are passed through and left with Done
// and OK, after which the weights and utilities are what they were. The variants of a project
// whose scenario has a portfolio and a frontier computed, left at once with Done, keep both.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/assess/MUFSheet.h"
#include "app/portfolio/FrontierDlg.h"
#include "app/portfolio/PortfolioWin.h"
#include "app/portfolio/VariantDlg.h"
#include "app/portfolio/VariantWin.h"
#include "app/resources/AssessDialogIds.h"
#include "app/resources/PortfolioDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CSplashWnd.h"
#include "app/shell/OpenerTable.h"
#include "app/tests/views/GroupAnswers.h"
#include "app/tests/views/PassingThrough.h"
#include "app/tests/views/WindowTable.h"
#include "app/views/CQZNAssess.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "model/core/nvect.h"
#include "model/core/sensitivity.h"
#include "model/prefs/muf.h"
#include "model/prefs/variant.h"
#include "platform/core/CButton.h"
#include "platform/core/RecordingPrinter.h"
#include "platform/tests/TestSupport.h"

namespace {

using namespace windowtable;
using passing::PassingThroughTest;
using passing::ReadAll;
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

// The project of the portfolio example given variants, so that the variants window has boxes.
constexpr char16_t kVariedProject[] = u"Solar roof";

// Variants of the project in every scenario, as Add Below makes them from the project and from
// each other: half and a quarter of its benefit and costs, which the boxes show rounded. Halves
// are exact, so every window that derives the amounts from the fractions, or the fractions from
// the amounts, finds the same numbers again.
void GiveVariants(analysis& a, std::u16string_view project) {
    alter* x = nullptr;
    for (int i = 0; i < a.numalts(); ++i)
        if (a.a(i)->name() == project) x = a.a(i);
    if (!x) return;
    for (int i = 0; a.scen(i); ++i) {
        Scenario* s = a.scen(i);
        auto* set = new variantSet(x, s, &a);
        set->getIdent()->calcCosts();
        for (double fraction : {0.5, 0.25}) {
            auto* made = new variant(0, &a);
            made->alt = x;
            made->scenario = s;
            made->benFactor = fraction;
            made->costFactor = fraction;
            made->ratioFactor = 1.0;
            made->calcCosts();
            set->variants.add(made);
        }
        set->variants.sort();
        s->variantSets.savSet(x, set);
    }
}

constexpr int kCancelButton = 281;       // of the weight windows
constexpr int kUncertainties = 102; // of the ranking dialogs
constexpr int kGroupRange = 103;

// The commands an open assessment window greys, which must be enabled once it is gone.
const int kGreyedWhileAssessing[] = {
    ID_ASSESS_WEIGHTS,  ID_ASSESS_SUFS, ID_CATEGORY_MULTIPLIERS, ID_CONSISTENCY_CHECKS,
    ID_SELECT_PREFSETS, ID_EDIT_ADD,    ID_BRAINSTORMING,        ID_CHANGE_UNITS};

class OnlyLooking : public PassingThroughTest {
protected:
    // The example made into a group analysis; what it was before anything is looked at. The
    // file may be made first by the program's own commands, saved and opened again.
    void OpenGroupExample(const char* example, bool group = true,
                          const std::function<void()>& made = nullptr) {
        OpenThroughFileOpen(example);
        if (made) {
            made();
            SaveAndOpenCopy();
            if (HasFatalFailure()) return;
        }
        if (group) groupanswers::MakeGroupAnalysis(*theAnalysis);
        GiveVariants(*theAnalysis, kVariedProject);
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

    // Leaves the window as its user does: with its OK or Done button when it has one (the
    // variants dialog that Done brings back is left with its Done), else with its close box.
    void Leave(HWND frame) {
        CButton* ok = nullptr;
        if (auto* w = ViewAlive() ? dynamic_cast<CQZNAssess*>(view) : nullptr)
            for (const auto& b : w->buttons)
                if (b->GetDlgCtrlID() == IDOK) ok = b.get();
        if (ok) {
            goAhead.scripts[VariantDlg::kTemplateId] = [](CDialog& d) { d.ClickButton(IDCANCEL); };
            ok->Click();
            platform::PumpMessages();
        }
        if (CWnd* still = CWnd::FromHandle(frame)) still->SendMessage(WM_CLOSE);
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
        ExpectUnchanged("after all");
        ExpectNear(EveryRespondent(*theAnalysis), respondentsBefore, "respondents");
        goAhead.messages.clear();
        ASSERT_TRUE(Command(ID_FILE_NEW));
        for (const std::u16string& m : goAhead.messages)
            EXPECT_FALSE(m.starts_with(u"Save changes")) << "File New asked to save";
    }

    // The analysis saves to the same bytes as before and is not marked changed; what was done
    // last names the failure. A change found becomes the new start, so that each step that
    // changes something is named once.
    void ExpectUnchanged(const std::string& after) {
        const std::u16string file = Scratch("after.qzn");
        ASSERT_TRUE(theAnalysis->saveqz(file.c_str()));
        const std::string bytesAfter = ReadAll(scratch.path() / "after.qzn");
        const auto differs = std::mismatch(bytesAfter.begin(), bytesAfter.end(),
                                           bytesBefore.begin(), bytesBefore.end());
        EXPECT_TRUE(bytesAfter == bytesBefore)
            << after << ": the analysis saves to other bytes from byte "
            << (differs.first - bytesAfter.begin()) << " of " << bytesBefore.size();
        EXPECT_FALSE(theCurrentDoc->IsModified()) << after << ": the analysis is marked changed";
        bytesBefore = bytesAfter;
        theCurrentDoc->SetModifiedFlag(false);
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

class EveryWindowKind : public OnlyLooking, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(EveryWindowKind, ChangesNothing) {
    OpenGroupExample(Rows()[GetParam()].example);
    goAhead.visiting = true;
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
    ExpectUnchanged("opened and looked at");
    if (IsOpen(frame)) HandWithoutChanging();
    ExpectUnchanged("clicked, dragged back and wheeled over");
    if (IsOpen(frame)) PassThroughBoxes();
    ExpectUnchanged("its boxes passed through");
    Leave(frame);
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
    // What the file opened holds besides the example, made by the program and saved.
    std::function<void(EveryCommand&)> made = nullptr;
};

class EveryCommand : public OnlyLooking, public ::testing::WithParamInterface<Look> {
public:
    using OnlyLooking::ExpectUnchanged;
    using OnlyLooking::goAhead;
    using PassingThroughTest::ExampleCopy;
    using PassingThroughTest::PickRow;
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
    // The assessment window the pane's Assess opens, passed through as the windows of the
    // table are: clicked, dragged back and wheeled over, its boxes passed through, then left
    // with Done and OK, which store what the window holds. The analysis is taken as the window
    // opened on it (choosing a method converts the weights or the SUF). Storing an assessment
    // marks it done and recomputes its ranges, which moves some of the examples' numbers in
    // their last digit: so the weights and utilities are compared, and the mark only while the
    // window is open.
    void PassThroughAssessment(const std::function<void()>& assess, const std::string& what) {
        theMainFrame->lastView = nullptr;
        assess();
        platform::PumpMessages();
        auto* opened = dynamic_cast<CMavQZNView*>(theMainFrame->lastView);
        CFrameWnd* frame = opened ? opened->GetParentFrame() : nullptr;
        if (!frame) return;
        view = opened;
        frameWnd = frame;
        Resize(1200, 900);
        theCurrentDoc->SetModifiedFlag(false);
        const Values before = Shown(*theAnalysis);
        const HWND h = frame->GetSafeHwnd();
        auto expectUnchanged = [&](const std::string& after) {
            ExpectNear(Shown(*theAnalysis), before, what + ", " + after);
            EXPECT_FALSE(theCurrentDoc->IsModified())
                << what << ", " << after << ": the analysis is marked changed";
        };
        // Fewer points than over the table's windows: there are many of these windows.
        HandWithoutChanging(2);
        expectUnchanged("clicked, dragged back and wheeled over");
        if (CWnd::FromHandle(h)) PassThroughBoxes();
        expectUnchanged("its boxes passed through");
        for (const char16_t* button : {u"Done", u"OK"})
            if (ViewAlive()) PressButton(*opened, button);
        if (CWnd* still = CWnd::FromHandle(h)) still->SendMessage(WM_CLOSE);
        platform::PumpMessages();
        ExpectNear(Shown(*theAnalysis), before, what + ", left with Done and OK");
    }
    // Dialogs of the template get the script instead of the go-ahead answer.
    void Script(int templateId, std::function<void(CDialog&)> script) {
        goAhead.scripts[templateId] = std::move(script);
    }
    // Define Alternative Variants on the current scenario, the alternative picked, Define
    // Variants; the variants window given to the edit and left with Done, and the dialog it
    // brings back left with its Done.
    void DefineVariants(const char16_t* alternative, const std::function<void(VariantWin&)>& edit) {
        Script(VariantDlg::kTemplateId, [alternative](CDialog& d) {
            auto* list = d.GetDlgItemAs<CListBox>(IDC_VARIANTS_ALTERNATIVES);
            list->UserSelect(list->FindStringExact(-1, alternative));
            d.ClickButton(IDOK);
        });
        theMainFrame->lastView = nullptr;
        ASSERT_TRUE(Run(ID_DEFINE_VARIANTS));
        auto* win = dynamic_cast<VariantWin*>(theMainFrame->lastView);
        ASSERT_NE(win, nullptr) << "no variants window; " << Asked();
        view = win;
        frameWnd = win->GetParentFrame();
        Resize(1200, 900);
        edit(*win);
        Script(VariantDlg::kTemplateId, [](CDialog& d) { d.ClickButton(IDCANCEL); });
        EXPECT_TRUE(PressButton(*win, u"Done"));
        goAhead.scripts.erase(VariantDlg::kTemplateId);
    }
    // The text typed into the window's box, which is then left with Tab.
    static void TypeAndTab(CQZNAssess& w, int box, std::u16string_view text) {
        QZEdit* edit = w.FindEditById(CQZNAssess::kFirstEditId + box);
        ASSERT_NE(edit, nullptr) << "no box " << box;
        // The start-up picture goes with the first key, which it takes.
        if (CSplashWnd* splash = CSplashWnd::Current()) splash->HideSplashScreen();
        edit->SetFocus();
        platform::PumpMessages();
        platform::testing::TypeOver(*edit, text);
        platform::SendKeyDown(*edit, VK_TAB);
        platform::PumpMessages();
    }
    // The current scenario's portfolio computed in the Portfolio Window.
    void ComputePortfolio() {
        ASSERT_TRUE(Run(ID_PORTFOLIO_WINDOW));
        ASSERT_TRUE(Command(PortfolioWin::kComputePortfolio));
    }
    // Its efficient frontier over the budget's amounts, by Optimize.
    void ComputeFrontier(const char16_t* budget, std::u16string_view start, std::u16string_view end,
                         std::u16string_view step) {
        Script(FrontierDlg::kTemplateId, [=](CDialog& d) {
            d.CheckRadioButton(IDC_SCENARIO_METHOD_NO_CONSTRAINTS, IDC_SCENARIO_METHOD_OPTIMIZE,
                               IDC_SCENARIO_METHOD_OPTIMIZE);
            auto* budgets = d.GetDlgItemAs<CComboBox>(IDC_FRONTIER_BUDGETS);
            budgets->UserSelect(budgets->FindStringExact(-1, budget));
            platform::testing::TypeOver(*d.GetDlgItem(IDC_FRONTIER_START), start);
            platform::testing::TypeOver(*d.GetDlgItem(IDC_FRONTIER_END), end);
            platform::testing::TypeOver(*d.GetDlgItem(IDC_FRONTIER_INCREMENT), step);
            d.ClickButton(IDC_FRONTIER_COMPUTE);
        });
        ASSERT_TRUE(Run(ID_EFFICIENT_FRONTIER));
        goAhead.scripts.erase(FrontierDlg::kTemplateId);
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

// The weight methods whose windows have boxes or a drawing to pass through, and the SUF
// methods of a measure of numbers; a labelled measure's SUF is assessed directly.
const char16_t* const kWeightMethods[] = {
    u"Smart Method (swing weights)", u"Smarter Method (rank order centroid)",
    u"Direct Entry (additive)", u"Balance Beam", u"Analytic Hierarchy Process (AHP)"};
const char16_t* const kSufMethods[] = {u"SUF", u"Direct Assessment"};

// The overall goal's weights (a goal below it has the same windows) and every measure's SUF
// assessed by each of the methods above, in the window the method opens: the user only looks.
void PassThroughEveryAssessment(EveryCommand& c) {
    const std::u16string overall = theAnalysis->g(0)->name();
    std::vector<std::pair<std::u16string, bool>> measures;
    for (int i = 0; i < theAnalysis->nummeas(); ++i)
        if (theAnalysis->m(i)->numcats() == 0)
            measures.emplace_back(theAnalysis->m(i)->name(), theAnalysis->m(i)->labelled);
    for (const char16_t* method : kWeightMethods) {
        ASSERT_TRUE(c.Run(ID_ASSESS_WEIGHTS));
        auto* sheet = dynamic_cast<MUFSheet*>(&theMainFrame->m_wndWeightsPane);
        ASSERT_NE(sheet, nullptr);
        c.PickRow(sheet->weights, IDC_MUF_GOALS, overall);
        c.PickRow(sheet->weights, IDC_WEIGHTS_METHODS, method);
        c.PassThroughAssessment([&] { sheet->weights.ClickButton(IDC_WEIGHTS_ASSESS); },
                                base::toUtf8(method) + " on the overall goal");
    }
    for (const auto& [m, labelled] : measures) {
        for (const char16_t* method : kSufMethods) {
            if (labelled && method != kSufMethods[1]) continue;
            ASSERT_TRUE(c.Run(ID_ASSESS_SUFS));
            CPaneDialog& pane = theMainFrame->m_wndSufPane;
            c.PickRow(pane, IDC_SUF_MEASURES, m);
            c.PickRow(pane, IDC_SUF_METHODS, method);
            c.PassThroughAssessment([&] { pane.ClickButton(IDC_SUF_ASSESS); },
                                    base::toUtf8(method) + " on " + base::toUtf8(m));
        }
    }
}

// The commands whose dialogs a user may take with OK without meaning a change.
const int kOkCommands[] = {
    ID_NAME_PREFERENCES,  ID_UTILITY_PREFERENCES, ID_SIMULATION_PREFERENCES,
    ID_COLOR_PREFERENCES, ID_BACKUP_PREFERENCES,  ID_GROUP_INPUT_METHOD,
    ID_SELECT_SCENARIOS,  ID_DEFINE_GROUPS,       ID_VIEW_SUMMARY,
};

// Every dialog of the commands above, and the property dialog of every object of the example,
// its boxes passed through without typing and taken with OK.
void PassThroughEveryDialog(EveryCommand& c) {
    c.goAhead.visiting = true;
    for (int command : kOkCommands) {
        c.Run(command);
        c.ExpectUnchanged("command " + std::to_string(command));
    }
    analysis& a = *theAnalysis;
    std::vector<namedclass*> objects;
    for (int i = 0; i < a.numgoals(); ++i)
        objects.push_back(a.g(i));
    for (int i = 0; i < a.nummeas(); ++i) {
        objects.push_back(a.m(i));
        for (int k = 0; k < a.m(i)->numcats(); ++k)
            objects.push_back(a.m(i)->categories.c(k));
    }
    for (int i = 0; i < a.numalts(); ++i)
        objects.push_back(a.a(i));
    for (int i = 0; i < a.numtradesets(); ++i)
        objects.push_back(a.tset(i));
    for (int i = 0; a.scen(i); ++i)
        objects.push_back(a.scen(i));
    for (namedclass* o : objects) {
        const std::string name = base::toUtf8(o->name());
        theMainFrame->EditObjectProperties(o, true);
        platform::PumpMessages();
        c.ExpectUnchanged("the properties of " + name);
    }
}

// How many open graphic windows draw the text in their picture.
int WindowsShowing(const std::u16string& text) {
    int count = 0;
    for (CView* v : theCurrentDoc->GetViews()) {
        auto* view = dynamic_cast<CMavQZNView*>(v);
        if (!view) continue;
        pxg::TPicture& p = *view->picture;
        bool shown = false;
        for (int i = 0; i < p.Count(); ++i)
            if (auto* l = dynamic_cast<pxg::TLabel*>(p.At(i))) shown = shown || l->GetText() == text;
        count += shown ? 1 : 0;
    }
    return count;
}

// The portfolio example's project given a variant at 40 % of its cost, typed, and the current
// scenario's portfolio and frontier computed, all by the program's commands.
void ComputedWithAVariant(EveryCommand& c) {
    c.DefineVariants(u"Fleet electrification", [](VariantWin& w) {
        w.OnAddBelow();
        EveryCommand::TypeAndTab(w, VariantWin::kTotalCostBox + VariantWin::kPercentOffset, u"40");
        EXPECT_NEAR(w.Selected()->costFactor, 0.4, 1e-12) << "the percentage was not taken";
    });
    c.ComputePortfolio();
    c.ComputeFrontier(u"Cost", u"0", u"3000", u"100");
    Scenario* s = theAnalysis->scen(theAnalysis->curscen);
    EXPECT_NE(s->portfolio, nullptr);
    EXPECT_EQ(s->sensitivities.GetItemsInContainer(), 1);
}

// The variants of the project, opened and left at once with Done, beside the Portfolio Window:
// the scenario keeps its portfolio and its frontier, and the window shows the portfolio still.
void VariantsLeftAtOnce(EveryCommand& c) {
    ASSERT_TRUE(c.Run(ID_PORTFOLIO_WINDOW));
    CMDIChildWnd* frame = theMainFrame->MDIGetActive();
    auto* shown = frame ? dynamic_cast<PortfolioWin*>(frame->GetActiveView()) : nullptr;
    ASSERT_NE(shown, nullptr);
    Scenario* s = theAnalysis->scen(theAnalysis->curscen);
    ASSERT_NE(s->portfolio, nullptr) << "the file holds no portfolio";
    const int runs = s->sensitivities.GetItemsInContainer() > 0
                         ? s->sensitivities.s(0)->portfolios.GetItemsInContainer()
                         : 0;
    ASSERT_GT(runs, 1) << "the file holds no frontier";
    c.DefineVariants(u"Fleet electrification", [](VariantWin&) {});
    EXPECT_NE(s->portfolio, nullptr) << "the stored portfolio was dropped";
    ASSERT_EQ(s->sensitivities.GetItemsInContainer(), 1) << "the frontier was dropped";
    EXPECT_EQ(s->sensitivities.s(0)->portfolios.GetItemsInContainer(), runs);
    EXPECT_EQ(shown->Displayed(), s->portfolio) << "the Portfolio Window went blank";
}

// The team's file with Cleo its current respondent, chosen as the user chooses her.
void CleoCurrent(EveryCommand& c) {
    EXPECT_TRUE(c.Run(ID_SELECT_PREFSETS, {u"Pool car team", u"Cleo"}));
    EXPECT_EQ(base::toUtf8(theAnalysis->curtrades()->name()), "Pool car team");
    EXPECT_EQ(theAnalysis->curind(), 4) << "Cleo is not current";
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
        {"EveryDialogPassedThroughOnTheSites", "site-selection.qzn", PassThroughEveryDialog},
        {"EveryDialogPassedThroughOnTheCars", "car-purchase.qzn", PassThroughEveryDialog},
        {"EveryDialogPassedThroughOnThePortfolio", "project-portfolio.qzn", PassThroughEveryDialog},
        // Saved again and again as a group analysis, this example's group weights move in their
        // last digit: it is looked at as it is.
        {"EveryDialogPassedThroughOnTheSuppliers", "supplier-choice.qzn", PassThroughEveryDialog,
         false},
        {"EveryDialogPassedThroughOnTheTeam", "team-choice.qzn", PassThroughEveryDialog},
        // A group file whose current respondent is Cleo: another respondent chosen and Cleo
        // again, with windows open that show the respondent's numbers.
        {"RespondentSwitchedAndBackWithWindowsOpen", "team-choice.qzn",
         [](C& c) {
             c.Show(ID_RANKING_RESULTS);
             c.Show(ID_PERCENTAGE_WEIGHTS);
             c.Show(ID_GROUP_SUMMARY);
             EXPECT_TRUE(c.Run(ID_SELECT_PREFSETS, {u"Pool car team", u"Ann"}));
             // The windows show Ann's numbers, and their captions say so.
             EXPECT_EQ(WindowsShowing(u"Preference Set = Pool car team-Cleo"), 0);
             EXPECT_GE(WindowsShowing(u"Preference Set = Pool car team-Ann"), 1);
             EXPECT_TRUE(c.Run(ID_SELECT_PREFSETS, {u"Pool car team", u"Cleo"}));
         },
         false, CleoCurrent},
        {"RespondentSwitchedAndBack", "team-choice.qzn",
         [](C& c) {
             EXPECT_TRUE(c.Run(ID_SELECT_PREFSETS, {u"Pool car team", u"Ann"}));
             EXPECT_TRUE(c.Run(ID_SELECT_PREFSETS, {u"Pool car team", u"Cleo"}));
         },
         false, CleoCurrent},
        {"VariantsLeftAtOnceKeepThePortfolioAndFrontier", "project-portfolio.qzn",
         VariantsLeftAtOnce, false, ComputedWithAVariant},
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
    const Look& look = GetParam();
    std::function<void()> made;
    if (look.made) made = [&] { look.made(*this); };
    OpenGroupExample(look.example, look.group, made);
    if (HasFatalFailure()) return;
    GetParam().act(*this);
    ExpectNothingChanged();
}

INSTANTIATE_TEST_SUITE_P(Table, EveryCommand, ::testing::ValuesIn(Looks()),
                         [](const ::testing::TestParamInfo<Look>& info) {
                             return std::string(info.param.name);
                         });

// ---- assessment windows passed through ----

// The overall goal's weights and every measure's SUF of the example assessed by each method
// whose window has boxes or a drawing, as the panes open them: passing through a window changes
// nothing (each window is checked on its own, after the method chosen has changed what it
// changes).
class EveryAssessment : public EveryCommand {};

TEST_P(EveryAssessment, PassingThroughChangesNothing) {
    OpenGroupExample(GetParam().example, GetParam().group);
    GetParam().act(*this);
    platform::PumpMessages();
    ExpectNoAssessment();
}

INSTANTIATE_TEST_SUITE_P(
    Table, EveryAssessment,
    ::testing::Values(Look{"Sites", "site-selection.qzn", PassThroughEveryAssessment, false},
                      Look{"Cars", "car-purchase.qzn", PassThroughEveryAssessment, false},
                      Look{"Portfolio", "project-portfolio.qzn", PassThroughEveryAssessment, false},
                      Look{"Suppliers", "supplier-choice.qzn", PassThroughEveryAssessment, false},
                      Look{"Team", "team-choice.qzn", PassThroughEveryAssessment, false}),
    [](const ::testing::TestParamInfo<Look>& info) { return std::string(info.param.name); });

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
