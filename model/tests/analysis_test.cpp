// The analysis container: initialisation, the add, copy and delete cascades and their
// refusals, unique numbers and destruction.
#include "model/core/analysis.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <type_traits>

#include "base/format.h"

#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/discard.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/namedarr.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "model/tests/filefixture.h"
#include "model/tests/invariants.h"
#include "model/tests/recordinganalysis.h"

TEST(Analysis, CannotBeCopied) {
    static_assert(!std::is_copy_constructible_v<analysis>);
    static_assert(!std::is_copy_assignable_v<analysis>);
}

TEST(Analysis, InitqzFreshMakesOneObjectOfEachKind) {
    recordinganalysis a;
    a.initqz(true);
    ASSERT_EQ(a.numgoals(), 1);
    goal* top = a.g(0);
    EXPECT_EQ(top->namestr(), u"OVERALL");
    EXPECT_EQ(top->parent, top);
    ASSERT_EQ(a.nummeas(), 1);
    EXPECT_EQ(a.m(0)->parent, top);
    EXPECT_EQ(top->members.mem(0), a.m(0));
    EXPECT_EQ(a.numalts(), 1);
    EXPECT_EQ(a.numtradesets(), 1);
    EXPECT_EQ(a.curtrades(), a.tset(0));
    EXPECT_EQ(a.scenarios.GetItemsInContainer(), 1);
    EXPECT_EQ(a.curscen, 0);
    EXPECT_EQ(a.title, u"NEW ANALYSIS");
    EXPECT_EQ(a.fullpath, u"UNTITLED.QZN");
    EXPECT_EQ(a.filename, u"UNTITLED.QZN");
    EXPECT_EQ(a.comments, u"");
    EXPECT_FALSE(a.modified);
    EXPECT_EQ(a.curmeas(), a.m(0));
    EXPECT_EQ(a.curgoal(), top);
    checkinvariants(a);
}

TEST(Analysis, InitqzEmptyLeavesAFrameForTheReader) {
    recordinganalysis a;
    a.initqz(true);
    a.initqz(false);
    EXPECT_EQ(a.numgoals(), 1);
    EXPECT_EQ(a.nummeas(), 0);
    EXPECT_EQ(a.numalts(), 0);
    EXPECT_EQ(a.numtradesets(), 1);
    EXPECT_EQ(a.scenarios.GetItemsInContainer(), 0);
    EXPECT_EQ(a.curscen, -1);
    EXPECT_EQ(a.tset(0)->mufflags.i(0), 1);
}

TEST(Analysis, AddCopyAndDeleteKeepEveryInvariant) {
    recordinganalysis a;
    a.initqz(true);
    goal* top = a.g(0);
    goal* cost = newgoal(a, top);
    measure* price = newmeasure(a, cost);
    newmeasure(a, cost);
    newalt(a);
    newalt(a);
    checkinvariants(a);

    a.tset(0)->addmuffor(cost);
    a.addtradeset(a.tset(0)->dupts());
    checkinvariants(a);

    category* part = makecategory(price, &a);
    a.addcat(part);
    a.addcat(makecategory(price, &a));
    EXPECT_EQ(price->numcats(), 2);
    checkinvariants(a);
    EXPECT_TRUE(a.dupcat(part));
    EXPECT_EQ(price->numcats(), 3);
    checkinvariants(a);

    measure* copy = a.dupmeas(price);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->index, a.nummeas() - 1);
    EXPECT_EQ(copy->parent, cost);
    EXPECT_EQ(copy->numcats(), 3);
    EXPECT_NE(copy->namestr(), price->namestr());
    checkinvariants(a);

    goal* sub = newgoal(a, cost);
    newmeasure(a, sub);
    checkinvariants(a);

    EXPECT_TRUE(a.delcat(part, false));
    EXPECT_EQ(price->numcats(), 2);
    checkinvariants(a);
    EXPECT_TRUE(a.delmeas(price, false));
    checkinvariants(a);
    EXPECT_TRUE(a.delalt(a.a(0), true));
    checkinvariants(a);
    // A deleted goal hands its members to its parent.
    int before = cost->members.GetItemsInContainer();
    EXPECT_TRUE(a.delgoal(sub, false));
    EXPECT_EQ(cost->members.GetItemsInContainer(), before);
    checkinvariants(a);
    EXPECT_TRUE(a.delgoal(cost, false));
    checkinvariants(a);
    EXPECT_TRUE(a.modified);
    EXPECT_TRUE(a.errors().empty());
}

