// Objects deleted under an open window: every window kind that shows a model object is opened
// on a small example analysis through its own menu command; then what it shows is deleted by
// each of the user's ways (the goals hierarchy, the data matrix, Edit > Delete, Cut, Undo of an
// addition, the preference-set and scenario dialogs, File New and File Open), messages are
// pumped, and a window still open is painted and saved as text. Under the sanitizers a window
// that rebuilds from what was freed fails here; a window that should close must have closed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "app/editing/CQZGoalWin.h"
#include "app/editing/GoalBox.h"
#include "app/resources/ResourceIds.h"
#include "app/tests/views/ViewHarness.h"
#include "app/views/QZSpread.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CComboBox.h"
#include "platform/core/CDialog.h"
#include "platform/core/CListBox.h"
#include "platform/core/CPropertySheet.h"
#include "platform/core/MessageQueue.h"

namespace {

enum class Kind { kAlternative, kMeasure, kCategory, kGoal, kSet, kScenario };

const char* KindName(Kind k) {
    switch (k) {
    case Kind::kAlternative:
        return "Alternative";
    case Kind::kMeasure:
        return "Measure";
    case Kind::kCategory:
        return "Category";
    case Kind::kGoal:
        return "Goal";
    case Kind::kSet:
        return "Set";
    case Kind::kScenario:
        return "Scenario";
    }
    return "";
}

struct Target {
    Kind kind;
    const char16_t* name;
    // The window closes when it loses this object; otherwise it goes on without it.
    bool closes = true;
};

// One window kind, opened through its menu command on the objects its dialogs are given.
struct WindowRow {
    const char* name;
    int command;
    int templateId;
    std::vector<const char16_t*> picks; // chosen, in order, in the lists of its dialogs
    std::vector<Target> shows;
    // An assessment window: while it is open the model is not edited, so only File New and
    // File Open take what it shows.
    bool locksEditing = false;
    // The window's own Edit > Delete deletes its selection: the main frame's is not reached.
    bool ownDelete = false;
    const char* example = "site-selection.qzn";
    // Check boxes of its options dialog, set (or cleared) before OK.
    std::vector<std::pair<int, bool>> checks = {};
    // A button of its dialog clicked before OK (the scenarios dialog's Model Summary).
    int button = 0;
};

// The ways a user deletes an object.
enum class Path {
    kHierarchy,    // the goals hierarchy window: select the node, Delete
    kMatrix,       // the data matrix: select the heading, Delete
    kEditDelete,   // Edit > Delete with the window active: the kind, then the object
    kCut,          // Cut in the goals hierarchy (the data matrix for an alternative)
    kSetsDialog,   // Preferences > Select/Change Preference Sets > Delete
    kScenarios,    // Select/Change Scenarios > Delete
    kUndoAddition, // an alternative added in the data matrix, then Edit > Undo
    kFileNew,
    kFileOpen,
};

const char* PathName(Path p) {
    switch (p) {
    case Path::kHierarchy:
        return "Hierarchy";
    case Path::kMatrix:
        return "Matrix";
    case Path::kEditDelete:
        return "EditDelete";
    case Path::kCut:
        return "Cut";
    case Path::kSetsDialog:
        return "SetsDialog";
    case Path::kScenarios:
        return "Scenarios";
    case Path::kUndoAddition:
        return "UndoAddition";
    case Path::kFileNew:
        return "FileNew";
    case Path::kFileOpen:
        return "FileOpen";
    }
    return "";
}

std::vector<Path> PathsFor(Kind k) {
    switch (k) {
    case Kind::kAlternative:
        return {Path::kMatrix, Path::kEditDelete, Path::kCut};
    case Kind::kMeasure:
        return {Path::kHierarchy, Path::kMatrix, Path::kEditDelete, Path::kCut};
    case Kind::kCategory:
        return {Path::kHierarchy, Path::kEditDelete, Path::kCut};
    case Kind::kGoal:
        return {Path::kHierarchy, Path::kEditDelete, Path::kCut};
    case Kind::kSet:
        return {Path::kEditDelete, Path::kSetsDialog};
    case Kind::kScenario:
        return {Path::kScenarios};
    }
    return {};
}

// The site selection: goals Economics (Land cost with categories Purchase and Site
// preparation, Grants) and Location (Access, Workforce), Environmental impact; sites North
// harbour, Airport park, River meadows, Old brickworks; sets Board, Community, Finance.
const std::vector<WindowRow>& Rows() {
    using K = Kind;
    static const std::vector<WindowRow> rows = {
        {"CommonUnits", ID_REVIEW_COMMON_UNITS, 107, {u"Grants"}, {{K::kMeasure, u"Grants"}}},
        {"TradeoffsByOne", ID_TRADEOFFS_BY_ONE, 138, {u"Grants"}, {{K::kMeasure, u"Grants"}}},
        {"SingleTradeoffs",
         ID_SINGLE_TRADEOFFS,
         134,
         {u"Land cost", u"Grants"},
         {{K::kMeasure, u"Grants"}, {K::kSet, u"Board"}}},
        {"TradeoffSummary", ID_TRADEOFF_SUMMARY, 131, {u"Grants"}, {{K::kMeasure, u"Grants"}}},
        {"PrefSetSummary",
         ID_PREFSET_SUMMARY,
         159,
         {u"Grants", u"Community"},
         {{K::kMeasure, u"Grants"}, {K::kSet, u"Community", false}}},
        {"RankAlternatives",
         ID_RANK_ALTERNATIVES,
         114,
         {u"Economics"},
         {{K::kGoal, u"Economics"}, {K::kAlternative, u"River meadows", false}}},
        {"RankingResults", ID_RANKING_RESULTS, 105, {u"Access"}, {{K::kMeasure, u"Access"}}},
        {"MeasureEquivalents",
         ID_MEASURE_EQUIVALENTS,
         115,
         {u"Grants"},
         {{K::kMeasure, u"Grants"}}},
        {"UncertaintySummary",
         ID_UNCERTAINTY_SUMMARY,
         148,
         {u"Location"},
         {{K::kGoal, u"Location"}}},
        {"DynamicSensitivity",
         ID_DYNAMIC_SENSITIVITY,
         121,
         {u"Economics"},
         {{K::kGoal, u"Economics"}},
         true},
        {"SensitivityGraph", ID_SENSITIVITY_GRAPH, 116, {u"Access"}, {{K::kMeasure, u"Access"}}},
        {"SensitivityTable", ID_SENSITIVITY_TABLE, 113, {u"Access"}, {{K::kMeasure, u"Access"}}},
        {"Scatter", ID_SCATTER, 106, {u"Grants", u"Access"}, {{K::kMeasure, u"Grants"}}},
        {"RankingGraph", ID_RANKING_GRAPH, 149, {u"Economics"}, {{K::kGoal, u"Economics"}}},
        {"GraphAlternative",
         ID_GRAPH_ALTERNATIVE,
         150,
         {u"River meadows", u"Economics"},
         {{K::kAlternative, u"River meadows"}, {K::kGoal, u"Economics"}}},
        {"AlternativeUncertainty",
         ID_ALTERNATIVE_UNCERTAINTY,
         157,
         {u"River meadows", u"Location"},
         {{K::kAlternative, u"River meadows"}, {K::kGoal, u"Location"}}},
        {"CompareAlternatives",
         ID_COMPARE_ALTERNATIVES,
         151,
         {u"River meadows", u"Airport park", u"Economics"},
         {{K::kAlternative, u"River meadows"}, {K::kGoal, u"Economics"}}},
        {"GraphPairs", ID_GRAPH_PAIRS, 111, {u"Grants", u"Access"}, {{K::kMeasure, u"Grants"}}},
        {"DataMatrix",
         ID_VIEW_MATRIX,
         108,
         {u"Economics"},
         {{K::kGoal, u"Economics", false},
          {K::kMeasure, u"Grants", false},
          {K::kAlternative, u"River meadows", false}},
         false,
         true},
        {"GoalsHierarchy",
         ID_VIEW_HIERARCHY,
         117,
         {u"Economics"},
         {{K::kGoal, u"Economics", false},
          {K::kMeasure, u"Grants", false},
          {K::kCategory, u"Purchase", false}}},
        {"ResultsMatrix",
         ID_RESULTS_MATRIX,
         102,
         {},
         {{K::kAlternative, u"River meadows", false}, {K::kMeasure, u"Grants", false}}},
        {"CutoffSummary",
         ID_CUTOFF_SUMMARY,
         153,
         {},
         {{K::kAlternative, u"River meadows", false}, {K::kMeasure, u"Grants", false}}},
        {"PercentageWeights",
         ID_PERCENTAGE_WEIGHTS,
         156,
         {},
         {{K::kGoal, u"Economics", false}, {K::kMeasure, u"Grants", false}}},
        {"MufFormulas",
         ID_MUF_FORMULAS,
         154,
         {},
         {{K::kGoal, u"Economics", false}, {K::kSet, u"Board", false}}},
        {"SufFormulas",
         ID_SUF_FORMULAS,
         155,
         {},
         {{K::kMeasure, u"Grants", false}, {K::kCategory, u"Purchase", false}}},
        {"WeightGraph",
         ID_GRAPH_WEIGHTS,
         158,
         {},
         {{K::kGoal, u"Economics", false}, {K::kMeasure, u"Grants", false}}},
        {"AssessmentSummary",
         ID_ASSESSMENT_SUMMARY,
         140,
         {},
         {{K::kMeasure, u"Grants", false}, {K::kSet, u"Community", false}}},
        {"CommentsSummary",
         ID_COMMENTS_SUMMARY,
         137,
         {},
         {{K::kAlternative, u"River meadows", false}, {K::kMeasure, u"Grants", false}}},
        {"CompareAlternativesTable",
         ID_COMPARE_ALTERNATIVES,
         152,
         {u"River meadows", u"Airport park", u"Economics"},
         {{K::kAlternative, u"Airport park"}, {K::kGoal, u"Economics"}},
         false,
         false,
         "site-selection.qzn",
         {{105, false}}},
        {"RankingDetails",
         ID_RANK_ALTERNATIVES,
         235,
         {u"Economics"},
         {{K::kGoal, u"Economics"}, {K::kMeasure, u"Grants", false}},
         false,
         false,
         "site-selection.qzn",
         {{107, true}}},
        {"EvaluationForm",
         ID_EVALUATION_FORM,
         173,
         {},
         {{K::kAlternative, u"River meadows", false}, {K::kMeasure, u"Grants", false}}},
        {"PortfolioModel",
         ID_SELECT_SCENARIOS,
         233,
         {u"Lean year"},
         {{K::kScenario, u"Lean year"}, {K::kAlternative, u"Solar roof", false}},
         false,
         false,
         "project-portfolio.qzn",
         {},
         106},
        {"Portfolio",
         ID_PORTFOLIO_WINDOW,
         230,
         {},
         {{K::kScenario, u"Plan 2025"}},
         true,
         false,
         "project-portfolio.qzn"},
        {"AlternativeVariants",
         ID_DEFINE_VARIANTS,
         200,
         {u"Lean year", u"Solar roof"},
         {{K::kScenario, u"Lean year"}, {K::kAlternative, u"Solar roof"}},
         true,
         false,
         "project-portfolio.qzn"},
        {"CategoryMultipliers",
         ID_CATEGORY_MULTIPLIERS,
         125,
         {u"Land cost"},
         {{K::kMeasure, u"Land cost"}},
         true},
        {"Brainstorming",
         ID_BRAINSTORMING,
         174,
         {},
         {{K::kAlternative, u"River meadows", false},
          {K::kMeasure, u"Grants", false},
          {K::kGoal, u"Location", false}},
         false,
         true},
    };
    return rows;
}

// One case: a window, one object it shows and one way of deleting it; or a window and a way
// that takes every object at once (File New, File Open) or one added just before (Undo).
struct Case {
    std::size_t row;
    std::optional<Target> target;
    Path path;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (std::size_t r = 0; r < Rows().size(); ++r) {
        const WindowRow& row = Rows()[r];
        for (const Target& t : row.shows) {
            if (row.locksEditing) continue;
            for (Path p : PathsFor(t.kind))
                if (p != Path::kEditDelete || !row.ownDelete) cases.push_back({r, t, p});
        }
        if (!row.locksEditing) cases.push_back({r, std::nullopt, Path::kUndoAddition});
        for (Path p : {Path::kFileNew, Path::kFileOpen})
            cases.push_back({r, std::nullopt, p});
    }
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    const Case& c = info.param;
    std::string name = Rows()[c.row].name;
    if (c.target) name += std::string("_") + KindName(c.target->kind);
    return name + "_" + PathName(c.path);
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << Rows()[c.row].name << " " << (c.target ? KindName(c.target->kind) : "-") << " "
         << PathName(c.path);
}

// A list shows an object by its name, or by its long name (the name, a blank and what it is).
bool NameMatches(std::u16string_view text, std::u16string_view name) {
    return text == name ||
           (text.size() > name.size() && text.starts_with(name) && text[name.size()] == u' ');
}

// The user of these tests: picks the given names in the lists of every dialog and takes it
// with OK, answers every question the way that goes ahead (No to saving), chooses the given
// files, and confirms property sheets. A dialog may be given its own script.
class GoAheadUser : public platform::DialogHost {
public:
    std::vector<std::u16string> picks;
    std::vector<std::pair<int, bool>> checks;
    int button = 0;
    std::map<int, std::function<void(CDialog&)>> scripts;
    std::u16string openPath, savePath;
    std::vector<std::u16string> messages;
    std::vector<int> dialogs;

