// The summary statistics of one alternative's simulated results.
#pragma once

#include <vector>

struct UncertaintyStatistics {
    double mean = 0.0;
    double deviation = 0.0; // sample standard deviation (n - 1; 1 below two results)
    double median = 0.0;
    double minimum = 0.0;
    double p5 = 0.0;
    double p95 = 0.0;
    double maximum = 0.0;
};

// The value at the fraction of the sorted results: r[trunc(fraction * n)], the last for a
// fraction that reaches the end. The results must not be empty.
double PercentileOfSorted(const std::vector<double>& sorted, double fraction);

// The statistics of a simulation's results r, sorted ascending, whose mean and deviation the
// model worked out; all 0 for no results. The median is r[n / 2], so for an even count the
// upper of the two middle results.
UncertaintyStatistics ComputeStatistics(const std::vector<double>& r, double mean,
                                        double deviation);
