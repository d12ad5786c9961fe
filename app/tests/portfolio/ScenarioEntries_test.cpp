// The benefit scaling entries and the budget list of the scenario and frontier editors.
#include "app/portfolio/ScenarioEntries.h"

#include <gtest/gtest.h>

#include "app/tests/portfolio/PortfolioFixture.h"

TEST(BenefitScale, EntriesAndBaselines) {
    // Scale 0..1, b = 0.5: A 0.5, B 0. A 0.8 gives b 0.8 (B 0.6); B 0.2 gives b 0.6 (A 0.6).
    EXPECT_DOUBLE_EQ(benefitscale::entryA(0.5, 0, 1), 0.5);
    EXPECT_DOUBLE_EQ(benefitscale::entryB(0.5, 0, 1), 0);
    EXPECT_DOUBLE_EQ(*benefitscale::fromA(0.8, 0, 1), 0.8);
    EXPECT_DOUBLE_EQ(benefitscale::entryB(0.8, 0, 1), 0.6);
    EXPECT_DOUBLE_EQ(*benefitscale::fromB(0.2, 0, 1), 0.6);
    EXPECT_DOUBLE_EQ(benefitscale::entryA(0.6, 0, 1), 0.6);
    // On 0..100: A 80 gives 0.8.
    EXPECT_DOUBLE_EQ(*benefitscale::fromA(80, 0, 100), 0.8);
    EXPECT_DOUBLE_EQ(benefitscale::entryA(0.8, 0, 100), 80);
}

TEST(BenefitScale, RefusedEntriesKeepTheBaseline) {
    struct Case {
        double x, lo, hi;
    };
    // At or above the top; a scale without width; not a number.
    const Case refused[] = {{1, 0, 1}, {1.5, 0, 1}, {0.3, 1, 1}, {2, 1, 1}, {NAN, 0, 1}};
    for (const Case& c : refused) {
        EXPECT_FALSE(benefitscale::fromA(c.x, c.lo, c.hi)) << c.x << " " << c.lo << " " << c.hi;
        EXPECT_FALSE(benefitscale::fromB(c.x, c.lo, c.hi)) << c.x << " " << c.lo << " " << c.hi;
    }
    EXPECT_TRUE(benefitscale::fromA(0.999, 0, 1)) << "just below the top is accepted";
}

TEST(BudgetList, RowsMapToTheBudgetsTheyShow) {
    portfoliotest::Projects f(3);
    // One budget: no "Total", and its row means all budgets (-1).
    f.budget(1, 100);
    BudgetList one(f.s);
    EXPECT_EQ(one.texts(), (std::vector<std::u16string>{u"Cost2"}));
    EXPECT_EQ(one.budgetOf(0), -1);
    EXPECT_EQ(one.rowOf(-1), 0);
    EXPECT_EQ(one.rowOf(0), 0);

    // A budget without a member (read from an old file) shifts no row.
    f.s->addbudget(new scenarioBudget(nullptr, 5));
    f.budget(2, 300);
    BudgetList three(f.s);
    EXPECT_EQ(three.texts(), (std::vector<std::u16string>{u"Total", u"Cost2", u"Cost3"}));
    EXPECT_EQ(three.budgetOf(0), -1);
    EXPECT_EQ(three.budgetOf(1), 0);
    EXPECT_EQ(three.budgetOf(2), 2) << "not 1, the member-less budget";
    EXPECT_EQ(three.budgetOf(3), -2);
    EXPECT_EQ(three.rowOf(2), 2);
    EXPECT_EQ(three.rowOf(1), -1) << "the member-less budget has no row";

    EXPECT_TRUE(BudgetList(nullptr).texts().empty());
}