// Measures added many at once come out as the same measures added one by one: the names and
// IDs each would have walked to (around numbers already taken), their levels and SUFs, and each
// set's MUFs, under the overall goal, a goal with a MUF of its own and one without.
TEST(Analysis, ManyNewMeasuresAtOnceAreWhatOneByOneMakes) {
    for (int parentIndex : {0, 1, 2}) {
        for (int count : {1, 7, 40}) {
            SCOPED_TRACE(testing::Message() << "goal " << parentIndex << ", " << count);
            recordinganalysis one, many;
            for (analysis* a : {static_cast<analysis*>(&one), static_cast<analysis*>(&many)}) {
                buildfixture(*a);
                // Taken names and IDs with gaps among them.
                a->m(0)->setname(u"NEW MEASURE");
                a->m(1)->setname(u"NEW MEASURE2");
                a->m(1)->setid((a->g(parentIndex)->idstr() + u".3").c_str());
            }
            goal* parent = one.g(parentIndex);
            for (int k = 0; k < count; ++k)
                ASSERT_TRUE(one.addmeas(makemeasure(one.nummeas(), &one, parent)));
            std::vector<measure*> made = many.addnewmeasures(many.g(parentIndex), count);
            ASSERT_EQ(made.size(), static_cast<std::size_t>(count));
            EXPECT_EQ(made.front()->index, many.nummeas() - count);
            checkinvariants(many);
            EXPECT_TRUE(savedbytes(one) == savedbytes(many));
            for (int k = 0; k < one.nummeas(); ++k) {
                EXPECT_EQ(one.m(k)->namestr(), many.m(k)->namestr());
                EXPECT_EQ(one.m(k)->idstr(), many.m(k)->idstr());
            }
        }
    }
}

namespace {

// The text a new object given this text is made unique to, walked step by step over the
// texts taken: the text itself when free, else its stem followed by the lowest number from
// the one after its own that is free.
std::u16string freetext(const std::u16string& text, const std::set<std::u16string>& taken) {
    if (!taken.count(text)) return text;
    std::size_t stem = text.find_last_not_of(u"0123456789") + 1;
    long k = 0;
    for (std::size_t i = stem; i < text.size(); ++i)
        k = k * 10 + (text[i] - u'0');
    for (++k;; ++k) {
        std::u16string candidate = text.substr(0, stem) + base::format(u"%d", static_cast<int>(k));
        if (!taken.count(candidate)) return candidate;
    }
}

std::set<std::u16string> membertexts(analysis& a, bool names) {
    std::set<std::u16string> texts;
    for (int i = 0; i < a.nummembers(); ++i)
        texts.insert(names ? a.mem(i)->namestr() : a.mem(i)->idstr());
    return texts;
}

measure* measurenamed(analysis& a, const std::u16string& name) {
    for (int i = 0; i < a.nummeas(); ++i)
        if (a.m(i)->namestr() == name) return a.m(i);
    ADD_FAILURE() << "no measure of that name";
    return a.m(0);
}

// Adds measures to the overall goal one by one, each expected to take the name and ID the
// step-by-step walk over every member's texts gives; then no two members share a name or ID.
void addnamedmeasures(analysis& a, int count) {
    goal* top = a.g(0);
    for (int k = 0; k < count; ++k) {
        std::u16string name = freetext(u"NEW MEASURE", membertexts(a, true));
        std::u16string id = freetext(top->idstr() + u".1", membertexts(a, false));
        measure* m = makemeasure(a.nummeas(), &a, top);
        ASSERT_TRUE(a.addmeas(m));
        EXPECT_EQ(m->namestr(), name);
        EXPECT_EQ(m->idstr(), id);
    }
    EXPECT_EQ(membertexts(a, true).size(), static_cast<std::size_t>(a.nummembers()));
    EXPECT_EQ(membertexts(a, false).size(), static_cast<std::size_t>(a.nummembers()));
}

} // namespace

