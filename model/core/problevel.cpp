/*
 * Turns probabilities into levels for six distributions and reduces each distribution to one
 * certainty equivalent. A generator integer becomes a probability through drawfraction, and the
 * kind's invp inverts its distribution there; invpcolumn does this for a whole column of draws.
 * calcce resolves the preference set, then takes a shortcut, averages utilities or hands the work
 * to cehard, and stores the answer in value. Each read must take the fields in the order its write
 * put them, base part first.
 */
#include "model/core/problevel.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <typeinfo>
#include <vector>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/makeobject.h"
#include "model/core/measure.h"
#include "model/core/number.h"
#include "model/core/qzutil.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"

namespace {

template <class T> QZObject* buildempty(analysis*) {
    return new (std::nothrow) T();
}

[[maybe_unused]] const bool registeredproblevel[] = {
    registerfactory(cid::unif, buildempty<unif>),
    registerfactory(cid::disc, buildempty<disc>),
    registerfactory(cid::plc, buildempty<plc>),
    registerfactory(cid::norm, buildempty<norm>),
    registerfactory(cid::threept, buildempty<threept>),
    registerfactory(cid::Triangle, buildempty<Triangle>),
};

// The kind codes of the uncertain levels.
constexpr std::int32_t kUnif = 1;
constexpr std::int32_t kDisc = 2;
constexpr std::int32_t kPlc = 3;
constexpr std::int32_t kNorm = 4;
constexpr std::int32_t kThreept = 5;
constexpr std::int32_t kTriangle = 10;

// The three-point kind's probabilities of low (and of high) and of mid.
constexpr double kTailprob = 0.185;
constexpr double kMidprob = 0.63;

measure* measureof(namedclass* owner) {
    return owner && owner->isA() == cid::measure ? static_cast<measure*>(owner) : nullptr;
}

bool categoryowned(namedclass* owner) {
    return owner && owner->isA() == cid::category;
}

// A null set is the owner analysis' current one.
tradeset* setfor(tradeset* t, namedclass* owner) {
    if (t) return t;
    return owner && owner->owner ? owner->owner->curtrades() : nullptr;
}

// The set's SUF for the measure is one straight piece.
bool linearsuf(tradeset* t, measure* m) {
    // m must not be null once t is set, so callers test the measure first. A null set or a missing
    // SUF counts as not straight, which sends the caller to the general method.
    suf* s = t ? t->sufs.s(m->index) : nullptr;
    return s && s->ranges.GetItemsInContainer() == 1 && s->ranges.sr(0)->c == 0.0;
}

// The measure's range ends, or 0 and 0 for any other owner.
void rangeof(namedclass* owner, double& lo, double& hi) {
    measure* m = measureof(owner);
    lo = m ? m->rangelow : 0.0;
    hi = m ? m->rangehigh : 0.0;
}

double xf(double x, double a, double b) {
    return a * x + b;
}

// The parameter accepts only arrays of exactly ten, so a changed capacity stops the build instead
// of silently changing the record's length.
void writearray(iostr& s, const double (&v)[10]) {
    for (double x : v)
        s << x;
}

void readarray(iostr& s, double (&v)[10]) {
    for (double& x : v)
        s >> x;
}

} // namespace

// ---- unif ----

unif::unif() {
    kind = kUnif;
}

unif::unif(namedclass* o, alter* x) : level(o, x) {
    kind = kUnif;
    entered = true;
    rangeof(o, low, high);
}

unif::~unif() = default;

std::uint16_t unif::isA() const {
    return cid::unif;
}

// high goes before low here, unlike in threept and Triangle, and read relies on that order.
void unif::write(analysis* a) {
    level::write(a);
    a->writestream << high << low;
}

void unif::read(analysis* a) {
    level::read(a);
    a->readstream >> high >> low;
}

// The copy constructor is protected, so outside code copies through dup. Unlike the make
// functions, this new throws when memory runs out.
level* unif::dup() {
    return new unif(*this);
}

// With a straight SUF the expected utility equals the utility of the mean, so the midpoint is the
// certainty equivalent: 10 to 30 gives 20. Any other SUF goes to cehard, and an owner that is
// neither measure nor category leaves value as it was.
void unif::calcce(tradeset* t) {
    t = setfor(t, owner);
    measure* m = measureof(owner);
    if (categoryowned(owner) || (m && linearsuf(t, m)))
        value->set((low + high) / 2);
    else if (m)
        value->set(cehard(t));
}

// For 10 to 30, p = 0.25 gives 10 + 20 * 0.25 = 15. The ends are answered directly, so p outside 0
// to 1 cannot leave the range.
double unif::invp(double p) {
    if (p >= 1) return high;
    if (p <= 0) return low;
    return low + (high - low) * p;
}

