// ImportCandidates: the records an append may paste, kept to the best few by overall utility.
#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "model/core/alter.h"

// Keeps at most limit records, those of highest utility, in the order they were offered. Once
// the limit is reached a record must be strictly better than the lowest kept one, which it
// then displaces (the earliest offered of the lowest, should several tie).
class ImportCandidates {
public:
    explicit ImportCandidates(int limit) : limit_(limit) {}

    // Takes the record; keeps it when it is among the best so far.
    void Offer(std::unique_ptr<alter> record, double utility);
    // The kept records in the order they were offered; the list is empty afterwards.
    std::vector<std::unique_ptr<alter>> Take();
    int Kept() const { return kept_; }

private:
    int limit_;
    int kept_ = 0;
    double floor_ = 1e99; // the lowest kept utility
    std::vector<std::unique_ptr<alter>> list_; // null where a record was displaced
    std::set<std::pair<double, std::size_t>> byUtility_;
};
