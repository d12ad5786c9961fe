/*
 * Finds serial ports from sysfs and the device directory without opening them. SerialDevices lists
 * the ttys sysfs shows a device for; SerialLines keeps those that have a node, adds nodes sysfs
 * does not rule out, and attaches the stable link names. Both sort by family and then by number,
 * so ttyS2 comes before ttyS10. Directory errors go into error codes, so an unreadable or missing
 * directory counts as empty and throws nothing.
 */
#include "platform/serial/SerialLines.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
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
        // "ttyUSB12" becomes family 1, number 12, while "ttyS" or "ttyS1x" falls through to the
        // others. Allowing at most nine digits keeps stol from overflowing, and so from throwing,
        // even where long has 32 bits.
        if (name.compare(0, len, kFamilies[f]) == 0 && startsWithDigits(name, len) &&
            name.size() - len < 10)
            return {f, std::stol(name.substr(len)), name};
    }
    return {3, 0, name};
}

// A built-in port whose driver found no UART reports type 0 (unknown) and cannot be used.
bool hasHardware(const fs::path& entry) {
    std::ifstream type(entry / "type");
    // Only a type that can be read and is 0 excludes a port; a missing or unreadable one counts as
    // hardware.
    if (!type) return true;
    int value = 0;
    return !(type >> value) || value != 0;
}

bool present(const fs::path& p) {
    std::error_code ec;
    // The overload with an error code answers false where the path cannot be examined, instead of
    // throwing.
    return fs::exists(p, ec);
}

bool before(const Candidate& a, const Candidate& b) {
    // The name settles ties, as among the other ttys, which share the number 0.
    return std::tie(a.family, a.number, a.name) < std::tie(b.family, b.number, b.name);
}

// Whether sysfs rules the tty out: it knows the name and finds no device or no UART behind it.
// A name sysfs does not know (no sysfs at all, a node made by hand) is not ruled out.
bool ruledOut(const fs::path& sysClassTty, const Candidate& c) {
    fs::path entry = sysClassTty / c.name;
    // The order matters: a name unknown to sysfs must leave here, or its missing device entry
    // would rule it out below.
    if (!present(entry)) return false;
    if (!present(entry / "device")) return true;
    return c.family == 0 && !hasHardware(entry);
}

// The stable names under byId that lead to each device path, in name order.
std::map<std::string, std::vector<std::string>> stableNames(const fs::path& byId) {
    std::map<std::string, std::vector<std::string>> names;
    std::error_code ec;
    std::vector<fs::path> links;
    for (fs::directory_iterator it(byId, ec), end; !ec && it != end; it.increment(ec))
        links.push_back(it->path());
    // Directory order is unspecified; sorting keeps the names of a device in the same order from
    // run to run.
    std::sort(links.begin(), links.end());
    for (const fs::path& link : links) {
        std::error_code bad;
        fs::path target = fs::read_symlink(link, bad);
        // An entry that is not a symbolic link fails to read and is skipped.
        if (bad) continue;
        // A relative target counts from the link's directory: "../../ttyUSB0" in /dev/serial/by-id
        // normalises to /dev/ttyUSB0, the form SerialLines looks up.
        if (target.is_relative()) target = byId / target;
        names[target.lexically_normal().string()].push_back(link.string());
    }
    return names;
}

} // namespace

std::vector<std::string> SerialDevices(const fs::path& sysClassTty, const fs::path& dev) {
    std::vector<Candidate> found;
    std::error_code ec;
    for (fs::directory_iterator it(sysClassTty, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& entry = it->path();
        std::string name = entry.filename().string();
        // Consoles and pseudo-terminals have no device behind them.
        if (!present(entry / "device")) continue;
        Candidate c = candidate(name);
        if (c.family == 0 && !hasHardware(entry)) continue;
        found.push_back(c);
    }
    std::sort(found.begin(), found.end(), before);
    std::vector<std::string> paths;
    // The paths are only composed here; whether a node exists there is left to the caller.
    for (const Candidate& c : found)
        paths.push_back((dev / c.name).string());
    return paths;
}

std::vector<SerialLine> SerialLines(const fs::path& root) {
    const fs::path dev = root / "dev";
    const fs::path sysClassTty = root / "sys" / "class" / "tty";
    std::set<std::string> names;
    // The set merges ports found both here and in the device directory below.
    for (const std::string& path : SerialDevices(sysClassTty, dev))
        if (present(path)) names.insert(fs::path(path).filename().string());
    std::error_code ec;
    for (fs::directory_iterator it(dev, ec), end; !ec && it != end; it.increment(ec)) {
        Candidate c = candidate(it->path().filename().string());
        // Names outside the three known families are not taken from the device directory, which
        // holds many unrelated nodes; they can come only from sysfs above.
        if (c.family < 3 && !ruledOut(sysClassTty, c)) names.insert(c.name);
    }
    std::vector<Candidate> found;
    // The set is in text order, with ttyS10 before ttyS2, so the numbers are parsed again for the
    // sort.
    for (const std::string& name : names)
        found.push_back(candidate(name));
    std::sort(found.begin(), found.end(), before);

    std::map<std::string, std::vector<std::string>> stable = stableNames(dev / "serial" / "by-id");
    std::vector<SerialLine> lines;
    for (const Candidate& c : found) {
        // The path must be normalised just as the keys of stable are, or the lookup would miss.
        SerialLine line{(dev / c.name).lexically_normal().string(), {}};
        if (auto it = stable.find(line.path); it != stable.end()) line.stableNames = it->second;
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace platform
