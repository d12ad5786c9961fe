#include "model/core/analysis.h"

#include "model/core/classids.h"

analysis::analysis(bool grp) : analysisbase(grp) {
    readstream = iostr(this);
    writestream = iostr(this);
}

analysis::~analysis() = default;

std::uint16_t analysis::isA() const {
    return cid::analysis;
}
