// Test support: the invariants the analysis keeps through every add, copy and delete.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "model/tests/modelcheck.h"

// Every invariant the analysis keeps through reads, adds, copies and deletes (modelcheck.h).
inline void checkinvariants(analysis& a) {
    std::string faults;
    for (const std::string& fault : modelfaults(a))
        faults += fault + "\n";
    EXPECT_EQ(faults, "") << "invariants";
}
