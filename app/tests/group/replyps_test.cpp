// The keypad receiver device over a pseudo-terminal: the test plays the receiver, answering
// polls with reply frames, and reads the frames the program sends.
#include "app/group/replyps.h"

#include <gtest/gtest.h>

#include <termios.h>

#include <string>

#include "app/resources/ResourceIds.h"
#include "app/shell/QuestionKinds.h"
#include "app/tests/group/GroupTestSupport.h"
#include "base/format.h"
#include "base/text.h"
#include "platform/tests/PtyPair.h"

namespace {

using grouptest::StandInQuestion;
using grouptest::StandInWindow;
using platform::testing::PtyPair;

// Takes two digits at a time, so "0E41" becomes the bytes 0E and 41. A lone digit at the end is
// left out, and std::stoi throws on a pair that does not begin with a hex digit.
std::string unhex(std::string_view hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// Frames the receiver sends: any CRC will do, it is not checked.
std::string receiverFrame(int command, const std::string& payload) {
    // The length counts the command byte, the payload and the two CRC bytes, but not the start
    // byte or itself. An empty payload gives 3, and one of 314 bytes gives 317, sent as 01 3D,
    // high byte first.
    std::size_t l = payload.size() + 3;
    std::string f{'\x02', static_cast<char>(l >> 8), static_cast<char>(l & 0xFF),
                  static_cast<char>(command)};
    return f + payload + std::string("\x12\x34", 2);
}

// Puts the records one after another, each as 04, the keypad number and the typed text, with no
// count or closing mark: {3, "5\r"} becomes 04 03 35 0D. The "\r" belongs to the text and marks
// the entry as finished; without it the keypad is still typing.
std::string reply(std::initializer_list<std::pair<int, std::string>> records) {
    std::string payload;
    for (const auto& [keypad, text] : records)
        payload += std::string{'\x04', static_cast<char>(keypad)} + text;
    return receiverFrame(0x04, payload);
}

// What the program sends, computed apart (Python's binascii.crc_hqx): beginning an
// assessment for keypads 1 to 3 (mask 0E).
const char kBeginBytes[] = "02000402078EC602000A0303010400000001835B0200040202DE630200040205"
                           "AE8402002608000E000000000000000000000000000000000000000000000000"
                           "000000000000000200CB6902002808000E000000000000000000000000000000"
                           "0000000000000000000000000000000000033300215202002808000E00000000"
                           "00000000000000000000000000000000000000000000000000000000043300A4"
                           "C202003C08000E00000000000000000000000000000000000000000000000000"
                           "0000000000000001331420454E54455220524553504F4E53453A20202020950A"
                           "02002700010047000E0000000000000000000000000000000000000000000000"
                           "0000000000000000AFEC";
const char kPoll[] = "02000402"
                     "04BEA5";

// The display frame's text as sent: the mask's set keypads and the text.
struct Display {
    // In ascending order, because display() tests the mask from bit 0 upwards; the tests compare
    // against sorted lists.
    std::vector<int> keypads;
    std::string text;
};

// Splits what the program sent into frames (command, payload).
std::vector<std::pair<int, std::string>> frames(const std::string& sent) {
    // Stops at the first byte that does not begin a whole frame and returns what came before, so
    // the size checks in the tests also catch a frame cut off at the end. The CRC is dropped
    // unchecked.
    std::vector<std::pair<int, std::string>> out;
    std::size_t pos = 0;
    while (pos + 4 <= sent.size() && sent[pos] == '\x02') {
        std::size_t l = (static_cast<unsigned char>(sent[pos + 1]) << 8) |
                        static_cast<unsigned char>(sent[pos + 2]);
        // A length below 3 would make l - 3 wrap round to a huge count, and one reaching past the
        // end means that the frame is not all there.
        if (l < 3 || pos + 3 + l > sent.size()) break;
        out.emplace_back(static_cast<unsigned char>(sent[pos + 3]), sent.substr(pos + 4, l - 3));
        pos += 3 + l;
    }
    return out;
}

// Reads the payload as one byte, 32 mask bytes, four more bytes and then the text. Keypad k is bit
// k % 8 of mask byte k / 8, so keypad 10 is bit 2 of the second mask byte. A payload under 37
// bytes gives no keypads and no text.
Display display(const std::string& payload) {
    Display d;
    if (payload.size() < 1 + 32 + 4) return d;
    for (int k = 0; k < 256; ++k)
        if (static_cast<unsigned char>(payload[1 + k / 8]) & (1 << (k % 8))) d.keypads.push_back(k);
    d.text = payload.substr(1 + 32 + 4);
    return d;
}

class ReplyTest : public grouptest::GroupTest {
protected:
    // The pseudo-terminal's path goes into the profile as COM1 before the device exists, so that
    // opening the port reaches the test's end of the line. The new device takes the place of the
    // analysis's own settings, which are deleted first; the fixture keeps a plain pointer to it
    // and does not delete it.
    ReplyTest() {
        EXPECT_TRUE(pty.Ok());
        app.WriteProfileString(u"Serial Ports", u"COM1", base::fromUtf8(pty.Path()));
        device = new replyps();
        device->timing.byteWaitMs = 150;
        delete theAnalysis->grpsettings;
        theAnalysis->grpsettings = device;
    }
    // Ann on keypad 3, Bob on keypad 7.
    void TwoRespondents() { NamedGroup({u"Ann", u"Bob"}, {-1, -1, 0, -1, -1, -1, 1}); }
    // Starts the assessment and throws away the set-up frames once the line is idle. What a later
    // Poll returns therefore begins with the poll itself, and the frame counts in the tests rely
    // on that.
    void Begin(StandInWindow& window, int y = 400) {
        device->BeginInWindow(&window, y);
        Settle();
        pty.Drain();
    }
    // Until the line has sent what it was given and the reply to its poll has been taken.
    void Settle() {
        // An expectation and not an assertion: if the line stays busy, the failure is noted and
        // the test goes on.
        EXPECT_TRUE(grouptest::RunPostedUntil([&] { return !device->Busy(); }))
            << "the line is busy";
    }
    // One poll with the receiver's answer already waiting; what the program sent meanwhile.
    // The answer comes once the line has done what it was given before (a set-up purges).
    std::string Poll(const std::string& answer) {
        Settle();
        EXPECT_TRUE(pty.Send(answer));
        // Moves the time on by one polling period, so that the timer falls due once.
        Run(device->pollSecs * 1000);
        Settle();
        return pty.Drain(500);
    }
    std::string CommentPoll(const std::string& answer) { return Poll(answer); }

    PtyPair pty;
    replyps* device;
};

TEST_F(ReplyTest, BeginSendsTheGoldenBytes) {
    // The second list is indexed by keypad number less one and holds the index of a name, or -1
    // for a keypad nobody has. Here {0, 1, 2} gives keypads 1, 2 and 3 to Ann, Bob and Cy.
    NamedGroup({u"Ann", u"Bob", u"Cy"}, {0, 1, 2});
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    EXPECT_EQ(device->BeginInWindow(&window, 400), 435);
    // 266 is the length of kBeginBytes in bytes, half its 532 hex digits; the two have to change
    // together.
    EXPECT_EQ(pty.Receive(266), unhex(kBeginBytes));
    // Both ends of a pseudo-terminal share one set of terminal settings, so the speed and the flow
    // control the device chose can be read from the test's end.
    termios t = pty.MasterSettings();
    EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B19200));
    EXPECT_TRUE(t.c_cflag & CRTSCTS);
    EXPECT_EQ(TimerPeriod(ID_TIMER_GROUP), 5000u);
    EXPECT_TRUE(theAnalysis->groupInputActive);
    device->endass();
    EXPECT_FALSE(TimerRuns(ID_TIMER_GROUP));
}

