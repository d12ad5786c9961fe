/*
 * Implements what goals and measures have in common: their stored record, their texts, their
 * weight under a preference set and two what-if calculations. Utilities and their inverse come
 * from the virtual u and invu, so the ranking of alternatives and the search for an equivalent
 * level are written once for both kinds. Weights have two sources: weight reads the MUFs of the
 * current set, while senweight rewrites the stored overallweight fields across the hierarchy. Most
 * methods reach the rest of the model through owner, and several check it for null and fall back
 * to a neutral result.
 */
#include "model/core/member.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/bisection.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/number.h"
#include "model/core/qzutil.h"
#include "model/core/strvect.h"
#include "model/prefs/muf.h"
#include "model/prefs/tradeset.h"

namespace {

char16_t* copyof(const std::u16string& text) {
    return dupstr(text.c_str());
}

} // namespace

member::member(analysis* a, goal* p) : namedclass(a), parent(p) {}

member::~member() = default;

std::uint16_t member::isA() const {
    return cid::member;
}

namedarr* member::getnamarr() {
    return owner ? &owner->members : nullptr;
}

void member::write(analysis* a) {
    namedclass::write(a);
    iostr& s = a->writestream;
    s << units << shorttext << marked << overallweight;
    writeparent(a);
}

void member::writeparent(analysis* a) {
    a->writestream << cid::goal << (parent ? parent->index : std::int32_t(-1));
}

// Fields are taken in the order write puts them, so a change to one method needs the same change
// in the other.
void member::read(analysis* a) {
    namedclass::read(a);
    iostr& s = a->readstream;
    s >> units >> shorttext;
    // Up to file type 25 the flag is held as a 16-bit integer, and any nonzero value counts as
    // true.
    if (a->filetype <= 25) {
        std::int16_t flag;
        s >> flag;
        marked = flag != 0;
    } else {
        s >> marked;
    }
    s >> overallweight;
}

char16_t* member::upref(int kind, tradeset* t) {
    if (kind != 0 && kind != 1) return nullptr;
    return copyof(base::format(u"%g", invu(kind == 1 ? 1.0 : 0.0, t)));
}

char16_t* member::strpref(int kind) {
    std::u16string text = base::format(u"%g", measpref(kind));
    return copyof(text.substr(0, 256));
}

double member::measpct(double x) {
    return x;
}

void member::altsrange(alter** best, alter** worst, double& bestlev, double& worstlev) {
    *best = *worst = nullptr;
    bestlev = worstlev = -1e99;
    if (!owner) return;
    double hi = 0.0;
    double lo = 0.0;
    // The null checks on best and worst let the first alternative in whatever its utility, so the
    // zeros in hi and lo are never compared with it. With utilities 0.4, 0.7, 0.7 the second
    // becomes best and the first worst.
    for (int i = 0; i < owner->numalts(); ++i) {
        alter* x = owner->a(i);
        double v = u(x, nullptr, nullptr);
        if (!*best || v > hi) {
            *best = x;
            hi = v;
        }
        if (!*worst || v < lo) {
            *worst = x;
            lo = v;
        }
    }
    if (*best) bestlev = (*best)->getlev(this);
    if (*worst) worstlev = (*worst)->getlev(this);
}

bool member::monotonic(tradeset*) {
    return true;
}

// Values within the tolerance become exactly 0, so a tiny negative rounding error does not show as
// a minus zero.
char16_t* member::strfor(double x) {
    return stru(std::fabs(x) < zerotolerance ? 0.0 : x, owner);
}

void member::setwascut() {}

void member::setunits(const char16_t* text) {
    if (!text || !*text) return;
    units = std::u16string_view(text).substr(0, maxname);
}

// The parent is copied as a pointer: the copy names the same goal but is not entered in that
// goal's member list. The short text and the range fields are left alone.
void member::copymember(const member& src, bool keepid) {
    copynamed(src, keepid);
    units = src.units;
    overallweight = src.overallweight;
    marked = src.marked;
    parent = src.parent;
    treeexpanded = src.treeexpanded;
}

const char16_t* member::getunits() {
    return intobuffer(units, 2);
}

void member::IDFromGoal() {
    std::u16string text = parent ? parent->idstr() + u".1" : base::format(u"%d", index + 1);
    setid(text.c_str());
    uname(false);
}

muf* member::mufin(tradeset* t) {
    if (!t && owner) t = owner->curtrades();
    if (!t) return nullptr;
    // Fetching through mu settles owed MUFs first, so the weights read from the result are up to
    // date.
    return t->mufs.mu(t->inmuf(this, true));
}

bool member::inmuf(muf* m) {
    return m && m->members.Find(this) >= 0;
}

