// Test support for the sensitivity windows: a small analysis built in the program's analysis
// with the model's own operations, measures over 0 to 1 (straight SUFs, more is better) and
// weights entered directly.
#pragma once

#include <string>
#include <vector>

#include "app/tests/results/RankingTestSupport.h"
#include "model/prefs/directmuf.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "base/format.h"

namespace senstest {

// The open windows made anew from the analysis a fixture rebuilt (they must not keep what
// initqz deleted).
inline void Announce() {
    if (theMainFrame) theMainFrame->AnalysisChanged(18, nullptr);
}

using shelltest::AddAlternative;
using shelltest::AddGoal;
using shelltest::AddMeasure;

// The goal's MUF in the current set becomes a direct one with these weights (member order).
inline muf* DirectWeights(analysis& a, goal* g, const std::vector<double>& weights) {
    tradeset* set = a.curtrades();
    if (g != a.g(0)) set->addmuffor(g);
    for (int i = 0; i < set->mufs.GetItemsInContainer(); ++i) {
        if (set->mufs.mu(i)->mgoal != g) continue;
        directmuf* direct = makedirectmuf(g, set);
        direct->weights.Flush();
        for (double w : weights)
            direct->weights.add(w);
        direct->status = 2;
        set->mufs.set(direct, i);
        a.wtsstale = true;
        set->calcws();
        return direct;
    }
    return nullptr;
}

// Measures A (weight 0.25) and B (0.75) under the overall goal; alternatives X (A 1, B 0.2)
// and Y (A 0, B 0.6): Y is best overall (0.45 to 0.4), X is best on A.
struct TwoByTwo {
    measure* A;
    measure* B;
    alter* X;
    alter* Y;
};

inline TwoByTwo MakeTwoByTwo(analysis& a) {
    a.initqz(true);
    TwoByTwo f{};
    f.A = a.m(0);
    f.A->setname(u"A");
    f.A->rangelow = 0;
    f.A->rangehigh = 1;
    a.curtrades()->sufs.s(0)->initsuf();
    f.B = AddMeasure(a, u"B");
    f.X = a.a(0);
    f.X->setname(u"X");
    f.Y = AddAlternative(a, u"Y");
    f.X->setlev(f.A, 1);
    f.X->setlev(f.B, 0.2);
    f.Y->setlev(f.A, 0);
    f.Y->setlev(f.B, 0.6);
    DirectWeights(a, a.g(0), {0.25, 0.75});
    Announce();
    return f;
}

// Every member's overall weight, member order.
inline std::vector<double> OverallWeights(analysis& a) {
    std::vector<double> w;
    for (int i = 0; i < a.nummembers(); ++i)
        w.push_back(a.mem(i)->overallweight);
    return w;
}

// What a fresh computation of the current set's weights gives.
inline std::vector<double> FreshWeights(analysis& a) {
    a.wtsstale = true;
    a.curtrades()->calcws();
    return OverallWeights(a);
}

} // namespace senstest