    int MessageBox(const platform::MessageBoxRequest& r) override {
        messages.push_back(r.text);
        const std::vector<int> buttons = platform::MessageBoxButtons(r.type);
        auto has = [&](int b) {
            return std::find(buttons.begin(), buttons.end(), b) != buttons.end();
        };
        if (r.text.starts_with(u"Save changes") && has(IDNO)) return IDNO;
        if (r.text.starts_with(u"Draw Histogram") && has(IDNO)) return IDNO;
        if (has(IDYES)) return IDYES;
        if (has(IDOK)) return IDOK;
        return buttons.empty() ? IDOK : buttons.front();
    }
    bool FileDialog(platform::FileDialogRequest& r) override {
        r.path = r.open ? openPath : savePath;
        return !r.path.empty();
    }
    bool FontDialog(platform::FontDialogRequest&) override { return false; }
    bool ColorDialog(platform::ColorDialogRequest&) override { return false; }
    bool PageSetupDialog(platform::PageSetupRequest&) override { return false; }
    bool PrintDialog(platform::PrintDialogRequest&) override { return false; }
    int TrackPopupMenu(CMenu&, unsigned, CPoint, CWnd*) override { return 0; }

    void RunModal(CDialog& d) override {
        const HWND self = d.GetSafeHwnd();
        dialogs.push_back(d.GetTemplateId());
        auto alive = [&] { return CWnd::FromHandle(self) == &d && !d.IsEnded(); };
        if (auto it = scripts.find(d.GetTemplateId()); it != scripts.end()) {
            it->second(d);
        } else {
            Pick(d);
            for (const auto& [id, on] : checks)
                if (d.GetDlgItem(id)) d.CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
            if (button && d.GetDlgItem(button)) {
                d.ClickButton(std::exchange(button, 0));
                if (alive()) platform::PumpMessages();
            }
            if (alive()) d.ClickButton(IDOK);
        }
        if (alive()) platform::PumpMessages();
        if (alive()) d.ClickButton(IDOK);
        if (alive()) d.EndDialog(IDCANCEL);
    }
    void RunModal(CPropertySheet& s) override {
        const HWND self = s.GetSafeHwnd();
        s.PressButton(PSBTN_OK);
        if (CWnd::FromHandle(self) == &s && !s.IsEnded()) s.EndDialog(IDCANCEL);
    }

