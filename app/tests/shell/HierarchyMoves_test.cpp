/*
 * Tests moving objects up and down the hierarchy: a category becomes a measure, a measure becomes
 * a goal, and a goal becomes a measure with categories. The model-level functions take the
 * analysis and return the new object, or null when the move is refused or cancelled.
 * PromoteOrDemote is the command above them, which adds the question to the user, the undo list
 * and the announcement to open views. The tests build small hierarchies with the fixture's helpers
 * and check names, units, levels and ranges after each move.
 */
#include "app/shell/HierarchyMoves.h"

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "app/resources/ResourceIds.h"
#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/strvect.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"

using shelltest::TestView;

namespace {

// The analysis the fixture starts with has one measure, one alternative and the overall goal; the
// counts in the tests include them.
class HierarchyMovesTest : public shelltest::ShellTest {
protected:
    HierarchyMovesTest() {
        app.SetWindowKinds(shelltest::KindsAllWithViews());
        Start();
    }

    qznanalysis& a() { return *theAnalysis; }
    // The new measure's number is the current count, so it must be added before another is made.
    // Its unit, km, differs from the tons of the categories, which lets a test see whether units
    // came over from the source object.
    measure* AddMeasure(const char16_t* name, goal* parent) {
        measure* m = makemeasure(a().nummeas(), &a(), parent);
        m->setname(name);
        m->setunits(u"km");
        a().addmeas(m);
        return m;
    }
    category* AddCategory(measure* m, const char16_t* name, const char16_t* id) {
        category* c = makecategory(m, &a());
        a().addcat(c);
        c->setname(name);
        c->setid(id);
        c->setunits(u"tons");
        return c;
    }
    alter* AddAlternative() {
        alter* x = makealter(a().numalts(), &a());
        a().addalt(x);
        return x;
    }
    std::u16string Name(namedclass* o) { return o->getname(); }
};

// Three categories become three measures in their order, each with its levels for every
// alternative and a range spanning exactly those levels.
TEST_F(HierarchyMovesTest, PromotingAMeasureWithThreeCategoriesGivesAGoalOfThreeMeasures) {
    measure* waste = a().m(0);
    waste->setname(u"Waste");
    waste->setcomments(u"yearly");
    alter* second = AddAlternative();
    const char16_t* names[] = {u"Paper", u"Glass", u"Metal"};
    // One row a category; the columns are the first and second alternative. The smaller level
    // stands first in every row, so the row is also the expected range: Glass has -2 and 3 and
    // must get exactly -2 to 3.
    const double levels[3][2] = {{1, 7}, {-2, 3}, {5, 5.5}};
    for (int i = 0; i < 3; ++i) {
        category* c = AddCategory(waste, names[i], names[i]);
        a().a(0)->setlev(c, levels[i][0]);
        second->setlev(c, levels[i][1]);
    }
    AddMeasure(u"Cost", a().g(0));

    goal* g = PromoteMeasureToGoal(a(), waste);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Name(g), u"Waste");
    EXPECT_EQ(g->comments, u"yearly");
    ASSERT_EQ(g->members.GetItemsInContainer(), 3);
    // Waste and Cost were two; Waste goes and three are made, so 2 - 1 + 3 = 4.
    EXPECT_EQ(a().nummeas(), 4);
    for (int i = 0; i < 3; ++i) {
        auto* m = static_cast<measure*>(g->members.mem(i));
        EXPECT_EQ(Name(m), names[i]);
        EXPECT_EQ(m->idstr(), names[i]);
        EXPECT_EQ(m->units, u"tons");
        EXPECT_DOUBLE_EQ(a().a(0)->getlev(m), levels[i][0]);
        EXPECT_DOUBLE_EQ(second->getlev(m), levels[i][1]);
        EXPECT_DOUBLE_EQ(m->rangelow, levels[i][0]);
        EXPECT_DOUBLE_EQ(m->rangehigh, levels[i][1]);
        // The new measures must also have an entry in the current preference set, with status 0.
        EXPECT_EQ(a().getsuf(a().curtrades(), m)->status, 0);
    }
}

// Two measures become two categories named as the measures were; a label measure's levels
// become their label numbers; the goal's name and comments move to the new measure.
TEST_F(HierarchyMovesTest, DemotingAGoalOfTwoMeasuresKeepsNamesAndLabelNumbers) {
    goal* site = makegoal(a().numgoals(), &a(), a().g(0));
    a().addgoal(site);
    site->setname(u"Site");
    site->setcomments(u"where to build");
    measure* area = AddMeasure(u"Area", site);
    measure* soil = AddMeasure(u"Soil", site);
    soil->addLabels(&a()); // High, Medium, Low
    alter* x = a().a(0);
    x->setlev(area, 12.0);
    // The label level is given by its text, while the category that replaces the measure can hold
    // just a number.
    x->setlevel(soil, makelabellevel(soil, x, u"Medium"));

    measure* m = DemoteGoalToMeasure(a(), site);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Name(m), u"Site");
    EXPECT_EQ(m->comments, u"where to build");
    // Site is gone as a goal and the overall goal is left.
    EXPECT_EQ(a().numgoals(), 1);
    ASSERT_EQ(m->numcats(), 2);
    EXPECT_EQ(Name(m->categories.c(0)), u"Area");
    EXPECT_EQ(Name(m->categories.c(1)), u"Soil");
    EXPECT_EQ(m->categories.c(0)->units, u"km");
    EXPECT_DOUBLE_EQ(x->getlev(m->categories.c(0)), 12.0);
    EXPECT_DOUBLE_EQ(x->getlev(m->categories.c(1)), 2.0) << "Medium is label 2";
    EXPECT_DOUBLE_EQ(x->getlev(m), 14.0) << "the measure's level sums its categories";
}

