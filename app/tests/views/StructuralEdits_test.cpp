// An edit changes only what it names. Every way a member joins or leaves a goal's MUF, made
// through the program's own commands: the goals hierarchy's Add Measure, Add Goal, Insert, Cut
// and Paste (measures, goals with and without a MUF of their own, categories), the weights
// pane's Organize tab, the tree window's Promote (a measure to a goal, a goal to a measure, a
// category to a measure) and its alternatives' Add, Cut, Paste and Delete, Edit > Add... (a
// measure, new or copied, a goal, an alternative), and the data matrix's Add Measure, Add
// Alternative, and Cut, Paste and Delete of an alternative's row; and the edits that move
// levels only: a category deleted or added, a level typed in the data matrix. On the examples,
// on copies of them weighted by every method, and on copies whose SUFs are all of one kind.
// Afterwards, in every MUF of every preference set, the members that were there keep their
// weights in proportion to each other; a member that joins gets what its method gives a new
// member; every alternative that was there keeps its utility on every measure; the balance
// beam's bounds give the scores it holds; the saved file opened again gives every number the
// program holds; and every preference set made current shows the numbers held for it, as the
// saved file does opened again with that set made current. Where a method's own rule moves
// other numbers, the case names the rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/assess/MUFSheet.h"
#include "app/editing/CMyTreeCtrl.h"
#include "app/editing/HierarchyResources.h"
#include "app/editing/TreeWnd.h"
#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/tests/views/MethodFiles.h"
#include "app/tests/views/PassingThrough.h"
#include "app/tests/views/WindowTable.h"
#include "base/format.h"
#include "model/core/category.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/trade.h"
#include "platform/core/CTreeCtrl.h"

