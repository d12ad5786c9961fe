// Every number a window shows is what a fresh program shows once the analysis is saved and
// opened again. The car purchase is opened through File > Open with the overall goal's ranking,
// the percentage weights and the weights pane shown; the program's own commands change it (a
// goal's utility function from the hierarchy's context menu and from the pane's Organize tab,
// every weighting method by its window, measures, goals and alternatives added and deleted,
// preference sets added and switched, undo, the Weights command), while the scripted user
// answers as a user would, the redundant tradeoff picked from its list or the list escaped.
// After every step the ranking's utilities, the percentage and effective weights, and the
// pane's goal list, tree and status, as the frame's idle pass leaves them, are compared with
// what a fresh analysis reads from the saved bytes. A table of edit sequences and a seeded walk
// over the same commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/assess/AHPSpread.h"
#include "app/assess/DirectAssWin.h"
#include "app/assess/MUFSheet.h"
#include "app/assess/SmarterAss.h"
#include "app/editing/CQZGoalWin.h"
#include "app/editing/GoalBox.h"
#include "app/editing/HierarchyResources.h"
#include "app/resources/AssessDialogIds.h"
#include "app/resources/PreferenceDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/results/PctWeightsWin.h"
#include "app/shell/UiFunctions.h"
#include "app/tests/views/WindowTable.h"
#include "app/views/CQZNAssess.h"
#include "app/views/RankingShared.h"
#include "base/format.h"
#include "model/core/analysisbase.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/muf.h"
#include "platform/core/CTreeCtrl.h"
#include "platform/tests/TestSupport.h"

