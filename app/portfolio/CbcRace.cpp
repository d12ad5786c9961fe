#include "app/portfolio/CbcRace.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

#include "app/portfolio/CbcRun.h"

namespace {

constexpr int kSmallModel = 500; // columns

using Setup = CbcRun::Setup;

MipSolution solveOne(const MipProblem& problem, const std::vector<double>& rhs,
                     const MipMonitor& monitor, const Setup& setup) {
    CbcRun run(problem);
    run.setRhs(rhs);
    run.setSetup(setup);
    return run.solve(monitor);
}

// The setups raced for a model on the given cores (at least two). Small models: best bound
// first with and without preprocessing and, with a third core, the driver's diving search on
// the preprocessed model; none with the driver itself, whose start-up alone takes longer than
// many of them need and which cannot be stopped before its preprocessing ends. Larger ones:
// the driver against best bound first on Cbc's threads and, on the cores left over, the
// driver's diving search on Cbc's threads.
std::vector<Setup> setups(const MipProblem& problem, int cores) {
    if (problem.columns < kSmallModel) {
        std::vector<Setup> small = {{false, true, true, 1}, {false, false, true, 1}};
        if (cores >= 3) small.push_back({false, true, false, 1});
        return small;
    }
    const int threads = cbcThreadsFor(problem, cores - 1);
    std::vector<Setup> large = {{true, true, false, 1}, {false, true, true, threads}};
    if (cores - 1 - threads >= 1)
        large.push_back({false, true, false, cbcThreadsFor(problem, cores - 1 - threads)});
    return large;
}

// Whether a run's answer ends the race: a proof either way, not cut short by a stop.
bool proven(const MipSolution& s) {
    return !s.cancelled && (s.status == MipStatus::Optimal || s.status == MipStatus::Infeasible);
}

// The answer of runs of which none reached a proof: the best incumbent.
MipSolution best(std::vector<MipSolution>& answers) {
    MipSolution* out = &answers.front();
    for (MipSolution& a : answers)
        if (a.incumbent && (!out->incumbent || a.objective > out->objective)) out = &a;
    return *out;
}

} // namespace

int cbcThreadsFor(const MipProblem& problem, int cores) {
    return problem.columns < kSmallModel ? 1 : std::clamp(cores, 1, 4);
}

MipSolution raceSolve(const MipProblem& problem, const std::vector<double>& rhs,
                      const MipMonitor& monitor, int cores) {
    if (cores < 2) return solveOne(problem, rhs, monitor, Setup{});
    const std::vector<Setup> setup = setups(problem, cores);
    const int count = static_cast<int>(setup.size());
    std::atomic<bool> over{false};
    std::atomic<int> first{-1};
    std::vector<MipSolution> answers(count);
    std::vector<std::exception_ptr> failures(count);
    auto racer = [&](int k) {
        MipMonitor mine = monitor;
        mine.overtaken = &over;
        if (k > 0) mine.progress = nullptr;
        try {
            answers[k] = solveOne(problem, rhs, mine, setup[k]);
            int none = -1;
            if (proven(answers[k]) && first.compare_exchange_strong(none, k)) over = true;
        } catch (...) {
            failures[k] = std::current_exception();
            over = true;
        }
    };
    std::vector<std::thread> others;
    for (int k = 1; k < count; ++k) {
        try {
            others.emplace_back(racer, k);
        } catch (const std::system_error&) {
            answers[k].cancelled = true; // no thread to be had: the others race
        }
    }
    racer(0);
    for (std::thread& t : others)
        t.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
    if (first >= 0) return answers[first];
    MipSolution out = best(answers);
    out.cancelled = monitor.stopping();
    return out;
}