namespace structural {

using namespace windowtable;
using methodfiles::Method;
using methodfiles::SufKind;

std::string Text(std::u16string_view s) {
    return base::toUtf8(std::u16string(s));
}

// ---- what the analysis holds ----

struct MufWeights {
    int classId = 0;
    std::vector<std::u16string> members;
    std::vector<double> weights;
    double Of(const std::u16string& name) const {
        auto at = std::find(members.begin(), members.end(), name);
        return at == members.end() ? -1.0 : weights[static_cast<std::size_t>(at - members.begin())];
    }
    bool Has(const std::u16string& name) const {
        return std::find(members.begin(), members.end(), name) != members.end();
    }
};

struct SetState {
    std::map<std::u16string, MufWeights> mufs; // by goal
    std::map<std::u16string, double> overall;  // by measure: its share of the overall goal
    // By measure and alternative: the utility, and the measure's SUF class.
    std::map<std::u16string, std::map<std::u16string, double>> utilities;
    std::map<std::u16string, int> sufs;
    // The balance beams whose bounds do not give the scores they hold, and by measure the
    // alternatives its balance beam does not score.
    std::vector<std::u16string> beamsAdrift;
    std::map<std::u16string, std::set<std::u16string>> unscored;
    // By goal: the measures below it (a goal member weighs what they weigh).
    std::map<std::u16string, std::set<std::u16string>> below;
    // The tradeoffs of the tradeoff and ratio MUFs: the MUF's goal, the two measures and the
    // two MUF members they stand for.
    struct Tradeoff {
        std::u16string goal, mem1, mem2, mufmem1, mufmem2;
    };
    std::vector<Tradeoff> tradeoffs;
};
using State = std::vector<SetState>;

// The shares of the overall goal, as the set's allocation gives them.
void Allocate(tradeset* t, muf* m, double share, std::map<std::u16string, double>& out,
              int depth = 0) {
    if (!m || depth > 50) return;
    double sum = 0.0;
    for (int i = 0; i < m->weights.GetItemsInContainer(); ++i)
        sum += m->weights.d(i);
    const double s = m->k == 0.0 || sum == 0.0 ? 1.0 : sum;
    for (int i = 0; i < m->members.GetItemsInContainer(); ++i) {
        member* x = m->members.mem(i);
        const double w = m->weights.d(i) * share / s;
        if (x->isA() == cid::goal && t->hasmuf(static_cast<goal*>(x)))
            Allocate(t, static_cast<goal*>(x)->muffor(t), w, out, depth + 1);
        else
            out[x->name()] += w;
    }
}

// Whether the beam's bounds, scored again, give the scores it holds, in proportion.
bool BoundsGiveTheScores(BoundSet& held) {
    std::unique_ptr<BoundSet> again(held.dup());
    again->calcScores();
    const int n = held.scores.GetItemsInContainer();
    if (again->scores.GetItemsInContainer() != n) return false;
    double ratio = 0.0;
    for (int i = 0; i < n; ++i) {
        const double was = held.scores.d(i), is = again->scores.d(i);
        if ((was > 0) != (is > 0)) return false;
        if (!(was > 0)) continue;
        if (ratio == 0.0) ratio = is / was;
        if (std::abs(is - ratio * was) > 1e-12 * is) return false;
    }
    return true;
}

State Take(analysis& a) {
    State state;
    for (int s = 0; s < a.numtradesets(); ++s) {
        tradeset* t = a.tset(s);
        SetState& set = state.emplace_back();
        for (int i = 0; i < t->mufs.GetItemsInContainer(); ++i) {
            muf* m = t->mufs.mu(i);
            MufWeights& w = set.mufs[m->mgoal ? m->mgoal->name() : u"?"];
            w.classId = m->isA();
            for (int k = 0; k < m->members.GetItemsInContainer(); ++k) {
                w.members.push_back(m->members.mem(k)->name());
                w.weights.push_back(m->weights.d(k));
            }
            if (auto* beam = dynamic_cast<BalanceMUF*>(m); beam && m->status > 0)
                if (!BoundsGiveTheScores(*beam->bset)) set.beamsAdrift.push_back(m->mgoal->name());
            if (auto* additive = dynamic_cast<addmuf*>(m))
                for (int k = 0; k < additive->trades.GetItemsInContainer(); ++k) {
                    trade* x = additive->trades.tr(k);
                    auto name = [](member* y) { return std::u16string(y ? y->name() : u""); };
                    set.tradeoffs.push_back({m->mgoal->name(), name(x->mem1), name(x->mem2),
                                             name(x->mufmem1), name(x->mufmem2)});
                }
        }
        for (int i = 0; i < a.numgoals(); ++i)
            for (int j = 0; j < a.nummeas(); ++j)
                if (a.g(i)->isunder(a.m(j), false, nullptr))
                    set.below[a.g(i)->name()].insert(a.m(j)->name());
        Allocate(t, t->mufs.mu(0), 1.0, set.overall);
        for (int i = 0; i < a.nummeas(); ++i) {
            measure* m = a.m(i);
            suf* f = t->sufs.s(i);
            set.sufs[m->name()] = f ? f->isA() : 0;
            for (int j = 0; j < a.numalts(); ++j)
                set.utilities[m->name()][a.a(j)->name()] = m->u(a.a(j), t, nullptr);
            if (auto* beam = dynamic_cast<BalanceSUF*>(f); beam && f->status > 0) {
                if (!BoundsGiveTheScores(*beam->bset)) set.beamsAdrift.push_back(m->name());
                for (int j = 0; j < a.numalts(); ++j)
                    if (!(beam->bset->getScore(j) > 0))
                        set.unscored[m->name()].insert(a.a(j)->name());
            }
        }
    }
    return state;
}

std::string Describe(const MufWeights& w) {
    std::string out = std::to_string(w.classId) + ":";
    for (std::size_t k = 0; k < w.members.size(); ++k)
        out += " " + Text(w.members[k]) + " " + Text(base::format(u"%.6g", w.weights[k]));
    return out;
}

// ---- the cases ----

enum class Edit {
    kAddMeasure,       // in the hierarchy, under the goal
    kAddGoal,          // in the hierarchy, under the goal
    kInsertGoal,       // the hierarchy's Insert, "A Goal", on the goal
    kPaste,            // the object cut in the hierarchy and pasted on the goal or measure
    kOrganize,         // the goal's "Has a MUF" or "No MUF" in the weights pane's Organize tab
    kPromote,          // the tree window's Promote or Demote on the object
    kMenuAddMeasure,   // Edit > Add..., "A Measure", not copied (under the overall goal)
    kMenuCopyMeasure,  // Edit > Add..., "A Measure", copied from the object
    kMenuAddGoal,      // Edit > Add..., "A Goal" (under the overall goal)
    kMatrixAddMeasure, // the data matrix's Add Measure (under the overall goal)
    // A category's edits move no member, but the levels of its measure.
    kDeleteCategory,    // the hierarchy's Delete on the category
    kMenuAddCategory,   // Edit > Add..., "A Measure Category", not copied, on the measure
    kMatrixAddCategory, // the data matrix's Add Category on the measure's column
    kMatrixTypeLevel,   // the middle of the measure's range typed in the object's cell there
    // The alternatives' edits, from here on.
    kAddAlternative,
    kPasteAlternative, // cut in the tree window and pasted back
    kDeleteAlternative,
    kCutAlternative,          // cut in the tree window and left on the clipboard
    kMatrixPasteAlternative,  // its row cut in the data matrix and pasted back
    kMatrixDeleteAlternative, // its row deleted in the data matrix
    kMenuAddAlternative,      // Edit > Add..., "An Alternative", not copied
    kMatrixAddAlternative,    // the data matrix's Add Alternative
};

const char* EditName(Edit e) {
    static const char* const names[] = {
        "AddMeasure",        "AddGoal",          "InsertGoal",     "Paste",
        "Organize",          "Promote",          "MenuAddMeasure", "MenuCopyMeasure",
        "MenuAddGoal",       "MatrixAddMeasure", "DeleteCategory", "MenuAddCategory",
        "MatrixAddCategory", "MatrixTypeLevel",  "AddAlt",         "PasteAlt",
        "DeleteAlt",         "CutAlt",           "MatrixPasteAlt", "MatrixDeleteAlt",
        "MenuAddAlt",        "MatrixAddAlt"};
    return names[static_cast<int>(e)];
}

bool OnAlternatives(Edit e) {
    return e >= Edit::kAddAlternative;
}

// The edits that move alternatives' levels, which every kind of SUF reads in its own way.
bool MovesLevels(Edit e) {
    return OnAlternatives(e) || e == Edit::kDeleteCategory || e == Edit::kMenuAddCategory ||
           e == Edit::kMatrixAddCategory || e == Edit::kMatrixTypeLevel;
}

bool PastesAlternative(Edit e) {
    return e == Edit::kPasteAlternative || e == Edit::kMatrixPasteAlternative;
}

struct Step {
    Edit edit;
    const char16_t* object = u""; // what is cut, promoted, organised or deleted
    const char16_t* where = u"";  // the goal added to or pasted on, the measure a category
};

struct FileSteps {
    const char* file;
    bool everyMethod;  // also weighted by each other method
    bool everySufKind; // also with the SUFs of each kind (the steps on alternatives)
    std::vector<Step> steps;
};

const std::vector<FileSteps>& Files() {
    using E = Edit;
    static const std::vector<FileSteps> files = {
        {"site-selection.qzn",
         true,
         true,
         {{E::kPaste, u"Environmental impact", u"OVERALL"},
          {E::kPaste, u"Workforce", u"OVERALL"},
          {E::kPaste, u"Grants", u"Location"},
          {E::kPaste, u"Location", u"Economics"},
          {E::kPaste, u"Economics", u"Location"},
          {E::kPaste, u"Purchase", u"Grants"},
          {E::kAddMeasure, u"", u"OVERALL"},
          {E::kAddMeasure, u"", u"Economics"},
          {E::kAddMeasure, u"", u"Location"},
          {E::kAddGoal, u"", u"OVERALL"},
          {E::kInsertGoal, u"", u"Economics"},
          {E::kOrganize, u"Location"},
          {E::kOrganize, u"Economics"},
          {E::kPromote, u"Access"},
          {E::kPromote, u"Location"},
          {E::kPromote, u"Site preparation"},
          {E::kAddAlternative},
          {E::kPasteAlternative, u"River meadows"},
          {E::kDeleteAlternative, u"Airport park"},
          {E::kCutAlternative, u"River meadows"},
          {E::kMatrixPasteAlternative, u"River meadows"},
          {E::kMatrixDeleteAlternative, u"Airport park"},
          {E::kMenuAddMeasure},
          {E::kMenuCopyMeasure, u"Grants"},
          {E::kMenuAddGoal},
          {E::kMatrixAddMeasure},
          {E::kMenuAddAlternative},
          {E::kMatrixAddAlternative},
          {E::kDeleteCategory, u"Purchase"},
          {E::kMenuAddCategory, u"", u"Land cost"},
          {E::kMatrixAddCategory, u"", u"Land cost"},
          {E::kMatrixTypeLevel, u"River meadows", u"Access"},
          {E::kMatrixTypeLevel, u"River meadows", u"Purchase"}}},
        {"car-purchase.qzn",
         true,
         false,
         {{E::kPaste, u"Safety", u"OVERALL"},
          {E::kPaste, u"Boot space", u"OVERALL"},
          {E::kPaste, u"Price", u"OVERALL"},
          {E::kPaste, u"Costs", u"OVERALL"},
          {E::kAddMeasure, u"", u"OVERALL"},
          {E::kAddMeasure, u"", u"Costs"},
          {E::kOrganize, u"Costs"},
          {E::kPromote, u"Costs"},
          {E::kDeleteAlternative, u"City car"}}},
        {"supplier-choice.qzn",
         true,
         false,
         {{E::kPaste, u"Unit cost", u"OVERALL"},
          {E::kAddMeasure, u"", u"OVERALL"},
          {E::kPasteAlternative, u"Start-up"}}},
        {"project-portfolio.qzn",
         false,
         false,
         {{E::kPaste, u"Risk", u"Value"},
          {E::kAddMeasure, u"", u"Value"},
          {E::kOrganize, u"Value"},
          {E::kAddAlternative},
          {E::kDeleteAlternative, u"Customer portal"}}},
        {"team-choice.qzn",
         false,
         false,
         {{E::kPaste, u"Comfort", u"OVERALL"},
          {E::kAddMeasure, u"", u"OVERALL"},
          {E::kAddAlternative}}},
    };
    return files;
}

struct Case {
    const FileSteps* file;
    Method method;
    SufKind sufKind;
    Step step;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    const SufKind asStored = methodfiles::SufKinds().front();
    for (const FileSteps& f : Files()) {
        for (const Method& method : methodfiles::Methods()) {
            if (method.classId != 0 && !f.everyMethod) continue;
            for (const Step& s : f.steps)
                cases.push_back({&f, method, asStored, s});
        }
        if (!f.everySufKind) continue;
        for (const SufKind& kind : methodfiles::SufKinds())
            for (const Step& s : f.steps)
                if (MovesLevels(s.edit) && kind.classId != cid::suf)
                    cases.push_back({&f, methodfiles::Methods().front(), kind, s});
    }
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    const Case& c = info.param;
    const std::string file = c.file->file;
    std::string name = file.substr(0, file.find('.')) + "_" + c.method.name + "_" + c.sufKind.name +
                       "_" + EditName(c.step.edit) + "_" + Text(c.step.object) + "_" +
                       Text(c.step.where);
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.file->file << " " << c.method.name << " " << c.sufKind.name << " "
         << EditName(c.step.edit) << " " << Text(c.step.object) << " " << Text(c.step.where);
}

// ---- the user ----

class StructuralTest : public passing::PassingThroughTest {
protected:
    // The example made into the case's file and opened through File > Open.
    void OpenFile(const char* example, const Method& method, const SufKind& kind) {
        if (!theMainFrame) Start();
        const std::u16string copy = ExampleCopy(example);
        analysis& a = *theAnalysis;
        ASSERT_TRUE(a.readqz(copy.c_str()));
        a.setcurtrades(a.cursetidx, true);
        methodfiles::Reweigh(a, method.classId);
        methodfiles::Resuf(a, kind);
        // Every box shows in the goals hierarchy, categories too.
        a.hierlevels = 9;
        ASSERT_TRUE(a.saveqz(copy.c_str()));
        goAhead.openPath = copy;
        ASSERT_TRUE(Command(ID_FILE_OPEN));
        ASSERT_GT(theAnalysis->numalts(), 1) << "the file did not open; " << Asked();
    }

