// Seeded random portfolio scenarios for the solver benchmarks: one benefit measure, one to three
// budgets on their own cost measures, a staff measure, alternatives with variants (some sets
// required), groups with every count type (at most, all or none, exactly, at least, exclude,
// force), if-then and not-both pairs, allocation rows on a budget's share (and on the total),
// and a staff limit. The seeds the benchmark reports on are kept here, so that every run solves
// the same models.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/measure.h"
#include "model/prefs/Constraint.h"
#include "model/prefs/Group.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "model/prefs/variant.h"

namespace portfoliobench {

// The seeds every size is measured on.
inline constexpr unsigned kSeeds[] = {11, 23, 37, 41, 59};
// Further seeds for 200 and 1,000 candidates, which the solver's settings were not chosen on:
// they show how far the figures of the first seeds carry.
inline constexpr unsigned kCheckSeeds[] = {101, 103, 107, 109, 113, 127, 131, 137};
// The scenario the budget sweep runs over: 1,000 candidates, the first seed.
inline constexpr unsigned kSweepSeed = 11;

struct RandomScenario {
    std::unique_ptr<analysis> a;
    Scenario* s = nullptr;
    int candidates = 0; // columns of the model: alternatives and non-identity variants
};

namespace detail {

inline measure* addmeasure(analysis& a, double hi) {
    measure* m = makemeasure(a.nummeas(), &a, a.g(0));
    m->rangelow = 0;
    m->rangehigh = hi;
    a.addmeas(m);
    return m;
}

inline Group* addgroup(analysis& a, const std::vector<int>& members) {
    auto* g = new Group(a.groups.GetItemsInContainer(), &a);
    for (int j : members)
        g->alts.Add(a.a(j));
    a.groups.add(g);
    return g;
}

// Two variants, one cheaper and one dearer, with benefit growing less than cost.
inline void addvariants(RandomScenario& r, alter* x, std::mt19937& rng, bool required) {
    auto* set = new variantSet(x, r.s, r.a.get());
    set->required = required;
    std::uniform_real_distribution<double> smaller(0.4, 0.8), larger(1.2, 1.8), bend(0.7, 0.95);
    for (double cost : {smaller(rng), larger(rng)}) {
        auto* v = new variant(set->count(), r.a.get());
        v->alt = x;
        v->scenario = r.s;
        v->costFactor = cost;
        v->benFactor = std::pow(cost, bend(rng));
        v->calcCosts();
        set->variants.add(v);
    }
    set->variants.sort();
    r.s->variantSets.savSet(x, set);
}

} // namespace detail

// A scenario of about the given number of candidates (a twentieth of the alternatives carry two
// variants each), its constraints drawn from the seed. Benefits are utilities in (0, 1]; costs
// are whole numbers that follow benefit loosely, so that ratios lie close together and the
// search has work to do.
inline RandomScenario makeScenario(int candidates, unsigned seed) {
    using detail::addgroup;
    RandomScenario r;
    r.a = std::make_unique<analysis>();
    analysis& a = *r.a;
    a.initqz(true);
    std::mt19937 rng(seed * 7919u + static_cast<unsigned>(candidates));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    const int varied = candidates / 20;
    const int alternatives = candidates - 2 * varied;
    const int budgets = pick(1, 3);
    measure* value = a.m(0);
    value->rangehigh = 1;
    std::vector<measure*> costs;
    for (int k = 0; k < budgets; ++k)
        costs.push_back(detail::addmeasure(a, 1000));
    measure* staff = detail::addmeasure(a, 100);
    for (int i = 1; i < alternatives; ++i)
        a.addalt(makealter(a.numalts(), &a));
    for (int i = 0; i < a.nummeas(); ++i)
        a.curtrades()->sufs.s(i)->initsuf();

    std::vector<double> totals(budgets, 0.0);
    double staffTotal = 0.0;
    for (int j = 0; j < alternatives; ++j) {
        alter* x = a.a(j);
        double b = 0.05 + 0.95 * unit(rng);
        x->setlev(value, b);
        for (int k = 0; k < budgets; ++k) {
            double c = std::round(100 * b * (0.6 + 0.8 * unit(rng)) + 20 * unit(rng) + 1);
            x->setlev(costs[k], c);
            totals[k] += c;
        }
        double people = std::floor(10 * unit(rng));
        x->setlev(staff, people);
        staffTotal += people;
    }
    r.s = a.scen(0);
    r.s->benefitMember = value;
    std::vector<double> amounts;
    for (int k = 0; k < budgets; ++k) {
        amounts.push_back(std::round((0.2 + 0.25 * unit(rng)) * totals[k]));
        r.s->addbudget(new scenarioBudget(costs[k], amounts.back()));
    }

    // The alternatives in a random order: variants go to the last ones of it, groups and pairs
    // take disjoint runs of the rest, so that forcing and excluding never contradict each other.
    std::vector<int> order(alternatives);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), rng);
    for (int i = 0; i < varied; ++i)
        detail::addvariants(r, a.a(order[alternatives - 1 - i]), rng, pick(1, 5) == 1);
    int next = 0;
    auto take = [&](int count) {
        std::vector<int> run(order.begin() + next, order.begin() + next + count);
        next += count;
        return run;
    };
    const int groups = candidates / 12;
    for (int g = 0; g < groups; ++g) {
        std::vector<int> members = take(pick(3, 7));
        int size = static_cast<int>(members.size());
        int roll = pick(1, 100);
        int type = roll <= 30   ? ctype::atmost
                   : roll <= 50 ? ctype::allornone
                   : roll <= 65 ? ctype::exactly
                   : roll <= 90 ? ctype::atleast
                   : roll <= 96 ? ctype::exclude
                                : ctype::force;
        auto* c = new grpConstraint(&a, addgroup(a, members), type, r.s);
        c->count = type == ctype::atmost ? pick(1, size - 1) : pick(1, 2);
        r.s->constraints.Add(c);
    }
    const int pairs = candidates / 25;
    for (int i = 0; i < pairs; ++i) {
        std::vector<int> two = take(2);
        int type = pick(0, 2) ? ctype::ifthen : ctype::notboth;
        r.s->constraints.Add(new ifThenConstraint(&a, a.a(two[0]), a.a(two[1]), type, r.s));
    }
    // Allocation rows: a share of one budget (or of the total) spent at least or at most on a
    // group drawn from all alternatives; the share is set from what the group could spend.
    const int allocations = pick(2, 4);
    for (int i = 0; i < allocations; ++i) {
        std::vector<int> members;
        for (int j = 0; j < alternatives; ++j)
            if (unit(rng) < 0.06) members.push_back(j);
        int k = pick(-1, budgets - 1);
        double groupCost = 0.0;
        for (int j : members)
            for (int m = 0; m < budgets; ++m)
                if (k < 0 || m == k) groupCost += a.a(j)->getlev(costs[m]);
        double base = 0.0;
        for (int m = 0; m < budgets; ++m)
            if (k < 0 || m == k) base += amounts[m];
        double reach = 100.0 * groupCost / std::max(base, 1.0);
        bool atleast = pick(0, 1) == 1;
        double pct = std::round(reach * (atleast ? 0.15 + 0.2 * unit(rng) : 0.3 + 0.3 * unit(rng)));
        r.s->constraints.Add(new pctConstraint(&a, atleast ? ctype::atleastamount
                                                           : ctype::atmostamount,
                                               addgroup(a, members), k < 0 ? nullptr : costs[k],
                                               std::max(pct, 1.0), r.s));
    }
    r.s->constraints.Add(new resConstraint(&a, ctype::atmostamount,
                                           std::round(staffTotal * (0.2 + 0.2 * unit(rng))), staff,
                                           r.s));
    r.candidates = alternatives + 2 * varied;
    return r;
}

} // namespace portfoliobench
