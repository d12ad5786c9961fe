// MipProblem and MipSolution: a portfolio scenario's 0-1 program and its answer as plain data,
// which a worker thread may hold and solve without touching the analysis.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/prefs/solverrow.h"

struct solvermodel;

// How a run of the mixed-integer solver ended.
enum class MipStatus {
    Optimal,            // proven optimal
    StoppedIncumbent,   // stopped early (iteration limit, Cancel) with a selection at hand
    StoppedNoIncumbent, // stopped early without one
    Infeasible,         // proven: no selection meets every row
};

// The program: maximise objective · x over x in {0, 1}^columns subject to the rows.
struct MipProblem {
    int columns = 0;
    std::vector<double> objective;
    std::vector<solverrow> rows;
    int iterationLimit = 1000000; // simplex iterations over the whole run, per thread of it

    // The plain copy of a scenario's model (no pointer into the analysis survives).
    static MipProblem from(const solvermodel& model, int iterationLimit);

    // The selection a solution stands for: 1 where the value is above 0.99, else 0.
    static std::vector<int> selection(const std::vector<double>& values);
    // Whether the selection of the values meets every row.
    bool feasible(const std::vector<double>& values) const;
    // objective · selection of the values.
    double value(const std::vector<double>& values) const;
    // The right-hand side of every row, in row order.
    std::vector<double> rhs() const;
    // Whether every benefit and coefficient is a number the solver takes: finite and below
    // kLargestCoefficient. A level far outside its measure's range makes benefits beyond it,
    // which the solver's library stops the program on.
    static constexpr double kLargestCoefficient = 1e20;
    bool solvable() const;
};

struct MipSolution {
    MipStatus status = MipStatus::StoppedNoIncumbent;
    bool incumbent = false;     // a selection is at hand
    std::vector<double> values; // one per column when there is an incumbent
    double objective = 0.0;     // of the values, in the maximising sense
    std::u16string lastLine;    // the solver's last message line
    long iterations = 0;
    bool cancelled = false; // stopped by Cancel (or by the end of the computation it was part of)
};

// Called on the solver's thread with the iteration count and the benefit of the best portfolio
// found so far (none before the first).
using MipProgress = std::function<void(long iterations, std::optional<double> best)>;

// How a run reports and stops; all may be left empty. The flags and the callback must outlive
// the run.
struct MipMonitor {
    const std::atomic<bool>* cancel = nullptr; // the user's Cancel
    const std::atomic<bool>* stop = nullptr;   // the computation ends early for another reason
    const std::atomic<bool>* overtaken = nullptr; // another run of the same step has ended it
    MipProgress progress;

    bool cancelled() const { return cancel && cancel->load(); }
    bool stopping() const {
        return cancelled() || (stop && stop->load()) || (overtaken && overtaken->load());
    }
};
