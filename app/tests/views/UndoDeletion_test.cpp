// Edit > Undo of a deletion gives back what the deletion took. A measure, a goal, a category or
// an alternative is deleted or cut through the real commands of the data matrix, the goals
// hierarchy and the tree window, on the examples (weighted by tradeoffs) and on copies of them
// weighted by every other stored method (SMART with representatives, SMARTER with tied ranks,
// AHP, balance beam, direct entry), and on a group analysis with group answers and a group
// level; then Edit > Undo in the same window. Afterwards every MUF of every preference set holds
// the weights, status and k it held, every measure its overall weight, every alternative its
// utility under every set, and a save gives the bytes a save gave before the deletion.
// Two edits undone twice do the same: two deletions in the tree window, whose records stay side
// by side, and a cut pasted elsewhere in the hierarchy, whose paste opened the box it went
// under. Paste back of a cut restores what a paste restores: the SUFs, the goal's own MUFs and
// the tradeoffs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/assess/MUFSheet.h"
#include "app/editing/CMyTreeCtrl.h"
#include "app/editing/GoalBox.h"
#include "app/editing/TreeWnd.h"
#include "app/tests/views/GroupAnswers.h"
#include "app/tests/views/PassingThrough.h"
#include "app/tests/views/WindowTable.h"
#include "base/format.h"
#include "model/core/classids.h"
#include "model/core/level.h"
#include "model/prefs/directmuf.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/muf.h"
#include "model/prefs/smartmuf.h"
#include "model/prefs/suf.h"
#include "model/prefs/trade.h"