void unif::xform(double a, double b) {
    level::xform(a, b);
    low = xf(low, a, b);
    high = xf(high, a, b);
}

// ---- disc ----

disc::disc() {
    kind = kDisc;
}

disc::disc(namedclass* o, alter* x) : level(o, x) {
    kind = kDisc;
    entered = true;
    count = 2;
    probs[0] = probs[1] = 0.5;
    rangeof(o, values[0], values[1]);
}

disc::~disc() = default;

std::uint16_t disc::isA() const {
    return cid::disc;
}

int disc::outcomes() const {
    return std::clamp<std::int32_t>(count, 1, capacity);
}

void disc::write(analysis* a) {
    level::write(a);
    iostr& s = a->writestream;
    s << count;
    writearray(s, probs);
    writearray(s, values);
}

void disc::read(analysis* a) {
    level::read(a);
    iostr& s = a->readstream;
    count = s.readint();
    count = outcomes();
    readarray(s, probs);
    readarray(s, values);
}

level* disc::dup() {
    return new disc(*this);
}

// Utilities are averaged, not levels, and invu turns the average back into a level. Category
// levels are averaged directly: 0 and 100 at 0.5 each give 50. The probabilities are not divided
// by their sum.
void disc::calcce(tradeset* t) {
    t = setfor(t, owner);
    int n = outcomes();
    if (categoryowned(owner)) {
        double expected = 0.0;
        for (int i = 0; i < n; ++i)
            expected += probs[i] * values[i];
        value->set(expected);
        return;
    }
    measure* m = measureof(owner);
    if (!m) return;
    double eu = 0.0;
    for (int i = 0; i < n; ++i)
        eu += probs[i] * m->u(values[i], t);
    value->set(m->invu(eu, t));
}

// With probabilities 0.2, 0.5 and 0.3, p = 0.6 passes 0.2 and stops at 0.7, the second outcome.
// The final return covers a sum that rounding or the entered figures leave below p.
double disc::invp(double p) {
    int n = outcomes();
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        sum += probs[i];
        if (p <= sum) return values[i];
    }
    return values[n - 1];
}

void disc::xform(double a, double b) {
    level::xform(a, b);
    for (int i = 0; i < outcomes(); ++i)
        values[i] = xf(values[i], a, b);
}

// ---- plc ----

plc::plc() {
    kind = kPlc;
}

plc::plc(namedclass* o, alter* x) : level(o, x) {
    kind = kPlc;
    entered = true;
    count = 2;
    cumprobs[0] = 0.0;
    cumprobs[1] = 1.0;
    rangeof(o, values[0], values[1]);
}

plc::~plc() = default;

std::uint16_t plc::isA() const {
    return cid::plc;
}

// invp needs at least one segment, hence the lower bound of 2.
int plc::points() const {
    return std::clamp<std::int32_t>(count, 2, capacity);
}

void plc::write(analysis* a) {
    level::write(a);
    iostr& s = a->writestream;
    s << count;
    writearray(s, cumprobs);
    writearray(s, values);
}

void plc::read(analysis* a) {
    level::read(a);
    iostr& s = a->readstream;
    count = s.readint();
    count = points();
    readarray(s, cumprobs);
    readarray(s, values);
}

level* plc::dup() {
    return new plc(*this);
}

void plc::calcce(tradeset* t) {
    if (categoryowned(owner) || measureof(owner)) value->set(cehard(setfor(t, owner)));
}

double plc::invp(double p) {
    int n = points();
    if (p >= 1) return values[n - 1];
    if (p <= 0) return values[0];
    int i = 1;
    // Stopping at n - 1 keeps the last segment for a p above the stored cumulative probabilities.
    // With cumprobs 0, 0.25, 1 and values 0, 10, 40, p = 0.5 moves to i = 2 and gives 10 + 30 *
    // 0.25 / 0.75 = 20.
    while (i < n - 1 && p > cumprobs[i])
        ++i;
    double width = cumprobs[i] - cumprobs[i - 1];
    // Avoids dividing by zero. The lower value can only come from the first segment and the upper
    // only from the last, since the loop passes over a jump in between.
    if (width == 0.0) return p <= cumprobs[i] ? values[i - 1] : values[i];
    return values[i - 1] + (values[i] - values[i - 1]) * (p - cumprobs[i - 1]) / width;
}

void plc::xform(double a, double b) {
    level::xform(a, b);
    for (int i = 0; i < points(); ++i)
        values[i] = xf(values[i], a, b);
}

// ---- norm ----

norm::norm() {
    kind = kNorm;
}

