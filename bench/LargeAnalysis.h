// The large analysis of the benchmarks that measure size: 100 measures (ranges 0 to 100, every
// other one less is better) under five goals, and n alternatives with levels from a fixed
// sequence, built through the model's calls.
#pragma once

#include <cstdint>

#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"

namespace bench {

inline constexpr int kLargeMeasures = 100;

inline void BuildLarge(analysis& a, int n) {
    a.initqz(true);
    goal* goals[5];
    for (goal*& g : goals) {
        g = makegoal(a.numgoals(), &a, a.g(0));
        a.addgoal(g);
    }
    for (int i = 1; i < kLargeMeasures; ++i)
        a.addmeas(makemeasure(i, &a, goals[i % 5]));
    for (int i = 0; i < kLargeMeasures; ++i) {
        a.m(i)->rangehigh = 100;
        a.m(i)->morebetter = i % 2 == 0;
        a.curtrades()->sufs.s(i)->initsuf();
    }
    std::uint64_t state = 12345;
    for (int j = 0; j < n; ++j) {
        alter* x = j == 0 ? a.a(0) : makealter(j, &a);
        if (j > 0) a.addalt(x);
        x->setname(base::format(u"Alternative %d", j + 1).c_str());
        for (int i = 0; i < kLargeMeasures; ++i) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            x->setlev(a.m(i), static_cast<double>(state >> 11) / 9007199254740992.0 * 100);
        }
    }
    a.wtsstale = true;
    a.curtrades()->calcws();
}

} // namespace bench