    namedclass* Named(std::u16string_view name) {
        for (Kind k : {Kind::kGoal, Kind::kMeasure, Kind::kCategory, Kind::kAlternative})
            if (namedclass* o = Find(k, name)) return o;
        return nullptr;
    }

    // ---- the windows ----
    // The window the command opens: opened the first time, brought to the front after.
    template <class W> W& Window(HWND& frame, int command) {
        if (!frame || !CWnd::FromHandle(frame)) {
            OpenEditor<W>(command);
            frame = frameWnd->GetSafeHwnd();
        }
        Activate(frame);
        auto* w =
            dynamic_cast<W*>(dynamic_cast<CFrameWnd*>(CWnd::FromHandle(frame))->GetActiveView());
        view = w;
        frameWnd = w->GetParentFrame();
        return *w;
    }
    CQZGoalWin& Hierarchy() { return Window<CQZGoalWin>(hierarchy, ID_VIEW_HIERARCHY); }
    void InHierarchy(const std::u16string& name, int command) {
        namedclass* o = Named(name);
        ASSERT_NE(o, nullptr) << "the file has no " << Text(name);
        SelectNode(Hierarchy(), o);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Command(command)) << "the command is greyed on " << Text(name);
    }
    TreeWnd& Tree() { return Window<TreeWnd>(tree, ID_BRAINSTORMING); }
    void InTree(const std::u16string& name, int command) {
        TreeWnd& w = Tree();
        namedclass* o = Named(name);
        ASSERT_NE(o, nullptr) << "the file has no " << Text(name);
        HTREEITEM item = w.Tree()->FindItemByObject(o);
        ASSERT_NE(item, nullptr) << "the tree shows no " << Text(name);
        w.Tree()->SelectItem(item);
        platform::PumpMessages();
        ASSERT_TRUE(Command(command)) << "the command is greyed on " << Text(name);
    }
    QZSpread& Matrix() { return Window<QZSpread>(matrix, ID_VIEW_MATRIX); }
    // The command on the alternative's row heading.
    void InMatrix(const std::u16string& name, int command) {
        QZSpread& w = Matrix();
        namedclass* o = Find(Kind::kAlternative, name);
        ASSERT_NE(o, nullptr) << "the file has no " << Text(name);
        SelectHeading(w, o);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Command(command)) << "the command is greyed on " << Text(name);
    }
    MUFSheet& Pane() { return dynamic_cast<MUFSheet&>(theMainFrame->m_wndWeightsPane); }
    void ToggleInOrganize(const std::u16string& name) {
        if (!Pane().IsVisible()) ASSERT_TRUE(Command(ID_ASSESS_WEIGHTS));
        MUFSheet& pane = Pane();
        pane.tabs.SetActiveTab(1); // "Organize/Review"
        platform::PumpMessages();
        auto* t = pane.organize.GetDlgItemAs<CTreeCtrl>(IDC_ORGANIZE_TREE);
        HTREEITEM item = FindItem(*t, t->GetRootItem(), name);
        ASSERT_NE(item, nullptr) << "the pane's tree does not show " << Text(name);
        t->UserSelect(item);
        platform::PumpMessages();
        const bool has = pane.organize.IsDlgButtonChecked(IDC_ORGANIZE_HAS_MUF);
        pane.organize.ClickButton(has ? IDC_ORGANIZE_NO_MUF : IDC_ORGANIZE_HAS_MUF);
        platform::PumpMessages();
    }
    static HTREEITEM FindItem(CTreeCtrl& t, HTREEITEM item, std::u16string_view name) {
        for (; item; item = t.GetNextSiblingItem(item)) {
            if (t.GetItemText(item) == name) return item;
            if (HTREEITEM below = FindItem(t, t.GetChildItem(item), name)) return below;
        }
        return nullptr;
    }

    // The step as the user takes it.
    void Do(const Step& s) {
        switch (s.edit) {
        case Edit::kAddMeasure:
            return InHierarchy(s.where, ID_ADD_MEASURE);
        case Edit::kAddGoal:
            return InHierarchy(s.where, ID_ADD_GOAL);
        case Edit::kInsertGoal:
            goAhead.scripts[IDD_INSERT_CHOOSER] = [](CDialog& d) {
                d.CheckRadioButton(IDC_INSERT_MEASURE, IDC_INSERT_OTHER, IDC_INSERT_OTHER);
                d.ClickButton(IDOK);
            };
            return InHierarchy(s.where, ID_EDIT_INSERT);
        case Edit::kPaste:
            InHierarchy(s.object, ID_EDIT_CUT);
            if (HasFatalFailure()) return;
            return InHierarchy(s.where, ID_EDIT_PASTE);
        case Edit::kOrganize:
            return ToggleInOrganize(s.object);
        case Edit::kPromote:
            return InTree(s.object, ID_PROMOTE);
        case Edit::kAddAlternative:
            return InTree(theAnalysis->a(0)->namestr(), ID_ADD_ALTERNATIVE);
        case Edit::kPasteAlternative:
            InTree(s.object, ID_EDIT_CUT);
            if (HasFatalFailure()) return;
            return InTree(theAnalysis->a(0)->namestr(), ID_EDIT_PASTE);
        case Edit::kDeleteAlternative:
            return InTree(s.object, ID_EDIT_DELETE);
        case Edit::kCutAlternative:
            return InTree(s.object, ID_EDIT_CUT);
        case Edit::kMatrixPasteAlternative:
            InMatrix(s.object, ID_EDIT_CUT);
            if (HasFatalFailure()) return;
            return InMatrix(theAnalysis->a(0)->namestr(), ID_EDIT_PASTE);
        case Edit::kMatrixDeleteAlternative:
            return InMatrix(s.object, ID_EDIT_DELETE); // the user says Yes
        case Edit::kMenuAddMeasure:
            return MenuAdd(IDC_CHOOSE_MEASURE, u"Copy from an existing measure?", u"");
        case Edit::kMenuCopyMeasure:
            return MenuAdd(IDC_CHOOSE_MEASURE, u"Copy from an existing measure?", s.object);
        case Edit::kMenuAddGoal:
            return MenuAdd(IDC_CHOOSE_GOAL, nullptr, u"");
        case Edit::kMenuAddAlternative:
            return MenuAdd(IDC_CHOOSE_ALTERNATIVE, u"Copy from an existing alternative?", u"");
        case Edit::kMatrixAddMeasure:
            Matrix();
            ASSERT_TRUE(Command(ID_ADD_MEASURE)) << "the matrix's Add Measure is greyed";
            return;
        case Edit::kMatrixAddAlternative:
            Matrix();
            ASSERT_TRUE(Command(ID_ADD_ALTERNATIVE)) << "the matrix's Add Alternative is greyed";
            return;
        case Edit::kDeleteCategory:
            return InHierarchy(s.object, ID_EDIT_DELETE); // the user says Yes
        case Edit::kMenuAddCategory:
            return MenuAdd(IDC_CHOOSE_CATEGORY, u"Copy from an existing category?", u"", s.where);
        case Edit::kMatrixTypeLevel:
            return TypeLevel(s.object, s.where);
        case Edit::kMatrixAddCategory: {
            QZSpread& w = Matrix();
            namedclass* m = Find(Kind::kMeasure, s.where);
            ASSERT_NE(m, nullptr) << "the file has no " << Text(s.where);
            SelectHeading(w, m);
            if (HasFatalFailure()) return;
            ASSERT_TRUE(Command(ID_ADD_CATEGORY)) << "the matrix's Add Category is greyed";
            return;
        }
        }
    }
    // The middle of the measure's range typed in the alternative's cell of the measure or
    // category named, as the user ends the edit.
    void TypeLevel(const std::u16string& altName, const std::u16string& columnName) {
        QZSpread& w = Matrix();
        namedclass* x = Find(Kind::kAlternative, altName);
        namedclass* o = Named(columnName);
        ASSERT_TRUE(x && o) << "the file has no " << Text(altName) << " or " << Text(columnName);
        auto* c = dynamic_cast<category*>(o);
        measure* m = c ? c->catmeasure : dynamic_cast<measure*>(o);
        ASSERT_NE(m, nullptr);
        const int col = w.FindObjectRow(o, true), row = w.FindObjectRow(x, false);
        ASSERT_TRUE(col >= 0 && row >= 1) << "the matrix shows no such cell";
        w.grid.GotoCell(col, row);
        ASSERT_TRUE(w.MayEditCell(col, row, 0));
        typed = (m->rangelow + m->rangehigh) / 2;
        w.GridEditFinished(col, row, nullptr, base::format(u"%.17g", typed), false);
        platform::PumpMessages();
    }
    double typed = 0;

    // Edit > Add..., the kind chosen; the measure a category is for picked; the copy question,
    // if any, answered Yes with the object to copy picked, or No without one.
    void MenuAdd(int kindButton, const char16_t* question, std::u16string copyOf,
                 std::u16string measureName = {}) {
        Hierarchy(); // opened first: its own dialog would take the picks
        goAhead.scripts[IDD_OBJECT_CHOOSER] = [kindButton](CDialog& d) {
            d.CheckRadioButton(IDC_CHOOSE_ALTERNATIVE, IDC_CHOOSE_PREFSET, kindButton);
            d.ClickButton(IDOK);
        };
        if (question) goAhead.answers[question] = copyOf.empty() ? IDNO : IDYES;
        goAhead.picks = {copyOf};
        if (!measureName.empty()) goAhead.picks = {measureName, copyOf};
        const bool done = Command(ID_EDIT_ADD);
        goAhead.picks.clear();
        goAhead.answers.clear();
        goAhead.scripts.erase(IDD_OBJECT_CHOOSER);
        ASSERT_TRUE(done) << "Edit > Add... is greyed";
    }

    HWND hierarchy{}, tree{}, matrix{};
};

