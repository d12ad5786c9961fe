#include "platform/serial/PortMap.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>
#include <tuple>

namespace platform {

namespace {

namespace fs = std::filesystem;

struct Candidate {
    int family; // 0 ttyS, 1 ttyUSB, 2 ttyACM, 3 others
    long number;
    std::string name;
};

bool startsWithDigits(const std::string& name, std::size_t from) {
    return from < name.size() && std::all_of(name.begin() + static_cast<long>(from), name.end(),
                                             [](unsigned char c) { return std::isdigit(c) != 0; });
}

Candidate candidate(const std::string& name) {
    static const char* const kFamilies[] = {"ttyS", "ttyUSB", "ttyACM"};
    for (int f = 0; f < 3; ++f) {
        std::size_t len = std::char_traits<char>::length(kFamilies[f]);
        if (name.compare(0, len, kFamilies[f]) == 0 && startsWithDigits(name, len) &&
            name.size() - len < 10)
            return {f, std::stol(name.substr(len)), name};
    }
    return {3, 0, name};
}

// A built-in port whose driver found no UART reports type 0 (unknown) and cannot be used.
bool hasHardware(const fs::path& entry) {
    std::ifstream type(entry / "type");
    if (!type) return true;
    int value = 0;
    return !(type >> value) || value != 0;
}

} // namespace

std::vector<std::string> SerialDevices(const fs::path& sysClassTty, const fs::path& dev) {
    std::vector<Candidate> found;
    std::error_code ec;
    for (fs::directory_iterator it(sysClassTty, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& entry = it->path();
        std::string name = entry.filename().string();
        // Consoles and pseudo-terminals have no device behind them.
        std::error_code missing;
        if (!fs::exists(entry / "device", missing)) continue;
        Candidate c = candidate(name);
        if (c.family == 0 && !hasHardware(entry)) continue;
        found.push_back(c);
    }
    std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(a.family, a.number, a.name) < std::tie(b.family, b.number, b.name);
    });
    std::vector<std::string> paths;
    for (const Candidate& c : found)
        paths.push_back((dev / c.name).string());
    return paths;
}

PortMap::PortMap(std::vector<std::string> devices) : devices_(std::move(devices)) {}

void PortMap::Set(int n, std::string path) {
    entries_[n] = std::move(path);
}

std::string PortMap::PathFor(int n) const {
    if (auto it = entries_.find(n); it != entries_.end()) return it->second;
    if (n < 1 || static_cast<std::size_t>(n) > devices_.size()) return {};
    return devices_[static_cast<std::size_t>(n) - 1];
}

} // namespace platform
