#include "app/group/KeypadLine.h"

#include <cerrno>

#include "base/format.h"
#include "base/replacefile.h"
#include "base/text.h"
#include "platform/serial/LineSettings.h"

KeypadLine::KeypadLine(std::unique_ptr<platform::SerialPort> port) : worker_(std::move(port)) {}

// The token goes first, so that nothing the worker still posts reaches the device.
KeypadLine::~KeypadLine() {
    alive_.reset();
}

std::unique_ptr<platform::SerialPort> OpenKeypadPort(const std::string& path, const char* settings,
                                                     bool hardwareFlow, bool strict, int* error) {
    int ignored = 0;
    if (!error) error = &ignored;
    *error = path.empty() ? ENODEV : 0;
    if (path.empty()) return nullptr;
    auto port = std::make_unique<platform::SerialPort>();
    if (!port->Open(path)) {
        *error = port->LastError();
        return nullptr;
    }
    std::string text = settings;
    std::optional<platform::LineSettings> line = platform::ParseLineSettings(text);
    bool set = line.has_value();
    if (line) {
        line->hardwareFlow = hardwareFlow;
        set = port->SetLine(*line);
    }
    set = set && port->GetLine().has_value();
    set = port->PurgeReceive() && set;
    set = port->ClearBreak() && set;
    if (strict && !set) {
        // A settings text that does not parse leaves no error on the port.
        *error = port->LastError() != 0 ? port->LastError() : EINVAL;
        return nullptr;
    }
    return port;
}

std::u16string LineGoneText(const std::string& path) {
    return base::format(u"The keypad line %s is no longer connected.", base::fromUtf8(path));
}

namespace {

// Why a line could not be opened, set up or tested, in the words the file messages use where
// they fit (base::failurereason); nothing when the system's code tells nothing a user could act on.
std::u16string portFailureReason(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENODEV:
    case ENXIO:
        return u"there is no such device";
    case EBUSY:
    case EWOULDBLOCK:
        return u"the line is in use";
    case ENOTTY:
        return u"it is not a serial line";
    // As a line that hangs up while it is used (LineGoneText).
    case EIO:
    case EPIPE:
        return u"the line is not connected";
    case ETIMEDOUT:
        return u"the line did not take what was sent";
    default:
        return base::failurereason(error);
    }
}

} // namespace

std::u16string PortFailedText(std::u16string_view line, int error) {
    std::u16string text = u"error opening comm port";
    if (line.empty()) return text;
    text += u" ";
    text += line;
    const std::u16string reason = portFailureReason(error);
    if (!reason.empty()) text += u": " + reason;
    return text;
}