TEST_F(ReplyTest, FinishedEntriesAreRecordedOnce) {
    TwoRespondents();
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    Begin(window);
    // Keypad 3 has ended its entry and keypad 7 has not, so just Ann's 5 reaches the question
    // while Bob's 12 waits.
    std::string answer = reply({{3, "5\r"}, {7, "12"}});
    std::string sent = Poll(answer);
    ASSERT_EQ(q.calls.size(), 1u);
    EXPECT_EQ(q.calls[0].value, 5);
    EXPECT_EQ(q.calls[0].respondent, 0);
    EXPECT_TRUE(window.Has(u"Ann - 5"));
    EXPECT_EQ(Status(), u"comm active");
    auto f = frames(sent);
    // The poll comes first, then one display frame for each text, its mask naming the keypads that
    // get it: 3 is told that its answer arrived, 7 is asked to go on.
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(sent.substr(0, 7), unhex(kPoll));
    ASSERT_EQ(f[1].first, 0x08);
    EXPECT_EQ(display(f[1].second).keypads, std::vector<int>{3});
    EXPECT_EQ(display(f[1].second).text, " RESPONSE RECEIVED  ");
    EXPECT_EQ(display(f[2].second).keypads, std::vector<int>{7});
    EXPECT_EQ(display(f[2].second).text, " ENTER RESPONSE:   ");

    // The same reply again changes nothing and sends nothing but the poll.
    EXPECT_EQ(Poll(answer), unhex(kPoll));
    EXPECT_EQ(q.calls.size(), 1u);
    // Keypad 7 finishes.
    Poll(reply({{3, "5\r"}, {7, "12\r"}}));
    // Keypad 3's entry stood in this reply too, but as it is unchanged it adds no call; the second
    // one is Bob's.
    ASSERT_EQ(q.calls.size(), 2u);
    EXPECT_EQ(q.calls[1].value, 12);
    EXPECT_EQ(q.calls[1].respondent, 1);
    device->endass();
}

