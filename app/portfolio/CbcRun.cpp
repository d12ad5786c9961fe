#include "app/portfolio/CbcRun.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <mutex>
#include <string>

#include <CbcCompareObjective.hpp>
#include <CbcHeuristic.hpp>
#include <CbcHeuristicGreedy.hpp>
#include <CbcHeuristicLocal.hpp>
#include <CbcHeuristicRINS.hpp>
#include <CbcModel.hpp>
#include <CbcSolver.hpp>
#include <CglMixedIntegerRounding2.hpp>
#include <CglPreProcess.hpp>
#include <CglProbing.hpp>
#include <ClpFactorization.hpp>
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

// The runs without the standard driver preprocess the model as that driver does (below), with
// its rounding, greedy, RINS and solution-combining heuristics and its simplex and branching
// settings, its root cut loop (but for the rounding cuts a setup may ask for) and feasibility
// pump left out. Cut generators in the tree and the coefficient dive made the seeded random
// portfolio models of bench/portfolio_bench slower.
void configure(CbcModel& model, const CbcRun::Setup& setup) {
    // Prune only what cannot beat the incumbent by more than rounding: benefits are arbitrary
    // reals, so the default increment could stop short of the true optimum.
    model.setCutoffIncrement(kCutoffIncrement);
    model.setAllowableGap(1e-10);
    model.setAllowableFractionGap(0.0);
    CbcRounding rounding(model);
    rounding.setHeuristicName("rounding");
    model.addHeuristic(&rounding);
    CbcHeuristicGreedyCover cover(model);
    cover.setHeuristicName("greedy cover");
    model.addHeuristic(&cover);
    CbcHeuristicGreedyEquality equality(model);
    equality.setHeuristicName("greedy equality");
    model.addHeuristic(&equality);
    CbcHeuristicRINS rins(model);
    rins.setHeuristicName("RINS");
    rins.setFractionSmall(0.5);
    rins.setDecayFactor(5.0);
    model.addHeuristic(&rins);
    CbcHeuristicLocal combine(model);
    combine.setHeuristicName("combine solutions");
    combine.setFractionSmall(0.5);
    combine.setSearchType(1);
    model.addHeuristic(&combine);
    model.setNumberStrong(5);
    // The search looks at the clock several times a node; the processor time it would read by
    // default costs a system call each time, some 5 % of a small model's solve. No limit of
    // ours is in time.
    model.setUseElapsedTime(true);
    if (setup.rootCuts) {
        CglMixedIntegerRounding2 mixedIntegerRounding; // the model keeps a copy
        const int atTheRootOnly = -99;
        model.addCutGenerator(&mixedIntegerRounding, atTheRootOnly, "MixedIntegerRounding2");
    }
    CbcCompareObjective bestBound;
    if (setup.bestBoundFirst) model.setNodeComparison(bestBound);
    // Unless the setup says otherwise, pseudo-costs are trusted after fewer strong branchings
    // the larger the model.
    const int n = model.solver()->getNumCols();
    model.setNumberBeforeTrust(setup.beforeTrust >= 0 ? setup.beforeTrust
                               : n <= 50              ? 1000
                               : n <= 100             ? 100
                               : n <= 300             ? 50
                                                      : 10);
}

// The simplex settings for branch and bound: work regions and factorisations kept between
// nodes, dense factorisation of small bases, a hundred iterations per strong-branching trial,
// integer solutions checked from the current basis. The driver's search dives depth first,
// solves the nodes of small models fast and tries a reduced model after a hundred nodes; the
// search by best bound first leaves both out.
void tunelp(CbcModel& model, bool bestBoundFirst) {
    auto* clp = dynamic_cast<OsiClpSolverInterface*>(model.solver());
    if (!clp) return;
    ClpSimplex* lp = clp->getModelPtr();
    const int rows = clp->getNumRows();
    const int columns = clp->getNumCols();
    if (rows < 300 && columns < 500) {
        clp->setupForRepeatedUse(2, 1);
        lp->setSpecialOptions(lp->specialOptions() | 2048 | 4096);
    } else {
        clp->setupForRepeatedUse(0, 1);
    }
    clp->setSpecialOptions(1 | 32 | 1024);
    lp->factorization()->setGoDenseThreshold(40);
    clp->setIntParam(OsiMaxNumIterationHotStart, 100);
    model.setSpecialOptions(model.specialOptions() | 2 | (bestBoundFirst ? 0 : 512));
    if (!bestBoundFirst && rows + columns < 500) model.setFastNodeDepth(-12);
    // The simplex's fast dives print every node to standard output at the message level the
    // model hands it, unless told to print less, as the standard driver tells it.
    clp->setHintParam(OsiDoReducePrint, true, OsiHintTry);
}

