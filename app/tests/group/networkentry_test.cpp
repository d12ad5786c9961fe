// Shared-folder stations in a temporary folder: the files the program writes, read by an
// independent decoder; answers and comments as stations would write them; the faults of
// folders, locks and re-entered ticks; stations writing while the program polls.
#include "app/group/networkentry.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "app/group/StationFiles.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/QuestionKinds.h"
#include "app/tests/group/GroupTestSupport.h"
#include "app/tests/group/HeldFile.h"
#include "base/format.h"
#include "base/tests/Scratch.h"
#include "base/tests/Watchdog.h"
#include "base/text.h"
#include "model/core/dllfile.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/strvect.h"

namespace {

namespace fs = std::filesystem;
namespace sf = stationfiles;
using grouptest::StandInQuestion;
using grouptest::StandInWindow;

class NetworkTest : public grouptest::GroupTest {
protected:
    NetworkTest() {
        folder = configDir / "shared";
        fs::create_directories(folder);
        device = new networkentry();
        device->folder = base::fromUtf8(folder.string());
        device->members = 4;
        delete theAnalysis->grpsettings;
        theAnalysis->grpsettings = device;
    }

    // Ann on station 1, Bob on station 3, Cy on station 4; station 2 is nobody's.
    void ThreeRespondents() { NamedGroup({u"Ann", u"Bob", u"Cy"}, {0, -1, 1, 2}); }

    std::string File(const std::string& name) const { return (folder / name).string(); }
    bool Exists(const std::string& name) const { return fs::exists(folder / name); }
    std::uintmax_t Size(const std::string& name) const { return fs::file_size(folder / name); }