// A pairwise entry is two digits: 1 or 2 for the side preferred, then the strength. "13" is a 3
// for the first side, shown as "<- 3"; "24" is a 4 for the second, shown as "4 ->".
TEST_F(ReplyTest, PairwiseEntriesAndRefusals) {
    TwoRespondents();
    StandInQuestion q(theAnalysis, qkind::pairwise, 1, 9);
    StandInWindow window(&q);
    Begin(window);
    Poll(reply({{3, "13\r"}, {7, "24\r"}}));
    ASSERT_EQ(q.calls.size(), 2u);
    EXPECT_TRUE(q.calls[0].first);
    EXPECT_FALSE(q.calls[1].first);
    // Bob's 4 for the second side is held as its reciprocal, 1 / 4 = 0.25.
    EXPECT_DOUBLE_EQ(q.responses->getv(3), 0.25);
    EXPECT_TRUE(window.Has(u"Ann - <- 3"));
    EXPECT_TRUE(window.Has(u"Bob - 4 ->"));
    // Neither 34 nor 95 begins with 1 or 2, so both are refused, and one message names both
    // keypads.
    std::string sent = Poll(reply({{3, "34\r"}, {7, "95\r"}}));
    EXPECT_TRUE(window.Has(u"Keypad 3 7 please reenter."));
    EXPECT_EQ(display(frames(sent)[1].second).keypads, (std::vector<int>{3, 7}))
        << "refused entries are received all the same";
    Poll(reply({{3, "12\r"}, {7, "12\r"}}));
    // Two sound entries take the request to reenter away, leaving a single blank as the text.
    EXPECT_EQ(window.picture[0]->GetText(), std::u16string(u" "));
    device->endass();
}

TEST_F(ReplyTest, CommentsAreCollectedAndHandedOver) {
    NamedGroup({u"Ann", u"Bob", u"Cy"}, {-1, 0, -1, -1, 1, 2});
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    Begin(window);
    // Entries are cleared before the comments begin. getcomments then swaps the timers: the one
    // for comments runs and the one for answers stops.
    device->clearinput();
    device->getcomments();
    EXPECT_EQ(window.commentCount, 0);
    EXPECT_TRUE(TimerRuns(ID_TIMER_GROUP_COMMENTS));
    EXPECT_FALSE(TimerRuns(ID_TIMER_GROUP));
    // The change to comments sends frames of its own; without draining them here the count of
    // three below would be wrong.
    Settle();
    pty.Drain();
    std::string sent = Poll(reply({{2, "fine\r"}, {5, "too high\r"}, {6, "still typ"}}));
    // Cy's text has no "\r" yet, so it is not counted or shown as a line, though the keypad is
    // still sent the prompt.
    EXPECT_EQ(window.commentCount, 2);
    pxg::TLabel* line = window.Find(u"Ann - fine");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Left(), 100);
    EXPECT_EQ(line->Top(), 400);
    // Each further comment stands 30 lower: Ann's at 400, Bob's at 430.
    EXPECT_EQ(window.Find(u"Bob - too high")->Top(), 430);
    auto f = frames(sent);
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(display(f[1].second).text, " COMMENT RECEIVED   ");
    EXPECT_EQ(display(f[2].second).text, " ENTER COMMENT:     ");
    EXPECT_TRUE(q.calls.empty()) << "comments are not answers";
    EXPECT_EQ(window.strayFrees, 0);

    // Ending the assessment hands the comments to the question's responses in keypad order, one
    // line each. Cy's unfinished text goes along, so what was typed so far is not lost.
    device->endass();
    EXPECT_EQ(q.responses->grpcomments, u"Ann - fine\r\nBob - too high\r\nCy - still typ\r\n");
    EXPECT_FALSE(TimerRuns(ID_TIMER_GROUP_COMMENTS));
    // endass leaves its closing frames to the line, so they can be read back after the line has
    // settled.
    Settle();
    std::string last = pty.Drain();
    auto closing = frames(last);
    ASSERT_FALSE(closing.empty());
    EXPECT_EQ(display(closing.back().second).text, "    CORVANE");
    EXPECT_FALSE(device->commentMode);

    // The next question collects answers, not comments.
    StandInQuestion next(theAnalysis, qkind::swing, 0, 100);
    StandInWindow second(&next);
    Begin(second);
    Poll(reply({{2, "7\r"}}));
    EXPECT_EQ(next.calls.size(), 1u);
    device->endass();
    // Comment mode ended with the first question, so "7\r" counted as an answer and left no
    // comment behind.
    EXPECT_EQ(next.responses->grpcomments, u"");

    // Anonymous comments.
    device->anonymous = true;
    // With anonymous set, the label and the text handed over carry the comment alone, without "Ann
    // - " in front.
    StandInQuestion third(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window3(&third);
    Begin(window3);
    device->clearinput();
    device->getcomments();
    Poll(reply({{2, "ok\r"}}));
    EXPECT_TRUE(window3.Has(u"ok"));
    device->endass();
    EXPECT_EQ(third.responses->grpcomments, u"ok\r\n");
}

