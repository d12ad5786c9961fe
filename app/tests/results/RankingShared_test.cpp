// The routines the ranking windows share: percentiles of a simulation, the segment shares
// against the model's own utilities, member orders, the group sweep and the cutoff reasons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/results/RankBars.h"
#include "app/tests/results/RankingTestSupport.h"
#include "app/views/RankingShared.h"
#include "model/core/qzvect.h"

namespace {

using namespace ranktest;

TEST(SimulatedPercentile, TakesTheValueAtTruncatedPosition) {
    qzsort ten;
    for (int i = 9; i >= 0; --i)
        ten.add(i * 0.1);
    struct Case {
        double p, value;
    };
    // Position trunc(10 p): 0.05 -> 0, 0.25 -> 2, 0.5 -> 5, 0.95 -> 9.
    for (const Case& c : {Case{0.0, 0.0}, Case{0.05, 0.0}, Case{0.25, 0.2}, Case{0.5, 0.5},
                          Case{0.75, 0.7}, Case{0.95, 0.9}, Case{1.0, 0.9}})
        EXPECT_DOUBLE_EQ(SimulatedPercentile(ten, c.p), c.value) << c.p;
    qzsort none;
    EXPECT_EQ(SimulatedPercentile(none, 0.5), 0.0);
}

// The bar scale: the top utility, 1 when it is 0 or below (or there is none).
TEST(BarScaleTop, ZeroOrBelowBecomesOne) {
    struct Case {
        std::vector<double> utilities;
        double top;
    };
    const Case cases[] = {{{0.2, 0.8, 0.5}, 0.8}, {{0.0, 0.0}, 1.0},  {{-0.4, -0.1}, 1.0},
                          {{}, 1.0},             {{std::nan(""), 0.3}, 0.3}, {{-1e100}, 1.0}};
    for (const Case& c : cases)
        EXPECT_EQ(BarScaleTop(c.utilities), c.top);
}

// Highest and Lowest find what the fold one value at a time finds, wherever the answer lies
// among the four running answers and the last values, and pass over values that are no number
// unless the fold starts from one.
TEST(HighestAndLowest, AreTheFoldOneValueAtATime) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    const std::vector<double> lists[] = {
        {},
        {0.5},
        {0.3, 0.9},
        {0.3, 0.1, 0.2},
        {0.1, 0.2, 0.3, 0.4, 0.5},
        {0.5, 0.4, 0.3, 0.2, 0.1, 0.0, -0.1},
        {0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.9},
        {nan, 0.4, -0.4, 0.1, 0.7},
        {0.4, nan, -0.4, nan, 0.7, nan},
        {nan, nan, nan, nan, nan},
        {-inf, 1e300, -1e300, inf, 0.3},
    };
    auto fold = [](const std::vector<double>& v, double from, bool highest) {
        for (double x : v)
            if (highest ? from < x : x < from) from = x;
        return from;
    };
    auto same = [](double x, double y) { return (std::isnan(x) && std::isnan(y)) || x == y; };
    for (const std::vector<double>& v : lists) {
        for (double from : {-inf, -1e99, 0.25, nan}) {
            const std::string trace = ::testing::PrintToString(v) + " from " + std::to_string(from);
            EXPECT_PRED2(same, Highest(v, from), fold(v, from, true)) << trace;
            EXPECT_PRED2(same, Lowest(v, from), fold(v, from, false)) << trace;
        }
    }
}

// The longest plain bar is the longest of the bars one by one, whatever the utilities hold
// (numbers that are none, no utility at all, ones beyond any bar) and whatever the scale.
TEST(LongestPlainBar, IsTheLongestOfTheBars) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    const std::vector<double> utilities[] = {
        {0.2, 0.8, 0.5}, {nan, 0.3, 0.1}, {nan, nan},     {-0.4, -0.1}, {0.0, -0.0},
        {1e300, 0.5},    {-inf, 0.2},     {inf, nan, 0.1}, {0.004},     {}};
    for (const std::vector<double>& u : utilities) {
        for (double top : {BarScaleTop(u), 1.0, 0.5, 0.0, -0.5, nan}) {
            int longest = 0;
            for (double x : u)
                longest = std::max(longest, rankbars::PlainBarUnits(x, top));
            EXPECT_EQ(rankbars::LongestPlainBar(u, top), longest)
                << "utilities " << ::testing::PrintToString(u) << ", top " << top;
        }
    }
}

TEST(MemberOrder, EqualKeysKeepTheGivenOrder) {
    std::vector<double> values = {0.2, 0.5, 0.2, 0.5};
    std::vector<member*> members(4, nullptr);
    EXPECT_EQ(MemberOrder(members, values, 113, 117), (std::vector<int>{1, 3, 0, 2}));
    EXPECT_EQ(MemberOrder(members, values, 122, 125), (std::vector<int>{0, 2, 1, 3}));
}

class Shared : public RankingHarness {
protected:
    void SetUp() override {
        Start();
        OpenExample("car-purchase.qzn");
    }
    analysis& a() { return *theAnalysis; }
};

// Nominal parts of every member plus "Other" add up to the goal's additive utility.
TEST_F(Shared, NominalPartsAddUpToTheGoalsUtility) {
    goal* overall = a().g(0);
    for (int shown : {0, 1, 2, 14}) {
        SegmentShares s = ComputeSegmentShares(
            a(), SegmentMembers(a(), overall, true), false, shown, 122, 126);
        EXPECT_EQ(s.hasOther, shown < s.Count());
        for (int x = 0; x < a().numalts(); ++x) {
            double sum = s.OtherPart(x);
            for (int i = 0; i < s.Count(); ++i)
                if (s.IsShown(i)) sum += s.Part(i, x);
            EXPECT_NEAR(sum, overall->u(a().a(x), nullptr, nullptr), 1e-9) << shown << " " << x;
        }
    }
}

