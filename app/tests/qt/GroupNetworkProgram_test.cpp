// Answers from stations on a shared folder in the real program on the Qt backend, offscreen,
// as a new user would collect them: the team example opened, Assess > Group Input Method
// "QZN Network" set up on a folder of the test's own, Assess > Assign Devices, a Price cell
// put to the group with Begin Group Assessment and Start; two stations write their response
// files, and after the next poll the group question window shows their bars and their
// "name - value" lines, and the stations are told their answers were received.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/group/DeviceSetupDlgs.h"
#include "app/group/GroupSetupDlgs.h"
#include "app/group/QDlg.h"
#include "app/group/QWin.h"
#include "app/group/StationFiles.h"
#include "app/group/networkentry.h"
#include "app/group/question.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/ShellGlobals.h"
#include "app/tests/qt/GroupQuestionSteps.h"
#include "app/tests/qt/ProgramTest.h"
#include "app/views/QZSpread.h"
#include "base/text.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "model/core/alter.h"
#include "model/core/dllfile.h"
#include "model/core/measure.h"
#include "model/prefs/grpnum.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/CListBox.h"
#include "platform/core/ScriptedResponder.h"
#include "platform/core/Services.h"
#include "platform/core/WinConst.h"
#include "platform/tests/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;
using namespace programtest;

class GroupNetworkProgram : public ProgramTest {
protected:
    GroupNetworkProgram() : ProgramTest("qzn60-group-network-qt") {
        fs::create_directories(shared);
    }

    std::u16string StationFile(const char* pattern, int station) {
        return base::fromUtf8((shared / (pattern + std::to_string(station))).string());
    }
    // What a station does: its answer and comment, written under its lock.
    void Answer(int station, const std::u16string& text) {
        std::FILE* f = _dllfsopen(StationFile("qznresp.", station).c_str(), u"w+b", SH_DENYRW);
        ASSERT_NE(f, nullptr);
        stationfiles::WriteResponse(f, {text, u""});
        dllfclose(f);
    }
    std::u16string Message(int station) {
        std::FILE* f = _dllfsopen(StationFile("qznmsg.", station).c_str(), u"rb", SH_DENYRW);
        if (!f) return u"(none)";
        std::optional<std::u16string> text = stationfiles::ReadText(f);
        dllfclose(f);
        return text.value_or(u"(damaged)");
    }
    static std::vector<std::u16string> Labels(const QWin& window) {
        std::vector<std::u16string> texts;
        for (int i = 0; i < window.picture->Count(); ++i)
            if (auto* label = dynamic_cast<pxg::TLabel*>(window.picture->At(i)))
                texts.emplace_back(label->GetText() ? label->GetText() : u"");
        return texts;
    }
    static bool HasLabel(const QWin& window, std::u16string_view text) {
        for (const std::u16string& t : Labels(window))
            if (t == text) return true;
        return false;
    }
    const fs::path shared = folder / "shared";
};

TEST_F(GroupNetworkProgram, StationsAnswerThroughTheSharedFolder) {
    Start();
    OpenExample("team-choice.qzn");
    Settle();
    platform::ScriptedResponder user{platform::testing::FailTest()};
    platform::ServiceScope answering{{.dialogs = &user}};

    const std::u16string path = base::fromUtf8(shared.string());
    user.RunDialog(IDD_GROUP_INPUT_METHOD,
                   [](CDialog& d) {
                       d.GetDlgItemAs<CListBox>(141)->UserSelect(2);
                       d.ClickButton(110);
                       d.ClickButton(IDOK);
                   })
        .ExpectMessageBox(u"Replace current Input Method?", IDYES)
        .RunDialog(kNetworkDlgTemplate, [path](CDialog& d) {
            d.SetDlgItemText(103, path);
            d.SetDlgItemText(110, u"4");
            d.SetDlgItemText(128, u"1");
            d.ClickButton(IDOK);
        });
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Assess"), u"&Group Input Method..."));
    ASSERT_TRUE(WaitUntil([&] { return user.Done(); })) << "the method was not set up";
    auto* device = dynamic_cast<networkentry*>(theAnalysis->grpsettings);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->folder, path);

    // Ann on station 1, Ben on 2, Cleo on 3, Dev on 4.
    AssignFourDevices(frame(), user);
    PickMatrixCell(frame(), u"Price", 0);
    user.RunDialog(kQDlgTemplate, [](CDialog& d) { d.ClickButton(IDOK); });
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Assess"), u"&Begin Group Assessment..."));
    QWin* window = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (window = QWin::OpenWindow()) != nullptr; }))
        << "no group question window";
    Settle();
    // The station files are written on the courier's worker, the stations told once the
    // question file is.
    ASSERT_TRUE(WaitUntil([&] { return Message(3) == u"NEW QUESTION"; }, 10000))
        << "the stations were not told of the question";
    EXPECT_TRUE(fs::exists(shared / "qzngroup.grp"));
    EXPECT_TRUE(HasLabel(*window, u"Ann - no data"));

    Answer(1, u"30000");
    Answer(2, u"34000");
    ASSERT_TRUE(WaitUntil([&] { return HasLabel(*window, u"Ben - 34000"); }, 10000))
        << "the poll did not take the answers";
    Settle();
    EXPECT_TRUE(HasLabel(*window, u"Ann - 30000"));
    EXPECT_TRUE(HasLabel(*window, u"Cleo - no data"));
    EXPECT_TRUE(HasLabel(*window, u"Responses = 2"));
    EXPECT_EQ(window->overlay->Count(), 2) << "one bar per answer";
    EXPECT_TRUE(
        WaitUntil([&] { return Message(1) == u"RECEIVED" && Message(2) == u"RECEIVED"; }, 10000))
        << "the stations were not answered";
    EXPECT_EQ(Message(3), u"NEW QUESTION");
    // The window filling the frame shows the respondents' lines below the bars.
    if (CFrameWnd* child = window->GetParentFrame()) child->ShowWindow(SW_SHOWMAXIMIZED);
    Settle();
    Shoot("group-network.png");

    // Every window rebuilds on a change of the analysis: the question goes on, the stations
    // are not asked again and their answers stay.
    frame().AnalysisChanged(18, nullptr);
    Settle();
    EXPECT_EQ(Message(1), u"RECEIVED");
    EXPECT_TRUE(HasLabel(*window, u"Ann - 30000"));
    Answer(4, u"26000");
    ASSERT_TRUE(WaitUntil([&] { return HasLabel(*window, u"Dev - 26000"); }, 10000));
    EXPECT_EQ(window->overlay->Count(), 3);

    user.RunDialog(kQEndDlgTemplate, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(120), u"3");
        d.ClickButton(IDOK);
    });
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Assess"), u"&End Group Assessment..."));
    ASSERT_TRUE(WaitUntil([&] { return QWin::OpenWindow() == nullptr && user.Done(); }));
    EXPECT_TRUE(WaitUntil([&] { return Message(3) == u"NO QUESTION"; }, 10000))
        << "the stations were not told the question ended";
    EXPECT_FALSE(theAnalysis->groupInputActive);
}

} // namespace
