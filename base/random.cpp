#include "base/random.h"

namespace base {

static Rand15 theGenerator;

void crtSrand(std::uint32_t seed) { theGenerator.seed(seed); }
int crtRand() { return theGenerator.next(); }

} // namespace base
