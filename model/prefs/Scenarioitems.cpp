// Scenario: the benefit and cost of its items, incremental rivals, forced and exclusive groups,
// and the numbering of its candidates.
#include <algorithm>
#include <unordered_map>

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/sensitivity.h"
#include "model/prefs/Constraint.h"
#include "model/prefs/Group.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/variant.h"

namespace {

variant* asvariant(namedclass* item) {
    // A null item gives null, so callers need only test the result.
    return item && item->isA() == cid::variant ? static_cast<variant*>(item) : nullptr;
}

// The level on a budget's measure; 0 for a budget without one (files before type 41).
double levelon(alter* x, scenarioBudget* b) {
    return x && b && b->member ? x->getlev(b->member) : 0.0;
}

} // namespace

// ---- benefit and cost ----

double Scenario::benefit(namedclass* item) {
    double factor;
    alter* x = candidatealt(item, &factor);
    ::member* m = benefitmember();
    if (!x || !m) return 0.0;
    double u = m->u(x, nullptr, nullptr);
    double b = baseline;
    // With a baseline of 0.6, a utility of 0.6 gives 0.75 - 0.25 = 0.5 and a utility of 1 gives
    // 1.25 - 0.25 = 1; below 0.2 the result is negative. The default of 0.5 leaves the utility
    // unchanged. A baseline of 1 would divide by zero, so the utility is then used unscaled.
    if (b != 1.0) u = 0.5 * u / (1.0 - b) + (0.5 - b) / (1.0 - b);
    return u * factor;
}

double Scenario::cost(namedclass* item, int i) {
    // A variant answers with its own cost for the budget's position; any other item is looked up
    // through its alternative.
    if (variant* v = asvariant(item)) return v->cost(i);
    return levelon(candidatealt(item), getBudget(i));
}

double Scenario::totalCost(namedclass* item) {
    if (variant* v = asvariant(item)) return v->totCost();
    alter* x = candidatealt(item);
    double sum = 0.0;
    // An item without an alternative skips the loop and costs 0. Inactive budgets are left out
    // here, although getTotalBudget counts their amounts.
    for (int i = 0; x && i < getNumBudgets(); ++i)
        if (getBudget(i)->active) sum += levelon(x, getBudget(i));
    return sum;
}

double Scenario::benCost(namedclass* item) {
    return bcratio(benefit(item), totalCost(item));
}

namespace {

// The item's value over its rival's, clamped at 0; the plain value without a rival.
double over(Scenario* s, namedclass* item, namedclass* rival,
            double (Scenario::*value)(namedclass*)) {
    // The member pointer lets benefit and totalCost share one clamp. An item at 0.75 over a rival
    // at 0.5 gives 0.25; the other way round, -0.25 becomes 0.
    double v = (s->*value)(item);
    return rival ? std::max(v - (s->*value)(rival), 0.0) : v;
}

} // namespace

double Scenario::incBenefit(namedclass* item) {
    return over(this, item, comesBefore(item), &Scenario::benefit);
}

double Scenario::incTotalCost(namedclass* item) {
    return over(this, item, comesBefore(item), &Scenario::totalCost);
}

double Scenario::incBenCost(namedclass* item) {
    namedclass* rival = comesBefore(item); // found once for both values
    // An item that beats its rival at no extra cost has a clamped cost of 0 and so takes the ratio
    // for a free benefit.
    return bcratio(over(this, item, rival, &Scenario::benefit),
                   over(this, item, rival, &Scenario::totalCost));
}

namedclass* Scenario::comesBefore(namedclass* item) {
    variantSet* set = variantSets.getSet(item);
    // The answer of a required set is final: the groups are not searched even when it is null.
    if (set && set->required) return set->comesBefore(item);
    for (int i = 0; owner && i < owner->groups.GetItemsInContainer(); ++i) {
        Group* g = owner->groups.g(i);
        if (g->inGroup(item) && exclusive(g)) return g->comesBefore(item, this);
    }
    return nullptr;
}

// ---- groups and forced items ----

namespace {

// Whether a plain group constraint (not a percentage) on the group has one of the types.
bool groupconstraint(const constraintarr& list, Group* g, int type1, int type2) {
    for (int i = 0; i < list.GetItemsInContainer(); ++i) {
        Constraint* c = list.c(i);
        if (c->isA() == cid::grpConstraint && c->grpfor() == g &&
            (c->type == type1 || c->type == type2))
            return true;
    }
    return false;
}

} // namespace

bool Scenario::mustPick(Group* g) {
    // An "exactly" constraint counts both here and in exclusive, so one such constraint makes both
    // answer true.
    return groupconstraint(constraints, g, ctype::exactly, ctype::atleast);
}

