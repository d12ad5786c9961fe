// Display orders of the analysis' lists.
#include "model/core/setsort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/core/category.h"
#include "model/core/namestyles.h"
#include "model/core/qzint.h"
#include "model/core/qzvect.h"
#include "model/core/sortkeys.h"
#include "model/prefs/Group.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "model/tests/recordinganalysis.h"

namespace {

// Entry k of the result is the list position shown at rank k, so {1, 0, 2} puts the second element
// first. Passing values supplies the sort keys from outside.
std::vector<int> order(analysis& a, namedclass* context, int list, int key, int ord,
                       qzvect* values = nullptr) {
    // setsort hands over a new object. It is read without a null check, so even an empty order has
    // to come back as an object.
    std::unique_ptr<qzint> q(setsort(&a, context, list, key, ord, values));
    std::vector<int> out;
    for (int i = 0; i < q->GetItemsInContainer(); ++i)
        out.push_back(q->i(i));
    return out;
}

using v = std::vector<int>;

// An analysis with three alternatives whose overall utilities are 0.5, 0.7 and 0.5.
void threealternatives(recordinganalysis& a) {
    // initqz(true) already supplies one alternative and the measure m(0), which is why two newalt
    // calls are enough for three alternatives.
    a.initqz(true);
    newalt(a);
    newalt(a);
    const double levels[] = {0.5, 0.7, 0.5};
    for (int j = 0; j < 3; ++j)
        a.a(j)->setlev(a.m(0), levels[j]);
}

} // namespace

// Alternatives 0 and 2 tie at 0.5 and keep their list order in both directions. Descending is
// therefore {1, 0, 2} and ascending {0, 2, 1}, which are not mirror images. The plain and the ROWS
// codes for key and direction must act alike.
TEST(Setsort, AlternativesByUtility) {
    recordinganalysis a;
    threealternatives(a);
    EXPECT_EQ(order(a, nullptr, sortlist::alternatives, IDC_SORT_VALUE, IDC_SORT_DESCENDING),
              (v{1, 0, 2}));
    EXPECT_EQ(
        order(a, nullptr, sortlist::alternatives, IDC_SORT_ROWS_VALUE, IDC_SORT_ROWS_DESCENDING),
        (v{1, 0, 2}));
    EXPECT_EQ(order(a, nullptr, sortlist::alternatives, IDC_SORT_VALUE, IDC_SORT_ASCENDING),
              (v{0, 2, 1}));
    // By a context member, and by given values.
    EXPECT_EQ(order(a, a.m(0), sortlist::alternatives, IDC_SORT_VALUE, IDC_SORT_ASCENDING),
              (v{0, 2, 1}));
    // Given values replace the utilities: 3, 1, 2 ascending gives {1, 2, 0}, while the utilities
    // would give {0, 2, 1}.
    qzvect values;
    for (double x : {3.0, 1.0, 2.0})
        values.add(x);
    EXPECT_EQ(order(a, nullptr, sortlist::alternatives, IDC_SORT_BENEFIT_COST,
                    IDC_SORT_ROWS_ASCENDING, &values),
              (v{1, 2, 0}));
}

// The error log serves as a probe here: it stays empty for as long as no utility is computed. The
// sort that does compute them has to come last, because its message stays in the log.
TEST(Setsort, UtilitiesAreWorkedOutOnlyForASortByValue) {
    // A SUF with a gap at alternative 1's level reports when a utility is asked of it.
    recordinganalysis a;
    threealternatives(a);
    suf* f = a.curtrades()->sufs.s(0);
    f->ranges.Flush();
    // The two ranges cover 0.8 to 1 and 0 to 0.6, so the level 0.7 of alternative 1 falls between
    // them.
    f->ranges.add(makesufrng(1, 0.8, 1, 0.8));
    f->ranges.add(makesufrng(0.6, 0, 0.6, 0));
    // The orders themselves are thrown away; the loop matters only for what it might log.
    for (int key : {IDC_SORT_NAME, IDC_SORT_ID, IDC_SORT_NOMINAL, IDC_SORT_ROWS_NAME,
                    IDC_SORT_ROWS_ID, IDC_SORT_ROWS_NOMINAL})
        order(a, nullptr, sortlist::alternatives, key, IDC_SORT_ASCENDING);
    qzvect values;
    for (double x : {3.0, 1.0, 2.0})
        values.add(x);
    // Even a sort by value needs no utilities when the caller supplies the values.
    order(a, nullptr, sortlist::alternatives, IDC_SORT_VALUE, IDC_SORT_ASCENDING, &values);
    EXPECT_TRUE(a.errors().empty());
    // Two ranges left means that the SUF has not been rebuilt behind the log's back.
    EXPECT_EQ(f->ranges.GetItemsInContainer(), 2);
    // The same call without values has to ask for utilities, and exactly one message is expected
    // from it.
    order(a, nullptr, sortlist::alternatives, IDC_SORT_VALUE, IDC_SORT_ASCENDING);
    EXPECT_EQ(a.errors(), std::vector<std::u16string>{u"SUF range not found - reinitializing"});
}

