// The station courier: every station file written on its worker while the caller goes on, a
// file another process holds written once it is let go; what the worker reports, and when; the
// writes of a file landing in the order made; a posting that ends at its first failure; and a
// courier that goes while a write waits or its worker is kept by a share that stopped answering.
#include "app/group/StationCourier.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/group/StationFiles.h"
#include "app/tests/group/FolderGate.h"
#include "app/tests/group/HeldFile.h"
#include "base/tests/Scratch.h"
#include "base/text.h"
#include "model/core/dllfile.h"
#include "platform/core/MessageQueue.h"
#include "platform/tests/TestSupport.h"

namespace {

namespace sf = stationfiles;
namespace fs = std::filesystem;
using Outcome = sf::StationCourier::Outcome;

using grouptest::Gate;

class StationCourierTest : public platform::testing::Headless {
protected:
    std::u16string Path(const char* name) const { return dir.file(name); }
    std::string Contents(const char* name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Runs the reports the worker posted until there are n of them.
    void AwaitReports(std::size_t n) {
        EXPECT_TRUE(grouptest::RunPostedUntil([&] { return reports.size() >= n; }))
            << "only " << reports.size() << " of " << n << " reports came";
    }
    // Lets a little time pass for reports that must not come, and runs what came.
    static void Linger() {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        platform::RunPostedTasks();
    }
    sf::StationCourier::Report Collect() {
        return [this](const std::u16string& path, Outcome outcome) {
            reports.push_back({path, outcome});
        };
    }

    struct Report {
        std::u16string path;
        Outcome outcome;
    };
    const testsupport::TempFolder dir{"qzn-courier"};
    std::vector<Report> reports;
    sf::StationCourier courier{Collect()};
};

// Every write comes back at once and is made on the worker, which reports how it ended: a
// free file written whole, a missing folder, names that are no plain files, a full disk.
TEST_F(StationCourierTest, EveryWriteIsMadeOnTheWorkerAndReported) {
    ASSERT_EQ(::mkfifo((dir / "qznmsg.2").c_str(), 0666), 0);
    fs::create_directory(dir / "qznmsg.3");
    struct Case {
        const char* name;
        const char16_t* mode;
        std::string bytes;
        bool fullDisk;
        Outcome outcome;
        const char* contents; // what the file holds after; null: nothing to read
    };
    const Case cases[] = {
        {"qznmsg.1", u"w+b", "NEW QUESTION", false, Outcome::Written, "NEW QUESTION"},
        // Written whole: a shorter text leaves nothing of the longer one.
        {"qznmsg.1", u"wb", "OK", false, Outcome::Written, "OK"},
        {"missing/qznmsg.1", u"wb", "OK", false, Outcome::Failed, nullptr},
        {"qznmsg.2", u"wb", "OK", false, Outcome::Refused, nullptr},
        {"qznmsg.3", u"w+b", "OK", false, Outcome::Refused, nullptr},
        {"qznmsg.4", u"w+b", std::string(64, 'x'), true, Outcome::Unwritten, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        std::unique_ptr<testsupport::FileSizeLimit> full;
        if (c.fullDisk) full = std::make_unique<testsupport::FileSizeLimit>(16);
        ASSERT_TRUE(!full || full->active());
        EXPECT_EQ(courier.Write(Path(c.name), c.mode, c.bytes, 101, 100), Outcome::Waiting);
        AwaitReports(1);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].path, Path(c.name));
        EXPECT_EQ(reports[0].outcome, c.outcome);
        EXPECT_FALSE(courier.IsWaiting(Path(c.name)));
        if (c.contents) EXPECT_EQ(Contents(c.name), c.contents);
    }
    EXPECT_TRUE(fs::is_fifo(dir / "qznmsg.2"));
    // Nothing to open: told at once, never reported.
    reports.clear();
    EXPECT_EQ(courier.Write(u"", u"wb", "OK", 101, 100), Outcome::Failed);
    Linger();
    EXPECT_TRUE(reports.empty());
}

// The folder stops answering: the caller gets its answer while the open is still under way on
// the worker, and the file is written once the open returns.
TEST_F(StationCourierTest, TheCallerNeverWaitsOnTheFile) {
    auto gate = std::make_shared<Gate>();
    sf::StationCourier slow(Collect(), Gate::Opener(gate));
    EXPECT_EQ(slow.Write(Path("qzngroup.grp"), u"w+b", "question", 101, 100), Outcome::Waiting);
    ASSERT_TRUE(gate->AwaitEntered(1)) << "the worker never tried the file";
    EXPECT_NE(gate->threads[0], std::this_thread::get_id()) << "opened on the caller's thread";
    EXPECT_FALSE(fs::exists(dir / "qzngroup.grp"));
    EXPECT_TRUE(slow.IsWaiting(Path("qzngroup.grp")));
    EXPECT_EQ(slow.Write(Path("qznmsg.1"), u"w+b", "NEW QUESTION", 101, 100), Outcome::Waiting)
        << "a second write is not kept behind the first";
    gate->LetThrough();
    AwaitReports(2);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].path, Path("qzngroup.grp")) << "in the order they were made";
    EXPECT_EQ(reports[0].outcome, Outcome::Written);
    EXPECT_EQ(reports[1].outcome, Outcome::Written);
    EXPECT_EQ(Contents("qzngroup.grp"), "question");
    EXPECT_FALSE(gate->timedOut);
}

