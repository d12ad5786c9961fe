// The solver's model of a scenario: candidate numbering, objective, rows in sparse and dense
// form, and the portfolio made from a solution.
#include "model/prefs/solvermodel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/tests/portfoliomodel.h"

namespace {

struct expectedrow {
    std::vector<double> coefs; // one per column
    char sense;
    double rhs;
};

// Every coefficient, sense and right-hand side of the fixture's model, worked out by hand from
// the levels, budgets, variants and constraints listed in portfoliomodel.h.
//                       A0  A1  A2  A3  A4  A5 V1a V3b V3a
const std::vector<expectedrow> kRows = {
    // Budgets: Capital and Staff by level or variant cost; Land is inactive.
    {{40, 30, 20, 50, 10, 25, 15, 20, 75}, 'L', 100},
    {{3, 2, 1, 4, 1, 2, 1, 2, 6}, 'L', 6},
    {{0, 0, 0, 0, 0, 0, 0, 0, 0}, 'L', 4},
    // Force A2; exclude A1 (and its variant).
    {{0, 0, 1, 0, 0, 0, 0, 0, 0}, 'E', 1},
    {{0, 1, 0, 0, 0, 0, 1, 0, 0}, 'E', 0},
    // If A0 then A3 (A3 in any form); not both A4 and A5.
    {{1, 0, 0, -1, 0, 0, 0, -1, -1}, 'L', 0},
    {{0, 0, 0, 0, 1, 1, 0, 0, 0}, 'L', 1},
    // Force South: each of its three alternatives in one form.
    {{0, 0, 0, 1, 1, 1, 0, 1, 1}, 'E', 3},
    // Exclude North; at most 1 of North.
    {{1, 1, 1, 0, 0, 0, 1, 0, 0}, 'E', 0},
    {{1, 1, 1, 0, 0, 0, 1, 0, 0}, 'L', 1},
    // South all or none: A3 linked to A4, then to A5.
    {{0, 0, 0, 1, -1, 0, 0, 1, 1}, 'E', 0},
    {{0, 0, 0, 1, 0, -1, 0, 1, 1}, 'E', 0},
    // Exactly 2 of North; at least 1 of South.
    {{1, 1, 1, 0, 0, 0, 1, 0, 0}, 'E', 2},
    {{0, 0, 0, 1, 1, 1, 0, 1, 1}, 'G', 1},
    // Staff at least 3 (variants carry their alternative's level); Land at most 5.
    {{3, 2, 1, 4, 1, 2, 2, 4, 4}, 'G', 3},
    {{5, 0, 2, 1, 0, 3, 0, 1, 1}, 'L', 5},
    // At least 30% of Capital to North: rhs 30 of 100.
    {{40, 30, 20, 0, 0, 0, 15, 0, 0}, 'G', 30},
    // At most 50% of the total budget (110) to South, by costs on the active budgets.
    {{0, 0, 0, 54, 11, 27, 0, 22, 81}, 'L', 55},
    // Variant sets: A1 at most one form; A3 exactly one.
    {{0, 1, 0, 0, 0, 0, 1, 0, 0}, 'L', 1},
    {{0, 0, 0, 1, 0, 0, 0, 1, 1}, 'E', 1},
};

std::vector<double> densecoefs(const solverrow& r, int n) {
    std::vector<double> out(n, 0.0);
    for (std::size_t k = 0; k < r.columns.size(); ++k)
        out[r.columns[k]] = r.values[k];
    return out;
}

} // namespace

TEST(solvermodel, FixtureMatchesHandWorkedModel) {
    portfoliomodel f;
    solvermodel m = buildsolvermodel(f.s);

    // Candidates: the alternatives by index, then V1a and A3's set in cost order.
    std::vector<namedclass*> items(f.alts.begin(), f.alts.end());
    items.insert(items.end(), {f.v1a, f.v3b, f.v3a});
    EXPECT_EQ(m.items, items);
    EXPECT_EQ(f.v1a->itemIdx, 6);
    EXPECT_EQ(f.v3b->itemIdx, 7);
    EXPECT_EQ(f.v3a->itemIdx, 8);
    EXPECT_EQ(f.s->variantSets.getSet(f.alts[3])->firstCol, 7);

    // Objective: benefit = Value; variants scale it by their benefit factor.
    const std::vector<double> objective = {0.8, 0.6, 0.5, 0.9, 0.3, 0.4, 0.36, 0.45, 1.08};
    ASSERT_EQ(m.objective.size(), objective.size());
    for (std::size_t c = 0; c < objective.size(); ++c)
        EXPECT_NEAR(m.objective[c], objective[c], 1e-12) << "column " << c;

    EXPECT_EQ(m.budgetrows, 3);
    EXPECT_EQ(m.constraintrows, f.s->getTotalConstraints());
    EXPECT_EQ(m.constraintrows, 15);
    EXPECT_EQ(m.variantrows, 2);
    ASSERT_EQ(m.rows.size(), kRows.size());
    for (std::size_t r = 0; r < kRows.size(); ++r) {
        SCOPED_TRACE(r);
        std::vector<double> coefs = densecoefs(m.rows[r], m.columns());
        for (int c = 0; c < m.columns(); ++c)
            EXPECT_NEAR(coefs[c], kRows[r].coefs[c], 1e-12) << "column " << c;
        EXPECT_EQ(m.rows[r].sense, kRows[r].sense);
        EXPECT_NEAR(m.rows[r].rhs, kRows[r].rhs, 1e-12);
    }
}

