// Fonts: the Windows faces the program names mapped to the metric-compatible Liberation faces,
// and LOGFONT turned into a Qt font with the metrics GDI reports.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>

#include "platform/core/GdiObjects.h"

namespace platform::qt {

// The family a face name stands for here: Arial and the Windows interface faces become
// Liberation Sans, Times New Roman Liberation Serif, Courier New and the fixed faces Liberation
// Mono; an empty name follows the pitch and family; other names stay as they are.
QString MapFace(std::u16string_view face, int pitchAndFamily = 0);

// Registers the Windows faces as substitutes, so Qt's own font matching maps them too.
void InstallFontSubstitutions();

// Hashes a text and any view of it alike, so that a table of texts is searched by a view.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view text) const noexcept {
        return std::hash<std::u16string_view>{}(text);
    }
};

// A font and its metrics as a device draws and measures it: pixel-sized, with lfHeight < 0 the
// character height and lfHeight > 0 the cell height, as GDI reads them.
struct DeviceFont {
    QFont font;
    QFontMetrics metrics;
    TEXTMETRIC tm;
    // Advances of texts measured before: tables measure the same texts over and over, and
    // shaping a text costs far more than looking it up.
    std::unordered_map<std::u16string, int, TextHash, std::equal_to<>> advances;
};
const DeviceFont& FontFor(const LOGFONT& lf);
// The text's cell as FontFor's font measures it: its advance and the font's height.
CSize TextCell(std::u16string_view text, const LOGFONT& lf);
// Lets go of the fonts kept for FontFor; before the application object goes.
void ReleaseFonts();

// The interface font of dialogs and bars.
QFont InterfaceFont();

} // namespace platform::qt
