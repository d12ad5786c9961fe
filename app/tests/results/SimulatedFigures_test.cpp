// The simulation's figures to the bit: those the model gives on the supplier example and on a
// generated analysis with every numeric kind of uncertain level, and the statistics the
// uncertainty summary's worker threads keep, against the model's own simulation.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "app/results/SimulationRun.h"
#include "app/tests/views/ViewHarness.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/problevel.h"
#include "model/core/qzvect.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "model/tests/uncertainlevels.h"

namespace {

constexpr int kMeasures = 6;
constexpr int kAlternatives = 40;

// Alternative i's level on measure m (range 0 to 10): the six numeric kinds in turn and, one
// time in seven, a certain level, so that the alternatives draw different counts per run.
void SetMixedLevel(measure* meas, alter* x, int i, int m) {
    const int which = (i + m) % 7;
    if (which < 6)
        x->setlevel(meas, uncertainlevel(meas, x, which));
    else
        x->setlev(meas, 1 + (i * 3 + m) % 9);
}

// 6 measures under the overall goal, 40 alternatives, 400 trials.
void BuildMixedAnalysis(analysis& a) {
    a.initqz(true);
    for (int m = 0; m < kMeasures; ++m) {
        measure* meas = m == 0 ? a.m(0) : makemeasure(a.nummeas(), &a, a.g(0));
        if (m > 0) a.addmeas(meas);
        meas->rangelow = 0;
        meas->rangehigh = 10;
        a.tset(0)->sufs.s(meas->index)->initsuf();
    }
    for (int i = 0; i < kAlternatives; ++i) {
        alter* x = i == 0 ? a.a(0) : makealter(a.numalts(), &a);
        if (i > 0) a.addalt(x);
        for (int m = 0; m < kMeasures; ++m)
            SetMixedLevel(a.m(m), x, i, m);
    }
    a.simruns = 400;
    a.simseed = 12345;
    a.wtsstale = true;
    a.tset(0)->calcws();
    a.setcurtrades(0, true);
}

std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// FNV-1a over the numbers' bits.
class Digest {
public:
    void Add(double v) {
        std::uint64_t bits = Bits(v);
        for (int k = 0; k < 8; ++k) {
            value_ ^= (bits >> (8 * k)) & 0xFF;
            value_ *= 0x100000001b3ULL;
        }
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

std::vector<double> ResultsOf(const alter* x) {
    std::vector<double> out;
    for (int k = 0; x->results && k < x->results->GetItemsInContainer(); ++k)
        out.push_back(x->results->d(k));
    return out;
}

class SimulatedFigures : public viewtest::ViewHarness {
protected:
    SimulatedFigures() { Start(); }

    // Every alternative's results, mean and deviation, simulated by the model on the overall
    // goal (utilities) and on the first measure (levels).
    static std::uint64_t ModelDigest(analysis& a) {
        Digest digest;
        for (member* m : {static_cast<member*>(a.g(0)), static_cast<member*>(a.m(0))}) {
            for (int j = 0; j < a.numalts(); ++j) {
                alter* x = a.a(j);
                x->simulate(m, m == a.g(0), nullptr);
                for (double v : ResultsOf(x))
                    digest.Add(v);
                const double mean = x->calcmean();
                digest.Add(mean);
                digest.Add(x->calcstddev(mean));
            }
        }
        return digest.value();
    }
};

} // namespace

// The figures as the program has always given them: a digest taken of the results before the
// simulation kept its draws from alternative to alternative and read the normal deviates from
// a table. A change of a draw, of a distribution's inverse or of the order of the arithmetic
// changes it.
TEST_F(SimulatedFigures, TheModelsFiguresAreTheSameToTheBit) {
    OpenExample("supplier-choice.qzn");
    EXPECT_EQ(ModelDigest(*theAnalysis), 0x91e22b91241003bdULL) << "supplier-choice.qzn";
    BuildMixedAnalysis(*theAnalysis);
    EXPECT_EQ(ModelDigest(*theAnalysis), 0x4a164ca138008a6eULL) << "the generated analysis";
}

// The summary's worker threads, each simulating alternative after alternative, hand back only
// the statistics: those of the model's own simulation of each alternative to the bit, on the
// supplier example's overall goal and on the generated analysis's goal and first measure.
TEST_F(SimulatedFigures, TheSummarysStatisticsAreThoseOfEveryTrial) {
    auto check = [](analysis& a, member* m, bool utilities, const char* what) {
        std::vector<alter*> alternatives;
        for (int j = 0; j < a.numalts(); ++j)
            alternatives.push_back(a.a(j));
        SimulationOutcome run =
            SimulateAlternatives(a, m, utilities, alternatives, TrialsKept::statistics);
        ASSERT_TRUE(run.completed) << what;
        ASSERT_EQ(run.alternatives.size(), alternatives.size()) << what;
        for (std::size_t j = 0; j < alternatives.size(); ++j) {
            alter* x = alternatives[j];
            const AlternativeSimulation& sim = run.alternatives[j];
            x->simulate(m, utilities, nullptr);
            const std::vector<double> r = ResultsOf(x);
            ASSERT_FALSE(r.empty()) << what;
            EXPECT_TRUE(sim.results.empty()) << what << ": the trials were kept";
            EXPECT_EQ(sim.uncertain, x->findprobs(m)) << what << " " << j;
            const double mean = x->calcmean();
            const UncertaintyStatistics& s = sim.statistics;
            const double want[7] = {mean, x->calcstddev(mean), r[r.size() / 2], r.front(),
                                    r[r.size() / 20], r[r.size() * 19 / 20], r.back()};
            const double got[7] = {s.mean, s.deviation, s.median, s.minimum,
                                   s.p5,   s.p95,       s.maximum};
            for (int k = 0; k < 7; ++k)
                EXPECT_EQ(Bits(got[k]), Bits(want[k])) << what << " " << j << " figure " << k;
        }
    };
    OpenExample("supplier-choice.qzn");
    check(*theAnalysis, theAnalysis->g(0), true, "supplier-choice.qzn");
    BuildMixedAnalysis(*theAnalysis);
    check(*theAnalysis, theAnalysis->g(0), true, "the generated analysis's goal");
    check(*theAnalysis, theAnalysis->m(0), false, "the generated analysis's measure");
}