// Measures added one after another take the lowest free numbers, whatever became of the
// names taken before: renamed by the user or a record, deleted, cut and pasted back (the undo
// of a delete), read from a file. A large analysis remembers how far the numbers are taken,
// and must forget it for every number given back.
TEST(Analysis, MeasuresAddedInARowTakeTheLowestFreeNames) {
    recordinganalysis a;
    a.initqz(true);
    addnamedmeasures(a, 2 * namedarr::indexfrom);
    measurenamed(a, u"NEW MEASURE5")->setname(u"Renamed");
    measurenamed(a, u"NEW MEASURE6")->setid(u"Free ID");
    addnamedmeasures(a, 3);
    EXPECT_TRUE(a.delmeas(measurenamed(a, u"NEW MEASURE9"), true));
    addnamedmeasures(a, 2);
    // A user's name that is taken walks up too; the walk after it sees the number it took.
    measure* user = measurenamed(a, u"NEW MEASURE11");
    const std::u16string walked = freetext(u"NEW MEASURE20", membertexts(a, true));
    user->savename(u"NEW MEASURE20");
    EXPECT_EQ(user->namestr(), walked);
    addnamedmeasures(a, 2);

    measure* cut = measurenamed(a, u"NEW MEASURE14");
    cut->cut(true);
    addnamedmeasures(a, 1);
    ASSERT_NE(a.pastemeas(a.g(0)), nullptr);
    addnamedmeasures(a, 2);

    namedclass record(&a);
    record.setnamestr(u"Read");
    record.setidstr(u"Read ID");
    a.feed(a.record(record));
    measurenamed(a, u"NEW MEASURE16")->namedclass::read(&a);
    addnamedmeasures(a, 2);

    scratchdir dir;
    ASSERT_TRUE(loadbytes(a, savedbytes(a), dir));
    measurenamed(a, u"NEW MEASURE18")->setname(u"After reading");
    addnamedmeasures(a, 2);
    EXPECT_TRUE(a.errors().empty());
}

// Measures added one by one leave every set's MUFs as if each add had started the unassessed
// MUF holding the measure afresh, as it did when every MUF was looked at after every add: the
// same members in the same order, weights, assessments and utilities. Added to the goal of an
// unassessed MUF, to a goal under it, to an assessed one, with goals added and measures copied
// and deleted in between, and looked at in the middle of a run of adds or only at the end.
TEST(Analysis, MeasuresAddedInARowLeaveTheMufsAFreshStartGives) {
    recordinganalysis looked, unlooked;
    auto lookat = [](analysis& a) {
        for (int t = 0; t < a.numtradesets(); ++t)
            for (int i = 0; i < a.tset(t)->mufs.GetItemsInContainer(); ++i)
                a.tset(t)->mufs.mu(i);
    };
    std::vector<double> middle[2];
    for (recordinganalysis* a : {&looked, &unlooked}) {
        const bool look = a == &looked;
        auto add = [&](goal* parent, int count) {
            for (int k = 0; k < count; ++k) {
                newmeasure(*a, parent);
                if (look) lookat(*a);
            }
        };
        buildfixture(*a);
        goal* top = a->g(0);
        goal* cost = a->g(1);    // an assessed MUF of its own in the first set
        goal* quality = a->g(2); // none: its measures are the overall goal's MUF's
        goal* extra = newgoal(*a, top);
        a->tset(1)->addmuffor(extra);
        add(top, 30);
        add(quality, 3);
        add(top, 5);
        newgoal(*a, top);
        add(top, 4);
        add(extra, 6);
        add(cost, 3);
        add(top, 3);
        middle[look ? 0 : 1] = rankings(*a);
        add(top, 4);
        ASSERT_NE(a->dupmeas(a->m(a->nummeas() - 2)), nullptr);
        add(top, 2);
        EXPECT_TRUE(a->delmeas(a->m(a->nummeas() - 3), true));
        add(top, 3);
        checkinvariants(*a);
    }
    EXPECT_EQ(middle[0], middle[1]);
    EXPECT_EQ(rankings(looked), rankings(unlooked));
    EXPECT_TRUE(savedbytes(looked) == savedbytes(unlooked));
    for (int t = 0; t < looked.numtradesets(); ++t) {
        muf* l = looked.tset(t)->mufs.mu(0);
        muf* u = unlooked.tset(t)->mufs.mu(0);
        ASSERT_EQ(l->weights.GetItemsInContainer(), u->weights.GetItemsInContainer());
        for (int i = 0; i < l->weights.GetItemsInContainer(); ++i)
            EXPECT_EQ(l->weights.d(i), u->weights.d(i)) << i;
    }
    EXPECT_TRUE(looked.errors().empty());
    EXPECT_TRUE(unlooked.errors().empty());
}

