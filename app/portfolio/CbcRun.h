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

    // Every solve of this run sets the model up itself, never with the standard driver, as runs
    // beside the one that has it do (for measuring and testing that setup).
    void setOwnSetupOnly(bool own) { ownSetupOnly_ = own; }
    // The threads Cbc itself may search the tree of a solve with when it sets the model up
    // without the standard driver (1: the run's own thread only).
    void setThreads(int threads) { threads_ = threads > 1 ? threads : 1; }
    // Whether a solve set up without the driver preprocesses the model first (the default).
    // Some small models are proven faster as they stand.
    void setPreprocess(bool preprocess) { preprocess_ = preprocess; }
    // Whether a solve set up without the driver takes the open node of the best bound first,
    // rather than diving as the driver does. Measured on bench/portfolio_bench's random models:
    // best bound first proves a single model faster, while a sweep's steps side by side on
    // every core go faster with the driver's search.
    void setBestBoundFirst(bool best) { bestBoundFirst_ = best; }

    // Solves from scratch to optimality, or until the iteration limit or the monitor stops it.
    // A start that meets every row under the current right-hand sides is handed to the solver
    // as its first incumbent. The solution's values are there only when they meet every row.
    MipSolution solve(const MipMonitor& monitor, const std::vector<double>* start = nullptr);

private:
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
    bool ownSetupOnly_ = false;
    int threads_ = 1;
    bool preprocess_ = true;
    bool bestBoundFirst_ = false;
};
