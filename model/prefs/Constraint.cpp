/*
 * States the rules a portfolio must satisfy and serves each one in three forms: as text, as linear
 * rows for a solver, and as a direct test of a given portfolio. The base class wraps the text
 * built by describe and rstr, and spreads one coefficient over the columns of an alternative and
 * its variants; the derived kinds supply the operands and the arithmetic. In those kinds an
 * incomplete constraint adds no rows and counts as met. The row count from numConst has to agree
 * with what addrows appends.
 */
#include "model/prefs/Constraint.h"

#include <algorithm>
#include <new>

#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/makeobject.h"
#include "model/core/member.h"
#include "model/core/qzutil.h"
#include "model/prefs/Group.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/solverrow.h"
#include "model/prefs/variant.h"

namespace {

template <class C> void registerkind(std::uint16_t id) {
    // Each kind registered here needs a constructor that takes the analysis alone; the operands
    // are filled in by read.
    registerfactory(id, [](analysis* a) -> QZObject* { return new (std::nothrow) C(a); });
}

[[maybe_unused]] const bool registeredconstraint = [] {
    registerkind<Constraint>(cid::Constraint);
    registerkind<altConstraint>(cid::altConstraint);
    registerkind<ifThenConstraint>(cid::ifThenConstraint);
    registerkind<grpConstraint>(cid::grpConstraint);
    registerkind<pctConstraint>(cid::pctConstraint);
    registerkind<resConstraint>(cid::resConstraint);
    return true;
}();

// Texts are built in buffers of 32768 characters.
constexpr std::size_t textmax = 32767;

char16_t* newtext(const std::u16string& text) {
    // Cut to 32767 characters, which leaves room for the terminator.
    return dupstr(text.substr(0, textmax).c_str());
}

std::int32_t indexof(namedclass* o) {
    return o ? o->index : std::int32_t(-1);
}

// A group of the analysis by its full name, else by its displayed name; null when none.
Group* groupnamed(analysis* a, const std::u16string& name) {
    if (!a || name.empty()) return nullptr;
    grouparr& groups = a->groups;
    // Two passes, so that a full name anywhere in the array wins over a displayed name that comes
    // earlier. Among equal names the first group is taken.
    for (int i = 0; i < groups.GetItemsInContainer(); ++i)
        if (groups.g(i)->namestr() == name) return groups.g(i);
    for (int i = 0; i < groups.GetItemsInContainer(); ++i)
        if (name == groups.g(i)->name()) return groups.g(i);
    return nullptr;
}

} // namespace

// ---- Constraint ----

Constraint::Constraint(analysis* a) : an(a) {}

Constraint::Constraint(analysis* a, int t, Scenario* s) : type(t), an(a), scenario(s) {}

std::uint16_t Constraint::isA() const {
    return cid::Constraint;
}

void Constraint::write(analysis* a) {
    // The scenario is not part of the record, and read does not set it either. It has to be
    // supplied separately, as a percentage constraint is incomplete without one.
    a->writestream << type;
}

void Constraint::read(analysis* a) {
    an = a;
    type = a->readstream.readint();
}

Constraint* Constraint::dup() {
    // The copy refers to the same analysis and scenario.
    return new Constraint(an, type, scenario);
}

char16_t* Constraint::description() {
    return newtext(describe());
}

char16_t* Constraint::getRstr(double value) {
    return newtext(rstr(value));
}

char16_t* Constraint::resDescr(portfolio* p) {
    return newtext(describe() + u": " + rstr(resultAmt(p)));
}

std::u16string Constraint::describe() {
    return u"Generic constraint";
}

std::u16string Constraint::rstr(double) {
    return u" ";
}

double Constraint::resultAmt(portfolio*) {
    // Stands for no result, as the generic constraint measures nothing.
    return -1e99;
}

int Constraint::numConst() {
    return complete() ? 1 : 0;
}

void Constraint::addrows(std::vector<solverrow>& rows, int) {
    // A row without coefficients and with sense N restricts nothing.
    rows.push_back(solverrow{{}, {}, 'N', 0.0});
}

void Constraint::addToDLL(int m, int row, double* rhs, double* A, char* sense, int n) {
    std::vector<solverrow> rows;
    // The rows are collected first and then written out together in dense form; n is the number of
    // columns the coefficients may occupy.
    addrows(rows, n);
    writedense(rows, m, row, rhs, A, sense, n);
}

bool Constraint::met(portfolio*) {
    return true;
}

