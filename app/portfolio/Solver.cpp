/*
 * Turns a scenario into a selection of its candidate items, held as one 0/1 flag per item index in
 * a portfolio, or into a sequence of such portfolios for a sensitivity record. A run starts in
 * newPortfolio, which has the scenario number its items and adds the flags; ordering, selecting
 * and looking up items all depend on that numbering. The greedy methods and the two ordered
 * sequences then walk the indexes from orderItems and flip flags, while the budget sweep builds
 * amount lists and leaves solving them to the virtual optimizeSteps. Portfolios added to a record
 * belong to it from then on. The only state kept between calls is sweep_, the report of the last
 * budget sweep.
 */
#include "app/portfolio/Solver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/shell/UiFunctions.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/sensitivity.h"
#include "model/prefs/Group.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/variant.h"

namespace {

constexpr char16_t kNoFeasibleSolution[] = u"No feasible solution";

// Returns null for a null item or one of another class, so callers can test the result instead of
// checking the class id before the cast.
variant* asvariant(namedclass* item) {
    return item && item->isA() == cid::variant ? static_cast<variant*>(item) : nullptr;
}

alter* asalter(namedclass* item) {
    return item && item->isA() == cid::alter ? static_cast<alter*>(item) : nullptr;
}

// The non-identity variants of a set, in set order.
std::vector<variant*> formsof(variantSet* set) {
    std::vector<variant*> out;
    // The set is tested in the loop condition, so a null set gives an empty list.
    for (int i = 0; set && i < set->count(); ++i)
        if (!set->v(i)->identity) out.push_back(set->v(i));
    return out;
}

// The alternative an item stands for is excluded from the selection.
bool excluded(Scenario* s, namedclass* item) {
    return s->forced(item, 2);
}

// Replaces the amounts instead of appending: a portfolio made by dup would otherwise keep its
// predecessor's amounts in front of its own. The list is in the order of the scenario's budgets.
void setamounts(portfolio* p, const std::vector<double>& amounts) {
    p->budgetAmts.Flush();
    for (double v : amounts)
        p->budgetAmts.add(v);
}

std::vector<double> scenarioamounts(Scenario* s) {
    std::vector<double> out;
    for (int i = 0; i < s->getNumBudgets(); ++i)
        out.push_back(s->getBudget(i)->amount);
    return out;
}

// A portfolio's own cost on each budget, as its budget amounts.
void ownamounts(Scenario* s, portfolio* p) {
    std::vector<double> costs;
    for (int i = 0; i < s->getNumBudgets(); ++i)
        costs.push_back(p->cost(s->getBudget(i)->member, s));
    setamounts(p, costs);
}

// Tells the user at once and returns a result without a portfolio. The caller's half-filled
// portfolio is freed when its own result goes out of scope.
SolveResult infeasible() {
    SolveResult r;
    r.status = SolveStatus::Infeasible;
    r.message = kNoFeasibleSolution;
    ShowError(kNoFeasibleSolution);
    return r;
}

} // namespace

std::vector<double> sweepAmounts(double start, double end, double step) {
    std::vector<double> out;
    // The comparisons are negated so that a NaN, which fails every comparison, also ends in the
    // empty list.
    if (!(step > 0.0) || !(start <= end) || !std::isfinite(start) || !std::isfinite(end))
        return out;
    // Counting the steps first keeps rounding from missing the end or adding a step.
    double count = std::floor((end - start) / step + 1e-9);
    // The limit is tested while the count is still a double, before the cast to int, so a huge
    // range cannot overflow it. From 0 to 999 by 1 makes 1000 amounts and passes; up to 1000 makes
    // 1001 and gives an empty list.
    if (count + 1 > kMaxSweepSteps) return out;
    // Each amount is computed from start, so rounding does not add up from step to step. From 0 to
    // 0.3 by 0.1 the quotient is 2.9999999999999996; the 1e-9 lifts it to a count of 3, giving
    // four amounts, and min cuts the last from 0.30000000000000004 to 0.3.
    for (int k = 0; k <= static_cast<int>(count); ++k)
        out.push_back(std::min(start + k * step, end));
    return out;
}