    // In each list of the dialog, the first pick it holds that no earlier list took; a list
    // holding only picks already taken gets another item (two lists for a pair).
    void Pick(CDialog& d) {
        std::vector<std::u16string> taken;
        for (CWnd* child : d.Children()) {
            std::vector<std::u16string> items;
            auto* list = dynamic_cast<CListBox*>(child);
            auto* combo = dynamic_cast<CComboBox*>(child);
            if (list)
                for (int i = 0; i < list->GetCount(); ++i)
                    items.push_back(list->GetText(i));
            else if (combo)
                for (int i = 0; i < combo->GetCount(); ++i)
                    items.push_back(combo->GetLBText(i));
            else
                continue;
            int chosen = -1;
            bool pickFound = false;
            for (const std::u16string& p : picks) {
                for (int i = 0; i < static_cast<int>(items.size()) && chosen < 0; ++i) {
                    if (!NameMatches(items[i], p)) continue;
                    pickFound = true;
                    if (std::find(taken.begin(), taken.end(), p) == taken.end()) {
                        chosen = i;
                        taken.push_back(p);
                    }
                }
                if (chosen >= 0) break;
            }
            if (chosen < 0 && pickFound) {
                for (int i = 0; i < static_cast<int>(items.size()) && chosen < 0; ++i) {
                    bool isTaken = false;
                    for (const std::u16string& t : taken)
                        isTaken = isTaken || NameMatches(items[i], t);
                    if (!isTaken) chosen = i;
                }
            }
            if (chosen < 0) continue;
            if (list) {
                if (list->IsMultipleSelection()) {
                    if (list->GetSel(chosen) <= 0) list->UserSelect(chosen);
                } else {
                    list->UserSelect(chosen);
                }
            } else {
                combo->UserSelect(chosen);
            }
        }
    }
};

class ObjectDeletion : public viewtest::ViewHarness, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        Start();
        OpenExample(Row().example);
        // The analysis as read, for File Open to read again.
        copy = base::fromUtf8((scratch.path() / "copy.qzn").string());
        ASSERT_TRUE(theAnalysis->saveqz(copy.c_str()));
        goAhead.openPath = copy;
        goAhead.savePath = base::fromUtf8((scratch.path() / "saved.txt").string());
        // Categories show in the goals hierarchy.
        theAnalysis->hierlevels = 9;
    }

    const WindowRow& Row() const { return Rows()[GetParam().row]; }

    // ---- the model ----
    namedclass* Find(Kind k, std::u16string_view name) {
        analysis& a = *theAnalysis;
        auto named = [&](namedclass* o) { return o && std::u16string_view(o->name()) == name; };
        switch (k) {
        case Kind::kAlternative:
            for (int i = 0; i < a.numalts(); ++i)
                if (named(a.a(i))) return a.a(i);
            break;
        case Kind::kMeasure:
            for (int i = 0; i < a.nummeas(); ++i)
                if (named(a.m(i))) return a.m(i);
            break;
        case Kind::kCategory:
            for (int i = 0; i < a.nummeas(); ++i)
                for (int c = 0; c < a.m(i)->numcats(); ++c)
                    if (named(a.m(i)->categories.c(c))) return a.m(i)->categories.c(c);
            break;
        case Kind::kGoal:
            for (int i = 0; i < a.numgoals(); ++i)
                if (named(a.g(i))) return a.g(i);
            break;
        case Kind::kSet:
            for (int i = 0; i < a.numtradesets(); ++i)
                if (named(a.tset(i))) return a.tset(i);
            break;
        case Kind::kScenario:
            for (int i = 0; a.scen(i); ++i)
                if (named(a.scen(i))) return a.scen(i);
            break;
        }
        return nullptr;
    }

    // ---- windows ----
    bool IsOpen(HWND frame) const { return CWnd::FromHandle(frame) != nullptr; }
    void Activate(HWND frame) {
        if (auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(frame)))
            theMainFrame->MDIActivate(child);
        platform::PumpMessages();
    }

    static bool IsOfTemplate(CView& v, int templateId) {
        for (const WindowKindSpec& k : WindowKinds()) {
            if (k.id != templateId) continue;
            // The class's own name ends its type name.
            return std::string(typeid(v).name()).ends_with(base::toUtf8(k.viewClass));
        }
        return false;
    }

    // The window of the row, opened through its command; its frame.
    HWND OpenRowWindow() {
        CMDIChildWnd* previous = theMainFrame->MDIGetActive();
        const HWND before = previous ? previous->GetSafeHwnd() : HWND{};
        goAhead.picks.assign(Row().picks.begin(), Row().picks.end());
        goAhead.checks = Row().checks;
        goAhead.button = Row().button;
        EXPECT_TRUE(Command(Row().command)) << "the menu command is greyed";
        goAhead.picks.clear();
        goAhead.checks.clear();
        goAhead.button = 0;
        CMDIChildWnd* active = theMainFrame->MDIGetActive();
        CView* opened = active ? active->GetActiveView() : nullptr;
        auto* graphic = dynamic_cast<CMavQZNView*>(opened);
        EXPECT_NE(graphic, nullptr) << "no window opened; " << Asked();
        if (!graphic) return HWND{};
        EXPECT_NE(active->GetSafeHwnd(), before) << "the command opened no new window";
        // The dynamic-sensitivity frame's active pane may be its weights pane (122).
        EXPECT_TRUE(IsOfTemplate(*graphic, Row().templateId) ||
                    (Row().templateId == 121 && IsOfTemplate(*graphic, 122)))
            << "the command opened a " << typeid(*graphic).name();
        return active->GetSafeHwnd();
    }

    // A new window of an editing kind through its command, with its dialog's defaults.
    template <class W> W& OpenEditor(int command) {
        goAhead.picks.clear();
        EXPECT_TRUE(Command(command));
        CMDIChildWnd* active = theMainFrame->MDIGetActive();
        auto* w = active ? dynamic_cast<W*>(active->GetActiveView()) : nullptr;
        if (!w) throw std::runtime_error("the command opened no window of the kind");
        view = w;
        frameWnd = active;
        Resize(1600, 1200);
        return *w;
    }
    CQZGoalWin& OpenHierarchy() { return OpenEditor<CQZGoalWin>(ID_VIEW_HIERARCHY); }
    QZSpread& OpenMatrix() { return OpenEditor<QZSpread>(ID_VIEW_MATRIX); }
    void SelectNode(CQZGoalWin& w, namedclass* o) {
        GoalBox* box = w.FindBox(o);
        ASSERT_NE(box, nullptr) << "the hierarchy shows no box for the object";
        Click(ClientOf(box->x, box->y));
        ASSERT_EQ(w.selectedObject, o);
    }
    void SelectHeading(QZSpread& w, namedclass* o) {
        const bool column = o->isA() != cid::alter;
        const int at = w.FindObjectRow(o, column);
        ASSERT_GE(at, 0) << "the matrix shows no heading for the object";
        w.grid.GotoCell(column ? at : -1, column ? -1 : at);
    }

    // ---- deleting ----
    void Delete(const Target& t, Path path) {
        namedclass* o = Find(t.kind, t.name);
        ASSERT_NE(o, nullptr) << "the example has no such object";
        switch (path) {
        case Path::kHierarchy: {
            CQZGoalWin& w = OpenHierarchy();
            SelectNode(w, o);
            ASSERT_TRUE(Command(ID_EDIT_DELETE));
            break;
        }
        case Path::kMatrix: {
            QZSpread& w = OpenMatrix();
            SelectHeading(w, o);
            ASSERT_TRUE(Command(ID_EDIT_DELETE));
            break;
        }
        case Path::kCut: {
            if (t.kind == Kind::kAlternative) {
                QZSpread& w = OpenMatrix();
                SelectHeading(w, o);
            } else {
                CQZGoalWin& w = OpenHierarchy();
                SelectNode(w, o);
            }
            ASSERT_TRUE(Command(ID_EDIT_CUT));
            break;
        }
        case Path::kEditDelete: {
            Activate(rowFrame);
            const int kindButton = 3100 + (t.kind == Kind::kAlternative ? 1
                                           : t.kind == Kind::kMeasure   ? 2
                                           : t.kind == Kind::kCategory  ? 3
                                           : t.kind == Kind::kGoal      ? 4
                                                                        : 5);
            goAhead.scripts[334] = [kindButton](CDialog& d) {
                d.CheckRadioButton(3101, 3105, kindButton);
                d.ClickButton(IDOK);
            };
            if (t.kind == Kind::kCategory)
                goAhead.picks = {static_cast<category*>(o)->catmeasure->name(), t.name};
            else
                goAhead.picks = {t.name};
            // A window with an Edit > Delete of its own deletes its selection instead.
            theMainFrame->SendMessage(WM_COMMAND, ID_EDIT_DELETE);
            platform::PumpMessages();
            break;
        }
        case Path::kSetsDialog:
            DeleteInListDialog(ID_SELECT_PREFSETS, IDD_SELECT_PREFSETS, kSetsDelete, t.name);
            break;
        case Path::kScenarios:
            DeleteInListDialog(ID_SELECT_SCENARIOS, kSelScenTemplate, kSelScenDelete, t.name);
            break;
        default:
            FAIL() << "not a deletion of one object";
        }
        goAhead.picks.clear();
        goAhead.scripts.clear();
        platform::PumpMessages();
        EXPECT_EQ(Find(t.kind, t.name), nullptr) << "the object was not deleted; " << Asked();
    }

    // The dialog of the command lists the objects: the one named is picked, Delete, Close.
    void DeleteInListDialog(int command, int templateId, int deleteButton, const char16_t* name) {
        goAhead.picks = {name};
        goAhead.scripts[templateId] = [this, deleteButton](CDialog& d) {
            goAhead.Pick(d);
            d.ClickButton(deleteButton);
            d.ClickButton(IDCANCEL);
        };
        EXPECT_TRUE(Command(command)) << "the menu command is greyed";
    }

    void UndoAnAddition() {
        QZSpread& w = OpenMatrix();
        const int before = theAnalysis->numalts();
        ASSERT_TRUE(Command(ID_ADD_ALTERNATIVE));
        ASSERT_EQ(theAnalysis->numalts(), before + 1);
        (void)w;
        // The window was told of the alternative; Undo, in the window the edit was made in,
        // takes it away.
        ASSERT_TRUE(Command(ID_EDIT_UNDO)) << "Undo is greyed";
        EXPECT_EQ(theAnalysis->numalts(), before);
    }

    // ---- what follows a deletion ----
    // Messages pumped, every window still open updated, painted and saved as text.
    void Exercise() {
        platform::PumpMessages();
        theMainFrame->AnalysisChanged(1, nullptr);
        platform::PumpMessages();
        for (CWnd* child : theMainFrame->Children()) {
            auto* frame = dynamic_cast<CMDIChildWnd*>(child);
            if (!frame) continue;
            const HWND handle = frame->GetSafeHwnd();
            Activate(handle);
            if (!IsOpen(handle)) continue;
            if (auto* v = dynamic_cast<CMavQZNView*>(frame->GetActiveView())) {
                view = v;
                frameWnd = frame;
                Paint();
                if (Enabled(ID_SAVE_AS_TEXT)) Command(ID_SAVE_AS_TEXT);
            }
        }
        platform::PumpMessages();
    }

    // What the user was asked, for a failure's message.
    std::string Asked() const {
        std::string out = "dialogs:";
        for (int id : goAhead.dialogs)
            out += " " + std::to_string(id);
        out += "; messages:";
        for (const std::u16string& m : goAhead.messages)
            out += " \"" + base::toUtf8(m) + "\"";
        return out;
    }

    static constexpr int kSetsDelete = 105;
    static constexpr int kSelScenTemplate = 381;
    static constexpr int kSelScenDelete = 105;

    GoAheadUser goAhead;
    platform::ServiceScope answering{{.dialogs = &goAhead}};
    std::u16string copy;
    HWND rowFrame{};
};

