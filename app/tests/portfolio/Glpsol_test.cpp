// Our optima checked by another solver: the same models written as CPLEX LP files and solved
// by glpsol, whose objectives must agree with ours within 1e-6.
#include "app/portfolio/CplexLp.h"

#include <gtest/gtest.h>

#include "app/portfolio/SolverCBC.h"
#include "app/tests/portfolio/GlpsolRun.h"
#include "app/tests/portfolio/PortfolioFixture.h"

using portfoliotest::Projects;

namespace {

// Solves each scenario with SolverCBC and with glpsol and holds the two outcomes against each
// other. A test fills a Projects object with alternatives, budgets and constraints, then hands its
// scenario to compare, which writes a MipProblem for glpsol and gives the scenario itself to the
// solver. The last test runs no solver and pins the LP text character by character.
class Glpsol : public portfoliotest::SolverTest {
protected:
    SolverCBC solver;

    void compare(Scenario* s) {
        MipProblem p = MipProblem::from(buildsolvermodel(s), s->iterLimit);
        GlpsolAnswer theirs = runGlpsol(p, 60);
        ASSERT_TRUE(theirs.ran) << "glpsol did not run or wrote no solution";
        SolveResult ours = solver.optimize(s, false);
        // An infeasible model has no objective or selection to compare, so agreement on the status
        // ends the check.
        if (theirs.status == 'n') {
            EXPECT_EQ(ours.status, SolveStatus::Infeasible);
            return;
        }
        ASSERT_EQ(theirs.status, 'o');
        ASSERT_EQ(ours.status, SolveStatus::Optimal);
        EXPECT_NEAR(ours.objective, theirs.objective, 1e-6);
        // The two selections are not compared directly, since ties may give different ones.
        // Putting glpsol's choice back into our rows and objective shows whether the LP text still
        // states the same model.
        EXPECT_TRUE(p.feasible(theirs.values)) << "glpsol's selection meets our rows";
        EXPECT_NEAR(p.value(theirs.values), theirs.objective, 1e-6);
    }
};

} // namespace

TEST_F(Glpsol, FourProjects) {
    Projects f;
    portfoliotest::fourProjects(f);
    compare(f.s);
}

TEST_F(Glpsol, SeededRandomScenarios) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // A failed ASSERT leaves only compare, so the later seeds still run and the trace tells
        // which one failed.
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        Projects f(3);
        std::mt19937 rng(seed);
        portfoliotest::randomScenario(f, rng);
        compare(f.s);
    }
}

TEST_F(Glpsol, ALargerScenarioWithVariantsAndEveryGroupType) {
    // 120 candidates on three budgets; glpsol and Cbc must find the same optimum.
    Projects f(3);
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> level(1, 100);
    for (int i = 0; i < 100; ++i)
        f.project(level(rng) / 100.0, {double(level(rng)), double(level(rng)), double(level(rng))},
                  level(rng) % 10);
    for (int k = 0; k < 3; ++k)
        f.budget(k, 1500);
    for (int i = 0; i < 10; ++i)
        f.variants(90 + i, {{0.5, 0.6}, {1.5, 1.3}}, i % 3 == 0);
    const int types[] = {ctype::force, ctype::exclude, ctype::atmost,
                         ctype::allornone, ctype::exactly, ctype::atleast};
    // Group t takes alternatives 10t to 10t + 3, so t = 5 gives 50 to 53. No group overlaps
    // another, the constraints on 70 to 77 or the variants from 90 on.
    for (int t = 0; t < 6; ++t)
        f.add(f.counted(f.group({10 * t, 10 * t + 1, 10 * t + 2, 10 * t + 3}), types[t], 2));
    f.add(new ifThenConstraint(&f.a, f.alts[70], f.alts[71], ctype::ifthen, f.s));
    f.add(new ifThenConstraint(&f.a, f.alts[72], f.alts[73], ctype::notboth, f.s));
    f.add(new resConstraint(&f.a, ctype::atmostamount, 200, f.resource, f.s));
    f.add(new pctConstraint(&f.a, ctype::atleastamount, f.group({74, 75, 76, 77}), nullptr, 5, f.s));
    compare(f.s);
}

TEST(CplexLp, WritesEveryColumnRowAndSense) {
    MipProblem p;
    p.columns = 3;
    p.objective = {1.5, 0, -2};
    p.rows = {solverrow::fromdense({1, -1, 0}, 'L', 0), solverrow::fromdense({0, 0, 0}, 'G', -1),
              solverrow::fromdense({1, 1, 1}, 'E', 2), solverrow::fromdense({1, 0, 0}, 'N', 0)};
    // Row r1 has only zero coefficients but is still written with one term, 0 x0. The 'N' row
    // counts among the 4 rows of the heading yet gets no line.
    EXPECT_EQ(cplexLp(p), "\\ Portfolio model: 3 columns, 4 rows\n"
                          "Maximize\n"
                          " obj: 1.5 x0 + 0 x1 - 2 x2\n"
                          "Subject To\n"
                          " r0: 1 x0 - 1 x1 <= 0\n"
                          " r1: 0 x0 >= -1\n"
                          " r2: 1 x0 + 1 x1 + 1 x2 = 2\n"
                          "Binary\n x0\n x1\n x2\n"
                          "End\n");
}