Solver::~Solver() = default;

// A default result has status Failed and no portfolio, which is the answer for a solver without an
// optimal method.
SolveResult Solver::optimize(Scenario*, bool) {
    return {};
}

SolveResult Solver::solve(Scenario* s, bool showMessages) {
    if (!s) return {};
    // Method 0 goes through the virtual optimize, so a subclass supplies the optimal method
    // without overriding this dispatch.
    switch (s->method) {
    case 0:
        return optimize(s, showMessages);
    case 1:
        return greedyBenCost(s);
    case 2:
        return greedyIncBenCost(s);
    default:
        return {};
    }
}

std::u16string Solver::selfTest() {
    return {};
}

// Looks the code up in the table and copies its row's flags. The two flags are independent: code 5
// gives solved false and feasible true.
std::u16string Solver::statusText(bool& solved, bool& feasible, int code) {
    struct Row {
        int code;
        const char16_t* text;
        bool solved;
        bool feasible;
    };
    static const Row kTable[] = {
        {1, u"A solution was found", true, true},
        {101, u"A solution was found", true, true},
        {2, u"No feasible solution", false, false},
        {103, u"No feasible solution", false, false},
        {3, u"The objective function is unbounded", false, false},
        {5, u"Iteration limit was reached. Feasible", false, true},
        {6, u"Iteration limit was reached. Not feasible", false, false},
        {7, u"Time limit exceeded, feasible", false, true},
        {107, u"Time limit exceeded, feasible", false, true},
        {8, u"Time limit exceeded, not yet feasible", false, false},
        {12, u"User interrupted solution, feasible", false, false},
        {13, u"User interrupted solution, not yet feas.", false, false},
        {65, u"Objective function changing too slowly", false, false},
        {66, u"All remedies failed to find a better point", false, false},
        {67, u"Error in evaluating problem functions", false, false},
        {68, u"Could not allocate enough memory", false, false},
        {69, u"Attempt to re-enter Solver DLL during solution", false, false},
        {102, u"MIP solution within epgap tolerance", false, true},
        {104, u"Solution limit exceeded", false, false},
        {105, u"Node limit exceeded, feasible", false, true},
        {106, u"Node limit exceeded, not feas.", false, false},
        {108, u"Time limit exceeded, not feas.", false, false},
    };
    // Cleared first so that a code without a row leaves both flags false, whatever the caller
    // passed in.
    solved = false;
    feasible = false;
    for (const Row& row : kTable)
        if (row.code == code) {
            solved = row.solved;
            feasible = row.feasible;
            return row.text;
        }
    return u"unknown status";
}

// ---- item bookkeeping ----

void Solver::prepareItems(Scenario* s, portfolio* p) {
    // The scenario numbers its candidates (firstCol, itemIdx, fresh costs and benefits).
    std::vector<namedclass*> items = s->numberItems();
    // Flags are appended, so this must run once on a new portfolio; a second run would leave more
    // flags than items.
    for (std::size_t i = 0; i < items.size(); ++i)
        p->flags.add(0);
}

std::vector<int> Solver::orderItems(Scenario* s, bool incremental, portfolio* p) {
    // The number of items is read from the flags, so prepareItems must have run on p; without
    // flags the order is empty.
    int n = p->flags.GetItemsInContainer();
    std::vector<double> value(n);
    for (int i = 0; i < n; ++i) {
        namedclass* item = p->getitem(i, s);
        double v = !item ? 0.0 : incremental ? s->incBenCost(item) : s->benCost(item);
        // NaN would break the strict ordering that the sort requires, so it becomes minus infinity
        // and goes last. Values 2, NaN, 3, 2 give the order 2, 0, 3, 1.
        value[i] = std::isnan(v) ? -std::numeric_limits<double>::infinity() : v;
    }
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&value](int a, int b) { return value[a] > value[b]; });
    return order;
}

