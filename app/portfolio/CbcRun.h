// CbcRun: one MipProblem loaded into the LP solver interface, solved by branch and bound with
// Cbc; right-hand sides may change between solves (budget sweeps), the matrix stays.
#pragma once

#include <memory>
#include <vector>

#include "app/portfolio/MipProblem.h"

class OsiClpSolverInterface;

// Plain data in, plain data out: safe on any one thread at a time, never touches the analysis.
// Solves of different runs wait for each other (the driver is not reentrant).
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

    // Solves to optimality, or until the iteration limit or the monitor's Cancel stops it.
    // A start that meets every row under the current right-hand sides is handed to the solver
    // as its first incumbent.
    MipSolution solve(const MipMonitor& monitor, const std::vector<double>* start = nullptr);

private:
    MipSolution solveWithoutColumns() const;

    MipProblem problem_;
    std::unique_ptr<OsiClpSolverInterface> solver_;
};