double member::weight() {
    tradeset* t = owner ? owner->curtrades() : nullptr;
    if (auto* g = dynamic_cast<goal*>(this)) {
        if (owner && g == owner->g(0)) return 1.0;
        // A goal without a MUF of its own weighs as much as its members together, found by
        // recursion: members at 0.2 and 0.3 give 0.5.
        if (!g->muffor(t)) {
            double sum = 0.0;
            for (int i = 0; i < g->members.GetItemsInContainer(); ++i)
                sum += g->members.mem(i)->weight();
            return sum == 0.0 ? 1.0 : sum;
        }
    }
    muf* m = mufin(t);
    if (!m) return -1.0;
    int position = m->members.Find(this);
    return position < 0 ? -1.0 : m->weights.d(position);
}

void member::senweight(double x) {
    if (!owner) return;
    double w0 = overallweight;
    // Raising a weight from 0.4 to 0.7 gives a = 0.3 / 0.6 = 0.5. An unrelated 0.2 becomes 0.1, an
    // ancestor at 0.6 becomes 0.2 * 0.5 + 0.7 = 0.8, and a descendant at 0.1 becomes 0.175. A
    // weight of 1 leaves nothing to rescale, and the division by zero is avoided.
    double a = w0 == 1.0 ? 0.0 : (1 - x) / (1 - w0);
    goal* top = owner->g(0);
    for (int i = 0; i < owner->nummembers(); ++i) {
        member* q = owner->mem(i);
        if (!q || q == this || q == top) continue;
        if (q->isunder(this, false, nullptr))
            q->overallweight = (q->overallweight - w0) * a + x; // an ancestor
        else if (!isunder(q, false, nullptr))
            q->overallweight *= a;
        else if (w0 != 0.0)
            q->overallweight = x / w0 * q->overallweight; // a descendant keeps its share
    }
    overallweight = x;
    owner->wtsstale = true;
}

namespace {

// The hypothetical alternative of compequiv: every measure at its level of utility 1 (a
// labelled measure at its first label of utility 1, else its first label).
std::unique_ptr<alter> bestalternative(analysis* a) {
    auto best = std::make_unique<alter>(-1, a);
    for (int i = 0; i < a->nummeas(); ++i) {
        measure* m = a->m(i);
        level* l = best->getlevel(m);
        if (l && l->isA() == cid::labellevel) {
            int n = m->numlabels();
            int pick = 0;
            while (pick < n && m->u(m->labels->str(pick), nullptr) != 1.0)
                ++pick;
            // A measure without labels keeps the level the new alternative came with.
            if (n > 0) static_cast<labellevel*>(l)->setstrlev(m->labels->str(pick < n ? pick : 0));
        } else {
            best->setlev(m, m->invu(1.0, nullptr));
        }
    }
    return best;
}

} // namespace

// Works in three steps: try utility 0, double the utility argument until the target is passed,
// then find the root in between. Searching on utility rather than level lets invu handle the shape
// of the member's own scale.
double member::compequiv(double x) {
    goal* top = owner ? owner->g(0) : nullptr;
    if (!top) return -1e99;
    std::unique_ptr<alter> temp = bestalternative(owner);
    // The overall utility with this member at level L. A label level takes the label the
    // level stands for.
    auto overall = [&](double L) {
        level* l = temp->getlevel(this);
        if (l && l->isA() == cid::labellevel)
            l->setlev(new number(L));
        else
            temp->setlev(this, L);
        return top->u(temp.get(), nullptr, nullptr);
    };
    double L0 = invu(0.0, nullptr);
    double u0 = overall(L0);
    if (x == u0) return L0;

    // Bracketing: double the utility argument while the target still lies ahead.
    bool up = x - u0 > 0;
    double prev = 0.0;
    double y = up ? 1.0 : -1.0;
    bool bracketed = false;
    // The ten passes try 1, 2, 4 and so on up to 512, or the same values negated. prev keeps the
    // last argument that had not yet passed the target, so it becomes the near end of the bracket.
    for (int pass = 0; pass < 10 && !bracketed; ++pass) {
        double L = invu(y, nullptr);
        if (L == 1e99 || L == -1e99) {
            bracketed = true;
            break;
        }
        double d = x - overall(L);
        if (d == 0.0) return L;
        if (up ? d >= 0 : d < 0) {
            prev = y;
            y *= 2;
        } else {
            bracketed = true;
        }
    }
    if (!bracketed) return -1e99;

    // The search on the utility argument between them goes to the last digit: the level is
    // shown as the utility's equivalent, and one that stopped short would show another level.
    double lo = std::min(prev, y);
    double hi = std::max(prev, y);
    double ulo = overall(invu(lo, nullptr));
    double uhi = overall(invu(hi, nullptr));
    // The target must lie between the two end utilities, which also rejects a bracket that was
    // closed early by an invu of plus or minus 1e99.
    if (ulo > x || uhi < x) return -1e99;
    auto gap = [&](double v) { return overall(invu(v, nullptr)) - x; };
    return invu(findroot({lo, ulo - x}, {hi, uhi - x}, gap).x, nullptr);
}
