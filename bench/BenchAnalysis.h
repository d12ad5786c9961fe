// The benchmarks' analysis: made anew in the program's analysis from a fixed sequence, so that
// every run measures the same work.
#pragma once

#include <cstdint>

#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"

namespace bench {

// The program's analysis made anew: the overall goal over two goals that share the measures
// (ranges 0 to 100, every other one less is better), and the alternatives' levels from a
// fixed sequence.
inline void MakeAnalysis(int alternatives, int measures, bool flatMeasures) {
    analysis& a = *theAnalysis;
    a.initqz(true);
    goal* top = a.g(0);
    goal* sides[2] = {top, top};
    if (!flatMeasures) {
        for (goal*& g : sides) {
            g = makegoal(a.numgoals(), &a, top);
            a.addgoal(g);
        }
        sides[0]->movemem(a.m(0));
    }
    for (int i = 1; i < measures; ++i) {
        measure* m = makemeasure(a.nummeas(), &a, sides[i % 2]);
        a.addmeas(m);
    }
    for (int i = 0; i < a.nummeas(); ++i) {
        measure* m = a.m(i);
        m->rangelow = 0;
        m->rangehigh = 100;
        m->morebetter = i % 2 == 0;
        a.curtrades()->sufs.s(i)->initsuf();
    }
    a.delalt(a.a(0), false);
    std::uint64_t state = 12345;
    for (int x = 0; x < alternatives; ++x) {
        alter* alt = makealter(a.numalts(), &a);
        alt->savename(base::format(u"Alternative %d", x + 1).c_str());
        a.addalt(alt);
        for (int i = 0; i < a.nummeas(); ++i) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            alt->setlev(a.m(i), static_cast<double>(state >> 11) / 9007199254740992.0 * 100);
        }
    }
    a.wtsstale = true;
    a.curtrades()->calcws();
}

} // namespace bench
