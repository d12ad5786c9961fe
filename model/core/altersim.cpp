// The Monte Carlo simulation of an alternative and the statistics of its results.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "base/random.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/level.h"
#include "model/core/lprob.h"
#include "model/core/measure.h"
#include "model/core/number.h"
#include "model/core/problevel.h"
#include "model/core/qzutil.h"
#include "model/core/qzvect.h"
#include "model/prefs/altutilities.h"
#include "model/prefs/tradeset.h"

namespace {

// Plain (0) and label (8) levels are certain; every other kind is drawn.
bool uncertain(level* l) {
    return l && l->kind != 0 && l->kind != 8;
}

// At least n elements; what they hold is left to the caller.
template <class T> T* simsized(std::vector<T>& v, std::size_t n) {
    if (v.size() < n) v.resize(n);
    return v.data();
}

// The generator integers of a simulation's draws, block by block of runs as the blocks read
// them, for one seed, run count and count of draws per run. Every alternative of an analysis
// is simulated from the same seed, so a thread that simulates one alternative after another
// with as many uncertain levels makes the same draws every time: it makes them once and keeps
// them, with the generator as they leave it.
class simdraws {
public:
    // The block's integers, draw k of run r at k * block + r; the generator must stand as seed
    // left it when the first block is asked for and stands after the draws once the last is.
    const std::uint16_t* blockat(std::uint32_t seed, int runs, int perrun, int block, int first) {
        const std::size_t size = static_cast<std::size_t>(perrun) * block;
        const int blocks = (runs + block - 1) / block;
        if (size * blocks > kMostKept) {
            // Too many to keep: each block drawn as it comes, into the same place.
            kept_ = false;
            std::uint16_t* out = simsized(numbers_, size);
            drawintegers(out, std::min(block, runs - first), perrun, block);
            return out;
        }
        if (!kept_ || seed != seed_ || runs != runs_ || perrun != perrun_ || block != block_) {
            numbers_.resize(size * blocks);
            for (int b = 0; b < blocks; ++b)
                drawintegers(&numbers_[size * b], std::min(block, runs - b * block), perrun,
                             block);
            after_ = base::crtGenerator();
            kept_ = true;
            deviateskept_ = false;
            seed_ = seed;
            runs_ = runs;
            perrun_ = perrun;
            block_ = block;
        }
        if (first + block >= runs) base::crtGenerator() = after_;
        return &numbers_[size * (first / block)];
    }

    // The standard normal deviates of the block's integers that blockat gave last, laid out
    // as they are; null when the integers are not kept (or too many to keep the deviates
    // too). Worked out once for all the alternatives that make the same draws.
    const double* deviatesat(int first) {
        if (!kept_ || numbers_.size() > kMostDeviates) return nullptr;
        if (!deviateskept_) {
            const double* z = normaldeviates();
            deviates_.resize(numbers_.size());
            for (std::size_t i = 0; i < numbers_.size(); ++i)
                deviates_[i] = z[numbers_[i]];
            deviateskept_ = true;
        }
        return &deviates_[static_cast<std::size_t>(perrun_) * block_ * (first / block_)];
    }

private:
    // A few megabytes a thread; more runs of more draws are drawn block by block.
    static constexpr std::size_t kMostKept = std::size_t{1} << 21;
    // The deviates take four times the room of the integers: fewer are kept.
    static constexpr std::size_t kMostDeviates = std::size_t{1} << 19;

