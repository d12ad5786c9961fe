/*
 * Creates the drawing objects that a device context works with, and reads their descriptions back.
 * A creating call checks its arguments before it changes the object, so a refused call leaves the
 * earlier content in place. Pens, brushes and fonts keep a logical description, bitmaps a shared
 * pixel image, and regions pass their geometry to platform::Region. The objects meet in a few
 * places: a pattern brush copies the pixels of a bitmap, and a point font asks the device context
 * for its resolution and unit conversion.
 */
#include "platform/core/GdiObjects.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/core/CDC.h"

namespace platform {

// One row filled, then copied row by row: a window's buffer is made anew when its size changes,
// and a pixel at a time (even the zeros of a plain vector) took most of that in a sanitizer
// build, where only whole copies run at full speed.
Image::Image(int w, int h, COLORREF fill) : width(std::max(0, w)), height(std::max(0, h)) {
    const std::vector<std::uint32_t> row(static_cast<std::size_t>(width), ColorToPixel(fill));
    // The cast comes before the product, which would overflow an int for very large images.
    // Reserving the full size keeps the inserts below from reallocating.
    pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        pixels.insert(pixels.end(), row.begin(), row.end());
}

COLORREF Image::At(int x, int y) const {
    // Outside the image the answer is black, which a caller can't tell from a black pixel.
    if (!Contains(x, y)) return RGB(0, 0, 0);
    return PixelToColor(pixels[static_cast<std::size_t>(y) * width + x]);
}

// Writes outside the image are dropped, so callers may draw across the edges without clipping
// first.
void Image::Set(int x, int y, COLORREF c) {
    if (Contains(x, y)) pixels[static_cast<std::size_t>(y) * width + x] = ColorToPixel(c);
}

} // namespace platform

bool CPen::CreatePen(int style, int width, COLORREF color) {
    if (style < PS_SOLID || style > PS_INSIDEFRAME || width < 0) return false;
    log_ = {style, width, color};
    created_ = true;
    return true;
}

bool CPen::CreatePenIndirect(const LOGPEN* lp) {
    return lp && CreatePen(lp->lopnStyle, lp->lopnWidth, lp->lopnColor);
}

// BLACK_PEN and every id without a case of its own give the black pen.
CPen CPen::Stock(int stockObject) {
    switch (stockObject) {
    case WHITE_PEN:
        return CPen(PS_SOLID, 0, RGB(255, 255, 255));
    case NULL_PEN:
        return CPen(PS_NULL, 0, RGB(0, 0, 0));
    default:
        return CPen(PS_SOLID, 0, RGB(0, 0, 0));
    }
}

int CPen::GetLogPen(LOGPEN* lp) const {
    if (!created_ || !lp) return 0;
    *lp = log_;
    return static_cast<int>(sizeof(LOGPEN));
}

// The reset drops the image of an earlier pattern brush; otherwise pattern_ would stay behind
// under a solid description.
bool CBrush::CreateSolidBrush(COLORREF color) {
    *this = CBrush();
    log_ = {BS_SOLID, color, 0};
    created_ = true;
    return true;
}

bool CBrush::CreateHatchBrush(int hatch, COLORREF color) {
    // Checked before the reset, so a wrong hatch doesn't wipe an existing brush.
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return false;
    *this = CBrush();
    log_ = {BS_HATCHED, color, hatch};
    created_ = true;
    return true;
}

bool CBrush::CreatePatternBrush(const CBitmap* bitmap) {
    if (!bitmap || !bitmap->GetImage()) return false;
    *this = CBrush();
    log_ = {BS_PATTERN, RGB(0, 0, 0), 0};
    // A pattern brush keeps the bits the bitmap had when the brush was made.
    pattern_ = std::make_shared<const platform::Image>(*bitmap->GetImage());
    created_ = true;
    return true;
}

bool CBrush::CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb) return false;
    switch (lb->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(lb->lbColor);
    // A null brush counts as created: GetLogBrush succeeds on it, unlike on a brush that was never
    // made.
    case BS_NULL:
        *this = CBrush();
        log_ = {BS_NULL, lb->lbColor, 0};
        created_ = true;
        return true;
    case BS_HATCHED:
        return CreateHatchBrush(lb->lbHatch, lb->lbColor);
    // BS_PATTERN ends here too, since a pattern needs the bitmap that CreatePatternBrush takes.
    default:
        return false;
    }
}

