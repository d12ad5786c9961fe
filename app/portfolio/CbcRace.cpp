#include "app/portfolio/CbcRace.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

#include "app/portfolio/CbcRun.h"

namespace {

// Whether a run's answer ends the race: a proof either way, not cut short by a stop.
constexpr int kSmallModel = 500; // columns

bool proven(const MipSolution& s) {
    return !s.cancelled && (s.status == MipStatus::Optimal || s.status == MipStatus::Infeasible);
}

// How one of the two runs sets the model up.
struct Setup {
    bool driver = true;
    bool preprocess = true;
    int threads = 1;
};

MipSolution solveOne(const MipProblem& problem, const std::vector<double>& rhs,
                     const MipMonitor& monitor, const Setup& setup) {
    CbcRun run(problem);
    run.setRhs(rhs);
    run.setOwnSetupOnly(!setup.driver);
    run.setPreprocess(setup.preprocess);
    run.setThreads(setup.threads);
    run.setBestBoundFirst(!setup.driver);
    return run.solve(monitor);
}

// The two setups raced for a model. Small models: with and without preprocessing, each without
// the driver, whose start-up alone takes longer than many of them need and which cannot be
// stopped before its preprocessing ends. Larger ones: the driver against the setup without
// it, the latter on Cbc's threads.
void setups(const MipProblem& problem, int cores, Setup (&out)[2]) {
    if (problem.columns < kSmallModel) {
        out[0] = {false, true, 1};
        out[1] = {false, false, 1};
    } else {
        out[0] = {true, true, 1};
        out[1] = {false, true, cbcThreadsFor(problem, cores - 1)};
    }
}

// The answer of two runs of which none reached a proof: the better incumbent.
MipSolution better(MipSolution a, MipSolution b) {
    if (b.incumbent && (!a.incumbent || b.objective > a.objective)) return b;
    return a;
}

} // namespace

int cbcThreadsFor(const MipProblem& problem, int cores) {
    return problem.columns < kSmallModel ? 1 : std::clamp(cores, 1, 4);
}

MipSolution raceSolve(const MipProblem& problem, const std::vector<double>& rhs,
                      const MipMonitor& monitor, int cores) {
    if (cores < 2) return solveOne(problem, rhs, monitor, Setup{});
    Setup setup[2];
    setups(problem, cores, setup);
    std::atomic<bool> over{false};
    std::atomic<int> first{-1};
    MipSolution answers[2];
    std::exception_ptr failures[2];
    auto racer = [&](int k) {
        MipMonitor mine = monitor;
        mine.overtaken = &over;
        if (k == 1) mine.progress = nullptr;
        try {
            answers[k] = solveOne(problem, rhs, mine, setup[k]);
            int none = -1;
            if (proven(answers[k]) && first.compare_exchange_strong(none, k)) over = true;
        } catch (...) {
            failures[k] = std::current_exception();
            over = true;
        }
    };
    std::thread other;
    try {
        other = std::thread(racer, 1);
    } catch (const std::system_error&) {
        return solveOne(problem, rhs, monitor, Setup{}); // no thread to be had: one run
    }
    racer(0);
    other.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
    if (first >= 0) return answers[first];
    MipSolution out = better(answers[0], answers[1]);
    out.cancelled = monitor.stopping();
    return out;
}
