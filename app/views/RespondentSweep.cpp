#include "app/views/RespondentSweep.h"

#include <algorithm>

#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/nvect.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/muf.h"
#include "model/prefs/tradeset.h"

namespace {

// The number takes back the kept values and the slot it showed; what a calculation never
// writes (its question, comments and benchmark) is left alone.
void CopyInto(number& to, number& kept) {
    to.value = kept.value;
    auto* group = dynamic_cast<grpnum*>(&to);
    auto* keptGroup = dynamic_cast<grpnum*>(&kept);
    if (!group || !keptGroup) return;
    group->slotvals.Flush();
    for (int i = 0; i < keptGroup->slotvals.GetItemsInContainer(); ++i)
        group->slotvals.add(keptGroup->slotvals.d(i));
    group->assessed.copy(keptGroup->assessed);
    group->curslot = keptGroup->curslot;
}

} // namespace

RespondentSweep::RespondentSweep(analysis& a, tradeset& set)
    : a_(a), set_(set), member_(set.curmem), stale_(a.wtsstale), nonadditive_(set.nonadd) {
    for (int j = 0; j < set.mufs.GetItemsInContainer(); ++j) {
        muf* m = set.mufs.mu(j);
        if (!m) continue;
        KeptMuf& kept = mufs_.emplace_back(KeptMuf{m, m->k, m->solved, {}});
        for (int k = 0; k < m->weights.GetItemsInContainer(); ++k) {
            number* w = m->weights.n(k);
            kept.weights.emplace_back(w ? w->dup() : nullptr);
        }
    }
    for (int i = 0; i < a.numgoals(); ++i)
        overall_.push_back(a.g(i)->overallweight);
    for (int i = 0; i < a.nummeas(); ++i)
        overall_.push_back(a.m(i)->overallweight);
}

RespondentSweep::~RespondentSweep() {
    if (!moved_) return;
    set_.curmem = member_;
    set_.setcurmem(false);
    PutBack();
    set_.calcce();
}

void RespondentSweep::Show(int slot) {
    moved_ = true;
    set_.curmem = slot;
    set_.setcurmem(false);
    a_.wtsstale = true;
    set_.calcws();
}

// A MUF the calculation replaced (an invalid one starts over) is not the one kept: it keeps
// what it has. So does a goal or measure the sweep did not find.
void RespondentSweep::PutBack() {
    for (KeptMuf& kept : mufs_) {
        if (set_.mufs.getindex(kept.holder) < 0) continue;
        kept.holder->k = kept.k;
        kept.holder->solved = kept.solved;
        nvect& weights = kept.holder->weights;
        const int n =
            std::min(weights.GetItemsInContainer(), static_cast<int>(kept.weights.size()));
        for (int k = 0; k < n; ++k)
            if (number* w = weights.n(k); w && kept.weights[k]) CopyInto(*w, *kept.weights[k]);
    }
    std::size_t at = 0;
    for (int i = 0; i < a_.numgoals() && at < overall_.size(); ++i)
        a_.g(i)->overallweight = overall_[at++];
    for (int i = 0; i < a_.nummeas() && at < overall_.size(); ++i)
        a_.m(i)->overallweight = overall_[at++];
    set_.nonadd = nonadditive_;
    a_.wtsstale = stale_;
}
