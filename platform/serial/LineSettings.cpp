/*
 * Turns the text form of line settings into a LineSettings by cutting it at the commas from left
 * to right. A port name in front is dropped first, then the four parts are taken and checked
 * together, so one bad part refuses the whole text and no partly filled result gets out.
 */
#include "platform/serial/LineSettings.h"

#include <array>
#include <cctype>
#include <charconv>

namespace platform {

namespace {

// Rates are matched exactly, so one between two entries, such as 14400, is refused.
constexpr std::array kBauds{50,     75,     110,    134,    150,    200,   300,   600,
                            1200,   1800,   2400,   4800,   9600,   19200, 38400, 57600,
                            115200, 230400, 460800, 500000, 576000, 921600};

std::string_view trim(std::string_view s) {
    // The cast matters: isspace is undefined for a negative char.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// The part up to the next comma (all of s when there is none), trimmed; s loses it and the
// comma.
std::string_view nextPart(std::string_view& s) {
    std::size_t comma = s.find(',');
    // From "9600,N,8,1" this takes "9600" and leaves "N,8,1" in s.
    std::string_view part = s.substr(0, comma);
    s = comma == std::string_view::npos ? std::string_view() : s.substr(comma + 1);
    return trim(part);
}

std::optional<int> number(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must fill the whole part: "8x" stops early and is refused, as are an empty part
    // and a value too large for int.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// Drops a leading "COMn:" (any case).
std::string_view withoutPortName(std::string_view s) {
    s = trim(s);
    std::size_t colon = s.find(':');
    if (colon == std::string_view::npos) return s;
    std::string_view name = s.substr(0, colon);
    // The shortest name that fits is "COM" and one digit. A prefix that does not fit stays in the
    // text, so "LPT1: 9600,N,8,1" later fails as a baud rate.
    if (name.size() < 4) return s;
    for (std::size_t i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != "COM"[i]) return s;
    if (!number(name.substr(3))) return s;
    return s.substr(colon + 1);
}

} // namespace

bool IsSupportedBaud(int baud) {
    for (int b : kBauds)
        if (b == baud) return true;
    return false;
}

std::optional<LineSettings> ParseLineSettings(std::string_view text) {
    std::string_view rest = withoutPortName(text);
    // These calls must keep this order, as each one takes its part off the front of rest.
    std::optional<int> baud = number(nextPart(rest));
    std::string_view parity = nextPart(rest);
    std::optional<int> data = number(nextPart(rest));
    std::optional<int> stop = number(nextPart(rest));
    // A fifth part, as in "9600,N,8,1,x", is still in rest here; a missing one fails as an empty
    // number or parity.
    if (!rest.empty() || !baud || !data || !stop || parity.size() != 1) return std::nullopt;
    LineSettings line;
    line.parity = static_cast<char>(std::toupper(static_cast<unsigned char>(parity[0])));
    if (std::string_view("NEOMS").find(line.parity) == std::string_view::npos) return std::nullopt;
    if (!IsSupportedBaud(*baud) || *data < 5 || *data > 8 || (*stop != 1 && *stop != 2))
        return std::nullopt;
    line.baud = *baud;
    line.dataBits = *data;
    line.stopBits = *stop;
    return line;
}

} // namespace platform