// Integer preprocessing as the standard driver runs it: ten passes of presolve with probing,
// cliques turned into equalities where that looks useful. Returns the reduced problem (owned by
// process), or null when it found that no selection meets every row.
OsiSolverInterface* preprocess(CglPreProcess& process, OsiClpSolverInterface& original) {
    process.messageHandler()->setLogLevel(0);
    CglProbing probing;
    probing.setUsingObjective(1);
    probing.setMaxPass(1);
    probing.setMaxPassRoot(1);
    probing.setMaxProbeRoot(std::min(3000, original.getNumCols()));
    probing.setMaxElements(100);
    probing.setMaxElementsRoot(200);
    probing.setMaxLookRoot(50);
    probing.setRowCuts(3);
    process.addCutGenerator(&probing);
    original.setSpecialOptions(original.specialOptions() | 1024);
    const int cliquesToEqualities = 2;
    const int passes = 10;
    const int tuning = 6;
    return process.preProcessNonDefault(original, cliquesToEqualities, passes, tuning);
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
    // Cbc's standard driver keeps settings in static variables: one run at a time may use it.
    // Runs on other threads at the same moment set the model up themselves.
    std::unique_lock<std::mutex> driver(DriverLock(), std::try_to_lock);
    if (!setup_.driver && driver.owns_lock()) driver.unlock();
    return driver.owns_lock() ? solveWithDriver(monitor, start) : solveOwn(monitor, start);
}

long CbcRun::iterationLimit() const {
    const long threads = std::max(1, setup_.threads);
    const long limit = problem_.iterationLimit;
    return limit > std::numeric_limits<long>::max() / threads ? std::numeric_limits<long>::max()
                                                              : limit * threads;
}

MipSolution CbcRun::solveWithDriver(const MipMonitor& monitor, const std::vector<double>* start) {
    MyMsgHandler messages;
    MipRunControl control;
    control.monitor = &monitor;
    control.iterationLimit = iterationLimit();
    // The model works on its own copy of the loaded problem: runs on other threads, each with
    // its own CbcRun, share nothing.
    CbcModel model(*solver_);
    CbcSolverUsefulData settings;
    CbcMain0(model, settings);
    model.passInMessageHandler(&messages);
    MyEventHandler3 events(&control);
    model.passInEventHandler(&events);
    if (start && problem_.feasible(*start))
        model.setBestSolution(start->data(), problem_.columns, COIN_DBL_MAX, true);
    // Preprocessing and the driver's heuristics, then branch and bound; messages go to the
    // handler only. Measured over seeded random models of 200 and 1,000 candidates
    // (bench/portfolio_bench): the root cut loop and the feasibility pump cost these
    // knapsack-like models more than they save, about half the time of the full defaults. The
    // clock is read as elapsed time, as below. On more than one thread the driver searches the
    // tree on Cbc's threads.
    const std::string threads = std::to_string(setup_.threads);
    std::vector<const char*> args = {"Corvane", "-log",    "1",       "-cuts", "off",
                                     "-feas",   "off",     "-timeM",  "elapsed"};
    if (setup_.threads > 1) args.insert(args.end(), {"-threads", threads.c_str()});
    args.insert(args.end(), {"-solve", "-quit"});
    CbcMain1(static_cast<int>(args.size()), args.data(), model, nullptr, settings);
    return finish(model, model.bestSolution(), control, monitor, messages);
}

MipSolution CbcRun::solveOwn(const MipMonitor& monitor, const std::vector<double>* start) {
    // Preprocessing renumbers and fixes columns: a run given a start solves the model as loaded,
    // so that the start reaches the search as it is.
    const bool withStart = start && problem_.feasible(*start);
    OsiClpSolverInterface original(*solver_);
    CglPreProcess process;
    OsiSolverInterface* reduced =
        withStart || !setup_.preprocess ? &original : preprocess(process, original);
    // Preprocessing that finds no selection meeting every row leaves the proof to branch and
    // bound on the model as loaded, as its tolerances are looser.
    if (!reduced) reduced = &original;
    MyMsgHandler messages;
    MipRunControl control;
    control.monitor = &monitor;
    control.iterationLimit = iterationLimit();
    CbcModel model(*reduced);
    model.passInMessageHandler(&messages);
    model.setLogLevel(1);
    model.solver()->messageHandler()->setLogLevel(0);
    configure(model, setup_);
    tunelp(model, setup_.bestBoundFirst);
    if (setup_.threads > 1) model.setNumberThreads(setup_.threads);
    MyEventHandler3 events(&control);
    model.passInEventHandler(&events);
    if (withStart) model.setBestSolution(start->data(), problem_.columns, COIN_DBL_MAX, true);
    model.initialSolve();
    model.branchAndBound();
    const double* best = model.bestSolution();
    if (best && reduced != &original) {
        // The best selection of the reduced problem, carried back to every original column.
        model.solver()->setColSolution(best);
        process.postProcess(*model.solver());
        best = original.getColSolution();
    }
    MipSolution out = finish(model, best, control, monitor, messages);
    // A relaxation found infeasible ends the run without a message of the model's own; the
    // user is told what the standard driver would say.
    if (out.status == MipStatus::Infeasible && out.lastLine.empty())
        out.lastLine = u"Result - Problem proven infeasible\n";
    return out;
}

MipSolution CbcRun::finish(const CbcModel& model, const double* best, const MipRunControl& control,
                           const MipMonitor& monitor, const MyMsgHandler& messages) const {
    MipSolution out;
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
