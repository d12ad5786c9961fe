// The devices' set-up dialogs as a user fills them in: what they show, what OK keeps and how
// typed numbers are bounded; the base station's port list and port test over pseudo-terminals.
#include "app/group/DeviceSetupDlgs.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/group/GroupSetupDlgs.h"
#include "app/group/SerialPorts.h"
#include "app/group/directentry.h"
#include "app/group/fleetwood.h"
#include "app/group/networkentry.h"
#include "app/group/replyps.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/QuestionKinds.h"
#include "app/tests/group/FakeMachine.h"
#include "app/tests/group/GroupTestSupport.h"
#include "base/format.h"
#include "base/text.h"
#include "platform/core/CComboBox.h"
#include "platform/core/CListBox.h"
#include "platform/core/Settings.h"
#include "platform/core/WinConst.h"
#include "platform/serial/SerialPort.h"
#include "platform/tests/PtyPair.h"

namespace {

using platform::testing::PtyPair;

using grouptest::intsOf;

std::vector<std::u16string> entriesOf(CDialog& d) {
    std::vector<std::u16string> out;
    auto* list = d.GetDlgItemAs<CComboBox>(4092);
    for (int i = 0; i < list->GetCount(); ++i)
        out.push_back(list->GetLBText(i));
    return out;
}

std::u16string selectedEntry(CDialog& d) {
    auto* list = d.GetDlgItemAs<CComboBox>(4092);
    return list->GetCurSel() < 0 ? u"" : list->GetLBText(list->GetCurSel());
}

// While it lives, the files this thread opens are opened as a user without privileges would
// open them: as root, the thread's file system user becomes "nobody", which takes from the thread
// alone the privilege of opening any file.
class Unprivileged {
public:
    Unprivileged() {
        if (::geteuid() != 0) return;
        ::setfsuid(kNobody);
        changed_ = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))) == kNobody;
    }
    ~Unprivileged() {
        if (changed_) ::setfsuid(0);
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;
    bool Active() const { return ::geteuid() != 0 || changed_; }
    static constexpr const char* kWhyNot =
        "running as root, the file system user could not be changed";

private:
    static constexpr uid_t kNobody = 65534;
    bool changed_ = false;
};

class DeviceSetup : public grouptest::GroupTest {
protected:
    template <class Device> Device* Use(Device* device) {
        delete theAnalysis->grpsettings;
        theAnalysis->grpsettings = device;
        return device;
    }
    // Fills the dialog's fields and presses OK.
    static void Fill(CDialog& d, std::vector<std::pair<int, std::u16string>> fields) {
        for (const auto& [id, text] : fields)
            d.SetDlgItemText(id, text);
        d.ClickButton(IDOK);
    }
    bool Modified() { return theCurrentDoc && theCurrentDoc->IsModified(); }
    // The last message box was a plain information box with OK only.
    bool LastBoxInformsOnly() const {
        const auto& asked = user.Asked();
        return !asked.empty() && asked.back().type == (MB_ICONINFORMATION | MB_OK);
    }

    grouptest::FakeMachine machine;
    const std::u16string ttyS0 = machine.Line("ttyS0");
    const std::u16string ttyUSB0 = machine.Line("ttyUSB0");
    const std::u16string stable = machine.StableName("usb-FTDI_FT232R-if00-port0", "ttyUSB0");
};

TEST_F(DeviceSetup, NetworkShowsAndKeepsTheStationsSettings) {
    auto* device = Use(new networkentry());
    device->folder = u"/srv/group";
    device->members = 12;
    device->pollSecs = 7;
    user.RunDialog(kNetworkDlgTemplate, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"Setup QZN Network");
        EXPECT_EQ(d.GetDlgItemText(103), u"/srv/group");
        EXPECT_EQ(d.GetDlgItemText(110), u"12");
        EXPECT_EQ(d.GetDlgItemText(128), u"7");
        EXPECT_EQ(d.IsDlgButtonChecked(102), 0);
        d.CheckDlgButton(102, 1);
        // A long folder is taken whole: cut, it would name another folder.
        Fill(d, {{103, u"/srv/" + std::u16string(300, u'f')}, {110, u"30"}, {128, u"15"}});
    });
    device->setup(nullptr);
    EXPECT_EQ(device->folder, u"/srv/" + std::u16string(300, u'f'));
    EXPECT_EQ(device->members, 30);
    EXPECT_EQ(device->pollSecs, 15);
    EXPECT_TRUE(device->anonymous);
    EXPECT_TRUE(Modified()) << "the analysis file keeps the settings";

    // Closing the dialog otherwise changes nothing.
    user.RunDialog(kNetworkDlgTemplate, [](CDialog& d) {
        d.SetDlgItemText(110, u"3");
        d.EndDialog(IDCANCEL);
    });
    device->setup(nullptr);
    EXPECT_EQ(device->members, 30);
}