// ---- the oracle ----

// What the step moves by its own rule, and which rules of the methods it meets.
struct Expected {
    std::set<std::u16string> moved;      // the objects that leave (and come back when pasted)
    std::set<std::u16string> relevelled; // measures whose levels follow their categories
    std::set<std::u16string> joined;     // alternatives that join
    bool sharesKept = false;             // every measure keeps its share of the overall goal
    bool joinFirst = false;              // the new member joins before the old ones leave
    // The SUFs of the case rescale the other alternatives' utilities when one joins or leaves,
    // or when a category moves their levels (AHP priorities are shares of one matrix, refitted
    // through the levels).
    bool sufsRescale = false;
    bool alternatives = false; // an alternative joins or leaves
};

// The object and everything below it in the hierarchy.
void AddSubtree(namedclass* o, std::set<std::u16string>& names) {
    if (!o) return;
    names.insert(o->name());
    if (o->isA() == cid::goal) {
        auto* g = static_cast<goal*>(o);
        for (int i = 0; i < g->members.GetItemsInContainer(); ++i)
            AddSubtree(g->members.mem(i), names);
    }
}

class StructuralEdits : public StructuralTest, public ::testing::WithParamInterface<Case> {
protected:
    // What the step is to have done, so that no case passes by doing nothing.
    struct Made {
        int members, alternatives;
        bool hadMuf;
        int kind;       // the class of the object
        int categories; // of the measure named where
    };
    Made TakeMade(const Step& s) {
        auto* g = dynamic_cast<goal*>(Find(Kind::kGoal, s.object));
        namedclass* o = Named(s.object);
        return {theAnalysis->nummembers(), theAnalysis->numalts(),
                g && theAnalysis->curtrades()->hasmuf(g), o ? o->isA() : 0, Categories(s.where)};
    }
    int Categories(std::u16string_view measureName) {
        auto* m = dynamic_cast<measure*>(Find(Kind::kMeasure, measureName));
        return m ? m->numcats() : 0;
    }
    void ExpectDone(const Step& s, const Made& m) {
        analysis& a = *theAnalysis;
        namedclass* o = Named(s.object);
        switch (s.edit) {
        case Edit::kPaste: {
            ASSERT_NE(o, nullptr) << "nothing pasted; " << Asked();
            auto* c = dynamic_cast<category*>(o);
            namedclass* holder = c ? static_cast<namedclass*>(c->catmeasure)
                                   : static_cast<namedclass*>(static_cast<member*>(o)->parent);
            EXPECT_EQ(holder ? holder->namestr() : u"", s.where) << "pasted elsewhere";
            break;
        }
        case Edit::kPasteAlternative:
        case Edit::kMatrixPasteAlternative:
            EXPECT_NE(Find(Kind::kAlternative, s.object), nullptr) << "nothing pasted";
            break;
        case Edit::kOrganize: {
            auto* g = dynamic_cast<goal*>(o);
            EXPECT_NE(g && a.curtrades()->hasmuf(g), m.hadMuf) << "the MUF stayed as it was";
            break;
        }
        case Edit::kPromote:
            EXPECT_TRUE(o && o->isA() != m.kind) << "not promoted; " << Asked();
            break;
        case Edit::kDeleteCategory:
            EXPECT_EQ(o, nullptr) << "not deleted; " << Asked();
            break;
        case Edit::kMatrixTypeLevel: {
            auto* x = static_cast<alter*>(Find(Kind::kAlternative, s.object));
            ASSERT_TRUE(x && Named(s.where));
            EXPECT_EQ(x->getlev(Named(s.where)), typed) << "the level was not taken";
            break;
        }
        case Edit::kMenuAddCategory:
        case Edit::kMatrixAddCategory:
            EXPECT_EQ(Categories(s.where), m.categories + 1) << "nothing added; " << Asked();
            break;
        default:
            EXPECT_TRUE(a.nummembers() != m.members || a.numalts() != m.alternatives)
                << "the step changed nothing; " << Asked();
        }
    }

