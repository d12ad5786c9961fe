// CbcRace: one solve run several times side by side with different setups, from three cores on
// (for larger models Cbc's standard driver, a search by best bound first and the driver's
// diving search, all on Cbc's own threads; for small ones best bound first with and without
// preprocessing, the driver's diving search, and best bound first trusting pseudo-costs early).
// No setup is the fastest on every portfolio model, so the first proof ends them all.
#pragma once

#include <vector>

#include "app/portfolio/MipProblem.h"

// Solves the problem under the right-hand sides (one per row) on up to `cores` threads, this one
// among them; with fewer than three it is one run on this thread (on two, set up by the model's
// size: a race of two runs was slower than its best setup alone). The answer is the first proven
// optimum or proof of infeasibility; when no run reaches a proof (Cancel, the stop, the
// iteration limit), the best incumbent among them. Only the first run reports progress. A proof
// comes back at once; the other runs, told to stop, end on their own threads. Without a proof,
// throws what a run threw, once all have ended.
MipSolution raceSolve(const MipProblem& problem, const std::vector<double>& rhs,
                      const MipMonitor& monitor, int cores);

// The threads Cbc may use for a run set up without the driver, given the cores it has: models of
// fewer than 500 columns are solved faster by one thread than by Cbc's threads, and more than
// four were not measured to help.
int cbcThreadsFor(const MipProblem& problem, int cores);