TEST_F(DeviceSetup, TypedNumbersAreBounded) {
    // The devices hold 7 members and poll every 9 seconds before each dialog: a field that
    // holds no number, or nothing, keeps them after the data-entry message.
    constexpr int kHeld = 7, kHeldSeconds = 9;
    struct Case {
        std::u16string count, interval;
        int stations, keypads, seconds;
        bool tooMany;
        bool refused = false; // both fields hold no number
    };
    const Case cases[] = {
        {u"-3", u"0", 0, 1, 1, false},
        {u"0", u"-8", 0, 1, 1, false},
        {u"50", u"250", 50, 50, 100, false},
        {u"1234567", u"1000007", 123456, 123456, 100, true},
        {u"x", u"42s", kHeld, kHeld, kHeldSeconds, false, true},
        {u"", u"", kHeld, kHeld, kHeldSeconds, false, true},
        {u"201", u"1", 201, 201, 1, true},
    };
    const std::u16string told = u"Data entry error.  Old value kept";
    for (const Case& c : cases) {
        SCOPED_TRACE(base::toUtf8(c.count + u" " + c.interval));
        const bool badCount = c.refused, badInterval = c.refused;
        auto* network = Use(new networkentry());
        network->members = kHeld;
        network->pollSecs = kHeldSeconds;
        user.RunDialog(kNetworkDlgTemplate,
                       [&](CDialog& d) { Fill(d, {{110, c.count}, {128, c.interval}}); });
        if (badCount) user.ExpectMessageBox(told, IDOK);
        if (c.tooMany) user.ExpectMessageBox(u"Maximum number of stations is 200", IDOK);
        if (badInterval) user.ExpectMessageBox(told, IDOK);
        network->setup(nullptr);
        EXPECT_EQ(network->members, c.tooMany ? 200 : c.stations);
        EXPECT_EQ(network->pollSecs, c.seconds);

        auto* keypads = Use(new replyps());
        keypads->members = kHeld;
        keypads->pollSecs = kHeldSeconds;
        user.RunDialog(kReplyPSDlgTemplate,
                       [&](CDialog& d) { Fill(d, {{110, c.count}, {128, c.interval}}); });
        if (badCount) user.ExpectMessageBox(told, IDOK);
        if (c.tooMany) user.ExpectMessageBox(u"Maximum number of keypads is 200", IDOK);
        if (badInterval) user.ExpectMessageBox(told, IDOK);
        keypads->setup(nullptr);
        EXPECT_EQ(keypads->members, c.tooMany ? 200 : c.keypads);
        EXPECT_EQ(keypads->pollSecs, c.seconds);

        auto* boxes = Use(new fleetwood());
        boxes->members = kHeld;
        user.RunDialog(kFleetwoodDlgTemplate, [&](CDialog& d) { Fill(d, {{110, c.count}}); });
        if (badCount) user.ExpectMessageBox(told, IDOK);
        if (c.tooMany) user.ExpectMessageBox(u"Maximum number of boxes is 200", IDOK);
        boxes->setup(nullptr);
        EXPECT_EQ(boxes->members, c.tooMany ? 200 : c.keypads);
        EXPECT_TRUE(user.Done());
    }
}