namespace {

// Whether a member other than self has the text as its name or ID, walking every member.
bool heldbywalk(analysis& a, const std::u16string& text, const member* self, bool isname) {
    for (int i = 0; i < a.nummembers(); ++i) {
        member* m = a.mem(i);
        if (m != self && (isname ? m->namestr() : m->idstr()) == text) return true;
    }
    return false;
}

// The members' index of names and IDs answers as the walk over every member does: for every
// text held, the texts the next measure under any goal would try, and texts nobody holds.
void checkmemberindex(analysis& a) {
    std::set<std::u16string> probes{u"NEW MEASURE", u"Nobody's"};
    // Beyond the most measures any goal has had under it here.
    const int n = 40;
    for (int i = 0; i < a.nummembers(); ++i) {
        member* m = a.mem(i);
        probes.insert({m->namestr(), m->idstr(), m->namestr() + u"1", m->idstr() + u"1"});
    }
    for (int k = 1; k <= n; ++k) {
        probes.insert(base::format(u"NEW MEASURE%d", k));
        for (int g = 0; g < a.numgoals(); ++g)
            probes.insert(a.g(g)->idstr() + base::format(u".%d", k));
    }
    const member* self = a.mem(a.nummembers() - 1);
    for (const std::u16string& text : probes) {
        if (text.empty()) continue;
        for (bool isname : {true, false}) {
            EXPECT_EQ(a.members.holds(text, nullptr, isname), heldbywalk(a, text, nullptr, isname))
                << std::string(text.begin(), text.end()) << (isname ? " as a name" : " as an ID");
            EXPECT_EQ(a.members.holds(text, self, isname), heldbywalk(a, text, self, isname));
        }
    }
}

// Adds a measure under each goal in turn, each expected to take the name and ID the
// step-by-step walk over every member's texts gives.
void addundereverygoal(analysis& a) {
    const int goals = a.numgoals();
    for (int g = 0; g < goals; ++g) {
        goal* parent = a.g(g);
        std::u16string name = freetext(u"NEW MEASURE", membertexts(a, true));
        std::u16string id = freetext(parent->idstr() + u".1", membertexts(a, false));
        measure* m = makemeasure(a.nummeas(), &a, parent);
        ASSERT_TRUE(a.addmeas(m));
        EXPECT_EQ(m->namestr(), name);
        EXPECT_EQ(m->idstr(), id);
    }
}

measure* lastmeasureunder(analysis& a, goal* parent) {
    for (int i = a.nummeas() - 1; i >= 0; --i)
        if (a.m(i)->parent == parent) return a.m(i);
    ADD_FAILURE() << "no measure under the goal";
    return a.m(0);
}

} // namespace