TEST_F(ReplyTest, MalformedRepliesAndSilence) {
    TwoRespondents();
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    Begin(window);
    // No answer at all is not an error: the status line changes and no message box comes up.
    Poll("");
    EXPECT_EQ(Status(), u"no comm activity");
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The byte strings are given with their sizes because they hold zero bytes, at which a plain
    // literal would end. The last one announces 16 bytes (00 10) and brings four.
    const Case cases[] = {
        {"length below 3", std::string("\x02\x00\x02\x04\x00", 5)},
        {"longer than any reply", std::string("\x02\x7f\xff\x04\x04\x03", 6)},
        {"body cut short", std::string("\x02\x00\x10\x04\x04\x03\x35", 7)},
    };
    // One box for each bad reply. Polling goes on after a read error, so the next case gets its
    // poll without a new start.
    for (const Case& c : cases) {
        user.ExpectMessageBox(u"Comm read error", IDOK);
        Poll(c.bytes);
        EXPECT_TRUE(q.calls.empty()) << c.what;
    }
    // Frames of other commands are dropped; records of keypads without a slot are ignored,
    // and texts past the slot's size are cut.
    Poll(receiverFrame(0x09, "xyz") +
         reply({{0, "1\r"}, {51, "1\r"}, {255, "1\r"}, {7, std::string(300, '1')}}));
    // Keypads 0, 51 and 255 lie outside the slots 1 to 50, and keypad 7's text has no "\r", so
    // nothing counts as an answer.
    EXPECT_TRUE(q.calls.empty());
    // 253 of the 300 characters are kept. That they arrived also shows that the reader went on to
    // the second frame after dropping the first.
    EXPECT_EQ(std::string(device->devtext[7]).size(), 253u);
    // What is compared with the slot has to be the text after cutting. Compared uncut, 300
    // characters would differ from 253 at each poll and the display would be sent again.
    EXPECT_EQ(Poll(reply({{7, std::string(300, '1')}})), unhex(kPoll))
        << "the cut text is the same";
    device->endass();
}

// A pulled cable is told once, naming the line; polling ends and the answers stay.
TEST_F(ReplyTest, APulledLineIsToldOnce) {
    TwoRespondents();
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    Begin(window);
    Poll(reply({{3, "5\r"}}));
    ASSERT_EQ(q.calls.size(), 1u);
    // Closing the test's end hangs up the line, so the next poll finds it gone.
    pty.CloseMaster();
    user.ExpectMessageBox(
        u"The keypad line " + base::fromUtf8(pty.Path()) + u" is no longer connected.", IDOK);
    Run(device->pollSecs * 1000);
    Settle();
    EXPECT_TRUE(user.Done());
    EXPECT_FALSE(TimerRuns(ID_TIMER_GROUP));
    EXPECT_EQ(Status(), u"no comm activity");
    // Three more periods pass with no further box expected: the timer has stopped, so the lost
    // line is not reported again.
    Run(device->pollSecs * 1000 * 3);
    Settle();
    EXPECT_TRUE(window.Has(u"Ann - 5"));
    device->endass();
    EXPECT_EQ(Status(), u"");
}