norm::norm(namedclass* o, alter* x) : level(o, x) {
    kind = kNorm;
    entered = true;
    double lo;
    double hi;
    rangeof(o, lo, hi);
    mean = (lo + hi) / 2;
}

norm::~norm() = default;

std::uint16_t norm::isA() const {
    return cid::norm;
}

void norm::write(analysis* a) {
    level::write(a);
    a->writestream << mean << stddev;
}

void norm::read(analysis* a) {
    level::read(a);
    a->readstream >> mean >> stddev;
}

level* norm::dup() {
    return new norm(*this);
}

// Expected utility under a straight SUF depends on the mean alone, so cehard is not needed there.
// linearsuf is false for a null set, which is why t can be dereferenced in that branch.
void norm::calcce(tradeset* t) {
    t = setfor(t, owner);
    measure* m = measureof(owner);
    if (categoryowned(owner))
        value->set(mean);
    else if (m && linearsuf(t, m))
        value->set(mean, t->curmem);
    else if (m)
        value->set(cehard(t));
}

namespace {

// The standard normal deviate of p by the rational approximation of its tail, its sign that
// of p's side of the median.
double normaldeviate(double p) {
    // The approximation covers one tail, so p above 0.5 is folded to 1 - p. The floor of 0.0001
    // keeps the logarithm finite at p = 0 or 1.
    double a = p > 0.5 ? 1 - p : p;
    if (a <= 0.0001) a = 0.0001;
    double t = std::sqrt(std::log(1 / (a * a)));
    double z = t - (2.515517 + 0.802853 * t + 0.010328 * t * t) /
                       (1 + 1.432788 * t + 0.189269 * t * t + 0.001308 * t * t * t);
    // Positive for small p: 0.05 gives about 1.645 and 0.95 about -1.645. norm::invp therefore
    // falls as p rises, the opposite of a uniform level with low below high.
    return p <= 0.5 ? z : -z;
}

// mean - z * stddev is mean + (-z) * stddev to the bit, so the side's sign can go with z.
double normalinverse(double p, double mean, double stddev) {
    return mean + normaldeviate(p) * stddev;
}

// The deviate of every draw the generator can make, worked out once: a simulation looks
// each draw's up instead of taking a logarithm, a root and a division for it.
const std::vector<double>& drawdeviates() {
    static const std::vector<double> table = [] {
        std::vector<double> z(drawnumbers);
        for (int k = 0; k < drawnumbers; ++k)
            z[k] = normaldeviate(drawfraction(k));
        return z;
    }();
    return table;
}

} // namespace

double norm::invp(double p) {
    return normalinverse(p, mean, stddev);
}

void norm::xform(double a, double b) {
    level::xform(a, b);
    mean = xf(mean, a, b);
    // A deviation cannot be negative, so only the size of a counts: mean 10 and deviation 3 under
    // a = -2, b = 0 become -20 and 6.
    stddev = std::fabs(a) * stddev;
}

// invp gives the level exceeded with probability p, so the upper end asks for 0.05, not 0.95.
double norm::probRange(bool high) {
    return invp(high ? 0.05 : 0.95);
}

// ---- threept ----

threept::threept() {
    kind = kThreept;
}

threept::threept(namedclass* o, alter* x) : level(o, x) {
    kind = kThreept;
    entered = true;
    rangeof(o, low, high);
    mid = (low + high) / 2;
}

threept::threept(const threept& other)
    : level(other), low(other.low), high(other.high), mid(other.mid) {
    kind = kThreept;
}

threept::~threept() = default;

std::uint16_t threept::isA() const {
    return cid::threept;
}

void threept::write(analysis* a) {
    level::write(a);
    a->writestream << low << high << mid;
}

void threept::read(analysis* a) {
    level::read(a);
    a->readstream >> low >> high >> mid;
}

level* threept::dup() {
    return new threept(*this);
}

void threept::calcce(tradeset* t) {
    t = setfor(t, owner);
    if (categoryowned(owner)) {
        value->set(mid);
        return;
    }
    measure* m = measureof(owner);
    if (!m) return;
    // Utilities are weighted, then inverted: 0, 0.6 and 1 for low, mid and high give 0.63 * 0.6 +
    // 0.185 * 1 = 0.563, and invu turns that into a level.
    double eu = kMidprob * m->u(mid, t) + kTailprob * (m->u(low, t) + m->u(high, t));
    value->set(m->invu(eu, t));
}

double threept::invp(double p) {
    if (p <= kTailprob) return low;
    if (p <= 1 - kTailprob) return mid;
    return high;
}

void threept::xform(double a, double b) {
    level::xform(a, b);
    low = xf(low, a, b);
    mid = xf(mid, a, b);
    high = xf(high, a, b);
}

// ---- Triangle ----

Triangle::Triangle() {
    kind = kTriangle;
}