// The receiver's dialog offers the machine's lines by name, as the base station's does, and
// shows the stored port's line; a number that stands for no line here shows as itself and
// stays.
TEST_F(DeviceSetup, ReceiverOffersTheMachinesLines) {
    auto* device = Use(new replyps());
    device->port = 2;
    device->members = 9;
    device->anonymous = true;
    user.RunDialog(kReplyPSDlgTemplate, [this](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"Setup ReplyPS Interface");
        EXPECT_EQ(entriesOf(d), (std::vector<std::u16string>{ttyS0, ttyUSB0, stable}));
        EXPECT_EQ(selectedEntry(d), ttyUSB0) << "port 2 is the machine's second line";
        EXPECT_EQ(d.GetDlgItemText(110), u"9");
        EXPECT_EQ(d.IsDlgButtonChecked(102), 1);
        EXPECT_EQ(d.GetDlgItemText(128), u"5");
        d.GetDlgItemAs<CComboBox>(4092)->UserSelect(2);
        d.CheckDlgButton(102, 0);
        d.ClickButton(IDOK);
    });
    device->setup(nullptr);
    EXPECT_EQ(device->port, 17);
    EXPECT_EQ(SerialDevicePath(17), base::toUtf8(stable));
    EXPECT_FALSE(device->anonymous);
    EXPECT_EQ(device->members, 9);

    device->port = 7;
    user.RunDialog(kReplyPSDlgTemplate, [](CDialog& d) {
        EXPECT_EQ(selectedEntry(d), u"");
        EXPECT_EQ(d.GetDlgItemText(4092), u"COM7");
        d.ClickButton(IDOK);
    });
    device->setup(nullptr);
    EXPECT_EQ(device->port, 7);
}

class BaseStationSetup : public DeviceSetup {
protected:
    BaseStationSetup() {
        EXPECT_TRUE(one.Ok() && ten.Ok() && two.Ok());
        app.WriteProfileString(u"Serial Ports", u"COM2", base::fromUtf8(two.Path()));
        app.WriteProfileString(u"Serial Ports", u"COM10", base::fromUtf8(ten.Path()));
        device = Use(new fleetwood());
        device->tickDeadlineMs = 300;
    }
    // Types the port's name or path into the list's field and presses Test Port.
    void TestPort(std::u16string typed) {
        user.RunDialog(kFleetwoodDlgTemplate, [typed](CDialog& d) {
            d.GetDlgItemAs<CComboBox>(4092)->UserEditText(typed);
            d.ClickButton(32807);
            d.EndDialog(IDCANCEL);
        });
    }

    PtyPair one, ten, two;
    fleetwood* device;
};

// The list offers the machine's lines by name, never the numbers of ports that happen to open,
// and shows the device's port as the line it stands for.
TEST_F(BaseStationSetup, TheMachinesLinesAreOfferedByName) {
    device->port = 1;
    user.RunDialog(kFleetwoodDlgTemplate, [this](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"Setup Fleetwood Interface");
        EXPECT_EQ(entriesOf(d), (std::vector<std::u16string>{ttyS0, ttyUSB0, stable}));
        EXPECT_EQ(selectedEntry(d), ttyS0);
        EXPECT_EQ(d.GetDlgItemText(110), u"20");
        d.ClickButton(IDOK);
    });
    device->setup(nullptr);
    EXPECT_EQ(device->port, 1) << "unchanged, the number keeps its meaning";
    EXPECT_FALSE(Modified());

    // A port whose settings entry names a line the machine does not list shows that line.
    device->port = 10;
    user.RunDialog(kFleetwoodDlgTemplate, [this](CDialog& d) {
        EXPECT_EQ(selectedEntry(d), u"");
        EXPECT_EQ(d.GetDlgItemText(4092), base::fromUtf8(ten.Path()));
        d.GetDlgItemAs<CComboBox>(4092)->UserSelect(2);
        d.ClickButton(IDOK);
    });
    device->setup(nullptr);
    EXPECT_EQ(device->port, 17);
    EXPECT_EQ(PortText(17), stable);
    EXPECT_TRUE(Modified());
}

