// The steps of a computation on several threads: handed out and counted in step order, stopped
// together by Cancel or by one worker's failure, every thread joined, no exception let out.
#include "app/portfolio/StepPool.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Waits until the condition holds or five seconds have passed; false on time-out.
template <class Condition> bool waitFor(Condition done) {
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// What a run did, written by the workers under a lock.
struct Trace {
    std::mutex mutex;
    std::vector<int> done;   // every onDone value, in call order
    std::set<int> started;   // steps a worker began
    std::set<int> finished;  // steps a worker ended
    std::set<std::thread::id> threads;
    int timedOut = 0;        // waits that ran out (a stop that never came)
};

StepPoolRun traced(Trace& t, int count, int workers) {
    StepPoolRun run;
    run.count = count;
    run.workers = workers;
    run.onDone = [&t](int done) { t.done.push_back(done); }; // called under the pool's lock
    return run;
}

} // namespace

TEST(StepPool, CountsDoneStepsInStepOrderWhateverOrderTheyEndIn) {
    struct Case {
        const char* what;
        int count;
        int workers;
        bool firstEndsLast; // step 0 waits until every other step has ended
        std::vector<int> done;
    };
    const Case cases[] = {
        {"one worker: one step at a time", 5, 1, false, {1, 2, 3, 4, 5}},
        {"the first step ends last: all done at once", 6, 3, true, {6}},
        {"more workers than steps", 2, 8, true, {2}},
        {"no steps", 0, 4, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Trace t;
        StepPoolRun run = traced(t, c.count, c.workers);
        run.makeWorker = [&](const std::atomic<bool>&) -> StepWorker {
            return [&](int k) {
                {
                    std::lock_guard<std::mutex> lock(t.mutex);
                    t.started.insert(k);
                    t.threads.insert(std::this_thread::get_id());
                }
                if (k == 0 && c.firstEndsLast &&
                    !waitFor([&] {
                        std::lock_guard<std::mutex> lock(t.mutex);
                        return static_cast<int>(t.finished.size()) == c.count - 1;
                    }))
                    ++t.timedOut;
                std::lock_guard<std::mutex> lock(t.mutex);
                t.finished.insert(k);
            };
        };
        StepPoolResult r = runSteps(run);
        EXPECT_EQ(t.timedOut, 0);
        EXPECT_EQ(r.finished, c.count);
        EXPECT_FALSE(r.stopped);
        EXPECT_FALSE(r.failed);
        EXPECT_EQ(t.done, c.done);
        EXPECT_EQ(static_cast<int>(t.finished.size()), c.count);
        EXPECT_LE(static_cast<int>(t.threads.size()), std::max(1, std::min(c.workers, c.count)));
    }
}

TEST(StepPool, CancelStopsEveryWorkerAndNoFurtherStepStarts) {
    // Step 3 asks Cancel; the steps running beside it wait for Cancel or the stop, as the
    // solver's steps do (the pool sets the stop only when a worker looks for its next step, and
    // all four may be inside steps when Cancel comes).
    Trace t;
    std::atomic<bool> cancel{false};
    StepPoolRun run = traced(t, 100, 4);
    run.cancel = &cancel;
    run.makeWorker = [&](const std::atomic<bool>& stop) -> StepWorker {
        return [&](int k) {
            {
                std::lock_guard<std::mutex> lock(t.mutex);
                t.started.insert(k);
            }
            if (k == 3) cancel = true;
            if (k >= 3 && !waitFor([&] { return stop.load() || cancel.load(); })) ++t.timedOut;
        };
    };
    StepPoolResult r = runSteps(run);
    EXPECT_EQ(t.timedOut, 0) << "a running step never saw Cancel";
    EXPECT_TRUE(r.stopped);
    EXPECT_FALSE(r.failed);
    // Steps are handed out in order: besides 0 to 3 at most one step per other worker began.
    ASSERT_FALSE(t.started.empty());
    EXPECT_LE(*t.started.rbegin(), 3 + 3);
    EXPECT_LT(r.finished, 100);
}

TEST(StepPool, AFailingWorkerEndsTheRunWithItsMessageAndStopsTheOthers) {
    struct Case {
        const char* what;
        bool inMaking; // making the worker throws, not a step
        bool standard; // a std::exception, else something else
        std::u16string error;
    };
    const Case cases[] = {
        {"a step throws", false, true, u"the model has no rows"},
        {"a step throws a non-standard exception", false, false,
         u"The solver failed for an unknown reason."},
        {"making a worker throws", true, true, u"the model has no rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Trace t;
        StepPoolRun run = traced(t, 40, 3);
        std::atomic<int> made{0};
        run.makeWorker = [&](const std::atomic<bool>& stop) -> StepWorker {
            if (c.inMaking && made.fetch_add(1) == 1) throw std::runtime_error("the model has no rows");
            return [&](int k) {
                if (k == 2 && !c.inMaking) {
                    if (c.standard) throw std::runtime_error("the model has no rows");
                    throw 42;
                }
                if (!waitFor([&] { return stop.load(); })) ++t.timedOut;
            };
        };
        StepPoolResult r = runSteps(run);
        EXPECT_EQ(t.timedOut, 0) << "a running step never saw the stop";
        EXPECT_TRUE(r.failed);
        EXPECT_TRUE(r.stopped);
        EXPECT_EQ(r.error, c.error);
        EXPECT_LT(r.finished, 40);
    }
}

TEST(StepPool, AvailableCoresFollowTheProcessAffinity) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(availableCores(), CPU_COUNT(&all));
    // A thread confined to one processor sees one.
    int cores = 0;
    std::thread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int i = 0; i < CPU_SETSIZE; ++i)
            if (CPU_ISSET(i, &all)) {
                CPU_SET(i, &one);
                break;
            }
        if (sched_setaffinity(0, sizeof one, &one) == 0) cores = availableCores();
    }).join();
    EXPECT_EQ(cores, 1);
}
