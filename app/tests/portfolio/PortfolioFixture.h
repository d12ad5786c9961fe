// Test support for the solver: an analysis whose alternatives carry a benefit level (utility
// equals level) and costs, scenarios built on it, seeded random scenarios of at most 16
// columns, and an enumeration Solver that checks every selection.
#pragma once

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/portfolio/Solver.h"
#include "app/resources/AppResources.h"
#include "base/format.h"
#include "model/prefs/Constraint.h"
#include "model/prefs/Group.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/solvermodel.h"
#include "model/prefs/variant.h"
#include "model/tests/prefsmodel.h"
#include "platform/tests/TestSupport.h"

namespace portfoliotest {

// Value (0..1) is the benefit member with baseline 0.5, so an alternative's benefit is its
// Value level; the cost measures run 0..100000.
class Projects : public prefsmodel {
public:
    explicit Projects(int costMeasures = 1) {
        value = firstmeasure(0.0, 1.0);
        value->setname(u"Value");
        for (int k = 0; k < costMeasures; ++k) {
            measure* m = addmeasure(nullptr, 0.0, 100000.0);
            m->setname(base::format(u"Cost%d", k + 1).c_str());
            costs.push_back(m);
        }
        resource = addmeasure(nullptr, 0.0, 100000.0);
        resource->setname(u"Staff");
        s = a.scen(0);
        s->benefitMember = value;
    }

    // An alternative with its benefit and its costs on the cost measures in order.
    alter* project(double benefit, std::vector<double> cost, double staff = 0.0) {
        alter* x = alts.empty() ? a.a(0) : addalt();
        x->setname(base::format(u"P%d", static_cast<int>(alts.size()) + 1).c_str());
        x->setlev(value, benefit);
        for (std::size_t k = 0; k < costs.size(); ++k)
            x->setlev(costs[k], k < cost.size() ? cost[k] : 0.0);
        x->setlev(resource, staff);
        alts.push_back(x);
        return x;
    }

    scenarioBudget* budget(int costMeasure, double amount, bool active = true) {
        auto* b = new scenarioBudget(costs[costMeasure], amount);
        b->active = active;
        s->addbudget(b);
        return b;
    }

    // Budget i (a literal 0 would also name the member overload).
    scenarioBudget* budgetAt(int i) { return s->getBudget(i); }

    Group* group(std::vector<int> members) {
        auto* g = new Group(a.groups.GetItemsInContainer(), &a);
        for (int i : members)
            g->alts.Add(alts[i]);
        a.groups.add(g);
        return g;
    }

    // A variant set for the alternative with variants of the given cost and benefit factors.
    variantSet* variants(int alt, std::vector<std::pair<double, double>> factors,
                         bool required = false) {
        auto* set = new variantSet(alts[alt], s, &a);
        set->required = required;
        for (auto [costFactor, benFactor] : factors) {
            auto* v = new variant(set->count(), &a);
            v->alt = set->alt;
            v->scenario = s;
            v->costFactor = costFactor;
            v->benFactor = benFactor;
            v->setname(base::format(u"%s-v%d", alts[alt]->name(), set->count()).c_str());
            v->calcCosts();
            set->variants.add(v);
        }
        set->variants.sort();
        s->variantSets.savSet(alts[alt], set);
        return set;
    }

    void add(Constraint* c) { s->constraints.Add(c); }
    grpConstraint* counted(Group* g, int type, int k) {
        auto* c = new grpConstraint(&a, g, type, s);
        c->count = k;
        return c;
    }

    // The selected item indices of a portfolio.
    static std::vector<int> chosen(const portfolio* p) {
        std::vector<int> out;
        for (int i = 0; p && i < p->flags.GetItemsInContainer(); ++i)
            if (p->flags.i(i)) out.push_back(i);
        return out;
    }

