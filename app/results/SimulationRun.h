// SimulationRun: Monte Carlo simulations of alternatives on a member, run on a worker thread
// behind the progress service. The worker simulates a private copy of the analysis, so the
// user's analysis is never touched off the UI thread and Cancel leaves everything as it was.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/results/UncertaintyStatistics.h"

class alter;
class analysis;
class member;

// One alternative's simulation.
struct AlternativeSimulation {
    bool uncertain = false;      // some level under the member is uncertain
    double certain = 0.0;        // without uncertain levels: its utility or level on the member
    std::vector<double> results; // every trial's value, ascending (empty unless kept)
    double mean = 0.0;           // the model's mean and sample deviation of the results
    double deviation = 0.0;
    UncertaintyStatistics statistics; // of the results
};

// What a run hands back of each alternative's trials: every value, or only their statistics
// (a long summary would otherwise hold every trial of every alternative at once).
enum class TrialsKept { all, statistics };

struct SimulationOutcome {
    bool completed = false;
    bool cancelled = false;
    std::u16string error;                            // why a failed run failed
    std::vector<AlternativeSimulation> alternatives; // in the order asked; empty unless completed
};

// Simulates each alternative on the member with the analysis's trials and seed, recording
// utilities (utilities) or levels, under the analysis's current preference set. The progress
// dialog (alternatives done, Cancel) opens only when the run lasts over half a second.
SimulationOutcome SimulateAlternatives(analysis& live, member* m, bool utilities,
                                       const std::vector<alter*>& alternatives,
                                       TrialsKept kept = TrialsKept::all);
