// Test support: every invariant a consistent analysis keeps, checked apart from the code that
// keeps them, for the unit tests (invariants.h) and the file reader's fuzz target alike.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"

namespace modelcheck {

// Collects faults as texts instead of stopping at the first. The checks build on one another:
// indexes and the goal tree must hold before anything uses an index as a subscript or walks up the
// parents. Faults pile up in the object, so a second run would report them twice; use a new
// checker for each run.
class checker {
public:
    explicit checker(analysis& a) : a(a) {}

    std::vector<std::string> run() {
        // Goal 0 and a first set are taken for granted further on, so without them there is
        // nothing else to check.
        if (a.numgoals() == 0 || a.numtradesets() == 0) {
            fail("no overall goal or no preference set");
            return faults;
        }
        positions();
        hierarchy();
        // The checks below walk the parents.
        if (!faults.empty()) return faults;
        memberlist();
        levels();
        for (int s = 0; s < a.numtradesets(); ++s)
            set(a.tset(s));
        scenarios();
        return faults;
    }

private:
    void fail(const std::string& what) { faults.push_back(what); }
    // The text is built even when the check passes, so everything it names must be readable by
    // then; name() accepts null for that reason. Some texts give the rule that should hold, others
    // the fault itself.
    void expect(bool ok, const std::string& what) {
        if (!ok) fail(what);
    }
    static std::string name(namedclass* o) { return o ? base::toUtf8(o->namestr()) : "(null)"; }
    // A goal or measure counts only if this analysis lists it; a null pointer or an unlisted
    // object does not.
    bool isgoal(member* m) const { return m && a.goals.Find(m) >= 0; }
    bool ismeasure(member* m) const { return m && a.measures.Find(m) >= 0; }

    // Later checks use these indexes as subscripts into flags and per-goal tables, so each must
    // equal the object's place in its list.
    void positions() {
        for (int i = 0; i < a.nummeas(); ++i)
            expect(a.m(i)->index == i, "measure index " + std::to_string(i));
        for (int i = 0; i < a.numgoals(); ++i)
            expect(a.g(i)->index == i, "goal index " + std::to_string(i));
        for (int i = 0; i < a.numalts(); ++i)
            expect(a.a(i)->index == i, "alternative index " + std::to_string(i));
        for (int i = 0; i < a.numtradesets(); ++i)
            expect(a.tset(i)->index == i, "preference set index " + std::to_string(i));
    }

    // A tree under goal 0 whose member lists hold exactly the members whose parent they are.
    void hierarchy() {
        goal* top = a.g(0);
        // Being its own parent gives goal 0 a parent that is always a goal, so code that reads a
        // parent needs no null case.
        expect(top->parent == top, "goal 0 is its own parent");
        std::size_t listed = 0;
        for (int i = 0; i < a.numgoals(); ++i) {
            goal* g = a.g(i);
            std::unordered_set<member*> seen;
            for (int k = 0; k < g->members.GetItemsInContainer(); ++k) {
                member* m = g->members.mem(k);
                // The tests run left to right, so m->parent is read only once m is known to be a
                // goal or measure of this analysis. The overall goal may not be listed under any
                // goal.
                expect(m != top && (isgoal(m) || ismeasure(m)) && m->parent == g,
                       "goal " + name(g) + " lists a member that is not its own");
                expect(seen.insert(m).second, "goal " + name(g) + " lists a member twice");
            }
            // Only distinct entries are counted, so a repeated entry cannot make up for a missing
            // one in the total below.
            listed += seen.size();
        }
        // Everything but the overall goal must be listed: 3 goals and 4 measures need 2 + 4 = 6
        // entries. An entry is accepted only under its own parent, so with the right total no
        // member is missing.
        expect(listed == static_cast<std::size_t>(a.numgoals() - 1 + a.nummeas()),
               "the member lists hold every member once");
        for (int i = 0; i < a.nummeas(); ++i)
            expect(isgoal(a.m(i)->parent), "measure " + name(a.m(i)) + " has a goal as parent");
        for (int i = 1; i < a.numgoals(); ++i) {
            goal* g = a.g(i);
            int steps = 0;
            // The step limit ends the walk when parents form a loop. A sound path has fewer steps
            // than there are goals, so it reaches the top first; a loop stops elsewhere and fails
            // the test below.
            while (g != top && isgoal(g->parent) && steps++ <= a.numgoals())
                g = g->parent;
            expect(g == top, "goal " + name(a.g(i)) + " lies under goal 0");
        }
    }