CBrush CBrush::Stock(int stockObject) {
    switch (stockObject) {
    case LTGRAY_BRUSH:
        return CBrush(RGB(192, 192, 192));
    case GRAY_BRUSH:
        return CBrush(RGB(128, 128, 128));
    case DKGRAY_BRUSH:
        return CBrush(RGB(64, 64, 64));
    case BLACK_BRUSH:
        return CBrush(RGB(0, 0, 0));
    case NULL_BRUSH: {
        CBrush b;
        LOGBRUSH lb{BS_NULL, RGB(0, 0, 0), 0};
        b.CreateBrushIndirect(&lb);
        return b;
    }
    // WHITE_BRUSH and ids that are not brushes both end up white.
    default:
        return CBrush(RGB(255, 255, 255));
    }
}

int CBrush::GetLogBrush(LOGBRUSH* lb) const {
    if (!created_ || !lb) return 0;
    *lb = log_;
    return static_cast<int>(sizeof(LOGBRUSH));
}

bool CFont::CreateFontIndirect(const LOGFONT* lf) {
    if (!lf) return false;
    log_ = *lf;
    // Longer names are cut to 31 UTF-16 units, leaving room for the terminator that LF_FACESIZE
    // includes.
    if (log_.lfFaceName.size() > LF_FACESIZE - 1) log_.lfFaceName.resize(LF_FACESIZE - 1);
    created_ = true;
    return true;
}

bool CFont::CreatePointFont(int pointSize, std::u16string_view face, CDC* dc) {
    LOGFONT lf;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfFaceName = std::u16string(face);
    int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
    // The size is in tenths of a point, 720 to the inch, and 360 rounds to the nearest pixel: 100
    // at 96 dpi gives (9600 + 360) / 720 = 13.
    int pixels = (pointSize * dpi + 360) / 720;
    if (dc) {
        CSize s(0, pixels);
        // The height has to be in the logical units of the device context, because that is how a
        // selected font is read.
        dc->DPtoLP(&s);
        pixels = s.cy;
    }
    // DPtoLP may return a negative value where y grows upward, hence the absolute value. The minus
    // sign asks for character height, without internal leading, instead of cell height.
    lf.lfHeight = -std::abs(pixels);
    return CreateFontIndirect(&lf);
}

CFont CFont::Stock(int stockObject) {
    struct StockFont {
        int id;
        int height;
        int weight;
        std::uint8_t charSet;
        std::uint8_t pitchAndFamily;
        const char16_t* face;
    };
    static const StockFont fonts[] = {
        {SYSTEM_FIXED_FONT, 15, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, u"Fixedsys"},
        {OEM_FIXED_FONT, 12, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, u"Terminal"},
        {ANSI_FIXED_FONT, 12, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, u"Courier"},
        {ANSI_VAR_FONT, 13, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, u"MS Sans Serif"},
        {DEFAULT_GUI_FONT, -11, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS,
         u"MS Shell Dlg"},
        {SYSTEM_FONT, 16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, u"System"},
    };
    // The fallback is taken by position, so SYSTEM_FONT must stay the last entry of the table.
    const StockFont* f = &fonts[std::size(fonts) - 1]; // the system font for all others
    for (const StockFont& candidate : fonts)
        if (candidate.id == stockObject) f = &candidate;
    LOGFONT lf;
    lf.lfHeight = f->height;
    lf.lfWeight = f->weight;
    lf.lfCharSet = f->charSet;
    lf.lfPitchAndFamily = f->pitchAndFamily;
    lf.lfFaceName = f->face;
    CFont font;
    font.CreateFontIndirect(&lf);
    return font;
}

int CFont::GetLogFont(LOGFONT* lf) const {
    if (!created_ || !lf) return 0;
    *lf = log_;
    // Returns 1 rather than a byte count as the pen and brush do, so test the result only against
    // zero.
    return 1;
}

bool CBitmap::CreateBitmap(int width, int height, int planes, int bitsPerPixel, const void* bits) {
    if (width <= 0 || height <= 0 || planes != 1) return false;
    if (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32) return false;
    // Built aside and put into image_ at the end; whoever still holds the previous image keeps it
    // unchanged.
    auto image = std::make_shared<platform::Image>(width, height);
    image->monochrome = bitsPerPixel == 1;
    if (bits) {
        // Rows of device-dependent bitmaps are padded to 16 bits.
        int rowBytes = ((width * bitsPerPixel + 15) / 16) * 2;
        // The caller must supply height * rowBytes bytes, top row first. Three pixels of 24 bits
        // make 72 bits, (72 + 15) / 16 = 5 words, so 10 bytes with one of padding.
        const auto* b = static_cast<const std::uint8_t*>(bits);
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = b + static_cast<std::size_t>(y) * rowBytes;
            for (int x = 0; x < width; ++x) {
                COLORREF c;
                if (bitsPerPixel == 1) {
                    // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by
                    // 5.
                    bool white = (row[x / 8] >> (7 - x % 8)) & 1;
                    c = white ? RGB(255, 255, 255) : RGB(0, 0, 0);
                } else {
                    const std::uint8_t* p = row + x * (bitsPerPixel / 8);
                    // Bytes are stored blue, green, red; the fourth byte of a 32-bit pixel is
                    // ignored.
                    c = RGB(p[2], p[1], p[0]);
                }
                image->Set(x, y, c);
            }
        }
    }
    image_ = std::move(image);
    return true;
}

