#include "base/hash128.h"

#include <gtest/gtest.h>

#include <string>

namespace {

base::hash128value HashOf(const std::string& bytes) {
    base::hash128 h;
    h.add(bytes.data(), bytes.size());
    return h.value();
}

} // namespace

// The published values of the function for the empty text and a pangram.
TEST(Hash128, KnownValues) {
    EXPECT_EQ(HashOf(""), (base::hash128value{0, 0}));
    EXPECT_EQ(HashOf("The quick brown fox jumps over the lazy dog"),
              (base::hash128value{0xe34bbc7bbc071b6cULL, 0x7a433ca9c49a9347ULL}));
}

// Every way of cutting a text into two or three pieces gives the hash of the whole, whatever
// the length's remainder to a block; a value taken halfway leaves the rest to come unchanged.
TEST(Hash128, PiecesGiveTheHashOfTheWhole) {
    std::string text;
    for (int i = 0; i < 53; ++i)
        text.push_back(static_cast<char>(i * 37 + 11));
    for (std::size_t n = 0; n <= text.size(); ++n) {
        const std::string whole = text.substr(0, n);
        const base::hash128value expected = HashOf(whole);
        for (std::size_t cut = 0; cut <= n; ++cut)
            for (std::size_t second = cut; second <= n; second += 5) {
                base::hash128 h;
                h.add(whole.data(), cut);
                (void)h.value();
                h.add(whole.data() + cut, second - cut);
                h.add(whole.data() + second, n - second);
                ASSERT_EQ(h.value(), expected) << n << " cut at " << cut << ", " << second;
                ASSERT_EQ(h.length(), n);
            }
    }
}

// A single bit changed anywhere, or a zero byte added, gives another hash.
TEST(Hash128, EveryBitCounts) {
    const std::string text(40, 'x');
    const base::hash128value original = HashOf(text);
    for (std::size_t i = 0; i < text.size(); ++i)
        for (int bit = 0; bit < 8; ++bit) {
            std::string changed = text;
            changed[i] = static_cast<char>(changed[i] ^ (1 << bit));
            EXPECT_NE(HashOf(changed), original) << i << ":" << bit;
        }
    EXPECT_NE(HashOf(text + std::string(1, '\0')), original);
    EXPECT_NE(HashOf(std::string(1, '\0')), HashOf(""));
}