namespace undoback {

using namespace windowtable;
namespace fs = std::filesystem;

std::string Text(std::u16string_view s) {
    return base::toUtf8(std::u16string(s));
}

// ---- what the analysis holds ----

// Every number a deletion may disturb, one line each: per preference set its MUFs (goal,
// class, status, k and each member's weight) and each alternative's overall utility; the
// overall weight of every measure under the current set.
std::string Weighting(analysis& a) {
    std::string out;
    for (int s = 0; s < a.numtradesets(); ++s) {
        tradeset* t = a.tset(s);
        out += "set " + Text(t->namestr()) + "\n";
        for (int i = 0; i < t->mufs.GetItemsInContainer(); ++i) {
            muf* m = t->mufs.mu(i);
            out +=
                Text(base::format(u"  MUF of %s: class %d, status %d, k %.17g;",
                                  m->mgoal ? m->mgoal->name() : u"?", m->isA(), m->status, m->k));
            for (int k = 0; k < m->members.GetItemsInContainer(); ++k)
                out += Text(base::format(u" %s %.17g", m->members.mem(k)->name(), m->weights.d(k)));
            out += "\n";
        }
        for (int j = 0; j < a.numalts(); ++j)
            out += Text(base::format(u"  utility of %s %.17g\n", a.a(j)->name(),
                                     a.g(0)->u(a.a(j), t, nullptr)));
    }
    for (int i = 0; i < a.nummeas(); ++i)
        out += Text(base::format(u"weight of %s %.17g\n", a.m(i)->name(), a.m(i)->overallweight));
    return out;
}

// Where two saves part, for a failure's message.
std::string FirstDifference(const std::string& x, const std::string& y) {
    std::size_t at = 0;
    while (at < x.size() && at < y.size() && x[at] == y[at])
        ++at;
    return "sizes " + std::to_string(x.size()) + " and " + std::to_string(y.size()) +
           ", first difference at byte " + std::to_string(at);
}

// ---- the files ----

// The first measure below the goal, for a representative.
measure* FirstMeasureUnder(goal* g) {
    for (int i = 0; i < g->members.GetItemsInContainer(); ++i) {
        member* m = g->members.mem(i);
        if (m->isA() == cid::measure) return static_cast<measure*>(m);
        if (measure* below = FirstMeasureUnder(static_cast<goal*>(m))) return below;
    }
    return nullptr;
}

// Answers of the method's own kind for the overall goal's MUF, so that its weights no longer
// follow from the tradeoffs it was made from: SMART swings with every goal represented by its
// first measure, SMARTER ranks with ties and a minimum weight, direct weights n, n - 1, ..., 1.
void AnswerOverall(muf* m) {
    const int n = m->members.GetItemsInContainer();
    if (auto* smart = dynamic_cast<smartmuf*>(m)) {
        smart->allowreps = 1;
        for (int i = 0; i < n; ++i) {
            smart->points.set(100.0 - 55.0 * i / n, i);
            if (member* x = m->members.mem(i); x->isA() == cid::goal)
                if (measure* rep = FirstMeasureUnder(static_cast<goal*>(x)))
                    smart->reps.set(static_cast<namedclass*>(rep), i);
        }
    } else if (auto* smarter = dynamic_cast<smartermuf*>(m)) {
        for (int i = 0; i < n; ++i)
            smarter->ranks.set(1 + (i + 1) / 2, i);
        smarter->minweight = 0.02;
    } else if (auto* direct = dynamic_cast<directmuf*>(m)) {
        for (int i = 0; i < n; ++i)
            direct->weights.set(static_cast<double>(n - i), i);
    }
}

// Every MUF of every set changed to the method as the weights pane changes it, its weights
// kept and marked assessed; the overall goal's MUF then answered in the method's own way.
void Reweigh(analysis& a, int classId) {
    for (int s = 0; s < a.numtradesets(); ++s) {
        tradeset* t = a.tset(s);
        for (int i = 0; i < t->mufs.GetItemsInContainer(); ++i) {
            muf* made = ReplaceMufByKind(t->mufs.mu(i), classId, &a);
            ASSERT_EQ(made->isA(), classId);
            made->status = 2;
            if (i == 0) AnswerOverall(made);
        }
    }
    a.wtsstale = true;
    a.recalctrades();
}

// The team's group set answers the overall weights (respondents apart, the consensus their
// mean), and the respondents' answers on the first car's boot space stand in the alternative,
// its own level kept aside, as End Group Assessment leaves them.
void AnswerAsAGroup(analysis& a) {
    tradeset* team = a.curtrades();
    ASSERT_NE(team->grpkind, 0);
    groupanswers::AnswerOverallWeights(a, *team);
    measure* boot = a.m(a.measures.getstrindex(u"Boot space"));
    alter* x = a.a(0);
    level* own = x->getlevel(boot);
    team->ownlevs.add(own->dup());
    grpnum* answers = makegrpnum(own->cv(), 0, &a);
    for (int slot = grpnum::firstrespondent; slot < team->grpsize(); ++slot) {
        answers->set(400.0 + 40.0 * slot, slot);
        answers->setass(true, slot);
    }
    answers->set(500.0, grpnum::consensus);
    answers->setnum(team->curmem, respcode::select);
    own->setlev(answers);
    own->entered = true;
    team->savgrplevs();
    a.wtsstale = true;
    a.recalctrades();
}

// How a file of the table is made from its example.
enum class Make { kAsStored, kReweighed, kGroupAnswers };

struct Method {
    const char* name;
    int classId; // the method's MUF class; 0 for the tradeoffs the examples hold
};

const Method kTradeoffs{"Tradeoffs", 0};
const Method kMethods[] = {
    {"Smart", cid::smartmuf},     {"Smarter", cid::smartermuf}, {"Ahp", cid::ahpmuf},
    {"Balance", cid::BalanceMUF}, {"Direct", cid::directmuf},
};

// ---- the cases ----

enum class Way {
    kMatrixDelete,
    kMatrixCut,
    kHierarchyDelete,
    kHierarchyCut,
    kTreeDelete,
    kTreeCut
};

const char* WayName(Way w) {
    switch (w) {
    case Way::kMatrixDelete:
        return "MatrixDelete";
    case Way::kMatrixCut:
        return "MatrixCut";
    case Way::kHierarchyDelete:
        return "HierarchyDelete";
    case Way::kHierarchyCut:
        return "HierarchyCut";
    case Way::kTreeDelete:
        return "TreeDelete";
    case Way::kTreeCut:
        return "TreeCut";
    }
    return "";
}

bool Cuts(Way w) {
    return w == Way::kMatrixCut || w == Way::kHierarchyCut || w == Way::kTreeCut;
}

// The windows that delete and cut each kind of object.
std::vector<Way> WaysFor(Kind k) {
    switch (k) {
    case Kind::kMeasure:
    case Kind::kCategory:
        return {Way::kMatrixDelete, Way::kMatrixCut,  Way::kHierarchyDelete,
                Way::kHierarchyCut, Way::kTreeDelete, Way::kTreeCut};
    case Kind::kGoal:
        return {Way::kHierarchyDelete, Way::kHierarchyCut, Way::kTreeDelete, Way::kTreeCut};
    case Kind::kAlternative:
        return {Way::kMatrixDelete, Way::kMatrixCut, Way::kTreeDelete, Way::kTreeCut};
    default:
        return {};
    }
}

struct Object {
    Kind kind;
    const char16_t* name;
};

// Each example with what the deletions in it reach: measures under the overall goal and under
// a sub-goal, a measure with categories, measures with portfolio budgets, uncertain levels,
// goals with MUFs of their own, a category, alternatives in portfolio groups and group answers.
struct FileObjects {
    const char* file;
    Make make;
    std::vector<Object> objects;
};

const std::vector<FileObjects>& Files() {
    using K = Kind;
    static const std::vector<FileObjects> files = {
        {"car-purchase.qzn",
         Make::kReweighed,
         {{K::kMeasure, u"Boot space"},
          {K::kMeasure, u"Price"},
          {K::kMeasure, u"Safety"},
          {K::kGoal, u"Costs"},
          {K::kAlternative, u"Family estate"}}},
        {"site-selection.qzn",
         Make::kReweighed,
         {{K::kMeasure, u"Access"},
          {K::kMeasure, u"Grants"},
          {K::kMeasure, u"Land cost"},
          {K::kCategory, u"Purchase"},
          {K::kCategory, u"Site preparation"},
          {K::kGoal, u"Economics"},
          {K::kAlternative, u"River meadows"}}},
        {"project-portfolio.qzn",
         Make::kAsStored,
         {{K::kMeasure, u"Risk"},
          {K::kMeasure, u"Cost"},
          {K::kGoal, u"Value"},
          {K::kAlternative, u"Customer portal"}}},
        {"supplier-choice.qzn",
         Make::kAsStored,
         {{K::kMeasure, u"Unit cost"}, {K::kAlternative, u"Start-up"}}},
        {"team-choice.qzn",
         Make::kAsStored,
         {{K::kMeasure, u"Comfort"}, {K::kAlternative, u"Hybrid saloon"}}},
        {"team-choice.qzn",
         Make::kGroupAnswers,
         {{K::kMeasure, u"Boot space"},
          {K::kMeasure, u"Price"},
          {K::kAlternative, u"Family estate"}}},
    };
    return files;
}

struct Case {
    const FileObjects* file;
    Method method;
    Object object;
    Way way;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const FileObjects& f : Files()) {
        std::vector<Method> methods = {kTradeoffs};
        if (f.make == Make::kReweighed)
            methods.insert(methods.end(), std::begin(kMethods), std::end(kMethods));
        for (const Method& method : methods)
            for (const Object& o : f.objects)
                for (Way w : WaysFor(o.kind))
                    cases.push_back({&f, method, o, w});
    }
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    const Case& c = info.param;
    const std::string file = c.file->file;
    std::string name = file.substr(0, file.find('.')) + "_" +
                       (c.file->make == Make::kGroupAnswers ? "Group" : c.method.name) + "_" +
                       Text(c.object.name) + "_" + WayName(c.way);
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.file->file << " " << c.method.name << " " << Text(c.object.name) << " "
         << WayName(c.way);
}

