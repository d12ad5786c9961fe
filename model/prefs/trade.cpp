/*
 * Keeps two alternatives, A and B, that differ on two members, and turns their being equally
 * preferred into a weight ratio. mem1 and mem2 are the members whose levels are stored; mufmem1
 * and mufmem2 stand for them in the MUF of tgoal. quickfixup or fixupgoals derives tgoal and the
 * MUF members from mem1 and mem2, and calcratio reads utilities through them. For editing, updmeas
 * loads the chosen side into the owner's shared fields and inschg writes a changed utility back as
 * a level, so updmeas has to run first.
 */
#include "model/prefs/trade.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <string>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/iostr.h"
#include "model/core/makeobject.h"
#include "model/core/measure.h"
#include "model/prefs/muf.h"
#include "model/prefs/tradeset.h"

namespace {

[[maybe_unused]] const bool registeredtradeoff = registerfactory(
    cid::trade, [](analysis* a) -> QZObject* { return new (std::nothrow) trade(a); });

std::u16string nameor(member* m, const char16_t* absent) {
    return m ? std::u16string(m->name()) : std::u16string(absent);
}

// A stored member reference: none for a negative index; a measure or goal index that names
// nothing, or another class, makes the record malformed.
member* readmember(analysis* a) {
    iostr& s = a->readstream;
    std::uint16_t id;
    s >> id;
    std::int32_t index = s.readint();
    // Tested only after both fields are read, so an absent reference takes up the same space in
    // the stream as a present one.
    if (index < 0) return nullptr;
    member* m = a->refmember(id, index);
    if (!m) throw qzioerror();
    return m;
}

void writeref(iostr& s, member* m) {
    if (m)
        s << m->isA() << m->index;
    else
        s << cid::measure << std::int32_t(-1);
}

// The utility of one side at a level: that of the MUF member standing for the side with the
// traded member at the level and every other member at its goal's assumed utility.
double sideutility(member* mufmem, member* mem, double level, tradeset* t) {
    if (!mem) return 0.0;
    member* stand = mufmem ? mufmem : mem;
    return stand->grpu(mem, level, t);
}

// A member inside a measure's range widened by 1e-10, or a goal's 0 to 1.
bool inrange(member* m, double level) {
    if (!m) return true;
    double lo = 0.0;
    double hi = 1.0;
    if (m->isMeas()) {
        lo = std::min(m->rangelow, m->rangehigh);
        hi = std::max(m->rangelow, m->rangehigh);
    }
    // The margin keeps a level that rounding pushed just past an end from counting as outside.
    return level >= lo - 1e-10 && level <= hi + 1e-10;
}

// The highest goal between m and the MUF's goal (exclusive) that has a MUF of its own in the
// set, or m itself when none has.
member* standin(member* m, goal* top, tradeset* t) {
    member* found = m;
    goal* g = m->parent;
    // Each higher goal with a MUF overwrites found, so the last one met wins. The guard ends the
    // climb should the parent links form a loop.
    for (int guard = 0; g && g != top && guard < 100000; ++guard) {
        if (t && t->hasmuf(g)) found = g;
        if (g->parent == g) break;
        g = g->parent;
    }
    return found;
}

goal* goalofmuf(member* m, tradeset* t) {
    muf* holder = m ? m->mufin(t) : nullptr;
    return holder ? holder->mgoal : nullptr;
}

} // namespace

trade::trade(analysis* a) : namedclass(a) {
    // The members are still null here, so the name becomes "Member 1 vs. Member 2".
    setname(nullptr);
}

trade::~trade() = default;

std::uint16_t trade::isA() const {
    return cid::trade;
}

void trade::write(analysis* a) {
    namedclass::write(a);
    iostr& s = a->writestream;
    // read takes the references and levels in this same order; a change here must be made there
    // too, or stored records no longer load.
    for (member* m : {static_cast<member*>(tgoal), mufmem1, mufmem2, mem1, mem2})
        writeref(s, m);
    s << levA1 << levA2 << levB1 << levB2;
}

void trade::read(analysis* a) {
    namedclass::read(a);
    iostr& s = a->readstream;
    member* g = readmember(a);
    // Has to precede the cast: a stored measure is a valid reference but not a goal.
    if (g && !g->isGoal()) throw qzioerror();
    tgoal = static_cast<goal*>(g);
    mufmem1 = readmember(a);
    mufmem2 = readmember(a);
    mem1 = readmember(a);
    mem2 = readmember(a);
    s >> levA1 >> levA2 >> levB1 >> levB2;
}

const char16_t* trade::longname() {
    std::u16string text = nameor(mem1, u"Member 1") + u" vs. " + nameor(mem2, u"Member 2");
    return intobuffer(text, 1);
}

