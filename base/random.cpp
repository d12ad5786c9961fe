#include "base/random.h"

namespace base {

// One per thread, as the C runtime keeps its rand state per thread: simulations running on
// several threads at once each draw their own seeded sequence.
static thread_local Rand15 theGenerator;

void crtSrand(std::uint32_t seed) { theGenerator.seed(seed); }
int crtRand() { return theGenerator.next(); }
Rand15& crtGenerator() { return theGenerator; }

} // namespace base