    Expected Expect(const Step& s) {
        Expected e;
        namedclass* o = Named(s.object);
        switch (s.edit) {
        case Edit::kPaste:
            if (o && o->isA() == cid::category) {
                // A measure with categories takes its levels from them.
                e.relevelled = {static_cast<category*>(o)->catmeasure->name(), s.where};
            }
            AddSubtree(o, e.moved);
            break;
        case Edit::kDeleteCategory:
            if (o && o->isA() == cid::category)
                e.relevelled = {static_cast<category*>(o)->catmeasure->name()};
            break;
        case Edit::kMenuAddCategory:
        case Edit::kMatrixAddCategory:
            e.relevelled = {s.where};
            break;
        case Edit::kMatrixTypeLevel:
            if (auto* c = dynamic_cast<category*>(Named(s.where)))
                e.relevelled = {c->catmeasure->name()};
            else
                e.relevelled = {s.where};
            break;
        case Edit::kPromote:
            // The measure, goal or category is made anew before the old one is deleted.
            if (o && o->isA() == cid::category)
                e.relevelled = {static_cast<category*>(o)->catmeasure->name()};
            AddSubtree(o, e.moved);
            e.joinFirst = true;
            break;
        case Edit::kOrganize:
            // A goal given a MUF of its own takes its members with their weights and stands in
            // its parent's MUF with their sum; a goal's MUF taken away hands its members back
            // scaled by the goal's weight.
            e.sharesKept = true;
            break;
        default:
            break;
        }
        if (o && OnAlternatives(s.edit)) {
            e.moved = {o->name()};
            if (PastesAlternative(s.edit)) e.joined = {o->name()};
        }
        const int kind = GetParam().sufKind.classId;
        e.alternatives = OnAlternatives(s.edit);
        e.sufsRescale = MovesLevels(s.edit) && (kind == cid::ahpsuf || kind == cid::ahpaltsuf);
        return e;
    }
};

bool IsTradeoffKind(int classId) {
    return classId == cid::addmuf || classId == cid::ratiomuf;
}