// ---- the user ----

class UndoTest : public passing::PassingThroughTest {
protected:
    // The file made from the example, opened through File > Open.
    // showAll: every level of the hierarchy drawn open (categories show), else as stored.
    void OpenFile(const char* example, Make make, const Method& method, bool showAll = true) {
        if (!theMainFrame) Start();
        const std::u16string copy = ExampleCopy(example);
        ASSERT_TRUE(theAnalysis->readqz(copy.c_str()));
        theAnalysis->setcurtrades(theAnalysis->cursetidx, true);
        if (make == Make::kGroupAnswers) AnswerAsAGroup(*theAnalysis);
        if (method.classId != 0) Reweigh(*theAnalysis, method.classId);
        if (HasFatalFailure()) return;
        // Categories show in the goals hierarchy.
        if (showAll) theAnalysis->hierlevels = 9;
        ASSERT_TRUE(theAnalysis->saveqz(copy.c_str()));
        goAhead.openPath = copy;
        ASSERT_TRUE(Command(ID_FILE_OPEN));
        ASSERT_GT(theAnalysis->numalts(), 1) << "the file did not open; " << Asked();
    }

    // What a save writes now.
    std::string Saved() {
        const fs::path file = scratch.path() / ("saved" + std::to_string(saves++) + ".qzn");
        EXPECT_TRUE(theCurrentDoc->OnSaveDocument(base::fromUtf8(file.string())));
        return passing::ReadAll(file);
    }

