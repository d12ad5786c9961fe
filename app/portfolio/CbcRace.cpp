#include "app/portfolio/CbcRace.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "app/portfolio/CbcRun.h"

namespace {

constexpr int kSmallModel = 500; // columns

using Setup = CbcRun::Setup;

// The setup of a model solved alone on two cores: best bound first with rounding cuts at the
// root; small ones as they stand (preprocessing took longer than it saved them), trusting
// pseudo-costs at once, larger ones preprocessed. Two runs side by side share whatever the
// machine gives the program: with other work on the cores each got about half of its wall time
// (bench/portfolio_bench, 200 and 1,000 candidates, on a shared machine), so that a race of
// two took one and a half to two and a half times its winner's time alone, and one run of
// this setup was faster than any pair raced.
Setup aloneOnTwoCores(const MipProblem& problem) {
    const bool small = problem.columns < kSmallModel;
    return {.driver = false, .preprocess = !small, .bestBoundFirst = true,
            .beforeTrust = small ? 0 : -1, .rootCuts = true};
}

MipSolution solveOne(const MipProblem& problem, const std::vector<double>& rhs,
                     const MipMonitor& monitor, const Setup& setup) {
    CbcRun run(problem);
    run.setRhs(rhs);
    run.setSetup(setup);
    return run.solve(monitor);
}

// The setups raced for a model on the given cores (at least three). Small models: best bound
// first with and without preprocessing, and the driver's diving search on the preprocessed
// model; on further cores, best bound first trusting pseudo-costs at once or after one strong
// branching, which is several times faster on some of them and far slower on others. None
// uses the driver itself, whose start-up alone takes longer than many of them need and which
// cannot be stopped before its preprocessing ends. Larger ones, each on Cbc's
// threads: the driver on half the cores, which proves the long models first and on threads
// about twice as fast as alone (1,000 candidates, seed 101: 4.4 to 6.2 s against 10 to 12 s);
// best bound first on the others but one, which proves some models first (3,000 candidates,
// seed 11); the driver's diving search on the last (3,000 candidates, seed 23). Both with
// rounding cuts at the root.
std::vector<Setup> setups(const MipProblem& problem, int cores) {
    if (problem.columns < kSmallModel) {
        // In the order they are given cores, each measured to help where the ones before it
        // have run (bench/portfolio_bench, 200 candidates).
        const std::vector<Setup> small = {
            {.driver = false, .bestBoundFirst = true},
            {.driver = false, .preprocess = false, .bestBoundFirst = true},
            {.driver = false},
            {.driver = false, .bestBoundFirst = true, .beforeTrust = 0},
            {.driver = false, .bestBoundFirst = true, .beforeTrust = 1},
            {.driver = false, .preprocess = false, .bestBoundFirst = true, .beforeTrust = 0},
            {.driver = false, .preprocess = false, .bestBoundFirst = true, .beforeTrust = 1},
        };
        return {small.begin(), small.begin() + std::min<std::size_t>(cores, small.size())};
    }
    const int driver = std::max(1, cores / 2);
    const int rest = cores - driver;
    const int bestBound = cbcThreadsFor(problem, std::max(1, rest - 1));
    std::vector<Setup> large = {
        {.threads = driver},
        {.driver = false, .bestBoundFirst = true, .threads = bestBound, .rootCuts = true}};
    if (rest > bestBound)
        large.push_back(
            {.driver = false, .threads = cbcThreadsFor(problem, rest - bestBound), .rootCuts = true});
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

// What the runs of one race share. The runs that lose may still be ending when the answer has
// gone back, so they hold it with the caller and see nothing of the caller's.
struct Race {
    Race(const MipProblem& p, const std::vector<double>& r, std::vector<Setup> s)
        : problem(p), rhs(r), setup(std::move(s)), answers(setup.size()),
          failures(setup.size()) {}

    // Run k under the monitor; the first proof ends the others.
    void run(int k, const MipMonitor& monitor) {
        try {
            answers[k] = solveOne(problem, rhs, monitor, setup[k]);
            int none = -1;
            if (proven(answers[k]) && first.compare_exchange_strong(none, k)) over = true;
        } catch (...) {
            failures[k] = std::current_exception();
            over = true;
        }
        std::lock_guard<std::mutex> hold(lock);
        --running;
        changed.notify_all();
    }

    const MipProblem problem;
    const std::vector<double> rhs;
    const std::vector<Setup> setup;
    std::atomic<bool> over{false};
    std::atomic<int> first{-1};
    std::vector<MipSolution> answers;
    std::vector<std::exception_ptr> failures;
    std::mutex lock;
    std::condition_variable changed;
    int running = 0; // runs begun and not ended (under lock)
};

// The threads the runs of races go on, kept from one race to the next: a thread started anew
// took a quarter to half a millisecond here, and the last of six began its run 2 to 4 ms late,
// a tenth of a small model's solve. A run that lost goes on ending after its race has answered
// (a few milliseconds); a race that finds no thread free meanwhile starts another. All of them
// are joined before the program ends.
class RacePool {
public:
    ~RacePool() {
        {
            std::lock_guard<std::mutex> hold(lock_);
            closing_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }

    // Hands the job to a free thread; false when none could be had.
    bool run(std::function<void()> job) {
        std::lock_guard<std::mutex> hold(lock_);
        if (free_ == 0) {
            try {
                threads_.emplace_back([this] { work(); });
            } catch (const std::system_error&) {
                return false;
            }
            ++free_;
        }
        --free_;
        jobs_.push_back(std::move(job));
        wake_.notify_one();
        return true;
    }

private:
    void work() {
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            wake_.wait(hold, [this] { return closing_ || !jobs_.empty(); });
            if (jobs_.empty()) return; // closing, with nothing left to run
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            hold.unlock();
            job();
            job = nullptr; // what the job holds goes before the thread counts as free
            hold.lock();
            ++free_;
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    int free_ = 0; // threads neither running a job nor promised one
    bool closing_ = false;
};

RacePool& pool() {
    static RacePool threads;
    return threads;
}

} // namespace

int cbcThreadsFor(const MipProblem& problem, int cores) {
    return problem.columns < kSmallModel ? 1 : std::clamp(cores, 1, 4);
}

MipSolution raceSolve(const MipProblem& problem, const std::vector<double>& rhs,
                      const MipMonitor& monitor, int cores) {
    if (cores < 2) return solveOne(problem, rhs, monitor, Setup{});
    if (cores == 2) return solveOne(problem, rhs, monitor, aloneOnTwoCores(problem));
    auto race = std::make_shared<Race>(problem, rhs, setups(problem, cores));
    const int count = static_cast<int>(race->setup.size());
    // The other runs watch the race only; the user's Cancel and the stop reach them through it.
    MipMonitor theirs;
    theirs.overtaken = &race->over;
    race->running = count; // no other thread yet
    for (int k = 1; k < count; ++k) {
        if (!pool().run([race, k, theirs] { race->run(k, theirs); })) {
            race->answers[k].cancelled = true; // no thread to be had: the others race
            std::lock_guard<std::mutex> hold(race->lock);
            --race->running;
        }
    }
    MipMonitor mine = monitor;
    mine.overtaken = &race->over;
    race->run(0, mine);
    std::unique_lock<std::mutex> hold(race->lock);
    while (race->first < 0 && race->running > 0) {
        if (monitor.stopping()) race->over = true;
        race->changed.wait_for(hold, std::chrono::milliseconds(5));
    }
    race->over = true;
    // The runs that lost end on their own; the proof goes back at once.
    if (race->first >= 0) return race->answers[race->first];
    hold.unlock();
    for (const std::exception_ptr& failure : race->failures)
        if (failure) std::rethrow_exception(failure);
    MipSolution out = best(race->answers);
    out.cancelled = monitor.stopping();
    return out;
}
