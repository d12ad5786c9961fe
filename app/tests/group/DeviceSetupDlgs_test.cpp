// The devices' set-up dialogs as a user fills them in: what they show, what OK keeps and how
// typed numbers are bounded; the base station's port list and port test over pseudo-terminals.
#include "app/group/DeviceSetupDlgs.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/group/GroupSetupDlgs.h"
#include "app/group/fleetwood.h"
#include "app/group/networkentry.h"
#include "app/group/replyps.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CQzn60Doc.h"
#include "app/tests/group/GroupTestSupport.h"
#include "base/format.h"
#include "base/text.h"
#include "platform/core/CComboBox.h"
#include "platform/core/CListBox.h"
#include "platform/core/WinConst.h"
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

TEST_F(DeviceSetup, ReceiverOffersTwoPorts) {
    auto* device = Use(new replyps());
    device->port = 2;
    device->members = 9;
    device->anonymous = true;
    user.RunDialog(kReplyPSDlgTemplate, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"Setup ReplyPS Interface");
        EXPECT_EQ(entriesOf(d), (std::vector<std::u16string>{u"Comm 1", u"Comm 2"}));
        EXPECT_EQ(selectedEntry(d), u"Comm 2");
        EXPECT_EQ(d.GetDlgItemText(110), u"9");
        EXPECT_EQ(d.IsDlgButtonChecked(102), 1);
        EXPECT_EQ(d.GetDlgItemText(128), u"5");
        d.GetDlgItemAs<CComboBox>(4092)->UserSelect(0);
        d.CheckDlgButton(102, 0);
        d.ClickButton(IDOK);
    });
    device->setup(nullptr);
    EXPECT_EQ(device->port, 1);
    EXPECT_FALSE(device->anonymous);
    EXPECT_EQ(device->members, 9);

    // A stored port the list does not offer stays when nothing is chosen.
    device->port = 7;
    user.RunDialog(kReplyPSDlgTemplate, [](CDialog& d) {
        EXPECT_EQ(selectedEntry(d), u"");
        d.ClickButton(IDOK);
    });
    device->setup(nullptr);
    EXPECT_EQ(device->port, 7);
}

class BaseStationSetup : public DeviceSetup {
protected:
    BaseStationSetup() {
        EXPECT_TRUE(one.Ok() && ten.Ok() && two.Ok());
        for (int n = 1; n <= 16; ++n)
            app.WriteProfileString(u"Serial Ports", base::format(u"COM%d", n), u"/nonexistent");
        app.WriteProfileString(u"Serial Ports", u"COM2", base::fromUtf8(two.Path()));
        app.WriteProfileString(u"Serial Ports", u"COM10", base::fromUtf8(ten.Path()));
        device = Use(new fleetwood());
        device->tickDeadlineMs = 300;
    }
    void TestPort(const char16_t* entry) {
        user.RunDialog(kFleetwoodDlgTemplate, [entry](CDialog& d) {
            auto* list = d.GetDlgItemAs<CComboBox>(4092);
            list->UserSelect(list->FindStringExact(-1, entry));
            d.ClickButton(32807);
            d.EndDialog(IDCANCEL);
        });
    }

    PtyPair one, ten, two;
    fleetwood* device;
};

TEST_F(BaseStationSetup, PortsThatOpenAreListedAsText) {
    // Port 1 is absent: the list's own search takes the first entry starting "Comm 1".
    user.RunDialog(kFleetwoodDlgTemplate, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"Setup Fleetwood Interface");
        EXPECT_EQ(entriesOf(d), (std::vector<std::u16string>{u"Comm 10", u"Comm 2"}));
        EXPECT_EQ(selectedEntry(d), u"Comm 10");
        EXPECT_EQ(d.GetDlgItemText(110), u"20");
        d.ClickButton(IDOK);
    });
    device->setup(nullptr);
    EXPECT_EQ(device->port, 10);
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
        TestPort(u"Comm 2");
        user.ExpectMessageBox(u"Comm activity found", IDOK);
        device->setup(nullptr);
        over = true;
        station.join();
    }

    TestPort(u"Comm 10");
    user.ExpectMessageBox(u"No Comm activity found", IDOK);
    device->setup(nullptr);

    // Another program takes port 2 while the dialog is open: the test cannot open it.
    user.RunDialog(kFleetwoodDlgTemplate, [this](CDialog& d) {
        auto* list = d.GetDlgItemAs<CComboBox>(4092);
        list->UserSelect(list->FindStringExact(-1, u"Comm 2"));
        int holder = ::open(two.Path().c_str(), O_RDWR | O_NOCTTY);
        ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
        d.ClickButton(32807);
        ::close(holder);
        d.EndDialog(IDCANCEL);
    });
    user.ExpectMessageBox(u"error opening comm port", IDOK);
    device->setup(nullptr);

    // The port is closed after every test: it opens again at once.
    platform::SerialPort again;
    EXPECT_TRUE(again.Open(ten.Path()));
    EXPECT_EQ(ten.Drain(100), "") << "a test sends nothing";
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
