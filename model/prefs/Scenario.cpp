/*
 * Creates, stores, copies and edits a portfolio problem with its budgets, constraints, variant
 * sets, frontier runs and last portfolio. Records are positional, so write and read must go
 * through the fields in the same order, and the file type decides which fields an older record
 * holds. Members are stored as a class id and an index, which storedmember turns back into
 * pointers. A variant's costs are matched to budgets by position, so addbudget and delbudget
 * change both sides together. Deleting an alternative, group or member drops the stored results
 * before removing what refers to it.
 */
#include "model/prefs/Scenario.h"

#include <memory>
#include <new>

#include "base/format.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/makeobject.h"
#include "model/core/measure.h"
#include "model/core/sensitivity.h"
#include "model/prefs/Constraint.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/tradeset.h"
#include "model/prefs/variant.h"

namespace {

// The registrations run during static initialisation; the constants exist only to give the calls a
// place to run. A factory returns null when the object cannot be allocated.
[[maybe_unused]] const bool scenarioregistered = registerfactory(
    cid::Scenario, [](analysis* a) -> QZObject* { return new (std::nothrow) Scenario(0, a); });
[[maybe_unused]] const bool budgetregistered =
    registerfactory(cid::scenarioBudget,
                    [](analysis*) -> QZObject* { return new (std::nothrow) scenarioBudget(); });
[[maybe_unused]] const bool oldbudgetregistered = registerfactory(
    cid::budget, [](analysis*) -> QZObject* { return new (std::nothrow) budget(); });

// Reads an array record's class id, then its body into the emptied array.
void readarray(qzarray& arr, analysis* a) {
    std::uint16_t id;
    // The id is read only to move the stream past it, as the caller has already chosen the array's
    // type.
    a->readstream >> id;
    arr.Flush();
    arr.arrread(1, a);
}

} // namespace

member* storedmember(analysis* a, std::uint16_t id, std::int32_t index) {
    // A negative index marks a record without a member and must not reach the analysis.
    if (!a || index < 0) return nullptr;
    return id == cid::measure ? static_cast<member*>(a->m(index)) : a->g(index);
}

// ---- scenarioBudget ----

std::uint16_t scenarioBudget::isA() const {
    return cid::scenarioBudget;
}

void scenarioBudget::write(analysis* a) {
    iostr& s = a->writestream;
    // A budget without a member is stored as -1 with the measure id, and storedmember turns the -1
    // back into null.
    s << (member ? member->index : std::int32_t(-1));
    s << (member ? member->isA() : cid::measure);
    s << amount << std::int32_t(active ? 1 : 0);
}

void scenarioBudget::read(analysis* a) {
    iostr& s = a->readstream;
    std::int32_t index = s.readint();
    std::uint16_t id = cid::measure; // files of types 41 to 44 mean a measure
    if (a->filetype >= 45) s >> id;
    // Before type 41 the index is still read, to keep the stream in step, but it names no member.
    member = a->filetype >= 41 ? storedmember(a, id, index) : nullptr;
    s >> amount;
    active = s.readint() != 0;
}

scenarioBudget* scenarioBudget::dup() {
    auto* copy = new scenarioBudget();
    copy->Copy(*this);
    return copy;
}

void scenarioBudget::setBudget(double amt) {
    // The comparison is also false for NaN, so a NaN leaves the amount as it was.
    if (amt >= 0.0) amount = amt;
}

void scenarioBudget::Copy(const scenarioBudget& other) {
    member = other.member;
    amount = other.amount;
    active = other.active;
}

// ---- budget ----

void budget::write(analysis* a) {
    a->writestream << isA() << number << value1 << value2;
}

void budget::read(analysis* a) {
    number = a->readstream.readint();
    a->readstream >> value1 >> value2;
}

// ---- Scenario: life and records ----

Scenario::Scenario(int n, analysis* a) : namedclass(a) {
    budgets.SetOwnsElements(true);
    constraints.SetOwnsElements(true);
    variantSets.SetOwnsElements(true);
    index = n;
    setname(u"New Scenario");
    // The index counts from 0 and the ID from 1, so n = 0 gives "1".
    setid(base::format(u"%d", n + 1).c_str());
    if (a) {
        benefitMember = a->g(0);
        prefSet = a->curtrades();
    }
}

Scenario::~Scenario() {
    delete portfolio;
}

std::uint16_t Scenario::isA() const {
    return cid::Scenario;
}

namedarr* Scenario::getnamarr() {
    return owner ? &owner->scenarios : nullptr;
}

void Scenario::write(analysis* a) {
    namedclass::write(a);
    iostr& s = a->writestream;
    budgets.arrwrite(1, a);
    sensitivities.arrwrite(1, a);
    constraints.arrwrite(1, a);
    s << iterLimit << baseline;
    ::member* m = benefitmember();
    // The resolved member is stored, so a null benefitMember is written as the overall goal. With
    // no goal either, the pair is the goal id and 0.
    s << (m ? m->isA() : cid::goal) << (m ? m->index : std::int32_t(0));
    s << (prefSet ? prefSet->index : std::int32_t(0));
    // The last number tells read whether a portfolio record follows.
    s << curSens << method << std::int32_t(portfolio ? 1 : 0);
    if (portfolio) portfolio->write(a);
    variantSets.arrwrite(1, a);
}