// Covers the keys that do not depend on utilities. The equal names of alternatives 0 and 2 show
// that text ties also keep list order in both directions.
TEST(Setsort, ByNameIdAndIndex) {
    recordinganalysis a;
    threealternatives(a);
    const char16_t* names[] = {u"b", u"a", u"b"};
    for (int j = 0; j < 3; ++j)
        a.a(j)->setnamestr(names[j]);
    EXPECT_EQ(order(a, nullptr, sortlist::alternatives, IDC_SORT_NAME, IDC_SORT_ASCENDING),
              (v{1, 0, 2}));
    EXPECT_EQ(order(a, nullptr, sortlist::alternatives, IDC_SORT_ROWS_NAME, IDC_SORT_DESCENDING),
              (v{0, 2, 1}));
    EXPECT_EQ(order(a, nullptr, sortlist::alternatives, IDC_SORT_ROWS_ID, IDC_SORT_DESCENDING),
              (v{2, 1, 0}));
    EXPECT_EQ(order(a, nullptr, sortlist::alternatives, IDC_SORT_NOMINAL, IDC_SORT_DESCENDING),
              (v{2, 1, 0}));
    EXPECT_EQ(
        order(a, nullptr, sortlist::alternatives, IDC_SORT_ROWS_NOMINAL, IDC_SORT_ROWS_ASCENDING),
        (v{0, 1, 2}));
    // Names equal in their first 255 characters compare equal.
    a.a(0)->setnamestr(std::u16string(255, u'n') + u"z");
    // A full comparison would put alternative 2 before 0, since "a" precedes "z" at character 256.
    // The expected {1, 0, 2} shows a tie resolved by list order.
    a.a(2)->setnamestr(std::u16string(255, u'n') + u"a");
    EXPECT_EQ(order(a, nullptr, sortlist::alternatives, IDC_SORT_NAME, IDC_SORT_ASCENDING),
              (v{1, 0, 2}));
    // Names follow the display setting.
    a.namedisplay = IDC_NAMES_BY_ID;
    // By name, this descending order would be {0, 2, 1}; {2, 1, 0} shows that the name key now
    // compares IDs.
    EXPECT_EQ(order(a, nullptr, sortlist::alternatives, IDC_SORT_NAME, IDC_SORT_DESCENDING),
              (v{2, 1, 0}));
}