    // ---- the windows ----
    void SelectItem(TreeWnd& tree, namedclass* o) {
        HTREEITEM item = tree.Tree()->FindItemByObject(o);
        ASSERT_NE(item, nullptr) << "the tree shows no item for the object";
        tree.Tree()->SelectItem(item);
        platform::PumpMessages();
    }

    // The window of the way opened, the object selected in it.
    void Select(namedclass* o, Way way) {
        switch (way) {
        case Way::kMatrixDelete:
        case Way::kMatrixCut:
            OpenMatrix();
            break;
        case Way::kHierarchyDelete:
        case Way::kHierarchyCut:
            OpenHierarchy();
            break;
        case Way::kTreeDelete:
        case Way::kTreeCut:
            OpenEditor<TreeWnd>(ID_BRAINSTORMING);
            break;
        }
        SelectIn(o, way);
    }

    // The object selected in the window of the way, the one opened last.
    void SelectIn(namedclass* o, Way way) {
        switch (way) {
        case Way::kMatrixDelete:
        case Way::kMatrixCut:
            SelectHeading(*dynamic_cast<QZSpread*>(view), o);
            break;
        case Way::kHierarchyDelete:
        case Way::kHierarchyCut:
            SelectNode(*dynamic_cast<CQZGoalWin*>(view), o);
            break;
        case Way::kTreeDelete:
        case Way::kTreeCut:
            SelectItem(*dynamic_cast<TreeWnd*>(view), o);
            break;
        }
    }

    // Deletes or cuts the object the way given, in a window opened for it; the user says Yes.
    void Remove(Kind kind, const char16_t* name, Way way) {
        namedclass* o = Find(kind, name);
        ASSERT_NE(o, nullptr) << "the file has no " << Text(name);
        Select(o, way);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Command(Cuts(way) ? ID_EDIT_CUT : ID_EDIT_DELETE)) << "the command is greyed";
        ASSERT_EQ(Find(kind, name), nullptr) << "not deleted; " << Asked();
    }
    // Edit > Undo in the window the deletion was made in.
    void Undo(Kind kind, const char16_t* name) {
        ASSERT_TRUE(Command(ID_EDIT_UNDO)) << "Undo is greyed";
        ASSERT_NE(Find(kind, name), nullptr) << "Undo did not bring " << Text(name) << " back";
    }

    measure* Measure(const char16_t* name) {
        return static_cast<measure*>(Find(Kind::kMeasure, name));
    }
    double WeightOf(const char16_t* name) { return Measure(name)->overallweight; }
    // The alternative ranked first on the overall goal under the current set.
    std::u16string First() {
        analysis& a = *theAnalysis;
        alter* best = a.a(0);
        for (int j = 1; j < a.numalts(); ++j)
            if (a.g(0)->u(a.a(j), nullptr, nullptr) > a.g(0)->u(best, nullptr, nullptr))
                best = a.a(j);
        return best->namestr();
    }

    int saves = 0;
};

// ---- the property ----

class UndoDeletion : public UndoTest, public ::testing::WithParamInterface<Case> {};