namespace {

using namespace windowtable;
namespace fs = std::filesystem;

// ---- what is shown ----

// A window's numbers by the name of what they belong to; the pane's goal rows, tree items
// (name and image, in tree order) and status text.
struct Shown {
    std::map<std::u16string, std::u16string> utilities;
    std::map<std::u16string, std::u16string> percentages;
    std::map<std::u16string, std::u16string> effective;
    std::vector<std::u16string> paneGoals;
    std::vector<std::u16string> tree;
    std::u16string status;
};

std::string Describe(const std::map<std::u16string, std::u16string>& values) {
    std::string out;
    for (const auto& [name, text] : values)
        out += " " + base::toUtf8(name) + "=" + base::toUtf8(text);
    return out;
}

std::string Describe(const std::vector<std::u16string>& rows) {
    std::string out;
    for (const std::u16string& row : rows)
        out += " [" + base::toUtf8(row) + "]";
    return out;
}

// The tree image the pane gives a goal of the set (0 green check, 1 red X, 2 grey, 3 blue X).
int ImageIn(tradeset& set, goal* g) {
    if (!set.hasmuf(g)) return 2;
    muf* m = g->muffor(&set);
    const int status = m ? m->status : 0;
    return status == 2 ? 0 : status == 1 ? 3 : 1;
}

void AddTreeRows(tradeset& set, goal* g, std::vector<std::u16string>& rows) {
    rows.push_back(base::format(u"%s %d", g->name(), ImageIn(set, g)));
    for (int i = 0; i < g->members.GetItemsInContainer(); ++i)
        if (member* m = g->members.mem(i); m && m->isA() == cid::goal)
            AddTreeRows(set, static_cast<goal*>(m), rows);
}

std::u16string StatusText(int status) {
    static const char16_t* const texts[] = {u"Status: Defaults Used", u"Status: Partial Assessment",
                                            u"Status: Assessment Completed"};
    return status >= 0 && status <= 2 ? texts[status] : u"";
}

// Each MUF of the set, for a failure's message: its goal, class id, status, tradeoff count
// (-1 for a kind without tradeoffs) and its members' weights.
std::string DescribeMufs(tradeset& set) {
    std::string out;
    for (int i = 0; i < set.mufs.GetItemsInContainer(); ++i) {
        muf* m = set.mufs.mu(i);
        auto* additive = dynamic_cast<addmuf*>(m);
        out += base::toUtf8(base::format(u"\n    %s: %d, status %d, tradeoffs %d;",
                                         m->mgoal ? m->mgoal->name() : u"", m->isA(), m->status,
                                         additive ? additive->trades.GetItemsInContainer() : -1));
        for (int k = 0; k < m->members.GetItemsInContainer(); ++k)
            out +=
                base::toUtf8(base::format(u" %s %.4f", m->members.mem(k)->name(), m->weights.d(k)));
    }
    return out;
}

// The preference sets the watched windows show (each window keeps the set it was opened on)
// and the goal the pane shows.
struct Watched {
    std::u16string rankingSet, weightsSet, paneGoal;
};

// What a fresh program shows of the analysis read from the file: the overall goal's ranking and
// every measure's percentage and effective weight under the sets the windows show, and the pane
// on the goal, under the current set.
Shown Reopened(const std::u16string& file, const Watched& watched) {
    Shown s;
    analysis fresh(true);
    if (!fresh.readqz(file.c_str())) return s;
    const int current = fresh.cursetidx;
    auto use = [&fresh](const std::u16string& name) {
        fresh.setcurtrades(std::max(0, fresh.tsets.getstrindex(name.c_str())), true);
        fresh.curtrades()->calcws();
    };
    use(watched.rankingSet);
    const AltRanking ranking = RankAlternatives(fresh, fresh.g(0), 0, 0);
    for (int x = 0; x < fresh.numalts(); ++x)
        s.utilities[fresh.a(x)->name()] = UtilityText(ranking.utilities[x], &fresh);
    use(watched.weightsSet);
    const std::vector<double> effective = ComputeEffectiveWeights(fresh);
    for (int i = 0; i < fresh.nummeas(); ++i) {
        measure* m = fresh.m(i);
        s.percentages[m->name()] = WeightText(m->overallweight, true, &fresh);
        s.effective[m->name()] = WeightText(effective[i], false, &fresh);
    }
    fresh.setcurtrades(current, true);
    tradeset& set = *fresh.curtrades();
    for (int i = 0; i < fresh.numgoals(); ++i)
        if (set.hasmuf(fresh.g(i))) s.paneGoals.push_back(fresh.g(i)->name());
    std::sort(s.paneGoals.begin(), s.paneGoals.end());
    AddTreeRows(set, fresh.g(0), s.tree);
    goal* shown = fresh.g(fresh.goals.getstrindex(watched.paneGoal.c_str()));
    if (!shown || !set.hasmuf(shown)) shown = fresh.g(0);
    if (muf* m = shown->muffor(&set)) s.status = StatusText(m->setstat());
    return s;
}

// ---- the steps ----

// The answer to "Select a redundant tradeoff to delete": a tradeoff's name, nothing for the
// list escaped, or any of its rows.
struct RedundantPick {
    std::u16string name;
    bool any = false;
};

struct Step {
    enum Kind {
        kHierarchyMuf, // the goal's "Add a/Has a utility function" in the hierarchy
        kOrganizeMuf,  // the goal's "Has a MUF" or "No MUF" in the pane's Organize tab
        kAssess,       // the goal's weights by the method, through its window
        kAddGoal,      // below the goal, in the hierarchy
        kAddMeasure,   // below the goal, in the hierarchy
        kDeleteMeasure,
        kAddAlternatives, // random ones, by the Edit menu
        kDeleteAlternative,
        kNewSet, // a copy of the current set when the name is given, else a fresh one
        kSwitchSet,
        kUndo,
        kWeightsCommand, // Assess > Weights, the pane shown or not
        kClosePane,      // the pane's close box
        kReopen,         // saved and opened again through File > Open
    };
    Kind kind;
    std::u16string name;   // the goal, measure, alternative or set
    std::u16string method; // for kAssess; the values typed come from the walk's generator
    RedundantPick pick = {};
    // Typed into the method's window instead of the generator's values: SMART's swings or the
    // direct weights by member, or the first pair's AHP ratio.
    std::map<std::u16string, std::u16string> typed = {};
    std::u16string ratio = {};
};

std::string Describe(const Step& s) {
    static const char* const kinds[] = {"hierarchy MUF",
                                        "organize MUF",
                                        "assess",
                                        "add goal",
                                        "add measure",
                                        "delete measure",
                                        "add alternatives",
                                        "delete alternative",
                                        "new set",
                                        "switch set",
                                        "undo",
                                        "weights command",
                                        "pane closed",
                                        "reopen"};
    std::string out = kinds[s.kind];
    if (!s.name.empty()) out += " " + base::toUtf8(s.name);
    if (!s.method.empty()) out += " by " + base::toUtf8(s.method);
    if (!s.pick.name.empty()) out += ", picking " + base::toUtf8(s.pick.name);
    if (s.pick.any) out += ", picking any";
    return out;
}

constexpr const char16_t* kSmart = u"Smart Method (swing weights)";
constexpr const char16_t* kSmarter = u"Smarter Method (rank order centroid)";
constexpr const char16_t* kDirect = u"Direct Entry (additive)";
constexpr const char16_t* kTradeoffs = u"Tradeoffs";
constexpr const char16_t* kBalance = u"Balance Beam";
constexpr const char16_t* kRatios = u"Pairwise Weight Ratios";
constexpr const char16_t* kAhp = u"Analytic Hierarchy Process (AHP)";
const std::vector<const char16_t*> kMethods = {kSmart,   kSmarter, kDirect, kTradeoffs,
                                               kBalance, kRatios,  kAhp};

class LiveEqualsReopened : public WindowTableTest {
protected:
    void SetUp() override {
        Start();
        file = base::fromUtf8((scratch.path() / "car.qzn").string());
        fs::copy_file(fs::path(QZN_EXAMPLES_DIR) / "car-purchase.qzn", scratch.path() / "car.qzn");
        goAhead.openPath = file;
        ASSERT_TRUE(Command(ID_FILE_OPEN));
        ASSERT_GT(theAnalysis->numalts(), 1) << "the example did not open; " << Asked();
        goAhead.scripts[IDD_GETNAME] = [this](CDialog& d) { AnswerPick(d); };
        goAhead.scripts[IDD_INPUT] = [this](CDialog& d) { AnswerInput(d); };
        OpenWindows();
    }

