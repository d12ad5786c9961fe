#include "app/results/SimulationRun.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "base/format.h"
#include "base/text.h"
#include "model/core/qzvect.h"
#include "model/prefs/tradeset.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/member.h"
#include "platform/core/Progress.h"

namespace {

constexpr std::int64_t kQuietMs = 500; // shorter runs show no progress dialog

// The analysis as its file holds it, read into a new analysis that only the worker uses.
// Everything a simulation reads (levels, preference sets, settings) travels in the file.
std::unique_ptr<analysis> PrivateCopy(analysis& live) {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* out = ::open_memstream(&data, &size);
    if (!out) throw std::runtime_error("Not enough memory to copy the analysis.");
    bool saved = live.saveqz(out);
    std::fclose(out);
    std::unique_ptr<char, decltype(&std::free)> bytes(data, &std::free);
    if (!saved) throw std::runtime_error("The analysis could not be copied for the simulation.");
    std::FILE* in = ::fmemopen(bytes.get(), size, "rb");
    if (!in) throw std::runtime_error("Not enough memory to copy the analysis.");
    auto copy = std::make_unique<analysis>(live.group);
    bool read = copy->readqzfp(in);
    std::fclose(in);
    if (!read) throw std::runtime_error("The analysis could not be copied for the simulation.");
    return copy;
}

// Where the live analysis's objects stand in the copy: the same positions.
struct Positions {
    bool isGoal = false;
    int memberIndex = 0;
    std::vector<int> alternatives;
    int set = 0;
};

AlternativeSimulation SimulateOne(alter* x, member* m, bool utilities) {
    AlternativeSimulation out;
    out.uncertain = x->findprobs(m);
    x->simulate(m, utilities, nullptr);
    if (!out.uncertain)
        out.certain = utilities ? m->u(x, nullptr, nullptr) : x->getlev(m);
    int n = x->results ? x->results->GetItemsInContainer() : 0;
    out.results.reserve(n);
    for (int k = 0; k < n; ++k)
        out.results.push_back(x->results->d(k));
    out.mean = n > 0 ? x->calcmean() : 0.0;
    out.deviation = x->calcstddev(out.mean);
    return out;
}

} // namespace

SimulationOutcome SimulateAlternatives(analysis& live, member* m, bool utilities,
                                       const std::vector<alter*>& alternatives) {
    SimulationOutcome outcome;
    if (!m) return outcome;
    Positions at;
    at.isGoal = m->isA() == cid::goal;
    at.memberIndex = at.isGoal ? live.goals.Find(m) : live.measures.Find(m);
    for (alter* x : alternatives)
        at.alternatives.push_back(live.alts.Find(x));
    tradeset* current = live.curtrades();
    at.set = current ? live.tsets.Find(current) : 0;

    std::shared_ptr<analysis> copy;
    try {
        copy = PrivateCopy(live);
    } catch (const std::exception& e) {
        outcome.error = base::fromUtf8(e.what());
        return outcome;
    }
    platform::ProgressOptions options;
    options.title = u"Simulating";
    options.status = base::format(u"Simulating %s", m->longname());
    options.total = static_cast<std::int64_t>(alternatives.size());
    options.openDelayMs = kQuietMs;
    platform::ProgressResult r = platform::RunAndCommit(
        options,
        [copy, at, utilities](platform::ProgressReporter& progress) {
            copy->setcurtrades(at.set, true);
            member* cm = at.isGoal ? static_cast<member*>(copy->g(at.memberIndex))
                                   : static_cast<member*>(copy->m(at.memberIndex));
            std::vector<AlternativeSimulation> out;
            for (int index : at.alternatives) {
                if (progress.Cancelled()) break;
                alter* x = copy->a(index);
                out.push_back(x && cm ? SimulateOne(x, cm, utilities) : AlternativeSimulation{});
                progress.Step();
            }
            return out;
        },
        [&](std::vector<AlternativeSimulation>& out) { outcome.alternatives = std::move(out); });
    outcome.completed = r.completed();
    outcome.cancelled = r.outcome == platform::ProgressOutcome::Cancelled;
    outcome.error = r.error;
    return outcome;
}
