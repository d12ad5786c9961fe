// The Monte Carlo simulation of an alternative and the statistics of its results.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/level.h"
#include "model/core/lprob.h"
#include "model/core/measure.h"
#include "model/core/number.h"
#include "model/core/qzutil.h"
#include "model/core/qzvect.h"
#include "model/prefs/altutilities.h"
#include "model/prefs/tradeset.h"

namespace {

// Plain (0) and label (8) levels are certain; every other kind is drawn.
bool uncertain(level* l) {
    return l && l->kind != 0 && l->kind != 8;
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
    simulation(alter* source, member* m) : scratch(source->index, source->owner) {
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
    bool inblocks(member* m, bool util, tradeset* t, int runs, std::vector<double>& values) {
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
        std::vector<double> runlevels(static_cast<std::size_t>(slots) * block);
        auto at = [&](measure* meas, int r) -> double& {
            return runlevels[static_cast<std::size_t>(slot[meas->index]) * block + r];
        };
        std::vector<double> out(block);
        for (int first = 0; first < runs; first += block) {
            const int n = std::min(block, runs - first);
            for (int r = 0; r < n; ++r) {
                for (const drawn& d : draws) {
                    double u = uniformdraw();
                    if (d.cat >= 0)
                        table[d.meas->index][d.cat] = d.source->invp(u);
                    else
                        at(d.meas, r) = d.source->invp(u);
                }
                for (const combined& c : sums) {
                    const std::vector<double>& row = table[c.meas->index];
                    double s = 0.0;
                    for (std::size_t k = 0; k < row.size(); ++k)
                        s += row[k] * c.mults[k];
                    at(c.meas, r) = s;
                }
            }
            if (!plan) {
                for (int r = 0; r < n; ++r)
                    values.push_back(slot[asmeasure->index] >= 0 ? at(asmeasure, r)
                                                                  : scratch.getlev(asmeasure));
                continue;
            }
            for (int k = 0; k < plan->columns(); ++k) {
                measure* meas = plan->columnmeasure(k);
                double* column = plan->levels(k);
                if (meas->index >= 0 && meas->index < a->nummeas() && slot[meas->index] >= 0)
                    std::copy_n(&at(meas, 0), n, column);
                else
                    std::fill_n(column, n, scratch.getlev(meas));
            }
            if (!plan->evaluate(n, out.data())) return false;
            values.insert(values.end(), out.begin(), out.begin() + n);
        }
        return true;
    }

private:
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

// Ascending, NaN after every number, so that the order is total.
constexpr auto ascending = [](double a, double b) {
    return a < b || (!std::isnan(a) && std::isnan(b));
};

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

void alter::simulate(member* m, bool util, tradeset* t) {
    if (!m || !owner) return;
    if (!t) t = owner->curtrades();
    int runs = clampsimruns(owner->simruns);
    std::vector<double> values;
    if (!findprobs(m)) {
        values.assign(runs, util ? m->u(this, t, nullptr) : getlev(m));
    } else {
        simulation sim(this, m);
        seeddraws(static_cast<std::uint32_t>(owner->simseed));
        values.reserve(runs);
        if (!sim.inblocks(m, util, t, runs, values)) {
            values.clear();
            seeddraws(static_cast<std::uint32_t>(owner->simseed));
            for (int r = 0; r < runs; ++r)
                values.push_back(sim.run(m, util, t));
        }
        // One stable sort gives the order of inserting each value after every value not
        // greater than it.
        std::stable_sort(values.begin(), values.end(), ascending);
    }
    fillresults(results, values);
}

double alter::calcmean() {
    int n = results ? results->GetItemsInContainer() : 0;
    if (n == 0) return -1e99;
    // Summed about the first value, so that runs of one value give that value exactly.
    double first = results->d(0);
    double sum = 0.0;
    for (int k = 0; k < n; ++k)
        sum += results->d(k) - first;
    return first + sum / n;
}

double alter::calcstddev(double mean) {
    int n = results ? results->GetItemsInContainer() : 0;
    if (n == 0) return 0.0;
    double sum = 0.0;
    for (int k = 0; k < n; ++k) {
        double d = results->d(k) - mean;
        sum += d * d;
    }
    return std::sqrt(sum / (n < 2 ? 1 : n - 1));
}