// The steps build on one another: goals, measures and weights set for one list are reused by the
// later ones, so moving a block changes what follows.
TEST(Setsort, OtherLists) {
    recordinganalysis a;
    threealternatives(a);
    a.addtradeset(a.tset(0)->dupts());
    a.addtradeset(a.tset(0)->dupts());
    // Preference sets are all worth 1: their own order in both directions.
    EXPECT_EQ(order(a, nullptr, sortlist::prefsets, IDC_SORT_VALUE, IDC_SORT_ASCENDING),
              (v{0, 1, 2}));
    EXPECT_EQ(order(a, nullptr, sortlist::prefsets, IDC_SORT_VALUE, IDC_SORT_DESCENDING),
              (v{0, 1, 2}));
    // Measures, goals and members by overall weight.
    goal* g = newgoal(a, a.g(0));
    newmeasure(a, g);
    // The overall weights are written directly, so the expected orders do not depend on how
    // weights are calculated.
    a.m(0)->overallweight = 0.2;
    a.m(1)->overallweight = 0.8;
    EXPECT_EQ(order(a, nullptr, sortlist::measures, IDC_SORT_VALUE, IDC_SORT_DESCENDING),
              (v{1, 0}));
    a.g(0)->overallweight = 1.0;
    g->overallweight = 0.8;
    EXPECT_EQ(order(a, nullptr, sortlist::goals, IDC_SORT_VALUE, IDC_SORT_ASCENDING), (v{1, 0}));
    // With a goal as context, the positions count within that goal's own members: the measure at
    // 0.2 comes first in the list and the subgoal at 0.8 second.
    EXPECT_EQ(order(a, a.g(0), sortlist::members, IDC_SORT_VALUE, IDC_SORT_DESCENDING), (v{1, 0}));
    // Without a context, the members are the two goals and two measures together. Only their
    // number is checked.
    EXPECT_EQ(order(a, nullptr, sortlist::members, IDC_SORT_VALUE, IDC_SORT_ASCENDING).size(), 4u);
    // MUF members by their weights.
    muf* mf = a.tset(0)->mufs.mu(0);
    // These weights run against the overall ones. Ascending by overall weight would give {0, 1},
    // so {1, 0} proves that the MUF's own weights are used.
    mf->weights.set(0.9, 0);
    mf->weights.set(0.1, 1);
    EXPECT_EQ(order(a, a.g(0), sortlist::mufmembers, IDC_SORT_VALUE, IDC_SORT_ASCENDING),
              (v{1, 0}));
    // Groups by the sum of their alternatives' utilities.
    auto* one = new Group(0, &a);
    one->alts.Add(a.a(0));
    a.groups.add(one);
    auto* two = new Group(1, &a);
    two->alts.Add(a.a(1));
    two->alts.Add(a.a(2));
    a.groups.add(two);
    EXPECT_EQ(order(a, nullptr, sortlist::groups, IDC_SORT_VALUE, IDC_SORT_DESCENDING), (v{1, 0}));
    // Categories by multiplier; a measure without categories gives an empty order.
    EXPECT_TRUE(order(a, a.m(0), sortlist::categories, IDC_SORT_VALUE, IDC_SORT_ASCENDING).empty());
    a.addcat(makecategory(a.m(0), &a));
    a.addcat(makecategory(a.m(0), &a));
    // Only the first category gets a multiplier of 3; the orders below require the second one's
    // initial multiplier to be smaller.
    a.tset(0)->catvals.set(3.0, 0, 0, 0);
    EXPECT_EQ(order(a, a.m(0), sortlist::categories, IDC_SORT_VALUE, IDC_SORT_DESCENDING),
              (v{0, 1}));
    EXPECT_EQ(order(a, a.m(0), sortlist::categories, IDC_SORT_VALUE, IDC_SORT_ASCENDING),
              (v{1, 0}));
    // A list code that yields nothing gives an empty order rather than a null result.
    EXPECT_TRUE(order(a, nullptr, -8, IDC_SORT_VALUE, IDC_SORT_DESCENDING).empty());
}