// The members' index of names and IDs follows every path that writes, removes or brings back
// a goal's or a measure's texts, and the next measures added under many goals (more goal IDs
// than the index remembers runs of numbers for at once) take the texts the walk gives.
TEST(Analysis, TheMembersIndexFollowsEveryEditOfGoalsAndMeasures) {
    recordinganalysis a;
    a.initqz(true);
    for (int g = 0; g < 20; ++g)
        newgoal(a, g % 5 == 4 ? a.g(g) : a.g(0)); // some goals below others
    for (int round = 0; round < 3; ++round)
        addundereverygoal(a);
    ASSERT_GE(a.nummembers(), 2 * namedarr::indexfrom);
    scratchdir dir;
    struct edit {
        const char* what;
        std::function<void(recordinganalysis&)> apply;
    };
    const edit edits[] = {
        {"a measure renamed away from a walked name",
         [](recordinganalysis& a) { measurenamed(a, u"NEW MEASURE5")->setname(u"Renamed"); }},
        {"a measure given an ID the next walk under its goal would take",
         [](recordinganalysis& a) {
             measure* m = measurenamed(a, u"Renamed");
             m->setid((a.g(3)->idstr() + u".9").c_str());
         }},
        {"a taken name saved by the user walks up",
         [](recordinganalysis& a) { measurenamed(a, u"NEW MEASURE7")->savename(u"NEW MEASURE2"); }},
        {"measures deleted give their numbers back",
         [](recordinganalysis& a) {
             EXPECT_TRUE(a.delmeas(measurenamed(a, u"NEW MEASURE3"), true));
             EXPECT_TRUE(a.delmeas(lastmeasureunder(a, a.g(7)), true));
         }},
        {"a goal deleted hands its members to its parent",
         [](recordinganalysis& a) { EXPECT_TRUE(a.delgoal(a.g(6), true)); }},
        {"a goal renamed and given a new ID",
         [](recordinganalysis& a) {
             a.g(2)->setname(u"NEW MEASURE40");
             a.g(2)->setid(u"G2");
         }},
        {"a measure cut and pasted back, as a delete is undone",
         [](recordinganalysis& a) {
             measure* m = lastmeasureunder(a, a.g(4));
             goal* parent = m->parent;
             m->cut(true);
             ASSERT_NE(a.pastemeas(parent), nullptr);
         }},
        {"a goal cut and pasted back with its measures",
         [](recordinganalysis& a) {
             goal* g = a.g(9);
             goal* parent = g->parent;
             g->cut(true);
             ASSERT_NE(a.pastegoal(parent), nullptr);
         }},
        {"a measure copied",
         [](recordinganalysis& a) { ASSERT_NE(a.dupmeas(lastmeasureunder(a, a.g(1))), nullptr); }},
        {"a measure moved to another goal",
         [](recordinganalysis& a) { EXPECT_TRUE(a.g(8)->movemem(lastmeasureunder(a, a.g(10)))); }},
        {"a record read over a measure's texts",
         [](recordinganalysis& a) {
             measure* m = lastmeasureunder(a, a.g(11));
             namedclass record(&a);
             record.index = m->index;
             record.setnamestr(u"Read");
             record.setidstr(a.g(5)->idstr() + u".2");
             a.feed(a.record(record));
             m->namedclass::read(&a);
         }},
        {"the analysis read back from its file",
         [&dir](recordinganalysis& a) { ASSERT_TRUE(loadbytes(a, savedbytes(a), dir)); }},
    };
    for (const edit& e : edits) {
        SCOPED_TRACE(e.what);
        e.apply(a);
        checkmemberindex(a);
        addundereverygoal(a);
        checkmemberindex(a);
        checkinvariants(a);
    }
    EXPECT_TRUE(a.errors().empty());
}

namespace {

// Every set's MUFs are what a fresh start of each would give where it is unassessed: the same
// members in the same order with the same weights.
void checkunassessedmufs(analysis& a) {
    for (int t = 0; t < a.numtradesets(); ++t) {
        tradeset* set = a.tset(t);
        for (int i = 0; i < set->mufs.GetItemsInContainer(); ++i) {
            muf* held = set->mufs.mu(i);
            if (held->status != 0) continue;
            std::unique_ptr<muf> fresh(held->fresh(held->mgoal, set));
            SCOPED_TRACE(testing::Message() << "set " << t << ", MUF of goal " << held->mgoal->index);
            ASSERT_EQ(held->isA(), fresh->isA());
            ASSERT_EQ(held->members.GetItemsInContainer(), fresh->members.GetItemsInContainer());
            for (int k = 0; k < held->members.GetItemsInContainer(); ++k) {
                EXPECT_EQ(held->members.mem(k), fresh->members.mem(k)) << k;
                EXPECT_EQ(held->weights.d(k), fresh->weights.d(k)) << k;
            }
        }
    }
}

} // namespace

