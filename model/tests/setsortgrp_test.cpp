// The display orders of a scenario's groups and of a list of alternatives in a scenario.
#include "model/core/setsortgrp.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/core/qzint.h"
#include "model/core/qzvect.h"
#include "model/core/sortkeys.h"
#include "model/tests/portfoliomodel.h"

namespace {

// Frees the returned order after copying it. The result must not be null, since it is read
// unchecked.
std::vector<int> valuesof(qzint* q) {
    std::unique_ptr<qzint> owned(q);
    std::vector<int> out;
    for (int i = 0; i < q->GetItemsInContainer(); ++i)
        out.push_back(q->i(i));
    return out;
}

using ranks = std::vector<int>;

} // namespace

// In these orders the value key means cost, the nominal key means utility and the benefit-cost key
// means their ratio, unlike in setsort, where an alternative's value is its utility. North is
// group 0 and South group 1.
TEST(setsortgrp, GroupsBySelectedFormsOrByTotals) {
    portfoliomodel f;
    // Without a portfolio: North costs 96 and has utility 1.9, South 92 and 1.6.
    EXPECT_EQ(valuesof(setsortgrp(&f.a, f.s, IDC_SORT_VALUE, IDC_SORT_ASCENDING)), (ranks{1, 0}));
    EXPECT_EQ(valuesof(setsortgrp(&f.a, f.s, IDC_SORT_ROWS_NOMINAL, IDC_SORT_ROWS_DESCENDING)),
              (ranks{0, 1}));
    // The ratios are 1.9 / 96, about 0.0198, and 1.6 / 92, about 0.0174, so South comes first.
    EXPECT_EQ(valuesof(setsortgrp(&f.a, f.s, IDC_SORT_BENEFIT_COST, IDC_SORT_ASCENDING)),
              (ranks{1, 0}));
    // With A0, A2, A4 and V3a: North 64 and 1.3, South 81 + 11 and 1.08 + .3.
    f.storeresults();
    // The stored portfolio turns the cost order round: North now counts 64 against South's 92.
    EXPECT_EQ(valuesof(setsortgrp(&f.a, f.s, IDC_SORT_ROWS_VALUE, IDC_SORT_ROWS_ASCENDING)),
              (ranks{0, 1}));
    EXPECT_EQ(valuesof(setsortgrp(&f.a, f.s, IDC_SORT_NOMINAL, IDC_SORT_DESCENDING)),
              (ranks{1, 0}));
    // 1.3 / 64 is about 0.0203 and 1.38 / 92 is 0.015, so North leads although its utility is
    // lower.
    EXPECT_EQ(valuesof(setsortgrp(&f.a, f.s, IDC_SORT_ROWS_BENEFIT_COST, IDC_SORT_DESCENDING)),
              (ranks{0, 1}));
    // Values replace the costs, for the cost key only.
    qzvect values;
    values.add(5);
    values.add(1);
    // The given 5 and 1 put South first, where the costs 64 and 92 would put North first.
    EXPECT_EQ(valuesof(setsortgrp(&f.a, f.s, IDC_SORT_VALUE, IDC_SORT_ASCENDING, &values)),
              (ranks{1, 0}));
    // Dividing by the given values would yield 0.26 and 1.38 and put South first, so {0, 1} shows
    // that the ratio still uses real costs.
    EXPECT_EQ(valuesof(setsortgrp(&f.a, f.s, IDC_SORT_BENEFIT_COST, IDC_SORT_DESCENDING, &values)),
              (ranks{0, 1}));
    // Names and IDs.
    EXPECT_EQ(valuesof(setsortgrp(&f.a, f.s, IDC_SORT_NAME, IDC_SORT_DESCENDING)), (ranks{1, 0}));
    EXPECT_EQ(valuesof(setsortgrp(&f.a, f.s, IDC_SORT_ROWS_ID, IDC_SORT_ROWS_ASCENDING)),
              (ranks{0, 1}));
}

