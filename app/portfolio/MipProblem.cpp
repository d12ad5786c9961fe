/*
 * Copies a scenario's model into plain vectors and judges candidate answers against it. feasible()
 * and value() both reduce the column values to 0 or 1 first, so they speak of the rounded
 * selection rather than the solver's raw numbers: 0.995 counts as chosen, 0.98 does not.
 */
#include "app/portfolio/MipProblem.h"

#include <algorithm>
#include <cmath>

#include "model/prefs/solvermodel.h"

MipProblem MipProblem::from(const solvermodel& model, int iterationLimit) {
    MipProblem p;
    p.columns = model.columns();
    p.objective = model.objective;
    p.rows = model.rows;
    p.iterationLimit = iterationLimit;
    return p;
}

std::vector<int> MipProblem::selection(const std::vector<double>& values) {
    std::vector<int> chosen(values.size(), 0);
    for (std::size_t c = 0; c < values.size(); ++c)
        chosen[c] = values[c] > 0.99 ? 1 : 0;
    return chosen;
}

bool MipProblem::feasible(const std::vector<double>& values) const {
    if (static_cast<int>(values.size()) != columns) return false;
    std::vector<int> chosen = selection(values);
    for (const solverrow& r : rows)
        if (!r.holds(chosen)) return false;
    return true;
}

double MipProblem::value(const std::vector<double>& values) const {
    double sum = 0.0;
    // Uses the threshold of selection(). The second bound keeps a vector longer than the objective
    // from reading past its end; feasible() refuses such a vector outright.
    for (std::size_t c = 0; c < values.size() && c < objective.size(); ++c)
        if (values[c] > 0.99) sum += objective[c];
    return sum;
}

bool MipProblem::solvable() const {
    auto fits = [](double v) { return std::abs(v) < kLargestCoefficient; }; // false for NaN
    // An empty objective passes, as does an empty row list below.
    if (!std::all_of(objective.begin(), objective.end(), fits)) return false;
    return std::all_of(rows.begin(), rows.end(), [&](const solverrow& r) {
        return std::all_of(r.values.begin(), r.values.end(), fits);
    });
}

std::vector<double> MipProblem::rhs() const {
    std::vector<double> out;
    out.reserve(rows.size());
    for (const solverrow& r : rows)
        out.push_back(r.rhs);
    return out;
}
