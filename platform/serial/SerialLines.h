// The machine's serial lines, found by looking at the device and sysfs folders, never by
// opening a device: the numbered list "COM n" stands for, and the lines by name for a user to
// choose from.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// The machine's serial devices as paths under dev, in a stable order: the built-in ports
// (ttyS, only those with hardware behind them) by number, then USB adapters (ttyUSB), then
// modems (ttyACM), then any other tty that sysfs ties to a device, by name. sysClassTty is
// the sysfs folder of the tty class; both are parameters so tests can lay out a machine.
std::vector<std::string> SerialDevices(const std::filesystem::path& sysClassTty = "/sys/class/tty",
                                       const std::filesystem::path& dev = "/dev");

struct SerialLine {
    std::string path;                     // root/dev/ttyUSB0
    std::vector<std::string> stableNames; // root/dev/serial/by-id/... links to it, by name
};

// The serial lines under root (the machine's "/", whose dev and sys/class/tty are looked at),
// in SerialDevices' order: the devices sysfs knows whose node is there, and the ttyS, ttyUSB
// and ttyACM nodes of dev that sysfs does not rule out (a ttyS whose UART is missing, a tty
// with no device behind it). Each carries the stable names udev made for it under
// dev/serial/by-id, which stay the same whichever order adapters are plugged in.
std::vector<SerialLine> SerialLines(const std::filesystem::path& root = "/");

} // namespace platform
