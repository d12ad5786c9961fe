// Line settings of a serial port and the text form the program builds them from
// ("COM1: 9600,N,8,1").
#pragma once

#include <optional>
#include <string_view>

namespace platform {

struct LineSettings {
    int baud = 9600;
    char parity = 'N'; // N none, E even, O odd, M mark, S space
    int dataBits = 8;  // 5 to 8
    int stopBits = 1;  // 1 or 2
    // Output waits for CTS and RTS follows the receive buffer (hardware handshake).
    bool hardwareFlow = false;

    bool operator==(const LineSettings&) const = default;
};

// "baud,parity,data bits,stop bits", optionally after the port's name and a colon
// ("COM2: 19200,N,8,1"); blanks around the parts are allowed, parity in either case. Nothing
// for any other text, an unsupported baud rate, or data and stop bits out of range.
std::optional<LineSettings> ParseLineSettings(std::string_view text);

// Whether termios offers the rate.
bool IsSupportedBaud(int baud);

} // namespace platform