TEST_P(UndoDeletion, UndoLeavesTheAnalysisAsBeforeTheDeletion) {
    const Case& c = GetParam();
    OpenFile(c.file->file, c.file->make, c.method);
    if (HasFatalFailure()) return;
    namedclass* o = Find(c.object.kind, c.object.name);
    ASSERT_NE(o, nullptr) << "the file has no such object";
    // The window opened and its object selected first: opening a window may store its own
    // display settings (the hierarchy's levels shown) in the analysis.
    Select(o, c.way);
    if (HasFatalFailure()) return;
    const std::string weighting = Weighting(*theAnalysis);
    const std::string bytes = Saved();

    ASSERT_TRUE(Command(Cuts(c.way) ? ID_EDIT_CUT : ID_EDIT_DELETE)) << "the command is greyed";
    ASSERT_EQ(Find(c.object.kind, c.object.name), nullptr) << "not deleted; " << Asked();
    Undo(c.object.kind, c.object.name);
    if (HasFatalFailure()) return;

    EXPECT_EQ(Weighting(*theAnalysis), weighting);
    const std::string after = Saved();
    EXPECT_TRUE(after == bytes) << "the save differs from the one before the deletion: "
                                << FirstDifference(bytes, after);
}

INSTANTIATE_TEST_SUITE_P(EveryWayAndMethod, UndoDeletion, ::testing::ValuesIn(Cases()), CaseName);

// ---- two edits undone twice ----

// The tree window keeps the records of its deletions side by side, so a second deletion there
// leaves the first one's record to be undone after it; a cut pasted elsewhere leaves two records
// (the paste's and the cut's). Undone newest first, each path leaves the analysis as before its
// first edit, the box open state of the hierarchy picture included.
enum class Step { kDelete, kCut, kPaste };

struct Edit {
    Step step;
    Kind kind; // of the object deleted or cut, or of the one the paste is made on
    const char16_t* name;
};

struct Path {
    const char* name;
    Way window; // the window every edit and Undo is made in
    std::vector<Edit> edits;
    std::vector<const char16_t*> undos; // the Undo captions, newest first
};

const std::vector<Path>& Paths() {
    using K = Kind;
    static const std::vector<Path> paths = {
        {"TreeDeletesBootSpaceThenCosts",
         Way::kTreeDelete,
         {{Step::kDelete, K::kMeasure, u"Boot space"}, {Step::kDelete, K::kGoal, u"Costs"}},
         {u"&Undo delete goal", u"&Undo delete measure"}},
        {"TreeDeletesPriceThenItsGoal",
         Way::kTreeDelete,
         {{Step::kDelete, K::kMeasure, u"Price"}, {Step::kDelete, K::kGoal, u"Costs"}},
         {u"&Undo delete goal", u"&Undo delete measure"}},
        {"TreeCutsPriceThenDeletesItsGoal",
         Way::kTreeCut,
         {{Step::kCut, K::kMeasure, u"Price"}, {Step::kDelete, K::kGoal, u"Costs"}},
         {u"&Undo delete goal", u"&Undo cut measure"}},
        {"TreeDeletesAnAlternativeThenSafety",
         Way::kTreeDelete,
         {{Step::kDelete, K::kAlternative, u"Family estate"},
          {Step::kDelete, K::kMeasure, u"Safety"}},
         {u"&Undo delete measure", u"&Undo delete alternative"}},
        {"HierarchyCutsBootSpacePastesOnCosts",
         Way::kHierarchyCut,
         {{Step::kCut, K::kMeasure, u"Boot space"}, {Step::kPaste, K::kGoal, u"Costs"}},
         {u"&Undo add measure", u"&Undo cut measure"}},
        {"TreeCutsBootSpacePastesOnCosts",
         Way::kTreeCut,
         {{Step::kCut, K::kMeasure, u"Boot space"}, {Step::kPaste, K::kGoal, u"Costs"}},
         {u"&Undo add measure", u"&Undo cut measure"}},
    };
    return paths;
}

struct PathCase {
    const Path* path;
    Method method;
};

std::vector<PathCase> PathCases() {
    std::vector<PathCase> cases;
    for (const Path& p : Paths()) {
        cases.push_back({&p, kTradeoffs});
        for (const Method& m : kMethods)
            cases.push_back({&p, m});
    }
    return cases;
}

