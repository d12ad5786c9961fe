// Which device a port name "COM n" stands for: a settings entry when the user gave one,
// otherwise the n-th serial device of the machine.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace platform {

// The machine's serial devices as paths under dev, in a stable order: the built-in ports
// (ttyS, only those with hardware behind them) by number, then USB adapters (ttyUSB), then
// modems (ttyACM), then any other tty that sysfs ties to a device, by name. sysClassTty is
// the sysfs folder of the tty class; both are parameters so tests can lay out a machine.
std::vector<std::string> SerialDevices(const std::filesystem::path& sysClassTty = "/sys/class/tty",
                                       const std::filesystem::path& dev = "/dev");

class PortMap {
public:
    explicit PortMap(std::vector<std::string> devices = SerialDevices());

    // The device of "COM n", as a settings entry gives it.
    void Set(int n, std::string path);
    // The entry for n, else the n-th device (n from 1); empty when there is neither.
    std::string PathFor(int n) const;

private:
    std::vector<std::string> devices_;
    std::map<int, std::string> entries_;
};

} // namespace platform