    // ---- the windows watched ----
    void OpenWindows() {
        if (!Alive(ranking)) {
            goAhead.picks = {theAnalysis->g(0)->name()};
            ASSERT_TRUE(Command(ID_RANKING_RESULTS));
            goAhead.picks.clear();
            ranking = Opened();
        }
        if (!Alive(weights)) {
            ASSERT_TRUE(Command(ID_PERCENTAGE_WEIGHTS));
            weights = Opened();
        }
        if (!Pane()->IsVisible()) ShowPane();
    }
    static bool Alive(HWND frame) { return frame && CWnd::FromHandle(frame); }
    CMavQZNView* ViewOf(HWND frame) {
        auto* f = dynamic_cast<CFrameWnd*>(CWnd::FromHandle(frame));
        return f ? dynamic_cast<CMavQZNView*>(f->GetActiveView()) : nullptr;
    }
    // The texts the window paints, as it stands.
    std::vector<std::u16string> TextsOf(HWND frame) {
        CMavQZNView* v = ViewOf(frame);
        if (!v) return {};
        view = v;
        frameWnd = v->GetParentFrame();
        return PaintedTexts();
    }
    // The window the command opens, sized once to show all it holds.
    HWND Opened() {
        CMDIChildWnd* active = theMainFrame->MDIGetActive();
        view = active ? dynamic_cast<CMavQZNView*>(active->GetActiveView()) : nullptr;
        if (!view) return HWND{};
        frameWnd = active;
        Resize(1400, 1000);
        return active->GetSafeHwnd();
    }
    MUFSheet* Pane() { return dynamic_cast<MUFSheet*>(&theMainFrame->m_wndWeightsPane); }
    void ShowPane() {
        if (!Pane()->IsVisible()) Command(ID_ASSESS_WEIGHTS);
    }

    // The columns of texts that follow the heading, as many as there are names.
    static std::map<std::u16string, std::u16string> Column(const std::vector<std::u16string>& t,
                                                           const std::vector<std::u16string>& names,
                                                           std::size_t first) {
        std::map<std::u16string, std::u16string> out;
        for (std::size_t k = 0; k < names.size() && first + k < t.size(); ++k)
            out[names[k]] = t[first + k];
        return out;
    }
    // The texts between two headings.
    static std::vector<std::u16string> Between(const std::vector<std::u16string>& t,
                                               std::u16string_view from, std::u16string_view to,
                                               std::size_t& end) {
        auto begin = std::find(t.begin(), t.end(), from);
        auto stop = begin == t.end() ? t.end() : std::find(begin + 1, t.end(), to);
        end = static_cast<std::size_t>(stop - t.begin());
        return begin == t.end() ? std::vector<std::u16string>{}
                                : std::vector<std::u16string>(begin + 1, stop);
    }

    Shown Live() {
        Shown s;
        analysis& a = *theAnalysis;
        std::size_t at = 0;
        std::vector<std::u16string> texts = TextsOf(ranking);
        std::vector<std::u16string> names =
            Between(texts, a.word(vocab::alternative), a.word(vocab::utility), at);
        s.utilities = Column(texts, names, at + 1);
        texts = TextsOf(weights);
        names = Between(texts, a.word(vocab::measure), u"Percentage", at);
        s.percentages = Column(texts, names, at + 2);
        std::size_t effectiveAt = 0;
        Between(texts, u"Percentage", u"Effective", effectiveAt);
        s.effective = Column(texts, names, effectiveAt + 2);
        MUFSheet& pane = *Pane();
        if (!pane.IsVisible()) return s;
        auto* list = pane.weights.GetDlgItemAs<CListBox>(IDC_MUF_GOALS);
        for (int row = 0; list && row < list->GetCount(); ++row)
            s.paneGoals.push_back(list->GetText(row));
        std::sort(s.paneGoals.begin(), s.paneGoals.end());
        auto* tree = pane.organize.GetDlgItemAs<CTreeCtrl>(IDC_ORGANIZE_TREE);
        AddTreeItems(*tree, tree->GetRootItem(), s.tree);
        s.status = pane.weights.GetDlgItem(IDC_WEIGHTS_STATUS)->GetWindowText();
        return s;
    }
    static void AddTreeItems(CTreeCtrl& tree, HTREEITEM item, std::vector<std::u16string>& rows) {
        for (; item; item = tree.GetNextSiblingItem(item)) {
            int image = -1, selected = -1;
            tree.GetItemImage(item, image, selected);
            rows.push_back(base::format(u"%s %d", tree.GetItemText(item), image));
            AddTreeItems(tree, tree.GetChildItem(item), rows);
        }
    }

