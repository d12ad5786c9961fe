// Keypads on a base station in the real program on the Qt backend, offscreen, over a real serial
// line: a pseudo-terminal pair whose master side the test plays as the base station, writing
// one record of 52 key bytes after a line feed for every step of the keypads. The team example
// opened, Assess > Group Input Method "Reply System" on the port the test's link names, the four
// members on boxes 1 to 4, a Comfort cell put to the group with Begin Group Assessment and
// Start: the answers the keypads type show in the window in the order typed, silence and a
// pulled cable are told, and the line plugged back in answers the next question. Meanwhile
// the window keeps answering what is posted to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/group/GroupSetupDlgs.h"
#include "app/group/QDlg.h"
#include "app/group/QWin.h"
#include "app/group/fleetwood.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/ShellGlobals.h"
#include "app/tests/qt/GroupQuestionSteps.h"
#include "app/tests/qt/KeypadStation.h"
#include "app/tests/qt/ProgramTest.h"
#include "app/views/QZSpread.h"
#include "base/text.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "model/core/measure.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/CListBox.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/ScriptedResponder.h"
#include "platform/core/Services.h"
#include "platform/core/WinConst.h"
#include "platform/tests/PtyPair.h"
#include "platform/tests/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;
using namespace programtest;
using keypadstation::Percentile;
using keypadstation::Prober;
using keypadstation::Record;
using keypadstation::Station;
using keypadstation::Typing;
using platform::testing::PtyPair;

class GroupKeypadProgram : public ProgramTest {
protected:
    GroupKeypadProgram() : ProgramTest("qzn60-group-keypad-qt") {}

    // The port's name is a link the test moves, as the names under /dev/serial/by-id move with
    // the adapter they name.
    void PlugIn(PtyPair& line) {
        ASSERT_TRUE(line.Ok());
        fs::remove(link);
        fs::create_symlink(line.Path(), link);
    }

    // The team example with its four members on boxes 1 to 4 of a base station on "COM 1".
    void SetUpTheBaseStation() {
        Start();
        app.WriteProfileString(u"Serial Ports", u"COM1", base::fromUtf8(link.string()));
        OpenExample("team-choice.qzn");
        Settle();
        answering.emplace(platform::Services{.dialogs = &user});
        user.RunDialog(IDD_GROUP_INPUT_METHOD,
                       [](CDialog& d) {
                           d.GetDlgItemAs<CListBox>(141)->UserSelect(0);
                           d.ClickButton(IDOK);
                       })
            .ExpectMessageBox(u"Replace current Input Method?", IDYES);
        ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Assess"), u"&Group Input Method..."));
        ASSERT_TRUE(WaitUntil([&] { return user.Done(); })) << "the method was not chosen";
        ASSERT_NE(dynamic_cast<fleetwood*>(theAnalysis->grpsettings), nullptr);
        AssignFourDevices(frame(), user);
    }

    // A car's Comfort cell put to the group: Begin Group Assessment, Start. The group question
    // window, once the base station has been told to start.
    QWin* AskComfort(PtyPair& line, int car = 0) {
        PickMatrixCell(frame(), u"Comfort", car);
        user.RunDialog(kQDlgTemplate, [](CDialog& d) { d.ClickButton(IDOK); });
        EXPECT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Assess"), u"&Begin Group Assessment..."));
        QWin* window = nullptr;
        if (!WaitUntil([&] { return (window = QWin::OpenWindow()) != nullptr; })) {
            ADD_FAILURE() << "no group question window";
            return nullptr;
        }
        Settle();
        EXPECT_EQ(line.Receive(2, 5000), "GA") << "the base station was not started";
        return window;
    }

    void EndTheQuestion() {
        user.RunDialog(kQEndDlgTemplate, [](CDialog& d) { d.ClickButton(IDOK); });
        ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Assess"), u"&End Group Assessment..."));
        ASSERT_TRUE(WaitUntil([&] { return QWin::OpenWindow() == nullptr && user.Done(); }))
            << "the question did not end";
    }

    static bool HasLabel(const QWin& window, std::u16string_view text) {
        for (int i = 0; i < window.picture->Count(); ++i)
            if (auto* label = dynamic_cast<pxg::TLabel*>(window.picture->At(i)))
                if (label->GetText() && text == label->GetText()) return true;
        return false;
    }
    std::u16string Status() { return frame().m_wndStatusBar.GetPaneText(0); }

    const fs::path link = folder / "keypads";
    platform::ScriptedResponder user{platform::testing::FailTest()};
    // Installed once the example is open: the file dialog is answered on its own.
    std::optional<platform::ServiceScope> answering;
};