namespace {

// The order by comparison that every numeric display order follows: stable, ascending or
// descending, a value that is not a number the lowest, -0 equal to +0.
std::vector<int> comparisonorder(const std::vector<double>& keys, bool ascending) {
    // Positions are sorted instead of keys, so the result can be compared directly with a display
    // order.
    std::vector<int> positions(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        positions[i] = static_cast<int>(i);
    // A plain < would make NaN equivalent to every number, which breaks the strict weak ordering
    // that stable_sort requires. Here less(NaN, 1) is true, while less(1, NaN) and less(NaN, NaN)
    // are false.
    auto less = [](double x, double y) {
        if (std::isnan(x) || std::isnan(y)) return std::isnan(x) && !std::isnan(y);
        return x < y;
    };
    // Descending swaps the arguments instead of reversing the ascending result, which would also
    // reverse ties. For 0.5, 0.7, 0.5 the swap gives {1, 0, 2}; a reversal would give {1, 2, 0}.
    std::stable_sort(positions.begin(), positions.end(), [&](int x, int y) {
        return ascending ? less(keys[x], keys[y]) : less(keys[y], keys[x]);
    });
    return positions;
}

// Takes ownership of q and frees it on return, so a call can be passed in directly.
std::vector<int> positionsof(qzint* q) {
    std::unique_ptr<qzint> held(q);
    std::vector<int> out;
    for (int i = 0; i < held->GetItemsInContainer(); ++i)
        out.push_back(held->i(i));
    return out;
}

// Keys of n entries drawn from a fixed sequence; pick chooses what the draw becomes.
template <class Pick> std::vector<double> table(std::size_t n, Pick pick) {
    // The seed depends only on n, so a failing length can be replayed, and every kind of key
    // starts from the same generator state.
    std::mt19937_64 gen(n * 7919 + 17);
    std::vector<double> keys(n);
    for (double& x : keys)
        x = pick(gen);
    return keys;
}

} // namespace

// Short lists and long ones (which sort in another way) give the comparison's order in both
// directions, whatever the keys hold.
TEST(Setsort, NumericOrderMatchesTheComparison) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    using picker = std::function<double(std::mt19937_64&)>;
    // Each lambda has its own type; std::function lets them share one array.
    const std::pair<const char*, picker> kinds[] = {
        {"utilities", [](std::mt19937_64& g) { return std::uniform_real_distribution<>(0, 1)(g); }},
        {"few values, many ties",
         [](std::mt19937_64& g) { return static_cast<double>(g() % 7) / 4.0; }},
        {"negatives and positives",
         [](std::mt19937_64& g) { return std::uniform_real_distribution<>(-1e6, 1e6)(g); }},
        {"signed zeros",
         [](std::mt19937_64& g) { return g() % 3 == 0 ? -0.0
                                         : g() % 2    ? 0.0
                                                      : -1e-300; }},
        {"all equal", [](std::mt19937_64&) { return 0.25; }},
        {"infinities, NaN, denormals, extremes",
         [nan, inf](std::mt19937_64& g) {
             // NaN appears with both signs because the sign must not matter: a sort on the raw
             // bits would place the two at opposite ends. The smallest denormals must stay
             // distinct from zero.
             const double special[] = {nan,   -nan,   inf, -inf, 5e-324, -5e-324,
                                       1e308, -1e308, 0.0, -0.0, 1.0,    -1.0};
             return special[g() % 12];
         }},
        {"NaN among utilities",
         [nan](std::mt19937_64& g) {
             // About one key in five is NaN, so there are many ties at the low end among otherwise
             // ordinary values.
             return g() % 5 == 0 ? nan : std::uniform_real_distribution<>(0, 1)(g);
         }},
        {"utilities on a few bits",
         [](std::mt19937_64& g) { return std::ldexp(static_cast<double>(g() % 4096), -12); }},
    };
    // Nine lengths, eight kinds of key and two directions make 144 combinations, including the
    // empty and the one-element list.
    for (std::size_t n : {0u, 1u, 2u, 17u, 255u, 256u, 1000u, 4099u, 100000u}) {
        for (const auto& [name, pick] : kinds) {
            std::vector<double> keys = table(n, pick);
            for (bool ascending : {true, false}) {
                // A failed EXPECT does not stop the loops, so the trace is what tells which
                // combination failed, for example "all equal, 256 descending".
                SCOPED_TRACE(std::string(name) + ", " + std::to_string(n) +
                             (ascending ? " ascending" : " descending"));
                const std::vector<int> expected = comparisonorder(keys, ascending);
                // Both entry points are held to the same reference: sortedpositions takes a bool
                // and returns an object to free, while rankorder takes a direction code and
                // returns a vector.
                EXPECT_EQ(positionsof(sortedpositions(keys, ascending)), expected);
                EXPECT_EQ(rankorder(keys, ascending ? IDC_SORT_ASCENDING : IDC_SORT_DESCENDING),
                          expected);
            }
        }
    }
    // Spot checks of what the comparison means: a tie keeps list order both ways, NaN is
    // lowest, -0 ties with +0.
    std::vector<double> keys(300, 0.5);
    // The zeros are placed with -0 after +0 in the list, so that a wrong ordering between them
    // shows in the ascending check.
    keys[7] = -0.0;
    keys[3] = 0.0;
    keys[9] = nan;
    keys[299] = 2.0;
    std::vector<int> down = rankorder(keys, IDC_SORT_DESCENDING);
    EXPECT_EQ(down.front(), 299);
    // Position 0 is the first of the tied 0.5 entries, directly after the single 2.0.
    EXPECT_EQ(down[1], 0);
    EXPECT_EQ((std::vector<int>(down.end() - 3, down.end())), (v{3, 7, 9}));
    std::vector<int> up = rankorder(keys, IDC_SORT_ROWS_ASCENDING);
    // This is the check that settles the zeros: if -0 counted as less than +0, ascending would
    // start 9, 7, 3. The descending tail would be 3, 7, 9 either way.
    EXPECT_EQ((std::vector<int>(up.begin(), up.begin() + 4)), (v{9, 3, 7, 0}));
}
