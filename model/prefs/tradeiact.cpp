/*
 * Solves a MUF's interaction constant k from one more judgement: a second tradeoff in tradeiact, a
 * probability in probiact. Each solvek reduces its data to x, which is k times the side-1 weight,
 * and fromx turns x into k and rescales the weights through wadj. The term owns its tradeoff, and
 * a status of 0 makes solvek return 0 at once.
 */
#include "model/prefs/tradeiact.h"

#include <cmath>
#include <new>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/makeobject.h"
#include "model/core/member.h"
#include "model/prefs/muf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"

namespace {

[[maybe_unused]] const bool registeredtrade =
    registerfactory(cid::tradeiact, [](analysis* a) -> QZObject* {
        // Starts with an empty tradeoff, which read then fills.
        return new (std::nothrow) tradeiact(nullptr, a);
    });
[[maybe_unused]] const bool registeredprob =
    registerfactory(cid::probiact, [](analysis* a) -> QZObject* {
        return new (std::nothrow) probiact(nullptr, a);
    });

// The utility of the MUF member standing for a side with its traded member at the level,
// under the current preference set.
double sideutility(member* mufmem, member* mem, double level) {
    member* stand = mufmem ? mufmem : mem;
    return stand->grpu(mem, level, nullptr);
}

// A MUF member's weight; 0 when the MUF does not hold it.
double weightin(muf* m, member* x) {
    double w = m->weightof(x);
    // solvek takes the 0 as a reason to give up.
    return w == -1e99 ? 0.0 : w;
}

} // namespace

// ---- tradeiact ----

tradeiact::tradeiact(trade* t, analysis* a) : trd(t ? t->dup() : new trade(a)) {
    // The term has its own copy of t, or an empty tradeoff, so the caller keeps t.
    status = 0;
}

tradeiact::~tradeiact() {
    delete trd;
}

std::uint16_t tradeiact::isA() const {
    return cid::tradeiact;
}

void tradeiact::write(analysis* a) {
    a->writestream << status;
    if (trd) {
        trd->write(a);
    } else {
        trade empty(a); // keeps the record readable
        empty.write(a);
    }
}

void tradeiact::read(analysis* a) {
    status = a->readstream.readint();
    if (!trd) trd = new trade(a);
    trd->read(a);
}

const char16_t* tradeiact::intername() {
    return u"An Additional Tradeoff";
}

// A new term of kind T holding the tradeoff (taken over).
template <class T> T* holding(trade* t) {
    auto* term = new T();
    // Frees the placeholder made by the constructor before t takes its place.
    delete term->trd;
    term->trd = t;
    return term;
}

tradeiact* tradeiact::make(trade* t) {
    return holding<tradeiact>(t);
}

interact* tradeiact::dup(muf* target) {
    if (!trd) return new interact();
    trade* copy = trd->dup();
    // The copy must be fitted to the target's goal; if its members are not under it, a plain
    // interact is returned instead.
    if (!copy->quickfixup(target)) {
        delete copy;
        return new interact();
    }
    return make(copy);
}

void tradeiact::delmember(member* m) {
    if (!trd || !m || !(trd->trdmemfor(m) || trd->trdmeas(m))) return;
    // Fetched first, because the tradeoff that holds it is deleted next.
    analysis* a = trd->owner;
    delete trd;
    trd = new trade(a);
    status = 0;
}

bool tradeiact::ready(muf* m, const char16_t* error) {
    // A tradeoff fitted to another goal is refused, since its MUF members would not belong to m.
    if (trd && m && trd->tgoal == m->mgoal && trd->mem1 && trd->mem2) return true;
    if (analysis* a = (m ? m->owneranalysis() : nullptr)) a->qzerror(error);
    return false;
}

int tradeiact::fromx(muf* m, double x, double w1) {
    double old = m->k;
    double product = 1.0;
    for (int i = 0; i < m->weights.GetItemsInContainer(); ++i)
        product *= 1 + x * m->weights.d(i) / w1;
    // With every utility at 1, 1 + k equals the product of 1 + k w over the weights. For weights
    // 0.4 and 0.4 and x = 0.5 it is 1.5 * 1.5 = 2.25, so k = 1.25 and q = 0.5 / 1.25 = 0.4, the
    // new side-1 weight.
    m->k = product - 1;
    // Such a small k counts as additive; the weights stay and the division by k is avoided.
    if (std::fabs(m->k) < 1e-4) {
        m->k = 0.0;
        return 1;
    }
    double q = x / m->k;
    if (q < 0 || q > 1) {
        // The weights are left as they are, so the k that fits them stays too.
        m->k = old;
        if (analysis* a = (m ? m->owneranalysis() : nullptr))
            a->qzerror(u"Inconsistent interactions found");
        return 0;
    }
    return m->wadj(q / w1);
}

int tradeiact::solvek(muf* m) {
    if (status == 0) return 0;
    if (!ready(m, u"second tradeoff not initialized")) return 0;
    double a = sideutility(trd->mufmem1, trd->mem1, trd->levA1);
    double b = sideutility(trd->mufmem2, trd->mem2, trd->levA2);
    double c = sideutility(trd->mufmem1, trd->mem1, trd->levB1);
    double d = sideutility(trd->mufmem2, trd->mem2, trd->levB2);
    double w1 = weightin(m, trd->mufmem1);
    double w2 = weightin(m, trd->mufmem2);
    double den = c * d - a * b;
    // When den is 0 the product terms cancel and the tradeoff says nothing about k.
    if (w1 == 0.0 || w2 == 0.0 || den == 0.0) return 0;
    double r = w2 / w1;
    // Solves (a - c) + r (b - d) = x r (c d - a b). With r = 1, a = 1, b = 0 and c = d = 0.4, x =
    // 0.2 / 0.16 = 1.25.
    double x = ((a - c) + r * (b - d)) / (den * r);
    return fromx(m, x, w1);
}

// ---- probiact ----

std::uint16_t probiact::isA() const {
    return cid::probiact;
}

const char16_t* probiact::intername() {
    return u"Probability Method";
}

tradeiact* probiact::make(trade* t) {
    return holding<probiact>(t);
}

int probiact::solvek(muf* m) {
    if (status == 0) return 0;
    if (!ready(m, u"probability data not initialized")) return 0;
    // levA1 holds the probability here, not a level.
    double p = trd->levA1;
    if (p == 0.0) return 0;
    if (p == 0.5) {
        m->k = 0.0;
        return 1;
    }
    double w1 = weightin(m, trd->mufmem1);
    double w2 = weightin(m, trd->mufmem2);
    if (w1 == 0.0 || w2 == 0.0) return 0;
    double r = w2 / w1;
    // Solves p (1 + r + x r) = 0.5 (1 + r), so p below 0.5 gives a positive x. With p = 0.4 and r
    // = 1, x = 2 * 0.1 / 0.4 = 0.5.
    double x = (1 + r) * (0.5 - p) / (p * r);
    return fromx(m, x, w1);
}

tradeiact* maketradeiact(trade* t, analysis* a) {
    return new (std::nothrow) tradeiact(t, a);
}

probiact* makeprobiact(trade* t, analysis* a) {
    return new (std::nothrow) probiact(t, a);
}