    std::vector<std::uint16_t> numbers_;
    std::vector<double> deviates_;
    bool deviateskept_ = false;
    base::Rand15 after_;
    bool kept_ = false;
    std::uint32_t seed_ = 0;
    int runs_ = 0;
    int perrun_ = 0;
    int block_ = 0;
};

// The sort below takes the keys eleven bits at a time: six passes where eight bits would take
// eight, and fewer where the keys share the high bits (values of one sign and near magnitude).
constexpr int kSortBits = 11;
constexpr int kSortPasses = (64 + kSortBits - 1) / kSortBits;
using sortcounts = std::array<std::uint32_t, std::size_t{1} << kSortBits>;

// The arrays a simulation works in, kept by the thread from call to call: made afresh for each
// alternative, they would come as fresh pages from the system every time (the heap gives its
// top back after each simulation), each page cleared again.
struct simspace {
    std::vector<double> values, runlevels, catlevels, out, othervalues;
    std::vector<std::uint64_t> keys, otherkeys;
    std::vector<sortcounts> counts;
    std::vector<std::uint32_t> bucketnext, crowdedbuckets;
    simdraws draws;
};

simspace& simspaceofthread() {
    thread_local simspace w;
    return w;
}

// One uncertain level and where its draw goes.
struct drawn {
    level* source;
    measure* meas;
    int cat;       // the category's index; -1 for the measure's own level
    level* target; // the scratch alternative's level on the measure (own levels only)
    lprob* labels; // the source as a label distribution, else null
};

// A measure whose level each run recomputes from its categories.
struct combined {
    measure* meas;
    level* target;
    std::vector<double> mults; // the current set's multipliers for respondent 0
};

// The runs of one simulation of an alternative on a member: the uncertain levels under the
// member in collection order (each measure, then its categories), a scratch alternative
// holding the alternative's current levels, and the category table.
class simulation {
public:
    simulation(alter* source, member* m)
        : scratch(source->index, source->owner, alter::unlisted{}) {
        analysis* a = source->owner;
        respondent = a->curind();
        collect(source, m);
        copylevels(source);
    }

    // One run: a draw for every uncertain level, the combined measures, then the record.
    double run(member* m, bool util, tradeset* t) {
        for (drawn& d : draws) {
            double u = uniformdraw();
            if (d.cat >= 0) {
                table[d.meas->index][d.cat] = d.source->invp(u);
            } else if (d.labels) {
                static_cast<labellevel*>(d.target)->setstrlev(d.labels->invstr(u));
            } else {
                place(d.target, d.source->invp(u));
            }
        }
        for (combined& c : sums) {
            const std::vector<double>& row = table[c.meas->index];
            double s = 0.0;
            for (std::size_t k = 0; k < row.size(); ++k)
                s += row[k] * c.mults[k];
            place(c.target, s);
        }
        return util ? m->u(&scratch, t, nullptr) : scratch.getlev(m);
    }