void trade::setname(const char16_t* text) {
    if (text) {
        namedclass::setname(text);
        return;
    }
    // Built from the MUF members, whereas longname uses the traded ones, so the two differ when a
    // goal stands for a measure. quickfixup and fixupgoals do not rebuild it.
    std::u16string made = nameor(mufmem1, u"Member 1") + u" vs. " + nameor(mufmem2, u"Member 2");
    setnamestr(made.substr(0, maxname));
}

// The copy shares the member pointers, gets the default name instead of this one's, and belongs to
// the caller.
trade* trade::dup() {
    auto* t = new trade(owner);
    t->copynew(*this);
    return t;
}

void trade::xform(member* m, double a, double b) {
    if (!m) return;
    if (m == mem1) {
        // A and B move together, so the tradeoff keeps its meaning. With a = 1.8 and b = 32,
        // levels 10 and 20 become 50 and 68.
        levA1 = a * levA1 + b;
        levB1 = a * levB1 + b;
    } else if (m == mem2) {
        levA2 = a * levA2 + b;
        levB2 = a * levB2 + b;
    }
}

void trade::copynew(const trade& other) {
    owner = other.owner;
    tgoal = other.tgoal;
    mufmem1 = other.mufmem1;
    mufmem2 = other.mufmem2;
    mem1 = other.mem1;
    mem2 = other.mem2;
    levA1 = other.levA1;
    levA2 = other.levA2;
    levB1 = other.levB1;
    levB2 = other.levB2;
    setname(nullptr);
}

void trade::copyold(const oldtrade& old) {
    auto decode = [this](std::int32_t code) -> member* {
        // A goal is minus the code: the least int has no such index.
        if (code == std::numeric_limits<std::int32_t>::min()) throw qzioerror();
        if (!owner) return nullptr;
        // Code -3 is goal 3, while code 3 is measure 2.
        if (code < 0) return owner->g(-code);
        return owner->m(code - 1);
    };
    mem1 = decode(old.mem1);
    mem2 = decode(old.mem2);
    // -1 copies the traded member, so mem1 and mem2 must be decoded before this.
    mufmem1 = old.mufmem1 == -1 ? mem1 : (owner ? owner->g(old.mufmem1) : nullptr);
    mufmem2 = old.mufmem2 == -1 ? mem2 : (owner ? owner->g(old.mufmem2) : nullptr);
    levA1 = old.a1;
    levA2 = old.a2;
    levB1 = old.b1;
    levB2 = old.b2;
    setname(nullptr);
}

void trade::init() {
    if (mem1) {
        // The sides run in opposite directions, so A is worse on side 1 and better on side 2, as
        // consistant expects.
        levA1 = mem1->measpref(0);
        levB1 = mem1->measpref(1);
    }
    if (mem2) {
        levA2 = mem2->measpref(1);
        levB2 = mem2->measpref(0);
    }
}

double trade::u(char alt, int side) {
    member* m = side == 1 ? mem1 : mem2;
    if (!m) return 0.0;
    double level = side == 1 ? (alt == 'A' ? levA1 : levB1) : (alt == 'A' ? levA2 : levB2);
    return m->u(level, nullptr);
}

double trade::calcratio(muf* m) {
    if (!m) return 1.0;
    // For this kind levA1 holds the ratio itself, not a level.
    if (m->isA() == cid::ratiomuf) return levA1;
    // The MUF's own set: it is the current one whenever weights are computed, and the ratio
    // belongs to that MUF even when it is not.
    tradeset* t = m->prefset;
    double a1 = sideutility(mufmem1, mem1, levA1, t);
    double b1 = sideutility(mufmem1, mem1, levB1, t);
    double a2 = sideutility(mufmem2, mem2, levA2, t);
    double b2 = sideutility(mufmem2, mem2, levB2, t);
    // When k is 0, equal preference means w1 a1 + w2 a2 = w1 b1 + w2 b2, so w1 / w2 = (b2 - a2) /
    // (a1 - b1). With a1 = 0.2, b1 = 0.6, a2 = 0.9 and b2 = 0.7 that is -0.2 / -0.4 = 0.5.
    double d1 = a1 - b1;
    double l = std::fabs(d1) < 1e-10 ? 0.0 : d1;
    double d2 = b2 - a2;
    if (m->k != 0.0) {
        double w2 = m->weightof(mufmem2);
        // The product term needs one weight that is already known. A side-2 weight above -1 is
        // used and corrects the denominator; otherwise the side-1 weight corrects the numerator.
        if (w2 > -1) {
            l = (a1 * a2 - b1 * b2) * w2 + l;
        } else {
            double w1 = m->weightof(mufmem1);
            double r = (b1 * b2 - a1 * a2) * w1 + d2;
            if (r == 0.0) return d1 != 0.0 ? 0.0 : 1.0;
            double q = d1 / r;
            return q == 0.0 ? 1e99 : 1 / q;
        }
    }
    if (l != 0.0) return d2 / l;
    // A zero denominator gives 1e99 as an unbounded ratio, or 1 when side 2 does not differ
    // either.
    return d2 != 0.0 ? 1e99 : 1.0;
}

