// Tests of the search for the utility argument at which a computed utility meets its target.
#include "model/core/bisection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The answer, and how many times the gap was asked.
struct Searched {
    bisected found;
    int calls;
};

template <class Gap> Searched Search(double lo, double hi, Gap gap, int maxsteps = kMaxHalvings) {
    int calls = 0;
    bisected found = bisect(
        lo, hi, {lo, kInf},
        [&](double x) {
            ++calls;
            return gap(x);
        },
        maxsteps);
    return {found, calls};
}

TEST(Bisect, ARootIsFoundToItsNeighbouringDoubles) {
    // Roots across the scale, near 0 and next to the upper end included.
    for (double root : {0.80292, 1.0 / 3, 1e-9, 1e-300, 1 - 1e-15, 0.5}) {
        Searched r = Search(0, 1, [root](double x) { return x - root; });
        EXPECT_LE(std::fabs(r.found.x - root), std::nextafter(root, 2.0) - root) << root;
        EXPECT_EQ(r.found.gap, r.found.x - root);
        EXPECT_LT(r.calls, kMaxHalvings) << root;
    }
}

TEST(Bisect, AnExactZeroEndsTheSearch) {
    Searched r = Search(0, 1, [](double x) { return x - 0.5; });
    EXPECT_EQ(r.found.x, 0.5);
    EXPECT_EQ(r.found.gap, 0.0);
    EXPECT_EQ(r.calls, 1);
}

TEST(Bisect, AGapThatNeverReachesZeroEndsAtTheBestPoint) {
    // A jump over 0 at 0.3: the search closes in on it from both sides.
    Searched jump = Search(0, 1, [](double x) { return x < 0.3 ? -1.0 : 2.0; });
    EXPECT_NEAR(jump.found.x, 0.3, 1e-15);
    EXPECT_EQ(jump.found.gap, -1.0);
    // Flat and below the target everywhere: it runs to the upper end and stops there.
    Searched flat = Search(0, 1, [](double) { return -0.25; });
    EXPECT_EQ(flat.found.x, std::nextafter(1.0, 0.0));
    EXPECT_LE(flat.calls, 60);
    // Flat above the target: down to the smallest double above 0, bounded.
    Searched down = Search(0, 1, [](double) { return 0.25; });
    EXPECT_GT(down.found.x, 0.0);
    EXPECT_LT(down.calls, kMaxHalvings);
    // Not a number anywhere: the starting point stands.
    Searched nan = Search(0, 1, [](double) { return std::nan(""); });
    EXPECT_EQ(nan.found.x, 0.0);
}

TEST(Bisect, TheStepsAreBounded) {
    Searched r = Search(
        0, 1, [](double x) { return x - 1e-300; }, 10);
    EXPECT_EQ(r.calls, 10);
    EXPECT_EQ(r.found.x, 1.0 / 1024);
    // An empty interval asks nothing.
    EXPECT_EQ(Search(0.5, 0.5, [](double x) { return x; }).calls, 0);
}

// ---- with both ends known ----

template <class Gap> Searched Root(double lo, double hi, Gap gap) {
    int calls = 0;
    auto counted = [&](double x) {
        ++calls;
        return gap(x);
    };
    bisected found = findroot({lo, gap(lo)}, {hi, gap(hi)}, counted);
    return {found, calls};
}

TEST(FindRoot, ANearlyStraightGapIsMetInAFewSteps) {
    for (double root : {0.80292, 1.0 / 3, 1e-9, 1e-300, 1 - 1e-15, 0.5}) {
        // Straight, and curved (exactly computed down to the smallest roots).
        Searched line = Root(0, 1, [root](double x) { return 0.4 * (x - root); });
        Searched curve =
            Root(0, 1, [root](double x) { return std::expm1(3 * x) - std::expm1(3 * root); });
        for (const Searched& r : {line, curve}) {
            EXPECT_LE(std::fabs(r.found.x - root), 2 * (std::nextafter(root, 2.0) - root)) << root;
            EXPECT_LT(r.calls, 40) << root; // bisection takes 50 to 1000
        }
    }
}

TEST(FindRoot, WhatBisectionEndsAtItEndsAtToo) {
    // A jump over 0: the bracket closes in on it.
    Searched jump = Root(0, 1, [](double x) { return x < 0.3 ? -1.0 : 2.0; });
    EXPECT_NEAR(jump.found.x, 0.3, 1e-15);
    EXPECT_LT(jump.calls, kMaxHalvings);
    // 0 over a whole stretch: the first point of it found.
    Searched flat = Root(0, 1, [](double x) { return x < 0.2 ? x - 0.2 : x > 0.6 ? x - 0.6 : 0; });
    EXPECT_EQ(flat.found.gap, 0.0);
    EXPECT_GE(flat.found.x, 0.2);
    EXPECT_LE(flat.found.x, 0.6);
    // Not a number in the middle: halving the rest of the bracket still ends.
    Searched hole =
        Root(0, 1, [](double x) { return x > 0.4 && x < 0.45 ? std::nan("") : x - 0.7; });
    EXPECT_NEAR(hole.found.x, 0.7, 1e-15);
    EXPECT_LT(hole.calls, kMaxHalvings);
    // Ends on one side of 0: bisection's answer.
    Searched above = Root(0, 1, [](double x) { return x + 1; });
    EXPECT_EQ(above.found.gap, 1.0);
    EXPECT_LT(above.calls, kMaxHalvings);
    // An end at the root answers at once.
    EXPECT_EQ(Root(0, 1, [](double x) { return x - 1; }).calls, 0);
}

} // namespace
