/*
 * Translates between port numbers, device paths and the text of the set-up dialogs. A number
 * becomes a path through its settings entry or else the machine's device map; text becomes a
 * number first if it reads as one, and otherwise a normalised path that is matched against the
 * numbers. Settings and devices are looked up afresh on each call, under the root that
 * SetSerialRoot last set. PortForText alone writes an entry.
 */
#include "app/group/SerialPorts.h"

#include <algorithm>
#include <optional>

#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"
#include "platform/core/CWinApp.h"
#include "platform/serial/PortMap.h"

namespace {

constexpr std::u16string_view kSection = u"Serial Ports";
// Ports are numbered up to this; the old set-up dialogs offered 1 to 16.
constexpr int kLastPort = 255;
constexpr int kOldDialogPorts = 16;

std::filesystem::path& serialRoot() {
    // Built at first use, so it does not depend on the order in which other static objects are set
    // up.
    static std::filesystem::path root = "/";
    return root;
}

std::vector<std::string> machineDevices() {
    const std::filesystem::path& root = serialRoot();
    return platform::SerialDevices(root / "sys" / "class" / "tty", root / "dev");
}

std::u16string entryName(int n) {
    return base::format(u"COM%d", n);
}

std::u16string settingFor(int n) {
    CWinApp* app = AfxGetApp();
    return app ? app->GetProfileString(kSection, entryName(n), u"") : u"";
}

std::string devicePath(int n, const platform::PortMap& machine) {
    std::u16string set = settingFor(n);
    // The entry wins over the machine's map and is returned as it stands, not normalised.
    if (!set.empty()) return base::toUtf8(set);
    return machine.PathFor(n);
}

std::u16string_view trimmed(std::u16string_view text) {
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t'))
        text.remove_suffix(1);
    return text;
}

bool startsNoCase(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char16_t c = text[i];
        // Folds only the text, so the prefix must be given in upper case.
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
        if (c != prefix[i]) return false;
    }
    return true;
}

// "COMn" as the settings name ports, "Comm n" as the old dialogs listed them.
std::optional<int> portNumber(std::u16string_view text) {
    std::u16string_view digits;
    // Tested before "COM", which "COMM 3" also starts with; the rest would then be "M 3" and be
    // refused.
    if (startsNoCase(text, u"COMM "))
        digits = text.substr(5);
    else if (startsNoCase(text, u"COM"))
        digits = text.substr(3);
    else
        return std::nullopt;
    // Refuses a sign before the number: "COM+3" is no port and goes on to be read as a path.
    if (digits.empty() || digits.front() < u'0' || digits.front() > u'9') return std::nullopt;
    std::size_t end = 0;
    long long n = base::parseInteger(digits, &end);
    if (end != digits.size() || n < 1 || n > kLastPort) return std::nullopt;
    return static_cast<int>(n);
}

std::string normalPath(std::u16string_view text) {
    std::filesystem::path path(base::toUtf8(text));
    if (!path.has_root_directory()) path = std::filesystem::path("/dev") / path;
    // Works on the text alone: "ttyUSB0" gives "/dev/ttyUSB0", but a link and the device it leads
    // to stay two different paths.
    return path.lexically_normal().string();
}

// The lowest port whose settings entry names the path.
int settingNaming(const std::string& path) {
    // The path must not be empty, since a missing entry reads as empty and would match.
    for (int n = 1; n <= kLastPort; ++n)
        if (base::toUtf8(settingFor(n)) == path) return n;
    return 0;
}

// A number no entry takes and no device of the machine stands for, above the old dialogs'.
int freeNumber() {
    // With 3 devices the search starts at 17, with 20 at 21; from 255 devices on it finds nothing.
    int first = std::max<int>(kOldDialogPorts, static_cast<int>(machineDevices().size())) + 1;
    for (int n = first; n <= kLastPort; ++n)
        if (settingFor(n).empty()) return n;
    return 0;
}

} // namespace

void SetSerialRoot(std::filesystem::path root) {
    serialRoot() = std::move(root);
}

std::string SerialDevicePath(int n) {
    return devicePath(n, platform::PortMap(machineDevices()));
}

std::vector<std::u16string> SerialLineEntries() {
    std::vector<std::u16string> entries;
    for (const platform::SerialLine& line : platform::SerialLines(serialRoot())) {
        entries.push_back(base::fromUtf8(line.path));
        for (const std::string& name : line.stableNames)
            entries.push_back(base::fromUtf8(name));
    }
    return entries;
}

std::u16string PortText(int n) {
    std::string path = SerialDevicePath(n);
    return path.empty() ? entryName(n) : base::fromUtf8(path);
}

std::string PathOfText(std::u16string_view text) {
    text = trimmed(text);
    if (text.empty()) return {};
    if (std::optional<int> n = portNumber(text)) return SerialDevicePath(*n);
    return normalPath(text);
}

PortChoice PortForText(std::u16string_view text, int current) {
    PortChoice choice;
    text = trimmed(text);
    if (text.empty()) return choice;
    if (std::optional<int> n = portNumber(text)) {
        choice.port = *n;
        choice.path = base::fromUtf8(SerialDevicePath(*n));
        return choice;
    }
    const std::string path = normalPath(text);
    choice.path = base::fromUtf8(path);
    // Asked first so that a port keeps its number when several entries name one path: if 17 and 20
    // both do, a current 20 stays 20.
    if (current > 0 && SerialDevicePath(current) == path) {
        choice.port = current;
    } else if (int n = settingNaming(path)) {
        choice.port = n;
    } else if (int n = freeNumber()) {
        CWinApp* app = AfxGetApp();
        choice.port = n;
        // The number is handed out even when the entry could not be written; kept then tells the
        // caller.
        choice.kept = app && app->WriteProfileString(kSection, entryName(n), choice.path);
    } else {
        choice.kept = false;
    }
    return choice;
}