    void memberlist() {
        // The right count, known members and no repeats together prove that each goal and measure
        // appears exactly once; no one of the three is enough alone.
        expect(a.nummembers() == a.nummeas() + a.numgoals(),
               "one member entry per goal and measure");
        std::unordered_set<member*> seen;
        for (int i = 0; i < a.nummembers(); ++i) {
            member* m = a.mem(i);
            expect(isgoal(m) || ismeasure(m), "the member list holds only goals and measures");
            expect(seen.insert(m).second, "the member list holds a member twice");
        }
    }

    // One level per measure per alternative, one per alternative per category.
    void levels() {
        for (int j = 0; j < a.numalts(); ++j) {
            alter* x = a.a(j);
            // The count comes first because the loop below reads by measure index. A wrong count
            // is reported once and the next alternative is tried.
            if (x->levels.GetItemsInContainer() != a.nummeas()) {
                fail("alternative " + name(x) + " has a level per measure");
                continue;
            }
            for (int i = 0; i < a.nummeas(); ++i) {
                level* l = x->levels.l(i);
                // Level i must belong to measure i and point back to this alternative, so the same
                // level can be found from either side.
                expect(l && l->owner == a.m(i) && l->alt == x,
                       "alternative " + name(x) + ", level " + std::to_string(i));
            }
        }
        for (int i = 0; i < a.nummeas(); ++i) {
            measure* m = a.m(i);
            for (int c = 0; c < m->numcats(); ++c) {
                category* cat = m->categories.c(c);
                std::string where = "category " + name(cat) + " of " + name(m);
                expect(cat->index == c && cat->catmeasure == m, where + " knows its place");
                // Category levels are stored the other way round, in the category by alternative
                // index, so their number must equal the number of alternatives before they are
                // read.
                if (cat->levels.GetItemsInContainer() != a.numalts()) {
                    fail(where + " has a level per alternative");
                    continue;
                }
                for (int j = 0; j < a.numalts(); ++j) {
                    level* l = cat->levels.l(j);
                    expect(l && l->alt == a.a(j) && l->owner == cat,
                           where + ", level " + std::to_string(j));
                }
            }
        }
    }

    void set(tradeset* t) {
        std::string where = "set " + name(t) + ": ";
        // The lists that run parallel to the measures and goals are compared in length before any
        // is read by index; on a mismatch the rest of this set is skipped.
        bool counts = t->sufs.GetItemsInContainer() == a.nummeas() &&
                      t->catvals.GetItemsInContainer() == a.nummeas() &&
                      t->measflags.GetItemsInContainer() == a.nummeas() &&
                      t->mufflags.GetItemsInContainer() == a.numgoals();
        if (!counts) {
            fail(where + "a SUF, category values and flag per measure, a flag per goal");
            return;
        }
        for (int i = 0; i < a.nummeas(); ++i) {
            expect(t->sufs.s(i) && t->sufs.s(i)->meas == a.m(i), where + "SUFs in measure order");
            // A measure without categories still needs its row of category values, an empty one.
            nvect* row = t->catvals.nv(i);
            expect(row && row->GetItemsInContainer() == a.m(i)->numcats(),
                   where + "a value per category of " + name(a.m(i)));
        }
        // The walk up to a combining goal stops at goal 0 whether or not it is flagged, so the
        // overall goal must have a MUF to receive those members.
        expect(t->mufflags.i(0) != 0, where + "the overall goal has a MUF");
        mufs(t, where);
    }

    // The goal whose MUF combines a member: its nearest ancestor flagged in the set.
    goal* combining(member* m, tradeset* t) {
        // The walk starts at the parent, so a flagged goal is combined by a goal above it and not
        // by itself. For a measure under an unflagged goal that lies directly under the overall
        // goal, the answer is the overall goal.
        goal* p = m->parent;
        int steps = 0;
        while (t->mufflags.i(p->index) == 0 && p != a.g(0) && steps++ <= a.numgoals())
            p = p->parent;
        return p;
    }

