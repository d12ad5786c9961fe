// SolverCBC: the optimal method, the scenario's 0-1 program solved by branch and bound with Cbc
// on a worker thread while SolverDlg shows its progress and offers Cancel.
#pragma once

#include <vector>

#include "app/portfolio/MipProblem.h"
#include "app/portfolio/Solver.h"

namespace platform {
class ProgressView;
}

class SolverCBC : public Solver {
public:
    SolverCBC() = default;

    // Builds the model on the UI thread, solves a plain copy of it on a worker thread behind
    // the progress dialog, and makes a portfolio only of an incumbent that meets every row.
    // With showMessages, a run without a proven optimum shows the solver's last line (Cancel
    // shows nothing).
    SolveResult optimize(Scenario* s, bool showMessages) override;
    // Solves a small fixed program directly and through Cbc; the report names both solutions.
    std::u16string selfTest() override;
    // Not used: the empty text, both flags false.
    std::u16string statusText(bool& solved, bool& feasible, int code) override;

    // The view the runs show (tests put their own); null: a new SolverDlg per run.
    void setView(platform::ProgressView* view) { view_ = view; }

    // What runSeries answers: one solution per step that was run.
    struct Series {
        std::vector<MipSolution> steps;
        bool cancelled = false; // Cancel ended the series
        bool failed = false;    // the solver could not run; error says why
        std::u16string error;
    };
    // One run over a series of right-hand sides of the same program (a single solve has one,
    // the problem's own): each step starts from the previous optimum when it still meets every
    // row, and the status text starts with the step's label. The UI thread waits behind the
    // progress service meanwhile; the worker sees only the plain problem.
    Series runSeries(const MipProblem& problem, const std::vector<std::vector<double>>& rhs,
                     const std::vector<std::u16string>& labels);

protected:
    std::vector<std::unique_ptr<portfolio>> optimizeSteps(
        Scenario* s, const std::vector<std::vector<double>>& amounts,
        const std::vector<double>& swept) override;

private:
    platform::ProgressView* view_ = nullptr;
};
