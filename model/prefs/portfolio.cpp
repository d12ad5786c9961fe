/*
 * Keeps a selection as one flag per candidate and works out from it which form of an alternative
 * is chosen, what the selection costs and what it yields. init sizes a new portfolio, while read,
 * dup and assign carry over existing flags. Only its position ties a flag to a candidate, so
 * methods that need the objects fetch the scenario's candidate list afresh. Costs and benefits
 * both pass through cost, which adds candidatecost for each set flag, and bcratio divides the two
 * totals.
 */
#include "model/prefs/portfolio.h"

#include <algorithm>
#include <new>
#include <vector>

#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/makeobject.h"
#include "model/core/member.h"
#include "model/core/number.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/variant.h"

namespace {

[[maybe_unused]] const bool registeredportfolio = registerfactory(
    cid::portfolio, [](analysis* a) -> QZObject* { return new (std::nothrow) portfolio(0, a); });

// Reads a vector record's class id, then its values into the emptied vector.
void readvector(qzarray& v, analysis* a) {
    std::uint16_t id;
    a->readstream >> id;
    v.Flush();
    v.read(a);
}

} // namespace

alter* candidatealt(namedclass* item, double* factor) {
    if (factor) *factor = 1.0;
    if (!item) return nullptr;
    if (item->isA() == cid::alter) return static_cast<alter*>(item);
    if (item->isA() != cid::variant) return nullptr;
    auto* v = static_cast<variant*>(item);
    if (factor) *factor = v->benFactor;
    return v->alt;
}

// The 1e99 marks an unbounded ratio; portfolioarr::benCstArr leaves such values out of its
// scaling.
double bcratio(double b, double c) {
    if (c == 0.0) return b != 0.0 ? 1e99 : 0.0;
    return b / c;
}

portfolio::portfolio(int n, analysis* a) : namedclass(a) {
    index = n;
    fixname();
}

std::uint16_t portfolio::isA() const {
    return cid::portfolio;
}

void portfolio::write(analysis* a) {
    namedclass::write(a);
    budgetAmts.write(a);
    flags.write(a);
}

// Must take the parts in the order write puts them out, amounts before flags: readvector does not
// check the id it reads, so a swap would go unnoticed.
void portfolio::read(analysis* a) {
    namedclass::read(a);
    readvector(budgetAmts, a);
    readvector(flags, a);
}

portfolio* portfolio::dup() {
    auto* copy = new portfolio(index, owner);
    copy->flags.reserve(flags.GetItemsInContainer());
    for (int i = 0; i < flags.GetItemsInContainer(); ++i)
        copy->flags.add(flags.i(i));
    for (int i = 0; i < budgetAmts.GetItemsInContainer(); ++i)
        copy->budgetAmts.add(budgetAmts.d(i));
    return copy;
}

void portfolio::assign(portfolio& other) {
    // Without this test the Flush below would empty the source before its amounts are copied.
    if (&other == this) return;
    index = other.index;
    fixname();
    const int n = other.flags.GetItemsInContainer();
    // Surplus flags go from the end, then shared positions are overwritten and missing ones added:
    // 5 flags taking 3 lose two and overwrite three, 2 flags taking 3 overwrite two and add one.
    while (flags.GetItemsInContainer() > n)
        flags.erase(flags.GetItemsInContainer() - 1);
    for (int i = 0; i < n; ++i) {
        const int value = other.flags.i(i);
        if (intobj* own = flags.io(i))
            own->val = value;
        else if (i >= flags.GetItemsInContainer())
            flags.add(value);
        else
            flags.set(value, i);
    }
    budgetAmts.Flush();
    for (int i = 0; i < other.budgetAmts.GetItemsInContainer(); ++i)
        budgetAmts.add(other.budgetAmts.d(i));
}

void portfolio::fixname() {
    savename(base::format(u"Portfolio %d", index).c_str());
}

// Appends without clearing first, so a second call would double the flags and the amounts.
void portfolio::init(Scenario* s) {
    if (!s) return;
    std::vector<namedclass*> items = s->numberItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        flags.add(0);
    for (int i = 0; i < s->getNumBudgets(); ++i)
        budgetAmts.add(s->getBudget(i)->amount);
}

int portfolio::getNumBudgets() const {
    return budgetAmts.GetItemsInContainer();
}

double portfolio::getTotalBudget() const {
    double sum = 0.0;
    for (int i = 0; i < getNumBudgets(); ++i)
        sum += budgetAmts.d(i);
    return sum;
}