// The writes of a free file made before the first of them had its try all land, in the order
// made (a station reading between them sees each): the first found the file missing, the
// second the first's content, the third the second's. Only the newest is reported.
TEST_F(StationCourierTest, WritesOfAFreeFileAllLandInTheOrderMade) {
    auto gate = std::make_shared<Gate>();
    sf::StationCourier slow(Collect(), Gate::Opener(gate));
    for (const char* text : {"RECEIVED", "REENTER", "RECEIVED"})
        EXPECT_EQ(slow.Write(Path("qznmsg.1"), u"w+b", text, 101, 100), Outcome::Waiting);
    gate->LetThrough();
    AwaitReports(1);
    Linger();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].outcome, Outcome::Written);
    ASSERT_TRUE(gate->AwaitLeft(3));
    EXPECT_EQ(gate->found, (std::vector<std::string>{"(none)", "RECEIVED", "REENTER"}));
    EXPECT_EQ(Contents("qznmsg.1"), "RECEIVED");
}

// Another process holds the file: the write waits on the worker, which writes the newest
// content once the file is let go, and reports it on the caller's thread.
TEST_F(StationCourierTest, AHeldFileIsWrittenOnceItsHolderLetsGo) {
    grouptest::HeldFile held((dir / "qznmsg.3").string());
    ASSERT_TRUE(held.Holding());
    EXPECT_EQ(courier.Write(Path("qznmsg.3"), u"w+b", "RECEIVED", 1000, 5), Outcome::Waiting);
    EXPECT_EQ(courier.Write(Path("qznmsg.3"), u"w+b", "REENTER", 1000, 5), Outcome::Waiting);
    EXPECT_TRUE(courier.IsWaiting(Path("qznmsg.3")));
    EXPECT_EQ(courier.Write(Path("qznmsg.4"), u"w+b", "RECEIVED", 1000, 5), Outcome::Waiting);
    AwaitReports(1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].path, Path("qznmsg.4")) << "the other stations are served meanwhile";
    EXPECT_EQ(Contents("qznmsg.4"), "RECEIVED");
    Linger();
    EXPECT_EQ(reports.size(), 1u) << "still held";
    held.LetGo();
    AwaitReports(2);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].path, Path("qznmsg.3"));
    EXPECT_EQ(reports[1].outcome, Outcome::Written);
    EXPECT_EQ(Contents("qznmsg.3"), "REENTER") << "the newer content replaced the waiting one";
    EXPECT_FALSE(courier.IsWaiting(Path("qznmsg.3")));
}

