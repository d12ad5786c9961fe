/*
 * Derives the weights of a MUF's members from tradeoffs between pairs of them; addmuf computes the
 * first ratio from a tradeoff's levels, while ratiomuf stores ratios directly. solvek checks the
 * first tradeoff and hands its ratio to solvefrom, which fixes two weights and has the others
 * worked out from them. The tradeoffs form a graph over the members, which chktrds clears of
 * cycles and cantreach and linkmeas search. copydata takes over another MUF's weights by way of
 * the tradeoffs they imply. The analysis carries shared state between these steps: the
 * impliedtrades flag and the linktrades list that a search fills.
 */
#include "model/prefs/addmuf.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/makeobject.h"
#include "model/core/qzint.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/interact.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"

namespace {

[[maybe_unused]] const bool registeredadd =
    registerfactory(cid::addmuf, [](analysis* a) -> QZObject* {
        // The goal is not known at this point; the set is the one being read, or null without an
        // analysis.
        return new (std::nothrow) addmuf(nullptr, a ? a->readingset : nullptr);
    });
[[maybe_unused]] const bool registeredratio =
    registerfactory(cid::ratiomuf, [](analysis* a) -> QZObject* {
        return new (std::nothrow) ratiomuf(nullptr, a ? a->readingset : nullptr);
    });

// The other MUF member of a tradeoff that involves m.
member* othermufmem(trade* t, member* m) {
    // For an m in neither place this answers mufmem1, so the caller must first check that the
    // tradeoff involves m.
    return t->mufmem1 == m ? t->mufmem2 : t->mufmem1;
}

// The first tradeoff must link two members of the MUF for the chain to start from it.
bool usablefirst(addmuf* m) {
    trade* t = m->trades.tr(0);
    // position is negative for a member outside the MUF, and solvefrom uses the positions as
    // weight indexes without a check.
    return t && m->position(t->mufmem1) >= 0 && m->position(t->mufmem2) >= 0;
}

// Stores a list as the analysis' linking tradeoffs for as long as it lives, then puts back
// whatever was there.
class linkinglist {
public:
    explicit linkinglist(analysis* a) : owner(a), saved(a ? a->linktrades : nullptr) {
        // The list only borrows tradeoffs that the MUF holds; an owning list would delete them
        // when it goes.
        list.SetOwnsElements(false);
        if (owner) owner->linktrades = &list;
    }
    ~linkinglist() {
        if (owner) owner->linktrades = saved;
    }
    // The analysis holds the address of this object's list, so a copy would put the saved list
    // back too early or twice.
    linkinglist(const linkinglist&) = delete;
    linkinglist& operator=(const linkinglist&) = delete;

    tradearr list;

private:
    analysis* owner;
    tradearr* saved;
};

// The tradeoff of the cycle the user picked, or null. The pick travels in the assessment state,
// which the application's windows keep their own steps in: it is put back, so that a later
// Weights command does not take the pick for a step of its own.
trade* pickedtrade(analysis* a, tradearr& cycle) {
    if (!a) return nullptr;
    const std::int32_t state = a->assessstate;
    // The position of the pick is taken from assessstate, so it must be read before the state is
    // restored. An answer other than 1 means no pick.
    trade* picked = a->getdelname() == 1 ? cycle.tr(a->assessstate) : nullptr;
    a->assessstate = state;
    return picked;
}

} // namespace

// ---- addmuf ----

addmuf::addmuf(goal* g, tradeset* t) : muf(g, t) {
    allowreps = 1;
}

addmuf::~addmuf() = default;

std::uint16_t addmuf::isA() const {
    return cid::addmuf;
}

void addmuf::write(analysis* a) {
    muf::write(a);
    trades.arrwrite(1, a);
}

void addmuf::read(analysis* a) {
    muf::read(a);
    trades.Flush();
    std::uint16_t id;
    // The id is read past and not used, as the array's type is fixed.
    a->readstream >> id;
    trades.arrread(1, a);
}

// Copies are appended; tradeoffs the target already holds stay.
void addmuf::duptrades(addmuf* target) {
    for (int i = 0; i < trades.GetItemsInContainer(); ++i)
        target->trades.add(trades.tr(i)->dup());
}

muf* addmuf::dup() {
    auto* d = new addmuf(mgoal, prefset);
    d->copy(this);
    duptrades(d);
    return d;
}

muf* addmuf::fresh(goal* g, tradeset* t) {
    return new addmuf(g, t);
}

