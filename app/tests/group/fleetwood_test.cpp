// The keypad base station over a pseudo-terminal: the test plays the base station, sending
// records of one byte per keypad after a line feed, and reads what the program sends.
#include "app/group/fleetwood.h"

#include <gtest/gtest.h>

#include <sys/file.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/resources/ResourceIds.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/QuestionKinds.h"
#include "app/tests/group/GroupTestSupport.h"
#include "base/format.h"
#include "base/text.h"
#include "platform/tests/PtyPair.h"

namespace {

using grouptest::StandInQuestion;
using grouptest::StandInWindow;
using platform::testing::PtyPair;

// A base-station record: line feed, then 52 bytes, '-' but for the keys given (byte p reports
// box p - 1, i.e. box p's keypad is byte p).
std::string record(std::initializer_list<std::pair<int, char>> keys) {
    std::string r(52, '-');
    for (auto [p, key] : keys)
        r[static_cast<std::size_t>(p)] = key;
    return "\n" + r;
}

class FleetwoodTest : public grouptest::GroupTest {
protected:
    FleetwoodTest() {
        EXPECT_TRUE(pty.Ok());
        for (int n = 1; n <= 16; ++n)
            app.WriteProfileString(u"Serial Ports", base::format(u"COM%d", n), u"/nonexistent");
        app.WriteProfileString(u"Serial Ports", u"COM1", base::fromUtf8(pty.Path()));
        device = new fleetwood();
        device->tickDeadlineMs = 400;
        delete theAnalysis->grpsettings;
        theAnalysis->grpsettings = device;
    }

    // Ann on box 1, Bob on box 2, Cy on box 3.
    void ThreeRespondents() { NamedGroup({u"Ann", u"Bob", u"Cy"}, {0, 1, 2}); }
    void Begin(StandInWindow& window, int y = 400) {
        device->BeginInWindow(&window, y);
        ASSERT_EQ(pty.Receive(2), "GA");
        sent = 0;
    }
    // The base station sends; the line's listener reads it on its own thread.
    bool Send(const std::string& bytes) {
        sent += bytes.size();
        return pty.Send(bytes);
    }
    // One tick, once the listener has read everything sent.
    void Tick() {
        EXPECT_TRUE(grouptest::RunPostedUntil([&] { return device->BytesHeard() >= sent; }))
            << "the line delivered " << device->BytesHeard() << " of " << sent << " bytes";
        Run(device->pollMs);
    }

    // The cable is pulled (the master side closed): ticks until the user is told, once, of
    // the line by the name it was opened by.
    void PullTheLine(const std::string& name) {
        pty.CloseMaster();
        user.ExpectMessageBox(
            u"The keypad line " + base::fromUtf8(name) + u" is no longer connected.", IDOK);
        EXPECT_TRUE(grouptest::RunPostedUntil([&] {
            Run(device->pollMs);
            return user.Done();
        })) << "the pulled line was not told";
    }

    PtyPair pty;
    fleetwood* device;
    std::uint64_t sent = 0;
};

TEST_F(FleetwoodTest, BeginStartsTheBaseStation) {
    ThreeRespondents();
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    EXPECT_EQ(device->BeginInWindow(&window, 400), 435);
    EXPECT_EQ(pty.Drain(), "GA") << "exactly GA";
    termios t = pty.MasterSettings();
    EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B9600));
    EXPECT_EQ(t.c_cflag & (CSIZE | PARENB | CSTOPB), static_cast<tcflag_t>(CS8));
    EXPECT_TRUE(TimerRuns(ID_TIMER_GROUP));
    EXPECT_EQ(TimerPeriod(ID_TIMER_GROUP), 750u);
    EXPECT_EQ(window.Texts(), (std::vector<std::u16string>{u" ", u"Ann - no data", u"Bob - no data",
                                                           u"Cy - no data"}));
    EXPECT_EQ(window.Find(u" ")->Top(), 350);
    EXPECT_EQ(window.Find(u"Cy - no data")->Left(), 650);
    device->endass();
    EXPECT_FALSE(TimerRuns(ID_TIMER_GROUP));
    EXPECT_FALSE(theAnalysis->groupInputActive);
}