    // Saves, reads the bytes into a fresh analysis and compares; false (with the failure
    // recorded) when a window shows another number.
    bool Check() {
        platform::PumpMessages();
        // The frame's idle pass after the step, as after every message a user's input brings.
        theMainFrame->OnUpdateCmdUIs();
        OpenWindows();
        const std::u16string saved = base::fromUtf8((scratch.path() / "check.qzn").string());
        EXPECT_TRUE(theAnalysis->saveqz(saved.c_str()));
        const Shown live = Live();
        const Shown again = Reopened(saved, {SetOf(ranking), SetOf(weights), PaneGoal()});
        bool same = true;
        auto expect = [&](bool equal, const char* what, const std::string& shown,
                          const std::string& reopened) {
            if (equal) return;
            same = false;
            ADD_FAILURE() << what << " after " << History() << "\n  shown:   " << shown
                          << "\n  reopened:" << reopened << "\n  the windows show "
                          << base::toUtf8(SetOf(ranking)) << " and " << base::toUtf8(SetOf(weights))
                          << "; the MUFs of the current set "
                          << base::toUtf8(theAnalysis->curtrades()->name()) << ":"
                          << DescribeMufs(*theAnalysis->curtrades());
        };
        expect(live.utilities == again.utilities, "the ranking", Describe(live.utilities),
               Describe(again.utilities));
        expect(live.percentages == again.percentages, "the percentage weights",
               Describe(live.percentages), Describe(again.percentages));
        expect(live.effective == again.effective, "the effective weights", Describe(live.effective),
               Describe(again.effective));
        if (Pane()->IsVisible()) {
            expect(live.paneGoals == again.paneGoals, "the pane's goals", Describe(live.paneGoals),
                   Describe(again.paneGoals));
            expect(live.tree == again.tree, "the pane's tree", Describe(live.tree),
                   Describe(again.tree));
            expect(live.status == again.status, "the pane's status", base::toUtf8(live.status),
                   base::toUtf8(again.status));
        }
        // A step the Weights command took from what a dialog left would open a window or refuse.
        for (const std::u16string& m : goAhead.messages)
            expect(m != u"Incorrect MUF type", "a message", base::toUtf8(m), "none");
        goAhead.messages.clear();
        expect(CQZNAssess::OpenAssessments() == 0 && !theAnalysis->assessing,
               "an assessment left going on", std::to_string(CQZNAssess::OpenAssessments()),
               "none");
        return same;
    }
    std::u16string SetOf(HWND frame) {
        CMavQZNView* v = ViewOf(frame);
        tradeset* set = v ? v->ViewPrefSet() : nullptr;
        return set ? set->name() : u"";
    }
    std::u16string PaneGoal() {
        goal* g = Pane()->CurrentGoal();
        return g ? g->name() : u"";
    }
    std::string History() const {
        std::string out;
        for (std::size_t i = 0; i < done.size(); ++i)
            out += "\n    " + std::to_string(i + 1) + ". " + Describe(done[i]);
        return out;
    }

    // ---- the scripted user's answers ----
    void AnswerPick(CDialog& d) {
        auto* list = d.GetDlgItemAs<CListBox>(IDC_PICK_LIST);
        if (d.GetWindowText() != u"Select a redundant tradeoff to delete") {
            goAhead.Pick(d);
            d.ClickButton(IDOK);
            return;
        }
        int row = -1;
        if (pick.any && list->GetCount() > 0) row = Random(list->GetCount() + 1) - 1;
        if (!pick.name.empty()) {
            row = list->FindStringExact(-1, pick.name);
            EXPECT_GE(row, 0) << "the redundant tradeoffs do not list " << base::toUtf8(pick.name);
        }
        if (row < 0) {
            d.ClickButton(IDCANCEL); // the list escaped
            return;
        }
        list->UserSelect(row);
        d.ClickButton(IDOK);
    }
    void AnswerInput(CDialog& d) {
        std::u16string text = input;
        if (text.empty()) text = base::format(u"%d", 1 + Random(4));
        d.GetDlgItem(IDC_INPUT_EDIT)->SetWindowText(text);
        d.ClickButton(IDOK);
    }
    int Random(int n) { return n <= 0 ? 0 : static_cast<int>(generator() % n); }

    // ---- the steps ----
    void Run(const Step& s) {
        done.push_back(s);
        pick = s.pick;
        switch (s.kind) {
        case Step::kHierarchyMuf:
            if (SelectInHierarchy(s.name)) Command(ID_HAS_UTILITY_FUNCTION);
            break;
        case Step::kOrganizeMuf:
            ToggleInOrganize(s.name);
            break;
        case Step::kAssess:
            Assess(s);
            break;
        case Step::kAddGoal:
            if (SelectInHierarchy(s.name)) Command(ID_ADD_GOAL);
            break;
        case Step::kAddMeasure:
            if (SelectInHierarchy(s.name)) Command(ID_ADD_MEASURE);
            break;
        case Step::kDeleteMeasure:
            DeleteByEditMenu(IDC_CHOOSE_MEASURE, s.name);
            break;
        case Step::kAddAlternatives:
            input = u"2";
            Command(ID_RANDOM_ALTERNATIVES);
            break;
        case Step::kDeleteAlternative:
            DeleteByEditMenu(IDC_CHOOSE_ALTERNATIVE, s.name);
            break;
        case Step::kNewSet:
            NewSet(SetName(s.name));
            break;
        case Step::kSwitchSet:
            SwitchSet(SetName(s.name));
            break;
        case Step::kUndo:
            Command(ID_EDIT_UNDO);
            break;
        case Step::kWeightsCommand:
            Command(ID_ASSESS_WEIGHTS);
            break;
        case Step::kClosePane:
            if (Pane()->IsVisible()) Pane()->OnPressCloseButton();
            break;
        case Step::kReopen:
            Reopen();
            break;
        }
        input.clear();
        platform::PumpMessages();
    }

    // The hierarchy window, opened once and brought to the front, with the object's box
    // clicked; false when it shows no such object.
    bool SelectInHierarchy(const std::u16string& name) {
        if (!Alive(hierarchy)) {
            OpenHierarchy();
            hierarchy = frameWnd->GetSafeHwnd();
        }
        Activate(hierarchy);
        auto* w = dynamic_cast<CQZGoalWin*>(ViewOf(hierarchy));
        view = w;
        frameWnd = w->GetParentFrame();
        Resize(1600, 1200);
        namedclass* o = Find(Kind::kGoal, name);
        if (!o) o = Find(Kind::kMeasure, name);
        GoalBox* box = o ? w->FindBox(o) : nullptr;
        if (!box) return false;
        Click(ClientOf(box->x, box->y));
        return w->selectedObject == o;
    }

