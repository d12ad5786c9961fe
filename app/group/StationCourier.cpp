#include "app/group/StationCourier.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <string_view>

#include "app/group/StationFiles.h"
#include "model/core/dllfile.h"
#include "platform/core/MessageQueue.h"

namespace stationfiles {

namespace {

using Outcome = StationCourier::Outcome;

// How long a going courier waits for its worker's last first tries. A try on a healthy folder
// takes microseconds; one on a share that stopped answering may not end for minutes, and the
// program does not close that late.
constexpr std::chrono::seconds kCloseWait{2};

// A shared folder may keep a write's failure until the file is closed, so the close counts.
Outcome Wrote(std::FILE* f, const std::string& bytes) {
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    written = std::fflush(f) == 0 && written && !std::ferror(f);
    written = std::fclose(f) == 0 && written;
    return written ? Outcome::Written : Outcome::Unwritten;
}

// A failure of the folder or the disk, which the chain's other files would meet as well.
bool BreaksChain(Outcome outcome) {
    return outcome == Outcome::Failed || outcome == Outcome::Unwritten;
}

} // namespace

StationCourier::StationCourier(Report report, Opener open) : shared_(std::make_shared<Shared>()) {
    shared_->report = std::move(report);
    shared_->open = open ? std::move(open)
                         : [](const std::u16string& path, const char16_t* mode, bool* notRegular) {
                               return LockStationFile(path, mode, SH_DENYRW, notRegular);
                           };
}

// The worker is joined when it ends in time, and otherwise let go (detached): it holds its own
// share of the state and touches nothing of the courier, so it may end whenever the call that
// keeps it returns, and then does nothing more (stopping is set). Joining it unconditionally
// would let a dead share hang the program's closing for ever.
StationCourier::~StationCourier() {
    std::unique_lock<std::mutex> hold(shared_->lock);
    shared_->report = nullptr;
    shared_->closing = true;
    shared_->wake.notify_all();
    const bool ended = !worker_.joinable() ||
                       shared_->wake.wait_for(hold, kCloseWait, [this] { return shared_->ended; });
    shared_->stopping = true;
    shared_->errands.clear();
    hold.unlock();
    stationfiles::JoinOrLetGo(worker_, ended);
}

Outcome StationCourier::Write(const std::u16string& path, const char16_t* mode, std::string bytes,
                              int attempts, int waitMs, std::uint64_t chain) {
    if (path.empty() || !mode) return Outcome::Failed;
    std::lock_guard<std::mutex> hold(shared_->lock);
    Shared& s = *shared_;
    Errand errand{path,
                  mode,
                  std::make_shared<const std::string>(std::move(bytes)),
                  std::max(attempts, 1),
                  std::max(waitMs, 1),
                  ++s.tickets,
                  chain,
                  false,
                  Clock::now()};
    s.newest[path] = errand.ticket;
    if (chain != 0 && chain == s.brokenChain) {
        Tell(shared_, path, errand.ticket, Outcome::Skipped);
        return Outcome::Waiting;
    }
    auto head = std::find_if(s.errands.begin(), s.errands.end(),
                             [&](const Errand& e) { return e.path == path; });
    if (head != s.errands.end() && head->begun) {
        // A station holds the file: the newer content waits in its place, at its next try.
        errand.begun = true;
        errand.due = head->due;
        *head = std::move(errand);
    } else {
        s.errands.push_back(std::move(errand));
    }
    if (!worker_.joinable()) worker_ = std::thread(Work, shared_);
    s.wake.notify_all();
    return Outcome::Waiting;
}

bool StationCourier::IsWaiting(const std::u16string& path) const {
    std::lock_guard<std::mutex> hold(shared_->lock);
    return std::any_of(shared_->errands.begin(), shared_->errands.end(),
                       [&](const Errand& e) { return e.path == path; });
}

bool StationCourier::Drop(const std::u16string& path) {
    std::lock_guard<std::mutex> hold(shared_->lock);
    std::vector<Errand>& errands = shared_->errands;
    auto gone = std::remove_if(errands.begin(), errands.end(),
                               [&](const Errand& e) { return e.path == path; });
    bool dropped = gone != errands.end();
    errands.erase(gone, errands.end());
    return dropped;
}

// One try at a time, made from a copy with the lock let go, so that Write, Drop and the
// reports never wait on the file. What became of the try is settled only if its write is still
// there: one dropped or replaced meanwhile is left to the newer write.
void StationCourier::Work(SharedPtr s) {
    std::unique_lock<std::mutex> hold(s->lock);
    while (!s->stopping) {
        Clock::time_point wakeAt;
        const std::size_t next = Next(*s, Clock::now(), wakeAt);
        if (next == s->errands.size()) {
            if (s->closing) break;
            if (wakeAt == Clock::time_point::max())
                s->wake.wait(hold);
            else
                s->wake.wait_until(hold, wakeAt);
            continue;
        }
        const Errand tried = s->errands[next];
        hold.unlock();
        const Outcome outcome = Try(*s, tried);
        hold.lock();
        if (s->stopping) break;
        Settle(s, tried, outcome);
    }
    s->ended = true;
    s->wake.notify_all();
}

// The first write that heads its file's writes and is due; closing, the first that has had no
// try. wakeAt is when the next falls due (max when none will).
std::size_t StationCourier::Next(const Shared& s, Clock::time_point now,
                                 Clock::time_point& wakeAt) {
    wakeAt = Clock::time_point::max();
    std::set<std::u16string_view> ahead;
    for (std::size_t i = 0; i < s.errands.size(); ++i) {
        const Errand& e = s.errands[i];
        if (!ahead.insert(e.path).second) continue; // behind an earlier write of its file
        if (s.closing) {
            if (!e.begun) return i;
            continue;
        }
        if (e.due <= now) return i;
        wakeAt = std::min(wakeAt, e.due);
    }
    return s.errands.size();
}

// The file is emptied only under its lock, once the courier is known to be still there: one
// that went while the open was kept by the folder may have been followed by a newer write of
// the file, which stands (a write made after this check waits for the lock until this try ends).
Outcome StationCourier::Try(Shared& s, const Errand& errand) {
    bool notRegular = false;
    errno = 0;
    std::FILE* f = s.open(errand.path, errand.mode, &notRegular);
    if (!f) {
        if (notRegular) return Outcome::Refused;
        return errno == EWOULDBLOCK ? Outcome::Waiting : Outcome::Failed;
    }
    bool stopping = false;
    {
        std::lock_guard<std::mutex> hold(s.lock);
        stopping = s.stopping;
    }
    if (stopping || ::ftruncate(::fileno(f), 0) != 0) {
        std::fclose(f);
        return Outcome::Unwritten; // (once stopping, never settled)
    }
    return Wrote(f, *errand.bytes);
}

void StationCourier::Settle(const SharedPtr& s, const Errand& tried, Outcome outcome) {
    auto it = std::find_if(s->errands.begin(), s->errands.end(),
                           [&](const Errand& e) { return e.ticket == tried.ticket; });
    if (it == s->errands.end()) return; // dropped or replaced meanwhile
    if (outcome == Outcome::Waiting) {
        StillHeld(s, static_cast<std::size_t>(it - s->errands.begin()));
        return;
    }
    s->errands.erase(it);
    Tell(s, tried.path, tried.ticket, outcome);
    if (!tried.begun && tried.chain != 0 && BreaksChain(outcome)) Break(s, tried.chain);
}

// A station holds the file of errand i. The writes of the file made since, waiting behind it,
// would have found it waiting and replaced it: the newest of them takes its place, with tries
// of its own. Otherwise it tries again after its wait, until its tries are spent.
void StationCourier::StillHeld(const SharedPtr& s, std::size_t i) {
    std::vector<Errand>& errands = s->errands;
    const std::u16string path = errands[i].path;
    std::size_t newest = i;
    for (std::size_t j = i + 1; j < errands.size(); ++j)
        if (errands[j].path == path) newest = j;
    const Clock::time_point now = Clock::now();
    if (newest != i) {
        Errand replacing = errands[newest]; // a copy: the file's writes behind i all go
        errands.erase(std::remove_if(errands.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                     errands.end(),
                                     [&](const Errand& e) { return e.path == path; }),
                      errands.end());
        replacing.begun = true;
        replacing.due = now + std::chrono::milliseconds(replacing.waitMs);
        errands[i] = std::move(replacing);
        return;
    }
    Errand& held = errands[i];
    held.begun = true;
    if (--held.triesLeft > 0) {
        held.due = now + std::chrono::milliseconds(held.waitMs);
        return;
    }
    const std::uint64_t ticket = held.ticket;
    errands.erase(errands.begin() + static_cast<std::ptrdiff_t>(i));
    Tell(s, path, ticket, Outcome::Held);
}

// The chain's writes not tried yet are not made; those later in the chain neither.
void StationCourier::Break(const SharedPtr& s, std::uint64_t chain) {
    s->brokenChain = std::max(s->brokenChain, chain);
    std::vector<Errand>& errands = s->errands;
    for (auto it = errands.begin(); it != errands.end();) {
        if (it->chain != chain || it->begun) {
            ++it;
            continue;
        }
        Tell(s, it->path, it->ticket, Outcome::Skipped);
        it = errands.erase(it);
    }
}

// Posted under the lock, so that nothing is posted once the courier has gone.
void StationCourier::Tell(const SharedPtr& s, const std::u16string& path, std::uint64_t ticket,
                          Outcome outcome) {
    if (!s->report) return;
    std::weak_ptr<Shared> shared = s;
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