    // All runs at once: block by block, the draws of each run in the order run makes them,
    // each run's levels kept per measure, then the member's utilities (or levels) of the
    // block's runs together (runutilities), which are run's to the last bit. Only where every
    // drawn level goes into a number the member reads as it is: no labelled measure drawn or
    // combined, no label distribution. False, with the generator to be seeded again and
    // nothing kept, where run must do the work: a part of the tree takes its own path, or a
    // drawn level lies where no piece of its SUF is (the SUF reports and repairs itself there).
    bool inblocks(member* m, bool util, tradeset* t, int runs, std::uint32_t seed,
                  std::vector<double>& values) {
        for (const drawn& d : draws)
            if (d.labels || d.meas->labelled || !d.target) return false;
        for (const combined& c : sums)
            if (c.meas->labelled || !c.target) return false;
        analysis* a = scratch.owner;
        auto* asmeasure = dynamic_cast<measure*>(m);
        // A goal's level is its utility under the current set.
        std::unique_ptr<runutilities> plan;
        if (util || !asmeasure) {
            plan = std::make_unique<runutilities>(a, util ? t : a->curtrades(), m);
            if (!plan->usable()) return false;
        }
        const int block = runutilities::block();
        // Each run's level of every measure a draw or a sum sets; the others keep theirs.
        std::vector<int> slot(a->nummeas(), -1);
        int slots = 0;
        for (const drawn& d : draws)
            if (d.cat < 0 && slot[d.meas->index] < 0) slot[d.meas->index] = slots++;
        for (const combined& c : sums)
            if (slot[c.meas->index] < 0) slot[c.meas->index] = slots++;
        simspace& w = simspaceofthread();
        std::vector<double*> places = levelplaces(plan.get(), slot, slots, block);
        auto at = [&](measure* meas, int r) -> double& { return places[slot[meas->index]][r]; };
        // The block's draws, draw by draw: first the generator's integers, then each draw's
        // levels, a category's in a column of its own, a measure's where the run's level goes.
        const std::size_t count = draws.size();
        double* catlevels = simsized(w.catlevels, count * block);
        std::vector<double*> into(count);
        for (std::size_t d = 0; d < count; ++d)
            into[d] = draws[d].cat >= 0 ? &catlevels[d * block] : &at(draws[d].meas, 0);
        std::vector<std::vector<const double*>> parts = sumparts(catlevels, block);
        double* out = simsized(w.out, block);
        for (int first = 0; first < runs; first += block) {
            const int n = std::min(block, runs - first);
            const std::uint16_t* integers =
                w.draws.blockat(seed, runs, static_cast<int>(count), block, first);
            const double* deviates = w.draws.deviatesat(first);
            for (std::size_t d = 0; d < count; ++d)
                invpcolumn(draws[d].source, &integers[d * block], into[d], n,
                           deviates ? &deviates[d * block] : nullptr);
            for (std::size_t s = 0; s < sums.size(); ++s)
                combine(sums[s], parts[s], &at(sums[s].meas, 0), n);
            if (!plan) {
                for (int r = 0; r < n; ++r)
                    values.push_back(slot[asmeasure->index] >= 0 ? at(asmeasure, r)
                                                                  : scratch.getlev(asmeasure));
                continue;
            }
            for (int k = 0; k < plan->columns(); ++k) {
                measure* meas = plan->columnmeasure(k);
                double* column = plan->levels(k);
                if (meas->index >= 0 && meas->index < a->nummeas() && slot[meas->index] >= 0) {
                    if (&at(meas, 0) != column) std::copy_n(&at(meas, 0), n, column);
                } else {
                    std::fill_n(column, n, scratch.getlev(meas));
                }
            }
            if (!plan->evaluate(n, out)) return false;
            values.insert(values.end(), out, out + n);
        }
        return true;
    }

private:
    // Where each slot's levels of a block's runs go: straight into the plan's column of the
    // measure where the plan reads the measure in one column alone, elsewhere into the
    // thread's scratch, from where they are copied.
    std::vector<double*> levelplaces(runutilities* plan, const std::vector<int>& slot, int slots,
                                     int block) {
        std::vector<double*> places(slots, nullptr);
        std::vector<int> columns(slots, 0);
        for (int k = 0; plan && k < plan->columns(); ++k) {
            const int index = plan->columnmeasure(k)->index;
            if (index < 0 || index >= static_cast<int>(slot.size()) || slot[index] < 0) continue;
            ++columns[slot[index]];
            places[slot[index]] = plan->levels(k);
        }
        double* scratch =
            simsized(simspaceofthread().runlevels, static_cast<std::size_t>(slots) * block);
        for (int s = 0; s < slots; ++s)
            if (columns[s] != 1) places[s] = scratch + static_cast<std::size_t>(s) * block;
        return places;
    }

    // Per combined measure, per category, where a run's drawn level of the category lies in
    // the columns given; null for a category that keeps its level.
    std::vector<std::vector<const double*>> sumparts(const double* columns, int block) const {
        std::vector<std::vector<const double*>> parts;
        for (const combined& c : sums) {
            std::vector<const double*> part(c.mults.size(), nullptr);
            for (std::size_t d = 0; d < draws.size(); ++d)
                if (draws[d].meas == c.meas && draws[d].cat >= 0)
                    part[draws[d].cat] = columns + d * block;
            parts.push_back(std::move(part));
        }
        return parts;
    }