int Constraint::addAlt(alter* x, std::vector<double>& values, double value) {
    int n = static_cast<int>(values.size());
    int set = 0;
    auto put = [&](int column) {
        // Columns outside the vector are skipped and do not count towards the returned number.
        if (column < 0 || column >= n) return;
        // Assigned and not added, so setting the same column again replaces its coefficient.
        values[column] = value;
        ++set;
    };
    if (!x) return 0;
    put(x->index);
    // With fewer than two variants the alternative's own column is enough, and the variant set is
    // not looked up.
    if (!scenario || scenario->numVariants(x) < 2) return set;
    variantSet* vs = scenario->variantSets.getSet(x);
    for (int k = 0; k < vs->count(); ++k)
        if (!vs->v(k)->identity) put(vs->v(k)->itemIdx);
    return set;
}

void Constraint::addrow(std::vector<solverrow>& rows, const std::vector<double>& coefs, char sense,
                        double rhs) {
    rows.push_back(solverrow::fromdense(coefs, sense, rhs));
}

std::u16string Constraint::nameof(namedclass* o) {
    return o ? std::u16string(o->name()) : std::u16string();
}

std::u16string Constraint::word(int which) const {
    return an ? an->word(static_cast<vocab>(which)) : std::u16string();
}

namespace {

// Whether the portfolio selects the alternative itself.
bool chosenby(portfolio* p, alter* x, Scenario* s) {
    // A missing portfolio or alternative counts as not selected.
    return p && x && p->selected(x, s);
}

} // namespace

// ---- altConstraint ----

altConstraint::altConstraint(analysis* a, alter* x, int t, Scenario* s)
    : Constraint(a, t, s), alt(x) {}

std::uint16_t altConstraint::isA() const {
    return cid::altConstraint;
}

void altConstraint::write(analysis* a) {
    Constraint::write(a);
    a->writestream << indexof(alt);
}

void altConstraint::read(analysis* a) {
    Constraint::read(a);
    // Resolved at once from the stored index, so the alternatives must be in the analysis before
    // the constraints are read.
    alt = a->a(a->readstream.readint());
}

Constraint* altConstraint::dup() {
    return new altConstraint(an, alt, type, scenario);
}

std::u16string altConstraint::describe() {
    std::u16string what = nameof(alt) + u" " + word(static_cast<int>(vocab::alternative));
    if (type == ctype::force) return u"Force " + what + u" into selection";
    if (type == ctype::exclude) return u"Exclude " + what + u" from selection";
    // Types that belong to other kinds of constraint give an empty text.
    return {};
}

std::u16string altConstraint::rstr(double value) {
    // The value is the one resultAmt returns, 1 for selected and 0 for not.
    return nameof(alt) + (value == 1.0 ? u" selected" : u" not selected");
}

double altConstraint::chosen(portfolio* p, alter* x) {
    return chosenby(p, x, scenario) ? 1.0 : 0.0;
}

double altConstraint::resultAmt(portfolio* p) {
    return chosen(p, alt);
}

void altConstraint::addrows(std::vector<solverrow>& rows, int n) {
    if (!complete()) return;
    std::vector<double> coefs(std::max(n, 0), 0.0);
    addAlt(alt, coefs, 1.0);
    // The columns of the alternative and its variants must sum to 1 when it is forced and to 0
    // when it is excluded. With columns 1 and 4, forcing reads x1 + x4 = 1, which exactly one of
    // the two forms satisfies.
    addrow(rows, coefs, 'E', type == ctype::force ? 1.0 : 0.0);
}

bool altConstraint::met(portfolio* p) {
    if (!complete()) return true;
    bool own = chosen(p, alt) != 0.0;
    return type == ctype::force ? own : !own;
}

// ---- ifThenConstraint ----

ifThenConstraint::ifThenConstraint(analysis* a, alter* x, alter* y, int t, Scenario* s)
    : altConstraint(a, x, t, s) {
    thenAlt = y;
}

std::uint16_t ifThenConstraint::isA() const {
    return cid::ifThenConstraint;
}

void ifThenConstraint::write(analysis* a) {
    altConstraint::write(a);
    a->writestream << indexof(thenAlt);
}

void ifThenConstraint::read(analysis* a) {
    altConstraint::read(a);
    thenAlt = a->a(a->readstream.readint());
}

Constraint* ifThenConstraint::dup() {
    return new ifThenConstraint(an, alt, thenAlt, type, scenario);
}

std::u16string ifThenConstraint::describe() {
    if (type == ctype::ifthen)
        return u"If " + nameof(alt) + u" is selected then also select " + nameof(thenAlt);
    if (type == ctype::notboth)
        return u"If " + nameof(alt) + u" is selected then don't select " + nameof(thenAlt);
    return {};
}

