// StationCourier: writes the files the program leaves for the shared-folder stations without
// ever making the user-interface thread wait on a station that holds one.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace stationfiles {

// A station file is written whole (opened "w+b" or "wb" under the exclusive lock). When the
// file opens at once it is written at once. When a station holds it, the write waits on a
// worker thread, which tries again every waitMs, up to attempts tries in all, while the program
// goes on serving the other stations; how it ended is then reported on the user-interface
// thread (through the posted tasks). Each file is replaced whole, so a later write of a file
// replaces a write of it still waiting, and one made while the worker writes the file waits
// for that write to end: the newest content is always the one that lands last.
class StationCourier {
public:
    enum class Outcome {
        Written,   // the file holds the bytes
        Waiting,   // a station holds the file; the worker goes on trying
        Held,      // a station held the file through every try
        Refused,   // the name is no plain file (a link, a pipe, a folder): left alone
        Failed,    // it could not be opened for another reason (errno says which)
        Unwritten, // it opened, but what was written did not all reach it (a full disk)
    };
    // How a write that had to wait ended (Written, Held, Refused, Failed or Unwritten); never
    // made for a write that a later write of the file overtook.
    using Report = std::function<void(const std::u16string& path, Outcome outcome)>;

    explicit StationCourier(Report report);
    // Stops the worker; writes still waiting are dropped unreported.
    ~StationCourier();
    StationCourier(const StationCourier&) = delete;
    StationCourier& operator=(const StationCourier&) = delete;

    Outcome Write(const std::u16string& path, const char16_t* mode, std::string bytes, int attempts,
                  int waitMs);
    // Whether a write of the file is waiting.
    bool IsWaiting(const std::u16string& path) const;
    // Drops a waiting write of the file (unreported); false when none was waiting.
    bool Drop(const std::u16string& path);

private:
    struct Errand {
        std::u16string path;
        const char16_t* mode;
        std::string bytes;
        int triesLeft;
        int waitMs;
        // Which write this is, across the courier: a later write of the file, also one made
        // after a drop, is never taken for the one the worker tried.
        std::uint64_t ticket;
    };
    // What the worker and the tasks it posts share; the tasks find it gone once the courier is.
    struct Shared {
        std::mutex lock;
        Report report;
        // Each file's newest write: a report of an older one, posted before the newer write
        // was made, speaks of content the file no longer gets and is not made.
        std::map<std::u16string, std::uint64_t> newest;
    };

    void Work();
    // One try of the errand: Written, Waiting (still held), or how it failed.
    static Outcome Try(Errand& errand);
    void Tell(const std::u16string& path, std::uint64_t ticket, Outcome outcome);

    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::vector<Errand> errands_;
    std::uint64_t tickets_ = 0;
    // The files the worker is trying in its round, the lock let go: a write of one of them
    // waits for the next round, so that an older content never lands after a newer one.
    std::vector<std::u16string> trying_;
    bool stopping_ = false;
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

} // namespace stationfiles
