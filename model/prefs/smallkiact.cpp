/*
 * Fits a MUF's weights to the scaling constant kval set for one member. solvek asks the MUF to
 * adjust its weights by a single factor, except on an additive MUF, where solveadditive iterates k
 * and the weights together. For the clipboard, recordunique swaps the member pointer for its
 * unique number and dup then finds the pasted member by that number, so recordunique has to come
 * first.
 */
#include "model/prefs/smallkiact.h"

#include <cmath>
#include <new>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/makeobject.h"
#include "model/core/member.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/representatives.h"
#include "model/prefs/tradeset.h"

namespace {

[[maybe_unused]] const bool registeredsmallkiact = registerfactory(
    cid::smallkiact, [](analysis*) -> QZObject* { return new (std::nothrow) smallkiact(); });

constexpr int kMaxPasses = 1000;

void report(muf* m, const char16_t* text) {
    if (analysis* a = (m ? m->owneranalysis() : nullptr)) a->qzerror(text);
}

} // namespace

smallkiact::smallkiact(::member* m, double k) : member(m), kval(k) {
    status = 0;
}

std::uint16_t smallkiact::isA() const {
    return cid::smallkiact;
}

void smallkiact::write(analysis* a) {
    iostr& s = a->writestream;
    s << status;
    // Both branches write the same fields, since read takes an id, an index and a constant whether
    // or not there is a member.
    if (member)
        s << member->isA() << member->index << kval;
    else
        s << cid::measure << std::int32_t(-1) << 0.0;
}

void smallkiact::read(analysis* a) {
    iostr& s = a->readstream;
    status = s.readint();
    member = s.setmember();
    s >> kval;
}

const char16_t* smallkiact::intername() {
    return u"Set a Small k";
}

int smallkiact::solvek(muf* m) {
    if (!member || !m) return 0;
    int i = m->position(member);
    if (i < 0) return 0;
    if (m->isA() == cid::addmuf) return solveadditive(m, i);
    double w = m->weights.d(i);
    if (w == 0.0) return 0;
    // The ratio of the wanted constant to the present weight: a kval of 0.2 and a weight of 0.5
    // give 0.4. A weight of 0 has no such ratio and was turned away above.
    return m->wadj(kval / w);
}

// On an additive MUF the member's scaling constant fixes one weight, the tradeoffs the others;
// k and the weights are iterated until k settles.
int smallkiact::solveadditive(muf* m, int i) {
    if (!static_cast<addmuf*>(m)->matchtrade(member, nullptr)) {
        report(m, u"solvek: couldn't find original tradeoff");
        return 0;
    }
    int n = m->weights.GetItemsInContainer();
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        // Only the member's own weight is known, entered multiplied by k; -1e99 marks those
        // findrest has to fill in. Dividing by k afterwards undoes the scaling: 0.3 with k = 2
        // goes in as 0.6 and returns to 0.3.
        for (int j = 0; j < n; ++j)
            m->weights.set(j == i ? (m->k != 0.0 ? kval * m->k : kval) : -1e99, j);
        m->findrest();
        m->zeroout();
        if (m->k != 0.0)
            for (int j = 0; j < n; ++j)
                m->weights.set(m->weights.d(j) / m->k, j);
        double old = m->k;
        m->computek();
        // Settled when a pass moves k by less than 1e-6; a k within 1e-4 of 0 is then taken as
        // exactly 0.
        if (std::fabs(old - m->k) < 1e-6) {
            if (std::fabs(m->k) < 1e-4) m->k = 0.0;
            return 1;
        }
    }
    report(m, u"Could not compute MUF. Additive model used.");
    m->renorm();
    return 0;
}

interact* smallkiact::dup(muf* target) {
    if (member) return new smallkiact(member, kval);
    // A clipboard copy: the pasted member carries the recorded number plus 10000.
    ::member* pasted = pastedmember(target ? target->owneranalysis() : nullptr, memnum);
    // With no member to act on, the copy becomes a plain interact instead of a smallkiact without
    // a member.
    if (!pasted) return new interact();
    return new smallkiact(pasted, kval);
}

void smallkiact::delmember(::member* m) {
    if (!m || m != member) return;
    member = nullptr;
    kval = 0.0;
    status = 0;
}

void smallkiact::recordunique() {
    // Recorded before the pointer is cleared, as dup then has only this number to go by.
    memnum = member ? member->unique : -1;
    member = nullptr;
}

smallkiact* makesmallkiact(::member* m, double k, analysis*) {
    return new (std::nothrow) smallkiact(m, k);
}
