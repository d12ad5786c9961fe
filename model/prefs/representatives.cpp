/*
 * Converts assessments made through representatives into MUF weights and keeps lists of
 * representatives usable across pasting and deletion. weightsfromreps divides a represented
 * member's value by the representative's share of the sub-goal, which shareof gets by allocating
 * that sub-goal's MUF. For pasting, uniquesof records numbers in place of pointers, and pastedrep
 * later looks up the pasted members by them.
 */
#include "model/prefs/representatives.h"

#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/qzint.h"
#include "model/prefs/muf.h"
#include "model/prefs/tradeset.h"

namespace {

// Pasted objects take the unique number of the object they copy plus this.
constexpr int kPastedRepUnique = 10000;

// The share of representative r within the sub-goal member m; -1 when m has no MUF of its own.
double shareof(muf& holder, member* m, member* r) {
    tradeset* t = holder.prefset;
    if (!m || !r || !m->isGoal() || !t || !t->hasmuf(static_cast<goal*>(m))) return -1.0;
    muf* below = static_cast<goal*>(m)->muffor(t);
    if (!below) return -1.0;
    // Recomputes the overall weights below the sub-goal as shares of 1, so r's weight has to be
    // read straight after, before another allocation changes it.
    below->allocate(1.0, t);
    return r->overallweight;
}

} // namespace

bool weightsfromreps(muf& m, const memberarr& reps, const std::vector<double>& values) {
    int n = m.members.GetItemsInContainer();
    std::vector<double> share(n, -1.0);
    // Values 50 and 30, the second through a representative with share 0.5, give S = 50 + 60 = 110
    // and weights 50 / 110 = 0.45 and 60 / 110 = 0.55.
    double s = 0.0;
    for (int i = 0; i < n; ++i) {
        member* own = m.members.mem(i);
        member* r = reps.mem(i) ? reps.mem(i) : own;
        double p = i < static_cast<int>(values.size()) ? values[i] : 0.0;
        if (r == own) {
            s += p;
            continue;
        }
        share[i] = shareof(m, own, r);
        if (share[i] > 0) s += p / share[i];
    }
    if (s == 0.0) return false;
    for (int i = 0; i < n; ++i) {
        member* own = m.members.mem(i);
        member* r = reps.mem(i) ? reps.mem(i) : own;
        double p = i < static_cast<int>(values.size()) ? values[i] : 0.0;
        if (r == own)
            m.weights.set(p / s, i);
        else if (share[i] > 0)
            m.weights.set(p / (share[i] * s), i);
    }
    return true;
}

qzint* uniquesof(const memberarr& reps) {
    auto* ids = new qzint();
    for (int i = 0; i < reps.GetItemsInContainer(); ++i)
        ids->add(reps.mem(i) ? reps.mem(i)->unique : -1);
    return ids;
}

member* pastedmember(analysis* a, int recorded) {
    if (!a || recorded < 0) return nullptr;
    // The cast turns an object of another kind into null, which makes pastedrep use its fallback.
    return dynamic_cast<member*>(a->getunique(recorded + kPastedRepUnique));
}

member* pastedrep(analysis* a, const qzint& ids, int i, member* fallback) {
    if (i < 0 || i >= ids.GetItemsInContainer()) return fallback;
    member* pasted = pastedmember(a, ids.i(i));
    return pasted ? pasted : fallback;
}

void repsgiveway(memberarr& reps, member* m) {
    // A member without a parent stays in the list, as there is nothing to put in its place.
    if (!m || !m->parent) return;
    for (int j = 0; j < reps.GetItemsInContainer(); ++j)
        if (reps.mem(j) == m) reps.set(m->parent, j);
}