// The cost returned is that of the item finally put in, which in forced mode may be a variant
// instead of the alternative passed. Callers add it to their running sum.
double Solver::selectItem(Scenario* s, portfolio* p, namedclass* item, bool forced) {
    if (alter* x = asalter(item); forced && x && s->numVariants(x) > 1) {
        variantSet* set = s->variantSets.getSet(x);
        if (set && set->count() > 0 && !set->v(0)->identity) item = set->v(0);
    }
    int idx = p->getidx(item, s);
    if (idx >= 0 && idx < p->flags.GetItemsInContainer()) p->flags.set(1, idx);
    return s->totalCost(item);
}

// An unselected item costs nothing to remove, so callers can subtract the result from their sum
// without checking first.
double Solver::deselectItem(Scenario* s, portfolio* p, namedclass* item) {
    if (!p->selected(item, s)) return 0.0;
    p->flags.set(0, p->getidx(item, s));
    return s->totalCost(item);
}

// Looks at the other forms of the same alternative first, then at the exclusive groups in the
// analysis's order, and returns the first selected item found. The item itself must not be
// selected: it can be among the forms or members searched and would come back as its own rival.
namedclass* Solver::selectedRival(analysis* a, namedclass* item, portfolio* p, Scenario* s) {
    auto firstselected = [&](const std::vector<namedclass*>& list) -> namedclass* {
        for (namedclass* c : list)
            if (p->selected(c, s)) return c;
        return nullptr;
    };
    std::vector<namedclass*> forms;
    if (variant* v = asvariant(item)) {
        for (variant* f : formsof(s->variantSets.getSet(v)))
            forms.push_back(f);
        forms.push_back(v->alt);
    } else if (alter* x = asalter(item); x && s->numVariants(x) > 1) {
        for (variant* f : formsof(s->variantSets.getSet(x)))
            forms.push_back(f);
    }
    if (namedclass* r = firstselected(forms)) return r;
    for (int i = 0; a && i < a->groups.GetItemsInContainer(); ++i) {
        Group* g = a->groups.g(i);
        // Only groups that are exclusive in this scenario and hold the item can make two items
        // rivals.
        if (!s->exclusive(g) || !g->inGroup(item)) continue;
        std::unique_ptr<namedarr> members(g->allMembers(s));
        for (int k = 0; k < members->GetItemsInContainer(); ++k)
            if (p->selected(members->nc(k), s)) return members->nc(k);
    }
    return nullptr;
}

// Walks the group's members in the order sortBC returns, as indexes into the member list, and
// selects the first one available. Both lists are owned here and freed on return. The -1 works as
// a signal because callers read a negative cost as "none".
double Solver::cheapestMember(Group* g, Scenario* s, portfolio* p) {
    std::unique_ptr<namedarr> members(g->allMembers(s));
    std::unique_ptr<qzint> order(g->sortBC(members.get(), s, false, false));
    for (int k = 0; k < order->GetItemsInContainer(); ++k) {
        namedclass* m = members->nc(order->i(k));
        if (m && !p->selected(m, s) && !excluded(s, m)) return selectItem(s, p, m, false);
    }
    return -1.0;
}

// The flags are in place on return, so the result can go straight to orderItems.
std::unique_ptr<portfolio> Solver::newPortfolio(Scenario* s, const std::vector<double>* amounts) {
    auto p = std::make_unique<portfolio>(0, s->owner);
    prepareItems(s, p.get());
    setamounts(p.get(), amounts ? *amounts : scenarioamounts(s));
    return p;
}

// ---- the greedy methods ----

