#include "app/portfolio/CbcRun.h"

#include <limits>

#include <CbcHeuristic.hpp>
#include <CbcHeuristicFPump.hpp>
#include <CbcHeuristicLocal.hpp>
#include <CbcModel.hpp>
#include <CglClique.hpp>
#include <CglFlowCover.hpp>
#include <CglGomory.hpp>
#include <CglKnapsackCover.hpp>
#include <CglMixedIntegerRounding2.hpp>
#include <CglProbing.hpp>
#include <CoinPackedMatrix.hpp>
#include <OsiClpSolverInterface.hpp>

#include "app/portfolio/MyEventHandler3.h"
#include "app/portfolio/MyMsgHandler.h"
#include "base/text.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::max();

// The bounds of a row of the given sense and right-hand side; a free row ('N', or an unknown
// sense) restricts nothing.
void rowbounds(char sense, double rhs, double& lo, double& hi) {
    lo = -kInfinity;
    hi = kInfinity;
    if (sense == 'L' || sense == 'E') hi = rhs;
    if (sense == 'G' || sense == 'E') lo = rhs;
}

std::unique_ptr<OsiClpSolverInterface> load(const MipProblem& p) {
    std::vector<int> rowIndex;
    std::vector<int> colIndex;
    std::vector<double> elements;
    std::vector<double> rowLo(p.rows.size());
    std::vector<double> rowHi(p.rows.size());
    for (std::size_t r = 0; r < p.rows.size(); ++r) {
        const solverrow& row = p.rows[r];
        rowbounds(row.sense, row.rhs, rowLo[r], rowHi[r]);
        for (std::size_t k = 0; k < row.columns.size(); ++k) {
            rowIndex.push_back(static_cast<int>(r));
            colIndex.push_back(row.columns[k]);
            elements.push_back(row.values[k]);
        }
    }
    CoinPackedMatrix matrix(true, rowIndex.data(), colIndex.data(), elements.data(),
                            static_cast<CoinBigIndex>(elements.size()));
    matrix.setDimensions(static_cast<int>(p.rows.size()), p.columns);
    std::vector<double> colLo(p.columns, 0.0);
    std::vector<double> colHi(p.columns, 1.0);
    auto solver = std::make_unique<OsiClpSolverInterface>();
    solver->messageHandler()->setLogLevel(0);
    solver->loadProblem(matrix, colLo.data(), colHi.data(), p.objective.data(), rowLo.data(),
                        rowHi.data());
    for (int c = 0; c < p.columns; ++c)
        solver->setInteger(c);
    solver->setObjSense(-1.0); // maximise
    return solver;
}

// The cut generators and heuristics of Cbc's usual set-up that pay on these models: knapsack
// rows (budgets), cliques (variant sets, exclusive groups) and implications (if-then pairs).
void strengthen(CbcModel& model) {
    CglProbing probing;
    probing.setUsingObjective(1);
    probing.setMaxPass(1);
    probing.setMaxPassRoot(5);
    probing.setMaxProbe(10);
    probing.setMaxProbeRoot(1000);
    probing.setMaxLook(50);
    probing.setMaxLookRoot(500);
    probing.setMaxElements(200);
    probing.setRowCuts(3);
    CglGomory gomory;
    gomory.setLimit(300);
    CglKnapsackCover knapsack;
    CglClique clique;
    clique.setStarCliqueReport(false);
    clique.setRowCliqueReport(false);
    CglMixedIntegerRounding2 rounding;
    CglFlowCover flow;
    model.addCutGenerator(&probing, -1, "Probing");
    model.addCutGenerator(&gomory, -1, "Gomory");
    model.addCutGenerator(&knapsack, -1, "Knapsack");
    model.addCutGenerator(&clique, -1, "Clique");
    model.addCutGenerator(&rounding, -1, "MixedIntegerRounding2");
    model.addCutGenerator(&flow, -1, "FlowCover");
    CbcRounding rounder(model);
    model.addHeuristic(&rounder);
    CbcHeuristicLocal local(model);
    model.addHeuristic(&local);
    CbcHeuristicFPump pump(model);
    model.addHeuristic(&pump);
}

MipStatus statusof(const CbcModel& model, bool incumbent) {
    if (model.isProvenOptimal()) return MipStatus::Optimal;
    if (model.isProvenInfeasible()) return MipStatus::Infeasible;
    return incumbent ? MipStatus::StoppedIncumbent : MipStatus::StoppedNoIncumbent;
}

} // namespace

CbcRun::CbcRun(const MipProblem& problem) : problem_(problem), solver_(load(problem_)) {}

CbcRun::~CbcRun() = default;

void CbcRun::setRhs(int row, double rhs) {
    if (row < 0 || row >= static_cast<int>(problem_.rows.size())) return;
    solverrow& r = problem_.rows[row];
    r.rhs = rhs;
    double lo;
    double hi;
    rowbounds(r.sense, rhs, lo, hi);
    solver_->setRowBounds(row, lo, hi);
}

void CbcRun::setRhs(const std::vector<double>& rhs) {
    for (std::size_t r = 0; r < rhs.size(); ++r)
        if (rhs[r] != problem_.rows[r].rhs) setRhs(static_cast<int>(r), rhs[r]);
}

MipSolution CbcRun::solveWithoutColumns() const {
    MipSolution out;
    std::vector<double> none;
    bool ok = problem_.feasible(none);
    out.status = ok ? MipStatus::Optimal : MipStatus::Infeasible;
    out.incumbent = ok;
    return out;
}

MipSolution CbcRun::solve(const MipMonitor& monitor, const std::vector<double>* start) {
    if (problem_.columns == 0) return solveWithoutColumns();
    if (monitor.cancel && monitor.cancel->load()) {
        MipSolution out;
        out.cancelled = true;
        return out;
    }
    MyMsgHandler messages;
    CbcModel model(*solver_);
    model.passInMessageHandler(&messages);
    model.solver()->passInMessageHandler(&messages);
    MyEventHandler3 events(&monitor);
    model.passInEventHandler(&events);
    model.setMaximumNumberIterations(problem_.iterationLimit);
    strengthen(model);
    if (start && problem_.feasible(*start))
        model.setBestSolution(start->data(), problem_.columns, COIN_DBL_MAX, true);
    model.initialSolve();
    model.branchAndBound(0);

    MipSolution out;
    out.cancelled = monitor.cancel && monitor.cancel->load();
    out.iterations = model.getIterationCount();
    out.lastLine = base::fromUtf8(messages.lastLine());
    if (const double* best = model.bestSolution()) {
        out.values.assign(best, best + problem_.columns);
        out.incumbent = true;
        out.objective = problem_.value(out.values);
    }
    out.status = statusof(model, out.incumbent);
    return out;
}