// Gives the first tradeoff's second member weight 1 and its first member the ratio, so a ratio of
// 3 starts from weights 3 and 1. The caller must have checked usablefirst. When the weights turn
// out invalid it returns false and does not set solved.
bool addmuf::solvefrom(double ratio, bool propagate) {
    trade* t = trades.tr(0);
    int a = position(t->mufmem1);
    int b = position(t->mufmem2);
    weights.set(1.0, b);
    weights.set(ratio, a);
    if (propagate) {
        findrest();
        // This has to come before renorm, so that a weight still unknown after findrest does not
        // count in the total.
        zeroout();
        renorm();
        iact->solvek(this);
    }
    checkneg();
    if (invalid) return false;
    solved = 1;
    return true;
}

void addmuf::solvek() {
    k = 0.0;
    if (status == 0 || !usablefirst(this)) {
        // calcmuf left every weight unknown (-1e99); the defaults must not count them.
        zeroout();
        setdefault();
        return;
    }
    double ratio = trades.tr(0)->calcratio(this);
    // A negative ratio is not carried to the other members; it stays in the weights for checkneg
    // to judge.
    solvefrom(ratio, ratio >= 0);
}

void addmuf::takeimplied(muf* src) {
    // The source must not be this MUF, whose tradeoffs would be lost here; both copydata methods
    // rule that out.
    trades.Flush();
    // The flag must be up before createtrades runs: with it down, a source with an incomplete set
    // would hand over copies of that set instead of the tradeoffs its weights imply.
    if (analysis* a = owneranalysis()) a->impliedtrades = true;
    // A ratio MUF's own entries hold ratios in place of levels: a tradeoff MUF would read them
    // as levels and lose the weights, so it takes the tradeoffs the weights imply.
    if (src->isA() == cid::ratiomuf && isA() == cid::addmuf)
        src->muf::createtrades(&trades);
    else
        src->createtrades(&trades);
}

void addmuf::copydata(muf* src) {
    if (!src || src == this) return;
    allowreps = src->allowreps;
    muf::copydata(src);
    if (src->status > 0) takeimplied(src);
    // Copied last because createtrades on a tradeoff MUF recounts the source's status.
    status = src->status;
}

const char16_t* addmuf::mufname() {
    return u"tradeoffs";
}

void addmuf::gettrades(tradearr* list) {
    if (!list) return;
    for (int i = 0; i < trades.GetItemsInContainer(); ++i)
        list->add(trades.tr(i)->dup());
}

void addmuf::createtrades(tradearr* list) {
    // Counted afresh because tradeoffs can change without the status following, as when chktrds1
    // deletes one.
    setstat();
    analysis* a = owneranalysis();
    if (a && a->impliedtrades && status < 2)
        muf::createtrades(list);
    else
        gettrades(list);
}

// Status 0 means no tradeoffs, 2 one fewer than the weights and 1 any other number: with 4
// weights, 2 tradeoffs give 1 and 3 give 2. Only the number counts, not whether they link all the
// members.
int addmuf::setstat() {
    int n = trades.GetItemsInContainer();
    if (n == 0)
        status = 0;
    else
        status = n == weights.GetItemsInContainer() - 1 ? 2 : 1;
    return status;
}

void addmuf::addmember(member* m, double w) {
    muf::addmember(m, w);
    // One more member needs one more tradeoff, so a complete set is complete no longer.
    if (status == 2) status = 1;
}

void addmuf::delmember(member* m) {
    // A ratio MUF keeps its tradeoffs through the set's reallocation: they must not outlive
    // the member they point to.
    trades.del(m);
    muf::delmember(m);
}

void addmuf::chktrds() {
    if (status == 0 || trades.GetItemsInContainer() < 2) return;
    analysis* a = owneranalysis();
    if (!a) return;
    // The flag starts down so that the first cycle brings up the message; it is then raised, and
    // further cycles in the same run are handled without it. It stays up when a tradeoff was
    // deleted, which lets createtrades fill an incomplete set from the weights.
    a->impliedtrades = false;
    while (chktrds1())
        a->impliedtrades = true;
}