std::string PathCaseName(const ::testing::TestParamInfo<PathCase>& info) {
    return std::string(info.param.path->name) + "_" + info.param.method.name;
}

void PrintTo(const PathCase& c, std::ostream* out) {
    *out << c.path->name << " " << c.method.name;
}

class UndoPath : public UndoTest, public ::testing::WithParamInterface<PathCase> {};

// On the car purchase as stored (its hierarchy shows two levels, Costs drawn closed) and
// weighted by every method.
TEST_P(UndoPath, UndoingEveryEditLeavesTheAnalysisAsBeforeTheFirst) {
    const Path& path = *GetParam().path;
    const Method& method = GetParam().method;
    OpenFile("car-purchase.qzn", method.classId ? Make::kReweighed : Make::kAsStored, method,
             false);
    if (HasFatalFailure()) return;
    const Edit& first = path.edits.front();
    Select(Find(first.kind, first.name), path.window);
    if (HasFatalFailure()) return;
    const std::string weighting = Weighting(*theAnalysis);
    const std::string bytes = Saved();

    for (const Edit& e : path.edits) {
        SCOPED_TRACE(Text(e.name));
        namedclass* o = Find(e.kind, e.name);
        ASSERT_NE(o, nullptr) << "the file has no such object";
        SelectIn(o, path.window);
        if (HasFatalFailure()) return;
        const int command = e.step == Step::kDelete ? ID_EDIT_DELETE
                            : e.step == Step::kCut  ? ID_EDIT_CUT
                                                    : ID_EDIT_PASTE;
        ASSERT_TRUE(Command(command)) << "the command is greyed";
        if (e.step != Step::kPaste)
            ASSERT_EQ(Find(e.kind, e.name), nullptr) << "not removed; " << Asked();
    }
    for (const char16_t* caption : path.undos) {
        SCOPED_TRACE(Text(caption));
        ASSERT_FALSE(frame().GetUndoList().empty()) << "Undo is greyed";
        EXPECT_EQ(Text(frame().GetUndoList().back()->Caption()), Text(caption));
        ASSERT_TRUE(Command(ID_EDIT_UNDO));
    }
    for (const Edit& e : path.edits)
        EXPECT_NE(Find(e.kind, e.name), nullptr) << Text(e.name) << " is not back";

    EXPECT_EQ(Weighting(*theAnalysis), weighting);
    const std::string after = Saved();
    EXPECT_TRUE(after == bytes) << "the save differs from the one before the first edit: "
                                << FirstDifference(bytes, after);
}

INSTANTIATE_TEST_SUITE_P(EveryPathAndMethod, UndoPath, ::testing::ValuesIn(PathCases()),
                         PathCaseName);

// ---- the steps of the report ----

// The car purchase in the matrix: Boot space deleted and back keeps its 9.3 % and Family estate
// first; Price deleted and back leaves the overall weighting whole; under SMART, Safety keeps
// its weight.
TEST_F(UndoTest, TheReportedStepsGiveTheWeightsBack) {
    OpenFile("car-purchase.qzn", Make::kAsStored, kTradeoffs);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(base::format(u"%.1f", 100 * WeightOf(u"Boot space")), u"9.3");
    EXPECT_EQ(First(), u"Family estate");
    Remove(Kind::kMeasure, u"Boot space", Way::kMatrixDelete);
    Undo(Kind::kMeasure, u"Boot space");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(base::format(u"%.1f", 100 * WeightOf(u"Boot space")), u"9.3");
    EXPECT_EQ(First(), u"Family estate");

    std::map<std::u16string, double> before;
    for (int i = 0; i < theAnalysis->nummeas(); ++i)
        before[theAnalysis->m(i)->namestr()] = theAnalysis->m(i)->overallweight;
    Remove(Kind::kMeasure, u"Price", Way::kMatrixDelete);
    Undo(Kind::kMeasure, u"Price");
    ASSERT_FALSE(HasFatalFailure());
    for (const auto& [name, weight] : before)
        EXPECT_EQ(WeightOf(name.c_str()), weight) << Text(name);
    EXPECT_EQ(theAnalysis->curtrades()->mufs.mu(0)->status, 2);

    OpenFile("car-purchase.qzn", Make::kReweighed, kMethods[0]);
    ASSERT_FALSE(HasFatalFailure());
    const double safety = WeightOf(u"Safety");
    EXPECT_GT(safety, 0.1);
    Remove(Kind::kMeasure, u"Safety", Way::kMatrixDelete);
    Undo(Kind::kMeasure, u"Safety");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(WeightOf(u"Safety"), safety);
}

