// StationCourier: writes the files the program leaves for the shared-folder stations without
// ever making the user-interface thread wait on the shared folder or on a station that holds
// one of its files.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/group/StationFiles.h"

namespace stationfiles {

// A station file is written whole (opened "w+b" or "wb" under the exclusive lock), and only
// ever on the courier's worker thread: a shared folder that stops answering can keep an open,
// a write or a close from returning for minutes, and then only the worker waits. Write hands
// the content over and returns at once; the worker makes the first try at once and, while a
// station holds the file, tries again every waitMs, up to attempts tries in all, while the
// program goes on serving the other stations. How each write ended is reported on the
// user-interface thread (through the posted tasks).
//
// The one worker makes one try at a time, in the order the writes were made, so the writes of
// a file land in that order and the newest content always lands last. A write made while an
// earlier write of the file has had no try yet waits behind it, and both land, as two writes
// of a free file made one after the other do; one made while a station holds the file replaces
// the write waiting for it (the station would read only the newer content), and so does one
// made while the worker tries that write again.
class StationCourier {
public:
    enum class Outcome {
        Written,   // the file holds the bytes
        Waiting,   // handed to the worker, which reports how it ended
        Held,      // a station held the file through every try
        Refused,   // the name is no plain file (a link, a pipe, a folder): left alone
        Failed,    // it could not be opened for another reason (errno says which)
        Unwritten, // it opened, but what was written did not all reach it (a full disk)
        Skipped,   // not tried: an earlier write of its chain failed or was unwritten
    };
    // How a write handed to the worker ended (any outcome but Waiting). Never made for a write
    // that a later write of the file overtook: one that took its place, or one made before its
    // report ran; the report then speaks of content the file no longer gets.
    using Report = std::function<void(const std::u16string& path, Outcome outcome)>;
    // Opens a station file for one try as LockStationFile does under the exclusive lock, its
    // content left for the try to empty: null, with errno, when it could not (EWOULDBLOCK while
    // a station holds it); notRegular tells a name that is no plain file.
    using Opener = StationOpener;

    explicit StationCourier(Report report, Opener open = nullptr);
    // Gives the writes that have had no try yet their one try (as a write of a free file is
    // made at once; "NO QUESTION" must reach the stations when the program closes), then stops
    // the worker, unreported; writes waiting for their stations are dropped. A worker kept in a
    // call by a share that stopped answering is not waited for past a short while; once that
    // call returns it writes nothing more, so that it never lands over a newer write (another
    // courier's) of the file.
    ~StationCourier();
    StationCourier(const StationCourier&) = delete;
    StationCourier& operator=(const StationCourier&) = delete;

    // Hands the write to the worker: Waiting. Failed at once, with no report, when there is
    // nothing to open (an empty path or no mode). Writes of one chain (not 0) are made together,
    // as one message to every station: once one of them fails or is unwritten at its first try
    // (the folder or the disk fails for all of them), those not tried yet are Skipped. A
    // chain's writes are made in a row, and a later chain has a greater number.
    Outcome Write(const std::u16string& path, const char16_t* mode, std::string bytes, int attempts,
                  int waitMs, std::uint64_t chain = 0);
    // Whether a write of the file has still to land.
    bool IsWaiting(const std::u16string& path) const;
    // Drops the writes of the file still to land (unreported); false when there were none. A
    // try under way may still land, before any later write of the file.
    bool Drop(const std::u16string& path);

private:
    using Clock = std::chrono::steady_clock;
    struct Errand {
        std::u16string path;
        const char16_t* mode;
        std::shared_ptr<const std::string> bytes; // shared with a try under way
        int triesLeft;
        int waitMs;
        // Which write this is, across the courier: a later write of the file, also one made
        // after a drop, is never taken for the one the worker tried.
        std::uint64_t ticket;
        std::uint64_t chain;
        // Whether a station held the file at a try: a later write of the file replaces it.
        bool begun;
        Clock::time_point due;
    };
    // Everything the worker and the reports it posts use. The worker owns a share of it and
    // never touches the courier, so that it may outlive the courier (see the destructor); the
    // reports find it gone, or their report taken away, once the courier is.
    struct Shared {
        std::mutex lock;
        std::condition_variable wake;
        Opener open;
        Report report;
        // In the order made; a write waits behind an earlier write of its file.
        std::vector<Errand> errands;
        std::uint64_t tickets = 0;
        std::uint64_t brokenChain = 0;
        // Each file's newest write: a report of an older one is not made.
        std::map<std::u16string, std::uint64_t> newest;
        bool closing = false;  // the courier is going: first tries only, then end
        bool stopping = false; // end after the try under way
        bool ended = false;    // the worker has ended
    };
    using SharedPtr = std::shared_ptr<Shared>;

    static void Work(SharedPtr s);
    static std::size_t Next(const Shared& s, Clock::time_point now, Clock::time_point& wakeAt);
    static Outcome Try(Shared& s, const Errand& errand);
    static void Settle(const SharedPtr& s, const Errand& tried, Outcome outcome);
    static void StillHeld(const SharedPtr& s, std::size_t i);
    static void Break(const SharedPtr& s, std::uint64_t chain);
    static void Tell(const SharedPtr& s, const std::u16string& path, std::uint64_t ticket,
                     Outcome outcome);

    SharedPtr shared_;
    std::thread worker_;
};

} // namespace stationfiles
