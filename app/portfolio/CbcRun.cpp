#include "app/portfolio/CbcRun.h"

#include <iterator>
#include <limits>
#include <mutex>

#include <CbcHeuristic.hpp>
#include <CbcHeuristicFPump.hpp>
#include <CbcHeuristicGreedy.hpp>
#include <CbcHeuristicLocal.hpp>
#include <CbcHeuristicRINS.hpp>
#include <CbcModel.hpp>
#include <CbcSolver.hpp>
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
constexpr double kCutoffIncrement = 1e-7;

std::mutex& DriverLock() {
    static std::mutex lock;
    return lock;
}

// The bounds of a row of the given sense and right-hand side; a free row ('N', or an unknown
// sense) restricts nothing.
void rowbounds(char sense, double rhs, double& lo, double& hi) {
    lo = -kInfinity;
    hi = kInfinity;
    if (sense == 'L' || sense == 'E') hi = rhs;
    if (sense == 'G' || sense == 'E') lo = rhs;
}

// The rows turned into the column-major arrays the solver takes, counted first and filled in
// place: one allocation per array whatever the size of the model.
std::unique_ptr<OsiClpSolverInterface> load(const MipProblem& p) {
    const int m = static_cast<int>(p.rows.size());
    const int n = p.columns;
    std::vector<CoinBigIndex> starts(n + 1, 0);
    for (const solverrow& row : p.rows)
        for (int c : row.columns)
            if (c >= 0 && c < n) ++starts[c + 1];
    for (int c = 0; c < n; ++c)
        starts[c + 1] += starts[c];
    std::vector<CoinBigIndex> fill(starts.begin(), starts.end() - 1);
    std::vector<int> rowIndex(starts[n]);
    std::vector<double> elements(starts[n]);
    std::vector<double> rowLo(m);
    std::vector<double> rowHi(m);
    for (int r = 0; r < m; ++r) {
        const solverrow& row = p.rows[r];
        rowbounds(row.sense, row.rhs, rowLo[r], rowHi[r]);
        for (std::size_t k = 0; k < row.columns.size(); ++k) {
            const int c = row.columns[k];
            if (c < 0 || c >= n) continue;
            rowIndex[fill[c]] = r;
            elements[fill[c]++] = row.values[k];
        }
    }
    std::vector<int> lengths(n);
    for (int c = 0; c < n; ++c)
        lengths[c] = static_cast<int>(starts[c + 1] - starts[c]);
    CoinPackedMatrix matrix(true, m, n, starts[n], elements.data(), rowIndex.data(),
                            starts.data(), lengths.data());
    std::vector<double> colLo(n, 0.0);
    std::vector<double> colHi(n, 1.0);
    auto solver = std::make_unique<OsiClpSolverInterface>();
    solver->messageHandler()->setLogLevel(0);
    solver->loadProblem(matrix, colLo.data(), colHi.data(), p.objective.data(), rowLo.data(),
                        rowHi.data());
    for (int c = 0; c < n; ++c)
        solver->setInteger(c);
    solver->setObjSense(-1.0); // maximise
    return solver;
}

