/*
 * Swaps a set's tradeoff list for a freshly collected one and, at the end, puts the old objects
 * back unless Keep has deleted them.
 */
#include "app/shell/ImpliedTradeoffs.h"

#include "model/core/analysis.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"

ImpliedTradeoffs::ImpliedTradeoffs(tradeset& set)
    : set_(set), implied_(set.owner && set.owner->impliedtrades) {
    for (int i = 0; i < set.settrades.GetItemsInContainer(); ++i)
        own_.push_back(set.settrades.tr(i));
    // Flush must not delete the tradeoffs own_ still points to, so ownership is off for that call.
    set.settrades.SetOwnsElements(false);
    set.settrades.Flush();
    set.settrades.SetOwnsElements(true);
    set.collecttrades(true);
}

ImpliedTradeoffs::~ImpliedTradeoffs() {
    if (kept_) return;
    set_.settrades.Flush();
    for (trade* t : own_)
        set_.settrades.add(t);
    if (set_.owner) set_.owner->impliedtrades = implied_;
}

void ImpliedTradeoffs::Keep() {
    if (kept_) return;
    kept_ = true;
    for (trade* t : own_)
        delete t;
    own_.clear();
}