// The rules of the methods that move the weights of members that were there:
// - tradeoffs and ratios: the weights follow the tradeoffs that remain. A member's tradeoffs
//   leave with it, and those that come back with a paste give it its weight again; a member
//   no tradeoff reaches weighs nothing, or every member the default weight. What holds is the
//   ratio each remaining tradeoff fixes (ExpectTradeoffsKept).
// - SMARTER: the weights are the rank-order centroid of the ranks; a member that leaves has
//   the others' ranks renumbered, and a member that joins with a weight takes a rank among
//   them, so the others' weights move.
// - AHP: a member that joins is compared as 1/(n + 1) of the n members it joins, every one's
//   priority a share of one matrix.
// - A goal member weighs what its members weigh: one whose measures came or went weighs anew.
// - A pasted goal brings its own MUF back as it was.
void ExpectWeightsKept(const State& before, const State& after, const Expected& e) {
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t s = 0; s < before.size(); ++s) {
        auto reweighed = [&](const std::u16string& m) {
            auto was = before[s].below.find(m);
            auto is = after[s].below.find(m);
            return was != before[s].below.end() && is != after[s].below.end() &&
                   was->second != is->second;
        };
        for (const auto& [goalName, was] : before[s].mufs) {
            auto it = after[s].mufs.find(goalName);
            if (it == after[s].mufs.end()) continue;
            const MufWeights& is = it->second;
            SCOPED_TRACE("set " + std::to_string(s) + ", MUF of " + Text(goalName) + "\n  before " +
                         Describe(was) + "\n  after  " + Describe(is));
            if (e.moved.count(goalName)) {
                EXPECT_EQ(is.members, was.members) << "the pasted goal's own MUF";
                for (const std::u16string& m : was.members)
                    EXPECT_NEAR(is.Of(m), was.Of(m), 1e-12) << Text(m);
                continue;
            }
            std::vector<std::u16string> kept, joiners;
            bool left = false;
            double wasSum = 0.0, wasAll = 0.0, isSum = 0.0, isStaying = 0.0;
            for (const std::u16string& m : was.members) {
                wasAll += was.Of(m);
                left = left || e.moved.count(m) || !is.Has(m);
                if (e.moved.count(m) || !is.Has(m) || reweighed(m)) continue;
                kept.push_back(m);
                wasSum += was.Of(m);
                isSum += is.Of(m);
            }
            for (const std::u16string& m : is.members)
                if (!was.Has(m) || e.moved.count(m))
                    joiners.push_back(m);
                else
                    isStaying += is.Of(m);
            const bool tradeoffs = IsTradeoffKind(is.classId);
            bool linksLost = false;
            for (const auto& t : before[s].tradeoffs)
                if (t.goal == goalName)
                    for (const std::u16string* m : {&t.mufmem1, &t.mufmem2, &t.mem1, &t.mem2})
                        linksLost = linksLost || e.moved.count(*m) || !is.Has(*m);
            const bool renumbered = is.classId == cid::smartermuf && (left || e.sharesKept);
            const bool followUtilities = is.classId == cid::addmuf && e.sufsRescale;
            if (!(tradeoffs && linksLost) && !renumbered && !followUtilities)
                for (const std::u16string& m : kept)
                    if (wasSum > 0 && isSum > 0)
                        EXPECT_NEAR(is.Of(m) / isSum, was.Of(m) / wasSum, 1e-12) << Text(m);
                    else
                        EXPECT_EQ(isSum > 0, wasSum > 0) << Text(m);
            if (e.sharesKept) continue;
            for (std::size_t k = 0; k < joiners.size(); ++k) {
                const std::u16string& m = joiners[k];
                if (reweighed(m) || (tradeoffs && e.moved.count(m))) continue;
                double share = 0.0, expected = 0.0;
                if (is.classId == cid::ahpmuf && e.joinFirst) {
                    // Joined while all of the old members were there, who then left.
                    share = isSum > 0 ? is.Of(m) / isSum : 0.0;
                    expected = 1.0 / static_cast<double>(was.members.size() + k + 1) /
                               (wasAll > 0 ? wasSum / wasAll : 1.0);
                } else if (is.classId == cid::ahpmuf) {
                    share = isStaying > 0 ? is.Of(m) / isStaying : 0.0;
                    expected =
                        1.0 / static_cast<double>(is.members.size() - joiners.size() + k + 1);
                } else {
                    share = isStaying > 0 ? is.Of(m) / isStaying : is.Of(m);
                }
                EXPECT_NEAR(share, expected, 1e-12) << "the joining " << Text(m);
            }
        }
        const auto overall = after[s].mufs.find(u"OVERALL");
        const int overallKind = overall == after[s].mufs.end() ? 0 : overall->second.classId;
        if (!e.sharesKept || IsTradeoffKind(overallKind) || overallKind == cid::smartermuf)
            continue;
        std::string mufs;
        for (const auto& [goalName, w] : before[s].mufs)
            mufs += "\n  before " + Text(goalName) + " " + Describe(w);
        for (const auto& [goalName, w] : after[s].mufs)
            mufs += "\n  after  " + Text(goalName) + " " + Describe(w);
        SCOPED_TRACE(mufs);
        for (const auto& [name, share] : before[s].overall) {
            auto it = after[s].overall.find(name);
            ASSERT_NE(it, after[s].overall.end()) << Text(name);
            EXPECT_NEAR(it->second, share, 1e-12) << "set " << s << ", the share of " << Text(name);
        }
    }
}

// A tradeoff fixes the ratio of its two measures' shares of the overall goal, a pairwise
// weight ratio the ratio of its two members' weights in their MUF: every one that remains
// still fixes it, and a paste brings back every one the cut took away.
void ExpectTradeoffsKept(const State& before, const State& after, const Expected& e, bool pasted) {
    if (e.sufsRescale) return; // the tradeoffs' levels weigh in utilities that moved
    for (std::size_t s = 0; s < before.size() && s < after.size(); ++s) {
        auto weight = [](const SetState& set, const std::u16string& g, const std::u16string& x) {
            auto m = set.mufs.find(g);
            return m == set.mufs.end() || !m->second.Has(x) ? -1.0 : m->second.Of(x);
        };
        auto share = [](const SetState& set, const std::u16string& x) {
            auto it = set.overall.find(x);
            return it == set.overall.end() ? -1.0 : it->second;
        };
        for (const auto& t : after[s].tradeoffs) {
            const bool ratio = after[s].mufs.at(t.goal).classId == cid::ratiomuf;
            const double wasP =
                ratio ? weight(before[s], t.goal, t.mufmem1) : share(before[s], t.mem1);
            const double wasQ =
                ratio ? weight(before[s], t.goal, t.mufmem2) : share(before[s], t.mem2);
            const double isP =
                ratio ? weight(after[s], t.goal, t.mufmem1) : share(after[s], t.mem1);
            const double isQ =
                ratio ? weight(after[s], t.goal, t.mufmem2) : share(after[s], t.mem2);
            if (!(wasP > 0 && wasQ > 0 && isQ > 0)) continue;
            EXPECT_NEAR(isP / isQ, wasP / wasQ, 1e-12 * wasP / wasQ)
                << "set " << s << ", the tradeoff of " << Text(t.mem1) << " and " << Text(t.mem2);
        }
        if (!pasted) continue;
        for (const auto& t : before[s].tradeoffs) {
            if (!e.moved.count(t.mem1) && !e.moved.count(t.mem2)) continue;
            const bool back =
                std::any_of(after[s].tradeoffs.begin(), after[s].tradeoffs.end(),
                            [&](const auto& x) { return x.mem1 == t.mem1 && x.mem2 == t.mem2; });
            EXPECT_TRUE(back) << "set " << s << ": the paste did not bring back the tradeoff of "
                              << Text(t.mem1) << " and " << Text(t.mem2);
        }
    }
}

// The rules of the SUFs: AHP priorities are shares of one matrix, so an alternative that joins
// or leaves moves every other's utility (and with it the tradeoffs' weights); the balance
// beam's utility is the score over the largest score, so one that leaves with the largest
// rescales the others, and one that joins scores nothing until the user places it.
void ExpectUtilitiesKept(const State& before, const State& after, const Expected& e) {
    for (std::size_t s = 0; s < before.size() && s < after.size(); ++s) {
        for (const auto& [measureName, alts] : before[s].utilities) {
            auto it = after[s].utilities.find(measureName);
            if (it == after[s].utilities.end() || e.relevelled.count(measureName)) continue;
            const int kind = after[s].sufs.at(measureName);
            if (e.sufsRescale && (kind == cid::ahpsuf || kind == cid::ahpaltsuf)) continue;
            double ratio = 0.0;
            for (const auto& [altName, u] : alts) {
                auto at = it->second.find(altName);
                if (at == it->second.end() || e.moved.count(altName)) continue;
                double expected = u;
                if (kind == cid::BalanceSUF && e.alternatives && u > 0) {
                    if (ratio == 0.0) ratio = at->second / u;
                    expected = u * ratio;
                }
                EXPECT_NEAR(at->second, expected, 1e-12)
                    << "set " << s << ", " << Text(altName) << " on " << Text(measureName);
            }
            if (kind != cid::BalanceSUF) continue;
            for (const std::u16string& x : e.joined) {
                auto un = after[s].unscored.find(measureName);
                EXPECT_TRUE(un != after[s].unscored.end() && un->second.count(x))
                    << "set " << s << ": the balance beam of " << Text(measureName)
                    << " scores the joining " << Text(x);
            }
        }
        EXPECT_TRUE(after[s].beamsAdrift.empty())
            << "set " << s << ": the bounds of " << Text(after[s].beamsAdrift.front())
            << " give other scores than it holds";
    }
}

