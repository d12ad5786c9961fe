#include "app/results/SimulationRun.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "base/format.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/member.h"
#include "model/prefs/tradeset.h"
#include "platform/core/Progress.h"

namespace {

constexpr std::int64_t kQuietMs = 500; // shorter runs show no progress dialog

constexpr unsigned kMostThreads = 8;
constexpr std::size_t kAlternativesPerThread = 8; // fewer share one thread

// The analysis as its file holds it. Everything a simulation reads (levels, preference sets,
// settings) travels in the file.
std::string SavedBytes(analysis& live) {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* out = ::open_memstream(&data, &size);
    if (!out) throw std::runtime_error("Not enough memory to copy the analysis.");
    bool saved = live.saveqz(out);
    std::fclose(out);
    std::unique_ptr<char, decltype(&std::free)> owned(data, &std::free);
    if (!saved) throw std::runtime_error("The analysis could not be copied for the simulation.");
    return std::string(data, size);
}

// A new analysis read from the bytes, that only one thread uses.
std::unique_ptr<analysis> ReadCopy(const std::string& bytes, bool group) {
    std::string buffer = bytes;
    std::FILE* in = ::fmemopen(buffer.data(), buffer.size(), "rb");
    if (!in) throw std::runtime_error("Not enough memory to copy the analysis.");
    auto copy = std::make_unique<analysis>(group);
    bool read = copy->readqzfp(in);
    std::fclose(in);
    if (!read) throw std::runtime_error("The analysis could not be copied for the simulation.");
    return copy;
}

// Where the live analysis's objects stand in the copy: the same positions.
struct SimulationPositions {
    bool isGoal = false;
    int memberIndex = 0;
    std::vector<int> alternatives;
    int set = 0;
    TrialsKept kept = TrialsKept::all;
};

AlternativeSimulation SimulateOne(alter* x, member* m, bool utilities, TrialsKept kept) {
    if (!x || !m) return {};
    AlternativeSimulation out;
    out.uncertain = x->findprobs(m);
    // Straight into the figures: the copy's results list would only be read once and freed.
    // Values not handed back go where the thread's last alternative's went.
    thread_local std::vector<double> unkept;
    std::vector<double>& values = kept == TrialsKept::all ? out.results : unkept;
    x->simulatevalues(m, utilities, nullptr, values);
    if (!out.uncertain) out.certain = utilities ? m->u(x, nullptr, nullptr) : x->getlev(m);
    int n = static_cast<int>(values.size());
    out.mean = n > 0 ? simmean(values.data(), n) : 0.0;
    out.deviation = simstddev(values.data(), n, out.mean);
    out.statistics = ComputeStatistics(values, out.mean, out.deviation);
    return out;
}

// The alternatives not yet taken, one at a time, on a copy of the thread's own: a thread that
// gets less of the cores (another program runs beside it) takes fewer, so that the threads
// end together.
void SimulateSlice(const std::string& bytes, bool group, const SimulationPositions& at,
                   bool utilities, std::atomic<std::size_t>& next,
                   std::vector<AlternativeSimulation>& out, platform::ProgressReporter& progress) {
    std::unique_ptr<analysis> copy = ReadCopy(bytes, group);
    copy->setcurtrades(at.set, true);
    member* m = at.isGoal ? static_cast<member*>(copy->g(at.memberIndex))
                          : static_cast<member*>(copy->m(at.memberIndex));
    for (std::size_t k = next++; k < at.alternatives.size(); k = next++) {
        if (progress.Cancelled()) return;
        out[k] = SimulateOne(copy->a(at.alternatives[k]), m, utilities, at.kept);
        progress.Step();
    }
}

// The cores the process may run on (a process confined to some cores gains nothing from more
// threads, and each thread reads a copy of the analysis).
std::size_t UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<std::size_t>(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
}

// The alternatives shared among threads, each simulating on its own copy; every alternative
// reseeds its thread's generator, so the figures do not depend on the sharing.
std::vector<AlternativeSimulation> SimulateSlices(const std::string& bytes, bool group,
                                                  const SimulationPositions& at, bool utilities,
                                                  platform::ProgressReporter& progress) {
    std::vector<AlternativeSimulation> out(at.alternatives.size());
    std::size_t threads = std::min<std::size_t>(
        {UsableCores(), kMostThreads,
         (at.alternatives.size() + kAlternativesPerThread - 1) / kAlternativesPerThread});
    threads = std::max<std::size_t>(threads, 1);
    std::vector<std::exception_ptr> failures(threads);
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t)
        helpers.emplace_back([&, t] {
            try {
                SimulateSlice(bytes, group, at, utilities, next, out, progress);
            } catch (...) {
                failures[t] = std::current_exception();
            }
        });
    try {
        SimulateSlice(bytes, group, at, utilities, next, out, progress);
    } catch (...) {
        failures[0] = std::current_exception();
    }
    for (std::thread& helper : helpers)
        helper.join();
    for (std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
    return out;
}

} // namespace

SimulationOutcome SimulateAlternatives(analysis& live, member* m, bool utilities,
                                       const std::vector<alter*>& alternatives, TrialsKept kept) {
    SimulationOutcome outcome;
    if (!m) return outcome;
    SimulationPositions at;
    at.kept = kept;
    at.isGoal = m->isA() == cid::goal;
    at.memberIndex = at.isGoal ? live.goals.Find(m) : live.measures.Find(m);
    for (alter* x : alternatives)
        at.alternatives.push_back(live.alts.Find(x));
    tradeset* current = live.curtrades();
    at.set = current ? live.tsets.Find(current) : 0;

    std::string bytes;
    try {
        bytes = SavedBytes(live);
    } catch (const std::exception& e) {
        outcome.error = base::fromUtf8(e.what());
        return outcome;
    }
    platform::ProgressOptions options;
    options.title = u"Simulating";
    options.status = base::format(u"Simulating %s", m->longname());
    options.total = static_cast<std::int64_t>(alternatives.size());
    options.openDelayMs = kQuietMs;
    const bool group = live.group;
    platform::ProgressResult r = platform::RunAndCommit(
        options,
        [bytes = std::move(bytes), at, utilities, group](platform::ProgressReporter& progress) {
            return SimulateSlices(bytes, group, at, utilities, progress);
        },
        [&](std::vector<AlternativeSimulation>& out) { outcome.alternatives = std::move(out); });
    outcome.completed = r.completed();
    outcome.cancelled = r.outcome == platform::ProgressOutcome::Cancelled;
    outcome.error = r.error;
    return outcome;
}
