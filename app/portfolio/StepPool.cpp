/*
 * Runs the numbered steps of one computation on several threads and waits for them all. The
 * calling thread and up to workers - 1 others run Pool::work, which claims step numbers from an
 * atomic counter and counts finished steps under a mutex. A throwing worker, or a Cancel seen
 * between two steps, sets stop_, and the others quit claiming once they see it. The result is read
 * after the joins, so it takes no lock.
 */
#include "app/portfolio/StepPool.h"

#include <sched.h>

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "base/text.h"

namespace {

// What the workers share.
class Pool {
public:
    explicit Pool(const StepPoolRun& run) : run_(run), over_(std::max(run.count, 0), false) {}

    void work() {
        try {
            StepWorker worker = run_.makeWorker ? run_.makeWorker(stop_) : StepWorker();
            for (int k = claim(); k >= 0; k = claim()) {
                if (worker) worker(k);
                finish(k);
            }
        } catch (const std::exception& e) {
            fail(base::fromUtf8(e.what()));
        } catch (...) {
            fail(u"The solver failed for an unknown reason.");
        }
    }

    StepPoolResult result() const {
        StepPoolResult r;
        r.finished = finished_;
        r.stopped = stop_.load();
        r.failed = failed_;
        r.error = error_;
        return r;
    }

private:
    bool stopped() const { return run_.cancel && run_.cancel->load(); }

    // The next step in order, or -1 when none is left or the run is to stop.
    int claim() {
        if (stopped()) stop_ = true;
        if (stop_) return -1;
        int k = next_.fetch_add(1);
        // The counter runs past count, once for each worker that finds nothing left, so the number
        // is tested after it is taken.
        return k < run_.count ? k : -1;
    }

    // Steps may end out of order. With step 0 over, finishing 2 leaves done_ at 1 and calls
    // nothing; finishing 1 then moves it to 3. onDone is called under the lock, which keeps its
    // calls single and increasing.
    void finish(int k) {
        std::lock_guard<std::mutex> lock(mutex_);
        over_[k] = true;
        ++finished_;
        int done = done_;
        while (done < run_.count && over_[done])
            ++done;
        if (done == done_) return;
        done_ = done;
        if (run_.onDone) run_.onDone(done);
    }

    void fail(std::u16string why) {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        if (failed_) return;
        failed_ = true;
        error_ = why.empty() ? u"The solver failed." : std::move(why);
    }

    const StepPoolRun& run_;
    std::atomic<int> next_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<bool> over_; // by step: finished
    int done_ = 0;
    int finished_ = 0;
    bool failed_ = false;
    std::u16string error_;
};

} // namespace

StepPoolResult runSteps(const StepPoolRun& run) {
    Pool pool(run);
    // With no steps this still gives one worker, whose first claim answers -1.
    const int workers = std::max(1, std::min(run.workers, run.count));
    std::vector<std::thread> threads;
    threads.reserve(workers - 1);
    for (int i = 1; i < workers; ++i) {
        try {
            threads.emplace_back([&pool] { pool.work(); });
        } catch (const std::system_error&) {
            break; // no more threads to be had: the ones running share the steps
        }
    }
    pool.work(); // the calling thread is the first worker
    for (std::thread& t : threads)
        t.join();
    return pool.result();
}

int availableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}
