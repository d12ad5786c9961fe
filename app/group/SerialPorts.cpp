#include "app/group/SerialPorts.h"

#include <algorithm>

#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"
#include "platform/core/CWinApp.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/SerialPort.h"

namespace {

constexpr int kProbedPorts = 16;
constexpr std::u16string_view kEntryPrefix = u"Comm ";

} // namespace

namespace {

std::string devicePath(int n, const platform::PortMap& machine) {
    CWinApp* app = AfxGetApp();
    std::u16string entry = base::format(u"COM%d", n);
    std::u16string set = app ? app->GetProfileString(u"Serial Ports", entry, u"") : u"";
    if (!set.empty()) return base::toUtf8(set);
    return machine.PathFor(n);
}

} // namespace

std::string SerialDevicePath(int n) {
    return devicePath(n, platform::PortMap());
}

std::vector<std::u16string> OpenablePortEntries() {
    std::vector<std::u16string> entries;
    platform::PortMap machine;
    for (int n = 1; n <= kProbedPorts; ++n) {
        std::string path = devicePath(n, machine);
        if (!path.empty() && platform::ProbePort(path))
            entries.push_back(base::format(u"Comm %d", n));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

int PortOfEntry(std::u16string_view entry) {
    if (entry.size() <= kEntryPrefix.size()) return 0;
    long long n = base::parseInteger(entry.substr(kEntryPrefix.size()));
    return n > 0 && n <= 255 ? static_cast<int>(n) : 0;
}
