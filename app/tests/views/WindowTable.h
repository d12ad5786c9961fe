// The window kinds as the user opens them, for the tests that open every window: one row per
// kind with its menu command, its template, the names its dialogs are given, the objects it shows
// and the example it opens on; the scripted user who picks those names and goes ahead; and the
// fixture that opens a row's window. The deletion table deletes what each window shows; the
// looking table only looks and checks that nothing changed.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "app/editing/CQZGoalWin.h"
#include "app/editing/GoalBox.h"
#include "app/program/WindowKinds.h"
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
#include "platform/core/CEdit.h"
#include "platform/core/CListBox.h"
#include "platform/core/CPropertySheet.h"
#include "platform/core/MessageQueue.h"

namespace windowtable {

enum class Kind { kAlternative, kMeasure, kCategory, kGoal, kSet, kScenario };

inline const char* KindName(Kind k) {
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

// The site selection: goals Economics (Land cost with categories Purchase and Site
// preparation, Grants) and Location (Access, Workforce), Environmental impact; sites North
// harbour, Airport park, River meadows, Old brickworks; sets Board, Community, Finance.
inline const std::vector<WindowRow>& Rows() {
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

// The window kinds the table does not open, and why. The view base still closes each of them
// on File New and File Open and lets go of what it lists; a new window kind must join the
// table or this list.
inline const std::map<int, const char*>& NotInTheTable() {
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

// A list shows an object by its name, or by its long name (the name, a blank and what it is).
inline bool NameMatches(std::u16string_view text, std::u16string_view name) {
    return text == name ||
           (text.size() > name.size() && text.starts_with(name) && text[name.size()] == u' ');
}

// The row as a user who only looks opens it: choosing another scenario than the current one
// makes it current, which is a change the user asks for, so the current one is chosen.
inline WindowRow LookingAt(const WindowRow& row) {
    WindowRow looking = row;
    Scenario* current = theAnalysis->scen(theAnalysis->curscen);
    if (!current) return looking;
    for (const char16_t*& pick : looking.picks)
        for (int i = 0; theAnalysis->scen(i); ++i)
            if (theAnalysis->scen(i)->namestr() == pick) pick = current->namestr().c_str();
    return looking;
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
    // Questions given an answer of their own, by their text.
    std::map<std::u16string, int> answers;
    std::u16string openPath, savePath;
    std::vector<std::u16string> messages;
    std::vector<int> dialogs;
    // The user who backs out instead: every dialog without a script, property sheet, file
    // dialog and question is cancelled.
    bool cancelling = false;
    // The user who passes through every box of a dialog, and of every page of a property sheet,
    // before OK, typing nothing.
    bool visiting = false;

    // Every edit box of the dialog that is shown and enabled takes the keyboard in turn, as Tab
    // or a click gives it, and the last one loses it again; the dialog hears each one left.
    static void VisitBoxes(CWnd& dialog) {
        std::vector<HWND> boxes;
        for (CWnd* child : dialog.Children())
            if (dynamic_cast<CEdit*>(child) && child->IsWindowVisible() && child->IsWindowEnabled())
                boxes.push_back(child->GetSafeHwnd());
        for (HWND h : boxes) {
            if (CWnd* box = CWnd::FromHandle(h)) box->SetFocus();
            platform::PumpMessages();
        }
        if (CWnd::FromHandle(dialog.GetSafeHwnd()) == &dialog) dialog.SetFocus();
        platform::PumpMessages();
    }

    int MessageBox(const platform::MessageBoxRequest& r) override {
        messages.push_back(r.text);
        if (auto it = answers.find(r.text); it != answers.end()) return it->second;
        const std::vector<int> buttons = platform::MessageBoxButtons(r.type);
        auto has = [&](int b) {
            return std::find(buttons.begin(), buttons.end(), b) != buttons.end();
        };
        if (cancelling && has(IDCANCEL)) return IDCANCEL;
        if (cancelling && has(IDNO)) return IDNO;
        if (r.text.starts_with(u"Save changes") && has(IDNO)) return IDNO;
        if (r.text.starts_with(u"Draw Histogram") && has(IDNO)) return IDNO;
        if (has(IDYES)) return IDYES;
        if (has(IDOK)) return IDOK;
        return buttons.empty() ? IDOK : buttons.front();
    }
    bool FileDialog(platform::FileDialogRequest& r) override {
        if (cancelling) return false;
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
        } else if (cancelling) {
            if (d.GetDlgItem(IDCANCEL)) d.ClickButton(IDCANCEL);
            if (alive()) d.EndDialog(IDCANCEL);
        } else {
            Pick(d);
            for (const auto& [id, on] : checks)
                if (d.GetDlgItem(id)) d.CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
            if (button && d.GetDlgItem(button)) {
                d.ClickButton(std::exchange(button, 0));
                if (alive()) platform::PumpMessages();
            }
            if (visiting && alive()) VisitBoxes(d);
            if (alive()) d.ClickButton(IDOK);
        }
        if (alive()) platform::PumpMessages();
        if (alive()) d.ClickButton(IDOK);
        if (alive()) d.EndDialog(IDCANCEL);
    }
    void RunModal(CPropertySheet& s) override {
        const HWND self = s.GetSafeHwnd();
        if (visiting && !cancelling) {
            for (int page = 0; page < s.GetPageCount(); ++page) {
                if (!s.SetActivePage(page)) continue;
                platform::PumpMessages();
                if (CPropertyPage* shown = s.GetActivePage()) VisitBoxes(*shown);
            }
        }
        s.PressButton(cancelling ? PSBTN_CANCEL : PSBTN_OK);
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

// Opens the table's windows on the examples while the go-ahead user answers.
class WindowTableTest : public viewtest::ViewHarness {
protected:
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
    // The object's box in the hierarchy clicked, as the user selects it.
    void SelectNode(CQZGoalWin& w, namedclass* o) {
        GoalBox* box = w.FindBox(o);
        ASSERT_NE(box, nullptr) << "the hierarchy shows no box for the object";
        Click(ClientOf(box->x, box->y));
        ASSERT_EQ(w.selectedObject, o);
    }
    // The object's heading in the matrix made the current cell.
    void SelectHeading(QZSpread& w, namedclass* o) {
        const bool column = o->isA() != cid::alter;
        const int at = w.FindObjectRow(o, column);
        ASSERT_GE(at, 0) << "the matrix shows no heading for the object";
        w.grid.GotoCell(column ? at : -1, column ? -1 : at);
    }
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
    HWND OpenRowWindow(const WindowRow& row) {
        CMDIChildWnd* previous = theMainFrame->MDIGetActive();
        const HWND before = previous ? previous->GetSafeHwnd() : HWND{};
        goAhead.picks.assign(row.picks.begin(), row.picks.end());
        goAhead.checks = row.checks;
        goAhead.button = row.button;
        EXPECT_TRUE(Command(row.command)) << "the menu command is greyed";
        goAhead.picks.clear();
        goAhead.checks.clear();
        goAhead.button = 0;
        CMDIChildWnd* active = theMainFrame->MDIGetActive();
        CView* opened = active ? active->GetActiveView() : nullptr;
        auto* graphic = dynamic_cast<CMavQZNView*>(opened);
        EXPECT_NE(graphic, nullptr) << "no window opened; " << Asked();
        if (!graphic) return HWND{};
        EXPECT_NE(active->GetSafeHwnd(), before) << "the command opened no new window";
        // The dynamic-sensitivity frame's active pane may be its weights pane.
        EXPECT_TRUE(IsOfTemplate(*graphic, row.templateId) ||
                    (row.templateId == IDR_DYNAMIC_SENSITIVITY &&
                     IsOfTemplate(*graphic, IDR_DYNAMIC_SENSITIVITY_WEIGHTS)))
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

    GoAheadUser goAhead;
    platform::ServiceScope answering{{.dialogs = &goAhead}};
};

} // namespace windowtable