    void ToggleInOrganize(const std::u16string& name) {
        ShowPane();
        MUFSheet& pane = *Pane();
        pane.tabs.SetActiveTab(1); // "Organize/Review"
        platform::PumpMessages();
        auto* tree = pane.organize.GetDlgItemAs<CTreeCtrl>(IDC_ORGANIZE_TREE);
        HTREEITEM item = FindItem(*tree, tree->GetRootItem(), name);
        ASSERT_NE(item, nullptr) << "the pane's tree does not show " << base::toUtf8(name);
        tree->UserSelect(item);
        platform::PumpMessages();
        const bool has = pane.organize.IsDlgButtonChecked(IDC_ORGANIZE_HAS_MUF);
        pane.organize.ClickButton(has ? IDC_ORGANIZE_NO_MUF : IDC_ORGANIZE_HAS_MUF);
    }
    static HTREEITEM FindItem(CTreeCtrl& tree, HTREEITEM item, const std::u16string& name) {
        for (; item; item = tree.GetNextSiblingItem(item)) {
            if (tree.GetItemText(item) == name) return item;
            if (HTREEITEM below = FindItem(tree, tree.GetChildItem(item), name)) return below;
        }
        return nullptr;
    }

    // The goal and the method picked in the pane's Weights tab, Assess, and the window the
    // method opens answered with values from the generator.
    void Assess(const Step& s) {
        assessed = false;
        const std::u16string& goalName = s.name;
        const std::u16string& method = s.method;
        ShowPane();
        MUFSheet& pane = *Pane();
        pane.tabs.SetActiveTab(0); // "Weights"
        platform::PumpMessages();
        auto* goals = pane.weights.GetDlgItemAs<CListBox>(IDC_MUF_GOALS);
        const int row = goals->FindStringExact(-1, goalName);
        ASSERT_GE(row, 0) << "the weights pane does not list " << base::toUtf8(goalName)
                          << "; it lists" << Describe(Live().paneGoals);
        goals->UserSelect(row);
        platform::PumpMessages();
        auto* methods = pane.weights.GetDlgItemAs<CListBox>(IDC_WEIGHTS_METHODS);
        methods->UserSelect(methods->FindStringExact(-1, method));
        platform::PumpMessages();
        goAhead.scripts[IDD_TRADEOFF_PAIRS] = [this, method](CDialog& d) {
            // Ratios: a new pair while one is needed, then done; tradeoffs: done.
            CWnd* assess = d.GetDlgItem(IDC_TRADEOFF_ASSESS);
            if (method == kRatios && assess && assess->IsWindowEnabled() && ratiosAsked++ < 6)
                d.ClickButton(IDC_TRADEOFF_ASSESS);
            if (!d.IsEnded()) d.ClickButton(IDOK);
        };
        ratiosAsked = 0;
        theMainFrame->lastView = nullptr;
        const std::size_t dialogsBefore = goAhead.dialogs.size();
        pane.weights.ClickButton(IDC_WEIGHTS_ASSESS);
        platform::PumpMessages();
        assessed = theMainFrame->lastView != nullptr ||
                   std::count(goAhead.dialogs.begin() + dialogsBefore, goAhead.dialogs.end(),
                              IDD_TRADEOFF_PAIRS) > 0;
        goAhead.scripts.erase(IDD_TRADEOFF_PAIRS);
        AnswerWindow(s);
    }
    void AnswerWindow(const Step& s) {
        auto* opened = dynamic_cast<CMavQZNView*>(theMainFrame->lastView);
        if (!opened || !CWnd::FromHandle(opened->GetSafeHwnd())) return;
        view = opened;
        frameWnd = opened->GetParentFrame();
        const HWND frame = frameWnd->GetSafeHwnd();
        Resize(1200, 900);
        if (auto* ahp = dynamic_cast<AHPSpread*>(opened)) {
            for (int r = 0; r < ahp->n; ++r)
                for (int c = r + 1; c < ahp->n; ++c)
                    if (!s.ratio.empty() ? r == 0 && c == 1 : Random(3) > 0)
                        ahp->grid.EditCellText(
                            c, r, s.ratio.empty() ? base::format(u"%d", 1 + Random(5)) : s.ratio);
            Command(ID_AHP_DONE);
        } else if (auto* smarter = dynamic_cast<SmarterAss*>(opened)) {
            for (int k = Random(smarter->n); k > 0; --k) {
                smarter->SelectRow(Random(smarter->n));
                Command(SmarterAss::kImprove);
            }
            Command(DirectAssWin::kDone);
            Command(DirectAssWin::kOK);
        } else if (auto* direct = dynamic_cast<DirectAssWin*>(opened)) {
            // SMART swings and direct weights alike: one member at the top, the others below.
            const int top = Random(direct->Rows());
            for (int row = 0; row < direct->Rows() && s.typed.empty(); ++row)
                platform::testing::TypeOver(*direct->edits[static_cast<std::size_t>(row)],
                                            row == top ? u"100"
                                                       : base::format(u"%d", 10 * (1 + Random(9))));
            TypeByMember(*direct, s.typed);
            Command(DirectAssWin::kDone);
            Command(DirectAssWin::kOK);
        } else {
            Command(ID_SUF_DONE); // the balance beam
        }
        platform::PumpMessages();
        if (CWnd* still = CWnd::FromHandle(frame)) still->SendMessage(WM_CLOSE);
        platform::PumpMessages();
    }
    // SMART's and the direct entry's boxes by the member they stand for.
    static void TypeByMember(DirectAssWin& w,
                             const std::map<std::u16string, std::u16string>& typed) {
        for (int row = 0; row < w.Rows(); ++row) {
            member* m = w.assessedMuf->members.mem(w.MemberOfRow(row));
            if (auto it = typed.find(m->name()); it != typed.end())
                platform::testing::TypeOver(*w.edits[static_cast<std::size_t>(row)], it->second);
        }
    }