// The device context is not read; only the size matters.
bool CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    image_ = std::make_shared<platform::Image>(width, height);
    return true;
}

bool CBitmap::CreateFromImage(const platform::Image& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    image_ = std::make_shared<platform::Image>(image);
    return true;
}

int CBitmap::GetBitmap(BITMAP* bm) const {
    if (!image_ || !bm) return 0;
    *bm = {image_->width, image_->height, image_->monochrome ? 1 : 32};
    return static_cast<int>(sizeof(BITMAP));
}

CSize CBitmap::GetBitmapDimension() const {
    return image_ ? CSize(image_->width, image_->height) : CSize();
}

bool CRgn::CreateRectRgn(int l, int t, int r, int b) {
    SetRegion(platform::Region::FromRect({l, t, r, b}));
    return true;
}

bool CRgn::CreateRectRgnIndirect(const CRect* rect) {
    return rect && CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

bool CRgn::CreateEllipticRgn(int l, int t, int r, int b) {
    SetRegion(platform::Region::FromEllipse({l, t, r, b}));
    return true;
}

bool CRgn::CreateEllipticRgnIndirect(const CRect* rect) {
    return rect && CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom);
}

bool CRgn::CreatePolygonRgn(const CPoint* points, int count, int fillMode) {
    // A count of zero passes, provided the pointer is not null.
    if (!points || count < 0) return false;
    SetRegion(platform::Region::FromPolygon({points, static_cast<std::size_t>(count)}, fillMode));
    return true;
}

bool CRgn::CreateRoundRectRgn(int l, int t, int r, int b, int ew, int eh) {
    SetRegion(platform::Region::FromRoundRect({l, t, r, b}, ew, eh));
    return true;
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int op) {
    // RGN_COPY uses only a, so b may be null then; every other operation needs both sources
    // created. The target itself needn't have been.
    if (!a || !a->created_ || (op != RGN_COPY && (!b || !b->created_))) return RGN_ERROR;
    if (op < RGN_AND || op > RGN_COPY) return RGN_ERROR;
    // For a copy, a's region stands in for the second operand, so b is never dereferenced. The
    // combination is computed before SetRegion runs, which lets the target also be one of the
    // sources.
    SetRegion(platform::Region::Combine(a->region_, op == RGN_COPY ? a->region_ : b->region_, op));
    return region_.Kind();
}

int CRgn::CopyRgn(const CRgn* source) {
    return CombineRgn(source, nullptr, RGN_COPY);
}

void CRgn::SetRectRgn(int l, int t, int r, int b) {
    CreateRectRgn(l, t, r, b);
}

bool CRgn::PtInRegion(int x, int y) const {
    // No check of created_, unlike GetRgnBox and OffsetRgn: the question goes to whatever region_
    // holds.
    return region_.Contains({x, y});
}

bool CRgn::RectInRegion(const CRect* rect) const {
    return rect && region_.Intersects(*rect);
}

int CRgn::GetRgnBox(CRect* rect) const {
    // On failure the caller's rectangle keeps its old values, so check the result before using it.
    if (!created_ || !rect) return RGN_ERROR;
    *rect = region_.Bounds();
    return region_.Kind();
}

int CRgn::OffsetRgn(int dx, int dy) {
    if (!created_) return RGN_ERROR;
    region_.Offset(dx, dy);
    return region_.Kind();
}

bool CRgn::EqualRgn(const CRgn* other) const {
    // Compares the areas alone; whether either object was created plays no part.
    return other && region_ == other->region_;
}

bool CPalette::CreatePalette(std::span<const PALETTEENTRY> entries) {
    if (entries.empty()) return false;
    // The entries are copied, so the caller's array may go away afterwards.
    entries_.assign(entries.begin(), entries.end());
    created_ = true;
    return true;
}