    // The combined measure's level in each of n runs: its categories' levels, drawn or kept,
    // times their multipliers, added in category order as run adds them.
    void combine(const combined& c, const std::vector<const double*>& part, double* to, int n) {
        const std::vector<double>& kept = table[c.meas->index];
        for (int r = 0; r < n; ++r) {
            double s = 0.0;
            for (std::size_t k = 0; k < kept.size(); ++k)
                s += (part[k] ? part[k][r] : kept[k]) * c.mults[k];
            to[r] = s;
        }
    }

    // What the alternative's setlev does for a measure, on a level found beforehand.
    void place(level* l, double v) {
        if (!l) return;
        l->value->set(v, respondent);
        l->entered = true;
    }

    void collect(alter* source, member* m) {
        analysis* a = source->owner;
        tradeset* current = a->curtrades();
        for (int i = 0; i < a->nummeas(); ++i) {
            measure* meas = a->m(i);
            if (meas != m && !m->isunder(meas, false, nullptr)) continue;
            bool affected = false;
            // Only a level object can be uncertain.
            if (level* l = source->levels.stored(i); uncertain(l)) {
                draws.push_back({l, meas, -1, nullptr, dynamic_cast<lprob*>(l)});
                affected = true;
            }
            for (int k = 0; k < meas->numcats(); ++k) {
                level* l = source->getlevel(meas->categories.c(k));
                if (!uncertain(l)) continue;
                draws.push_back({l, meas, k, nullptr, nullptr});
                affected = true;
            }
            if (affected && meas->numcats() > 0)
                sums.push_back({meas, nullptr, multipliers(current, meas)});
        }
    }

    static std::vector<double> multipliers(tradeset* t, measure* meas) {
        std::vector<double> out;
        for (int k = 0; k < meas->numcats(); ++k) {
            number* x = t ? t->catvals.n(meas->index, k) : nullptr;
            out.push_back(x ? x->v(0) : 1.0);
        }
        return out;
    }

    // The scratch alternative takes the alternative's levels (labels as label levels), and
    // the table its category levels; then the draws find their targets.
    void copylevels(alter* source) {
        analysis* a = source->owner;
        table.resize(a->nummeas());
        for (int i = 0; i < a->nummeas(); ++i) {
            measure* meas = a->m(i);
            std::uint16_t id = source->levels.classid(i);
            if (id == cid::labellevel || id == cid::lprob) {
                char16_t* text = source->levels.strlev(i);
                scratch.levels.setlabel(i, meas, text);
                dllfree(text);
            } else {
                scratch.setlev(meas, source->getlev(meas));
            }
            for (int k = 0; k < meas->numcats(); ++k)
                table[i].push_back(source->getlev(meas->categories.c(k)));
        }
        for (drawn& d : draws) {
            d.target = scratch.getlevel(d.meas);
            // A label distribution draws into the label level made for it above; should the
            // scratch hold none, its draw goes in as a number.
            if (d.labels && (!d.target || d.target->isA() != cid::labellevel)) d.labels = nullptr;
        }
        for (combined& c : sums)
            c.target = scratch.getlevel(c.meas);
    }