int portfolio::getidx(namedclass* item, Scenario* s) {
    if (!item) return -1;
    if (item->isA() == cid::alter) return item->index;
    if (item->isA() != cid::variant || !s) return -1;
    // Found by address in the current list, not by the stored itemIdx; an identity variant is not
    // listed and ends as -1.
    std::vector<namedclass*> items = s->candidates();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == item) return static_cast<int>(i);
    return -1;
}

// Undoes getidx. Alternatives come straight from the analysis; later indices need no offset
// because the candidate list begins with the alternatives too: with 4 alternatives, i = 4 is
// items[4], the first variant.
namedclass* portfolio::getitem(int i, Scenario* s) {
    analysis* a = owner ? owner : (s ? s->owner : nullptr);
    if (i < 0 || !a) return nullptr;
    if (i < a->numalts()) return a->a(i);
    if (!s) return nullptr;
    std::vector<namedclass*> items = s->candidates();
    return i < static_cast<int>(items.size()) ? items[i] : nullptr;
}

bool portfolio::selected(namedclass* item, Scenario* s) {
    int i = getidx(item, s);
    return i >= 0 && i < flags.GetItemsInContainer() && flags.i(i) != 0;
}

namedclass* portfolio::includedVariant(alter* x, Scenario* s) {
    if (!x || !s || x->index < 0 || x->index >= flags.GetItemsInContainer()) return nullptr;
    if (flags.i(x->index) != 0) return x;
    if (s->numVariants(x) < 2) return nullptr;
    variantSet* set = s->variantSets.getSet(x);
    for (int k = 0; k < set->count(); ++k)
        if (!set->v(k)->identity && selected(set->v(k), s)) return set->v(k);
    return nullptr;
}

int portfolio::isIncluded(alter* x, Scenario* s) {
    namedclass* form = includedVariant(x, s);
    if (!form) return 0;
    return form == x ? 1 : 2;
}

// Reads the stored itemIdx and needs no scenario, so the answer holds only while the variants are
// numbered as they were when the flags were made.
bool portfolio::isIncluded(variant* v) {
    return v && v->itemIdx >= 0 && v->itemIdx < flags.GetItemsInContainer() &&
           flags.i(v->itemIdx) != 0;
}

double portfolio::cost(member* m, Scenario* s) {
    if (!m) return 0.0;
    int b = s ? s->budgetIdx(m) : -1;
    std::vector<namedclass*> items;
    if (s)
        items = s->candidates();
    else
        for (int i = 0; owner && i < owner->numalts(); ++i)
            items.push_back(owner->a(i));
    double sum = 0.0;
    // Flags and candidates may differ in number, so the shorter bounds the loop. Without a
    // scenario, 6 flags over 4 alternatives leave the last two, which stand for variants, out of
    // the sum.
    int n = std::min(flags.GetItemsInContainer(), static_cast<int>(items.size()));
    for (int i = 0; i < n; ++i)
        if (flags.i(i) > 0) sum += candidatecost(items[i], m, b);
    return sum;
}

// The item must not be null, and whatever is not an alternative is taken for a variant.
double portfolio::candidatecost(namedclass* item, member* m, int budget) {
    if (item->isA() == cid::alter) return static_cast<alter*>(item)->getlev(m);
    return budget >= 0 ? static_cast<variant*>(item)->cost(budget) : 0.0;
}

double portfolio::totalCost(Scenario* s) {
    double sum = 0.0;
    for (int i = 0; s && i < s->getNumBudgets(); ++i)
        if (member* m = s->getBudget(i)->member) sum += cost(m, s);
    return sum;
}

double portfolio::totalBenefit(Scenario* s) {
    return s ? cost(s->benefitMember, s) : 0.0;
}

double portfolio::benefitCost(Scenario* s) {
    return bcratio(totalBenefit(s), totalCost(s));
}

// Flags the other lacks count as 0, so {1, 0, 0} matches {1} when the costs agree; flags the other
// has beyond this one's length are not compared.
bool portfolio::isEqualP(portfolio* other, Scenario* s) {
    if (!other || totalCost(s) != other->totalCost(s)) return false;
    int theirs = other->flags.GetItemsInContainer();
    for (int i = 0; i < flags.GetItemsInContainer(); ++i)
        if (flags.i(i) != (i < theirs ? other->flags.i(i) : 0)) return false;
    return true;
}

double portfolio::u(member* m, analysis*, tradeset* t, Scenario* s) {
    return m ? m->u(this, t, s) : 0.0;
}