// Groups without cost rank below those with one, and among them the group with a benefit ranks
// lowest. A list of alternatives treats such an entry the other way, as the last test shows.
TEST(setsortgrp, ZeroCostGroupsComeLastByRatio) {
    portfoliomodel f;
    // Setting both measures to 0 removes the whole cost of alternative 4 but leaves its benefit.
    for (measure* m : {f.capital, f.staff})
        f.alts[4]->setlev(m, 0);
    Group* free = f.addgroup(u"Free", {4}); // cost 0, benefit .3
    Group* none = f.addgroup(u"None", {});  // cost 0, benefit 0
    EXPECT_EQ(free->totCost(f.s), 0.0);
    EXPECT_EQ(valuesof(setsortgrp(&f.a, f.s, IDC_SORT_BENEFIT_COST, IDC_SORT_DESCENDING)),
              (ranks{0, 1, 3, 2}));
    EXPECT_EQ(valuesof(setsortgrp(&f.a, f.s, IDC_SORT_BENEFIT_COST, IDC_SORT_ASCENDING)),
              (ranks{2, 3, 1, 0}));
    EXPECT_EQ(none->totCost(f.s), 0.0);
}

// With no groups the order is empty, and groups without alternatives tie under every key tried, so
// they keep list order even when descending.
TEST(setsortgrp, EmptyAndEqual) {
    recordinganalysis a;
    a.initqz(true);
    EXPECT_EQ(valuesof(setsortgrp(&a, a.scen(0), IDC_SORT_VALUE, IDC_SORT_ASCENDING)), ranks{});
    for (int i = 0; i < 3; ++i)
        a.groups.add(new Group(i, &a));
    EXPECT_EQ(valuesof(setsortgrp(&a, a.scen(0), IDC_SORT_VALUE, IDC_SORT_DESCENDING)),
              (ranks{0, 1, 2}));
    EXPECT_EQ(valuesof(setsortgrp(&a, a.scen(0), IDC_SORT_BENEFIT_COST, IDC_SORT_ASCENDING)),
              (ranks{0, 1, 2}));
    // A null scenario is accepted for these empty groups.
    EXPECT_EQ(valuesof(setsortgrp(&a, nullptr, IDC_SORT_NOMINAL, IDC_SORT_ASCENDING)),
              (ranks{0, 1, 2}));
}

// The results are positions within the list passed in, not indexes in the analysis: position 0 is
// alternative 5 and position 2 is alternative 0.
TEST(setsortgrpalts, ListsInAScenario) {
    portfoliomodel f;
    altarr list;
    // The list only borrows the model's alternatives; owning them would delete them a second time.
    list.SetOwnsElements(false);
    for (int i : {5, 2, 0})
        list.Add(f.alts[i]);
    // Costs 27, 21, 43; benefits .4, .5, .8.
    EXPECT_EQ(valuesof(setsortgrpalts(&f.a, f.s, &list, IDC_SORT_VALUE, IDC_SORT_ASCENDING, false)),
              (ranks{1, 0, 2}));
    EXPECT_EQ(
        valuesof(setsortgrpalts(&f.a, f.s, &list, IDC_SORT_NOMINAL, IDC_SORT_DESCENDING, false)),
        (ranks{2, 1, 0}));
    EXPECT_EQ(valuesof(setsortgrpalts(&f.a, f.s, &list, IDC_SORT_NAME, IDC_SORT_ASCENDING, false)),
              (ranks{2, 1, 0}));
    qzvect values;
    for (double v : {1.0, 3.0, 2.0})
        values.add(v);
    // The given 1, 3, 2 replace the costs, which would order the list {1, 0, 2}.
    EXPECT_EQ(valuesof(setsortgrpalts(&f.a, f.s, &list, IDC_SORT_ROWS_VALUE,
                                      IDC_SORT_ROWS_ASCENDING, false, &values)),
              (ranks{0, 2, 1}));
    // A zero cost with a benefit ranks first by ratio.
    for (measure* m : {f.capital, f.staff})
        f.alts[5]->setlev(m, 0);
    // After the free entry come 0.5 / 21, about 0.0238, and 0.8 / 43, about 0.0186.
    EXPECT_EQ(valuesof(setsortgrpalts(&f.a, f.s, &list, IDC_SORT_BENEFIT_COST, IDC_SORT_DESCENDING,
                                      false)),
              (ranks{0, 1, 2}));
    // A null list gives an empty order, not a null pointer.
    EXPECT_EQ(valuesof(setsortgrpalts(&f.a, f.s, nullptr, IDC_SORT_BENEFIT_COST,
                                      IDC_SORT_DESCENDING, false)),
              ranks{});
}