bool trade::consistant() {
    double a1 = sideutility(mufmem1, mem1, levA1, nullptr);
    double b1 = sideutility(mufmem1, mem1, levB1, nullptr);
    double a2 = sideutility(mufmem2, mem2, levA2, nullptr);
    double b2 = sideutility(mufmem2, mem2, levB2, nullptr);
    // Differences of the same sign would make one alternative better on both sides, which rules
    // out equal preference. A zero difference on either side passes.
    return !((a1 - b1) * (a2 - b2) > 0);
}

void trade::optrng(trade* t) {
    if (!t) return;
    bool inside = inrange(mem1, levA1) && inrange(mem1, levB1) && inrange(mem2, levA2) &&
                  inrange(mem2, levB2);
    if (!inside) {
        // One level out of range is enough to fall back to the span of the stored levels on both
        // sides. t must be another tradeoff, since levA1 is written before levB1 is worked out
        // from it.
        t->levA1 = std::min(levA1, levB1);
        t->levB1 = std::max(levA1, levB1);
        t->levA2 = std::max(levA2, levB2);
        t->levB2 = std::min(levA2, levB2);
        return;
    }
    bool meas1 = mem1 && mem1->isMeas();
    bool meas2 = mem2 && mem2->isMeas();
    t->levA1 = meas1 ? mem1->rangelow : 0.0;
    t->levB1 = meas1 ? mem1->rangehigh : 1.0;
    t->levA2 = meas2 ? mem2->rangehigh : 1.0;
    t->levB2 = meas2 ? mem2->rangelow : 0.0;
}

int trade::trdmemfor(member* m) {
    return m && mufmem1 && mufmem2 && (m == mufmem1 || m == mufmem2) ? 1 : 0;
}

int trade::trdmeas(member* m) {
    return m && mem1 && mem2 && (m == mem1 || m == mem2) ? 1 : 0;
}

member* trade::othertrd(member* m) {
    if (!m) return nullptr;
    if (m == mem1) return mem2;
    if (m == mem2) return mem1;
    return nullptr;
}

bool trade::quickfixup(muf* m) {
    if (!m || !mem1 || !mem2 || !m->mgoal) return false;
    // Set before the checks, so after a false return tgoal has changed while the MUF members have
    // not.
    tgoal = m->mgoal;
    if (!tgoal->isunder(mem1, false, nullptr) || !tgoal->isunder(mem2, false, nullptr))
        return false;
    mufmem1 = standin(mem1, tgoal, m->prefset);
    mufmem2 = standin(mem2, tgoal, m->prefset);
    return true;
}

void trade::fixupgoals(tradeset* t) {
    if (!mem1 || !mem2) return;
    tgoal = goalofmuf(mem1, t);
    mufmem1 = mem1;
    // Climbs until the goal's combining MUF holds both sides; the overall goal holds all.
    for (int guard = 0; tgoal && !tgoal->isunder(mem2, true, t) && guard < 100000; ++guard) {
        // mufmem1 trails one step behind tgoal. If mem1 is in goal G's MUF and mem2 is not under
        // G, mufmem1 becomes G and tgoal the goal whose MUF holds G.
        mufmem1 = tgoal;
        goal* up = goalofmuf(tgoal, t);
        if (!up) break;
        tgoal = up;
    }
    mufmem2 = tgoal ? tgoal->whereunder(mem2, mem2, true, t) : nullptr;
}

void trade::updmeas() {
    analysis* a = owner;
    if (!a) return;
    bool side1 = a->curside1;
    member* m = side1 ? mem1 : mem2;
    // Stored even when null, which makes inschg do nothing for a side without a member.
    a->curmember = m;
    if (!m) return;
    a->curuA = m->u(side1 ? levA1 : levA2, nullptr);
    a->curuB = m->u(side1 ? levB1 : levB2, nullptr);
    a->curu = a->curaltA ? a->curuA : a->curuB;
    a->curstartu = a->curu;
}

void trade::inschg(double u) {
    analysis* a = owner;
    if (!a || !a->curmember) return;
    // Inverts through curmember but picks the slot by curside1, so updmeas must be called again
    // after the side changes.
    double level = a->curmember->invu(u, nullptr);
    if (a->curside1)
        (a->curaltA ? levA1 : levB1) = level;
    else
        (a->curaltA ? levA2 : levB2) = level;
}

trade* maketrade(analysis* a) {
    return new (std::nothrow) trade(a);
}