bool Scenario::exclusive(Group* g) {
    return groupconstraint(constraints, g, ctype::exactly, ctype::atmost);
}

bool Scenario::forcedg(Group* g, int type) {
    // The type is passed twice because the helper accepts either of two.
    return groupconstraint(constraints, g, type, type);
}

bool Scenario::forced(namedclass* x, int type) {
    if (x && x->isA() == cid::Group) return forcedg(static_cast<Group*>(x), type);
    alter* a = candidatealt(x);
    if (!a) return false;
    if (type == ctype::force) {
        variantSet* set = variantSets.getSet(a);
        // A required set forces its alternative without any constraint in the list.
        if (set && set->required) return true;
    }
    for (int i = 0; i < getNumConstraints(); ++i) {
        Constraint* c = getConstraint(i);
        // The type alone is not enough: the class then decides whether the target is a group or an
        // alternative, and constraints of other classes are passed over.
        if (c->type != type) continue;
        if (c->isA() == cid::grpConstraint && c->grpfor() && c->grpfor()->inGroup(a)) return true;
        if (c->isA() == cid::altConstraint && c->altfor() == a) return true;
    }
    return false;
}

// ---- variants ----

int Scenario::numVariants(alter* x) {
    variantSet* set = variantSets.getSet(x);
    return set ? set->count() : 0;
}

void Scenario::delVariants(alter* x) {
    variantSets.del(x);
}

int Scenario::totVariants(bool withidentity) {
    int n = 0;
    for (int i = 0; i < variantSets.GetItemsInContainer(); ++i) {
        variantSet* set = variantSets.vs(i);
        n += set->count();
        // Only a set that has an identity variant loses one. Sets of 3 and 2 variants with one
        // identity each count 5 with the flag and 3 without.
        if (!withidentity && set->getIdent()) --n;
    }
    return n;
}

namedclass* Scenario::getIdentity(alter* x) {
    variantSet* set = variantSets.getSet(x);
    variant* ident = set ? set->getIdent() : nullptr;
    // The cast gives both branches one type, as the two pointer classes do not convert to each
    // other.
    return ident ? static_cast<namedclass*>(ident) : x;
}

const char16_t* Scenario::identName(namedclass* item) {
    namedclass* shown =
        item && item->isA() == cid::alter ? getIdentity(static_cast<alter*>(item)) : item;
    std::u16string_view text = shown ? std::u16string_view(shown->name()) : u"";
    // At most 255 characters are copied, which leaves room for the closing 0; a longer name is cut
    // and a null item gives an empty one.
    std::size_t n = std::min(text.size(), std::size(nameBuf) - 1);
    std::copy_n(text.begin(), n, nameBuf);
    nameBuf[n] = 0;
    return nameBuf;
}

std::vector<variantSet*> Scenario::multiSets() {
    std::vector<variantSet*> out;
    if (!owner || variantSets.GetItemsInContainer() == 0) return out;
    std::unordered_map<alter*, variantSet*> first; // an alternative's first set counts
    // emplace leaves an existing key alone, which is what lets the first set win.
    for (int i = 0; i < variantSets.GetItemsInContainer(); ++i)
        first.emplace(variantSets.vs(i)->alt, variantSets.vs(i));
    // Walking the alternatives rather than the sets makes the result independent of the order in
    // which the sets were added.
    for (int i = 0; i < owner->numalts(); ++i) {
        auto it = first.find(owner->a(i));
        if (it != first.end() && it->second->count() > 1) out.push_back(it->second);
    }
    return out;
}

std::vector<namedclass*> Scenario::candidates() {
    std::vector<namedclass*> out;
    for (int i = 0; owner && i < owner->numalts(); ++i)
        out.push_back(owner->a(i));
    // Identity variants are left out because their alternative is already in the list.
    for (variantSet* set : multiSets())
        for (int k = 0; k < set->count(); ++k)
            if (!set->v(k)->identity) out.push_back(set->v(k));
    return out;
}

std::vector<namedclass*> Scenario::numberItems() {
    // Columns must match the positions in candidates, so both go through multiSets in the same
    // way. With 4 alternatives and two sets of 3 and 2 variants, one identity in each, the first
    // set starts at column 4 and its variants get 4 and 5; the second starts at 6 and its variant
    // gets 6. candidates then returns 7 items.
    std::int32_t column = owner ? owner->numalts() : 0;
    for (variantSet* set : multiSets()) {
        set->firstCol = column;
        for (int k = 0; k < set->count(); ++k) {
            variant* v = set->v(k);
            // An identity variant takes no column, since its alternative has one among the first.
            if (v->identity) continue;
            v->calcCosts();
            v->itemIdx = column++;
        }
    }
    return candidates();
}
