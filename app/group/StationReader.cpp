#include "app/group/StationReader.h"

#include <chrono>

#include "model/core/dllfile.h"
#include "platform/core/MessageQueue.h"

namespace stationfiles {

namespace {

// How long a going reader waits for its worker. A read of a healthy folder takes microseconds;
// one of a share that stopped answering may not end for minutes, and the interface thread, which
// destroys the reader (closing the analysis, replacing the device), never waits on a file.
constexpr std::chrono::milliseconds kCloseWait{100};

} // namespace

StationReader::StationReader(Report report, Opener open) : report_(std::move(report)) {
    shared_->open = open ? std::move(open)
                         : [](const std::u16string& path, const char16_t* mode, bool* notRegular) {
                               return LockStationFile(path, mode, SH_DENYRW, notRegular);
                           };
}

// The worker is joined when it ends in time, and otherwise let go (detached): it holds its own
// share of the state and touches nothing of the reader, and once the open that keeps it
// returns it reads and posts nothing more (stopping is set).
StationReader::~StationReader() {
    self_.reset();
    std::unique_lock<std::mutex> hold(shared_->lock);
    shared_->stopping = true;
    shared_->rounds.clear();
    shared_->wake.notify_all();
    const bool ended = !worker_.joinable() ||
                       shared_->wake.wait_for(hold, kCloseWait, [this] { return shared_->ended; });
    hold.unlock();
    stationfiles::JoinOrLetGo(worker_, ended);
}

void StationReader::ReadRound(std::uint64_t round,
                              std::vector<std::pair<int, std::u16string>> files) {
    {
        std::lock_guard<std::mutex> hold(shared_->lock);
        shared_->rounds.push_back({round, std::move(files)});
    }
    ++busy_;
    if (!worker_.joinable())
        worker_ = std::thread(Work, shared_, std::weak_ptr<StationReader*>(self_));
    shared_->wake.notify_all();
}

StationReader::Read StationReader::ReadOne(const Shared& shared, int station,
                                           const std::u16string& path) {
    Read read;
    read.station = station;
    read.path = path;
    // Once, never waiting: a station that holds its file is read at a later round, and a name
    // that is not a plain file is never opened as one.
    std::FILE* f = shared.open(path, u"rb", &read.notRegular);
    read.opened = f != nullptr;
    if (!f || isempty(f)) return read;
    read.response = ReadResponse(f);
    dllfclose(f);
    return read;
}

bool StationReader::Stopping(Shared& shared) {
    std::lock_guard<std::mutex> hold(shared.lock);
    return shared.stopping;
}

// A round is read with the lock let go, so that ReadRound and the destructor never wait on a
// file; a reader that went meanwhile gets no further file read and nothing posted.
void StationReader::Work(std::shared_ptr<Shared> shared, std::weak_ptr<StationReader*> self) {
    std::unique_lock<std::mutex> hold(shared->lock);
    for (;;) {
        shared->wake.wait(hold, [&] { return shared->stopping || !shared->rounds.empty(); });
        if (shared->stopping) break;
        Round round = std::move(shared->rounds.front());
        shared->rounds.pop_front();
        hold.unlock();
        auto reads = std::make_shared<std::vector<Read>>();
        for (const auto& [station, path] : round.files) {
            if (Stopping(*shared)) break;
            reads->push_back(ReadOne(*shared, station, path));
        }
        hold.lock();
        if (shared->stopping) break;
        platform::PostTask([self, id = round.id, reads] {
            std::shared_ptr<StationReader*> alive = self.lock();
            if (!alive) return;
            StationReader* reader = *alive;
            --reader->busy_;
            if (reader->report_) reader->report_(id, *reads);
        });
    }
    shared->ended = true;
    shared->wake.notify_all();
}

} // namespace stationfiles