    // A station writes its response file, holding the lock as the stations do (and waiting,
    // as they do, while the program holds it).
    void Answer(int station, std::u16string response, std::u16string comment = u"") {
        std::u16string path = base::fromUtf8(File("qznresp." + std::to_string(station)));
        std::FILE* f = nullptr;
        for (int tries = 0; !f && tries < 10000; ++tries) {
            f = _dllfsopen(path.c_str(), u"w+b", SH_DENYRW);
            if (!f) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_NE(f, nullptr);
        sf::WriteResponse(f, {std::move(response), std::move(comment)});
        dllfclose(f);
    }
    // What the program last told the station; "-" when it told it nothing.
    std::u16string Message(int station) const {
        std::string name = File("qznmsg." + std::to_string(station));
        if (!fs::exists(name)) return u"-";
        std::FILE* f = std::fopen(name.c_str(), "rb");
        std::optional<std::u16string> text = sf::ReadText(f);
        std::fclose(f);
        return text.value_or(u"(damaged)");
    }
    void Forget(int station) const { fs::remove(folder / ("qznmsg." + std::to_string(station))); }
    std::string Decoded(const std::string& name) const {
        std::string command = std::string(SYSTEM_PYTHON3 " '") + STATION_FILES_SCRIPT +
                              "' question '" + File(name) + "'";
        std::string out;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
                out.append(buffer, n);
            ::pclose(pipe);
        }
        return out;
    }
    // One tick, and the round of response files it read taken; unless told otherwise, the
    // stations' replies written as well.
    void Poll(bool deliver = true) {
        Run(device->pollSecs * 1000);
        EXPECT_TRUE(grouptest::RunPostedUntil([&] { return !device->Reading(); }))
            << "the round was not read";
        if (deliver) Delivered();
    }
    // The station files handed to the courier written on its worker and their reports taken.
    void Delivered() {
        EXPECT_TRUE(grouptest::RunPostedUntil([&] { return !device->Delivering(); }))
            << "the station files were not written";
    }
    // The question put in the window, and the stations told of it once its file is written.
    int Begin(StandInWindow& window, int y = 400) {
        const int next = device->BeginInWindow(&window, y);
        Delivered();
        return next;
    }
    // The assessment ended, and the stations told.
    void End() {
        device->endass();
        Delivered();
    }
    static std::string ReadAll(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteAll(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }

    fs::path folder;
    networkentry* device;
};

// ---- beginning ----

TEST_F(NetworkTest, BeginWritesTheQuestionAndTellsTheStations) {
    ThreeRespondents();
    Answer(3, u"old answer");
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    q.text = u"What is the swing weight for the Price?";
    q.responses->benchmark = 40;
    q.responses->hasbench = true;
    StandInWindow window(&q);
    device->pollSecs = 7;
    EXPECT_EQ(Begin(window), 400 + 35 - 150);
    EXPECT_EQ(Decoded("qzngroup.grp"),
              "text\tWhat is the swing weight for the Price?\nlow\t0.0\nhigh\t100.0\nkind\t3\n"
              "hasbench\t1\nbench\t40.0\nend\n");
    EXPECT_EQ(Message(1), u"NEW QUESTION");
    EXPECT_EQ(Message(2), u"-");
    EXPECT_EQ(Message(3), u"NEW QUESTION");
    EXPECT_EQ(Message(4), u"NEW QUESTION");
    EXPECT_EQ(Size("qznresp.3"), 0u) << "responses emptied";
    EXPECT_EQ(Size("qznresp.1"), 0u);
    EXPECT_FALSE(Exists("qznresp.2"));
    EXPECT_TRUE(TimerRuns(ID_TIMER_GROUP));
    EXPECT_EQ(TimerPeriod(ID_TIMER_GROUP), 7000u);
    EXPECT_TRUE(theAnalysis->groupInputActive);
    EXPECT_EQ(window.Texts(), (std::vector<std::u16string>{u" ", u"Ann - no data", u"Bob - no data",
                                                           u"Cy - no data", u"Comments"}));
    pxg::TLabel* heading = window.Find(u"Comments");
    EXPECT_EQ(heading->Left(), 100);
    EXPECT_EQ(heading->Top(), 400 + 35 + 50);
    pxg::TLabel* message = window.Find(u" ");
    EXPECT_EQ(message->Top(), 350);
    EXPECT_EQ(message->colorNum, 1);
    End();
}

TEST_F(NetworkTest, QuestionFilesOfEachKind) {
    ThreeRespondents();
    measure* m = theAnalysis->m(0);
    strvect labels;
    for (const char16_t* l : {u"Low", u"Medium", u"High"})
        labels.add(l);
    m->setlabels(&labels);
    level labelled(m, nullptr);

    StandInQuestion pairwise(theAnalysis, qkind::pairwise, 1, 9);
    pairwise.text = u"How does Price compare to Quality?";
    pairwise.name1 = u"Price";
    pairwise.name2 = u"Quality";
    StandInQuestion withLabels(theAnalysis, qkind::matrixLevel, 1, 3);
    withLabels.text = u"Which?";
    withLabels.lev = &labelled;
    StandInQuestion noLabels(theAnalysis, qkind::matrixLevel, 5, 50);
    noLabels.text = u"Which?";
    StandInQuestion tradeoff(theAnalysis, qkind::tradeA1, 0, 10);
    tradeoff.text = u"What completes it?";
    struct Case {
        StandInQuestion* q;
        std::string decoded;
    };
    const Case cases[] = {
        {&pairwise, "text\tHow does Price compare to Quality?\nlow\t1.0\nhigh\t9.0\nkind\t8\n"
                    "hasbench\t0\nbench\t-1.0\nname1\tPrice\nname2\tQuality\nend\n"},
        {&withLabels, "text\tWhich?\nlow\t1.0\nhigh\t3.0\nkind\t10\nhasbench\t0\nbench\t-1.0\n"
                      "labels\tLabels\nlabel\tLow\nlabel\tMedium\nlabel\tHigh\nend\n"},
        {&noLabels, "text\tWhich?\nlow\t5.0\nhigh\t50.0\nkind\t10\nhasbench\t0\nbench\t-1.0\n"
                    "labels\tNoLabels\nend\n"},
        {&tradeoff, "text\tWhat completes it?\nlow\t0.0\nhigh\t10.0\nkind\t3001\nhasbench\t0\n"
                    "bench\t-1.0\ntradeoff\tPrice: 5 or ?\nend\n"},
    };
    for (const Case& c : cases) {
        StandInWindow window(c.q);
        window.tradeoffText = u"Price: 5 or ?";
        Begin(window, 100);
        EXPECT_EQ(Decoded("qzngroup.grp"), c.decoded) << c.q->Kind();
        End();
    }
}

// ---- answers and comments ----

TEST_F(NetworkTest, AnswersLandInTheirRespondentsSlots) {
    ThreeRespondents();
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    Begin(window);

    Answer(1, u"42");
    Answer(2, u"17"); // nobody's station
    Poll();
    ASSERT_EQ(q.calls.size(), 1u);
    EXPECT_EQ(q.calls[0].value, 42);
    EXPECT_EQ(q.calls[0].respondent, 0);
    EXPECT_TRUE(q.calls[0].first);
    EXPECT_TRUE(q.responses->getass(2));
    EXPECT_EQ(q.responses->getv(2), 42);
    EXPECT_EQ(Message(1), u"RECEIVED");
    EXPECT_EQ(Message(2), u"-");
    EXPECT_TRUE(window.Has(u"Ann - 42"));

    // The same response is not answered again.
    Forget(1);
    Poll();
    EXPECT_EQ(Message(1), u"-");
    EXPECT_EQ(q.calls.size(), 1u);

    // Out of range: re-entry, listed in station order, until acceptable.
    Answer(4, u"150");
    Poll();
    Answer(3, u"-1");
    Poll();
    EXPECT_EQ(Message(4), u"REENTER");
    EXPECT_EQ(Message(3), u"REENTER");
    EXPECT_TRUE(window.Has(u"Station 3 4 please reenter."));
    Answer(3, u"50");
    Poll();
    EXPECT_TRUE(window.Has(u"Station 4 please reenter."));
    Answer(4, u"60");
    Poll();
    EXPECT_EQ(window.picture[0]->GetText(), std::u16string(u" "));
    EXPECT_EQ(Message(4), u"RECEIVED");
    EXPECT_TRUE(window.Has(u"Cy - 60"));
    EXPECT_EQ(q.calls.size(), 3u);

    // A changed answer with no comment and no re-entry redraws the window: its line shows the
    // new number at once, not the old one until something else repaints.
    const int redraws = window.redraws;
    Answer(1, u"45");
    Poll();
    EXPECT_TRUE(window.Has(u"Ann - 45"));
    EXPECT_GT(window.redraws, redraws);
    End();
}

TEST_F(NetworkTest, PairwiseAnswersNameTheFavouredElement) {
    ThreeRespondents();
    StandInQuestion q(theAnalysis, qkind::pairwise, 1, 9);
    StandInWindow window(&q);
    Begin(window);
    Answer(1, u"13");
    Answer(3, u"2-4");
    Answer(4, u"3 5");
    Poll();
    ASSERT_EQ(q.calls.size(), 2u);
    EXPECT_EQ(q.calls[0].value, 3);
    EXPECT_TRUE(q.calls[0].first);
    EXPECT_EQ(q.calls[1].value, 4);
    EXPECT_FALSE(q.calls[1].first);
    EXPECT_DOUBLE_EQ(q.responses->getv(3), 0.25);
    EXPECT_EQ(Message(4), u"REENTER");
    pxg::TLabel* ann = window.Find(u"Ann - <- 3");
    pxg::TLabel* bob = window.Find(u"Bob - 4 ->");
    ASSERT_TRUE(ann && bob);
    EXPECT_EQ(ann->colorNum, 9);
    EXPECT_EQ(bob->colorNum, 1);
    EXPECT_TRUE(window.Has(u"Station 4 please reenter."));
    End();

    // Answers given before show the way they were typed.
    StandInWindow again(&q);
    Begin(again);
    EXPECT_TRUE(again.Has(u"Ann - 13"));
    EXPECT_TRUE(again.Has(u"Bob - 24"));
    End();
}

TEST_F(NetworkTest, CommentsAreShownAndHandedOver) {
    ThreeRespondents();
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    Begin(window);
    Answer(1, u"42", u"fine");
    Poll();
    EXPECT_EQ(window.commentCount, 1);
    pxg::TLabel* line = window.Find(u"Ann - fine");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Left(), 100);
    EXPECT_EQ(line->Top(), 400 + 35 + 100);
    // A changed comment alone is taken and answered.
    Forget(1);
    Answer(1, u"42", u"fine, really");
    Answer(4, u"150", u"too high");
    Poll();
    EXPECT_EQ(Message(1), u"RECEIVED");
    EXPECT_EQ(Message(4), u"REENTER") << "the refused answer decides";
    EXPECT_FALSE(window.Has(u"Ann - fine"));
    EXPECT_TRUE(window.Has(u"Cy - too high"));
    EXPECT_EQ(window.Find(u"Cy - too high")->Top(), 400 + 35 + 130);
    EXPECT_EQ(window.commentCount, 2);