// The model set up without the standard driver, for runs beside the one that has it. Measured
// on seeded random portfolio models (budget knapsacks, group counts, pairs, shares and variants;
// bench/portfolio_bench) over the budgets a sweep runs through: the cuts that pay at the root
// (probing, Gomory, knapsack covers, cliques, MIR, flow covers) kept in the tree only where they
// did, the rounding, greedy, pump, RINS and local-search heuristics, and Clp's fast node
// resolves. Preprocessing, two-step MIR cuts, other strong-branching settings and Cbc's own
// threads made these models slower.
void configure(CbcModel& model) {
    // Prune only what cannot beat the incumbent by more than rounding: benefits are arbitrary
    // reals, so the default increment could stop short of the true optimum.
    model.setCutoffIncrement(kCutoffIncrement);
    model.setAllowableGap(1e-10);
    model.setAllowableFractionGap(0.0);
    CglProbing probing;
    probing.setUsingObjective(1);
    probing.setMaxPass(1);
    probing.setMaxPassRoot(3);
    probing.setMaxProbe(10);
    probing.setMaxProbeRoot(50);
    probing.setMaxLook(10);
    probing.setMaxLookRoot(50);
    probing.setMaxElements(200);
    probing.setRowCuts(3);
    CglGomory gomory;
    gomory.setLimit(300);
    CglKnapsackCover knapsack;
    CglClique clique;
    clique.setStarCliqueReport(false);
    clique.setRowCliqueReport(false);
    CglMixedIntegerRounding2 mir;
    CglFlowCover flow;
    const int ifTheyPay = -98; // at the root, then in the tree where they paid there
    model.addCutGenerator(&probing, ifTheyPay, "Probing");
    model.addCutGenerator(&gomory, ifTheyPay, "Gomory");
    model.addCutGenerator(&knapsack, ifTheyPay, "Knapsack");
    model.addCutGenerator(&clique, ifTheyPay, "Clique");
    model.addCutGenerator(&mir, ifTheyPay, "MixedIntegerRounding2");
    model.addCutGenerator(&flow, ifTheyPay, "FlowCover");
    CbcRounding rounding(model);
    model.addHeuristic(&rounding);
    CbcHeuristicGreedyCover greedy(model);
    model.addHeuristic(&greedy);
    CbcHeuristicFPump pump(model);
    pump.setMaximumPasses(20);
    model.addHeuristic(&pump);
    CbcHeuristicRINS rins(model);
    model.addHeuristic(&rins);
    CbcHeuristicLocal local(model);
    model.addHeuristic(&local);
    // Keep work regions, no perturbation, early exits and reused factorisations between nodes.
    if (auto* clp = dynamic_cast<OsiClpSolverInterface*>(model.solver()))
        clp->setSpecialOptions(clp->specialOptions() | 1 | 2 | 4 | 8);
}

MipStatus statusof(const CbcModel& model, bool incumbent) {
    if (model.isProvenOptimal() && incumbent) return MipStatus::Optimal;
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
    if (monitor.stopping()) {
        MipSolution out;
        out.cancelled = true;
        return out;
    }
    // Cbc's standard driver searches these models best (bench/portfolio_bench), but it keeps
    // settings in static variables: one run at a time may use it. Runs on other threads at the
    // same moment set the model up themselves.
    std::unique_lock<std::mutex> driver(DriverLock(), std::try_to_lock);
    MyMsgHandler messages;
    MipRunControl control;
    control.monitor = &monitor;
    control.iterationLimit = problem_.iterationLimit;
    // The model works on its own copy of the loaded problem: runs on other threads, each with
    // its own CbcRun, share nothing.
    CbcModel model(*solver_);
    CbcSolverUsefulData settings;
    if (driver.owns_lock()) CbcMain0(model, settings);
    model.passInMessageHandler(&messages);
    if (!driver.owns_lock()) {
        model.setLogLevel(1);
        model.solver()->messageHandler()->setLogLevel(0);
        configure(model);
    }
    MyEventHandler3 events(&control);
    model.passInEventHandler(&events);
    if (start && problem_.feasible(*start))
        model.setBestSolution(start->data(), problem_.columns, COIN_DBL_MAX, true);
    if (driver.owns_lock()) {
        // Preprocessing and the driver's heuristics, then branch and bound; messages go to the
        // handler only. Measured over seeded random models of 200 and 1,000 candidates
        // (bench/portfolio_bench): the root cut loop and the feasibility pump cost these
        // knapsack-like models more than they save, about half the time of the full defaults.
        const char* args[] = {"Corvane", "-log", "1", "-cuts", "off", "-feas", "off",
                              "-solve", "-quit"};
        CbcMain1(static_cast<int>(std::size(args)), args, model, nullptr, settings);
    } else {
        model.initialSolve();
        model.branchAndBound();
    }
    return finish(model, control, monitor, messages);
}

MipSolution CbcRun::finish(const CbcModel& model, const MipRunControl& control,
                           const MipMonitor& monitor, const MyMsgHandler& messages) const {
    MipSolution out;
    const double* best = model.bestSolution();
    out.cancelled = monitor.stopping();
    out.iterations = model.getIterationCount();
    out.lastLine = base::fromUtf8(messages.lastLine());
    if (best) {
        out.values.assign(best, best + problem_.columns);
        out.incumbent = problem_.feasible(out.values);
        if (!out.incumbent) out.values.clear();
        out.objective = out.incumbent ? problem_.value(out.values) : 0.0;
    }
    out.status = control.limitReached || out.cancelled
                     ? (out.incumbent ? MipStatus::StoppedIncumbent : MipStatus::StoppedNoIncumbent)
                     : statusof(model, out.incumbent);
    if (control.limitReached)
        out.lastLine = out.incumbent ? u"Iteration limit was reached. Feasible"
                                     : u"Iteration limit was reached. Not feasible";
    return out;
}
