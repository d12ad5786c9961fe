#include "base/random.h"

#include <gtest/gtest.h>

TEST(Random, ClassicSequence) {
    // The first values of the classic generator seeded with 1.
    base::Rand15 r(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int e : expected) EXPECT_EQ(r.next(), e);
}

TEST(Random, SameSeedSameDraws) {
    base::crtSrand(12345);
    int a[3] = {base::crtRand(), base::crtRand(), base::crtRand()};
    base::crtSrand(12345);
    for (int v : a) EXPECT_EQ(base::crtRand(), v);
}