    void DeleteByEditMenu(int kindButton, const std::u16string& name) {
        goAhead.scripts[IDD_OBJECT_CHOOSER] = [kindButton](CDialog& d) {
            d.CheckRadioButton(IDC_CHOOSE_ALTERNATIVE, IDC_CHOOSE_PREFSET, kindButton);
            d.ClickButton(IDOK);
        };
        goAhead.picks = {name};
        Activate(ranking);
        Command(ID_EDIT_DELETE);
        goAhead.picks.clear();
        goAhead.scripts.erase(IDD_OBJECT_CHOOSER);
    }

    // A set named in a sequence by its place ("#0" the example's own).
    static std::u16string SetName(const std::u16string& name) {
        if (name.size() < 2 || name[0] != u'#') return name;
        tradeset* set = theAnalysis->tset(name[1] - u'0');
        return set ? set->name() : u"";
    }
    // Preference Sets: Add, copying the named set or none; the new set becomes current.
    void NewSet(const std::u16string& copyOf) {
        goAhead.scripts[IDD_SELECT_PREFSETS] = [](CDialog& d) {
            d.ClickButton(IDC_PREFSETS_ADD);
            if (!d.IsEnded()) d.ClickButton(IDOK);
        };
        goAhead.answers[u"Copy from an existing preference set?"] = copyOf.empty() ? IDNO : IDYES;
        goAhead.picks = {copyOf};
        Command(ID_SELECT_PREFSETS);
        goAhead.picks.clear();
        goAhead.answers.clear();
        goAhead.scripts.erase(IDD_SELECT_PREFSETS);
    }
    void SwitchSet(const std::u16string& name) {
        goAhead.picks = {name};
        Command(ID_SELECT_PREFSETS);
        goAhead.picks.clear();
    }

    // Saved under a new name (the program takes the open file's own name as the open
    // document) and opened through File > Open.
    void Reopen() {
        const std::u16string next = base::fromUtf8(
            (scratch.path() / ("again" + std::to_string(++reopened) + ".qzn")).string());
        ASSERT_TRUE(theAnalysis->saveqz(next.c_str()));
        theCurrentDoc->SetModifiedFlag(false);
        goAhead.openPath = next;
        ASSERT_TRUE(Command(ID_FILE_OPEN));
        hierarchy = ranking = weights = HWND{};
        OpenWindows();
    }

    // What a sequence's step must have done, so that no sequence passes by doing nothing.
    struct Before {
        int goals, measures, alternatives, sets;
        bool hadMuf;
    };
    Before Take(const Step& s) {
        analysis& a = *theAnalysis;
        goal* g = a.g(a.goals.getstrindex(s.name.c_str()));
        return {a.numgoals(), a.nummeas(), a.numalts(), a.numtradesets(),
                g && a.curtrades()->hasmuf(g)};
    }
    void ExpectDone(const Step& s, const Before& b) {
        analysis& a = *theAnalysis;
        goal* g = a.g(a.goals.getstrindex(s.name.c_str()));
        const std::string step = Describe(s);
        switch (s.kind) {
        case Step::kHierarchyMuf:
        case Step::kOrganizeMuf:
            EXPECT_NE(g && a.curtrades()->hasmuf(g), b.hadMuf) << step;
            break;
        case Step::kAssess:
            EXPECT_TRUE(assessed) << step << ": no window or dialog of the method came";
            break;
        case Step::kAddGoal:
            EXPECT_EQ(a.numgoals(), b.goals + 1) << step;
            break;
        case Step::kAddMeasure:
        case Step::kDeleteMeasure:
            EXPECT_EQ(a.nummeas(), b.measures + (s.kind == Step::kAddMeasure ? 1 : -1)) << step;
            break;
        case Step::kAddAlternatives:
        case Step::kDeleteAlternative:
            EXPECT_EQ(a.numalts(), b.alternatives + (s.kind == Step::kAddAlternatives ? 2 : -1))
                << step;
            break;
        case Step::kNewSet:
            EXPECT_EQ(a.numtradesets(), b.sets + 1) << step;
            break;
        case Step::kSwitchSet:
            EXPECT_EQ(std::u16string(a.curtrades()->name()), SetName(s.name)) << step;
            break;
        case Step::kWeightsCommand:
        case Step::kClosePane:
            EXPECT_EQ(Pane()->IsVisible(), s.kind == Step::kWeightsCommand) << step;
            break;
        case Step::kUndo:
        case Step::kReopen:
            break;
        }
    }

    void RunAll(const std::vector<Step>& steps) {
        ASSERT_TRUE(Check()) << "as opened";
        for (const Step& s : steps) {
            const Before before = Take(s);
            Run(s);
            ExpectDone(s, before);
            if (!Check()) return;
        }
    }