// Measures added one by one to many goals in turn, nested and not, with or without MUFs of
// their own, in sets whose unassessed MUFs are of the additive and the ratio kind: every
// unassessed MUF is brought up to date as each add goes, not made afresh, and must come out as
// the MUF made afresh, whether looked at after every add or only at the end.
TEST(Analysis, MufsOfMeasuresAddedToManyGoalsInTurnAreWhatAFreshStartGives) {
    for (bool look : {false, true}) {
        SCOPED_TRACE(look ? "looked at after every add" : "looked at at the end");
        recordinganalysis a;
        a.initqz(true);
        a.addtradeset(a.tset(0)->dupts());
        tradeset* ratios = a.tset(1);
        for (int g = 0; g < 12; ++g)
            newgoal(a, g % 4 == 3 ? a.g(g) : a.g(0));
        // Goals with MUFs of their own, one of them of the ratio kind in the second set, whose
        // overall MUF is of that kind too.
        for (tradeset* t : {a.tset(0), ratios}) {
            t->addmuffor(a.g(2));
            t->addmuffor(a.g(5));
        }
        for (int i = 0; i < ratios->mufs.GetItemsInContainer(); ++i) {
            muf* m = ratios->mufs.mu(i);
            if (m->mgoal == a.g(0) || m->mgoal == a.g(5))
                ratios->mufs.set(makeratiomuf(m->mgoal, ratios), i);
        }
        for (int round = 0; round < 6; ++round) {
            for (int g = 0; g < a.numgoals(); ++g) {
                newmeasure(a, a.g(g));
                if (look) checkunassessedmufs(a);
            }
            if (round == 3) {
                // Copied and deleted measures and a new goal in between.
                ASSERT_NE(a.dupmeas(a.m(3)), nullptr);
                EXPECT_TRUE(a.delmeas(a.m(a.nummeas() - 5), true));
                newgoal(a, a.g(1));
            }
        }
        checkunassessedmufs(a);
        checkinvariants(a);
        EXPECT_TRUE(a.errors().empty());
    }
}

TEST(Analysis, RefusedDeletionsReportAndChangeNothing) {
    recordinganalysis a;
    a.initqz(true);
    EXPECT_FALSE(a.delmeas(a.m(0), false));
    EXPECT_FALSE(a.delalt(a.a(0), true));
    EXPECT_FALSE(a.deltset(a.tset(0), false));
    EXPECT_FALSE(a.delgoal(a.g(0), false));
    goal* other = newgoal(a, a.g(0));
    EXPECT_FALSE(a.delgoal(a.g(0), false));
    EXPECT_EQ(a.errors(), (std::vector<std::u16string>{
                              u"Can't delete last measure", u"Can't delete last alternative",
                              u"Can't delete last preference set", u"Can't delete last goal",
                              u"Can't delete overall goal"}));
    EXPECT_EQ(a.nummeas(), 1);
    EXPECT_EQ(a.numalts(), 1);
    EXPECT_EQ(a.numtradesets(), 1);
    EXPECT_EQ(a.numgoals(), 2);
    EXPECT_FALSE(a.modified);
    EXPECT_EQ(a.g(1), other);
    // Without the flag even the last alternative goes.
    EXPECT_TRUE(a.delalt(a.a(0), false));
    EXPECT_EQ(a.numalts(), 0);
    checkinvariants(a);
}

TEST(Analysis, DeletingAPreferenceSetMovesItsScenariosToARemainingSet) {
    struct row {
        int sets;
        int deleted;   // the set deleted, on which the scenario stands
        int remaining; // the index before deletion of the set the scenario moves to
    };
    const row rows[] = {{2, 0, 1}, {3, 0, 1}, {3, 1, 0}, {2, 1, 0}};
    for (const row& r : rows) {
        recordinganalysis a;
        a.initqz(true);
        while (a.numtradesets() < r.sets)
            a.addtradeset(a.tset(0)->dupts());
        Scenario* s = a.scen(0);
        s->prefSet = a.tset(r.deleted);
        tradeset* expected = a.tset(r.remaining);
        EXPECT_TRUE(a.deltset(a.tset(r.deleted), false));
        EXPECT_EQ(s->prefSet, expected) << r.sets << " sets, deleting " << r.deleted;
        checkinvariants(a);
    }
}

TEST(Analysis, SetuniqueNumbersGoalsMeasuresWithCategoriesAndAlternatives) {
    recordinganalysis a;
    a.initqz(true);
    goal* g1 = newgoal(a, a.g(0));
    measure* second = newmeasure(a, g1);
    for (int i = 0; i < 3; ++i)
        a.addcat(makecategory(second, &a));
    newalt(a);
    a.setunique();
    EXPECT_EQ(a.g(0)->unique, 0);
    EXPECT_EQ(g1->unique, 1);
    EXPECT_EQ(a.m(0)->unique, 2);
    EXPECT_EQ(second->unique, 3);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(second->categories.c(c)->unique, 4 + c);
    EXPECT_EQ(a.a(0)->unique, 7);
    EXPECT_EQ(a.a(1)->unique, 8);
    EXPECT_EQ(a.getunique(5), second->categories.c(1));
    EXPECT_EQ(a.getunique(8), a.a(1));
    EXPECT_EQ(a.getunique(9), nullptr);
}