void Scenario::read(analysis* a) {
    namedclass::read(a);
    iostr& s = a->readstream;
    readarray(budgets, a);
    readarray(sensitivities, a);
    readarray(constraints, a);
    // Constraints point back to their scenario, so the pointer is set once the array has been
    // filled again.
    constraints.setScenario(this);
    // An older file leaves the limit at its present value, 1000000 in a new scenario.
    if (a->filetype >= 48) iterLimit = s.readint();
    std::uint16_t id;
    s >> baseline >> id;
    std::int32_t memberindex = s.readint();
    // The id is tested here because storedmember would take any unknown id for a goal.
    benefitMember =
        id == cid::measure || id == cid::goal ? storedmember(a, id, memberindex) : nullptr;
    if (!benefitMember) benefitMember = a->g(0);
    // A set the record does not name is the current one, as for a new scenario; the file
    // reads the current set's index before its scenarios.
    prefSet = a->tset(s.readint());
    if (!prefSet) prefSet = a->tset(a->cursetidx);
    if (!prefSet) prefSet = a->tset(0);
    curSens = s.readint();
    // A portfolio held from before goes even when the file type is too old to store one.
    delete portfolio;
    portfolio = nullptr;
    if (a->filetype >= 42) {
        method = s.readint();
        if (s.readint() > 0) {
            // The qualified name is needed because the data member hides the class of the same
            // name.
            portfolio = new ::portfolio(0, a);
            portfolio->read(a);
        }
    }
    if (a->filetype >= 43) {
        readarray(variantSets, a);
        variantSets.setScenario(this);
    }
}

Scenario* Scenario::dup() {
    auto* copy = new Scenario(index, owner);
    copy->copynamed(*this, true);
    for (int i = 0; i < getNumBudgets(); ++i)
        copy->budgets.Add(getBudget(i)->dup());
    for (int i = 0; i < sensitivities.GetItemsInContainer(); ++i)
        copy->sensitivities.add(sensitivities.s(i)->dup());
    for (int i = 0; i < getNumConstraints(); ++i)
        copy->constraints.Add(getConstraint(i)->dup());
    // Set after the last Add, so that each copied constraint points to the copy and not to this
    // scenario.
    copy->constraints.setScenario(copy);
    for (int i = 0; i < variantSets.GetItemsInContainer(); ++i)
        copy->variantSets.Add(variantSets.vs(i)->dup());
    copy->variantSets.setScenario(copy);
    copy->benefitMember = benefitMember;
    copy->prefSet = prefSet;
    copy->baseline = baseline;
    copy->method = method;
    copy->iterLimit = iterLimit;
    return copy;
}

// ---- budgets ----

int Scenario::getNumBudgets() const {
    return budgets.GetItemsInContainer();
}

scenarioBudget* Scenario::getBudget(int i) const {
    return budgets.sb(i);
}

scenarioBudget* Scenario::getBudget(::member* m) {
    return budgets.sb(m);
}

int Scenario::budgetIdx(::member* m) {
    // Pointers are compared and the first match wins; a null m finds the first budget without a
    // member.
    for (int i = 0; i < getNumBudgets(); ++i)
        if (getBudget(i) && getBudget(i)->member == m) return i;
    return -1;
}

double Scenario::getTotalBudget() const {
    double sum = 0.0;
    for (int i = 0; i < getNumBudgets(); ++i)
        sum += getBudget(i)->amount;
    return sum;
}

void Scenario::setBudget(int i, scenarioBudget* b) {
    if (i >= 0 && i < getNumBudgets()) budgets.set(b, i);
}

void Scenario::addBudget(scenarioBudget* b) {
    if (b) budgets.Add(b->dup());
}

void Scenario::addbudget(scenarioBudget* b) {
    if (!b) return;
    budgets.Add(b);
    // The new budget is already in the array, so its position is the count less 1: added to two
    // budgets, it is number 2.
    variantSets.addbudget(getNumBudgets() - 1);
}

void Scenario::delbudget(int i) {
    if (i < 0 || i >= getNumBudgets()) return;
    budgets.erase(i);
    // The costs must close up with the budgets. After deleting number 1 of three, budget 2 becomes
    // 1, and each variant's cost for it has to move along.
    variantSets.delbudget(i);
}

// ---- constraints ----

int Scenario::getNumConstraints() const {
    return constraints.GetItemsInContainer();
}

// A constraint can answer more or fewer rows than one, so the sum may differ from
// getNumConstraints.
int Scenario::getTotalConstraints() {
    int rows = 0;
    for (int i = 0; i < getNumConstraints(); ++i)
        rows += getConstraint(i)->numConst();
    return rows;
}

Constraint* Scenario::getConstraint(int i) const {
    return constraints.c(i);
}

void Scenario::setconstraint(int i, Constraint* c) {
    if (i >= 0 && i < getNumConstraints()) constraints.set(c, i);
}

// ---- keeping in step ----

void Scenario::dropresults() {
    delete portfolio;
    // Cleared because the destructor deletes the pointer too.
    portfolio = nullptr;
    sensitivities.Flush();
}

void Scenario::del(alter* x) {
    dropresults();
    constraints.del(x);
    variantSets.del(x);
}

void Scenario::del(Group* grp) {
    dropresults();
    constraints.del(grp);
}

void Scenario::del(::member* m) {
    dropresults();
    constraints.del(m);
    // From the last, so that the variants' costs keep their budget order.
    for (int i = getNumBudgets() - 1; i >= 0; --i)
        if (getBudget(i)->member == m) delbudget(i);
    if (benefitMember == m && owner) benefitMember = owner->g(0);
}

void Scenario::del(tradeset* t) {
    if (prefSet != t || !owner) return;
    prefSet = owner->tset(0) != t ? owner->tset(0) : owner->tset(1);
}

void Scenario::swap(tradeset* a, tradeset* b) {
    // This works one way only: a scenario on a moves to b, while one on b stays there.
    if (prefSet == a) prefSet = b;
}

::member* Scenario::benefitmember() {
    if (benefitMember) return benefitMember;
    return owner ? owner->g(0) : nullptr;
}