    measure* value;
    std::vector<measure*> costs;
    measure* resource;
    std::vector<alter*> alts;
    Scenario* s;
};

// The four projects of the worked example: costs 3571, 2857, 5000, 2143 and benefits as
// utilities 0.5714, 0.4286, 0.7857, 0.2857, one budget of 10,000.
inline void fourProjects(Projects& f) {
    const double benefit[] = {0.5714, 0.4286, 0.7857, 0.2857};
    const double cost[] = {3571, 2857, 5000, 2143};
    for (int i = 0; i < 4; ++i)
        f.project(benefit[i], {cost[i]});
    f.budget(0, 10000);
}

// The best selection by trying every one: the oracle for small models.
class EnumerationSolver : public Solver {
public:
    SolveResult optimize(Scenario* s, bool) override {
        solvermodel model = buildsolvermodel(s);
        int n = model.columns();
        SolveResult r;
        r.status = SolveStatus::Infeasible;
        ties = false;
        std::vector<int> best;
        double bestValue = -INFINITY;
        std::vector<int> pick(n, 0);
        for (long mask = 0; mask < (1L << n); ++mask) {
            for (int c = 0; c < n; ++c)
                pick[c] = (mask >> c) & 1;
            if (!model.feasible(pick)) continue;
            double v = 0.0;
            for (int c = 0; c < n; ++c)
                v += pick[c] * model.objective[c];
            if (std::fabs(v - bestValue) <= 1e-9) ties = true;
            if (v > bestValue + 1e-9) {
                bestValue = v;
                best = pick;
                ties = false;
            }
        }
        if (best.empty() && n > 0) return r;
        std::vector<double> values(best.begin(), best.end());
        r.status = SolveStatus::Optimal;
        r.objective = n > 0 ? bestValue : 0.0;
        r.chosen.reset(model.makeportfolio(s, values));
        return r;
    }
    bool ties = false; // another selection reaches the best value too
};

// A seeded random scenario of at most 16 columns: 1 to 3 budgets (one maybe inactive), plain
// alternatives that groups and constraints name, and up to two alternatives with variants
// (one set maybe required) that no constraint names, so that Constraint::met judges exactly
// what the rows say. Levels are whole numbers (benefits in hundredths), so equalities are
// exact.
inline void randomScenario(Projects& f, std::mt19937& rng) {
    auto pickint = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto chance = [&](int percent) { return pickint(1, 100) <= percent; };
    int budgets = pickint(1, 3);
    int plain = pickint(3, 8);
    int varied = pickint(0, 2);
    int columns = plain + varied;
    for (int i = 0; i < plain + varied; ++i) {
        std::vector<double> cost;
        for (int k = 0; k < 3; ++k)
            cost.push_back(pickint(0, 40));
        f.project(pickint(0, 100) / 100.0, cost, i < plain ? pickint(0, 10) : 0);
    }
    for (int k = 0; k < budgets; ++k)
        f.budget(k, pickint(20, 120), !(k > 0 && chance(15)));
    for (int i = plain; i < plain + varied; ++i) {
        int forms = std::min(pickint(1, 2), 16 - columns);
        if (forms < 1) break;
        std::vector<std::pair<double, double>> factors;
        for (int v = 0; v < forms; ++v)
            factors.push_back({pickint(5, 20) / 10.0, pickint(5, 20) / 10.0});
        f.variants(i, factors, chance(30));
        columns += forms;
    }
    // Groups of plain alternatives, of every count type.
    auto members = [&] {
        std::vector<int> m;
        for (int i = 0; i < plain; ++i)
            if (chance(45)) m.push_back(i);
        if (m.empty()) m.push_back(pickint(0, plain - 1));
        return m;
    };
    int constraints = pickint(1, 4);
    for (int c = 0; c < constraints; ++c) {
        int kind = pickint(0, 4);
        int x = pickint(0, plain - 1);
        int y = (x + pickint(1, plain - 1)) % plain;
        if (kind == 0) {
            f.add(new altConstraint(&f.a, f.alts[x], chance(50) ? ctype::force : ctype::exclude, f.s));
        } else if (kind == 1) {
            int type = chance(50) ? ctype::ifthen : ctype::notboth;
            f.add(new ifThenConstraint(&f.a, f.alts[x], f.alts[y], type, f.s));
        } else if (kind == 2) {
            const int types[] = {ctype::force, ctype::exclude, ctype::atmost,
                                 ctype::allornone, ctype::exactly, ctype::atleast};
            Group* g = f.group(members());
            f.add(f.counted(g, types[pickint(0, 5)], pickint(1, g->alts.GetItemsInContainer())));
        } else if (kind == 3) {
            int type = chance(50) ? ctype::atleastamount : ctype::atmostamount;
            f.add(new resConstraint(&f.a, type, pickint(0, 25), f.resource, f.s));
        } else {
            int type = chance(50) ? ctype::atleastamount : ctype::atmostamount;
            member* on = chance(50) ? nullptr : f.costs[pickint(0, budgets - 1)];
            f.add(new pctConstraint(&f.a, type, f.group(members()), on, pickint(5, 60), f.s));
        }
    }
}

// The headless platform with the program's portfolio dialogs.
class SolverTest : public platform::testing::Headless {
protected:
    SolverTest() { app::AddPortfolioDialogs(platform::Resources()); }
    ~SolverTest() override { platform::Resources().Clear(); }
};

} // namespace portfoliotest
