/*
 * Keeps a list of alternatives that it refers to but does not own, stores it in the analysis file,
 * and answers questions about it for a scenario or a portfolio. Candidate ordering runs in a
 * chain: allMembers expands the alternatives into candidates, sortBC ranks them as positions in
 * that list, and comesBefore walks the ranking. The costs, benefits and ratios come from the
 * Scenario, while the portfolio decides what counts as selected. The sums start at zero and stay
 * there when the member, scenario or portfolio they need is null.
 */
#include "model/prefs/Group.h"

#include <memory>
#include <new>
#include <vector>

#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/makeobject.h"
#include "model/core/qzint.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/variant.h"

namespace {

// Built outside the analysis and then given to it: the record read replaces the name, so a
// placeholder need not be made unique.
[[maybe_unused]] const bool registeredgroup = registerfactory(cid::Group, [](analysis* a) -> QZObject* {
    auto* g = new (std::nothrow) Group(0, nullptr);
    if (g) g->owner = a;
    return g;
});

} // namespace

Group::Group(int n, analysis* a) : namedclass(a) {
    // The same alternatives can sit in several groups, as dup and copy share the pointers, so the
    // list must not delete them.
    alts.SetOwnsElements(false);
    index = n;
    setname(u"New Group");
    setid(base::format(u"%d", n).c_str());
    uname(true);
}

Group::~Group() = default;

std::uint16_t Group::isA() const {
    return cid::Group;
}

void Group::write(analysis* a) {
    namedclass::write(a);
    alts.arrwrite(3, a);
    a->writestream << std::int32_t(hidden ? 1 : 0);
}

void Group::read(analysis* a) {
    namedclass::read(a);
    uname(true);
    alts.Flush();
    std::uint16_t id;
    // The list's record starts with a 16-bit value that must be taken off the stream before
    // arrread; it is not used here.
    a->readstream >> id;
    alts.arrread(3, a);
    // The file type is tested first so that nothing is read below 48, where hidden becomes false;
    // reading there would shift everything that follows in the stream.
    hidden = a->filetype >= 48 && a->readstream.readint() != 0;
}

namedarr* Group::getnamarr() {
    return owner ? &owner->groups : nullptr;
}

Group* Group::dup() {
    auto* copy = new Group(index, owner);
    // Replaces the placeholder name the constructor has just given the copy.
    copy->copynamed(*this, true);
    for (int i = 0; i < alts.GetItemsInContainer(); ++i)
        copy->alts.Add(alts.a(i));
    copy->hidden = hidden;
    return copy;
}

void Group::copy(Group* other) {
    copynamed(*other, true);
    alts.Flush();
    for (int i = 0; i < other->alts.GetItemsInContainer(); ++i)
        alts.Add(other->alts.a(i));
}

void Group::del(alter* x) {
    alts.Remove(x);
}

alter* Group::a(int i) {
    return alts.a(i);
}

bool Group::inGroup(namedclass* item) {
    // A variant is looked up through its alternative, so it counts as in the group even if
    // allMembers would not list it.
    alter* x = candidatealt(item);
    return x && alts.Find(x) >= 0;
}

double Group::u(member* m) {
    if (!m && owner) {
        Scenario* s = owner->scen(owner->curscen);
        m = s && s->benefitMember ? s->benefitMember : owner->g(0);
    }
    double sum = 0.0;
    for (int i = 0; m && i < alts.GetItemsInContainer(); ++i)
        if (alter* x = alts.a(i); x && x->groupflag) sum += m->u(x, nullptr, nullptr);
    return sum;
}

double Group::lev(member* m) {
    double sum = 0.0;
    for (int i = 0; m && i < alts.GetItemsInContainer(); ++i)
        if (alter* x = alts.a(i); x && x->groupflag) sum += x->getlev(m);
    return sum;
}

namedarr* Group::allMembers(Scenario* s) {
    auto* list = new namedarr();
    list->SetOwnsElements(false);
    for (int i = 0; i < alts.GetItemsInContainer(); ++i) {
        alter* x = alts.a(i);
        list->Add(x);
        variantSet* set = s && s->numVariants(x) > 1 ? s->variantSets.getSet(x) : nullptr;
        // The identity variant is skipped because the alternative itself is already in the list.
        for (int k = 0; set && k < set->count(); ++k)
            if (!set->v(k)->identity) list->Add(set->v(k));
    }
    return list;
}

