/*
 * Appends object references read from the analysis' stream, class id before index.
 */
#include "model/core/typenumarr.h"

#include "model/core/analysis.h"

void typenumarr::savmem(analysis* a) {
    iostr& s = a->readstream;
    std::uint16_t type;
    s >> type;
    std::int32_t index = s.readint();
    Add(new typenum(type, index));
}
