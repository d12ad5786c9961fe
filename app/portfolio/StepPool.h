// StepPool: independent steps of one computation (the budget steps of a sweep) run on several
// threads, each thread with its own solver, handed out and counted in step order.
#pragma once

#include <atomic>
#include <functional>
#include <string>

// What a worker thread does with the steps it is handed; made on that thread before its first
// step, so that everything it holds (a solver, a copy of the model) is its own.
using StepWorker = std::function<void(int step)>;

struct StepPoolRun {
    int count = 0;   // steps 0 .. count - 1
    int workers = 1; // threads; never more than there are steps
    // Cancel from outside (the progress service's flag); may be null.
    const std::atomic<bool>* cancel = nullptr;
    // Called once on every worker thread. stop is set when the run is to end early: at once when
    // another worker fails, and on Cancel once a worker looks for its next step. Long steps poll
    // it beside Cancel.
    std::function<StepWorker(const std::atomic<bool>& stop)> makeWorker;
    // The number of steps finished without a gap from the first, each time it grows; calls come
    // one at a time, in increasing order, from any worker thread.
    std::function<void(int done)> onDone;
};

struct StepPoolResult {
    int finished = 0;     // steps that ran to their end (those after a stop never start)
    bool stopped = false; // Cancel or a failure ended the run early
    bool failed = false;  // a worker threw; error says what
    std::u16string error;
};

// Runs the steps on worker threads and returns once every thread has been joined. Steps are
// handed out in ascending order; a worker that finds the stop set takes no further step. An
// exception thrown by a worker (or by making one) never leaves its thread: the first one ends the
// run as failed with its message, and the others stop.
StepPoolResult runSteps(const StepPoolRun& run);

// The threads a computation may use: the processors this process may run on (so that a process
// confined to two cores uses two), at least 1.
int availableCores();
