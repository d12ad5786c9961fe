// A group analysis for the tests of windows that only look: a named group whose respondents
// answered the overall weights by direct entry, and an uncertain level.
#pragma once

#include <cmath>

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/nvect.h"
#include "model/core/problevel.h"
#include "model/prefs/directmuf.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/grpnum.h"

namespace groupanswers {

// The set's overall MUF becomes a direct entry whose weights its respondents answered: each
// leans toward one member (3 against 1, normalised), except that the last respondent left the
// first member unanswered; the consensus is the mean of the answers. The set shows its current
// respondent.
inline void AnswerOverallWeights(analysis& a, tradeset& set) {
    auto* direct = makedirectmuf(a.g(0), &set);
    const int n = direct->members.GetItemsInContainer();
    const int slots = set.grpsize();
    for (int k = 0; k < n; ++k) {
        grpnum* w = makegrpnum(1.0 / n, 0, &a);
        double sum = 0;
        int answered = 0;
        for (int slot = grpnum::firstrespondent; slot < slots; ++slot) {
            const int r = slot - grpnum::firstrespondent;
            if (k == 0 && slot == slots - 1) continue;
            w->set((k == r % n ? 3.0 : 1.0) / (n + 2), slot);
            w->setass(true, slot);
            sum += w->getv(slot);
            ++answered;
        }
        if (answered > 0) w->set(sum / answered, grpnum::consensus);
        w->setass(true, grpnum::consensus);
        direct->weights.set(w, k);
    }
    direct->weights.setnum(set.curmem, respcode::select);
    direct->status = 2;
    set.mufs.set(direct, 0);
}

// A named group "Panel" made from the first set, whose respondents Ann, Ben and Cleo answered
// the overall weights, becomes the current set showing the consensus; the first alternative's
// level on the first numeric measure becomes uncertain (a normal around it).
inline namedgroup* MakeGroupAnalysis(analysis& a) {
    auto* panel = new namedgroup(a.tset(0));
    panel->setname(u"Panel");
    panel->uniquename();
    for (const char16_t* who : {u"Ann", u"Ben", u"Cleo"})
        panel->respnames.add(who);
    a.addtset(panel);
    a.setcurtrades(panel->index, true);
    AnswerOverallWeights(a, *panel);
    for (int i = 0; i < a.nummeas(); ++i) {
        measure* m = a.m(i);
        alter* x = a.a(0);
        if (m->labelled || !x) continue;
        norm* spread = makenorm(m, x);
        spread->mean = x->getlevel(m)->cv();
        spread->stddev = std::fabs(m->measpref(1) - m->measpref(0)) / 10;
        x->setlevel(m, spread);
        break;
    }
    a.setcurtrades(panel->index, true);
    return panel;
}

} // namespace groupanswers