SolveResult Solver::greedyBenCost(Scenario* s) {
    SolveResult r;
    r.status = SolveStatus::Heuristic;
    r.chosen = newPortfolio(s, nullptr);
    double total = s->getTotalBudget();
    // Leaves before the walk, since items that cost nothing would otherwise still fit into a
    // budget of 0.
    if (total == 0.0) return r;
    double sum = 0.0;
    for (int i : orderItems(s, false, r.chosen.get())) {
        double c = s->totalCost(r.chosen->getitem(i, s));
        // With a total of 10 and costs 4, 5, 3, 1 in order, the first two make 9, the third would
        // make 12, and the walk stops without trying the last.
        if (sum + c > total) break; // the first misfit ends the walk
        r.chosen->flags.set(1, i);
        sum += c;
    }
    return r;
}

SolveResult Solver::greedyIncBenCost(Scenario* s) {
    SolveResult r;
    r.status = SolveStatus::Heuristic;
    r.chosen = newPortfolio(s, nullptr);
    portfolio* p = r.chosen.get();
    analysis* a = s->owner;
    double total = s->getTotalBudget();
    std::vector<int> order = orderItems(s, true, p);
    // Forced items and group picks come first, whatever the budget; only then is the budget
    // judged.
    double sum = 0.0;
    // Forced mode lets selectItem put in the leading variant, and the sum takes the cost of that
    // form.
    for (int i = 0; a && i < a->numalts(); ++i)
        if (s->forced(a->a(i), 1)) sum += selectItem(s, p, a->a(i), true);
    for (int i = 0; a && i < a->groups.GetItemsInContainer(); ++i) {
        Group* g = a->groups.g(i);
        // A group already served by a forced alternative, or by the pick for an earlier group,
        // needs no further member.
        if (!s->mustPick(g) || g->numSelected(p, s) != 0) continue;
        double c = cheapestMember(g, s, p);
        if (c < 0.0) return infeasible();
        sum += c;
    }
    if (sum > total) return infeasible();
    // With a budget of 0 the obligatory picks are kept, provided they passed the test above, and
    // nothing is added to them.
    if (total == 0.0) return r;
    for (int i : order) {
        namedclass* item = p->getitem(i, s);
        // The order covers all items, including those put in above, so flagged ones are skipped to
        // keep their cost from being counted twice.
        if (!item || p->flags.i(i) != 0 || excluded(s, item)) continue;
        namedclass* rival = selectedRival(a, item, p, s);
        // A rival of equal benefit stays, so a swap always raises the benefit.
        if (rival && s->benefit(rival) >= s->benefit(item)) continue;
        // Only the extra cost over the rival has to fit. With 8 spent of 10, an item of 5
        // replacing a rival of 3 adds 2 and just fits. The rival is taken out only after the test,
        // so a misfit ends the walk with the selection intact.
        double c = s->totalCost(item) - (rival ? s->totalCost(rival) : 0.0);
        if (sum + c > total) break;
        if (rival) sum -= deselectItem(s, p, rival);
        sum += selectItem(s, p, item, false);
    }
    return r;
}

// ---- sequences ----

void Solver::computeSequence(Scenario* s, sensitivity* record) {
    if (!s || !record) return;
    switch (record->frontiermethod) {
    case 0:
        budgetSweep(s, record);
        break;
    case 1:
        benCostSequence(s, record);
        break;
    case 2:
        orderOfBuySequence(s, record);
        break;
    default:
        break;
    }
}

void Solver::budgetSweep(Scenario* s, sensitivity* record) {
    record->portfolios.Flush();
    // Reset before the early return, so lastSweep never shows figures of an earlier run. A
    // subclass's optimizeSteps may fill in the cancelled and error fields later.
    sweep_ = {};
    std::vector<double> swept =
        sweepAmounts(record->startamount, record->endamount, record->increment);
    int n = s->getNumBudgets();
    if (swept.empty() || n == 0) return;
    sweep_.steps = static_cast<int>(swept.size());
    std::vector<double> base = scenarioamounts(s);
    double total = 0.0;
    for (double v : base)
        total += v;
    // A negative index spreads each swept amount over all budgets in proportion to their present
    // amounts: 30 and 10 swept to 20 become 15 and 5. If they total 0, each gets an equal share.
    // Otherwise only the budget at that index takes the swept amount and the others keep theirs.
    int only = record->budgetindex;
    std::vector<std::vector<double>> steps;
    for (double v : swept) {
        std::vector<double> amounts = base;
        for (int i = 0; i < n; ++i)
            if (only < 0)
                amounts[i] = (total > 0.0 ? base[i] / total : 1.0 / n) * v;
            else if (i == only)
                amounts[i] = v;
        steps.push_back(amounts);
    }
    portfolio* last = nullptr;
    for (std::unique_ptr<portfolio>& p : optimizeSteps(s, steps, swept)) {
        // Counted before the duplicate test, so a step that repeats its neighbour still counts as
        // proven.
        if (p) ++sweep_.proven;
        // Compared only with the last portfolio kept, so a selection that returns after a
        // different one is listed again. Skipped portfolios are freed with the vector.
        if (!p || (last && p->isEqualP(last, s))) continue;
        last = p.get();
        record->portfolios.add(p.release());
    }
}