    std::u16string file;
    HWND ranking{}, weights{}, hierarchy{};
    std::vector<Step> done;
    RedundantPick pick;
    std::u16string input;
    int ratiosAsked = 0;
    bool assessed = false; // the last Assess opened the method's window or dialog
    int reopened = 0;
    std::mt19937 generator{20240611};
};

// ---- a table of edit sequences ----

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

using S = Step;

// Costs loses its MUF; the overall goal's swings, then its tradeoffs from them; saved and
// opened again; Costs gains a MUF again, which makes two tradeoffs redundant.
std::vector<Step> TradeoffsFromComfort(RedundantPick pick) {
    return {{S::kHierarchyMuf, u"Costs"},
            {S::kAssess, u"OVERALL", kSmart, {}, {{u"Price", u"90"}, {u"Comfort", u"100"}}},
            {S::kAssess, u"OVERALL", kTradeoffs},
            {S::kReopen},
            {S::kHierarchyMuf, u"Costs", u"", pick}};
}

std::vector<Sequence> Sequences() {
    std::vector<Sequence> table;
    const Step ahpOnCosts{S::kAssess, u"Costs", kAhp, {}, {}, u"3"};
    std::vector<Step> steps = TradeoffsFromComfort({u"Comfort vs. Running cost"});
    steps.push_back(ahpOnCosts);
    table.push_back({"AhpOnANewMufAfterARedundantTradeoffIsPicked", steps});
    steps = TradeoffsFromComfort({u"Comfort vs. Price"});
    steps.push_back(ahpOnCosts);
    table.push_back({"AhpAfterTheOtherTradeoffIsPicked", steps});
    steps = TradeoffsFromComfort({});
    steps.push_back({S::kWeightsCommand});
    steps.push_back({S::kClosePane});
    steps.push_back({S::kWeightsCommand});
    steps.push_back(ahpOnCosts);
    table.push_back({"TheRedundantListEscapedAndThePaneHiddenAndShown", steps});
    steps = TradeoffsFromComfort({u"Comfort vs. Running cost"});
    steps.push_back({S::kOrganizeMuf, u"Costs"});
    steps.push_back({S::kOrganizeMuf, u"Costs", u"", {u"", true}});
    steps.push_back({S::kUndo});
    table.push_back({"TheOrganizeTabTakesTheMufAwayAndGivesItBack", steps});
    // Every method on a goal's new MUF, first and then followed by the next one.
    for (std::size_t i = 0; i < kMethods.size(); ++i) {
        table.push_back({nullptr,
                         {{S::kHierarchyMuf, u"Costs"},
                          {S::kHierarchyMuf, u"Costs"},
                          {S::kAssess, u"Costs", kMethods[i]},
                          {S::kAssess, u"Costs", kMethods[(i + 1) % kMethods.size()]},
                          {S::kAssess, u"OVERALL", kMethods[(i + 3) % kMethods.size()]}}});
    }
    table.push_back({"MeasuresGoalsAndAlternativesComeAndGo",
                     {{S::kAssess, u"OVERALL", kAhp},
                      {S::kAddGoal, u"OVERALL"},
                      {S::kAddMeasure, u"NEW GOAL"},
                      {S::kHierarchyMuf, u"NEW GOAL"},
                      {S::kAddMeasure, u"Costs"},
                      {S::kAssess, u"Costs", kBalance},
                      {S::kAddAlternatives},
                      {S::kDeleteAlternative, u"City car"},
                      {S::kDeleteMeasure, u"Price"},
                      {S::kUndo}}});
    // A fresh set gives Costs no MUF of its own; a copy takes the one the set has.
    table.push_back({"PreferenceSetsAddedAndSwitched",
                     {{S::kNewSet},
                      {S::kHierarchyMuf, u"Costs"},
                      {S::kAssess, u"Costs", kDirect},
                      {S::kNewSet, u"#1"},
                      {S::kAssess, u"Costs", kSmarter},
                      {S::kSwitchSet, u"#0"},
                      {S::kOrganizeMuf, u"Costs"},
                      {S::kSwitchSet, u"#2"},
                      {S::kUndo}}});
    // A ratio MUF lends the set copies of its ratios; a measure they name is deleted.
    table.push_back({"RatiosThenAMeasureTheyNameDeleted",
                     {{S::kAssess, u"OVERALL", kRatios},
                      {S::kDeleteMeasure, u"Comfort"},
                      {S::kAssess, u"OVERALL", kRatios}}});
    // Costs gets its MUF back after NEW GOAL: the set lists it second, at NEW GOAL's index.
    table.push_back({"BalanceBeamOnAGoalListedAfterAnother",
                     {{S::kAddGoal, u"OVERALL"},
                      {S::kAddMeasure, u"NEW GOAL"},
                      {S::kAddMeasure, u"NEW GOAL"},
                      {S::kHierarchyMuf, u"Costs"},
                      {S::kHierarchyMuf, u"NEW GOAL"},
                      {S::kHierarchyMuf, u"Costs"},
                      {S::kAssess, u"Costs", kBalance},
                      {S::kAssess, u"NEW GOAL", kSmart}}});
    return table;
}

class EditSequences : public LiveEqualsReopened, public ::testing::WithParamInterface<Sequence> {};

TEST_P(EditSequences, EveryNumberShownIsTheReopenedOne) {
    RunAll(GetParam().steps);
}

// The method rows are named after their two methods' first words.
std::string SequenceName(const ::testing::TestParamInfo<Sequence>& info) {
    if (info.param.name) return info.param.name;
    auto word = [](const std::u16string& method) {
        return base::toUtf8(method.substr(0, method.find(u' ')));
    };
    return word(info.param.steps[2].method) + "Then" + word(info.param.steps[3].method);
}

INSTANTIATE_TEST_SUITE_P(Table, EditSequences, ::testing::ValuesIn(Sequences()), SequenceName);

// ---- a method handed to tradeoffs ----

// The weights a method gave a goal come back to the last digits when the goal's weights are
// then assessed by tradeoffs: the tradeoffs they imply are exact, so every effective weight, and
// with them the ranking, stays where it was.
struct Handed {
    const char16_t* goal;
    const char16_t* method;
};

class HandedToTradeoffs : public LiveEqualsReopened, public ::testing::WithParamInterface<Handed> {
protected:
    std::vector<double> Weights() {
        std::vector<double> out = ComputeEffectiveWeights(*theAnalysis);
        for (double& w : out)
            w /= 100; // percentages
        for (int i = 0; i < theAnalysis->nummeas(); ++i)
            out.push_back(theAnalysis->m(i)->overallweight);
        return out;
    }
};

TEST_P(HandedToTradeoffs, KeepsEveryEffectiveWeight) {
    const Handed& h = GetParam();
    Run({S::kAssess, h.goal, h.method});
    ASSERT_TRUE(assessed) << "no window or dialog of the method came";
    const std::vector<double> before = Weights();
    Run({S::kAssess, h.goal, kTradeoffs});
    ASSERT_TRUE(assessed) << "no tradeoff dialog came";
    goal* g = theAnalysis->g(theAnalysis->goals.getstrindex(h.goal));
    muf* m = g ? g->muffor(theAnalysis->curtrades()) : nullptr;
    ASSERT_TRUE(m && m->isA() == cid::addmuf && m->status == 2)
        << DescribeMufs(*theAnalysis->curtrades());
    const std::vector<double> after = Weights();
    ASSERT_EQ(after.size(), before.size());
    const int n = theAnalysis->nummeas();
    for (int i = 0; i < n; ++i) {
        const std::string name = base::toUtf8(theAnalysis->m(i)->name());
        EXPECT_NEAR(after[i], before[i], 1e-9) << name << "'s effective weight";
        EXPECT_NEAR(after[n + i], before[n + i], 1e-9) << name << "'s weight";
    }
    EXPECT_TRUE(Check());
}

std::vector<Handed> Handings() {
    std::vector<Handed> out;
    for (const char16_t* goal : {u"OVERALL", u"Costs"})
        for (const char16_t* method : {kSmarter, kSmart, kBalance, kDirect, kAhp, kRatios})
            out.push_back({goal, method});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Methods, HandedToTradeoffs, ::testing::ValuesIn(Handings()),
                         [](const ::testing::TestParamInfo<Handed>& info) {
                             std::u16string method = info.param.method;
                             return base::toUtf8(info.param.goal) + "By" +
                                    base::toUtf8(method.substr(0, method.find(u' ')));
                         });

// ---- a seeded walk ----

TEST_F(LiveEqualsReopened, ASeededWalkOverTheSameCommands) {
    ASSERT_TRUE(Check()) << "as opened";
    for (int stepNo = 0; stepNo < 240; ++stepNo) {
        analysis& a = *theAnalysis;
        Step s{static_cast<Step::Kind>(Random(Step::kReopen + 1))};
        switch (s.kind) {
        case Step::kHierarchyMuf:
        case Step::kOrganizeMuf:
            if (a.numgoals() < 2) continue;
            s.name = a.g(1 + Random(a.numgoals() - 1))->name();
            s.pick.any = true;
            break;
        case Step::kAssess: {
            std::vector<std::u16string> own;
            for (int i = 0; i < a.numgoals(); ++i)
                if (a.curtrades()->hasmuf(a.g(i))) own.push_back(a.g(i)->name());
            s.name = own[static_cast<std::size_t>(Random(static_cast<int>(own.size())))];
            s.method = kMethods[static_cast<std::size_t>(Random(7))];
            break;
        }
        case Step::kAddGoal:
            if (a.numgoals() > 5) continue;
            s.name = a.g(Random(a.numgoals()))->name();
            break;
        case Step::kAddMeasure:
            if (a.nummeas() > 9) continue;
            s.name = a.g(Random(a.numgoals()))->name();
            break;
        case Step::kDeleteMeasure:
            if (a.nummeas() < 4) continue;
            s.name = a.m(Random(a.nummeas()))->name();
            break;
        case Step::kAddAlternatives:
            if (a.numalts() > 9) continue;
            break;
        case Step::kDeleteAlternative:
            if (a.numalts() < 4) continue;
            s.name = a.a(Random(a.numalts()))->name();
            break;
        case Step::kNewSet:
            if (a.numtradesets() > 3) continue;
            if (Random(2)) s.name = a.curtrades()->name();
            break;
        case Step::kSwitchSet:
            s.name = a.tset(Random(a.numtradesets()))->name();
            break;
        case Step::kReopen:
            if (Random(4)) continue;
            break;
        default:
            break;
        }
        Run(s);
        if (!Check()) return;
    }
}

} // namespace
