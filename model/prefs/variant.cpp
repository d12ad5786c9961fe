/*
 * Manages the forms of one alternative, each with its own benefit and costs, and gives the solver
 * the row that lets at most one form be chosen. Amounts and factors are derived from each other:
 * calcCosts and calcBen turn factors into amounts, and calcFracts turns amounts back into factors,
 * both against the alternative's values in the scenario. The costs run parallel to the scenario's
 * budgets, so a budget added or removed has to reach each variant, which the set's methods do. The
 * scenario is not part of the stored record and has to be set again after reading, before amounts
 * can be worked out.
 */
#include "model/prefs/variant.h"

#include <new>

#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/makeobject.h"
#include "model/core/measure.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/solverrow.h"

namespace {

// The constant exists only so that registration runs during static initialisation. A failed
// allocation gives null instead of an exception.
[[maybe_unused]] const bool variantregistered = registerfactory(
    cid::variant, [](analysis* a) -> QZObject* { return new (std::nothrow) variant(0, a); });
[[maybe_unused]] const bool setregistered = registerfactory(
    cid::variantSet, [](analysis*) -> QZObject* { return new (std::nothrow) variantSet(); });

std::int32_t indexof(alter* x) {
    return x ? x->index : std::int32_t(-1);
}

// Whether the costs are the ones the cost factor gives the alternative's levels.
bool costsoffactor(variant& v) {
    Scenario* s = v.scenario;
    if (v.fixedCosts || !s || v.costs.GetItemsInContainer() != s->getNumBudgets()) return false;
    // The comparison is exact because calcCosts forms the same product: amounts it wrote match to
    // the last bit while the levels stand, and a single edited cost is enough to have the factor
    // derived anew.
    for (int i = 0; i < v.costs.GetItemsInContainer(); ++i)
        if (v.costs.d(i) != s->cost(v.alt, i) * v.costFactor) return false;
    return true;
}

} // namespace

// ---- variant ----

variant::variant(int n, analysis* a) : namedclass(a) {
    index = n;
    setname(u"New variant");
    setid(base::format(u"%d", n).c_str());
}

std::uint16_t variant::isA() const {
    return cid::variant;
}

void variant::write(analysis* a) {
    namedclass::write(a);
    iostr& s = a->writestream;
    costs.write(a);
    s << benFactor << costFactor << ratioFactor << benefit;
    s << std::int32_t(identity ? 1 : 0) << std::int32_t(fixedCosts ? 1 : 0) << indexof(alt);
}

void variant::read(analysis* a) {
    namedclass::read(a);
    iostr& s = a->readstream;
    // costs.write puts a 16-bit word ahead of the data that costs.read takes; it has to be
    // consumed here or the fields after it would be read out of place.
    std::uint16_t id;
    s >> id;
    costs.Flush();
    costs.read(a);
    s >> benFactor >> costFactor >> ratioFactor >> benefit;
    identity = s.readint() != 0;
    fixedCosts = s.readint() != 0;
    alt = a->a(s.readint());
}

// Run calcBen on the copy before calcFracts, which would otherwise take the benefit of 0 as an
// entered amount and turn the benefit factor into 0.
variant* variant::dup() {
    auto* copy = new variant(index, owner);
    copy->copynamed(*this, true);
    for (int i = 0; i < costs.GetItemsInContainer(); ++i)
        copy->costs.add(costs.d(i));
    copy->benFactor = benFactor;
    copy->costFactor = costFactor;
    copy->ratioFactor = ratioFactor;
    copy->alt = alt;
    copy->scenario = scenario;
    copy->identity = identity;
    copy->fixedCosts = fixedCosts;
    return copy;
}

void variant::calcFracts() {
    if (identity || !scenario || !alt) return;
    double s = totCost();
    double c = scenario->totalCost(alt);
    double b = scenario->benefit(alt);
    double r = scenario->benCost(alt);
    double q = bcratio(benefit, s);
    // A factor whose amounts it gave itself stays as it is: worked out again from their
    // rounding it would move in its last digit at every computation.
    if (b == 0.0)
        benFactor = 1.0;
    else if (benefit != b * benFactor)
        benFactor = benefit / b;
    // One factor stands for all budgets. With active costs of 30 and 30 against the alternative's
    // 10 and 20 it becomes 60 / 30 = 2, and a later calcCosts would replace the costs with 20 and
    // 40 unless they are fixed.
    if (c == 0.0)
        costFactor = 1.0;
    else if (!costsoffactor(*this))
        costFactor = s / c;
    ratioFactor = r != 0.0 ? q / r : 1.0;
}

void variant::calcCosts() {
    if (!fixedCosts && scenario) {
        costs.Flush();
        for (int i = 0; i < scenario->getNumBudgets(); ++i)
            costs.add(scenario->cost(alt, i) * costFactor);
    }
    calcBen();
}

void variant::calcBen() {
    benefit = scenario && alt ? scenario->benefit(alt) * benFactor : 0.0;
}

double variant::u(member* m) {
    if (!m && owner) {
        // The current scenario only decides whether a benefit member is used; the member itself
        // comes from the variant's own scenario.
        Scenario* current = owner->scen(owner->curscen);
        m = current && scenario && scenario->benefitMember ? scenario->benefitMember : owner->g(0);
    }
    return m && alt ? m->u(alt, nullptr, nullptr) * benFactor : 0.0;
}