TEST_F(GroupKeypadProgram, KeypadsAnswerOverASerialLine) {
    PtyPair line;
    PlugIn(line);
    SetUpTheBaseStation();
    QWin* window = AskComfort(line);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(HasLabel(*window, u"Ann - no data"));

    // Answers: Ann says 2 and then changes to 3; Ben 1, Cleo 4, Dev 2.
    std::vector<std::string> records = Typing({{1, "2:"}, {2, "1:"}, {3, "4:"}, {4, "2:"}});
    for (const std::string& r : Typing({{1, "3:"}}))
        records.push_back(r);
    {
        Station station(line, records, 20);
        ASSERT_TRUE(
            WaitUntil([&] { return station.Done() && HasLabel(*window, u"Ann - 3"); }, 20000))
            << "the answers did not arrive";
    }
    Settle();
    EXPECT_TRUE(HasLabel(*window, u"Ben - 1"));
    EXPECT_TRUE(HasLabel(*window, u"Cleo - 4"));
    EXPECT_TRUE(HasLabel(*window, u"Dev - 2"));
    EXPECT_TRUE(HasLabel(*window, u"Responses = 4")) << "Ann's change replaced her first answer";
    EXPECT_EQ(window->overlay->Count(), 4) << "one bar for each of 1, 2, 3 and 4";
    EXPECT_EQ(Status(), u"comm active");

    // Silence: the status bar says so once the line has been quiet for 2.5 seconds.
    ASSERT_TRUE(WaitUntil([&] { return Status() == u"no comm activity"; }, 10000))
        << "the status bar still says " << base::toUtf8(Status());

    // The cable is pulled: told once, naming the line; the window stays with its answers.
    user.ExpectMessageBox(
        u"The keypad line " + base::fromUtf8(link.string()) + u" is no longer connected.", IDOK);
    line.CloseMaster();
    ASSERT_TRUE(WaitUntil([&] { return user.Done(); }, 10000)) << "the pulled line was not told";
    WaitUntil([] { return false; }, 2000); // two more ticks ask nothing more
    ASSERT_EQ(QWin::OpenWindow(), window);
    EXPECT_TRUE(HasLabel(*window, u"Cleo - 4"));
    EXPECT_EQ(Status(), u"no comm activity");
    EndTheQuestion();
    EXPECT_EQ(Status(), u"") << "the question has ended";

    // Plugged back in, Start again: the next question is answered over the new line.
    PtyPair replugged;
    PlugIn(replugged);
    window = AskComfort(replugged, 1);
    ASSERT_NE(window, nullptr);
    {
        Station station(replugged, Typing({{2, "3:"}}), 20);
        ASSERT_TRUE(WaitUntil([&] { return HasLabel(*window, u"Ben - 3"); }, 20000))
            << "the plugged-back line gave no answer";
    }
    EndTheQuestion();
}

// While a station sends 1 and 20 records a second, what is posted to the interface thread runs
// within 50 ms, 99 times in 100: the line is never waited on there.
TEST_F(GroupKeypadProgram, TheWindowAnswersWhileRecordsCome) {
    PtyPair line;
    PlugIn(line);
    SetUpTheBaseStation();
    QWin* window = AskComfort(line);
    ASSERT_NE(window, nullptr);
    for (int perSecond : {1, 20}) {
        // Seconds of the keypads typing their answers: six of one record a second (long
        // enough for ticks to fall between two records), three of twenty.
        // Step s: box 1 + s % 4 presses the next of its keys 1 : 2 : 3 : 4 :, then lets go.
        std::vector<std::string> records;
        const std::string keys = "1:2:3:4:";
        const int count = perSecond == 1 ? 6 : 3 * perSecond;
        for (int s = 0; static_cast<int>(records.size()) < count; ++s) {
            records.push_back(Record({{1 + s % 4, keys[static_cast<std::size_t>(s / 4 % 8)]}}));
            records.push_back(Record());
        }
        Prober prober;
        {
            Station station(line, records, perSecond);
            ASSERT_TRUE(WaitUntil([&] { return station.Done(); }, 20000));
        }
        std::vector<double> waits = prober.Stop();
        ASSERT_GT(waits.size(), 100u);
        const double p99 = Percentile(waits, 0.99);
        EXPECT_LT(p99, 50.0) << perSecond << " records a second: " << waits.size()
                             << " tasks, median " << Percentile(waits, 0.5) << " ms, 99th " << p99
                             << " ms, longest " << waits.back() << " ms";
    }
    EXPECT_TRUE(HasLabel(*window, u"Responses = 4"));
    EndTheQuestion();
}

} // namespace
