// Which device a port name "COM n" stands for: a settings entry when the user gave one,
// otherwise the n-th serial device of the machine.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/serial/SerialLines.h"

namespace platform {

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
