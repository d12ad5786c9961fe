// StationReader: reads the shared-folder stations' response files on a thread of its own, so
// that the interface thread never waits on a file of the shared folder (a slow or hung network
// share holds the reader, not the program); what it read reaches the device on the interface
// thread through the posted tasks, a round of files at a time, in the order asked.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/group/StationFiles.h"

namespace stationfiles {

class StationReader {
public:
    // One response file as the reader found it.
    struct Read {
        int station = 0; // as the device named it
        std::u16string path;
        bool opened = false;     // the file opened (a name refused before may be forgotten)
        bool notRegular = false; // the name is no plain file: it was left alone
        // The response and comment; none when the file was missing, held by its station,
        // empty or damaged (a damaged file is closed and released all the same).
        std::optional<Response> response;
    };
    using Report = std::function<void(std::uint64_t round, std::vector<Read>& reads)>;
    // Opens a response file ("rb") under the exclusive lock, as LockStationFile does.
    using Opener = StationOpener;

    explicit StationReader(Report report, Opener open = nullptr);
    // Rounds not reported are dropped. A read under way is waited for only a short while: a
    // worker kept in an open by a share that stopped answering is let go, and once the open
    // returns it reads and reports nothing more.
    ~StationReader();
    StationReader(const StationReader&) = delete;
    StationReader& operator=(const StationReader&) = delete;

    // Reads each file once, never waiting for a station that holds it, then reports the round.
    void ReadRound(std::uint64_t round, std::vector<std::pair<int, std::u16string>> files);
    // Whether a round was asked for and its report has not run yet (interface thread).
    bool Busy() const { return busy_ > 0; }

private:
    struct Round {
        std::uint64_t id;
        std::vector<std::pair<int, std::u16string>> files;
    };
    // What the worker uses: it owns a share of it and never touches the reader, so that it may
    // outlive the reader (see the destructor).
    struct Shared {
        std::mutex lock;
        std::condition_variable wake;
        Opener open;
        std::deque<Round> rounds;
        bool stopping = false;
        bool ended = false; // the worker has ended
    };
    static void Work(std::shared_ptr<Shared> shared, std::weak_ptr<StationReader*> self);
    static bool Stopping(Shared& shared);
    static Read ReadOne(const Shared& shared, int station, const std::u16string& path);

    Report report_;
    int busy_ = 0;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    // The reports' way back: gone once the reader is.
    std::shared_ptr<StationReader*> self_ = std::make_shared<StationReader*>(this);
    std::thread worker_;
};

} // namespace stationfiles