std::u16string ifThenConstraint::rstr(double value) {
    // Keyed to the codes of resultAmt: 1 for both, 0 for the first alone, -1 for the second alone.
    // Any other value, such as its -2, keeps this text for neither.
    const char16_t* form = u"%s not selected, %s not selected";
    if (value == 1.0) form = u"%s selected, %s selected";
    if (value == 0.0) form = u"%s selected, %s not selected";
    if (value == -1.0) form = u"%s not selected, %s selected";
    return base::format(form, nameof(alt), nameof(thenAlt));
}

double ifThenConstraint::resultAmt(portfolio* p) {
    bool a = chosen(p, alt) != 0.0;
    bool b = chosen(p, thenAlt) != 0.0;
    if (a) return b ? 1.0 : 0.0;
    return b ? -1.0 : -2.0;
}

void ifThenConstraint::addrows(std::vector<solverrow>& rows, int n) {
    if (!complete()) return;
    std::vector<double> coefs(std::max(n, 0), 0.0);
    addAlt(alt, coefs, 1.0);
    bool implies = type == ctype::ifthen;
    // If-then becomes x - y <= 0: choosing x without y gives 1 and breaks it, choosing y alone
    // gives -1 and is allowed. Not-both becomes x + y <= 1, which fails just when both are chosen.
    addAlt(thenAlt, coefs, implies ? -1.0 : 1.0);
    addrow(rows, coefs, 'L', implies ? 0.0 : 1.0);
}

bool ifThenConstraint::met(portfolio* p) {
    if (!complete()) return true;
    bool a = chosen(p, alt) != 0.0;
    bool b = chosen(p, thenAlt) != 0.0;
    // An implication fails in one case, the first selected without the second; if the first is not
    // selected it holds whatever the second does.
    return type == ctype::ifthen ? !a || b : !(a && b);
}

// ---- grpConstraint ----

grpConstraint::grpConstraint(analysis* a, Group* g, int t, Scenario* s)
    : Constraint(a, t, s), group(g) {}

std::uint16_t grpConstraint::isA() const {
    return cid::grpConstraint;
}

void grpConstraint::write(analysis* a) {
    Constraint::write(a);
    // The group is stored by its full name and not by an index, so reading depends on a group of
    // that name being in the analysis.
    a->writestream << (group ? group->namestr().c_str() : u"") << count;
}

void grpConstraint::read(analysis* a) {
    Constraint::read(a);
    group = groupnamed(a, a->readstream.readstring());
    // Records of a lower file type hold no count. Reading one for them would consume the next
    // value in the stream, so the count keeps its earlier value.
    if (a->filetype >= 44) count = a->readstream.readint();
}

Constraint* grpConstraint::dup() {
    auto* copy = new grpConstraint(an, group, type, scenario);
    // The constructor does not take the count, so it is carried over separately.
    copy->count = count;
    return copy;
}

int grpConstraint::groupsize() {
    return group ? group->alts.GetItemsInContainer() : 0;
}

std::u16string grpConstraint::describe() {
    std::u16string g = nameof(group) + u" " + word(static_cast<int>(vocab::group));
    switch (type) {
    case ctype::force:
        return u"Force " + g + u" into selection";
    case ctype::exclude:
        return u"Exclude " + g + u" from selection";
    case ctype::atmost:
        return base::format(u"Select at most %d from ", count) + g;
    case ctype::allornone:
        return u"Select either all or none from " + g;
    case ctype::exactly:
        return base::format(u"Select exactly %d from ", count) + g;
    case ctype::atleast:
        return base::format(u"Select at least %d from ", count) + g;
    default:
        return {};
    }
}

std::u16string grpConstraint::rstr(double value) {
    return base::format(u"%g selected from %s", value, nameof(group));
}

double grpConstraint::resultAmt(portfolio* p) {
    return group ? group->numSelected(p, scenario) : 0.0;
}

int grpConstraint::numConst() {
    if (!complete()) return 0;
    // All or none: every alternative linked to the first by an equality.
    if (type == ctype::allornone) return std::max(groupsize() - 1, 0);
    return 1;
}