// Sub-goals and everything they hold are lost on demotion: the user is asked first.
TEST_F(HierarchyMovesTest, DemotingAGoalWithASubgoalAsksBeforeDeletingIt) {
    goal* site = makegoal(a().numgoals(), &a(), a().g(0));
    a().addgoal(site);
    site->setname(u"Site");
    goal* access = makegoal(a().numgoals(), &a(), site);
    a().addgoal(access);
    AddMeasure(u"Roads", access);
    AddMeasure(u"Area", site);
    std::u16string question =
        u"The goals under Site Goal and everything they hold will be deleted. OK?";
    user.ExpectMessageBox(question, IDCANCEL, u"Confirm");
    // After Cancel nothing may have changed: the goals are still overall, Site and Access, and the
    // measures the first one, Roads and Area.
    EXPECT_EQ(DemoteGoalToMeasure(a(), site), nullptr);
    EXPECT_EQ(a().numgoals(), 3);
    EXPECT_EQ(a().nummeas(), 3);

    user.ExpectMessageBox(question, IDOK, u"Confirm");
    measure* m = DemoteGoalToMeasure(a(), site);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(a().numgoals(), 1);
    // Only the measure directly under Site becomes a category; Roads was under Access and is
    // deleted with it.
    ASSERT_EQ(m->numcats(), 1);
    EXPECT_EQ(Name(m->categories.c(0)), u"Area");
    // Three measures, less Roads and Area, plus the new one made from Site, gives two.
    EXPECT_EQ(a().nummeas(), 2) << "Roads went with its goal";
}

// With no alternatives the new measure keeps a new measure's range, not (1e99, -1e99).
TEST_F(HierarchyMovesTest, WithoutAlternativesANewMeasureKeepsTheDefaultRange) {
    measure* waste = a().m(0);
    category* c = AddCategory(waste, u"Paper", u"P");
    // Removing the one alternative leaves no level from which a range could be taken. A search for
    // the lowest and highest level would then end with its starting values.
    ASSERT_TRUE(a().delalt(a().a(0), false));
    measure* m = PromoteCategoryToMeasure(a(), c, a().g(0));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Name(m), u"Paper");
    EXPECT_EQ(waste->numcats(), 0);
    EXPECT_DOUBLE_EQ(m->rangelow, 0.0);
    EXPECT_DOUBLE_EQ(m->rangehigh, 1.0);
}

TEST_F(HierarchyMovesTest, TheOnlyMeasureWithoutCategoriesAndTheOverallGoalStay) {
    // No message box is expected here: these functions refuse by returning null.
    EXPECT_EQ(PromoteMeasureToGoal(a(), a().m(0)), nullptr);
    EXPECT_EQ(DemoteGoalToMeasure(a(), a().g(0)), nullptr);
    EXPECT_EQ(a().nummeas(), 1);
    EXPECT_EQ(a().numgoals(), 1);
}

// The Promote command asks, recalculates, empties the undo list and announces hint 18 with
// the new object in its slot.
TEST_F(HierarchyMovesTest, PromoteAsksEmptiesTheUndoListAndAnnouncesTheNewObject) {
    CFrameWnd* window = frame().OpenWindow(IDR_GOALS_HIERARCHY);
    auto* view = dynamic_cast<TestView*>(window->GetActiveView());
    ASSERT_NE(view, nullptr);
    measure* cost = AddMeasure(u"Cost", a().g(0));
    // Puts one record in the undo list, so that the list being emptied can be told from its never
    // having been filled.
    frame().AppendUndoItem(std::make_unique<UndoItem>(cost, u"Old", UndoItem::kChangeName));
    // Forgets the updates sent while the window opened and the measure was added, so the count of
    // one below belongs to the promotion.
    view->updates.clear();

    user.ExpectMessageBox(u"OK to promote Cost Measure to Goal?", IDNO);
    EXPECT_EQ(PromoteOrDemote(cost, nullptr), nullptr);
    // A refused question leaves the undo record in place; the list is emptied when the move really
    // happens.
    EXPECT_EQ(frame().GetUndoList().size(), 1u);

    user.ExpectMessageBox(u"OK to promote Cost Measure to Goal?", IDYES);
    namedclass* made = PromoteOrDemote(cost, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), cid::goal);
    EXPECT_TRUE(frame().GetUndoList().empty());
    ASSERT_EQ(view->updates.size(), 1u);
    EXPECT_EQ(view->updates[0].hint, 18);
}

} // namespace
