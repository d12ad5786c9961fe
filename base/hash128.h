// A 128-bit hash of a stream of bytes taken in pieces of any size: the pieces give the hash the
// whole stream gives. The function is MurmurHash3 (x64, 128 bits), seed 0. It tells apart data
// that differ by chance, as edits of the same document do; it is not made to resist data built
// to collide.
#pragma once

#include <cstddef>
#include <cstdint>

namespace base {

struct hash128value {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bool operator==(const hash128value&) const = default;
};

class hash128 {
public:
    void add(const void* bytes, std::size_t n);
    // The hash of every byte added since the start; more may be added afterwards.
    hash128value value() const;
    std::uint64_t length() const { return total; }
    // Starts over on an empty stream.
    void clear() { *this = hash128(); }

private:
    void mix(const unsigned char* block);

    std::uint64_t h1 = 0;
    std::uint64_t h2 = 0;
    std::uint64_t total = 0;
    // The bytes of a block not yet complete.
    unsigned char pending[16] = {};
    std::size_t held = 0;
};

} // namespace base