    End();
    EXPECT_EQ(q.responses->grpcomments, u"Ann - fine, really\nCy - too high");
    EXPECT_EQ(Message(1), u"NO QUESTION");
    EXPECT_EQ(Message(3), u"NO QUESTION");
    EXPECT_EQ(Message(4), u"NO QUESTION");
    EXPECT_EQ(Message(2), u"-");
    EXPECT_FALSE(TimerRuns(ID_TIMER_GROUP));
    EXPECT_FALSE(theAnalysis->groupInputActive);
    EXPECT_FALSE(window.Has(u"Cy - too high")) << "comment lines leave the picture";
    EXPECT_EQ(window.strayFrees, 0);

    // Anonymous comments carry no names.
    device->anonymous = true;
    StandInQuestion next(theAnalysis, qkind::swing, 0, 100);
    StandInWindow second(&next);
    Begin(second);
    Answer(1, u"1", u"fine");
    Answer(3, u"2", u"ok");
    Poll();
    EXPECT_TRUE(second.Has(u"fine"));
    End();
    EXPECT_EQ(next.responses->grpcomments, u"fine\nok");
}

// A rebuild of the window calls beginass again: the question is not put again.
TEST_F(NetworkTest, ARebuildKeepsTheQuestionGoing) {
    ThreeRespondents();
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    Begin(window);
    Answer(1, u"42", u"fine");
    Answer(4, u"500");
    Poll();
    Answer(3, u"7"); // not polled yet
    window.Rebuild();
    Run(1000);
    EXPECT_EQ(device->BeginInWindow(&window, 400), 400 + 35 - 150);
    EXPECT_EQ(Message(1), u"RECEIVED") << "no NEW QUESTION";
    EXPECT_GT(Size("qznresp.3"), 0u) << "the unpolled response stays";
    EXPECT_TRUE(window.Has(u"Ann - 42"));
    EXPECT_TRUE(window.Has(u"Ann - fine"));
    EXPECT_TRUE(window.Has(u"Station 4 please reenter."));
    EXPECT_EQ(window.commentCount, 1);
    // The timer was not started again: it falls due on its first schedule.
    Run(4000);
    EXPECT_TRUE(grouptest::RunPostedUntil([&] { return !device->Reading(); }));
    ASSERT_EQ(q.calls.size(), 2u);
    EXPECT_EQ(q.calls[1].value, 7);
    End();
}

// ---- limits ----

TEST_F(NetworkTest, TwoHundredStations) {
    std::vector<std::u16string> names;
    std::vector<int> devmap;
    for (int r = 0; r < 200; ++r) {
        names.push_back(base::format(u"R%d", r + 1));
        devmap.push_back(r);
    }
    NamedGroup(names, devmap);
    device->members = 200;
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    Begin(window);
    EXPECT_EQ(Message(200), u"NEW QUESTION");
    Answer(50, u"5");
    Answer(51, u"5");
    Answer(200, u"5");
    Answer(7, std::u16string(300, u'9'));
    Answer(8, std::u16string(254, u'1'));
    Poll();
    EXPECT_EQ(Message(50), u"RECEIVED");
    EXPECT_EQ(Message(51), u"REENTER") << "stations above 50 are refused";
    EXPECT_EQ(Message(200), u"REENTER");
    EXPECT_EQ(Message(7), u"REENTER") << "texts of 255 characters or more";
    EXPECT_EQ(Message(8), u"REENTER") << "out of range";
    EXPECT_TRUE(window.Has(u"Station 8 please reenter.")) << "the others are not listed";
    ASSERT_EQ(q.calls.size(), 1u);
    EXPECT_EQ(q.calls[0].respondent, 49);
    // The same long text is not answered again.
    Forget(7);
    Poll();
    EXPECT_EQ(Message(7), u"-");
    End();
}

TEST_F(NetworkTest, DevicesPastTheCountTakeNoPart) {
    NamedGroup({u"Ann", u"Bob"}, {-1, 0, -1, -1, 1});
    device->members = 3;
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    Begin(window);
    EXPECT_EQ(Message(2), u"NEW QUESTION");
    EXPECT_EQ(Message(5), u"-");
    Answer(5, u"5");
    Poll();
    EXPECT_TRUE(q.calls.empty());
    EXPECT_EQ(Message(5), u"-");
    End();
}

// ---- faults ----

TEST_F(NetworkTest, FoldersThatFailAreNotWaitedFor) {
    ThreeRespondents();
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    device->folder = u"/nonexistent/shared";
    StandInWindow window(&q);
    std::int64_t start = clock.NowMs();
    user.ExpectMessageBox(u"couldn't open question file", IDOK);
    Begin(window);
    EXPECT_EQ(clock.NowMs(), start);
    EXPECT_TRUE(TimerRuns(ID_TIMER_GROUP)) << "the assessment goes on";
    user.ExpectMessageBox(u"couldn't open file to post message", IDOK); // "NO QUESTION"
    End();
}

TEST_F(NetworkTest, ATooLongFolderIsRefusedNotCut) {
    ThreeRespondents();
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    std::u16string deep = base::fromUtf8(folder.string());
    while (deep.size() < 4200)
        deep += u"/abcdefghij";
    device->folder = deep;
    StandInWindow window(&q);
    user.ExpectMessageBox(u"couldn't open question file", IDOK);
    Begin(window);
    EXPECT_FALSE(Exists("qzngroup.grp"));
    EXPECT_FALSE(Exists("abcdefghij"));
    device->folder = base::fromUtf8(folder.string());
}

// A full disk (here a file-size limit, which refuses writes as one does, also for the
// superuser) lets a station file open and then refuses what is written into it. That is told
// as a write that failed, and the stations hear nothing of a file they cannot read.
TEST_F(NetworkTest, AWriteThatFailsIsToldAsOne) {
    ThreeRespondents();
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    q.text = u"What is the swing weight for the Price?";
    StandInWindow window(&q);
    {
        const testsupport::FileSizeLimit full(16);
        ASSERT_TRUE(full.active());
        user.ExpectMessageBox(u"couldn't write question file", IDOK);
        Begin(window);
    }
    EXPECT_EQ(Message(1), u"-") << "not told of a question it cannot read";
    EXPECT_TRUE(TimerRuns(ID_TIMER_GROUP)) << "the assessment goes on";
    {
        const testsupport::FileSizeLimit full(16);
        ASSERT_TRUE(full.active());
        // One box: the posting ends at the first station it could not tell.
        user.ExpectMessageBox(u"couldn't write file to post message", IDOK);
        device->postmessage(sf::kNoQuestion, -1);
        Delivered();
    }
    EXPECT_EQ(Message(3), u"-");
    EXPECT_EQ(Message(4), u"-");
    EXPECT_EQ(user.Asked().size(), 2u);
    End();
}

// A station's response file that cannot be opened for writing (here a program that runs from
// it, which the system refuses to let anyone write, the superuser too) is told about once, and
// the other stations' old answers are still cleared: left, they would be read as answers to
// the new question.
TEST_F(NetworkTest, AResponseFileThatCannotBeClearedLeavesTheOthersCleared) {
    ThreeRespondents();
    Answer(3, u"70");
    Answer(4, u"20");
    fs::copy_file("/bin/sleep", folder / "qznresp.1");
    fs::permissions(folder / "qznresp.1", fs::perms::owner_exec, fs::perm_options::add);
    const std::string busy = File("qznresp.1");
    const pid_t running = ::fork();
    if (running == 0) {
        ::execl(busy.c_str(), busy.c_str(), "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(running, 0);
    struct Reap {
        pid_t pid;
        ~Reap() {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    } reap{running};
    bool refusedToAll = false;
    for (int tries = 0; tries < 1000 && !refusedToAll; ++tries) {
        const int fd = ::open(busy.c_str(), O_WRONLY);
        refusedToAll = fd < 0 && errno == ETXTBSY;
        if (fd >= 0) ::close(fd);
        if (!refusedToAll) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!refusedToAll) GTEST_SKIP() << "this system lets a running program's file be written";

    StandInQuestion q(theAnalysis, 3, 0, 100);
    StandInWindow window(&q);
    user.ExpectMessageBox(u"couldn't open response file to clear", IDOK);
    Begin(window);
    EXPECT_EQ(user.Asked().size(), 1u) << "told once";
    EXPECT_EQ(Size("qznresp.3"), 0u) << "the stations after the failed one are cleared";
    EXPECT_EQ(Size("qznresp.4"), 0u);
    EXPECT_EQ(Message(3), u"NEW QUESTION");
    // The same clearing failing for every station (a folder gone) is told once as well.
    fs::remove(folder / "qznresp.1");
    const std::u16string shared = device->folder;
    device->folder = u"/nonexistent/shared";
    user.ExpectMessageBox(u"couldn't open response file to clear", IDOK);
    device->clearresponses();
    Delivered();
    EXPECT_EQ(user.Asked().size(), 2u);
    device->folder = shared;
    End();
}

// Files held by another program (a second process, as a station elsewhere holds them) are
// waited for on a worker: the program's own clock does not move, the other stations are told
// and cleared at once, and a held station is not polled until its old answer is cleared.
TEST_F(NetworkTest, HeldStationFilesNeverStopTheProgram) {
    ThreeRespondents();
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    Answer(3, u"70"); // an answer to an earlier question
    device->retryWaitMs = 2;
    device->retryAttempts = 100000;
    auto heldMessage = std::make_unique<grouptest::HeldFile>(File("qznmsg.1"));
    auto heldResponse = std::make_unique<grouptest::HeldFile>(File("qznresp.3"));
    ASSERT_TRUE(heldMessage->Holding() && heldResponse->Holding());
    const std::int64_t start = clock.NowMs();
    device->BeginInWindow(&window, 400);
    EXPECT_EQ(clock.NowMs(), start) << "nothing waited on the interface thread's time";
    EXPECT_TRUE(grouptest::RunPostedUntil([&] {
        return Message(3) == u"NEW QUESTION" && Message(4) == u"NEW QUESTION";
    })) << "the stations after the held one are told";
    EXPECT_EQ(clock.NowMs(), start);
    Poll(false);
    EXPECT_TRUE(q.calls.empty()) << "station 3's old answer is not taken before it is cleared";

    heldMessage->LetGo();
    heldResponse->LetGo();
    // Written once the stations let go; station 3 is polled again once its file is cleared.
    ASSERT_TRUE(grouptest::RunPostedUntil(
        [&] { return Message(1) == u"NEW QUESTION" && Size("qznresp.3") == 0; }));
    Answer(3, u"60");
    ASSERT_TRUE(grouptest::RunPostedUntil([&] {
        Poll();
        return !q.calls.empty();
    }));
    ASSERT_EQ(q.calls.size(), 1u);
    EXPECT_EQ(q.calls[0].value, 60);
    EXPECT_EQ(Message(3), u"RECEIVED");
    End();
}

// Held past the retries (here a few quick ones): the user hears once which station's file it
// is, however often the station is written to meanwhile; the question file likewise, and the
// stations are then not told of a question they cannot read.
TEST_F(NetworkTest, AFileHeldPastTheRetriesIsNamedOnce) {
    ThreeRespondents();
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    device->retryWaitMs = 1;
    device->retryAttempts = 3;
    // The boxes asked for so far, once the reports come.
    auto awaitBoxes = [&](std::size_t n) {
        EXPECT_TRUE(grouptest::RunPostedUntil([&] { return user.Asked().size() >= n; }));
        EXPECT_EQ(user.Asked().size(), n);
    };
    {
        grouptest::HeldFile held(File("qznmsg.4"));
        ASSERT_TRUE(held.Holding());
        user.ExpectMessageBox(u"couldn't open file to post message: station 4's file " +
                                  base::fromUtf8(File("qznmsg.4")) + u" is held by another program",
                              IDOK);
        StandInWindow window(&q);
        Begin(window);
        awaitBoxes(1);
        Answer(4, u"50");
        Poll(); // "RECEIVED" held again: not named again
        EXPECT_EQ(q.calls.size(), 1u);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        platform::RunPostedTasks();
        EXPECT_EQ(user.Asked().size(), 1u);
        EXPECT_EQ(Message(1), u"NEW QUESTION") << "the others were told";
        End();
    }
    {
        grouptest::HeldFile held(File("qzngroup.grp"));
        ASSERT_TRUE(held.Holding());
        Forget(1);
        user.ExpectMessageBox(u"couldn't open question file: " +
                                  base::fromUtf8(File("qzngroup.grp")) +
                                  u" is held by another program",
                              IDOK);
        StandInWindow window(&q);
        Begin(window);
        awaitBoxes(2);
        EXPECT_EQ(Message(1), u"-") << "not told of a question it cannot read";
        End();
    }
}

TEST_F(NetworkTest, AFolderThatFailsIsNamedOnceForAllStations) {
    ThreeRespondents();
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    Begin(window);
    End();
    // Response files that are folders are no station's files: each is named once, and
    // neither the next assessment nor the polling names it again.
    for (const char* name : {"qznresp.1", "qznresp.3", "qznresp.4"}) {
        fs::remove(folder / name);
        fs::create_directory(folder / name);
        user.ExpectMessageBox(base::fromUtf8(File(name)) + u" is not a plain file: it is left alone",
                              IDOK);
    }
    StandInWindow second(&q);
    Begin(second);
    Poll();
    End();
    StandInWindow third(&q);
    Begin(third);
    End();
    EXPECT_TRUE(fs::is_directory(folder / "qznresp.3"));
}

// Anyone who may write the shared folder may put a symbolic link or a pipe under a station's
// name. The program writes through no link (the file it names, outside the folder, keeps its
// bytes), waits on no pipe, and names each such file once.
TEST_F(NetworkTest, LinksAndPipesUnderStationNamesAreLeftAlone) {
    struct Planted {
        const char* name;
        bool pipe;
    };
    const Planted cases[] = {{"qzngroup.grp", false}, {"qznmsg.1", false}, {"qznresp.1", false},
                             {"qzngroup.grp", true},  {"qznmsg.3", true},  {"qznresp.3", true}};
    const fs::path outside = configDir / "precious.txt";
    const std::string precious = "the facilitator's own file";
    // A pipe opened as it used to be would wait for ever: a test that blocks ends here, with
    // a message, instead of at the run's time-out.
    const testsupport::Watchdog watchdog(60, "blocked on a station file");
    ThreeRespondents();
    for (const Planted& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.pipe ? " (pipe)" : " (link)"));
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteAll(outside, precious);
        if (c.pipe)
            ASSERT_EQ(::mkfifo(File(c.name).c_str(), 0666), 0);
        else
            fs::create_symlink(outside, folder / c.name);
        user.ExpectMessageBox(base::fromUtf8(File(c.name)) + u" is not a plain file: it is left alone",
                              IDOK);
        StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
        StandInWindow window(&q);
        Begin(window);
        // The stations answer (the test's own station writes no planted file).
        if (std::string(c.name) != "qznresp.1") Answer(1, u"40", u"fine");
        Answer(4, u"60");
        for (int tick = 0; tick < 3; ++tick)
            Poll();
        StandInQuestion next(theAnalysis, qkind::swing, 0, 100);
        StandInWindow again(&next);
        Begin(again); // a new question: the file is tried, not named again
        Poll();
        End();
        EXPECT_EQ(ReadAll(outside), precious);
        EXPECT_TRUE(c.pipe ? fs::is_fifo(folder / c.name) : fs::is_symlink(folder / c.name));
        // The stations whose files are plain files were still served.
        EXPECT_EQ(Message(4), u"NO QUESTION");
    }
}

// An error box lets the program's loop run, and the timer with it: the tick in progress is
// not entered again. The box names a response file that is no plain file, met in the round the
// tick took (a reply's failure is told from the courier's report, outside any tick).
TEST_F(NetworkTest, TicksDoNotRunInsideTheirOwnErrorBoxes) {
    grouptest::BoxHost host(platform::testing::FailTest());
    platform::ServiceScope scope({.windows = &windows, .dialogs = &host, .clock = &clock});
    ThreeRespondents();
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    Begin(window);
    const std::string planted = File("qznresp.1");
    fs::remove(planted);
    ASSERT_EQ(::mkfifo(planted.c_str(), 0666), 0);
    Answer(3, u"50");
    int shown = 0;
    host.whileShown = [&] {
        ++shown;
        Answer(3, u"60"); // would be taken by a nested tick, before the round's 50
        Run(device->pollSecs * 1000 * 3);
    };
    host.ExpectMessageBox(base::fromUtf8(planted) + u" is not a plain file: it is left alone",
                          IDOK);
    Poll();
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(q.calls.size(), 1u);
    EXPECT_EQ(q.calls[0].value, 50);
    host.whileShown = nullptr;
    Poll();
    ASSERT_EQ(q.calls.size(), 2u) << "the answer given while the box was up, at the next tick";
    EXPECT_EQ(q.calls[1].value, 60);
    EXPECT_EQ(Message(3), u"RECEIVED");
    End();
}

TEST_F(NetworkTest, DamagedResponsesAreSkippedAndReleased) {
    ThreeRespondents();
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    Begin(window);
    std::ofstream(File("qznresp.1"), std::ios::binary).write("\xff\xff\xff\xff\x00", 5);
    Answer(3, u"9");
    Poll();
    ASSERT_EQ(q.calls.size(), 1u) << "the other stations are still polled";
    EXPECT_EQ(Message(1), u"NEW QUESTION");
    // The damaged file was closed and unlocked: the station can write it again.
    Answer(1, u"8");
    Poll();
    EXPECT_EQ(q.calls.size(), 2u);
    End();
}

// ---- stations writing while the program polls ----

// A station as another program would be: raw system calls, its own encoding. Before each
// answer it marks its message file read, then writes the answer, each under the lock, and
// waits until the program answers it.
void writeUnderLock(const std::string& path, const std::string& bytes) {
    for (;;) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0666);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (::ftruncate(fd, 0) == 0 && ::write(fd, bytes.data(), bytes.size()) > 0) {
            }
            ::close(fd);
            return;
        }
        if (fd >= 0) ::close(fd);
        ::usleep(200);
    }
}