void grpConstraint::addrows(std::vector<solverrow>& rows, int n) {
    if (!complete()) return;
    std::vector<double> coefs(std::max(n, 0), 0.0);
    int k = groupsize();
    if (type == ctype::allornone) {
        for (int i = 1; i < k; ++i) {
            // The same buffer serves each row, so the coefficients of the previous pair have to go
            // first.
            std::fill(coefs.begin(), coefs.end(), 0.0);
            // An alternative listed twice is linked to itself: nothing to write.
            if (group->a(i) != group->a(0)) {
                addAlt(group->a(0), coefs, 1.0);
                addAlt(group->a(i), coefs, -1.0);
            }
            // Added even when it holds no coefficients and reads 0 = 0, because numConst has
            // counted a row for each alternative after the first.
            addrow(rows, coefs, 'E', 0.0);
        }
        return;
    }
    // The remaining types share one sum over the group and differ in sense and right-hand side. At
    // most 2 out of columns 0, 3 and 5 reads x0 + x3 + x5 <= 2.
    for (int i = 0; i < k; ++i)
        addAlt(group->a(i), coefs, 1.0);
    switch (type) {
    case ctype::force:
        // Each alternative once, in any of its forms; the variant-set rows keep the forms
        // apart.
        return addrow(rows, coefs, 'E', k);
    case ctype::exclude:
        return addrow(rows, coefs, 'E', 0.0);
    case ctype::atmost:
        return addrow(rows, coefs, 'L', count);
    case ctype::exactly:
        return addrow(rows, coefs, 'E', count);
    case ctype::atleast:
        return addrow(rows, coefs, 'G', count);
    default:
        // A type with no meaning restricts nothing.
        std::fill(coefs.begin(), coefs.end(), 0.0);
        return addrow(rows, coefs, 'N', 0.0);
    }
}

bool grpConstraint::met(portfolio* p) {
    if (!complete()) return true;
    int a = group->numSelected(p, scenario);
    int k = groupsize();
    switch (type) {
    case ctype::force:
        return a == k;
    case ctype::exclude:
        return a == 0;
    case ctype::atmost:
        return a <= count;
    case ctype::allornone:
        // Anything between none and the whole group fails: with three alternatives, 0 and 3 pass
        // while 1 and 2 do not.
        return a == 0 || a == k;
    case ctype::exactly:
        return a == count;
    case ctype::atleast:
        return a >= count;
    default:
        return false;
    }
}

// ---- pctConstraint ----

pctConstraint::pctConstraint(analysis* a, int t, Group* g, ::member* m, double percent, Scenario* s)
    : grpConstraint(a, g, t, s), member(m), pct(percent), total(m == nullptr) {}

std::uint16_t pctConstraint::isA() const {
    return cid::pctConstraint;
}

void pctConstraint::write(analysis* a) {
    grpConstraint::write(a);
    iostr& s = a->writestream;
    s << std::int32_t(total ? 1 : 0);
    // The member reference is present just when the total flag is 0. The read method must test the
    // flag before it goes on, or the percentage would be taken from the wrong place.
    if (!total) s << (member ? member->isA() : cid::measure) << indexof(member);
    s << pct;
}

void pctConstraint::read(analysis* a) {
    grpConstraint::read(a);
    iostr& s = a->readstream;
    total = s.readint() != 0;
    member = nullptr;
    if (!total) {
        std::uint16_t id;
        s >> id;
        member = storedmember(a, id, s.readint());
    }
    s >> pct;
}

Constraint* pctConstraint::dup() {
    auto* copy = new pctConstraint(an, type, group, member, pct, scenario);
    copy->count = count;
    // The constructor derives total from a missing member. Copying the flag keeps a constraint
    // that has neither member nor total from turning into one on the total budget.
    copy->total = total;
    return copy;
}

bool pctConstraint::complete() {
    if (!group || !scenario) return false;
    // A member counts only if the scenario has a budget for it, since the percentage would
    // otherwise have no base.
    return total || (member && scenario->getBudget(member));
}

int pctConstraint::numConst() {
    // Goes past the group's own count: a percentage is a single row whatever the type, and the
    // all-or-none count does not apply.
    return Constraint::numConst();
}

double pctConstraint::base() {
    if (!scenario) return 0.0;
    if (total) return scenario->getTotalBudget();
    scenarioBudget* b = scenario->getBudget(member);
    return b ? b->amount : 0.0;
}

double pctConstraint::altcost(alter* x) {
    // Uses the scenario and the member without testing them, so callers check complete first.
    return total ? scenario->totalCost(x) : x->getlev(member);
}

std::u16string pctConstraint::describe() {
    std::u16string of = total ? std::u16string(u"total budget") : nameof(member);
    return base::format(atleast() ? u"At least %g" : u"At most %g", pct) + u"% of " + of +
           u" budget must go to " + nameof(group);
}

std::u16string pctConstraint::rstr(double value) {
    return base::format(u"Pct = %g", value);
}

