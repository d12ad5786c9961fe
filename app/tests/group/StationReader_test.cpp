// The stations' response files read on the reader's thread: each file of a round as it was
// found (an answer, nothing yet, a station holding it, a damaged file, a name that is no plain
// file), reported together and in the order asked, on the thread that runs the posted tasks.
#include "app/group/StationReader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/group/FolderGate.h"
#include "app/tests/group/HeldFile.h"
#include "base/tests/Scratch.h"
#include "base/tests/Watchdog.h"
#include "base/text.h"
#include "model/core/dllfile.h"
#include "platform/tests/TestSupport.h"

namespace {

namespace sf = stationfiles;
using Read = sf::StationReader::Read;

class StationReaderTest : public platform::testing::Headless {
protected:
    std::u16string Path(const std::string& name) const { return dir.file(name.c_str()); }
    void Answer(const std::string& name, const std::u16string& response,
                const std::u16string& comment) {
        std::FILE* f = _dllfsopen(Path(name).c_str(), u"w+b", SH_DENYRW);
        ASSERT_NE(f, nullptr);
        sf::WriteResponse(f, {response, comment});
        dllfclose(f);
    }
    // A round's report, once it came.
    std::vector<Read> Round(std::vector<std::pair<int, std::u16string>> files) {
        reader.ReadRound(++round, std::move(files));
        EXPECT_TRUE(reader.Busy());
        EXPECT_TRUE(grouptest::RunPostedUntil([&] { return !reader.Busy(); }))
            << "the round was not reported";
        EXPECT_EQ(reported, round);
        return reads;
    }

    const testsupport::TempFolder dir{"qzn-reader"};
    std::uint64_t round = 0;
    std::uint64_t reported = 0;
    std::vector<Read> reads;
    std::thread::id reportedOn;
    sf::StationReader reader{[this](std::uint64_t id, std::vector<Read>& r) {
        reported = id;
        reads = r;
        reportedOn = std::this_thread::get_id();
    }};
};

TEST_F(StationReaderTest, EachFileAsItWasFound) {
    const testsupport::Watchdog watchdog(60, "the reader blocked the test");
    Answer("qznresp.1", u"42", u"fine");
    std::ofstream(dir / "qznresp.2"); // nothing yet
    std::ofstream(dir / "qznresp.3", std::ios::binary).write("\xff\xff\xff\xff\x00", 5); // damaged
    ASSERT_EQ(::mkfifo((dir / "qznresp.5").c_str(), 0666), 0); // no plain file
    Answer("qznresp.6", u"7", u"");
    grouptest::HeldFile held((dir / "qznresp.6").string());
    ASSERT_TRUE(held.Holding());
    std::vector<Read> got = Round({{0, Path("qznresp.1")},
                                   {1, Path("qznresp.2")},
                                   {2, Path("qznresp.3")},
                                   {3, Path("qznresp.4")}, // missing
                                   {4, Path("qznresp.5")},
                                   {5, Path("qznresp.6")}});
    EXPECT_EQ(reportedOn, std::this_thread::get_id());
    ASSERT_EQ(got.size(), 6u);
    struct Expected {
        bool opened;
        bool notRegular;
        bool answered;
    } expected[] = {{true, false, true},   {true, false, false}, {true, false, false},
                    {false, false, false}, {false, true, false}, {false, false, false}};
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].station, static_cast<int>(i));
        EXPECT_EQ(got[i].opened, expected[i].opened);
        EXPECT_EQ(got[i].notRegular, expected[i].notRegular);
        EXPECT_EQ(got[i].response.has_value(), expected[i].answered);
    }
    EXPECT_EQ(got[0].response->response, u"42");
    EXPECT_EQ(got[0].response->comment, u"fine");

    // The damaged file was closed and released; the held one is read once it is let go.
    held.LetGo();
    Answer("qznresp.3", u"9", u"");
    got = Round({{2, Path("qznresp.3")}, {5, Path("qznresp.6")}});
    ASSERT_EQ(got.size(), 2u);
    ASSERT_TRUE(got[0].response && got[1].response);
    EXPECT_EQ(got[0].response->response, u"9");
    EXPECT_EQ(got[1].response->response, u"7");
}

// A reader that goes while its round is out reports nothing afterwards.
TEST_F(StationReaderTest, AReaderGoneReportsNothing) {
    Answer("qznresp.1", u"42", u"");
    bool told = false;
    {
        sf::StationReader gone{[&](std::uint64_t, std::vector<Read>&) { told = true; }};
        gone.ReadRound(1, {{0, Path("qznresp.1")}});
    }
    platform::RunPostedTasks();
    EXPECT_FALSE(told);
}

// The folder stopped answering while the worker read a file: the reader goes without waiting
// for the open to return (closing the analysis would freeze until it did), and the worker, once
// it returns, releases the file, reads no other, reports nothing and touches nothing of the
// reader that is gone (the sanitizers would tell).
TEST_F(StationReaderTest, AReaderGoesWhileItsWorkerIsKeptByTheFolder) {
    Answer("qznresp.1", u"42", u"");
    Answer("qznresp.2", u"7", u"");
    auto gate = std::make_shared<grouptest::Gate>();
    bool told = false;
    {
        sf::StationReader going([&](std::uint64_t, std::vector<Read>&) { told = true; },
                                grouptest::Gate::Opener(gate));
        going.ReadRound(1, {{0, Path("qznresp.1")}, {1, Path("qznresp.2")}});
        ASSERT_TRUE(gate->AwaitEntered(1)) << "the worker never opened the file";
    }
    EXPECT_EQ(gate->Left(), 0) << "the reader waited for the folder";
    gate->LetThrough();
    ASSERT_TRUE(grouptest::Gate::AwaitLetGo(gate)) << "the worker let go never ended";
    platform::RunPostedTasks();
    EXPECT_FALSE(told);
    EXPECT_EQ(gate->Entered(), 1) << "the worker read on after the reader had gone";
    std::FILE* f = sf::OpenStationFile(Path("qznresp.1"), u"rb", SH_DENYRW);
    EXPECT_NE(f, nullptr) << "the file was left locked";
    dllfclose(f);
}

} // namespace
