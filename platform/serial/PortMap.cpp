/*
 * Looks a number up in the entries first and then in the device list fixed at construction, where
 * COM 1 is index 0.
 */
#include "platform/serial/PortMap.h"

namespace platform {

PortMap::PortMap(std::vector<std::string> devices) : devices_(std::move(devices)) {}

void PortMap::Set(int n, std::string path) {
    entries_[n] = std::move(path);
}

std::string PortMap::PathFor(int n) const {
    // An entry wins even when its path is empty.
    if (auto it = entries_.find(n); it != entries_.end()) return it->second;
    if (n < 1 || static_cast<std::size_t>(n) > devices_.size()) return {};
    return devices_[static_cast<std::size_t>(n) - 1];
}

} // namespace platform
