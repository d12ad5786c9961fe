/*
 * Builds the Qt font and GDI-style metrics for a LOGFONT once and keeps them for later requests. A
 * request tries the last font, then the cache by key, and only then maps the face and sizes a new
 * font. Text widths are remembered inside the same entry, so they go when it goes. A reference
 * from FontFor holds only until the cache is emptied, by ReleaseFonts or by a new font finding it
 * full.
 */
#include "platform/qt/Fonts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "base/text.h"
#include "platform/core/GdiConst.h"

namespace platform::qt {

namespace {

const QString kSans = QStringLiteral("Liberation Sans");
const QString kSerif = QStringLiteral("Liberation Serif");
const QString kMono = QStringLiteral("Liberation Mono");

struct FaceEntry {
    const char16_t* windows;
    const QString* family;
};

// Names here must be in lower case, because MapFace lowers only the name it is asked for before
// comparing.
const FaceEntry kFaces[] = {
    {u"arial", &kSans},
    {u"helvetica", &kSans},
    {u"helv", &kSans},
    {u"ms shell dlg", &kSans},
    {u"ms shell dlg 2", &kSans},
    {u"ms sans serif", &kSans},
    {u"microsoft sans serif", &kSans},
    {u"tahoma", &kSans},
    {u"segoe ui", &kSans},
    {u"verdana", &kSans},
    {u"system", &kSans},
    {u"times new roman", &kSerif},
    {u"times", &kSerif},
    {u"tms rmn", &kSerif},
    {u"ms serif", &kSerif},
    {u"courier new", &kMono},
    {u"courier", &kMono},
    {u"fixedsys", &kMono},
    {u"terminal", &kMono},
    {u"lucida console", &kMono},
    {u"consolas", &kMono},
};

// Lowers A to Z only, which is enough to match the table's plain ASCII names.
std::u16string Lower(std::u16string_view s) {
    std::u16string out(s);
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return out;
}

// The upper four bits hold the family and the lowest two the pitch. Roman is tested first, so a
// fixed-pitch roman request still gets the serif face.
QString ByFamily(int pitchAndFamily) {
    if ((pitchAndFamily & 0xF0) == FF_ROMAN) return kSerif;
    if ((pitchAndFamily & 0xF0) == FF_MODERN || (pitchAndFamily & 0x3) == FIXED_PITCH) return kMono;
    return kSans;
}

// The em size a cell height asks for: the cell (ascent + descent) of a face is a fixed
// multiple of its em.
double CellPerEm(const QFont& font) {
    // Measured on a copy at 1000 pixels, where rounding to whole pixels hardly affects the ratio.
    // The fallback of 1.0 keeps MakeFont from dividing by zero.
    QFont probe(font);
    probe.setPixelSize(1000);
    QFontMetricsF m(probe);
    double cell = m.ascent() + m.descent();
    return cell > 0 ? cell / 1000.0 : 1.0;
}

QFont MakeFont(const LOGFONT& lf) {
    QFont font(MapFace(lf.lfFaceName, lf.lfPitchAndFamily));
    font.setStyleStrategy(QFont::PreferAntialias);
    int weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp(lf.lfWeight, 1, 1000);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    int height = lf.lfHeight == 0 ? 16 : lf.lfHeight; // the default cell
    // A negative height is the em itself, so -13 gives 13 pixels. A positive one is a cell: 16 at
    // a ratio of 1.15 gives 13.9, rounded to 14. Weight and italic are set earlier because the
    // ratio is measured on this very font.
    int em = height < 0 ? -height : static_cast<int>(std::lround(height / CellPerEm(font)));
    font.setPixelSize(std::max(1, em));
    if (lf.lfWidth > 0) {
        // The stretch is a percentage of the natural width at the final size, so the size must be
        // set first. A width of 6 where the average is 8 gives 75.
        int natural = QFontMetrics(font).averageCharWidth();
        if (natural > 0) font.setStretch(std::clamp(lf.lfWidth * 100 / natural, 1, 4000));
    }
    return font;
}

TEXTMETRIC MakeMetrics(const LOGFONT& lf, const QFont& font, const QFontMetrics& m) {
    TEXTMETRIC tm;
    tm.tmAscent = m.ascent();
    tm.tmDescent = m.descent();
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    // The part of the cell beyond the em: ascent 13 and descent 3 with a 14 pixel font leave 2.
    tm.tmInternalLeading = std::max(0, tm.tmHeight - font.pixelSize());
    tm.tmExternalLeading = std::max(0, m.leading());
    tm.tmAveCharWidth = m.averageCharWidth();
    tm.tmMaxCharWidth = m.maxWidth();
    tm.tmWeight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight;
    tm.tmItalic = lf.lfItalic;
    tm.tmPitchAndFamily = lf.lfPitchAndFamily;
    tm.tmCharSet = lf.lfCharSet;
    return tm;
}

std::u16string Key(const LOGFONT& lf) {
    std::u16string key = lf.lfFaceName;
    for (int v : {lf.lfHeight, lf.lfWidth, lf.lfWeight, int(lf.lfItalic), int(lf.lfUnderline),
                  int(lf.lfStrikeOut), int(lf.lfPitchAndFamily)}) {
        // The bar keeps neighbouring numbers apart; without it, height 1 with width 12 and height
        // 11 with width 2 would both read 112.
        key.push_back(u'|');
        key += base::fromUtf8(std::to_string(v));
    }
    return key;
}

} // namespace

QString MapFace(std::u16string_view face, int pitchAndFamily) {
    if (face.empty()) return ByFamily(pitchAndFamily);
    std::u16string lower = Lower(face);
    for (const FaceEntry& e : kFaces)
        if (lower == e.windows) return *e.family;
    return QString::fromUtf16(face.data(), static_cast<qsizetype>(face.size()));
}

void InstallFontSubstitutions() {
    for (const FaceEntry& e : kFaces) {
        QString name = QString::fromUtf16(e.windows);
        name[0] = name[0].toUpper();
        QFont::insertSubstitution(name, *e.family);
    }
}

// Views draw the same few fonts over and over; building a font and its metrics is slow.
std::map<std::u16string, std::unique_ptr<DeviceFont>>& Cache() {
    static std::map<std::u16string, std::unique_ptr<DeviceFont>> cache;
    return cache;
}

// The font asked for last, which is most often the one asked for next.
struct LastFont {
    LOGFONT lf;
    DeviceFont* font = nullptr;
};
static LastFont& Last() {
    static LastFont last;
    return last;
}

static DeviceFont& MutableFontFor(const LOGFONT& lf) {
    LastFont& last = Last();
    if (last.font && last.lf == lf) return *last.font;
    auto& cache = Cache();
    std::u16string key = Key(lf);
    auto it = cache.find(key);
    if (it == cache.end()) {
        if (cache.size() > 512) {
            // The remembered pointer leads into an entry about to be destroyed, so it is reset
            // before the cache is cleared, as in ReleaseFonts.
            last = {};
            cache.clear();
        }
        QFont font = MakeFont(lf);
        QFontMetrics metrics(font);
        auto entry = std::make_unique<DeviceFont>(
            DeviceFont{font, metrics, MakeMetrics(lf, font, metrics), {}});
        it = cache.emplace(std::move(key), std::move(entry)).first;
    }
    last = {lf, it->second.get()};
    return *it->second;
}

const DeviceFont& FontFor(const LOGFONT& lf) {
    return MutableFontFor(lf);
}

void ReleaseFonts() {
    Last() = {};
    Cache().clear();
}

QFont InterfaceFont() {
    QFont font(kSans);
    // Sized in points, so it follows the screen's resolution, unlike the pixel sizes of MakeFont.
    font.setPointSize(9);
    return font;
}

CSize TextCell(std::u16string_view text, const LOGFONT& lf) {
    constexpr std::size_t kRemembered = 100000;
    DeviceFont& f = MutableFontFor(lf);
    if (text.empty()) return {0, f.tm.tmHeight};
    auto known = f.advances.find(text);
    if (known != f.advances.end()) return {known->second, f.tm.tmHeight};
    QString qtext = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    int advance = f.metrics.horizontalAdvance(qtext);
    // A full table is emptied whole before the new width goes in, so it never holds more than
    // kRemembered texts; widths dropped are simply measured again.
    if (f.advances.size() >= kRemembered) f.advances.clear();
    f.advances.emplace(text, advance);
    return {advance, f.tm.tmHeight};
}

} // namespace platform::qt
