#include "app/group/StationCourier.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "app/group/StationFiles.h"
#include "model/core/dllfile.h"
#include "platform/core/MessageQueue.h"

namespace stationfiles {

namespace {

using Outcome = StationCourier::Outcome;

// A shared folder may keep a write's failure until the file is closed, so the close counts.
Outcome Wrote(std::FILE* f, const std::string& bytes) {
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    written = std::fflush(f) == 0 && written && !std::ferror(f);
    written = std::fclose(f) == 0 && written;
    return written ? Outcome::Written : Outcome::Unwritten;
}

} // namespace

StationCourier::StationCourier(Report report) : shared_(std::make_shared<Shared>()) {
    shared_->report = std::move(report);
}

StationCourier::~StationCourier() {
    {
        std::lock_guard<std::mutex> hold(shared_->lock);
        shared_->report = nullptr;
    }
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

Outcome StationCourier::Try(Errand& errand) {
    bool notRegular = false;
    std::FILE* f = OpenStationFile(errand.path, errand.mode, SH_DENYRW, &notRegular);
    if (f) return Wrote(f, errand.bytes);
    if (notRegular) return Outcome::Refused;
    return errno == EWOULDBLOCK ? Outcome::Waiting : Outcome::Failed;
}

Outcome StationCourier::Write(const std::u16string& path, const char16_t* mode, std::string bytes,
                              int attempts, int waitMs) {
    std::unique_lock<std::mutex> hold(lock_);
    Errand errand{path, mode, std::move(bytes), std::max(attempts, 1) - 1, std::max(waitMs, 1), 0};
    errand.ticket = ++tickets_;
    {
        std::lock_guard<std::mutex> newest(shared_->lock);
        shared_->newest[path] = errand.ticket;
    }
    auto waiting = std::find_if(errands_.begin(), errands_.end(),
                                [&](const Errand& e) { return e.path == path; });
    if (waiting != errands_.end()) {
        // The newer content goes in its place, with the tries of a new write.
        *waiting = std::move(errand);
        return Outcome::Waiting;
    }
    if (std::find(trying_.begin(), trying_.end(), path) == trying_.end()) {
        hold.unlock();
        Outcome now = Try(errand);
        if (now != Outcome::Waiting) return now;
        if (errand.triesLeft == 0) return Outcome::Held;
        hold.lock();
    }
    errands_.push_back(std::move(errand));
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    hold.unlock();
    wake_.notify_all();
    return Outcome::Waiting;
}

bool StationCourier::IsWaiting(const std::u16string& path) const {
    std::lock_guard<std::mutex> hold(lock_);
    return std::any_of(errands_.begin(), errands_.end(),
                       [&](const Errand& e) { return e.path == path; });
}

bool StationCourier::Drop(const std::u16string& path) {
    std::lock_guard<std::mutex> hold(lock_);
    auto gone = std::remove_if(errands_.begin(), errands_.end(),
                               [&](const Errand& e) { return e.path == path; });
    bool dropped = gone != errands_.end();
    errands_.erase(gone, errands_.end());
    return dropped;
}

// Each round waits, then tries every waiting errand once. An errand is tried from a copy with
// the lock let go, so that the user-interface thread never waits on a file; one replaced
// meanwhile (a newer ticket) stays for the next round, whatever became of the copy.
void StationCourier::Work() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        wake_.wait(hold, [this] { return stopping_ || !errands_.empty(); });
        if (stopping_) return;
        int waitMs = errands_.front().waitMs;
        for (const Errand& e : errands_)
            waitMs = std::min(waitMs, e.waitMs);
        if (wake_.wait_for(hold, std::chrono::milliseconds(waitMs), [this] { return stopping_; }))
            return;
        std::vector<Errand> round = errands_;
        for (const Errand& e : round)
            trying_.push_back(e.path);
        hold.unlock();
        std::vector<Outcome> outcomes;
        for (Errand& e : round)
            outcomes.push_back(Try(e));
        hold.lock();
        trying_.clear();
        for (std::size_t i = 0; i < round.size(); ++i) {
            auto it = std::find_if(errands_.begin(), errands_.end(),
                                   [&](const Errand& e) { return e.ticket == round[i].ticket; });
            if (it == errands_.end()) continue; // dropped or replaced meanwhile
            Outcome outcome = outcomes[i];
            if (outcome == Outcome::Waiting && --it->triesLeft > 0) continue;
            errands_.erase(it);
            Tell(round[i].path, round[i].ticket,
                 outcome == Outcome::Waiting ? Outcome::Held : outcome);
        }
    }
}

void StationCourier::Tell(const std::u16string& path, std::uint64_t ticket, Outcome outcome) {
    std::weak_ptr<Shared> shared = shared_;
    platform::PostTask([shared, path, ticket, outcome] {
        std::shared_ptr<Shared> alive = shared.lock();
        if (!alive) return;
        Report report;
        {
            std::lock_guard<std::mutex> hold(alive->lock);
            if (alive->newest[path] == ticket) report = alive->report;
        }
        if (report) report(path, outcome);
    });
}

} // namespace stationfiles