// The same numbers, to the last digit but for rounding: of every set, or of the one set given;
// the weights alone, or the utilities too.
void ExpectSame(const State& was, const State& is, const std::string& what, int only = -1,
                bool utilities = true) {
    ASSERT_EQ(was.size(), is.size());
    for (std::size_t s = 0; s < was.size(); ++s) {
        if (only >= 0 && s != static_cast<std::size_t>(only)) continue;
        const std::string where = what + ", set " + std::to_string(s) + ", ";
        for (const auto& [goalName, w] : was[s].mufs) {
            auto it = is[s].mufs.find(goalName);
            ASSERT_NE(it, is[s].mufs.end()) << where << Text(goalName);
            EXPECT_EQ(it->second.members, w.members) << where << Text(goalName);
            for (std::size_t k = 0; k < w.weights.size() && k < it->second.weights.size(); ++k)
                EXPECT_NEAR(it->second.weights[k], w.weights[k], 1e-12)
                    << where << Text(goalName) << " " << Text(w.members[k]);
        }
        for (const auto& [measureName, alts] : was[s].utilities)
            for (const auto& [altName, u] : alts)
                if (utilities)
                    EXPECT_NEAR(is[s].utilities.at(measureName).at(altName), u, 1e-12)
                        << where << Text(altName) << " on " << Text(measureName);
    }
}

// Every preference set made current, as the user makes it current to look at it (which
// recomputes it): it shows the numbers the analysis held for it, and the saved file opened
// again with that set made current shows the same. A set the edit left to be recomputed later
// would show other weights than the file holds, and looking at it would change the file. (The
// utilities of a set are those of the alternatives' levels, which follow the categories' values
// of the current set: those held are compared for the current set only.)
void ExpectEverySetSettled(analysis& live, const State& held, const std::u16string& saved) {
    const int current = live.cursetidx;
    for (int s = 0; s < live.numtradesets(); ++s) {
        live.setcurtrades(s, true);
        const State shown = Take(live);
        ExpectSame(held, shown, "made current", s, s == current);
        analysis fresh(true);
        ASSERT_TRUE(fresh.readqz(saved.c_str()));
        fresh.setcurtrades(s, true);
        ExpectSame(shown, Take(fresh), "reopened and made current", s);
    }
    live.setcurtrades(current, true);
}

TEST_P(StructuralEdits, OnlyWhatTheEditNamesChanges) {
    const Case& c = GetParam();
    OpenFile(c.file->file, c.method, c.sufKind);
    if (HasFatalFailure()) return;
    Expected e = Expect(c.step);
    const State before = Take(*theAnalysis);
    std::set<std::u16string> alternatives;
    for (int j = 0; j < theAnalysis->numalts(); ++j)
        alternatives.insert(theAnalysis->a(j)->namestr());
    const Made made = TakeMade(c.step);
    Do(c.step);
    if (HasFatalFailure()) return;
    platform::PumpMessages();
    ExpectDone(c.step, made);
    for (int j = 0; j < theAnalysis->numalts(); ++j)
        if (!alternatives.count(theAnalysis->a(j)->namestr()))
            e.joined.insert(theAnalysis->a(j)->namestr());
    const State after = Take(*theAnalysis);
    ExpectWeightsKept(before, after, e);
    ExpectTradeoffsKept(before, after, e, c.step.edit == Edit::kPaste);
    ExpectUtilitiesKept(before, after, e);

    const std::u16string saved = Scratch("saved.qzn");
    ASSERT_TRUE(theAnalysis->saveqz(saved.c_str()));
    // Opened again as the program opens a file: the current set recomputed.
    analysis fresh(true);
    ASSERT_TRUE(fresh.readqz(saved.c_str()));
    fresh.setcurtrades(fresh.cursetidx, true);
    ExpectSame(after, Take(fresh), "reopened");
    ExpectEverySetSettled(*theAnalysis, after, saved);
}

INSTANTIATE_TEST_SUITE_P(EveryWayAndMethod, StructuralEdits, ::testing::ValuesIn(Cases()),
                         CaseName);

// ---- the steps of the report ----

class BeamSteps : public StructuralTest {
protected:
    // Weights, the goal, "Balance Beam", Assess, and Done in the beam as it comes.
    void WeighByTheBeam(const char16_t* goalName) {
        if (!Pane().IsVisible()) ASSERT_TRUE(Command(ID_ASSESS_WEIGHTS));
        MUFSheet& pane = Pane();
        pane.tabs.SetActiveTab(0); // "Weights"
        platform::PumpMessages();
        PickRow(pane.weights, IDC_MUF_GOALS, goalName);
        PickRow(pane.weights, IDC_WEIGHTS_METHODS, u"Balance Beam");
        theMainFrame->lastView = nullptr;
        pane.weights.ClickButton(IDC_WEIGHTS_ASSESS);
        platform::PumpMessages();
        view = dynamic_cast<CMavQZNView*>(theMainFrame->lastView);
        ASSERT_NE(view, nullptr) << "no balance beam came; " << Asked();
        frameWnd = view->GetParentFrame();
        ASSERT_TRUE(Command(ID_SUF_DONE));
        platform::PumpMessages();
    }
    std::map<std::u16string, double> Weights() {
        std::map<std::u16string, double> out;
        for (int i = 0; i < theAnalysis->nummeas(); ++i)
            out[theAnalysis->m(i)->namestr()] = theAnalysis->m(i)->overallweight;
        return out;
    }
    std::map<std::u16string, double> Ranking() {
        std::map<std::u16string, double> out;
        for (int j = 0; j < theAnalysis->numalts(); ++j)
            out[theAnalysis->a(j)->namestr()] =
                theAnalysis->g(0)->u(theAnalysis->a(j), nullptr, nullptr);
        return out;
    }
    static void ExpectSame(const std::map<std::u16string, double>& is,
                           const std::map<std::u16string, double>& was, const char* what) {
        for (const auto& [name, x] : was) {
            auto it = is.find(name);
            ASSERT_NE(it, is.end()) << Text(name);
            EXPECT_NEAR(it->second, x, 1e-12) << what << " of " << Text(name);
        }
    }
};