TEST_F(FleetwoodTest, KeysMakeScaledAnswers) {
    ThreeRespondents();
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100, 10);
    StandInWindow window(&q);
    Begin(window);
    ASSERT_TRUE(Send(record({{2, '3'}}) + record({{2, '5'}}) + record({{2, ':'}})));
    Tick();
    ASSERT_EQ(q.calls.size(), 1u);
    EXPECT_EQ(q.calls[0].value, 35);
    EXPECT_EQ(q.calls[0].respondent, 1);
    EXPECT_DOUBLE_EQ(q.responses->getv(3), 3.5);
    EXPECT_TRUE(window.Has(u"Bob - 3.5"));
    EXPECT_EQ(Status(), u"comm active");
    device->endass();
}

TEST_F(FleetwoodTest, WhatMakesNoKey) {
    ThreeRespondents();
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    Begin(window);
    // A byte repeated in the next record counts once; bytes 0, 50 and 51 report no box;
    // letters and ':' without digits do nothing.
    ASSERT_TRUE(Send(record({{1, '4'}, {0, '9'}, {50, '9'}, {51, '9'}, {3, 'x'}}) +
                     record({{1, '4'}, {0, ':'}, {50, ':'}, {51, ':'}, {3, ':'}}) +
                     record({{1, ':'}})));
    Tick();
    ASSERT_EQ(q.calls.size(), 1u);
    EXPECT_EQ(q.calls[0].value, 4);
    EXPECT_EQ(q.calls[0].respondent, 0);
    // Twenty digits: the twentieth is dropped.
    std::string keys;
    for (int i = 0; i < 20; ++i)
        keys += record({{2, static_cast<char>('0' + i % 2)}});
    ASSERT_TRUE(Send(keys + record({{2, ':'}})));
    for (int i = 0; i < 6; ++i)
        Tick();
    EXPECT_STREQ(device->devtext[1], "");
    EXPECT_TRUE(window.Has(u"Box 2 please reenter.")) << "1010... is out of range";
    device->endass();
}

TEST_F(FleetwoodTest, RefusedEntriesAreListed) {
    ThreeRespondents();
    StandInQuestion q(theAnalysis, qkind::pairwise, 1, 9);
    StandInWindow window(&q);
    Begin(window);
    ASSERT_TRUE(Send(record({{1, '1'}, {2, '2'}, {3, '5'}}) +
                     record({{1, '4'}, {2, '4'}, {3, '4'}}) +
                     record({{1, ':'}, {2, ':'}, {3, ':'}})));
    Tick();
    ASSERT_EQ(q.calls.size(), 2u);
    EXPECT_EQ(q.calls[0].value, 4);
    EXPECT_TRUE(q.calls[0].first);
    EXPECT_EQ(q.calls[1].value, 4);
    EXPECT_FALSE(q.calls[1].first);
    EXPECT_TRUE(window.Has(u"Ann - <- 4"));
    EXPECT_TRUE(window.Has(u"Bob - 4 ->"));
    EXPECT_EQ(window.Find(u"Bob - 4 ->")->colorNum, 1);
    EXPECT_TRUE(window.Has(u"Box 3 please reenter."));
    device->endass();

    StandInQuestion weight(theAnalysis, qkind::swing, 0, 100);
    StandInWindow second(&weight);
    Begin(second);
    ASSERT_TRUE(Send(record({{1, '1'}, {3, '1'}}) + record({{1, '5'}, {3, '5'}}) +
                     record({{1, '0'}, {3, '0'}}) + record({{1, ':'}, {3, ':'}})));
    Tick();
    EXPECT_TRUE(second.Has(u"Box 1 3 please reenter."));
    EXPECT_TRUE(weight.calls.empty());
    ASSERT_TRUE(Send(record({{1, '5'}, {3, '5'}}) + record({{1, ':'}, {3, ':'}})));
    Tick();
    EXPECT_EQ(second.picture[0]->GetText(), std::u16string(u" "));
    EXPECT_EQ(weight.calls.size(), 2u);
    device->endass();
}

// An entry beyond the int range is refused, not wrapped.
TEST_F(FleetwoodTest, EntriesBeyondTheIntRangeAreRefused) {
    ThreeRespondents();
    StandInQuestion q(theAnalysis, qkind::swing, 0, 1e12);
    StandInWindow window(&q);
    Begin(window);
    // Ten nines, each after a record without a key so that it counts.
    std::string keys;
    for (int i = 0; i < 10; ++i)
        keys += record({}) + record({{1, '9'}});
    keys += record({{1, ':'}});
    ASSERT_TRUE(Send(keys));
    for (int i = 0; i < 8; ++i)
        Tick();
    EXPECT_TRUE(q.calls.empty());
    EXPECT_TRUE(window.Has(u"Box 1 please reenter."));
    device->endass();
}