// An analysis whose utilities are kept from build to build.
class PlainShared : public RankingHarness {
protected:
    void SetUp() override {
        Start();
        MakePlainAnalysis(*theAnalysis);
        theAnalysis->curtrades()->calcws();
    }
    analysis& a() { return *theAnalysis; }
};

// Ranked again over an unchanged analysis, a ranking stands as it is; otherwise it is what a
// new ranking is.
TEST_F(PlainShared, RankingAgainRanksAfreshOnlyWhatChanged) {
    struct Step {
        const char* name;
        std::function<void(analysis&)> change;
        int key, direction;
        bool again;
    };
    const Step steps[] = {
        {"nothing", [](analysis&) {}, IDC_SORT_VALUE, IDC_SORT_DESCENDING, false},
        {"the direction", [](analysis&) {}, IDC_SORT_VALUE, IDC_SORT_ASCENDING, true},
        {"a level", [](analysis& a) { a.a(1)->setlev(a.m(0), a.m(0)->rangehigh); },
         IDC_SORT_VALUE, IDC_SORT_ASCENDING, true},
        {"nothing after a level", [](analysis&) {}, IDC_SORT_VALUE, IDC_SORT_ASCENDING, false},
        {"the name key", [](analysis&) {}, IDC_SORT_NAME, IDC_SORT_ASCENDING, true},
        {"a name, by name", [](analysis& a) { a.a(0)->setname(u"Zzz"); }, IDC_SORT_NAME,
         IDC_SORT_ASCENDING, true},
    };
    AltRanking r = RankAlternatives(a(), a().g(0), IDC_SORT_VALUE, IDC_SORT_DESCENDING);
    ASSERT_NE(r.mark, 0u) << "the example's utilities are kept";
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(a());
        EXPECT_EQ(RankAgain(r, a(), a().g(0), step.key, step.direction), step.again);
        const AltRanking fresh = RankAlternatives(a(), a().g(0), step.key, step.direction);
        EXPECT_EQ(r.order, fresh.order);
        EXPECT_TRUE(SameBits(r.utilities, fresh.utilities));
    }
}

// Segments worked out again into the last ones are what new segments are, whatever changed
// between.
TEST_F(PlainShared, SegmentsWorkedOutAgainAreWhatNewSegmentsAre) {
    struct Step {
        const char* name;
        std::function<void(analysis&)> change;
        bool ownMembers;
        int toShow;
    };
    const Step steps[] = {
        {"nothing", [](analysis&) {}, true, 14},
        {"fewer shown", [](analysis&) {}, true, 1},
        {"a level", [](analysis& a) { a.a(2)->setlev(a.m(1), 100); }, true, 1},
        {"the measures as segments", [](analysis&) {}, false, 3},
        {"an alternative added", [](analysis& a) { shelltest::AddAlternative(a, u"New"); }, false,
         3},
        {"nothing again", [](analysis&) {}, false, 3},
    };
    SegmentShares s;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(a());
        auto members = [&] { return SegmentMembers(a(), a().g(0), step.ownMembers); };
        ComputeSegmentSharesAgain(s, a(), members(), true, step.toShow, 122, 126);
        const SegmentShares fresh = ComputeSegmentShares(a(), members(), true, step.toShow, 122, 126);
        EXPECT_NE(s.mark, 0u);
        EXPECT_TRUE(s.SameParts(fresh));
        ASSERT_EQ(s.utilities.size(), fresh.utilities.size());
        for (std::size_t i = 0; i < s.utilities.size(); ++i)
            EXPECT_TRUE(SameBits(s.utilities[i], fresh.utilities[i])) << i;
    }
}

// The measures under a goal, in analysis order, instead of its own members.
TEST_F(Shared, MeasuresModeTakesEveryMeasureUnderTheGoal) {
    goal* costs = static_cast<goal*>(MemberNamed(a(), u"Costs"));
    std::vector<member*> under = SegmentMembers(a(), a().g(0), false);
    EXPECT_EQ(static_cast<int>(under.size()), a().nummeas());
    EXPECT_EQ(SegmentMembers(a(), costs, false).size(),
              static_cast<std::size_t>(costs->numunder()));
}

TEST_F(Shared, TheGroupSweepPutsTheRespondentBack) {
    namedgroup* panel = AddGroupSet(a());
    panel->curmem = 3;
    panel->setcurmem(false);
    a().wtsstale = true;
    panel->calcws();
    const std::vector<double> before = SlowUtilities(a(), a().g(0));
    GroupRange range = SweepGroupRange(a(), panel, a().g(0));
    ASSERT_EQ(static_cast<int>(range.low.size()), a().numalts());
    EXPECT_EQ(panel->curmem, 3);
    EXPECT_FALSE(a().wtsstale);
    EXPECT_EQ(SlowUtilities(a(), a().g(0)), before);
    for (int x = 0; x < a().numalts(); ++x)
        EXPECT_LE(range.low[x], range.high[x]);
    // Without respondents there is nothing to sweep.
    EXPECT_TRUE(SweepGroupRange(a(), a().tset(0), a().g(0)).Empty());
}

} // namespace