// The site selection weighed by the beam as it comes keeps 30 / 20 / 23.3 / 10 / 16.7 %. A
// measure added under the overall goal gets 0 % and leaves every other weight and the ranking
// as they were; Environmental impact cut and pasted back on the overall goal gets 0 %, the
// others and the ranking staying as the cut left them; the saved file opened again gives the
// same.
TEST_F(BeamSteps, ANewMemberUnderTheBeamTakesNothing) {
    OpenFile("site-selection.qzn", methodfiles::Methods().front(), methodfiles::SufKinds().front());
    ASSERT_FALSE(HasFatalFailure());
    WeighByTheBeam(u"OVERALL");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(theAnalysis->curtrades()->mufs.mu(0)->isA(), cid::BalanceMUF);
    std::vector<std::u16string> shown;
    for (const char16_t* name :
         {u"Land cost", u"Grants", u"Access", u"Workforce", u"Environmental impact"})
        shown.push_back(base::format(
            u"%.1f", 100 * static_cast<measure*>(Find(Kind::kMeasure, name))->overallweight));
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"30.0", u"20.0", u"23.3", u"10.0", u"16.7"}));

    auto weights = Weights();
    auto ranking = Ranking();
    InHierarchy(u"OVERALL", ID_ADD_MEASURE);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(theAnalysis->nummeas(), static_cast<int>(weights.size()) + 1);
    EXPECT_EQ(theAnalysis->m(theAnalysis->nummeas() - 1)->overallweight, 0.0);
    ExpectSame(Weights(), weights, "the weight");
    ExpectSame(Ranking(), ranking, "the utility");

    InHierarchy(u"Environmental impact", ID_EDIT_CUT);
    ASSERT_FALSE(HasFatalFailure());
    weights = Weights();
    ranking = Ranking();
    InHierarchy(u"OVERALL", ID_EDIT_PASTE);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(static_cast<measure*>(Find(Kind::kMeasure, u"Environmental impact"))->overallweight,
              0.0);
    ExpectSame(Weights(), weights, "the weight");
    ExpectSame(Ranking(), ranking, "the utility");

    weights = Weights();
    ranking = Ranking();
    SaveAndOpenCopy();
    ASSERT_FALSE(HasFatalFailure());
    ExpectSame(Weights(), weights, "reopened, the weight");
    ExpectSame(Ranking(), ranking, "reopened, the utility");
}

// ---- Undo of the alternatives' edits ----

// The site selection with SUFs over the alternatives that are shares of one AHP matrix, so that
// an alternative that joins or leaves moves the utilities, and the weights the tradeoffs give,
// of every preference set.
class AlternativesUndo : public StructuralTest {
protected:
    static std::vector<SufKind> SharedKinds() {
        std::vector<SufKind> kinds;
        for (const SufKind& k : methodfiles::SufKinds())
            if (k.classId == cid::ahpsuf || k.classId == cid::ahpaltsuf) kinds.push_back(k);
        return kinds;
    }
    void Undo() {
        Tree();
        ASSERT_TRUE(Command(ID_EDIT_UNDO)) << "Undo is greyed";
        platform::PumpMessages();
    }
    void ExpectSettled() {
        const State held = Take(*theAnalysis);
        const std::u16string saved = Scratch("undone.qzn");
        ASSERT_TRUE(theAnalysis->saveqz(saved.c_str()));
        ExpectEverySetSettled(*theAnalysis, held, saved);
    }
};

// An alternative added in the tree window and taken back: every set holds the weights it held
// before the addition, not those the added alternative gave it.
TEST_F(AlternativesUndo, AnAdditionTakenBackGivesEverySetItsWeightsBack) {
    for (const SufKind& kind : SharedKinds()) {
        SCOPED_TRACE(kind.name);
        OpenFile("site-selection.qzn", methodfiles::Methods().front(), kind);
        ASSERT_FALSE(HasFatalFailure());
        const State before = Take(*theAnalysis);
        const int alternatives = theAnalysis->numalts();
        InTree(theAnalysis->a(0)->namestr(), ID_ADD_ALTERNATIVE);
        ASSERT_FALSE(HasFatalFailure());
        platform::PumpMessages();
        ASSERT_EQ(theAnalysis->numalts(), alternatives + 1);
        Undo();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(theAnalysis->numalts(), alternatives);
        ExpectSame(before, Take(*theAnalysis), "added and taken back", -1, false);
        ExpectSettled();
    }
}

// A deletion taken back after a change no undo record knows of (the current set's overall MUF
// turned into direct weights) comes back as a paste brings it: every set is recomputed with the
// alternative, as a paste recomputes it.
TEST_F(AlternativesUndo, ADeletionTakenBackAfterAChangeRecomputesEverySet) {
    for (const SufKind& kind : SharedKinds()) {
        SCOPED_TRACE(kind.name);
        OpenFile("site-selection.qzn", methodfiles::Methods().front(), kind);
        ASSERT_FALSE(HasFatalFailure());
        InTree(u"Airport park", ID_EDIT_DELETE);
        ASSERT_FALSE(HasFatalFailure());
        analysis& a = *theAnalysis;
        ReplaceMufByKind(a.curtrades()->mufs.mu(0), cid::directmuf, &a);
        a.wtsstale = true;
        a.recalctrades();
        Undo();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(Find(Kind::kAlternative, u"Airport park"), nullptr) << "not back";
        ExpectSettled();
    }
}

// A level typed in the data matrix moves every set's AHP SUFs through the levels, and the
// weights with them, live as in the saved file opened again; Undo gives back every set's
// numbers and the saved bytes.
TEST_F(AlternativesUndo, ALevelTypedAndTakenBackGivesEverySetItsNumbersBack) {
    for (const SufKind& kind : SharedKinds()) {
        SCOPED_TRACE(kind.name);
        OpenFile("site-selection.qzn", methodfiles::Methods().front(), kind);
        ASSERT_FALSE(HasFatalFailure());
        const State before = Take(*theAnalysis);
        const std::u16string first = Scratch("before.qzn");
        ASSERT_TRUE(theAnalysis->saveqz(first.c_str()));
        TypeLevel(u"River meadows", u"Purchase");
        ASSERT_FALSE(HasFatalFailure());
        ExpectSettled();
        Matrix(); // the window typed in: another made active would empty the undo list
        ASSERT_TRUE(Command(ID_EDIT_UNDO)) << "Undo is greyed";
        platform::PumpMessages();
        ExpectSame(before, Take(*theAnalysis), "typed and taken back");
        ExpectSettled();
        const std::u16string undone = Scratch("undone.qzn");
        ASSERT_TRUE(theAnalysis->saveqz(undone.c_str()));
        EXPECT_EQ(passing::ReadAll(Text(undone)), passing::ReadAll(Text(first)));
    }
}

} // namespace structural
