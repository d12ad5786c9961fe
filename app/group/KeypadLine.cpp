#include "app/group/KeypadLine.h"

#include "base/format.h"
#include "base/text.h"
#include "platform/serial/LineSettings.h"

KeypadLine::KeypadLine(std::unique_ptr<platform::SerialPort> port) : worker_(std::move(port)) {}

// The token goes first, so that nothing the worker still posts reaches the device.
KeypadLine::~KeypadLine() {
    alive_.reset();
}

std::unique_ptr<platform::SerialPort> OpenKeypadPort(const std::string& path, const char* settings,
                                                     bool hardwareFlow, bool strict) {
    auto port = std::make_unique<platform::SerialPort>();
    if (path.empty() || !port->Open(path)) return nullptr;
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
    if (strict && !set) return nullptr;
    return port;
}

std::u16string LineGoneText(const std::string& path) {
    return base::format(u"The keypad line %s is no longer connected.", base::fromUtf8(path));
}