    alter scratch;
    int respondent = 0;
    std::vector<drawn> draws;
    std::vector<combined> sums;
    std::vector<std::vector<double>> table; // per measure, its category levels
};

std::size_t sortdigit(std::uint64_t key, int pass) {
    return (key >> (kSortBits * pass)) & ((std::uint64_t{1} << kSortBits) - 1);
}

// One pass of the sort below on the keys (and the values with them, where given); the counts
// of the pass's digits become the places where each digit's keys go.
void sortpass(sortcounts& c, int pass, std::size_t n, std::uint64_t*& keys,
              std::uint64_t*& otherkeys, double*& values, double*& othervalues) {
    std::uint32_t at = 0;
    for (std::uint32_t& slot : c)
        at += std::exchange(slot, at);
    if (values) {
        for (std::size_t i = 0; i < n; ++i) {
            std::uint32_t to = c[sortdigit(keys[i], pass)]++;
            otherkeys[to] = keys[i];
            othervalues[to] = values[i];
        }
        std::swap(values, othervalues);
    } else {
        for (std::size_t i = 0; i < n; ++i)
            otherkeys[c[sortdigit(keys[i], pass)]++] = keys[i];
    }
    std::swap(keys, otherkeys);
}

// The keys ascending, where equal keys are alike and their order cannot show: one pass puts
// them into buckets, equal stretches of the span from the lowest key to the highest (a bucket
// for every key or two, so most hold one key or none), each crowded bucket is sorted by
// comparisons, and one pass of insertions puts the few keys still out of place in theirs (no
// key moves out of its bucket, the buckets being in order).
void sortkeys(std::uint64_t* keys, std::size_t n) {
    if (n < 2) return;
    const auto [lowest, highest] = std::minmax_element(keys, keys + n);
    const std::uint64_t low = *lowest;
    const std::uint64_t span = *highest - low;
    if (span == 0) return; // all alike
    const int bits = std::clamp(static_cast<int>(std::bit_width(n)) + 1, 4, 16);
    const int shift = std::max(0, static_cast<int>(std::bit_width(span)) - bits);
    // (key - low) >> shift is below 2^bits for every key.
    simspace& w = simspaceofthread();
    std::vector<std::uint32_t>& next = w.bucketnext;
    next.assign(std::size_t{1} << bits, 0);
    for (std::size_t i = 0; i < n; ++i)
        ++next[(keys[i] - low) >> shift];
    constexpr std::uint32_t kCrowded = 16;
    std::vector<std::uint32_t>& crowded = w.crowdedbuckets; // their first places
    crowded.clear();
    std::uint32_t at = 0;
    for (std::uint32_t& slot : next) {
        if (slot > kCrowded) crowded.push_back(at);
        at += std::exchange(slot, at);
    }
    std::uint64_t* sorted = simsized(w.otherkeys, n);
    for (std::size_t i = 0; i < n; ++i)
        sorted[next[(keys[i] - low) >> shift]++] = keys[i];
    for (std::uint32_t first : crowded) {
        const std::uint64_t bucket = (sorted[first] - low) >> shift;
        std::sort(sorted + first, sorted + next[bucket]);
    }
    for (std::size_t p = 1; p < n; ++p) {
        const std::uint64_t k = sorted[p];
        std::size_t q = p;
        for (; q > 0 && sorted[q - 1] > k; --q)
            sorted[q] = sorted[q - 1];
        sorted[q] = k;
    }
    std::copy_n(sorted, n, keys);
}

// The values ascending, NaN after every number, equal values (0 and -0 among them, and every
// NaN) in the order they came: a stable sort on a key that orders as the values do, a digit at
// a time from the lowest, each pass skipped where every key has the same digit. Where no value
// is -0 or NaN, each key gives its value back and equal keys are equal values, so the keys
// alone are sorted, in any way that orders them (sortkeys).
void sortruns(std::vector<double>& values) {
    const std::size_t n = values.size();
    simspace& w = simspaceofthread();
    std::uint64_t* keys = simsized(w.keys, n);
    constexpr std::uint64_t sign = std::uint64_t{1} << 63;
    bool keysalone = true;
    for (std::size_t i = 0; i < n; ++i) {
        double v = values[i] == 0.0 ? 0.0 : values[i];
        std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
        keysalone &= !std::isnan(v) && bits == std::bit_cast<std::uint64_t>(values[i]);
        keys[i] = std::isnan(v) ? ~std::uint64_t{0} : (bits & sign) ? ~bits : bits | sign;
    }
    if (keysalone) {
        sortkeys(keys, n);
        for (std::size_t i = 0; i < n; ++i)
            values[i] = std::bit_cast<double>((keys[i] & sign) ? keys[i] & ~sign : ~keys[i]);
        return;
    }
    std::vector<sortcounts>& counts = w.counts;
    counts.assign(kSortPasses, sortcounts{});
    for (std::size_t i = 0; i < n; ++i)
        for (int pass = 0; pass < kSortPasses; ++pass)
            ++counts[pass][sortdigit(keys[i], pass)];
    std::uint64_t* otherkeys = simsized(w.otherkeys, n);
    double* from = values.data();
    double* othervalues = simsized(w.othervalues, n);
    for (int pass = 0; pass < kSortPasses; ++pass) {
        sortcounts& c = counts[pass];
        if (std::find(c.begin(), c.end(), n) != c.end()) continue;
        sortpass(c, pass, n, keys, otherkeys, from, othervalues);
    }
    if (from != values.data()) std::copy_n(from, n, values.data());
}

// The values, already in order, as the results list. A list left by an earlier simulation
// keeps its element objects and takes the new values into them.
void fillresults(qzsort*& results, const std::vector<double>& values) {
    if (!results) results = new qzsort();
    int n = static_cast<int>(values.size());
    while (results->GetItemsInContainer() > n)
        results->erase(results->GetItemsInContainer() - 1);
    results->reserve(n);
    for (int k = 0; k < n; ++k) {
        if (doubleobj* o = results->dobj(k))
            o->val = values[k];
        else
            results->qzvect::add(values[k]); // appended in order
    }
}

} // namespace