double pctConstraint::resultAmt(portfolio* p) {
    if (!complete() || !p) return 0.0;
    double sum = 0.0;
    for (int i = 0; i < groupsize(); ++i)
        if (chosenby(p, group->a(i), scenario)) sum += altcost(group->a(i));
    double b = base();
    // Selected costs of 30 and 20 against a budget of 200 give 25. A budget of 0 gives 0 and
    // avoids the division.
    return b > 0.0 ? 100.0 * sum / b : 0.0;
}

void pctConstraint::addrows(std::vector<solverrow>& rows, int n) {
    if (!complete()) return;
    std::vector<double> coefs(std::max(n, 0), 0.0);
    auto put = [&coefs](int column, double value) {
        if (column >= 0 && column < static_cast<int>(coefs.size())) coefs[column] = value;
    };
    // The budget's index is needed for the variants' costs; for the total budget it is not used.
    int b = total ? -1 : scenario->budgetIdx(member);
    for (int i = 0; i < groupsize(); ++i) {
        alter* x = group->a(i);
        put(x->index, altcost(x));
        if (scenario->numVariants(x) < 2) continue;
        variantSet* vs = scenario->variantSets.getSet(x);
        for (int k = 0; k < vs->count(); ++k) {
            variant* v = vs->v(k);
            // Each variant carries its own cost, which is why addAlt, with its single value for
            // all columns, does not serve here.
            if (!v->identity) put(v->itemIdx, total ? v->totCost() : v->cost(b));
        }
    }
    // The row compares amounts and not percentages: 25 percent of a budget of 200 puts 50 on the
    // right-hand side.
    addrow(rows, coefs, atleast() ? 'G' : 'L', pct * base() / 100.0);
}

bool pctConstraint::met(portfolio* p) {
    if (!complete()) return true;
    // There is no percentage of a zero budget, so the constraint counts as met whatever is
    // selected.
    if (base() == 0.0) return true;
    double s = resultAmt(p);
    return atleast() ? s >= pct : s <= pct;
}

// ---- resConstraint ----

resConstraint::resConstraint(analysis* a, int t, double amt, ::member* m, Scenario* s)
    : Constraint(a, t, s), member(m), amount(amt) {}

std::uint16_t resConstraint::isA() const {
    return cid::resConstraint;
}

void resConstraint::write(analysis* a) {
    Constraint::write(a);
    iostr& s = a->writestream;
    // Without a member the record still has its full layout, with the class id of a measure and
    // index -1.
    s << (member ? member->isA() : cid::measure) << indexof(member) << amount;
}

void resConstraint::read(analysis* a) {
    Constraint::read(a);
    iostr& s = a->readstream;
    std::uint16_t id = cid::measure; // older files mean a measure
    // The class id is in the record from file type 45 on. Before that the index follows the
    // amount's bound type directly, so reading an id would shift all that comes after.
    if (a->filetype >= 45) s >> id;
    member = storedmember(a, id, s.readint());
    s >> amount;
}

Constraint* resConstraint::dup() {
    return new resConstraint(an, type, amount, member, scenario);
}

std::u16string resConstraint::describe() {
    const char16_t* how = nullptr;
    if (type == ctype::atleastamount) how = u" must be greater than or equal to ";
    if (type == ctype::atmostamount) how = u" must be less than or equal to ";
    // A type that is not one of the two amount bounds has no wording and gives an empty text.
    if (!how) return {};
    return u"Sum of " + nameof(member) + how + base::format(u"%g", amount);
}

std::u16string resConstraint::rstr(double value) {
    return base::format(u"Sum = %g", value);
}

double resConstraint::resultAmt(portfolio* p) {
    double sum = 0.0;
    // The conditions in the loop head make the sum 0 when the constraint is incomplete or the
    // portfolio or analysis is missing.
    for (int i = 0; complete() && p && an && i < an->numalts(); ++i)
        if (chosenby(p, an->a(i), scenario)) sum += an->a(i)->getlev(member);
    return sum;
}

void resConstraint::addrows(std::vector<solverrow>& rows, int n) {
    if (!complete()) return;
    std::vector<double> coefs(std::max(n, 0), 0.0);
    for (int i = 0; an && i < an->numalts(); ++i)
        addAlt(an->a(i), coefs, an->a(i)->getlev(member));
    addrow(rows, coefs, type == ctype::atleastamount ? 'G' : 'L', amount);
}

bool resConstraint::met(portfolio* p) {
    if (!complete()) return true;
    // Takes the sum from the portfolio itself and not from resultAmt. A missing portfolio counts
    // as 0, and the amount itself satisfies either bound.
    double c = p ? p->cost(member, scenario) : 0.0;
    return type == ctype::atleastamount ? c >= amount : c <= amount;
}
