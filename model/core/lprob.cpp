/*
 * Stores an uncertain choice among a measure's labels as probabilities, and computes utilities and
 * draws from it. The probabilities run parallel to the owner's label list, which is looked up
 * afresh at each use. When that list changes, relabel needs the old and new lists together, and
 * setlabel must wait until the owner has the new one, because it reads the labels through the
 * owner. Without a labelled owner the calculations leave the level alone or return null or 0.
 */
#include "model/core/lprob.h"

#include <new>
#include <vector>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/makeobject.h"
#include "model/core/measure.h"
#include "model/core/number.h"
#include "model/core/qzutil.h"
#include "model/core/strvect.h"
#include "model/prefs/tradeset.h"

namespace {

[[maybe_unused]] const bool registeredlprob =
    registerfactory(cid::lprob, [](analysis*) -> QZObject* { return new (std::nothrow) lprob(); });

constexpr std::int32_t kLprob = 9;

// The labels of a labelled owner measure; null otherwise.
strvect* labelsof(namedclass* owner) {
    // The class check comes before the cast, since an owner can be null or of another class.
    if (!owner || owner->isA() != cid::measure) return nullptr;
    auto* m = static_cast<measure*>(owner);
    return m->labelled ? m->labels : nullptr;
}

} // namespace

lprob::lprob() {
    kind = kLprob;
    entered = true;
}

lprob::lprob(namedclass* o, alter* x, const char16_t* text) : level(o, x) {
    kind = kLprob;
    entered = true;
    if (text) label = text;
    strvect* labels = labelsof(o);
    for (int i = 0; labels && i < labels->GetItemsInContainer(); ++i)
        probs.add(text && label == labels->str(i) ? 1.0 : 0.0);
}

lprob::lprob(const lprob& other) : level(other), label(other.label) {
    for (int i = 0; i < other.probs.GetItemsInContainer(); ++i)
        probs.add(other.probs.d(i));
}

lprob::~lprob() = default;

lprob* makelprob(namedclass* owner, alter* x, const char16_t* text) {
    return new (std::nothrow) lprob(owner, x, text);
}

std::uint16_t lprob::isA() const {
    return cid::lprob;
}

void lprob::write(analysis* a) {
    level::write(a);
    probs.write(a);
    a->writestream << label;
}

void lprob::read(analysis* a) {
    level::read(a);
    std::uint16_t id;
    // The vector's record opens with a class id that its own read does not consume, so it is taken
    // off the stream here.
    a->readstream >> id;
    probs.Flush();
    probs.read(a);
    a->readstream >> label;
}

level* lprob::dup() {
    return new lprob(*this);
}

double lprob::prob(int i) const {
    return i < probs.GetItemsInContainer() ? probs.d(i) : 0.0;
}

void lprob::calcce(tradeset* t) {
    strvect* labels = labelsof(owner);
    if (!labels) return;
    auto* m = static_cast<measure*>(owner);
    double eu = 0.0;
    for (int i = 0; i < labels->GetItemsInContainer(); ++i)
        eu += prob(i) * m->u(labels->str(i), t);
    value->set(m->invu(eu, t));
}

const char16_t* lprob::invstr(double p) {
    strvect* labels = labelsof(owner);
    int n = labels ? labels->GetItemsInContainer() : 0;
    if (n == 0) return nullptr;
    // With probabilities 0.2, 0.5 and 0.3, p = 0.6 passes the first sum (0.2) and stops at the
    // second (0.7), giving the second label. The fallback to the last label covers sums that stay
    // below p, for instance through rounding.
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        sum += prob(i);
        if (p <= sum) return labels->str(i);
    }
    return labels->str(n - 1);
}

double lprob::invp(double p) {
    const char16_t* text = invstr(p);
    // A non-null text means labelsof accepted the owner as a measure, which the cast relies on.
    return text ? static_cast<measure*>(owner)->u(text, nullptr) : 0.0;
}

char16_t* lprob::strlev() {
    return dupstr(label.c_str());
}

void lprob::setlabel() {
    strvect* labels = labelsof(owner);
    if (!labels || labels->GetItemsInContainer() == 0) return;
    int best = 0;
    double most = 0.0;
    for (int i = 0; i < labels->GetItemsInContainer(); ++i) {
        if (prob(i) > most) {
            best = i;
            most = prob(i);
        }
    }
    label = labels->str(best);
}

void lprob::relabel(const strvect* from, const strvect* to) {
    int n = to ? to->GetItemsInContainer() : 0;
    int before = from ? from->GetItemsInContainer() : 0;
    // The new values are collected apart because prob still reads the old vector until the flush.
    // With 0.2, 0.5, 0.3 for High, Medium, Low, the list High, Mid, Low gives Mid 0.5 by position.
    std::vector<double> carried(n, 0.0);
    for (int i = 0; i < n; ++i) {
        int at = from ? from->getidx(to->str(i)) : -1;
        if (at < 0 && n == before) at = i;
        carried[i] = at >= 0 ? prob(at) : 0.0;
    }
    probs.Flush();
    for (double p : carried)
        probs.add(p);
}