std::int32_t clampsimruns(std::int32_t stored) {
    return std::clamp<std::int32_t>(stored, 1, maxsimruns);
}

void alter::simulatevalues(member* m, bool util, tradeset* t, std::vector<double>& values) {
    values.clear();
    if (!m || !owner) return;
    if (!t) t = owner->curtrades();
    int runs = clampsimruns(owner->simruns);
    if (!findprobs(m)) {
        values.assign(runs, util ? m->u(this, t, nullptr) : getlev(m));
        return;
    }
    simulation sim(this, m);
    const auto seed = static_cast<std::uint32_t>(owner->simseed);
    seeddraws(seed);
    values.reserve(runs);
    if (!sim.inblocks(m, util, t, runs, seed, values)) {
        values.clear();
        seeddraws(seed);
        for (int r = 0; r < runs; ++r)
            values.push_back(sim.run(m, util, t));
    }
    // One stable sort gives the order of inserting each value after every value not greater
    // than it.
    sortruns(values);
}

void alter::simulate(member* m, bool util, tradeset* t) {
    if (!m || !owner) return;
    std::vector<double>& values = simspaceofthread().values;
    simulatevalues(m, util, t, values);
    fillresults(results, values);
}

namespace {

// The mean of the n values at(0) .. at(n - 1), summed about the first value, so that runs of one
// value give that value exactly.
template <class At> double meanof(At at, int n) {
    if (n <= 0) return -1e99;
    double first = at(0);
    double sum = 0.0;
    for (int k = 0; k < n; ++k)
        sum += at(k) - first;
    return first + sum / n;
}

template <class At> double stddevof(At at, int n, double mean) {
    if (n <= 0) return 0.0;
    double sum = 0.0;
    for (int k = 0; k < n; ++k) {
        double d = at(k) - mean;
        sum += d * d;
    }
    return std::sqrt(sum / (n < 2 ? 1 : n - 1));
}

} // namespace

double simmean(const double* values, int n) {
    return meanof([values](int k) { return values[k]; }, n);
}

double simstddev(const double* values, int n, double mean) {
    return stddevof([values](int k) { return values[k]; }, n, mean);
}

double alter::calcmean() {
    int n = results ? results->GetItemsInContainer() : 0;
    return meanof([this](int k) { return results->d(k); }, n);
}

double alter::calcstddev(double mean) {
    int n = results ? results->GetItemsInContainer() : 0;
    return stddevof([this](int k) { return results->d(k); }, n, mean);
}