// The first try is made at once, whatever the wait between tries; a file held through every
// try is reported held after exactly as many tries as were asked for.
TEST_F(StationCourierTest, TheFirstTryIsAtOnceAndTheTriesAreCounted) {
    struct Case {
        const char* name;
        bool held;
        int attempts;
        int waitMs;
        Outcome outcome;
        int tries;
    };
    const Case cases[] = {
        {"qznresp.1", false, 3, 600000, Outcome::Written, 1}, // no ten minutes before the first
        {"qznresp.2", true, 4, 2, Outcome::Held, 4},
        {"qznresp.3", true, 1, 600000, Outcome::Held, 1},
        {"qznresp.4", true, 0, 2, Outcome::Held, 1}, // at least one try
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        std::unique_ptr<grouptest::HeldFile> held;
        if (c.held) held = std::make_unique<grouptest::HeldFile>((dir / c.name).string());
        ASSERT_TRUE(!held || held->Holding());
        auto gate = std::make_shared<Gate>();
        gate->LetThrough();
        sf::StationCourier counted(Collect(), Gate::Opener(gate));
        EXPECT_EQ(counted.Write(Path(c.name), u"wb", "", c.attempts, c.waitMs), Outcome::Waiting);
        AwaitReports(1);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].outcome, c.outcome);
        EXPECT_EQ(gate->Left(), c.tries);
        EXPECT_FALSE(counted.IsWaiting(Path(c.name)));
    }
}

TEST_F(StationCourierTest, ADroppedWriteIsNeitherMadeNorReported) {
    std::ofstream(dir / "qzngroup.grp") << "old";
    {
        grouptest::HeldFile held((dir / "qzngroup.grp").string());
        ASSERT_TRUE(held.Holding());
        EXPECT_EQ(courier.Write(Path("qzngroup.grp"), u"w+b", "new", 1000, 2), Outcome::Waiting);
        EXPECT_TRUE(courier.Drop(Path("qzngroup.grp")));
        EXPECT_FALSE(courier.Drop(Path("qzngroup.grp")));
    }
    Linger();
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(Contents("qzngroup.grp"), "old");
}

// The worker is writing a long content when its write is dropped and the file written anew:
// the new write waits for the worker's to end, lands after it and is the one reported.
TEST_F(StationCourierTest, AWriteMadeWhileTheWorkerWritesTheFileLandsAfterIt) {
    const std::string old(64 << 20, 'o');
    const fs::path file = dir / "qzngroup.grp";
    bool caught = false;
    for (int round = 0; round < 5 && !caught; ++round) {
        reports.clear();
        fs::remove(file);
        {
            grouptest::HeldFile held(file.string());
            ASSERT_TRUE(held.Holding());
            ASSERT_EQ(courier.Write(Path("qzngroup.grp"), u"w+b", old, 100000, 1),
                      Outcome::Waiting);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (fs::file_size(file) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        ASSERT_GT(fs::file_size(file), 0u) << "the worker never took the file";
        // Still in the worker's try: its write may be under way.
        if (!courier.Drop(Path("qzngroup.grp"))) {
            AwaitReports(1); // it ended first; again
            continue;
        }
        caught = true;
        EXPECT_EQ(courier.Write(Path("qzngroup.grp"), u"w+b", "new", 100000, 1), Outcome::Waiting);
        AwaitReports(1);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].outcome, Outcome::Written);
        EXPECT_EQ(fs::file_size(file), 3u) << "the dropped content landed last";
        EXPECT_TRUE(Contents("qzngroup.grp") == "new");
    }
    EXPECT_TRUE(caught) << "the worker's write ended every time before it could be dropped";
}

