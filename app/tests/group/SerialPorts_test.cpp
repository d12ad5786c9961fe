// Which device a stored port number stands for, and the number a line chosen by its path is
// kept under, on a machine laid out in a folder.
#include "app/group/SerialPorts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tests/group/FakeMachine.h"
#include "app/tests/group/GroupTestSupport.h"
#include "base/format.h"
#include "base/text.h"
#include "platform/core/Settings.h"

namespace {

class SerialPortsTest : public grouptest::GroupTest {
protected:
    // The "Serial Ports" entries as the settings file holds them now.
    std::u16string Stored(int n) {
        platform::Settings file(app.GetSettings().File());
        return file.GetString(u"Serial Ports", base::format(u"COM%d", n), u"");
    }

    grouptest::FakeMachine machine;
};

// A stored number keeps the meaning it had: the settings entry, else the machine's n-th
// device; one that stands for nothing here is shown as the number.
TEST_F(SerialPortsTest, StoredNumbersKeepTheirMeaning) {
    const std::u16string s0 = machine.Line("ttyS0");
    const std::u16string usb0 = machine.Line("ttyUSB0");
    app.WriteProfileString(u"Serial Ports", u"COM3", u"/dev/pts/7");
    const struct {
        int n;
        std::u16string text;
    } rows[] = {{1, s0}, {2, usb0}, {3, u"/dev/pts/7"}, {4, u"COM4"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.n);
        EXPECT_EQ(PortText(row.n), row.text);
        EXPECT_EQ(base::fromUtf8(SerialDevicePath(row.n)), row.n == 4 ? u"" : row.text);
    }
    // Numbers typed as the settings and the old dialogs named them.
    const struct {
        const char16_t* text;
        int port;
    } typed[] = {{u"COM2", 2}, {u"com3", 3}, {u" Comm 10 ", 10}, {u"COM4", 4}, {u"", 0}};
    for (const auto& row : typed) {
        SCOPED_TRACE(base::toUtf8(row.text));
        PortChoice choice = PortForText(row.text, 1);
        EXPECT_EQ(choice.port, row.port);
        EXPECT_TRUE(choice.kept);
    }
    EXPECT_EQ(Stored(1), u"") << "naming a number writes nothing";
    // The device a text names, without a number given to it.
    EXPECT_EQ(PathOfText(u" COM2"), base::toUtf8(usb0));
    EXPECT_EQ(PathOfText(u"ttyUSB3"), "/dev/ttyUSB3");
    EXPECT_EQ(PathOfText(u"/tmp//ttyUSB-test"), "/tmp/ttyUSB-test");
    EXPECT_EQ(PathOfText(u""), "");
    EXPECT_EQ(Stored(17), u"");
}

// A line chosen by its path gets a number no old file or device uses, which the settings file
// keeps; the same path finds that number again, and a number that already stands for the path
// stays as it is.
TEST_F(SerialPortsTest, AChosenPathIsKeptUnderANumberOfItsOwn) {
    machine.Line("ttyS0");
    const std::u16string usb0 = machine.Line("ttyUSB0");
    const std::u16string stable = machine.StableName("usb-FTDI_FT232R-if00-port0", "ttyUSB0");

    PortChoice first = PortForText(stable, 1);
    EXPECT_EQ(first.port, 17) << "above the old dialogs' 16 and the machine's 2";
    EXPECT_TRUE(first.kept);
    EXPECT_EQ(first.path, stable);
    EXPECT_EQ(Stored(17), stable);
    EXPECT_EQ(PortText(17), stable);
    EXPECT_EQ(PortForText(u"  " + stable + u" ", 1).port, 17);
    EXPECT_EQ(PortForText(stable, 17).port, 17);

    // Port 2 is the machine's second device: chosen again it stays 2, with nothing written.
    EXPECT_EQ(PortForText(usb0, 2).port, 2);
    EXPECT_EQ(Stored(18), u"");
    // A bare name is a device under /dev.
    PortChoice bare = PortForText(u"ttyUSB5", 1);
    EXPECT_EQ(bare.port, 18);
    EXPECT_EQ(Stored(18), u"/dev/ttyUSB5");
    EXPECT_EQ(PortForText(u"/dev/./ttyUSB5", 1).port, 18);
}

// With more devices than the old dialogs offered, new numbers start above the last device.
TEST_F(SerialPortsTest, NewNumbersStartAboveTheMachinesDevices) {
    for (int i = 0; i < 20; ++i)
        machine.Line("ttyUSB" + std::to_string(i));
    EXPECT_EQ(PortForText(u"/tmp/ttyUSB-test", 1).port, 21);
    EXPECT_EQ(SerialDevicePath(20), base::toUtf8(PortText(20)));
}

// The lines the dialogs offer: each path, then the stable names that lead to it.
TEST_F(SerialPortsTest, LinesAreOfferedWithTheirStableNames) {
    const std::u16string s0 = machine.Line("ttyS0");
    const std::u16string acm = machine.Line("ttyACM0");
    const std::u16string usb = machine.Line("ttyUSB0");
    const std::u16string stable = machine.StableName("usb-Prolific_PL2303-if00-port0", "ttyUSB0");
    EXPECT_EQ(SerialLineEntries(), (std::vector<std::u16string>{s0, usb, stable, acm}));
}

// With every number up to the last taken, a new line gets none, and says so.
TEST_F(SerialPortsTest, WhenNoNumberIsLeftNoneIsGiven) {
    std::string text = "[Serial Ports]\n";
    for (int n = 17; n <= 255; ++n)
        text += "COM" + std::to_string(n) + "=/dev/line" + std::to_string(n) + "\n";
    app.GetSettings().Parse(text);
    PortChoice choice = PortForText(u"/dev/ttyUSB3", 1);
    EXPECT_EQ(choice.port, 0);
    EXPECT_FALSE(choice.kept);
    EXPECT_EQ(PortForText(u"/dev/line200", 1).port, 200) << "a line that has one keeps it";
}

// A settings file the program could not read keeps a new number for this run only, and says
// so.
TEST_F(SerialPortsTest, ANumberTheSettingsFileCannotKeepIsTold) {
    const std::filesystem::path folder = configDir / "unreadable.ini";
    std::filesystem::create_directories(folder);
    app.SetSettingsFile(folder);
    PortChoice choice = PortForText(u"/dev/ttyUSB3", 1);
    EXPECT_EQ(choice.port, 17);
    EXPECT_FALSE(choice.kept);
    EXPECT_EQ(SerialDevicePath(17), "/dev/ttyUSB3") << "used until the program ends";
}

} // namespace
