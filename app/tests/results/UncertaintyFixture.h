// A small analysis with uncertain levels for the simulation windows' tests: the measure "Cost"
// (range 0 to 10) with a normal level for "Risky" and a certain 7 for "Steady".
#pragma once

#include "app/shell/qznanalysis.h"
#include "app/tests/shell/ShellTestSupport.h"
#include "model/core/alter.h"
#include "model/core/measure.h"
#include "model/core/problevel.h"

namespace resultstest {

struct UncertaintyModel {
    measure* cost = nullptr;
    alter* risky = nullptr;
    alter* steady = nullptr;
};

inline UncertaintyModel BuildUncertaintyModel(analysis& a) {
    UncertaintyModel m;
    m.cost = a.m(0);
    m.cost->setname(u"Cost");
    m.cost->rangelow = 0;
    m.cost->rangehigh = 10;
    m.risky = a.a(0);
    m.risky->setname(u"Risky");
    norm* spread = makenorm(m.cost, m.risky);
    spread->mean = 5;
    spread->stddev = 1;
    m.risky->setlevel(m.cost, spread);
    m.steady = shelltest::AddAlternative(a, u"Steady");
    m.steady->setlev(m.cost, 7);
    a.recalctrades();
    return m;
}

} // namespace resultstest