std::vector<std::unique_ptr<portfolio>> Solver::optimizeSteps(
    Scenario*, const std::vector<std::vector<double>>& amounts, const std::vector<double>&) {
    // One null per step keeps the answers aligned with the amounts; a sweep then reports its
    // steps, none proven, and an empty list.
    return std::vector<std::unique_ptr<portfolio>>(amounts.size());
}

// Starts from an empty selection and adds one item per portfolio, so n items give n + 1
// portfolios. Neither the budget, rivals nor exclusions are looked at.
void Solver::benCostSequence(Scenario* s, sensitivity* record) {
    record->portfolios.Flush();
    std::vector<double> zero(s->getNumBudgets(), 0.0);
    std::unique_ptr<portfolio> first = newPortfolio(s, &zero);
    std::vector<int> order = orderItems(s, false, first.get());
    // The raw pointer is taken before release hands the portfolio to the record, where it remains
    // the base for the next dup.
    portfolio* prev = first.get();
    record->portfolios.add(first.release());
    for (std::size_t k = 0; k < order.size(); ++k) {
        portfolio* q = prev->dup();
        q->index = static_cast<int>(k);
        q->fixname();
        q->flags.set(1, order[k]);
        ownamounts(s, q);
        record->portfolios.add(q);
        prev = q;
    }
}

// Follows the same picks and swaps as greedyIncBenCost but without a budget limit, recording a
// portfolio after each purchase. An item that is passed over adds no portfolio.
void Solver::orderOfBuySequence(Scenario* s, sensitivity* record) {
    record->portfolios.Flush();
    analysis* a = s->owner;
    std::unique_ptr<portfolio> first = newPortfolio(s, nullptr);
    portfolio* p = first.get();
    for (int i = 0; a && i < a->numalts(); ++i)
        if (s->forced(a->a(i), 1)) selectItem(s, p, a->a(i), true);
    for (int i = 0; a && i < a->groups.GetItemsInContainer(); ++i) {
        Group* g = a->groups.g(i);
        // The result is ignored: a group with no available member stays unserved here, where
        // greedyIncBenCost would give up.
        if (s->mustPick(g) && g->numSelected(p, s) == 0) cheapestMember(g, s, p);
    }
    ownamounts(s, p);
    std::vector<int> order = orderItems(s, true, p);
    record->portfolios.add(first.release());
    int number = 1;
    for (int i : order) {
        namedclass* item = p->getitem(i, s);
        if (!item || p->selected(item, s) || excluded(s, item)) continue;
        namedclass* rival = selectedRival(a, item, p, s);
        if (rival && s->benefit(rival) >= s->benefit(item)) continue;
        // The swap is made on the copy, because p is already in the record and must keep showing
        // the state before this purchase.
        portfolio* q = p->dup();
        q->index = number++;
        q->fixname();
        if (rival) deselectItem(s, q, rival);
        selectItem(s, q, item, false);
        ownamounts(s, q);
        record->portfolios.add(q);
        // The next item is judged against the newest selection, so an item bought here can later
        // be the rival that is replaced.
        p = q;
    }
}