TEST(Analysis, CountsAndLookups) {
    recordinganalysis a;
    a.initqz(true);
    measure* m = a.m(0);
    a.addcat(makecategory(m, &a));
    newmeasure(a, a.g(0))->flagmode = 1;
    EXPECT_EQ(a.numflags(), 1);
    EXPECT_EQ(a.numMeasAndCats(), 3);
    a.a(0)->getlevel(m)->setcomments(u"ok");
    a.a(0)->getlevel(m->categories.c(0))->setcomments(u"x");
    EXPECT_EQ(a.countlevcoms(), 1);
    EXPECT_EQ(a.getcursuf(m), a.tset(0)->sufs.s(0));
    EXPECT_EQ(a.getsuf(nullptr, m), a.getsuf(a.tset(0), m));
    EXPECT_EQ(a.refobj(cid::alter, 0), a.a(0));
    EXPECT_EQ(a.refmember(cid::goal, 0), a.g(0));
    EXPECT_EQ(a.refmember(cid::alter, 0), nullptr);
    EXPECT_EQ(a.m(5), nullptr);
    EXPECT_EQ(a.curind(), 0);
    levarr* none = a.getplevs();
    EXPECT_EQ(none->GetItemsInContainer(), 0);
    delete none;
    // Uncertain levels of alternatives first, then of categories.
    struct uncertain : level {
        uncertain(namedclass* o, alter* x) : level(o, x) {}
        bool isprob() override { return true; }
    };
    auto* oncat = new uncertain(m->categories.c(0), a.a(0));
    a.a(0)->setlevel(m->categories.c(0), oncat);
    auto* onalt = new uncertain(a.m(1), a.a(0));
    a.a(0)->setlevel(a.m(1), onalt);
    std::unique_ptr<levarr> found(a.getplevs());
    ASSERT_EQ(found->GetItemsInContainer(), 2);
    EXPECT_EQ(found->l(0), onalt);
    EXPECT_EQ(found->l(1), oncat);
    EXPECT_FALSE(found->GetOwnsElements());
    EXPECT_EQ(a.getdelname(), 1);
    EXPECT_EQ(a.assessstate, -1);
}

namespace {

int destroyed = 0;

class countedmeasure : public measure {
public:
    countedmeasure(int i, analysis* a, goal* p) : measure(i, a, p) {}
    ~countedmeasure() override { ++destroyed; }
};

class countedalter : public alter {
public:
    countedalter(int i, analysis* a) : alter(i, a) {}
    ~countedalter() override { ++destroyed; }
};

} // namespace

TEST(Analysis, DestroysWhatItOwns) {
    destroyed = 0;
    {
        recordinganalysis a;
        a.initqz(true);
        a.addmeas(new countedmeasure(a.nummeas(), &a, a.g(0)));
        a.addalt(new countedalter(a.numalts(), &a));
        a.setclipboard(makelevel(a.m(0), a.a(0)));
    }
    EXPECT_EQ(destroyed, 2);
}

// Closing frees every alternative, of a small analysis and of a large one alike, and leaves the
// analysis usable at once. (Waiting for discards finds nothing left to wait for.)
TEST(Analysis, FlushFreesEveryAlternativeInPlaceOrInTheBackgroundBySize) {
    struct sizes {
        int measures;
        int alternatives;
    };
    for (sizes s : {sizes{3, 10}, sizes{64, 4200}}) {
        destroyed = 0;
        recordinganalysis a;
        a.initqz(true);
        a.delalt(a.a(0), false);
        while (a.nummeas() < s.measures)
            a.addmeas(makemeasure(a.nummeas(), &a, a.g(0)));
        for (int i = 0; i < s.alternatives; ++i)
            a.addalt(new countedalter(a.numalts(), &a));
        ASSERT_EQ(a.a(0)->levels.GetItemsInContainer(), s.measures);

        a.initqz(true);
        EXPECT_EQ(a.numalts(), 1);
        a.addalt(makealter(a.numalts(), &a));
        EXPECT_EQ(a.a(1)->levels.GetItemsInContainer(), 1);
        waitdiscards();
        EXPECT_EQ(destroyed, s.alternatives) << s.measures << " measures";
    }
}
