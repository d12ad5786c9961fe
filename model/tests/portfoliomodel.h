// Test support for the portfolio model: a scenario with six alternatives, two groups, three
// budgets (one inactive), variants on two alternatives (one set required), one constraint of
// every kind and type, a stored portfolio and a frontier run; and helpers that select by
// flags.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "base/format.h"
#include "model/core/sensitivity.h"
#include "model/prefs/Constraint.h"
#include "model/prefs/Group.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/solvermodel.h"
#include "model/prefs/variant.h"
#include "model/tests/prefsmodel.h"

// A string of an older file stored with 1-byte characters: int length, the bytes, a 0.
inline rec& str8(rec& r, std::string_view text) {
    r.i32(static_cast<std::int32_t>(text.size()));
    for (char c : text)
        r.u8(static_cast<std::uint8_t>(c));
    return r.u8(0);
}

// The named-object record of a file of type 35 to 50 with 1-byte characters: index, name, ID,
// comments, last update and font face, then font height 0, not italic, weight 400 (no
// position before type 51).
inline rec oldnamed(int index, std::string_view name, std::string_view id) {
    rec r;
    r.i32(index);
    for (std::string_view text :
         {name, id, std::string_view(), std::string_view(), std::string_view()})
        str8(r, text);
    return r.i32(0).i32(0).i32(400);
}

// A portfolio of the scenario with the given flags (one per candidate column).
inline portfolio* selecting(analysis& a, const std::vector<int>& flags) {
    auto* p = new portfolio(0, &a);
    for (int f : flags)
        p->flags.add(f);
    return p;
}

// Alternatives A0 to A5 with these levels (benefit Value, the others costs):
//
//        Value Capital Staff Land
//   A0    0.8     40     3     5
//   A1    0.6     30     2     0
//   A2    0.5     20     1     2
//   A3    0.9     50     4     1
//   A4    0.3     10     1     0
//   A5    0.4     25     2     3
//
// Budgets Capital 100, Staff 6 (active), Land 4 (inactive). Benefit member Value with baseline
// 0.5, so an alternative's benefit is its Value. Groups North {A0, A1, A2} (exclusive: at most
// 1, exactly 2) and South {A3, A4, A5} (force, all or none, at least 1).
// Variants: A1 gets V1a (cost factor 0.5, benefit factor 0.6); A3's required set gets V3a (cost
// factor 1.5, benefit factor 1.2) and V3b (fixed costs 20, 2, 7, benefit factor 0.5), then is
// ordered by cost: V3b, identity, V3a. Columns: A0 to A5 are 0 to 5, V1a 6, V3b 7, V3a 8.
class portfoliomodel : public prefsmodel {
public:
    portfoliomodel() {
        value = firstmeasure(0.0, 1.0);
        value->setname(u"Value");
        capital = costmeasure(u"Capital");
        staff = costmeasure(u"Staff");
        land = costmeasure(u"Land");
        const double levels[6][4] = {{0.8, 40, 3, 5}, {0.6, 30, 2, 0}, {0.5, 20, 1, 2},
                                     {0.9, 50, 4, 1}, {0.3, 10, 1, 0}, {0.4, 25, 2, 3}};
        for (int i = 0; i < 6; ++i) {
            alter* x = i == 0 ? a.a(0) : addalt();
            x->setname(base::format(u"A%d", i).c_str());
            measure* ms[] = {value, capital, staff, land};
            for (int k = 0; k < 4; ++k)
                x->setlev(ms[k], levels[i][k]);
            alts.push_back(x);
        }
        s = a.scen(0);
        s->benefitMember = value;
        s->addbudget(new scenarioBudget(capital, 100));
        s->addbudget(new scenarioBudget(staff, 6));
        s->addbudget(new scenarioBudget(land, 4));
        s->getBudget(2)->active = false;
        north = addgroup(u"North", {0, 1, 2});
        south = addgroup(u"South", {3, 4, 5});
        addvariants();
        addconstraints();
    }

    measure* costmeasure(const char16_t* name) {
        measure* m = addmeasure(nullptr, 0.0, 100.0);
        m->setname(name);
        return m;
    }

    Group* addgroup(const char16_t* name, std::vector<int> members) {
        auto* g = new Group(a.groups.GetItemsInContainer(), &a);
        g->setname(name);
        for (int i : members)
            g->alts.Add(alts[i]);
        a.groups.add(g);
        return g;
    }

    variant* addvariant(variantSet* set, double costfactor, double benfactor) {
        auto* v = new variant(set->count(), &a);
        v->alt = set->alt;
        v->scenario = s;
        v->costFactor = costfactor;
        v->benFactor = benfactor;
        v->calcCosts();
        set->variants.add(v);
        return v;
    }

    void addvariants() {
        auto* set1 = new variantSet(alts[1], s, &a);
        v1a = addvariant(set1, 0.5, 0.6);
        v1a->setname(u"V1a");
        s->variantSets.savSet(alts[1], set1);
        auto* set3 = new variantSet(alts[3], s, &a);
        set3->required = true;
        v3a = addvariant(set3, 1.5, 1.2);
        v3a->setname(u"V3a");
        v3b = addvariant(set3, 1.0, 0.5);
        v3b->setname(u"V3b");
        v3b->fixedCosts = true;
        v3b->costs.Flush();
        for (double c : {20.0, 2.0, 7.0})
            v3b->costs.add(c);
        set3->variants.sort();
        s->variantSets.savSet(alts[3], set3);
    }

    void add(Constraint* c) { s->constraints.Add(c); }

    void addconstraints() {
        add(new altConstraint(&a, alts[2], ctype::force, s));
        add(new altConstraint(&a, alts[1], ctype::exclude, s));
        add(new ifThenConstraint(&a, alts[0], alts[3], ctype::ifthen, s));
        add(new ifThenConstraint(&a, alts[4], alts[5], ctype::notboth, s));
        add(new grpConstraint(&a, south, ctype::force, s));
        add(new grpConstraint(&a, north, ctype::exclude, s));
        add(counted(north, ctype::atmost, 1));
        add(new grpConstraint(&a, south, ctype::allornone, s));
        add(counted(north, ctype::exactly, 2));
        add(counted(south, ctype::atleast, 1));
        add(new resConstraint(&a, ctype::atleastamount, 3, staff, s));
        add(new resConstraint(&a, ctype::atmostamount, 5, land, s));
        add(new pctConstraint(&a, ctype::atleastamount, north, capital, 30, s));
        add(new pctConstraint(&a, ctype::atmostamount, south, nullptr, 50, s));
    }

    grpConstraint* counted(Group* g, int type, int k) {
        auto* c = new grpConstraint(&a, g, type, s);
        c->count = k;
        return c;
    }

    // Stores a portfolio selecting A0, A2, A4 and V3a, and a frontier run with two portfolios.
    void storeresults() {
        s->portfolio = selecting(a, {1, 0, 1, 0, 1, 0, 0, 0, 1});
        auto* run = new sensitivity(0, &a);
        run->setname(u"New Sensitivity");
        run->startamount = 50;
        run->endamount = 150;
        run->increment = 50;
        run->frontiermethod = 1;
        run->portfolios.add(selecting(a, {0, 0, 1, 0, 1, 0, 0, 0, 0}));
        run->portfolios.add(selecting(a, {1, 0, 1, 0, 1, 0, 1, 0, 0}));
        s->sensitivities.add(run);
    }

    measure* value;
    measure* capital;
    measure* staff;
    measure* land;
    std::vector<alter*> alts;
    Scenario* s;
    Group* north;
    Group* south;
    variant* v1a;
    variant* v3a;
    variant* v3b;
};
