#include "model/prefs/Scenario.h"

#include <new>

#include "base/format.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/makeobject.h"
#include "model/core/measure.h"
#include "model/prefs/tradeset.h"

namespace {

[[maybe_unused]] const bool scenarioregistered = registerfactory(
    cid::Scenario, [](analysis* a) -> QZObject* { return new (std::nothrow) Scenario(0, a); });
[[maybe_unused]] const bool budgetregistered =
    registerfactory(cid::scenarioBudget,
                    [](analysis*) -> QZObject* { return new (std::nothrow) scenarioBudget(); });
[[maybe_unused]] const bool oldbudgetregistered = registerfactory(
    cid::budget, [](analysis*) -> QZObject* { return new (std::nothrow) budget(); });

// A measure (258) or, for any other id, a goal of the analysis; null when none has the index.
member* memberat(analysis* a, std::uint16_t id, std::int32_t index) {
    if (index < 0) return nullptr;
    return id == cid::measure ? static_cast<member*>(a->m(index)) : a->g(index);
}

// The portfolio lists a scenario does not hold yet are stored as empty array records.
void writeempty(analysis* a) {
    qzarray().arrwrite(1, a);
}

void skiparray(analysis* a) {
    std::uint16_t id;
    a->readstream >> id;
    qzarray skipped;
    skipped.SetOwnsElements(true);
    skipped.arrread(1, a);
}

} // namespace

// ---- scenarioBudget ----

std::uint16_t scenarioBudget::isA() const {
    return cid::scenarioBudget;
}

void scenarioBudget::write(analysis* a) {
    iostr& s = a->writestream;
    s << (member ? member->index : std::int32_t(-1));
    s << (member ? member->isA() : cid::measure);
    s << amount << std::int32_t(active ? 1 : 0);
}

void scenarioBudget::read(analysis* a) {
    iostr& s = a->readstream;
    std::int32_t index = s.readint();
    std::uint16_t id = cid::measure;
    if (a->filetype >= 45) s >> id;
    member = a->filetype >= 41 ? memberat(a, id, index) : nullptr;
    s >> amount;
    active = s.readint() != 0;
}

scenarioBudget* scenarioBudget::dup() {
    auto* copy = new scenarioBudget();
    copy->Copy(*this);
    return copy;
}

void scenarioBudget::setBudget(double amt) {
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

// ---- Scenario ----

Scenario::Scenario(int n, analysis* a) : namedclass(a) {
    budgets.SetOwnsElements(true);
    index = n;
    setname(u"New Scenario");
    setid(base::format(u"%d", n + 1).c_str());
    if (a) {
        benefitMember = a->g(0);
        prefSet = a->curtrades();
    }
}

Scenario::~Scenario() = default;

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
    writeempty(a); // stored frontier runs
    writeempty(a); // constraints
    s << iterLimit << baseline;
    s << (benefitMember ? benefitMember->isA() : cid::goal);
    s << (benefitMember ? benefitMember->index : std::int32_t(0));
    s << (prefSet ? prefSet->index : std::int32_t(-1));
    s << curSens << method << std::int32_t(0); // no stored portfolio
    writeempty(a);                             // variant sets
}

void Scenario::read(analysis* a) {
    namedclass::read(a);
    iostr& s = a->readstream;
    std::uint16_t id;
    budgets.Flush();
    s >> id;
    budgets.arrread(1, a);
    skiparray(a);
    skiparray(a);
    if (a->filetype >= 48) iterLimit = s.readint();
    s >> baseline >> id;
    std::int32_t memberindex = s.readint();
    benefitMember = id == cid::measure || id == cid::goal ? memberat(a, id, memberindex) : a->g(0);
    prefSet = a->tset(s.readint());
    curSens = s.readint();
    if (a->filetype >= 42) {
        method = s.readint();
        // Stored portfolios are read with the portfolio model.
        if (s.readint() > 0) throw qzioerror();
    }
    if (a->filetype >= 43) skiparray(a);
}

Scenario* Scenario::dup() {
    auto* copy = new Scenario(index, owner);
    copy->copynamed(*this, true);
    for (int i = 0; i < getNumBudgets(); ++i)
        copy->budgets.Add(getBudget(i)->dup());
    copy->benefitMember = benefitMember;
    copy->prefSet = prefSet;
    copy->baseline = baseline;
    copy->method = method;
    copy->iterLimit = iterLimit;
    return copy;
}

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
    for (int i = 0; i < getNumBudgets(); ++i)
        if (getBudget(i)->member == m) return i;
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

void Scenario::del(alter*) {}

void Scenario::del(Group*) {}

void Scenario::del(::member* m) {
    budgets.del(m);
    if (benefitMember == m && owner) benefitMember = owner->g(0);
}

void Scenario::del(tradeset* t) {
    if (prefSet != t || !owner) return;
    prefSet = owner->tset(0) != t ? owner->tset(0) : owner->tset(1);
}

void Scenario::swap(tradeset* a, tradeset* b) {
    if (prefSet == a) prefSet = b;
}