// A USB-style path typed into the list (a link to the line, as udev makes them) is tested,
// chosen, used by the base station, and kept: in the analysis file by its number, in the
// settings file by its path.
TEST_F(BaseStationSetup, ATypedPathIsUsedAndKept) {
    const std::filesystem::path link = configDir / "ttyUSB-test";
    std::filesystem::create_symlink(one.Path(), link);
    const std::u16string typed = base::fromUtf8(link.string());
    TestPort(typed);
    user.ExpectMessageBox(u"No Comm activity found", IDOK, u"", MB_OK);
    device->setup(nullptr);
    EXPECT_TRUE(LastBoxInformsOnly());
    EXPECT_EQ(app.GetProfileString(u"Serial Ports", u"COM17", u""), u"")
        << "a test keeps no number for the line";
    user.RunDialog(kFleetwoodDlgTemplate, [typed](CDialog& d) {
        d.GetDlgItemAs<CComboBox>(4092)->UserEditText(typed);
        d.ClickButton(IDOK);
    });
    device->setup(nullptr);
    ASSERT_EQ(device->port, 17);
    EXPECT_EQ(SerialDevicePath(17), link.string());

    // Used: the base station on the line is started.
    grouptest::StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    grouptest::StandInWindow window(&q);
    EXPECT_GT(device->BeginInWindow(&window, 400), 0);
    EXPECT_EQ(one.Receive(2), "GA");
    device->endass();

    // Kept through a save and a load of the analysis (a group analysis, whose file carries
    // the device).
    NamedGroup({u"Ann"}, {0});
    const std::u16string file = base::fromUtf8((configDir / "keypads.qzn").string());
    ASSERT_TRUE(theCurrentDoc->OnSaveDocument(file));
    Use(new directentry());
    ASSERT_TRUE(theCurrentDoc->OnOpenDocument(file));
    auto* back = dynamic_cast<fleetwood*>(theAnalysis->grpsettings);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->port, 17);
    // Kept by the settings file, which the next run of the program reads.
    platform::Settings settings(app.GetSettings().File());
    EXPECT_EQ(settings.GetString(u"Serial Ports", u"COM17", u""), typed);
    user.RunDialog(kFleetwoodDlgTemplate, [typed](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(4092), typed);
        d.EndDialog(IDCANCEL);
    });
    back->setup(nullptr);
    EXPECT_TRUE(user.Done());
}

TEST_F(BaseStationSetup, TestPortTellsWhatTheLineDoes) {
    {
        // The base station sends once the port is set up (raw, no echo), and again until the
        // test is over: what arrives before the port's purge is thrown away.
        std::atomic<bool> over{false};
        std::thread station([&] {
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!over && std::chrono::steady_clock::now() < deadline) {
                pollfd p{two.Master(), 0, 0};
                ::poll(&p, 1, 20);
                if (!(two.MasterSettings().c_lflag & ECHO)) two.Send("\n");
            }
        });
        TestPort(u"COM2");
        user.ExpectMessageBox(u"Comm activity found", IDOK, u"", MB_OK);
        device->setup(nullptr);
        EXPECT_TRUE(LastBoxInformsOnly());
        over = true;
        station.join();
    }

    TestPort(base::fromUtf8(ten.Path()));
    user.ExpectMessageBox(u"No Comm activity found", IDOK, u"", MB_OK);
    device->setup(nullptr);
    EXPECT_TRUE(LastBoxInformsOnly());

    // Another program takes port 2 while the dialog is open: the test cannot open it.
    user.RunDialog(kFleetwoodDlgTemplate, [this](CDialog& d) {
        d.GetDlgItemAs<CComboBox>(4092)->UserEditText(u"Comm 2");
        int holder = ::open(two.Path().c_str(), O_RDWR | O_NOCTTY);
        ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
        d.ClickButton(32807);
        ::close(holder);
        d.EndDialog(IDCANCEL);
    });
    user.ExpectMessageBox(
        u"error opening comm port " + base::fromUtf8(two.Path()) + u": the line is in use", IDOK);
    device->setup(nullptr);

    // The port is closed after every test: it opens again at once.
    platform::SerialPort again;
    EXPECT_TRUE(again.Open(ten.Path()));
    EXPECT_EQ(ten.Drain(100), "") << "a test sends nothing";
}