// The worker wrote the file and posted its report; before the report runs, the file is written
// anew and has to wait: only the newer write is reported, once it lands.
TEST_F(StationCourierTest, AReportOvertakenByALaterWriteIsNotMade) {
    {
        grouptest::HeldFile held((dir / "qznmsg.6").string());
        ASSERT_TRUE(held.Holding());
        EXPECT_EQ(courier.Write(Path("qznmsg.6"), u"w+b", "NEW", 100000, 1), Outcome::Waiting);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (courier.IsWaiting(Path("qznmsg.6")) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(courier.IsWaiting(Path("qznmsg.6"))) << "the worker never wrote the file";
    EXPECT_EQ(Contents("qznmsg.6"), "NEW");
    grouptest::HeldFile held((dir / "qznmsg.6").string());
    ASSERT_TRUE(held.Holding());
    EXPECT_EQ(courier.Write(Path("qznmsg.6"), u"w+b", "OK", 100000, 1), Outcome::Waiting);
    platform::RunPostedTasks();
    EXPECT_TRUE(reports.empty()) << "the first write's report came after the second write";
    held.LetGo();
    AwaitReports(1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].outcome, Outcome::Written);
    EXPECT_EQ(Contents("qznmsg.6"), "OK");
}

// One message to every station is a chain: a folder or a disk that fails at a station's first
// try ends it, and the stations after it are not written. A name refused, a file held, or a
// write outside the chain end nothing.
TEST_F(StationCourierTest, AChainEndsAtItsFirstFailure) {
    ASSERT_EQ(::mkfifo((dir / "qznmsg.1").c_str(), 0666), 0);
    grouptest::HeldFile held((dir / "qznmsg.2").string());
    ASSERT_TRUE(held.Holding());
    const std::u16string failing = Path("missing/qznmsg.9");
    const Outcome told[] = {
        courier.Write(Path("qznmsg.1"), u"w+b", "NO", 100000, 2, 7),
        courier.Write(Path("qznmsg.2"), u"w+b", "NO", 100000, 2, 7),
        courier.Write(Path("qznmsg.3"), u"w+b", "NO", 100000, 2, 7),
        courier.Write(failing, u"w+b", "NO", 100000, 2, 7),
        courier.Write(Path("qznmsg.4"), u"w+b", "NO", 100000, 2, 0),
        courier.Write(Path("qznmsg.5"), u"w+b", "NO", 100000, 2, 7),
    };
    for (Outcome o : told)
        EXPECT_EQ(o, Outcome::Waiting);
    AwaitReports(5);
    held.LetGo();
    AwaitReports(6);
    ASSERT_EQ(reports.size(), 6u);
    auto outcomeOf = [&](const std::u16string& path) {
        for (const Report& r : reports)
            if (r.path == path) return r.outcome;
        return Outcome::Waiting;
    };
    EXPECT_EQ(outcomeOf(Path("qznmsg.1")), Outcome::Refused);
    EXPECT_EQ(outcomeOf(Path("qznmsg.2")), Outcome::Written) << "held, then let go";
    EXPECT_EQ(outcomeOf(Path("qznmsg.3")), Outcome::Written);
    EXPECT_EQ(outcomeOf(failing), Outcome::Failed);
    EXPECT_EQ(outcomeOf(Path("qznmsg.4")), Outcome::Written) << "no write of the chain";
    EXPECT_EQ(outcomeOf(Path("qznmsg.5")), Outcome::Skipped);
    EXPECT_FALSE(fs::exists(dir / "qznmsg.5"));
    EXPECT_EQ(reports.back().path, Path("qznmsg.2"));
    // A later write of the chain is not made either; the next chain is.
    EXPECT_EQ(courier.Write(Path("qznmsg.6"), u"w+b", "NO", 100000, 2, 7), Outcome::Waiting);
    EXPECT_EQ(courier.Write(Path("qznmsg.7"), u"w+b", "NEW", 100000, 2, 8), Outcome::Waiting);
    AwaitReports(8);
    ASSERT_EQ(reports.size(), 8u);
    EXPECT_EQ(reports[6].outcome, Outcome::Skipped);
    EXPECT_EQ(reports[7].outcome, Outcome::Written);
    EXPECT_FALSE(fs::exists(dir / "qznmsg.6"));
    EXPECT_EQ(Contents("qznmsg.7"), "NEW");
}

// A courier that goes while a write waits for its station takes its worker with it; the
// report it would have posted finds nobody.
TEST_F(StationCourierTest, ACourierGoingWhileAWriteWaitsReportsNothing) {
    grouptest::HeldFile held((dir / "qznmsg.5").string());
    ASSERT_TRUE(held.Holding());
    std::vector<Outcome> late;
    {
        sf::StationCourier brief([&](const std::u16string&, Outcome o) { late.push_back(o); });
        EXPECT_EQ(brief.Write(Path("qznmsg.5"), u"w+b", "x", 3, 1), Outcome::Waiting);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    platform::RunPostedTasks();
    EXPECT_TRUE(late.empty());
}

// Writes handed over just before the courier goes (the program closing after "NO QUESTION")
// still get their try, as they would have had at once; one that waits for its station is
// dropped. Nothing is reported.
TEST_F(StationCourierTest, ACourierGoingGivesItsUntriedWritesTheirTry) {
    grouptest::HeldFile held((dir / "qznmsg.3").string());
    ASSERT_TRUE(held.Holding());
    std::vector<Outcome> late;
    {
        sf::StationCourier brief([&](const std::u16string&, Outcome o) { late.push_back(o); });
        for (const char* name : {"qznmsg.1", "qznmsg.2", "qznmsg.3", "qznmsg.4"})
            EXPECT_EQ(brief.Write(Path(name), u"w+b", "NO QUESTION", 1000, 1), Outcome::Waiting);
    }
    held.LetGo();
    for (const char* name : {"qznmsg.1", "qznmsg.2", "qznmsg.4"})
        EXPECT_EQ(Contents(name), "NO QUESTION") << name;
    EXPECT_EQ(fs::file_size(dir / "qznmsg.3"), 0u);
    Linger();
    EXPECT_TRUE(late.empty());
}

// The folder stopped answering while the worker tried a file: the courier goes without waiting
// for the call to return (the program would not close), and a newer courier writes the file
// meanwhile. Once the call returns, the worker that was let go writes nothing over the newer
// content, tries no other file, reports nothing and touches nothing of the courier that is gone
// (the sanitizers would tell).
TEST_F(StationCourierTest, ACourierGoesWhileItsWorkerIsKeptByTheFolder) {
    auto gate = std::make_shared<Gate>();
    std::vector<Outcome> late;
    {
        sf::StationCourier brief([&](const std::u16string&, Outcome o) { late.push_back(o); },
                                 Gate::Opener(gate));
        EXPECT_EQ(brief.Write(Path("qznmsg.1"), u"w+b", "NO QUESTION", 1000, 1), Outcome::Waiting);
        EXPECT_EQ(brief.Write(Path("qznmsg.2"), u"w+b", "NO QUESTION", 1000, 1), Outcome::Waiting);
        ASSERT_TRUE(gate->AwaitEntered(1));
    }
    EXPECT_EQ(gate->Left(), 0) << "the courier waited for the folder";
    EXPECT_EQ(courier.Write(Path("qznmsg.1"), u"w+b", "NEW QUESTION", 1000, 1), Outcome::Waiting);
    AwaitReports(1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].outcome, Outcome::Written);
    gate->LetThrough();
    ASSERT_TRUE(Gate::AwaitLetGo(gate)) << "the worker let go never ended";
    EXPECT_EQ(Contents("qznmsg.1"), "NEW QUESTION") << "the let-go write landed over the newer one";
    Linger();
    EXPECT_TRUE(late.empty());
    EXPECT_EQ(gate->Entered(), 1) << "the worker went on after the courier had gone";
    EXPECT_FALSE(fs::exists(dir / "qznmsg.2"));
}

} // namespace
