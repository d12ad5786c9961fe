/*
 * Picks order statistics out of sorted results by position, without interpolating.
 */
#include "app/results/UncertaintyStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

double PercentileOfSorted(const std::vector<double>& sorted, double fraction) {
    auto n = static_cast<double>(sorted.size());
    // Negative positions become 0 before the conversion to an unsigned type. With 10 results, 0.95
    // gives 9.5 and so index 9.
    auto at = static_cast<std::size_t>(std::max(0.0, std::trunc(fraction * n)));
    return sorted[std::min(at, sorted.size() - 1)];
}

UncertaintyStatistics ComputeStatistics(const std::vector<double>& r, double mean,
                                        double deviation) {
    UncertaintyStatistics s;
    // Must come first, as the reads below need at least one result.
    if (r.empty()) return s;
    s.mean = mean;
    s.deviation = deviation;
    s.median = r[r.size() / 2];
    s.minimum = r.front();
    s.p5 = PercentileOfSorted(r, 0.05);
    s.p95 = PercentileOfSorted(r, 0.95);
    s.maximum = r.back();
    return s;
}