// A line that does not open is named with why, alike when a question starts and at Test Port.
TEST_F(BaseStationSetup, ALineThatDoesNotOpenIsNamedWithWhy) {
    const bool canRefuse = Unprivileged().Active();
    PtyPair held, locked;
    ASSERT_TRUE(held.Ok() && locked.Ok());
    const int holder = ::open(held.Path().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    ASSERT_EQ(::chmod(locked.Path().c_str(), 0), 0);
    struct Case {
        std::u16string path;
        bool unprivileged; // opened as a user without privileges would open it
        const char16_t* why;
    };
    const Case cases[] = {
        {u"/nonexistent/ttyUSB9", false, u"there is no such device"},
        {base::fromUtf8(locked.Path()), true, u"permission was denied"},
        {base::fromUtf8(held.Path()), false, u"the line is in use"},
        {ttyS0, false, u"it is not a serial line"}, // a plain file stands in for its node
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(base::toUtf8(c.path));
        if (c.unprivileged && !canRefuse) continue;
        const std::u16string told = u"error opening comm port " + c.path + u": " + c.why;
        app.WriteProfileString(u"Serial Ports", u"COM3", c.path);
        device->port = 3;
        user.ExpectMessageBox(told, IDOK);
        {
            std::optional<Unprivileged> as;
            if (c.unprivileged) as.emplace();
            EXPECT_FALSE(device->ReadyToAsk());
        }
        EXPECT_TRUE(user.Done());

        user.RunDialog(kFleetwoodDlgTemplate, [&c](CDialog& d) {
            d.GetDlgItemAs<CComboBox>(4092)->UserEditText(c.path);
            std::optional<Unprivileged> as;
            if (c.unprivileged) as.emplace();
            d.ClickButton(32807);
            as.reset();
            d.EndDialog(IDCANCEL);
        });
        user.ExpectMessageBox(told, IDOK);
        device->setup(nullptr);
        EXPECT_TRUE(user.Done());
    }
    ::close(holder);

    // A number that stands for no line here is named as the number.
    device->port = 7;
    user.ExpectMessageBox(u"error opening comm port COM7: there is no such device", IDOK);
    EXPECT_FALSE(device->ReadyToAsk());
    EXPECT_TRUE(user.Done());
    if (!canRefuse) GTEST_SKIP() << "permission row not run: " << Unprivileged::kWhyNot;
}

TEST_F(BaseStationSetup, FewerBoxesDropTheirAssignmentsInEveryGroupSet) {
    namedgroup* named = NamedGroup({u"Ann", u"Bob", u"Cy"}, {2, -1, 0, 1, 1});
    anongroup* anon = AnonGroup(3, {0, 1, 2});
    theCurrentDoc->SetModifiedFlag(false);
    user.RunDialog(kFleetwoodDlgTemplate, [](CDialog& d) { Fill(d, {{110, u"2"}}); });
    device->setup(nullptr);
    EXPECT_EQ(device->members, 2);
    EXPECT_EQ(intsOf(named->devmap), (std::vector<int>{2, -1}));
    EXPECT_EQ(intsOf(anon->devmap), (std::vector<int>{0, 1}));
    EXPECT_TRUE(Modified());

    // The same count again drops what was assigned past it meanwhile.
    named->devmap.add(0);
    theCurrentDoc->SetModifiedFlag(false);
    user.RunDialog(kFleetwoodDlgTemplate, [](CDialog& d) { d.ClickButton(IDOK); });
    device->setup(nullptr);
    EXPECT_EQ(intsOf(named->devmap), (std::vector<int>{2, -1}));
    EXPECT_TRUE(Modified());
}

TEST_F(BaseStationSetup, TheMethodDialogsSetupOpensTheDevicesOwn) {
    user.RunDialog(IDD_GROUP_INPUT_METHOD,
                   [](CDialog& d) {
                       d.ClickButton(110);
                       d.ClickButton(IDOK);
                   })
        .RunDialog(kFleetwoodDlgTemplate, [](CDialog& d) { Fill(d, {{110, u"7"}}); });
    SelGrpMethodDlg method(theMainFrame);
    EXPECT_EQ(method.DoModal(), IDOK);
    EXPECT_EQ(device->members, 7);
    EXPECT_TRUE(user.Done());
}

} // namespace
