#include "app/portfolio/CbcRun.h"

#include <limits>
#include <mutex>

#include <CbcModel.hpp>
#include <CbcSolver.hpp>
#include <CoinPackedMatrix.hpp>
#include <OsiClpSolverInterface.hpp>

#include "app/portfolio/MyEventHandler3.h"
#include "app/portfolio/MyMsgHandler.h"
#include "base/text.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::max();

// Cbc's standard driver keeps settings of its own in static variables: one run at a time.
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
    std::lock_guard<std::mutex> one(DriverLock());
    MyMsgHandler messages;
    MipRunControl control;
    control.monitor = &monitor;
    control.iterationLimit = problem_.iterationLimit;
    CbcModel model(*solver_);
    CbcSolverUsefulData settings;
    CbcMain0(model, settings);
    model.passInMessageHandler(&messages);
    MyEventHandler3 events(&control);
    model.passInEventHandler(&events);
    if (start && problem_.feasible(*start))
        model.setBestSolution(start->data(), problem_.columns, COIN_DBL_MAX, true);
    // Cbc's standard driver: preprocessing, its usual cuts and heuristics, then branch and
    // bound; messages go to the handler only.
    const char* args[] = {"Corvane", "-log", "1", "-solve", "-quit"};
    CbcMain1(5, args, model, nullptr, settings);

    MipSolution out;
    out.cancelled = monitor.cancel && monitor.cancel->load();
    out.iterations = model.getIterationCount();
    out.lastLine = base::fromUtf8(messages.lastLine());
    if (const double* best = model.bestSolution()) {
        out.values.assign(best, best + problem_.columns);
        out.incumbent = true;
        out.objective = problem_.value(out.values);
    }
    out.status = control.limitReached || out.cancelled
                     ? (out.incumbent ? MipStatus::StoppedIncumbent : MipStatus::StoppedNoIncumbent)
                     : statusof(model, out.incumbent);
    if (control.limitReached)
        out.lastLine = out.incumbent ? u"Iteration limit was reached. Feasible"
                                     : u"Iteration limit was reached. Not feasible";
    return out;
}