// Undo puts back only what the deletion changed: a change of the weighting made after it that
// no undo record knows of (the weights pane's method) stays, and the object comes back as a
// paste of its copy brings it.
TEST_F(UndoTest, AChangeMadeSinceTheDeletionStays) {
    OpenFile("car-purchase.qzn", Make::kAsStored, kTradeoffs);
    ASSERT_FALSE(HasFatalFailure());
    Remove(Kind::kMeasure, u"Boot space", Way::kMatrixDelete);
    ASSERT_FALSE(HasFatalFailure());
    tradeset* set = theAnalysis->curtrades();
    ReplaceMufByKind(set->mufs.mu(0), cid::directmuf, theAnalysis);
    theAnalysis->wtsstale = true;
    theAnalysis->recalctrades();
    const int measures = theAnalysis->nummeas();
    Undo(Kind::kMeasure, u"Boot space");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(set->mufs.mu(0)->isA(), cid::directmuf);
    EXPECT_EQ(theAnalysis->nummeas(), measures + 1);
    EXPECT_EQ(theAnalysis->m(measures), Measure(u"Boot space")) << "pasted after the others";
}

// Two deletions in the matrix undone newest first: the alternative's record does not drop the
// measure's (it is not a delete kind), and each Undo finds the analysis as its deletion left it.
TEST_F(UndoTest, TwoDeletionsUndoneNewestFirst) {
    OpenFile("site-selection.qzn", Make::kReweighed, kMethods[0]);
    ASSERT_FALSE(HasFatalFailure());
    QZSpread& matrix = OpenMatrix();
    SelectHeading(matrix, Find(Kind::kMeasure, u"Access"));
    const std::string weighting = Weighting(*theAnalysis);
    const std::string bytes = Saved();
    ASSERT_TRUE(Command(ID_EDIT_DELETE));
    SelectHeading(matrix, Find(Kind::kAlternative, u"Airport park"));
    ASSERT_TRUE(Command(ID_EDIT_DELETE));
    ASSERT_EQ(frame().GetUndoList().size(), 2u);
    Undo(Kind::kAlternative, u"Airport park");
    Undo(Kind::kMeasure, u"Access");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Weighting(*theAnalysis), weighting);
    const std::string after = Saved();
    EXPECT_TRUE(after == bytes) << FirstDifference(bytes, after);
}

// ---- paste back of a cut ----

// What a paste restores of a measure or goal: its SUF in every set, its own MUF in every set,
// and the tradeoffs of every set that involve it or a member below it, by their members' names.
struct Restored {
    std::vector<std::string> sufs, mufs, tradeoffs;
};