    void mufs(tradeset* t, const std::string& where) {
        // The empty list is tested first, since entry 0 does not exist then. Without this first
        // MUF the rest of the MUF checks are skipped.
        if (t->mufs.GetItemsInContainer() == 0 || t->mufs.mu(0)->mgoal != a.g(0)) {
            fail(where + "the overall goal's MUF comes first");
            return;
        }
        // Holds the MUF found for each goal by goal index, null where there is none. The loop over
        // the MUFs fills it, and the checks after that loop compare it with the flags and
        // memberships.
        std::vector<muf*> bygoal(static_cast<std::size_t>(a.numgoals()), nullptr);
        for (int k = 0; k < t->mufs.GetItemsInContainer(); ++k) {
            muf* m = t->mufs.mu(k);
            // A MUF for an unlisted goal is skipped, since that goal's index could not be used as
            // a subscript here.
            if (!isgoal(m->mgoal)) {
                fail(where + "a MUF of no goal of the analysis");
                continue;
            }
            std::string of = where + "MUF of " + name(m->mgoal) + ": ";
            expect(m->prefset == t, of + "points to its set");
            expect(t->mufflags.i(m->mgoal->index) != 0, of + "its goal is flagged");
            // A reference to the table slot: it is tested for an earlier MUF of the same goal and
            // then filled. With duplicates the later one stays.
            muf*& held = bygoal[static_cast<std::size_t>(m->mgoal->index)];
            expect(held == nullptr, of + "one MUF per goal");
            held = m;
            expect(m->members.GetItemsInContainer() == m->weights.GetItemsInContainer(),
                   of + "a weight per member");
            std::unordered_set<member*> seen;
            for (int i = 0; i < m->members.GetItemsInContainer(); ++i) {
                member* x = m->members.mem(i);
                // A measure may always stand in a MUF, a goal only when it is flagged and not the
                // overall goal. This also keeps combining() from being called on a member the
                // analysis does not list.
                bool stands =
                    ismeasure(x) || (isgoal(x) && x != a.g(0) && t->mufflags.i(x->index) != 0);
                expect(stands && combining(x, t) == m->mgoal,
                       of + "holds " + name(x) + ", which it does not combine");
                expect(seen.insert(x).second, of + "holds " + name(x) + " twice");
            }
        }
        // Comparing the two as booleans catches both directions: a flagged goal without a MUF and
        // a MUF whose goal is not flagged.
        for (int i = 0; i < a.numgoals(); ++i)
            expect((t->mufflags.i(i) != 0) == (bygoal[static_cast<std::size_t>(i)] != nullptr),
                   where + "a MUF for every flagged goal: " + name(a.g(i)));
        // Every measure and every flagged goal but the overall one stands in the MUF of the
        // goal that combines it.
        auto standsin = [&](member* x) {
            // The slot is null when the combining goal has no MUF; that is reported as a fault
            // instead of being followed.
            muf* holder = bygoal[static_cast<std::size_t>(combining(x, t)->index)];
            expect(holder && holder->members.Find(x) >= 0,
                   where + name(x) + " stands in the MUF that combines it");
        };
        for (int i = 0; i < a.nummeas(); ++i)
            standsin(a.m(i));
        // Starts at 1 because nothing lies above the overall goal to combine it. Unflagged goals
        // are passed over: their members go straight to the nearest flagged goal above.
        for (int i = 1; i < a.numgoals(); ++i)
            if (t->mufflags.i(i) != 0) standsin(a.g(i));
    }

    void scenarios() {
        for (int i = 0; i < a.scenarios.GetItemsInContainer(); ++i) {
            Scenario* sc = a.scen(i);
            // Both pointers are tested for null before the lookup, so a scenario that lacks its
            // member or its set is reported like one that points outside the analysis.
            expect(sc->benefitMember && a.members.Find(sc->benefitMember) >= 0,
                   "scenario " + name(sc) + " benefits a member of the analysis");
            expect(sc->prefSet && a.tsets.Find(sc->prefSet) >= 0,
                   "scenario " + name(sc) + " uses a set of the analysis");
        }
    }

    // Held by reference, so the analysis must outlive the checker.
    analysis& a;
    std::vector<std::string> faults;
};

} // namespace modelcheck

// Every invariant the analysis keeps through reads, adds, copies and deletes that does not
// hold, one text each; empty for a consistent analysis.
inline std::vector<std::string> modelfaults(analysis& a) {
    // The checker is a temporary, which gives every call an empty fault list; the texts are
    // returned by value and stay valid after it is gone.
    return modelcheck::checker(a).run();
}
