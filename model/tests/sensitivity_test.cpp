// Stored frontier runs: defaults, deep copies, records and removal by budget.
#include "model/core/sensitivity.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/core/classids.h"
#include "model/core/makeobject.h"
#include "model/tests/portfoliomodel.h"

// Checks that a stored run starts empty, copies deeply, survives being written and read back, and
// can be dropped from its list by budget index. The first case needs just an initialised analysis,
// while the copy and record cases start from the run that storeresults() leaves in the scenario.
// Each case owns its copies through unique_ptr, so dup() and makeobject() must return objects that
// the caller may delete.
TEST(sensitivity, Defaults) {
    recordinganalysis a;
    a.initqz(true);
    sensitivity run(2, &a);
    EXPECT_EQ(run.index, 2);
    EXPECT_EQ(run.namestr(), u"");
    EXPECT_EQ(run.budgetindex, 0);
    EXPECT_EQ(run.startamount, 0.0);
    EXPECT_EQ(run.endamount, 0.0);
    EXPECT_EQ(run.increment, 0.0);
    EXPECT_EQ(run.frontiermethod, 0);
    EXPECT_EQ(run.portfolios.GetItemsInContainer(), 0);
    EXPECT_TRUE(run.portfolios.GetOwnsElements());
    // Running with no portfolios must be harmless and must not create any.
    run.run();
    EXPECT_EQ(run.portfolios.GetItemsInContainer(), 0);
}

TEST(sensitivity, DupIsDeep) {
    portfoliomodel f;
    f.storeresults();
    sensitivity* run = f.s->sensitivities.s(0);
    run->portfolios.add(selecting(f.a, {0, 1}));
    run->setid(u"F1");
    run->budgetindex = 1;
    std::unique_ptr<sensitivity> copy(run->dup());
    // The ID carries over to the copy, but the name becomes the default one.
    EXPECT_EQ(copy->namestr(), u"New Sensitivity");
    EXPECT_EQ(copy->idstr(), u"F1");
    EXPECT_EQ(copy->budgetindex, 1);
    EXPECT_EQ(copy->startamount, 50.0);
    EXPECT_EQ(copy->endamount, 150.0);
    EXPECT_EQ(copy->increment, 50.0);
    EXPECT_EQ(copy->frontiermethod, 1);
    // Two portfolios came from storeresults() and one was added above.
    ASSERT_EQ(copy->portfolios.GetItemsInContainer(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(copy->portfolios.p(i), run->portfolios.p(i));
        EXPECT_TRUE(copy->portfolios.p(i)->isEqualP(run->portfolios.p(i), f.s));
    }
    // Destroying the copy first proves separate ownership: with shared portfolios, the read below
    // would touch freed memory.
    copy.reset();
    EXPECT_EQ(run->portfolios.p(2)->flags.i(1), 1);
}

TEST(sensitivity, Record) {
    portfoliomodel f;
    f.storeresults();
    sensitivity* run = f.s->sensitivities.s(0);
    run->budgetindex = 2;
    std::unique_ptr<sensitivity> fresh(
        static_cast<sensitivity*>(makeobject(cid::sensitivity, &f.a)));
    fresh->portfolios.add(selecting(f.a, {1}));
    bytes r = roundtrip(f.a, *run, *fresh);
    EXPECT_EQ(fresh->budgetindex, 2);
    EXPECT_EQ(fresh->frontiermethod, 1);
    EXPECT_EQ(fresh->portfolios.GetItemsInContainer(), 2); // emptied before reading
    // After the named part: budget index, three amounts, method, the portfolio array.
    sensitivity empty(0, &f.a);
    empty.budgetindex = 4;
    empty.increment = 2.5;
    bytes all = f.a.record(empty);
    // Counting back from the end avoids spelling out the named part: 4 + 24 + 4 + 6 = 38 bytes,
    // where the last 6 are a 2-byte class id and a 4-byte count of 0.
    bytes tail(all.end() - static_cast<long>(4 + 24 + 4 + 6), all.end());
    EXPECT_EQ(tail, bytes(rec().i32(4).f64(0).f64(0).f64(2.5).i32(0).u16(cid::qzarray).i32(0)));
    EXPECT_GT(r.size(), all.size());
}

TEST(sensitivityarr, RemoveByBudgetAndCopy) {
    recordinganalysis a;
    a.initqz(true);
    sensitivityarr runs;
    for (int b : {0, 1, 1, 2}) {
        auto* run = new sensitivity(0, &a);
        run->budgetindex = b;
        runs.add(run);
    }
    // The argument is a budget index, not a position. Both neighbouring runs with budget 1 must
    // go, so a loop that skips an element after a removal would leave three runs here.
    runs.del(1);
    ASSERT_EQ(runs.GetItemsInContainer(), 2);
    EXPECT_EQ(runs.s(1)->budgetindex, 2);
    std::unique_ptr<sensitivityarr> copy(runs.dup());
    ASSERT_EQ(copy->GetItemsInContainer(), 2);
    EXPECT_NE(copy->s(0), runs.s(0));
    // All runs were constructed with index 0, so the 1 shows that the index follows the place in
    // the list.
    EXPECT_EQ(copy->s(1)->index, 1);
}