// One pass over the tradeoffs that grows trees of linked members; a tradeoff whose two
// members are linked already closes a cycle when a chain without it links them too.
bool addmuf::chktrds1() {
    analysis* a = owneranalysis();
    int nt = trades.GetItemsInContainer();
    int nm = members.GetItemsInContainer();
    // An entry is -1 until a tradeoff links the member. The extra last slot is shared by members
    // outside the MUF, so a negative position is never used as an index.
    std::vector<int> linkedby(nm + 1, -1);
    std::vector<bool> taken(nt, false);
    int c = 0;
    auto slot = [&](member* m) {
        int p = position(m);
        return p < 0 ? nm : p;
    };
    for (;;) {
        bool grew = false;
        for (int i = 0; i < nt; ++i) {
            if (taken[i]) continue;
            trade* t = trades.tr(i);
            int p = slot(t->mufmem1);
            int q = slot(t->mufmem2);
            // Trees grow only from mufmem1 to mufmem2; a tradeoff linked just by its second member
            // waits and may start a tree below.
            if (linkedby[p] < 0) continue;
            if (linkedby[q] < 0) {
                linkedby[q] = i;
                taken[i] = true;
                grew = true;
                if (++c == nt) return false;
                continue;
            }
            linkinglist cycle(a);
            // The two members may belong to different trees, so a chain that leaves t out has to
            // prove the cycle. The list stays empty when both members are the same or there is no
            // analysis to collect through, and t is then passed over. With A-B, B-C and A-C, the
            // first two link all three members, and A-C finds the chain B-C, A-B.
            if (!linkmeas(t->mufmem1, t->mufmem2, t) || cycle.list.GetItemsInContainer() == 0)
                continue;
            cycle.list.Add(t);
            if (a && !a->impliedtrades) a->qzerror(u"Redundant tradeoffs found. Please delete one");
            // Without a pick, the tradeoff that closed the cycle is the one deleted.
            trade* victim = t;
            if (trade* picked = pickedtrade(a, cycle.list)) victim = picked;
            trades.delnamed(victim);
            return true;
        }
        if (grew) continue;
        // Nothing grew, so the first tradeoff not yet taken starts a new tree with both its
        // members. The first round always ends here, as no member is linked yet.
        int next = static_cast<int>(std::find(taken.begin(), taken.end(), false) - taken.begin());
        if (next >= nt) return false;
        if (++c == nt) return false;
        trade* t = trades.tr(next);
        linkedby[slot(t->mufmem1)] = next;
        linkedby[slot(t->mufmem2)] = next;
        taken[next] = true;
    }
}

void addmuf::setnum(int n, int op) {
    muf::setnum(n, op);
    for (int i = 0; i < trades.GetItemsInContainer(); ++i) {
        trade* t = trades.tr(i);
        if (op != 0) {
            t->setnum(n, op);
        } else if (t->isgrp()) {
            t->setnum(0, respcode::select);
            // A group tradeoff is replaced by a plain one at the same place with the same index,
            // which keeps the list order and so the tradeoff that solvek starts from.
            auto* plain = new trade(t->owner);
            plain->copynew(*t);
            plain->index = t->index;
            trades.set(plain, i);
        }
    }
}

trade* addmuf::matchtrade(member* m1, member* m2) {
    for (int i = 0; i < trades.GetItemsInContainer(); ++i) {
        trade* t = trades.tr(i);
        // A null m2 matches the first tradeoff that involves m1.
        if (t->trdmemfor(m1) && (!m2 || t->trdmemfor(m2))) return t;
    }
    return nullptr;
}

memberarr* addmuf::cantreach(member* m) {
    int n = members.GetItemsInContainer();
    std::vector<bool> linked(n + 1, false);
    auto slot = [&](member* x) {
        int p = position(x);
        return p < 0 ? n : p;
    };
    // Members outside the list share the last slot; only m may be one of them.
    std::vector<member*> outside{m};
    auto islinked = [&](member* x) {
        int p = position(x);
        if (p >= 0) return static_cast<bool>(linked[p]);
        return std::find(outside.begin(), outside.end(), x) != outside.end();
    };
    if (position(m) >= 0) linked[slot(m)] = true;
    // Passes repeat until one adds nothing, since a tradeoff may stand before the one that links
    // it. From A with B-C listed before A-B, the first pass reaches B, the second C, and the third
    // ends the loop.
    for (bool grew = true; grew;) {
        grew = false;
        for (int i = 0; i < trades.GetItemsInContainer(); ++i) {
            trade* t = trades.tr(i);
            bool in1 = islinked(t->mufmem1);
            bool in2 = islinked(t->mufmem2);
            if (in1 == in2) continue;
            member* joining = in1 ? t->mufmem2 : t->mufmem1;
            if (position(joining) >= 0)
                linked[slot(joining)] = true;
            else
                outside.push_back(joining);
            grew = true;
        }
    }
    // The new array passes to the caller; it is empty when every member can be reached.
    auto* out = new memberarr();
    for (int i = 0; i < n; ++i)
        if (!linked[i]) out->add(members.mem(i));
    return out;
}

