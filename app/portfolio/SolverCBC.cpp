#include "app/portfolio/SolverCBC.h"

#include <memory>
#include <stdexcept>

#include <CoinError.hpp>

#include "app/portfolio/CbcRace.h"
#include "app/portfolio/CbcRun.h"
#include "app/portfolio/MyEventHandler3.h"
#include "app/portfolio/ProgramMessage.h"
#include "app/portfolio/SolverDlg.h"
#include "app/portfolio/StepPool.h"
#include "base/format.h"
#include "base/text.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/solvermodel.h"
#include "platform/core/Progress.h"

namespace {

constexpr std::int64_t kQuietMs = 500; // shorter single solves show no progress dialog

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

// The label the status text of a step starts with ("" when none was given).
std::u16string labelof(const std::vector<std::u16string>& labels, int step) {
    return step < static_cast<int>(labels.size()) ? labels[step] : std::u16string();
}

// What one worker thread does with its steps: its own CbcRun (its own copy of the problem and
// of the loaded solver), the step's right-hand sides, a solve from scratch. With cores to spare
// (fewer steps than cores) each step is raced on its share of them instead.
class StepSolver {
public:
    StepSolver(const MipProblem& problem, const std::vector<std::vector<double>>& rhs,
               const std::vector<std::u16string>& labels, int cores,
               platform::ProgressReporter& progress, const std::atomic<int>& firstOpen,
               const std::atomic<bool>& stop, std::vector<MipSolution>& found)
        : problem_(problem), rhs_(rhs), labels_(labels), cores_(cores), progress_(progress),
          firstOpen_(firstOpen), found_(found) {
        monitor_.cancel = &progress.CancelFlag();
        monitor_.stop = &stop;
        // Only the first step not yet solved speaks: the status line follows the steps in order.
        monitor_.progress = [this](long, std::optional<double> best) {
            if (step_ != firstOpen_.load()) return;
            progress_.SetStatus(labelof(labels_, step_) + searchText(best));
        };
    }

    void operator()(int step) {
        step_ = step;
        try {
            found_[step] = cores_ > 1 ? raceSolve(problem_, rhs_[step], monitor_, cores_)
                                      : solveHere(step);
        } catch (const CoinError& e) {
            throw std::runtime_error(e.message());
        }
    }

private:
    MipSolution solveHere(int step) {
        if (!run_) run_ = std::make_unique<CbcRun>(problem_);
        run_->setRhs(rhs_[step]);
        return run_->solve(monitor_);
    }

    const MipProblem& problem_;
    std::unique_ptr<CbcRun> run_;
    const std::vector<std::vector<double>>& rhs_;
    const std::vector<std::u16string>& labels_;
    const int cores_;
    platform::ProgressReporter& progress_;
    const std::atomic<int>& firstOpen_;
    std::vector<MipSolution>& found_;
    MipMonitor monitor_;
    int step_ = -1;
};

// Solves the steps on worker threads (this one among them) into found, one slot per step;
// steps that never ran keep a solution marked cancelled.
void solvesteps(const MipProblem& problem, const std::vector<std::vector<double>>& rhs,
                const std::vector<std::u16string>& labels, int workers,
                platform::ProgressReporter& progress, std::vector<MipSolution>& found) {
    for (MipSolution& sol : found)
        sol.cancelled = true;
    std::atomic<int> firstOpen{0};
    progress.SetStatus(labelof(labels, 0) + u"Solving");
    StepPoolRun run;
    run.count = static_cast<int>(rhs.size());
    run.workers = workers;
    run.cancel = &progress.CancelFlag();
    // Fewer steps than workers leave cores over: each step gets its share for a race.
    const int cores = run.count > 0 && run.count < workers ? workers / run.count : 1;
    run.makeWorker = [&](const std::atomic<bool>& stop) -> StepWorker {
        auto solver = std::make_shared<StepSolver>(problem, rhs, labels, cores, progress,
                                                   firstOpen, stop, found);
        return [solver](int step) { (*solver)(step); };
    };
    run.onDone = [&](int done) {
        firstOpen = done;
        progress.SetDone(done);
        if (done < run.count) progress.SetStatus(labelof(labels, done) + u"Solving");
    };
    StepPoolResult r = runSteps(run);
    if (r.failed) progress.Fail(r.error);
}

} // namespace

std::u16string searchText(std::optional<double> best) {
    return best ? base::format(u"Best benefit found so far: %g", *best)
                : std::u16string(u"Looking for a first portfolio");
}

std::u16string sweepLabel(double budget, int step, int steps) {
    return base::format(u"Budget = %g  (step %d of %d)\n", budget, step, steps);
}

platform::ProgressOptions solverProgress(const std::vector<std::u16string>& labels,
                                         std::int64_t openDelayMs) {
    platform::ProgressOptions options;
    options.openDelayMs = openDelayMs;
    options.title = u"Finding Optimum Portfolio";
    options.status = u"Solver Status: Not Started";
    // The longest status: the longest label, then the search's text with the longest number
    // "%g" writes, or before a first portfolio.
    std::u16string longest;
    for (const std::u16string& label : labels)
        if (label.size() > longest.size()) longest = label;
    options.statusRoom = {longest + searchText(-8.88888e+188), longest + searchText(std::nullopt)};
    return options;
}

SolverCBC::SolverCBC() : workers_(availableCores()) {}

SolverCBC::Series SolverCBC::runSeries(const MipProblem& problem,
                                      const std::vector<std::vector<double>>& rhs,
                                      const std::vector<std::u16string>& labels,
                                      std::int64_t openDelayMs) {
    platform::ProgressOptions options = solverProgress(labels, openDelayMs);
    options.total = static_cast<std::int64_t>(rhs.size());
    SolverDlg dialog;
    Series series;
    series.steps.resize(rhs.size());
    if (!problem.solvable()) {
        series.failed = true;
        series.error = u"The portfolio cannot be computed: a benefit or cost is too large for the "
                       u"solver, as a level far outside its measure's range makes it. Bring that "
                       u"level nearer its measure's range and compute again.";
        return series;
    }
    // Every worker has been joined when RunProgress returns, so the steps are ours to read;
    // those proven before a Cancel are kept.
    platform::ProgressResult r = platform::RunProgress(
        options,
        [&](platform::ProgressReporter& progress) {
            solvesteps(problem, rhs, labels, workers_, progress, series.steps);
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
    // Most single solves end within milliseconds: a dialog that flashed up would only cost
    // them time (opening it takes about a millisecond, a tenth of a small model's solve).
    Series series = runSeries(problem, {problem.rhs()}, {}, kQuietMs);
    result.cancelled = series.cancelled;
    if (series.failed) {
        result.message = series.error;
    } else if (series.cancelled || series.steps.empty() || series.steps.front().cancelled) {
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
        labels.push_back(
            sweepLabel(swept[k], static_cast<int>(k + 1), static_cast<int>(amounts.size())));
    }
    MipProblem problem = MipProblem::from(models.front(), s->iterLimit);
    Series series = runSeries(problem, rhs, labels);
    sweep_.cancelled = series.cancelled;
    sweep_.error = series.error;
    // Every step proven optimal is kept, whatever ended the others (Cancel stops the runs in
    // progress short of a proof; steps not begun have none).
    for (std::size_t k = 0; k < series.steps.size() && k < out.size(); ++k)
        if (series.steps[k].status == MipStatus::Optimal && !series.steps[k].cancelled)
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
