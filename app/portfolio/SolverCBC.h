// SolverCBC: the optimal method, the scenario's 0-1 program solved by branch and bound with Cbc
// on worker threads while SolverDlg shows its progress and offers Cancel.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/portfolio/MipProblem.h"
#include "app/portfolio/Solver.h"
#include "platform/core/Progress.h"

// The status texts of a run: the search's progress on a step in the user's terms (the benefit
// of the best portfolio found so far, none before the first), and the label a step of a budget
// sweep starts its status with (a line of its own).
std::u16string searchText(std::optional<double> best);
std::u16string sweepLabel(double budget, int step, int steps);
// The progress dialog's options for a run over steps with these labels (none for a single
// solve): its caption and first status, and room for its longest status.
platform::ProgressOptions solverProgress(const std::vector<std::u16string>& labels,
                                         std::int64_t openDelayMs);

class SolverCBC : public Solver {
public:
    // As many workers as the process has cores.
    SolverCBC();

    // Builds the model on the UI thread, solves a plain copy of it on a worker thread behind
    // the progress dialog (shown only once the solve has lasted half a second), and makes a
    // portfolio only of an incumbent that meets every row. With showMessages, a run without a
    // proven optimum shows the solver's last line (Cancel shows nothing).
    SolveResult optimize(Scenario* s, bool showMessages) override;
    // Solves a small fixed program directly and through Cbc; the report names both solutions.
    std::u16string selfTest() override;
    // Not used: the empty text, both flags false.
    std::u16string statusText(bool& solved, bool& feasible, int code) override;

    // The view the runs show (tests put their own); null: a new SolverDlg per run.
    void setView(platform::ProgressView* view) { view_ = view; }
    // The threads a series of steps may use (at least 1).
    void setWorkers(int workers) { workers_ = workers > 0 ? workers : 1; }
    int workers() const { return workers_; }

    // What runSeries answers: one solution per step.
    struct Series {
        std::vector<MipSolution> steps;
        bool cancelled = false; // Cancel ended the series
        bool failed = false;    // the solver could not run; error says why
        std::u16string error;
    };
    // One run over a series of right-hand sides of the same program (a single solve has one,
    // the problem's own). The steps are independent: each is solved from scratch on one of the
    // worker threads, each thread with its own copy of the plain problem and its own solver,
    // taking the steps in order; with fewer steps than workers, each step is raced on its share
    // of them (CbcRace), so that a single solve uses the cores too. The progress counts the
    // steps solved without a gap from the first, and the status text follows the first step not
    // yet solved, starting with its label. The dialog opens after openDelayMs (a sweep's at
    // once, as it counts the steps). Cancel stops every worker; the UI thread waits behind
    // the progress service meanwhile. steps holds one solution per step; a step that never ran
    // is marked cancelled.
    Series runSeries(const MipProblem& problem, const std::vector<std::vector<double>>& rhs,
                     const std::vector<std::u16string>& labels, std::int64_t openDelayMs = 0);

protected:
    std::vector<std::unique_ptr<portfolio>> optimizeSteps(
        Scenario* s, const std::vector<std::vector<double>>& amounts,
        const std::vector<double>& swept) override;

private:
    platform::ProgressView* view_ = nullptr;
    int workers_ = 1;
};