Triangle::Triangle(namedclass* o, alter* x) : level(o, x) {
    kind = kTriangle;
    entered = true;
    rangeof(o, low, high);
    mode = (low + high) / 2;
}

Triangle::Triangle(const Triangle& other)
    : level(other), low(other.low), high(other.high), mode(other.mode) {
    kind = kTriangle;
}

Triangle::~Triangle() = default;

std::uint16_t Triangle::isA() const {
    return cid::Triangle;
}

void Triangle::write(analysis* a) {
    level::write(a);
    a->writestream << low << high << mode;
}

void Triangle::read(analysis* a) {
    level::read(a);
    a->readstream >> low >> high >> mode;
}

level* Triangle::dup() {
    return new Triangle(*this);
}

void Triangle::calcce(tradeset* t) {
    if (categoryowned(owner) || measureof(owner)) value->set(cehard(setfor(t, owner)));
}

// Inverts the two square-law halves of the cumulative curve, which meet at the mode. For 0 to 10
// with mode 5 they meet at p = 0.5, and p = 0.125 gives the square root of 10 * 0.125 * 5, which
// is 2.5.
double Triangle::invp(double p) {
    double w = high - low;
    if (w == 0.0) return low;
    // A mode outside low ... high is no triangle; the square roots stay real all the same.
    if (p <= (mode - low) / w) return low + std::sqrt(std::max(0.0, w * p * (mode - low)));
    return high - std::sqrt(std::max(0.0, (1 - p) * w * (high - mode)));
}

void Triangle::xform(double a, double b) {
    level::xform(a, b);
    low = xf(low, a, b);
    mode = xf(mode, a, b);
    high = xf(high, a, b);
}

// ---- many draws at once ----

namespace {

// The kind's own invp, called directly so that it is compiled into the loop.
template <class Kind> void eachinvp(Kind* l, const std::uint16_t* draws, double* out, int n) {
    // The qualified call skips virtual dispatch, so the caller must already know that Kind is the
    // level's exact class.
    for (int i = 0; i < n; ++i)
        out[i] = l->Kind::invp(drawfraction(draws[i]));
}

} // namespace

const double* normaldeviates() {
    return drawdeviates().data();
}

void invpcolumn(level* l, const std::uint16_t* draws, double* out, int n, const double* deviates) {
    // The exact class is compared: a class derived from one of these falls through to the virtual
    // call at the end, so its own invp is used. l must not be null.
    const std::type_info& kind = typeid(*l);
    if (kind == typeid(norm)) {
        // The parameters in registers: the stores to out might otherwise be the level's.
        const double mean = static_cast<norm*>(l)->mean;
        const double stddev = static_cast<norm*>(l)->stddev;
        // draws is not read on this path, so deviates must have been filled from the same draws in
        // the same order.
        if (deviates) {
            // In order, several at a time: no look-up spread over the whole table.
            for (int i = 0; i < n; ++i)
                out[i] = mean + deviates[i] * stddev;
            return;
        }
        // Each draw indexes the table, so it must be below drawnumbers.
        const double* z = drawdeviates().data();
        for (int i = 0; i < n; ++i)
            out[i] = mean + z[draws[i]] * stddev;
    } else if (kind == typeid(unif)) {
        eachinvp(static_cast<unif*>(l), draws, out, n);
    } else if (kind == typeid(Triangle)) {
        eachinvp(static_cast<Triangle*>(l), draws, out, n);
    } else if (kind == typeid(plc)) {
        eachinvp(static_cast<plc*>(l), draws, out, n);
    } else if (kind == typeid(disc)) {
        eachinvp(static_cast<disc*>(l), draws, out, n);
    } else if (kind == typeid(threept)) {
        eachinvp(static_cast<threept*>(l), draws, out, n);
    } else {
        for (int i = 0; i < n; ++i)
            out[i] = l->invp(drawfraction(draws[i]));
    }
}

// ---- factories ----

unif* makeunif(namedclass* owner, alter* x) {
    // nothrow covers only the level's own block; an exception from its constructor still reaches
    // the caller.
    return new (std::nothrow) unif(owner, x);
}

disc* makedisc(namedclass* owner, alter* x) {
    return new (std::nothrow) disc(owner, x);
}

plc* makeplc(namedclass* owner, alter* x) {
    return new (std::nothrow) plc(owner, x);
}

norm* makenorm(namedclass* owner, alter* x) {
    return new (std::nothrow) norm(owner, x);
}

threept* makethreept(namedclass* owner, alter* x) {
    return new (std::nothrow) threept(owner, x);
}

Triangle* makeTriangle(namedclass* owner, alter* x) {
    return new (std::nothrow) Triangle(owner, x);
}
