// The states the clipboard may be in when the user pastes, as other programs leave it, and the
// text a box takes from each: the tests that paste into the program's boxes share them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QtCore/QBuffer>
#include <QtGui/QImage>

#include "platform/qt/QtTesting.h"

namespace programtest {

struct ClipboardState {
    const char* name;
    std::optional<platform::qt::testing::ClipboardOffer> clipboard;
    std::optional<platform::qt::testing::ClipboardOffer> selection; // X's primary selection
    std::u16string text;     // what a paste of the clipboard gives a box
    std::u16string selected; // what a middle click gives it where there is a primary selection
};

// A picture's PNG bytes.
inline std::string PngBytes() {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Ten megabytes of text on one line.
inline const std::string& TenMegabytes() {
    static const std::string text = [] {
        std::string out;
        while (out.size() < 10'000'000)
            out += "abcdefghij";
        return out;
    }();
    return text;
}

inline std::vector<ClipboardState> ClipboardStates() {
    using namespace std::string_literals;
    const std::string big = TenMegabytes();
    return {
        {"nothing", std::nullopt, std::nullopt, u"", u""},
        {"held with nothing in it", platform::qt::testing::ClipboardOffer{}, std::nullopt, u"",
         u""},
        {"plain text", {{{"text/plain", "0.25"}}}, std::nullopt, u"0.25", u""},
        {"10 MB of text",
         {{{"text/plain", big}}},
         std::nullopt,
         std::u16string(big.begin(), big.end()),
         u""},
        {"two lines", {{{"text/plain", "0.5\r\nmore\n"}}}, std::nullopt, u"0.5\r\nmore\n", u""},
        {"text with a NUL", {{{"text/plain", "0.5\0junk"s}}}, std::nullopt, u"0.5", u""},
        // Each byte that is no UTF-8 reads as the replacement character.
        {"text not valid UTF-8",
         {{{"text/plain", "\xff\xfe\x37\xc3"}}},
         std::nullopt,
         u"\uFFFD\uFFFD7\uFFFD",
         u""},
        {"only a picture", {{{"image/png", PngBytes()}}}, std::nullopt, u"", u""},
        {"only HTML", {{{"text/html", "<b>0.5</b>"}}}, std::nullopt, u"", u""},
        {"the primary selection only", std::nullopt, {{{"text/plain", "0.75"}}}, u"", u"0.75"},
    };
}

// Puts the clipboard and the primary selection in the state.
inline void SetClipboardState(const ClipboardState& state) {
    platform::qt::testing::SetClipboard(state.clipboard);
    platform::qt::testing::SetClipboard(state.selection, true);
}

} // namespace programtest
