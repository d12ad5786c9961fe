/*
 * Fills an analysis with randomly levelled alternatives, or empties it down to one new
 * alternative, leaving the random choice of levels to a helper.
 */
#include "app/shell/AlternativeEdits.h"

#include <algorithm>

#include "base/format.h"
#include "base/random.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/strvect.h"
#include "model/prefs/tradeset.h"

namespace {

void RandomLevels(analysis& a, alter* x) {
    for (int i = 0; i < a.nummeas(); ++i) {
        measure* m = a.m(i);
        if (m->numcats() > 0) continue;
        double u = base::crtRand() / static_cast<double>(base::kRandMax);
        if (!m->labelled) {
            // u = 0 gives rangehigh and u = 1 gives rangelow.
            x->setlev(m, m->rangehigh - u * (m->rangehigh - m->rangelow));
            continue;
        }
        int labels = m->numlabels();
        // With no labels the index below would become -1.
        if (labels == 0) continue;
        // If u reaches 1, the product equals the label count; the cap turns 4 of 4 into index 3.
        int at = std::min(static_cast<int>(u * labels), labels - 1);
        x->setlevel(m, makelabellevel(m, x, m->labels->str(at)));
    }
}

} // namespace

alter* AddRandomAlternatives(analysis& a, int count) {
    alter* last = nullptr;
    for (int k = 1; k <= count; ++k) {
        alter* made = makealter(a.numalts(), &a);
        RandomLevels(a, made);
        made->setname(base::format(u"Random Alternative %03d", k).c_str());
        // The name is made unique after it is set and before the alternative joins the analysis.
        made->uniquename();
        a.addalt(made);
        last = made;
    }
    return last;
}

void ReplaceAllAlternatives(analysis& a) {
    // From the last, so that no deletion renumbers the ones still to go; the weights are
    // recomputed once, not after every deletion.
    a.batchdeletes = true;
    while (a.numalts() > 0)
        a.delalt(a.a(a.numalts() - 1), false);
    a.batchdeletes = false;
    a.addalt(makealter(0, &a));
    // Makes up for the recalculation held back during the deletions.
    if (tradeset* t = a.curtrades()) t->calcws();
    a.modified = true;
}