// The status bar follows the line: "comm active" while records come, "no comm activity" once
// it has been silent as long as a tick could have waited for a record (2500 ms), not before;
// nothing once the question ends.
TEST_F(FleetwoodTest, TheStatusBarFollowsTheLine) {
    ThreeRespondents();
    device->tickDeadlineMs = 2500;
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    Begin(window);
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_EQ(Status(), u"") << "2250 ms of silence";
    Tick();
    EXPECT_EQ(Status(), u"no comm activity");
    ASSERT_TRUE(Send(record({{1, '5'}})));
    Tick();
    EXPECT_EQ(Status(), u"comm active");
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_EQ(Status(), u"comm active");
    Tick();
    EXPECT_EQ(Status(), u"no comm activity");
    ASSERT_TRUE(Send(record({{1, ':'}})));
    Tick();
    EXPECT_EQ(Status(), u"comm active");
    device->endass();
    EXPECT_EQ(Status(), u"") << "the question has ended";
}

// A record the station stops sending in the middle is dropped once the next bytes come later
// than a record takes; the next record after a line feed is read whole.
TEST_F(FleetwoodTest, ARecordCutShortIsDropped) {
    ThreeRespondents();
    device->tickDeadlineMs = 100;
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    Begin(window);
    ASSERT_TRUE(Send("\n---5"));
    Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(device->tickDeadlineMs + 50));
    ASSERT_TRUE(Send(record({{1, '5'}}) + record({{1, ':'}})));
    Tick();
    ASSERT_EQ(q.calls.size(), 1u);
    EXPECT_EQ(q.calls[0].value, 5);
    device->endass();
}

// More records than the line holds for the ticks is a real overflow: the question comes, and
// Yes takes the line up again from what comes next; No stops the polling.
TEST_F(FleetwoodTest, RecordsTheTicksCannotTakeAreAnOverflow) {
    ThreeRespondents();
    device->heldRecordLimit = 2;
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    Begin(window);
    ASSERT_TRUE(
        Send(record({{1, '1'}}) + record({{1, '2'}}) + record({{1, '3'}}) + record({{1, ':'}})));
    user.ExpectMessageBox(u"Com buffer overflow.  Continue?", IDYES);
    Tick();
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(q.calls.empty()) << "the lost records held the ':'";
    EXPECT_TRUE(TimerRuns(ID_TIMER_GROUP)) << "Yes polls on";
    ASSERT_TRUE(Send(record({{1, ':'}})));
    Tick();
    ASSERT_EQ(q.calls.size(), 1u);
    EXPECT_EQ(q.calls[0].value, 12) << "the records kept before the overflow count";

    ASSERT_TRUE(Send(record({{2, '1'}}) + record({{2, '2'}}) + record({{2, '3'}})));
    user.ExpectMessageBox(u"Com buffer overflow.  Continue?", IDNO);
    Tick();
    EXPECT_FALSE(TimerRuns(ID_TIMER_GROUP));
    EXPECT_EQ(Status(), u"") << "the line is no longer watched";
    device->HandleTimer(); // a stray tick asks nothing
    device->endass();
}

// A pulled cable (the master side closed) is told once, in words that name the line; the
// answers given stay, polling ends, and nothing else is asked until the question ends.
TEST_F(FleetwoodTest, APulledLineIsToldOnce) {
    ThreeRespondents();
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    Begin(window);
    ASSERT_TRUE(Send(record({{1, '4'}}) + record({{1, ':'}})));
    Tick();
    ASSERT_EQ(q.calls.size(), 1u);
    PullTheLine(pty.Path());
    EXPECT_FALSE(TimerRuns(ID_TIMER_GROUP));
    EXPECT_EQ(Status(), u"no comm activity");
    device->HandleTimer();
    Run(device->pollMs * 4);
    EXPECT_TRUE(window.Has(u"Ann - 4"));
    EXPECT_EQ(q.calls.size(), 1u);
    device->endass();
    EXPECT_EQ(Status(), u"");
}

