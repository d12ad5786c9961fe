// The station courier: a station file written at once when it is free, and on a worker, while
// the caller goes on, when another process holds it; what the worker reports, and when.
#include "app/group/StationCourier.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/group/HeldFile.h"
#include "base/tests/Scratch.h"
#include "platform/core/MessageQueue.h"
#include "platform/tests/TestSupport.h"

namespace {

namespace sf = stationfiles;
namespace fs = std::filesystem;
using Outcome = sf::StationCourier::Outcome;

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

    struct Report {
        std::u16string path;
        Outcome outcome;
    };
    const testsupport::TempFolder dir{"qzn-courier"};
    std::vector<Report> reports;
    sf::StationCourier courier{[this](const std::u16string& path, Outcome outcome) {
        reports.push_back({path, outcome});
    }};
};

TEST_F(StationCourierTest, AFreeFileIsWrittenAtOnce) {
    EXPECT_EQ(courier.Write(Path("qznmsg.1"), u"w+b", "NEW", 101, 100), Outcome::Written);
    EXPECT_EQ(Contents("qznmsg.1"), "NEW");
    // Written whole: a shorter text leaves nothing of the longer one.
    EXPECT_EQ(courier.Write(Path("qznmsg.1"), u"wb", "OK", 101, 100), Outcome::Written);
    EXPECT_EQ(Contents("qznmsg.1"), "OK");
    EXPECT_FALSE(courier.IsWaiting(Path("qznmsg.1")));
    EXPECT_EQ(courier.Write(Path("missing/qznmsg.1"), u"wb", "OK", 101, 100), Outcome::Failed);
    ASSERT_EQ(::mkfifo((dir / "qznmsg.2").c_str(), 0666), 0);
    EXPECT_EQ(courier.Write(Path("qznmsg.2"), u"wb", "OK", 101, 100), Outcome::Refused);
    platform::RunPostedTasks();
    EXPECT_TRUE(reports.empty()) << "what ends at once is not reported later";
}

// Another process holds the file: the write comes back at once and waits on the worker, which
// writes the newest content once the file is let go, and reports it on the caller's thread.
TEST_F(StationCourierTest, AHeldFileIsWrittenOnceItsHolderLetsGo) {
    grouptest::HeldFile held((dir / "qznmsg.3").string());
    ASSERT_TRUE(held.Holding());
    EXPECT_EQ(courier.Write(Path("qznmsg.3"), u"w+b", "RECEIVED", 1000, 5), Outcome::Waiting);
    EXPECT_EQ(courier.Write(Path("qznmsg.3"), u"w+b", "REENTER", 1000, 5), Outcome::Waiting);
    EXPECT_TRUE(courier.IsWaiting(Path("qznmsg.3")));
    EXPECT_EQ(courier.Write(Path("qznmsg.4"), u"w+b", "RECEIVED", 1000, 5), Outcome::Written)
        << "the other stations are served meanwhile";
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    platform::RunPostedTasks();
    EXPECT_TRUE(reports.empty()) << "still held";
    held.LetGo();
    AwaitReports(1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].path, Path("qznmsg.3"));
    EXPECT_EQ(reports[0].outcome, Outcome::Written);
    EXPECT_EQ(Contents("qznmsg.3"), "REENTER") << "the newer content replaced the waiting one";
    EXPECT_FALSE(courier.IsWaiting(Path("qznmsg.3")));
}

TEST_F(StationCourierTest, AFileHeldThroughEveryTryIsReportedHeld) {
    grouptest::HeldFile held((dir / "qznresp.2").string());
    ASSERT_TRUE(held.Holding());
    EXPECT_EQ(courier.Write(Path("qznresp.2"), u"wb", "", 4, 2), Outcome::Waiting);
    AwaitReports(1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].outcome, Outcome::Held);
    EXPECT_FALSE(courier.IsWaiting(Path("qznresp.2")));
    // With a single try there is nothing to wait for.
    EXPECT_EQ(courier.Write(Path("qznresp.2"), u"wb", "", 1, 2), Outcome::Held);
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
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    platform::RunPostedTasks();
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
        // Still in the worker's round: its write may be under way.
        if (!courier.Drop(Path("qzngroup.grp"))) {
            AwaitReports(1); // it ended first; again
            continue;
        }
        caught = true;
        // Waiting, unless the worker ended its round between the drop and the write.
        const Outcome now = courier.Write(Path("qzngroup.grp"), u"w+b", "new", 100000, 1);
        if (now == Outcome::Waiting) {
            AwaitReports(1);
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_EQ(reports[0].outcome, Outcome::Written);
        } else {
            EXPECT_EQ(now, Outcome::Written);
        }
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

// A courier that goes while a write waits takes its worker with it; the report it would have
// posted finds nobody.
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

} // namespace
