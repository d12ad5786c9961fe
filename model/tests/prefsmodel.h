// Test support for the preference models: a small analysis built through the library's own
// operations, with helpers to add goals, measures and alternatives and to fit tradeoffs.
#pragma once

#include <vector>

#include "model/core/alter.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"
#include "model/tests/recordinganalysis.h"

// The weights and members of a MUF, in order.
inline std::vector<double> weightsof(const muf* m) {
    std::vector<double> out;
    for (int i = 0; i < m->weights.GetItemsInContainer(); ++i)
        out.push_back(m->weights.d(i));
    return out;
}

inline std::vector<member*> membersof(const muf* m) {
    std::vector<member*> out;
    for (int i = 0; i < m->members.GetItemsInContainer(); ++i)
        out.push_back(m->members.mem(i));
    return out;
}

inline void setweights(muf* m, const std::vector<double>& w) {
    m->weights.Flush();
    for (double x : w)
        m->weights.add(x);
}

// A fresh analysis: the overall goal, measure 0 (range 0 to 1, more is better), alternative 0,
// preference set 0 (current) and a scenario.
class prefsmodel {
public:
    prefsmodel() { a.initqz(true); }

    tradeset* set() { return a.curtrades(); }
    goal* top() { return a.g(0); }
    muf* overallmuf() { return set()->mufs.mu(0); }
    suf* sufof(measure* m, tradeset* t = nullptr) { return (t ? t : set())->sufs.s(m->index); }

    // A numeric measure under the parent (the overall goal when null), added through the
    // analysis so that every set gives it a SUF for its range.
    measure* addmeasure(goal* parent = nullptr, double lo = 0.0, double hi = 1.0,
                        bool more = true) {
        measure* m = makemeasure(a.nummeas(), &a, parent ? parent : top());
        m->rangelow = lo;
        m->rangehigh = hi;
        m->morebetter = more;
        a.addmeas(m);
        return m;
    }
    // Gives measure 0 a range and direction, and its SUFs the matching straight piece.
    measure* firstmeasure(double lo, double hi, bool more = true) {
        measure* m = a.m(0);
        m->rangelow = lo;
        m->rangehigh = hi;
        m->morebetter = more;
        for (int i = 0; i < a.numtradesets(); ++i)
            a.tset(i)->sufs.s(0)->initsuf();
        return m;
    }
    goal* addgoal(goal* parent = nullptr) {
        goal* g = makegoal(a.numgoals(), &a, parent ? parent : top());
        a.addgoal(g);
        return g;
    }
    alter* addalt() {
        alter* x = makealter(a.numalts(), &a);
        a.addalt(x);
        return x;
    }
    // A tradeoff of the set between two members with the four levels, located in the set.
    trade* maketrade(member* m1, member* m2, double a1, double b1, double a2, double b2) {
        auto* t = new trade(&a);
        t->mem1 = m1;
        t->mem2 = m2;
        t->levA1 = a1;
        t->levB1 = b1;
        t->levA2 = a2;
        t->levB2 = b2;
        t->fixupgoals(set());
        return t;
    }
    // Makes the tradeoffs the set's list and hands them to its MUFs (the list is then rebuilt
    // from them); marks the weights stale.
    void givetrades(const std::vector<trade*>& trades) {
        set()->settrades.Flush();
        for (trade* t : trades)
            set()->settrades.add(t);
        set()->alloctrades();
        a.wtsstale = true;
    }
    double weight(muf* m, member* x) { return m->weightof(x); }

    recordinganalysis a;
};
