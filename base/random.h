// The classic C runtime generator: x = x*214013 + 2531011, value = (x >> 16) & 0x7FFF.
#pragma once

#include <cstdint>

namespace base {

constexpr int kRandMax = 32767;

class Rand15 {
public:
    explicit Rand15(std::uint32_t seed = 1) : state_(seed) {}
    void seed(std::uint32_t s) { state_ = s; }
    int next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }

private:
    std::uint32_t state_;
};

// The generator that stands in for srand/rand; each thread has its own.
void crtSrand(std::uint32_t seed);
int crtRand();
// The calling thread's generator itself, for loops that draw many numbers at once: a copy
// draws the same numbers as crtRand would, and assigned back it leaves the state crtRand would.
Rand15& crtGenerator();

} // namespace base
