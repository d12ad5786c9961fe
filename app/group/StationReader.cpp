#include "app/group/StationReader.h"

#include "model/core/dllfile.h"
#include "platform/core/MessageQueue.h"

namespace stationfiles {

StationReader::StationReader(Report report) : report_(std::move(report)) {}

StationReader::~StationReader() {
    self_.reset();
    {
        std::lock_guard<std::mutex> hold(shared_->lock);
        shared_->stopping = true;
        shared_->rounds.clear();
    }
    shared_->wake.notify_all();
    if (worker_.joinable()) worker_.join();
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

StationReader::Read StationReader::ReadOne(int station, const std::u16string& path) {
    Read read;
    read.station = station;
    read.path = path;
    // Once, never waiting: a station that holds its file is read at a later round, and a name
    // that is not a plain file is never opened as one.
    std::FILE* f = OpenStationFile(path, u"rb", SH_DENYRW, &read.notRegular);
    read.opened = f != nullptr;
    if (!f || isempty(f)) return read;
    read.response = ReadResponse(f);
    dllfclose(f);
    return read;
}

void StationReader::Work(std::shared_ptr<Shared> shared, std::weak_ptr<StationReader*> self) {
    std::unique_lock<std::mutex> hold(shared->lock);
    for (;;) {
        shared->wake.wait(hold, [&] { return shared->stopping || !shared->rounds.empty(); });
        if (shared->stopping) return;
        Round round = std::move(shared->rounds.front());
        shared->rounds.pop_front();
        hold.unlock();
        auto reads = std::make_shared<std::vector<Read>>();
        for (const auto& [station, path] : round.files)
            reads->push_back(ReadOne(station, path));
        platform::PostTask([self, id = round.id, reads] {
            std::shared_ptr<StationReader*> alive = self.lock();
            if (!alive) return;
            StationReader* reader = *alive;
            --reader->busy_;
            if (reader->report_) reader->report_(id, *reads);
        });
        hold.lock();
    }
}

} // namespace stationfiles
