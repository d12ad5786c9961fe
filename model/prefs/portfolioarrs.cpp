// The portfolio model's typed arrays: stored frontier runs, portfolios, variants, variant sets
// and constraints, and the candidate count of an alternative list.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "model/core/alter.h"
#include "model/core/classids.h"
#include "model/core/qzvect.h"
#include "model/core/sensitivity.h"
#include "model/core/typedarrs.h"
#include "model/prefs/Constraint.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/variant.h"

// ---- altarr ----

int altarr::varcnt(Scenario* s) {
    // An alternative with no variants or just one counts once, otherwise each variant counts:
    // variant counts of 0, 3 and 1 give 1 + 3 + 1 = 5. Without a scenario the result is the number
    // of alternatives.
    int n = 0;
    for (int i = 0; i < GetItemsInContainer(); ++i) {
        int forms = s ? s->numVariants(a(i)) : 0;
        n += forms < 2 ? 1 : forms;
    }
    return n;
}

// ---- sensitivityarr ----

sensitivity* sensitivityarr::s(int position) const {
    return item(position);
}

void sensitivityarr::del(int budget) {
    removewhere([budget](Obj* o) { return static_cast<sensitivity*>(o)->budgetindex == budget; });
}

sensitivityarr* sensitivityarr::dup() {
    auto* copy = new sensitivityarr();
    for (int i = 0; i < GetItemsInContainer(); ++i)
        copy->add(s(i)->dup());
    return copy;
}

// ---- portfolioarr ----

portfolio* portfolioarr::p(int position) const {
    return item(position);
}

// k is an item index; a portfolio with too few flags to have it counts as not selecting it.
int portfolioarr::timesSelected(int k) {
    int n = 0;
    for (int i = 0; i < GetItemsInContainer(); ++i)
        if (k >= 0 && k < p(i)->flags.GetItemsInContainer() && p(i)->flags.i(k) != 0) ++n;
    return n;
}

// Returns a new vector, the caller's to delete, with one ratio per portfolio in list order.
qzvect* portfolioarr::benCstArr(Scenario* s, bool percent) {
    auto* values = new qzvect();
    double largest = 0.0;
    bool found = false;
    for (int i = 0; i < GetItemsInContainer(); ++i) {
        double v = p(i)->benefitCost(s);
        values->add(v);
        // A ratio of 1e99 means benefit at no cost; as the largest it would scale every other
        // ratio to almost 0.
        if (v < 1e99 && (!found || v > largest)) {
            largest = v;
            found = true;
        }
    }
    // A largest ratio of 0 or below cannot serve as 100 percent, since dividing by it would fail
    // or turn the signs round, so the raw ratios go back.
    if (!percent || !found || largest <= 0.0) return values;
    // Ratios 2, 1e99 and 4 become 50, 1e99 and 100.
    for (int i = 0; i < values->GetItemsInContainer(); ++i)
        if (values->d(i) < 1e99) values->set(100.0 * values->d(i) / largest, i);
    return values;
}

portfolioarr* portfolioarr::dup() {
    auto* copy = new portfolioarr();
    for (int i = 0; i < GetItemsInContainer(); ++i)
        copy->add(p(i)->dup());
    return copy;
}

// ---- variantarr ----

variant* variantarr::v(int position) const {
    return item(position);
}

void variantarr::sort() {
    // Cheapest first, equal costs in list order; a cost that is not a number goes last (it
    // compares with nothing, so an exchange sort on it would never settle).
    std::vector<std::pair<double, variant*>> byCost;
    for (int i = 0; i < GetItemsInContainer(); ++i)
        byCost.emplace_back(v(i)->totCost(), v(i));
    std::stable_sort(byCost.begin(), byCost.end(), [](const auto& x, const auto& y) {
        // A number goes before a NaN and two NaNs tie, which gives stable_sort the consistent
        // ordering it requires; a plain < would not.
        if (std::isnan(x.first) || std::isnan(y.first))
            return !std::isnan(x.first) && std::isnan(y.first);
        return x.first < y.first;
    });
    // The same pointers are being moved round, so ownership is off: an overwritten entry may still
    // be due at another position and must not be destroyed.
    SetOwnsElements(false);
    for (int i = 0; i < static_cast<int>(byCost.size()); ++i)
        set(byCost[i].second, i);
    SetOwnsElements(true);
}

variantarr* variantarr::dup() {
    auto* copy = new variantarr();
    for (int i = 0; i < GetItemsInContainer(); ++i)
        copy->add(v(i)->dup());
    return copy;
}

// ---- variantsetarr ----

variantSet* variantsetarr::vs(int position) const {
    return item(position);
}

void variantsetarr::addbudget(int index) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        vs(i)->addbudget(index);
}

void variantsetarr::delbudget(int index) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        vs(i)->delbudget(index);
}

void variantsetarr::setScenario(Scenario* s) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        vs(i)->setScenario(s);
}

void variantsetarr::del(alter* x) {
    removewhere([x](Obj* o) { return static_cast<variantSet*>(o)->alt == x; });
}

// An alternative is matched to the set made for it, a variant to the set that holds it; a null or
// an object of another class gives -1.
int variantsetarr::getIdx(namedclass* o) {
    if (!o) return -1;
    if (o->isA() == cid::alter) {
        for (int i = 0; i < GetItemsInContainer(); ++i)
            if (vs(i)->alt == o) return i;
    } else if (o->isA() == cid::variant) {
        for (int i = 0; i < GetItemsInContainer(); ++i)
            if (vs(i)->getIdx(static_cast<variant*>(o)) >= 0) return i;
    }
    return -1;
}

variantSet* variantsetarr::getSet(namedclass* o) {
    return vs(getIdx(o));
}

// Replaces the alternative's set at its old position or appends its first one, so saving this way
// adds no second set for an alternative and keeps the order of the rest.
void variantsetarr::savSet(alter* x, variantSet* s) {
    int position = getIdx(x);
    if (position >= 0)
        set(s, position);
    else
        Add(s);
}

variantsetarr* variantsetarr::dup() {
    auto* copy = new variantsetarr();
    for (int i = 0; i < GetItemsInContainer(); ++i)
        copy->Add(vs(i)->dup());
    return copy;
}

// ---- constraintarr ----

Constraint* constraintarr::c(int position) const {
    return item(position);
}

void constraintarr::setScenario(Scenario* s) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        c(i)->scenario = s;
}

void constraintarr::del(alter* x) {
    // A constraint goes when either of its two alternatives is x. A null x removes nothing;
    // without that test it would match constraints whose lookups return null.
    removewhere([x](Obj* o) {
        auto* k = static_cast<Constraint*>(o);
        return x && (k->altfor() == x || k->thenaltfor() == x);
    });
}

void constraintarr::del(Group* g) {
    removewhere([g](Obj* o) { return g && static_cast<Constraint*>(o)->grpfor() == g; });
}

void constraintarr::del(member* m) {
    removewhere([m](Obj* o) { return m && static_cast<Constraint*>(o)->memfor() == m; });
}

constraintarr* constraintarr::dup() {
    auto* copy = new constraintarr();
    for (int i = 0; i < GetItemsInContainer(); ++i)
        copy->Add(c(i)->dup());
    return copy;
}
