// CbcRun: one MipProblem loaded into the LP solver interface, solved by branch and bound with
// Cbc; right-hand sides may change between solves (budget sweeps), the matrix stays.
#pragma once

#include <memory>
#include <vector>

#include "app/portfolio/MipProblem.h"

class CbcModel;
class MyMsgHandler;
class OsiClpSolverInterface;
struct MipRunControl;

// Plain data in, plain data out: safe on any one thread at a time, never touches the analysis.
// Runs on different threads, each with its own CbcRun, go side by side: one at a time uses
// Cbc's standard driver, the others set the model up themselves (same proven optimum).
class CbcRun {
public:
    explicit CbcRun(const MipProblem& problem);
    ~CbcRun();
    CbcRun(const CbcRun&) = delete;
    CbcRun& operator=(const CbcRun&) = delete;

    const MipProblem& problem() const { return problem_; }
    // Gives the row a new right-hand side, keeping its sense.
    void setRhs(int row, double rhs);
    void setRhs(const std::vector<double>& rhs);

    // How the solves of this run set the model up.
    struct Setup {
        // Cbc's standard driver, when no run on another thread holds it; otherwise, or when
        // false, the model is set up as the fields below say.
        bool driver = true;
        // Integer preprocessing first; some small models are proven faster as they stand.
        bool preprocess = true;
        // The open node of the best bound first, rather than diving as the driver does.
        // Measured on bench/portfolio_bench's random models: best bound first proves a single
        // model faster, while a sweep's steps side by side on every core go faster diving.
        bool bestBoundFirst = false;
        // The threads Cbc itself may search the tree with (1: the run's own thread only), the
        // driver's run as the others.
        int threads = 1;
        // Strong branchings on a column before its pseudo-costs are trusted; below zero, by
        // the model's size. Trusting at once proves some small models several times faster
        // and others far slower: the race runs both beside the default.
        int beforeTrust = -1;
        // Mixed-integer rounding cuts at the root, for the setups without the driver. They
        // halved the search of some models of 1,000 and 3,000 candidates; models of 200 were
        // measured faster with them only where pseudo-costs are trusted at once.
        bool rootCuts = false;
    };
    void setSetup(const Setup& setup) { setup_ = setup; }

    // Solves from scratch to optimality, or until the iteration limit or the monitor stops it.
    // A start that meets every row under the current right-hand sides is handed to the solver
    // as its first incumbent. The solution's values are there only when they meet every row.
    MipSolution solve(const MipMonitor& monitor, const std::vector<double>* start = nullptr);

private:
    // The iterations a solve may take, counted over all of its threads: the problem's limit on
    // each, so that a search on several threads stops after about as long as on one.
    long iterationLimit() const;
    MipSolution solveWithoutColumns() const;
    MipSolution solveWithDriver(const MipMonitor& monitor, const std::vector<double>* start);
    // The model preprocessed and set up without the driver, its answer carried back.
    MipSolution solveOwn(const MipMonitor& monitor, const std::vector<double>* start);
    // The solution of a finished run: its best selection (best, one value per column of the
    // problem, or null) kept only when it meets every row.
    MipSolution finish(const CbcModel& model, const double* best, const MipRunControl& control,
                       const MipMonitor& monitor, const MyMsgHandler& messages) const;

    MipProblem problem_;
    std::unique_ptr<OsiClpSolverInterface> solver_;
    Setup setup_;
};