Restored WhatAPasteRestores(analysis& a, member* object) {
    Restored r;
    std::vector<member*> below = {object};
    for (std::size_t k = 0; k < below.size(); ++k)
        if (below[k]->isA() == cid::goal) {
            auto* g = static_cast<goal*>(below[k]);
            for (int i = 0; i < g->members.GetItemsInContainer(); ++i)
                below.push_back(g->members.mem(i));
        }
    auto involved = [&](member* m) {
        return std::find(below.begin(), below.end(), m) != below.end();
    };
    for (int s = 0; s < a.numtradesets(); ++s) {
        tradeset* t = a.tset(s);
        for (member* m : below) {
            if (m->isA() == cid::measure) {
                suf* f = a.getsuf(t, static_cast<measure*>(m));
                std::string line = Text(m->namestr()) + Text(base::format(u" class %d:", f->isA()));
                for (int j = 0; j < a.numalts(); ++j)
                    line += Text(base::format(u" %.17g", m->u(a.a(j), t, nullptr)));
                r.sufs.push_back(line);
            } else if (t->hasmuf(static_cast<goal*>(m))) {
                muf* own = static_cast<goal*>(m)->muffor(t);
                std::string line = Text(m->namestr()) + Text(base::format(u" class %d status %d:",
                                                                          own->isA(), own->status));
                for (int i = 0; i < own->members.GetItemsInContainer(); ++i)
                    line += Text(
                        base::format(u" %s %.17g", own->members.mem(i)->name(), own->weights.d(i)));
                r.mufs.push_back(line);
            }
        }
        t->collecttrades(false);
        for (int i = 0; i < t->settrades.GetItemsInContainer(); ++i) {
            trade* x = t->settrades.tr(i);
            if (!involved(x->mem1) && !involved(x->mem2)) continue;
            r.tradeoffs.push_back(Text(base::format(u"%s %s %.17g %.17g vs %s %.17g %.17g",
                                                    t->name(), x->mem1->name(), x->levA1, x->levB1,
                                                    x->mem2->name(), x->levA2, x->levB2)));
        }
        std::sort(r.tradeoffs.begin(), r.tradeoffs.end());
    }
    return r;
}

void ExpectRestored(const Restored& before, const Restored& after, bool tradeoffs) {
    EXPECT_EQ(after.sufs, before.sufs);
    EXPECT_EQ(after.mufs, before.mufs);
    EXPECT_EQ(after.tradeoffs, before.tradeoffs);
    EXPECT_FALSE(before.sufs.empty());
    EXPECT_EQ(before.tradeoffs.empty(), !tradeoffs) << "the file's tradeoffs are not those meant";
}

TEST_F(UndoTest, PasteBackOfACutRestoresWhatAPasteRestores) {
    struct Cut {
        const char* file;
        Method method;
        Kind kind;
        const char16_t* name;
        Way way;
    };
    const Cut cuts[] = {
        {"car-purchase.qzn", kTradeoffs, Kind::kMeasure, u"Boot space", Way::kMatrixCut},
        {"car-purchase.qzn", kTradeoffs, Kind::kGoal, u"Costs", Way::kHierarchyCut},
        {"site-selection.qzn", kTradeoffs, Kind::kGoal, u"Economics", Way::kTreeCut},
        {"site-selection.qzn", kTradeoffs, Kind::kMeasure, u"Land cost", Way::kHierarchyCut},
        {"car-purchase.qzn", kMethods[0], Kind::kGoal, u"Costs", Way::kHierarchyCut},
        {"car-purchase.qzn", kMethods[2], Kind::kGoal, u"Costs", Way::kTreeCut},
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE(std::string(c.file) + " " + c.method.name + " " + Text(c.name));
        OpenFile(c.file, c.method.classId ? Make::kReweighed : Make::kAsStored, c.method);
        ASSERT_FALSE(HasFatalFailure());
        auto* object = static_cast<member*>(Find(c.kind, c.name));
        ASSERT_NE(object, nullptr);
        goal* parent = object->parent;
        const Restored before = WhatAPasteRestores(*theAnalysis, object);
        Remove(c.kind, c.name, c.way);
        ASSERT_FALSE(HasFatalFailure());
        // Paste on the parent goal in the hierarchy or the tree; on a column in the matrix.
        if (c.way == Way::kMatrixCut) {
            SelectHeading(*dynamic_cast<QZSpread*>(view), theAnalysis->m(0));
        } else if (c.way == Way::kHierarchyCut) {
            SelectNode(*dynamic_cast<CQZGoalWin*>(view), parent);
        } else {
            SelectItem(*dynamic_cast<TreeWnd*>(view), parent);
        }
        ASSERT_TRUE(Command(ID_EDIT_PASTE)) << "Paste is greyed";
        auto* back = static_cast<member*>(Find(c.kind, c.name));
        ASSERT_NE(back, nullptr) << "nothing pasted";
        EXPECT_EQ(back->parent, parent);
        ExpectRestored(before, WhatAPasteRestores(*theAnalysis, back), c.method.classId == 0);
    }
}

} // namespace undoback