std::string readUnderLock(const std::string& path) {
    for (;;) {
        int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0) return {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            std::string out;
            char buffer[256];
            for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
                out.append(buffer, static_cast<std::size_t>(n));
            ::close(fd);
            return out;
        }
        ::close(fd);
        ::usleep(200);
    }
}

std::string encodeText(const std::string& ascii) {
    std::string out;
    auto n = static_cast<std::uint32_t>(ascii.size());
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
    for (char c : ascii) {
        out.push_back(c);
        out.push_back(0);
    }
    out.append(2, '\0');
    return out;
}

// Sends answers 1..count; false when the program did not answer within the time.
bool station(const std::string& folder, int n, int count) {
    std::string response = folder + "/qznresp." + std::to_string(n);
    std::string message = folder + "/qznmsg." + std::to_string(n);
    std::string received = encodeText("RECEIVED");
    for (int k = 1; k <= count; ++k) {
        writeUnderLock(message, encodeText("WAIT"));
        writeUnderLock(response, encodeText(std::to_string(k)) + encodeText(""));
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (readUnderLock(message) != received) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            ::usleep(500);
        }
    }
    return true;
}

TEST_F(NetworkTest, StationsWritingDuringTicksLoseNothing) {
    constexpr int kStations = 12;
    constexpr int kAnswers = 15;
    std::vector<std::u16string> names;
    std::vector<int> devmap;
    for (int r = 0; r < kStations; ++r) {
        names.push_back(base::format(u"R%d", r + 1));
        devmap.push_back(r);
    }
    NamedGroup(names, devmap);
    device->members = kStations;
    // The stations hold their files for real time: the program's waits between tries must
    // let some pass.
    struct PatientClock : platform::ManualClock {
        using ManualClock::ManualClock;
        void SleepUntil(std::int64_t ms) override {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ManualClock::SleepUntil(ms);
        }
    } patient(clock.NowMs());
    platform::ServiceScope scope(
        {.windows = &windows, .dialogs = &user, .clock = &patient, .clipboard = &clipboard});
    auto poll = [&] {
        patient.Advance(device->pollSecs * 1000);
        platform::PumpMessages();
    };
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    Begin(window);

    // Station 1 is another process; the others are threads.
    std::string shared = folder.string();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(station(shared, 1, kAnswers) ? 0 : 1);
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int n = 2; n <= kStations; ++n)
        threads.emplace_back([&, n] {
            if (!station(shared, n, kAnswers)) ++failed;
        });

    auto expected = static_cast<std::size_t>(kStations * kAnswers);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (q.calls.size() < expected && std::chrono::steady_clock::now() < deadline) {
        poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Let the stations see their last reply.
    for (int i = 0; i < 200 && failed == 0; ++i) {
        poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        bool done = true;
        for (int n = 1; n <= kStations; ++n)
            done = done && Message(n) == u"RECEIVED";
        if (done) break;
    }
    for (std::thread& t : threads)
        t.join();
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the station process";
    EXPECT_EQ(failed, 0);
    ASSERT_EQ(q.calls.size(), expected) << "every answer taken once";
    std::vector<int> next(kStations, 1);
    for (const StandInQuestion::Call& c : q.calls) {
        ASSERT_GE(c.respondent, 0);
        ASSERT_LT(c.respondent, kStations);
        EXPECT_EQ(c.value, next[c.respondent]++) << "respondent " << c.respondent;
    }
    End();
}

} // namespace