// A receiver's port that does not open is said at once, and nothing is polled: no read errors
// come one after another.
TEST_F(ReplyTest, APortThatDoesNotOpenIsSaidOnce) {
    TwoRespondents();
    // Replaces the path the fixture wrote; it has to happen before the device first tries the
    // port.
    app.WriteProfileString(u"Serial Ports", u"COM1", u"/nonexistent");
    const std::u16string missing = u"error opening comm port /nonexistent: there is no such device";
    user.ExpectMessageBox(missing, IDOK);
    EXPECT_FALSE(device->ReadyToAsk());
    EXPECT_TRUE(user.Done());
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    // Each attempt to open reports its own failure: ReadyToAsk gave one box, and starting the
    // assessment gives another. The return value is still 435, so the window's layout does not
    // depend on the port.
    user.ExpectMessageBox(missing, IDOK);
    EXPECT_EQ(device->BeginInWindow(&window, 400), 435);
    EXPECT_FALSE(TimerRuns(ID_TIMER_GROUP));
    Run(device->pollSecs * 1000 * 3);
    device->endass();
}

// The read error's box lets the timer run on: the ticks that fall due meanwhile send no poll,
// so boxes do not pile up.
TEST_F(ReplyTest, ReadErrorsDoNotStackUp) {
    grouptest::BoxHost host(platform::testing::FailTest());
    // Within this scope message boxes go to a host that can run code while a box is up; the
    // windows and the clock stay the fixture's.
    platform::ServiceScope scope({.windows = &windows, .dialogs = &host, .clock = &clock});
    TwoRespondents();
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    Begin(window);
    const std::string cut("\x02\x00\x10\x04\x04\x03\x35", 7);
    int shown = 0;
    // While the box is open another cut reply arrives and three periods pass. A poll sent then
    // would read it and raise a second box, which would run this again and make shown 2.
    host.whileShown = [&] {
        ++shown;
        pty.Send(cut);
        Run(device->pollSecs * 1000 * 3);
        Settle();
    };
    host.ExpectMessageBox(u"Comm read error", IDOK);
    Poll(cut);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(host.Done());
    // The callback holds references to locals that are destroyed before the host, so it is taken
    // off once the box has been checked.
    host.whileShown = nullptr;
    device->endass();
}

TEST_F(ReplyTest, ARebuildKeepsTheCollectionGoing) {
    TwoRespondents();
    StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    StandInWindow window(&q);
    Begin(window);
    Poll(reply({{3, "5\r"}, {7, "9"}}));
    // The window is built anew in the middle of an assessment, and BeginInWindow is then called a
    // second time for it. That call has to put the labels back without sending the set-up again or
    // emptying the slots.
    window.Rebuild();
    Run(1000);
    EXPECT_EQ(device->BeginInWindow(&window, 400), 435);
    Settle();
    EXPECT_EQ(pty.Drain(200), "") << "nothing sent again";
    EXPECT_TRUE(window.Has(u"Ann - 5"));
    // The slots were kept: keypad 7 finishes what it typed.
    pty.Send(reply({{3, "5\r"}, {7, "9\r"}}));
    Run(4000);
    Settle();
    ASSERT_EQ(q.calls.size(), 2u);
    EXPECT_EQ(q.calls[1].value, 9);
    device->endass();
}

// Sixty respondents are mapped to keypads 1 to 60, but there are slots for 50, so the last ten get
// no answer recorded.
TEST_F(ReplyTest, SixtyKeypads) {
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
    std::string payload;
    // Keypad 4's record is 04 04 37 0D: the byte after the record mark is a number even when it
    // equals the mark. Keypad 13 is "\r" in the same way. The 50 calls below need both to be read
    // correctly.
    for (int k = 1; k <= 255; ++k)
        payload += std::string{'\x04', static_cast<char>(k)} + "7\r";
    Poll(receiverFrame(0x04, payload));
    EXPECT_EQ(q.calls.size(), 50u) << "keypads 1 to 50";
    device->endass();
}

} // namespace
