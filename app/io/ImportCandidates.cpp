/*
 * Screens records by utility as they arrive, using a sorted set of utility and list position to
 * find the one to drop, while list_ keeps the order of offering.
 */
#include "app/io/ImportCandidates.h"

#include <algorithm>

#include "model/core/alter.h"

void ImportCandidates::Offer(std::unique_ptr<alter> record, double utility) {
    if (kept_ < limit_) {
        floor_ = std::min(floor_, utility);
        ++kept_;
    } else if (utility <= floor_ || byUtility_.empty()) {
        return;
    } else {
        auto lowest = byUtility_.begin();
        // The slot is emptied, not erased, because erasing would shift the positions held in
        // byUtility_.
        list_[lowest->second].reset();
        byUtility_.erase(lowest);
    }
    byUtility_.insert({utility, list_.size()});
    list_.push_back(std::move(record));
    floor_ = byUtility_.begin()->first;
}

std::vector<std::unique_ptr<alter>> ImportCandidates::Take() {
    std::vector<std::unique_ptr<alter>> kept;
    for (auto& record : list_)
        if (record) kept.push_back(std::move(record));
    list_.clear();
    byUtility_.clear();
    kept_ = 0;
    floor_ = 1e99;
    return kept;
}