namespace {

// The value sortBC orders an item by.
double sortvalue(Scenario* s, namedclass* item, bool incremental, bool ratio) {
    if (ratio) return incremental ? s->incBenCost(item) : s->benCost(item);
    return incremental ? s->incTotalCost(item) : s->totalCost(item);
}

} // namespace

// A selection sort over values computed once up front. The result holds positions, not items:
// total costs 5, 3, 3 give 1, 2, 0. The caller must keep the list unchanged while using them and
// delete the result.
qzint* Group::sortBC(namedarr* list, Scenario* s, bool incremental, bool ratio) {
    auto* order = new qzint();
    int n = list && s ? list->GetItemsInContainer() : 0;
    std::vector<double> values(n);
    for (int j = 0; j < n; ++j)
        values[j] = sortvalue(s, list->nc(j), incremental, ratio);
    std::vector<bool> used(n, false);
    for (int pass = 0; pass < n; ++pass) {
        double best = ratio ? -1e99 : 1e99;
        int chosen = -1;
        for (int j = 0; j < n; ++j) {
            if (used[j]) continue;
            // The strict comparison lets the earlier of two equal items win.
            if (ratio ? values[j] > best : values[j] < best) {
                best = values[j];
                chosen = j;
            }
        }
        // An item no start value beats (a ratio of -1e99, a cost of 1e99, not a number) still
        // gets its place, the first one left.
        if (chosen < 0)
            for (int j = 0; j < n && chosen < 0; ++j)
                if (!used[j]) chosen = j;
        used[chosen] = true;
        order->add(chosen);
    }
    return order;
}

namedclass* Group::comesBefore(namedclass* item, Scenario* s) {
    if (!s || !inGroup(item)) return nullptr;
    std::unique_ptr<namedarr> all(allMembers(s));
    std::unique_ptr<qzint> order(sortBC(all.get(), s, false, false));
    int n = order->GetItemsInContainer();
    int p = -1;
    for (int q = 0; q < n && p < 0; ++q)
        if (all->nc(order->i(q)) == item) p = q;
    // Reached when inGroup accepted a variant that allMembers left out, such as an identity
    // variant.
    if (p < 0) return nullptr;
    double r = s->benCost(item);
    namedclass* answer = nullptr;
    // Walks from the item towards the cheapest and overwrites the answer, so the last match is the
    // cheapest. With ratios 1.5, 2.0, 1.2 in cost order and the third item asked for, the second
    // matches first, then the first replaces it and is returned.
    for (int q = p; q >= 0; --q) {
        namedclass* other = all->nc(order->i(q));
        if (s->benCost(other) > r) answer = other;
    }
    // This can return the item itself when it is the cheapest candidate.
    if (!answer && s->mustPick(this) && n > 0) answer = all->nc(order->i(0));
    return answer;
}

int Group::numSelected(portfolio* p, Scenario* s) {
    int n = 0;
    for (int i = 0; p && i < alts.GetItemsInContainer(); ++i)
        if (p->selected(alts.a(i), s)) ++n;
    return n;
}

double Group::totCost(Scenario* s) {
    double sum = 0.0;
    for (int i = 0; s && i < alts.GetItemsInContainer(); ++i)
        sum += s->totalCost(alts.a(i));
    return sum;
}

// Unlike numSelected, this also counts an alternative that is present only through a variant, at
// that variant's cost.
double Group::selectedCost(portfolio* p, Scenario* s) {
    double sum = 0.0;
    for (int i = 0; p && s && i < alts.GetItemsInContainer(); ++i)
        if (namedclass* x = p->includedVariant(alts.a(i), s)) sum += s->totalCost(x);
    return sum;
}

double Group::selectedBenefit(portfolio* p, Scenario* s) {
    double sum = 0.0;
    for (int i = 0; p && s && i < alts.GetItemsInContainer(); ++i)
        if (namedclass* x = p->includedVariant(alts.a(i), s)) sum += s->benefit(x);
    return sum;
}
