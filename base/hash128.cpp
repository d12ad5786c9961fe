/*
 * Hashes a byte stream in 16-byte blocks. add() mixes each full block into h1 and h2 and keeps the
 * remainder in pending, so held is below 16 between calls; value() finishes on copies and leaves
 * the stream open.
 */
#include "base/hash128.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace base {

namespace {

constexpr std::uint64_t kC1 = 0x87c37b91114253d5ULL;
constexpr std::uint64_t kC2 = 0x4cf5ad432745937fULL;

std::uint64_t fmix(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ULL;
    k ^= k >> 33;
    return k;
}

// The bytes from p on as a little-endian number of n bytes (n <= 8).
std::uint64_t littleendian(const unsigned char* p, std::size_t n) {
    // Built byte by byte, so the result does not depend on the machine's byte order.
    std::uint64_t v = 0;
    for (std::size_t i = n; i-- > 0;)
        v = (v << 8) | p[i];
    return v;
}

std::uint64_t scrambled1(std::uint64_t k) {
    return std::rotl(k * kC1, 31) * kC2;
}

std::uint64_t scrambled2(std::uint64_t k) {
    return std::rotl(k * kC2, 33) * kC1;
}

} // namespace

void hash128::mix(const unsigned char* block) {
    h1 ^= scrambled1(littleendian(block, 8));
    h1 = std::rotl(h1, 27) + h2;
    h1 = h1 * 5 + 0x52dce729;
    h2 ^= scrambled2(littleendian(block + 8, 8));
    h2 = std::rotl(h2, 31) + h1;
    h2 = h2 * 5 + 0x38495ab5;
}

void hash128::add(const void* bytes, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    total += n;
    if (held > 0) {
        // With 10 bytes held and 20 arriving, 6 complete the block and the other 14 end up in
        // pending.
        std::size_t take = std::min(n, sizeof pending - held);
        std::memcpy(pending + held, p, take);
        held += take;
        p += take;
        n -= take;
        if (held < sizeof pending) return;
        mix(pending);
        held = 0;
    }
    for (; n >= 16; p += 16, n -= 16)
        mix(p);
    std::memcpy(pending, p, n);
    held = n;
}

hash128value hash128::value() const {
    std::uint64_t a = h1, b = h2;
    // A tail of 11 bytes puts its first 8 into a and the last 3 into b.
    if (held > 8) b ^= scrambled2(littleendian(pending + 8, held - 8));
    if (held > 0) a ^= scrambled1(littleendian(pending, std::min<std::size_t>(held, 8)));
    // The length separates streams whose tails differ only in trailing zero bytes.
    a ^= total;
    b ^= total;
    a += b;
    b += a;
    a = fmix(a);
    b = fmix(b);
    a += b;
    b += a;
    return {a, b};
}

} // namespace base