// Plugged back in, the line answers the next question: the port's name is a link that moves
// with the device, as the names under /dev/serial/by-id do.
TEST_F(FleetwoodTest, APluggedBackLineAnswersTheNextQuestion) {
    ThreeRespondents();
    std::filesystem::path link = configDir / "keypads";
    std::filesystem::create_symlink(pty.Path(), link);
    app.WriteProfileString(u"Serial Ports", u"COM1", base::fromUtf8(link.string()));
    StandInQuestion first(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&first);
    Begin(window);
    PullTheLine(link.string());
    device->endass();

    PtyPair replugged;
    ASSERT_TRUE(replugged.Ok());
    std::filesystem::remove(link);
    std::filesystem::create_symlink(replugged.Path(), link);
    StandInQuestion second(theAnalysis, qkind::swing, 0, 100);
    StandInWindow again(&second);
    EXPECT_EQ(device->BeginInWindow(&again, 400), 435);
    EXPECT_EQ(replugged.Receive(2), "GA");
    sent = 0;
    ASSERT_TRUE(replugged.Send(record({{2, '8'}}) + record({{2, ':'}})));
    sent += 2 * 53;
    Tick();
    ASSERT_EQ(second.calls.size(), 1u);
    EXPECT_EQ(second.calls[0].value, 8);
    EXPECT_EQ(Status(), u"comm active");
    device->endass();
}

TEST_F(FleetwoodTest, ABusyPortCannotBeOpened) {
    ThreeRespondents();
    int holder = ::open(pty.Path().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    user.ExpectMessageBox(
        u"error opening comm port " + base::fromUtf8(pty.Path()) + u": the line is in use", IDOK);
    EXPECT_EQ(device->BeginInWindow(&window, 400), 0);
    EXPECT_FALSE(TimerRuns(ID_TIMER_GROUP));
    // A rebuild does not try, or complain, again.
    window.Rebuild();
    EXPECT_EQ(device->BeginInWindow(&window, 400), 0);
    ::close(holder);
    device->endass();
    EXPECT_EQ(pty.Drain(200), "");
}

// A port that does not open is said before the question's window would open, and none opens:
// a window over it would collect nothing.
TEST_F(FleetwoodTest, NoQuestionWindowOverALineThatDoesNotOpen) {
    ThreeRespondents();
    app.WriteProfileString(u"Serial Ports", u"COM1", u"/nonexistent");
    struct Question : GroupQuestion {
        bool Ask() override { return true; }
        int Close() override { return 2; }
        void SetWindow(CView*) override { ADD_FAILURE() << "a window opened"; }
        CView* Owner() const override { return nullptr; }
    };
    theMainFrame->groupQuestion = std::make_unique<Question>();
    std::size_t before = theMainFrame->MDIChildren().size();
    user.ExpectMessageBox(u"error opening comm port /nonexistent: there is no such device", IDOK);
    theMainFrame->SendMessage(WM_COMMAND, ID_GROUP_QUESTION);
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(theMainFrame->MDIChildren().size(), before);
    EXPECT_FALSE(TimerRuns(ID_TIMER_GROUP));
    EXPECT_FALSE(theAnalysis->groupInputActive);
}

TEST_F(FleetwoodTest, ARebuildKeepsPortAndTimer) {
    ThreeRespondents();
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    Begin(window);
    ASSERT_TRUE(Send(record({{1, '1'}}) + record({{1, '2'}}) + record({{1, ':'}})));
    Tick();
    window.Rebuild();
    Run(300);
    EXPECT_EQ(device->BeginInWindow(&window, 400), 435);
    EXPECT_EQ(pty.Drain(200), "") << "no second GA";
    EXPECT_TRUE(window.Has(u"Ann - 12"));
    Run(450); // the first schedule still holds
    ASSERT_TRUE(Send(record({{2, '7'}}) + record({{2, ':'}})));
    Tick();
    EXPECT_EQ(q.calls.size(), 2u);
    device->endass();
}

TEST_F(FleetwoodTest, SixtyBoxesAndAnyByte) {
    std::vector<std::u16string> names;
    std::vector<int> devmap;
    for (int r = 0; r < 60; ++r) {
        names.push_back(base::format(u"R%d", r + 1));
        devmap.push_back(r);
    }
    NamedGroup(names, devmap);
    device->members = 60;
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    Begin(window);
    std::string digits = "\n";
    std::string ends = "\n";
    for (int p = 0; p < 52; ++p) {
        digits += static_cast<char>('1' + p % 9);
        ends += ':';
    }
    std::string noise = "\n";
    for (int p = 0; p < 52; ++p)
        noise += static_cast<char>(200 + p);
    ASSERT_TRUE(Send(digits + ends + noise));
    Tick();
    EXPECT_EQ(q.calls.size(), 49u) << "boxes 1 to 49";
    device->endass();
}

} // namespace
