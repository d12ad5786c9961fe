// The machine's serial lines found on a machine laid out in a folder: a dev folder with device
// nodes (plain files and a named pipe stand in for them) and udev's stable names, and sysfs's
// tty class.
#include "platform/serial/SerialLines.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/tests/Scratch.h"
#include "base/tests/Watchdog.h"

namespace {

namespace fs = std::filesystem;

class SerialLinesTest : public ::testing::Test {
protected:
    void Node(const std::string& name) {
        fs::create_directories(dev());
        std::ofstream(dev() / name);
    }
    // A tty in sysfs; with a device behind it, and for built-in ports a UART type.
    void Tty(const std::string& name, bool device, int type = -1) {
        fs::path dir = root.path() / "sys" / "class" / "tty" / name;
        fs::create_directories(dir);
        if (device) fs::create_directories(dir / "device");
        if (type >= 0) std::ofstream(dir / "type") << type << "\n";
    }
    void StableName(const std::string& name, const std::string& target) {
        fs::create_directories(dev() / "serial" / "by-id");
        fs::create_symlink(target, dev() / "serial" / "by-id" / name);
    }
    fs::path dev() const { return root.path() / "dev"; }
    std::string At(const std::string& name) const { return (dev() / name).string(); }
    std::vector<std::string> Paths(const std::vector<platform::SerialLine>& lines) const {
        std::vector<std::string> out;
        for (const auto& line : lines)
            out.push_back(line.path);
        return out;
    }

    const testsupport::TempFolder root{"serial-lines"};
};

// Built-in ports with a UART, USB adapters, modems and other devices sysfs knows, in that
// order and by number; consoles, a port without a UART, nodes sysfs says have no device and
// devices without a node are left out.
TEST_F(SerialLinesTest, TheMachinesLinesInPortOrder) {
    for (const char* name : {"ttyS0", "ttyS1", "ttyS2", "ttyS10", "ttyUSB1", "ttyUSB0", "ttyACM0",
                             "ttyAMA0", "tty0", "console", "ttyprintk", "ttyS3", "null"})
        Node(name);
    Tty("ttyS0", true, 4);
    Tty("ttyS1", true, 0); // no UART behind it
    Tty("ttyS3", false);   // a tty sysfs ties to no device
    Tty("ttyS10", true, 4);
    Tty("ttyUSB0", true);
    Tty("ttyAMA0", true);
    Tty("rfcomm0", true); // no node
    Tty("tty0", false);
    // ttyS2, ttyUSB1 and ttyACM0 are nodes sysfs does not know: nothing rules them out.
    EXPECT_EQ(Paths(platform::SerialLines(root.path())),
              (std::vector<std::string>{At("ttyS0"), At("ttyS2"), At("ttyS10"), At("ttyUSB0"),
                                        At("ttyUSB1"), At("ttyACM0"), At("ttyAMA0")}));
}

// Without sysfs the nodes of the three families are what there is.
TEST_F(SerialLinesTest, WithoutSysfsTheNodesOfTheFamiliesCount) {
    for (const char* name : {"ttyS0", "ttyUSB0", "ttyACM2", "ttyAMA0", "ttyUSBx", "tty1"})
        Node(name);
    EXPECT_EQ(Paths(platform::SerialLines(root.path())),
              (std::vector<std::string>{At("ttyS0"), At("ttyUSB0"), At("ttyACM2")}));
    EXPECT_TRUE(platform::SerialLines(root.path() / "nowhere").empty());
}

// udev's names that stay the same whichever order adapters are plugged in go with the line
// they lead to, in name order; a name whose line is gone goes with none.
TEST_F(SerialLinesTest, StableNamesGoWithTheirLines) {
    Node("ttyUSB0");
    Node("ttyUSB1");
    Node("ttyACM0");
    StableName("usb-FTDI_FT232R_USB_UART_A6008isP-if00-port0", "../../ttyUSB1");
    StableName("usb-Arduino_Uno_7563331-if00", "../../ttyACM0");
    StableName("usb-Arduino_Uno_7563331-if01", "../../ttyACM0");
    StableName("usb-Gone_Adapter-if00-port0", "../../ttyUSB7");
    std::vector<platform::SerialLine> lines = platform::SerialLines(root.path());
    ASSERT_EQ(lines.size(), 3u);
    const fs::path byId = dev() / "serial" / "by-id";
    EXPECT_TRUE(lines[0].stableNames.empty());
    EXPECT_EQ(lines[1].stableNames,
              (std::vector<std::string>{(byId / "usb-FTDI_FT232R_USB_UART_A6008isP-if00-port0")}));
    EXPECT_EQ(lines[2].stableNames,
              (std::vector<std::string>{(byId / "usb-Arduino_Uno_7563331-if00"),
                                        (byId / "usb-Arduino_Uno_7563331-if01")}));
}

// Listing looks at names only: a node that would hold whoever opens it (here a named pipe,
// whose open waits for a writer) is listed at once.
TEST_F(SerialLinesTest, ListingOpensNoDevice) {
    const testsupport::Watchdog watchdog(30, "listing the serial lines opened a device");
    fs::create_directories(dev());
    ASSERT_EQ(::mkfifo(At("ttyUSB0").c_str(), 0666), 0);
    StableName("usb-Held-if00-port0", "../../ttyUSB0");
    EXPECT_EQ(Paths(platform::SerialLines(root.path())), (std::vector<std::string>{At("ttyUSB0")}));
}

} // namespace