TEST_P(ObjectDeletion, TheWindowClosesOrGoesOnWithoutWhatWasDeleted) {
    const Case& c = GetParam();
    rowFrame = OpenRowWindow();
    ASSERT_TRUE(IsOpen(rowFrame));
    switch (c.path) {
    case Path::kFileNew:
        ASSERT_TRUE(Command(ID_FILE_NEW));
        break;
    case Path::kFileOpen:
        ASSERT_TRUE(Command(ID_FILE_OPEN));
        break;
    case Path::kUndoAddition:
        UndoAnAddition();
        break;
    default:
        Delete(*c.target, c.path);
        break;
    }
    if (HasFatalFailure()) return;
    Exercise();
    const bool replaced = c.path == Path::kFileNew || c.path == Path::kFileOpen;
    if (replaced) {
        EXPECT_FALSE(IsOpen(rowFrame)) << "a window outlived the analysis it showed";
    } else if (c.target && c.target->closes) {
        EXPECT_FALSE(IsOpen(rowFrame)) << "the window still shows what was deleted";
    } else {
        EXPECT_TRUE(IsOpen(rowFrame)) << "the window closed instead of going on";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, ObjectDeletion, ::testing::ValuesIn(Cases()), CaseName);

// The window kinds the table does not open, and why. The view base still closes each of them
// on File New and File Open and lets go of what it lists; a new window kind must join the
// table or this list.
const std::map<int, const char*>& NotInTheTable() {
    static const std::map<int, const char*> kinds = {
        {122, "the weights pane of the dynamic-sensitivity window (121)"},
        {232, "opens on a solved portfolio only; its scenario is listed by the sheet base it "
              "shares with the portfolio model (233)"},
        {231, "opens after a frontier sweep of the solver; an assessment window"},
        {234, "opens from the efficient frontier window only; an assessment window"},
        {164, "opens from an assessment window only"},
        {172, "a group question, asked from an assessment window"},
        {118, "an assessment window (AHP): the model is not edited while it is open"},
        {119, "an assessment window (direct weights)"},
        {120, "an assessment window (SMART)"},
        {160, "an assessment window (SMARTER)"},
        {161, "an assessment window (direct SUF)"},
        {175, "an assessment window (SUF)"},
        {203, "an assessment window (balance beam)"},
        {132, "an assessment window (tradeoff start)"},
        {133, "an assessment window (tradeoff review)"},
        {135, "an assessment window (tradeoff)"},
        {166, "an assessment window (interaction)"},
        {170, "an assessment window (interaction tradeoff)"},
        {171, "an assessment window (interaction tradeoff review)"},
        {167, "an assessment window (consistency)"},
        {168, "an assessment window (consistency review)"},
        {169, "an assessment window (consistency check)"},
    };
    return kinds;
}

TEST(ObjectDeletionTable, EveryWindowKindIsOpenedOrSaidWhyNot) {
    for (const WindowKindSpec& k : WindowKinds()) {
        bool listed = NotInTheTable().contains(k.id);
        for (const WindowRow& r : Rows())
            listed = listed || r.templateId == k.id;
        EXPECT_TRUE(listed) << "window kind " << k.id << " (" << base::toUtf8(k.viewClass)
                            << ") is neither in the table nor said to be left out";
    }
}

} // namespace