int addmuf::linkmeas(member* m1, member* m2, trade* t) {
    // Equal members count as linked with nothing added to the linking list, which chktrds1 tells
    // apart by the empty list.
    if (m1 == m2) return 1;
    qzint marks;
    // One mark more than there are members: the last is for members outside the MUF.
    for (int i = 0; i <= members.GetItemsInContainer(); ++i)
        marks.add(0);
    return linkmeas1(m1, m2, t, &marks);
}

int addmuf::linkmeas1(member* m1, member* m2, trade* t, qzint* marks) {
    analysis* a = owneranalysis();
    int n = members.GetItemsInContainer();
    auto slot = [&](member* x) {
        int p = position(x);
        return p < 0 ? n : p;
    };
    // A direct tradeoff is looked for before any detour. t is left out throughout, so a search can
    // ask whether its members are linked without it; a null t leaves out none.
    for (int i = 0; i < trades.GetItemsInContainer(); ++i) {
        trade* t2 = trades.tr(i);
        if (t2 != t && t2->trdmemfor(m1) && t2->trdmemfor(m2)) {
            if (a && a->linktrades) a->linktrades->Add(t2);
            return 1;
        }
    }
    marks->set(1, slot(m1));
    for (int i = 0; i < trades.GetItemsInContainer(); ++i) {
        trade* t3 = trades.tr(i);
        if (t3 == t || !t3->trdmemfor(m1)) continue;
        member* o = othermufmem(t3, m1);
        // Marks are not taken back after a failed branch, as a member that did not lead to m2 need
        // not be tried again. They also keep the recursion from running round a cycle.
        if (marks->i(slot(o))) continue;
        marks->set(1, slot(o));
        if (linkmeas1(o, m2, t, marks)) {
            // Added on the way back, so the list runs from m2 towards m1: for A to C through B it
            // holds B-C, then A-B.
            if (a && a->linktrades) a->linktrades->Add(t3);
            return 1;
        }
    }
    return 0;
}

// ---- ratiomuf ----

ratiomuf::ratiomuf(goal* g, tradeset* t) : addmuf(g, t) {
    allowreps = 1;
}

std::uint16_t ratiomuf::isA() const {
    return cid::ratiomuf;
}

void ratiomuf::write(analysis* a) {
    addmuf::write(a);
}

void ratiomuf::read(analysis* a) {
    addmuf::read(a);
}

muf* ratiomuf::dup() {
    auto* d = new ratiomuf(mgoal, prefset);
    d->copy(this);
    duptrades(d);
    return d;
}

muf* ratiomuf::fresh(goal* g, tradeset* t) {
    return new ratiomuf(g, t);
}

void ratiomuf::solvek() {
    if (status == 0 || !usablefirst(this)) {
        zeroout();
        setdefault();
        return;
    }
    // levA1 holds the weight of mufmem1 over that of mufmem2 here, so no ratio has to be computed
    // from levels.
    solvefrom(trades.tr(0)->levA1, true);
}

void ratiomuf::copydata(muf* src) {
    if (!src || src == this) return;
    allowreps = src->allowreps;
    // A source without tradeoffs changes nothing but allowreps, so the weights already here
    // survive.
    if (src->status <= 0) return;
    muf::copydata(src);
    takeimplied(src);
    for (int i = 0; i < trades.GetItemsInContainer(); ++i) {
        trade* t = trades.tr(i);
        // These weights are the source's, copied by muf::copydata above, so the ratios can only be
        // set after it.
        double wa = weightof(t->mufmem1);
        double wb = weightof(t->mufmem2);
        // Weights 0.6 and 0.2 give a ratio of 3. A second weight of 0 cannot divide: 0.4 over 0
        // becomes 1e99, and 0 over 0 counts as equal, 1.
        if (wb > 0)
            t->levA1 = wa / wb;
        else
            t->levA1 = wa != 0 ? 1e99 : 1.0;
    }
    status = 2;
}

const char16_t* ratiomuf::mufname() {
    return u"pairwise weight ratios";
}

// Returns null when the object cannot be allocated, so the caller must test the result.
addmuf* makeaddmuf(goal* g, tradeset* t) {
    return new (std::nothrow) addmuf(g, t);
}

ratiomuf* makeratiomuf(goal* g, tradeset* t) {
    return new (std::nothrow) ratiomuf(g, t);
}