double variant::totCost() {
    if (identity) return scenario && alt ? scenario->totalCost(alt) : 0.0;
    double sum = 0.0;
    for (int i = 0; i < costs.GetItemsInContainer(); ++i) {
        // A budget switched off counts in no item's cost.
        scenarioBudget* b = scenario ? scenario->getBudget(i) : nullptr;
        if (!scenario || (b && b->active)) sum += costs.d(i);
    }
    return sum;
}

// Unlike totCost this ignores whether the budget is active, so the single costs can add up to more
// than the total.
double variant::cost(int i) {
    if (identity) return scenario && alt ? scenario->cost(alt, i) : 0.0;
    return i >= 0 && i < costs.GetItemsInContainer() ? costs.d(i) : 0.0;
}

void variant::del(measure* m) {
    // The position is looked up in the scenario, so this has to run while the scenario still lists
    // the measure's budget.
    int b = scenario ? scenario->budgetIdx(m) : -1;
    if (b >= 0) delbudget(b);
}

void variant::delbudget(int i) {
    costs.erase(i);
}

// The scenario must already hold budget i, or the cost is 0. The cost goes to the end, so i has to
// be the last budget for the positions to agree.
void variant::addbudget(int i) {
    bool known = scenario && scenario->getBudget(i);
    costs.add(known ? scenario->cost(alt, i) * costFactor : 0.0);
}

// ---- variantSet ----

variantSet::variantSet(alter* x, Scenario* s, analysis* a) : alt(x), scenario(s), an(a) {
    auto* ident = new variant(0, a);
    ident->identity = true;
    ident->alt = x;
    ident->scenario = s;
    variants.add(ident);
}

std::uint16_t variantSet::isA() const {
    return cid::variantSet;
}

void variantSet::write(analysis* a) {
    a->writestream << indexof(alt);
    variants.arrwrite(1, a);
    a->writestream << std::int32_t(required ? 1 : 0);
}

void variantSet::read(analysis* a) {
    iostr& s = a->readstream;
    an = a;
    alt = a->a(s.readint());
    std::uint16_t id;
    // As with the costs, the word written ahead of the array is taken off before arrread.
    s >> id;
    variants.Flush();
    variants.arrread(1, a);
    required = s.readint() != 0;
}

int variantSet::count() const {
    return variants.GetItemsInContainer();
}

variant* variantSet::v(int i) const {
    return variants.v(i);
}

variant* variantSet::getIdent() const {
    for (int i = 0; i < count(); ++i)
        if (v(i)->identity) return v(i);
    return nullptr;
}

int variantSet::getIdx(variant* x) const {
    for (int i = 0; x && i < count(); ++i)
        if (v(i) == x) return i;
    return -1;
}

// firstCol stays -1 in the copy, so its row names only the alternative's column until the
// candidates are numbered again.
variantSet* variantSet::dup() {
    auto* copy = new variantSet();
    copy->alt = alt;
    copy->scenario = scenario;
    copy->an = an;
    copy->required = required;
    for (int i = 0; i < count(); ++i)
        copy->variants.add(v(i)->dup());
    return copy;
}

void variantSet::setScenario(Scenario* s) {
    scenario = s;
    for (int i = 0; i < count(); ++i)
        v(i)->scenario = s;
}

void variantSet::del(measure* m) {
    for (int i = 0; scenario && i < count(); ++i)
        v(i)->del(m);
}

void variantSet::delbudget(int i) {
    for (int k = 0; k < count(); ++k)
        v(k)->delbudget(i);
}

void variantSet::addbudget(int i) {
    for (int k = 0; k < count(); ++k)
        v(k)->addbudget(i);
}

namedclass* variantSet::comesBefore(namedclass* item) {
    if (!item || !scenario) return nullptr;
    int p = -1;
    if (item->isA() == cid::alter)
        p = item == alt ? getIdx(getIdent()) : -1;
    else if (item->isA() == cid::variant)
        p = getIdx(static_cast<variant*>(item));
    if (p < 0) return nullptr;
    double r = scenario->benCost(item);
    // The search runs backwards from the item and needs a strictly better ratio. With ratios 2, 5,
    // 3, 4 the item at position 3 passes over the 3 and gets the form at position 1.
    for (int q = p - 1; q >= 0; --q)
        if (scenario->benCost(v(q)) > r)
            return v(q)->identity ? static_cast<namedclass*>(alt) : v(q);
    return required ? v(0) : nullptr;
}

void variantSet::addrows(std::vector<solverrow>& rows, int n) {
    std::vector<double> coefs(n > 0 ? n : 0, 0.0);
    auto put = [&coefs](int column) {
        if (column >= 0 && column < static_cast<int>(coefs.size())) coefs[column] = 1.0;
    };
    // Before the candidates are numbered the variants have no columns.
    int k = 0;
    // Only non-identity variants advance k, so their columns must be numbered consecutively in set
    // order. With n = 6, firstCol = 4, two such variants and an alternative of index 1, the row is
    // 0 1 0 0 1 1.
    for (int i = 0; firstCol >= 0 && i < count(); ++i)
        if (!v(i)->identity) put(firstCol + k++);
    if (alt) put(alt->index);
    rows.push_back(solverrow::fromdense(coefs, required ? 'E' : 'L', 1.0));
}

void variantSet::addToDLL(int m, int row, double* rhs, double* A, char* sense, int n) {
    std::vector<solverrow> rows;
    addrows(rows, n);
    writedense(rows, m, row, rhs, A, sense, n);
}