TEST(solvermodel, DenseLayoutIsColumnMajor) {
    portfoliomodel f;
    solvermodel m = buildsolvermodel(f.s);
    std::vector<double> A, rhs;
    std::vector<char> sense;
    m.dense(A, rhs, sense);
    int rows = static_cast<int>(kRows.size());
    ASSERT_EQ(A.size(), kRows.size() * 9);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 9; ++c)
            EXPECT_NEAR(A[r + rows * c], kRows[r].coefs[c], 1e-12) << r << "," << c;
        EXPECT_EQ(sense[r], kRows[r].sense);
        EXPECT_NEAR(rhs[r], kRows[r].rhs, 1e-12);
    }

    // A constraint and a variant set write themselves into the caller's arrays the same way,
    // and only at their own rows.
    std::vector<double> mine(A.size(), -7.0);
    std::vector<double> myrhs(rows, -7.0);
    std::vector<char> mysense(rows, 'x');
    int first = 3 + 7; // the all-or-none rows follow the budgets and seven constraints
    f.s->getConstraint(7)->addToDLL(rows, first, myrhs.data(), mine.data(), mysense.data(), 9);
    f.s->variantSets.getSet(f.alts[3])->addToDLL(rows, rows - 1, myrhs.data(), mine.data(),
                                                 mysense.data(), 9);
    for (int r = 0; r < rows; ++r) {
        bool written = r == first || r == first + 1 || r == rows - 1;
        for (int c = 0; c < 9; ++c)
            EXPECT_EQ(mine[r + rows * c], written ? A[r + rows * c] : -7.0) << r << "," << c;
        EXPECT_EQ(mysense[r], written ? sense[r] : 'x');
    }
}

TEST(solvermodel, FeasibilityAndPortfolioOfASolution) {
    portfoliomodel f;
    f.s->constraints.Flush();
    solvermodel m = buildsolvermodel(f.s);
    // Budgets and variant sets only: A3 must be chosen in one form.
    EXPECT_FALSE(m.feasible({0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(m.feasible({0, 0, 0, 0, 0, 0, 0, 1, 0}));
    EXPECT_FALSE(m.feasible({0, 0, 0, 1, 0, 0, 0, 1, 0})); // two forms of A3
    EXPECT_FALSE(m.feasible({0, 1, 0, 0, 0, 0, 1, 1, 0})); // two forms of A1
    EXPECT_FALSE(m.feasible({1, 0, 0, 0, 0, 0, 0, 0, 1})); // Capital 40 + 75
    EXPECT_TRUE(m.feasible({0, 0, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(m.feasible({1, 0, 0, 1, 0, 0, 0, 0, 0})); // Staff 3 + 4 above 6
    EXPECT_FALSE(m.rows[1].holds({1, 0, 0, 1, 0, 0, 0, 0, 0}));

    std::unique_ptr<portfolio> p(m.makeportfolio(f.s, {1.0, 0.0, 0.995, 0.2, 0, 0, 0, 0, 1}));
    EXPECT_EQ(p->index, 0);
    ASSERT_EQ(p->flags.GetItemsInContainer(), 9);
    std::vector<int> flags;
    for (int c = 0; c < 9; ++c)
        flags.push_back(p->flags.i(c));
    EXPECT_EQ(flags, (std::vector<int>{1, 0, 1, 0, 0, 0, 0, 0, 1}));
    ASSERT_EQ(p->getNumBudgets(), 3);
    EXPECT_EQ(p->getTotalBudget(), 110.0);
}

TEST(solvermodel, EmptyScenario) {
    prefsmodel pm;
    Scenario* s = pm.a.scen(0);
    solvermodel m = buildsolvermodel(s);
    EXPECT_EQ(m.columns(), 1); // the one alternative
    EXPECT_TRUE(m.rows.empty());
    EXPECT_TRUE(m.feasible({1}));
    EXPECT_EQ(buildsolvermodel(nullptr).columns(), 0);
}
