#include "app/results/UncertaintyStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/results/SimulationRun.h"

double PercentileOfSorted(const std::vector<double>& sorted, double fraction) {
    auto n = static_cast<double>(sorted.size());
    auto at = static_cast<std::size_t>(std::max(0.0, std::trunc(fraction * n)));
    return sorted[std::min(at, sorted.size() - 1)];
}

UncertaintyStatistics ComputeStatistics(const AlternativeSimulation& simulation) {
    UncertaintyStatistics s;
    const std::vector<double>& r = simulation.results;
    if (r.empty()) return s;
    s.mean = simulation.mean;
    s.deviation = simulation.deviation;
    s.median = r[r.size() / 2];
    s.minimum = r.front();
    s.p5 = PercentileOfSorted(r, 0.05);
    s.p95 = PercentileOfSorted(r, 0.95);
    s.maximum = r.back();
    return s;
}
