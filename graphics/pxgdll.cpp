/*
 * Provides a release function for C-allocated blocks and a trivial entry point.
 */
#include "graphics/pxgdll.h"

#include <cstdlib>

namespace pxg {

void pxgfr(void* block) {
    std::free(block);
}

bool pxgdllEntry(void*, uint32_t, void*) {
    return true;
}

} // namespace pxg
