// The group operations of every preference set: respondent-list edits passed to all its
// numbers, and the group levels that stand in the alternatives while the set is current.
#include <memory>

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"

namespace {

// The level now standing in the alternative at the given level's place (its alternative and
// measure); null when that place no longer exists in the analysis.
level* standing(analysis* a, level* l) {
    if (!a || !l || !l->alt || !l->owner) return nullptr;
    auto* m = dynamic_cast<measure*>(l->owner);
    if (!m || a->m(m->index) != m || a->a(l->alt->index) != l->alt) return nullptr;
    return l->alt->getlevel(m);
}

// Puts a copy of the level at its place; false when the place is gone.
bool putcopy(analysis* a, level* l) {
    if (!standing(a, l)) return false;
    l->alt->setlevel(l->owner, l->dup());
    return true;
}

// A respondent-list code for one level: code 0 turns a group level into a plain one holding
// the consensus and leaves every other level as it is.
void passto(level* l, int slot, int code) {
    if (!l) return;
    if (code != 0 || l->isgrp()) l->setnum(slot, code);
}

} // namespace

void tradeset::setnum(int slot, int code) {
    for (int i = 0; i < sufs.GetItemsInContainer(); ++i)
        sufs.s(i)->setnum(slot, code);
    for (int i = 0; i < mufs.GetItemsInContainer(); ++i)
        mufs.mu(i)->setnum(slot, code);
    for (int i = 0; i < settrades.GetItemsInContainer(); ++i)
        settrades.tr(i)->setnum(slot, code);
    catvals.setnum(slot, code);
    for (int i = 0; i < grplevs.GetItemsInContainer(); ++i)
        passto(grplevs.l(i), slot, code);
    if (!owner || owner->curtrades() != this) return;
    // A compact cell holds a plain level or label with a plain number, which no code
    // changes: only the level objects are visited.
    for (int j = 0; j < owner->numalts(); ++j) {
        levelrow& levels = owner->a(j)->levels;
        for (int i = 0; i < levels.GetItemsInContainer(); ++i)
            passto(levels.stored(i), slot, code);
    }
}

void tradeset::savgrplevs() {
    grplevs.Flush();
    if (!owner) return;
    // Group values are level objects: the compact cells hold plain numbers.
    for (int j = 0; j < owner->numalts(); ++j) {
        levelrow& levels = owner->a(j)->levels;
        for (int i = 0; i < levels.GetItemsInContainer(); ++i) {
            level* l = levels.stored(i);
            if (l && l->isgrp()) grplevs.add(l->dup());
        }
    }
}

// The plain level a group level displaces is kept so that collectgrp can put it back; a group
// level it displaces belongs to some set's saved levels already.
void tradeset::allocgrp() {
    if (!owner || !owner->group) return;
    setcurmem(true);
    ownlevs.Flush();
    for (int i = 0; i < grplevs.GetItemsInContainer(); ++i) {
        level* saved = grplevs.l(i);
        level* displaced = standing(owner, saved);
        if (!displaced) continue;
        if (!displaced->isgrp()) ownlevs.add(displaced->dup());
        putcopy(owner, saved);
    }
    grpalloc = true;
}

void tradeset::collectgrp(bool flag) {
    if (grpkind == 0 || !grpalloc) return;
    savgrplevs();
    for (int i = 0; i < ownlevs.GetItemsInContainer(); ++i)
        putcopy(owner, ownlevs.l(i));
    if (flag) ownlevs.Flush();
}

void tradeset::collectAllGrp(grpinfolist& records) {
    savgrplevs();
    for (int i = 0; i < grplevs.GetItemsInContainer(); ++i) {
        level* l = grplevs.l(i);
        records.push_back(
            std::make_unique<grpLevelInfo>(l->value, dynamic_cast<measure*>(l->owner), l->alt));
    }
}

void tradeset::placegrplevs() {
    for (int i = 0; i < grplevs.GetItemsInContainer(); ++i)
        putcopy(owner, grplevs.l(i));
}
