#include "app/portfolio/SolverCBC.h"

#include <CoinError.hpp>

#include "app/portfolio/CbcRun.h"
#include "app/portfolio/MyEventHandler3.h"
#include "app/portfolio/ProgramMessage.h"
#include "app/portfolio/SolverDlg.h"
#include "base/format.h"
#include "base/text.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/solvermodel.h"
#include "platform/core/Progress.h"

namespace {

SolveStatus solvestatus(MipStatus s) {
    switch (s) {
    case MipStatus::Optimal:
        return SolveStatus::Optimal;
    case MipStatus::StoppedIncumbent:
        return SolveStatus::StoppedIncumbent;
    case MipStatus::StoppedNoIncumbent:
        return SolveStatus::StoppedNoIncumbent;
    case MipStatus::Infeasible:
        return SolveStatus::Infeasible;
    }
    return SolveStatus::Failed;
}

// A portfolio of the solution's selection under the given budget amounts, when the selection
// meets every row of the model.
std::unique_ptr<portfolio> chosenportfolio(const solvermodel& model, Scenario* s,
                                           const MipSolution& sol,
                                           const std::vector<double>* amounts) {
    if (!sol.incumbent) return nullptr;
    if (!model.feasible(MipProblem::selection(sol.values))) return nullptr;
    std::unique_ptr<portfolio> p(model.makeportfolio(s, sol.values));
    if (amounts) {
        p->budgetAmts.Flush();
        for (double v : *amounts)
            p->budgetAmts.add(v);
    }
    return p;
}

// Solves the series on the calling (worker) thread and posts each step's solution to the UI
// thread as it is found.
void solveseries(const MipProblem& problem, const std::vector<std::vector<double>>& rhs,
                 const std::vector<std::u16string>& labels, platform::ProgressReporter& progress,
                 std::vector<MipSolution>& found) {
    CbcRun run(problem);
    std::u16string label;
    MipMonitor monitor;
    monitor.cancel = &progress.CancelFlag();
    monitor.progress = [&](long k, double objective) {
        progress.SetStatus(label + base::format(u"Iteration %ld:  Obj = %g", k, objective));
    };
    std::vector<double> start;
    for (std::size_t k = 0; k < rhs.size() && !progress.Cancelled(); ++k) {
        label = k < labels.size() ? labels[k] : std::u16string();
        progress.SetStatus(label + u"Solving");
        run.setRhs(rhs[k]);
        MipSolution sol = run.solve(monitor, start.empty() ? nullptr : &start);
        start = sol.status == MipStatus::Optimal && sol.incumbent ? sol.values
                                                                   : std::vector<double>();
        progress.Post([&found, sol = std::move(sol)] { found.push_back(sol); });
        progress.Step();
    }
}

} // namespace

SolverCBC::Series SolverCBC::runSeries(const MipProblem& problem,
                                      const std::vector<std::vector<double>>& rhs,
                                      const std::vector<std::u16string>& labels) {
    platform::ProgressOptions options;
    options.title = u"Finding Optimum Portfolio";
    options.status = u"Solver Status: Not Started";
    options.total = static_cast<std::int64_t>(rhs.size());
    SolverDlg dialog;
    Series series;
    // The steps arrive through the UI queue, so those proven before a Cancel are kept.
    platform::ProgressResult r = platform::RunProgress(
        options,
        [&](platform::ProgressReporter& progress) {
            try {
                solveseries(problem, rhs, labels, progress, series.steps);
            } catch (const CoinError& e) {
                progress.Fail(base::fromUtf8(e.message()));
            }
        },
        view_ ? view_ : &dialog);
    series.cancelled = r.outcome == platform::ProgressOutcome::Cancelled;
    series.failed = r.outcome == platform::ProgressOutcome::Failed;
    series.error = r.error;
    return series;
}

SolveResult SolverCBC::optimize(Scenario* s, bool showMessages) {
    SolveResult result;
    if (!s) return result;
    solvermodel model = buildsolvermodel(s);
    MipProblem problem = MipProblem::from(model, s->iterLimit);
    Series series = runSeries(problem, {problem.rhs()}, {});
    result.cancelled = series.cancelled;
    if (series.failed) {
        result.message = series.error;
    } else if (series.cancelled || series.steps.empty()) {
        // Cancel keeps nothing, whatever the run had found: the scenario stays as it was.
        result.status = SolveStatus::StoppedNoIncumbent;
    } else {
        const MipSolution& sol = series.steps.front();
        result.status = solvestatus(sol.status);
        result.message = sol.lastLine;
        result.chosen = chosenportfolio(model, s, sol, nullptr);
        if (result.chosen)
            result.objective = problem.value(sol.values);
        else if (sol.incumbent)
            result.status = SolveStatus::StoppedNoIncumbent; // the rows refuse its incumbent
    }
    if (showMessages && !result.cancelled && result.status != SolveStatus::Optimal)
        ShowProgramMessage(result.message);
    return result;
}

std::vector<std::unique_ptr<portfolio>> SolverCBC::optimizeSteps(
    Scenario* s, const std::vector<std::vector<double>>& amounts,
    const std::vector<double>& swept) {
    std::vector<std::unique_ptr<portfolio>> out(amounts.size());
    if (amounts.empty()) return out;
    // Each step's model comes from a copy of the scenario under the step's amounts: only
    // right-hand sides differ between them, and the scenario itself is never touched.
    std::unique_ptr<Scenario> copy(s->dup());
    std::vector<solvermodel> models;
    std::vector<std::vector<double>> rhs;
    std::vector<std::u16string> labels;
    for (std::size_t k = 0; k < amounts.size(); ++k) {
        for (int b = 0; b < copy->getNumBudgets(); ++b)
            copy->getBudget(b)->amount = amounts[k][b];
        models.push_back(buildsolvermodel(copy.get()));
        rhs.push_back(MipProblem::from(models.back(), 0).rhs());
        labels.push_back(base::format(u"Budget = %g  (step %d of %d)\n", swept[k],
                                      static_cast<int>(k + 1), static_cast<int>(amounts.size())));
    }
    MipProblem problem = MipProblem::from(models.front(), s->iterLimit);
    Series series = runSeries(problem, rhs, labels);
    sweep_.cancelled = series.cancelled;
    sweep_.error = series.error;
    // A step cut short by Cancel has no proven optimum and is left out with those after it.
    for (std::size_t k = 0; k < series.steps.size() && k < out.size(); ++k)
        if (series.steps[k].status == MipStatus::Optimal)
            out[k] = chosenportfolio(models[k], s, series.steps[k], &amounts[k]);
    return out;
}

std::u16string SolverCBC::selfTest() {
    // max x + 0.9y subject to x + 2y <= 2.5, 2x + y <= 2.5, x - y >= -1 over 0-1 values: both
    // together break the first two rows, so the best selection is x alone.
    MipProblem p;
    p.columns = 2;
    p.objective = {1.0, 0.9};
    p.rows = {solverrow::fromdense({1, 2}, 'L', 2.5), solverrow::fromdense({2, 1}, 'L', 2.5),
              solverrow::fromdense({1, -1}, 'G', -1)};
    Series series = runSeries(p, {p.rhs()}, {});
    if (series.steps.empty() || !series.steps.front().incumbent) return u"CBC Solution none\n";
    const std::vector<double>& x = series.steps.front().values;
    return base::format(u"CBC Solution %g %g\n", x[0], x[1]);
}

std::u16string SolverCBC::statusText(bool& solved, bool& feasible, int) {
    solved = false;
    feasible = false;
    return {};
}
