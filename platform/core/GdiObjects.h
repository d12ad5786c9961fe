// Pens, brushes, fonts, bitmaps, regions and palettes: value objects a device context selects.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/GdiConst.h"
#include "platform/core/Region.h"
#include "platform/core/WinTypes.h"

namespace platform {

// A picture in memory. Pixels are 0x00RRGGBB words (the layout of a 32-bit device-independent
// bitmap); a monochrome image holds only black and white, which a blit onto colour turns into
// the text and background colours.
struct Image {
    int width = 0;
    int height = 0;
    bool monochrome = false;
    std::vector<std::uint32_t> pixels;

    Image() = default;
    Image(int w, int h, COLORREF fill = RGB(0, 0, 0));
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    COLORREF At(int x, int y) const; // black outside
    void Set(int x, int y, COLORREF c);
    friend bool operator==(const Image&, const Image&) = default;
};

constexpr std::uint32_t ColorToPixel(COLORREF c) {
    return static_cast<std::uint32_t>(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c));
}
constexpr COLORREF PixelToColor(std::uint32_t p) {
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

} // namespace platform

struct LOGPEN {
    int lopnStyle = PS_SOLID;
    int lopnWidth = 0; // 0 draws one device pixel whatever the mapping
    COLORREF lopnColor = RGB(0, 0, 0);
    friend bool operator==(const LOGPEN&, const LOGPEN&) = default;
};

struct LOGBRUSH {
    int lbStyle = BS_SOLID;
    COLORREF lbColor = RGB(255, 255, 255);
    int lbHatch = 0;
    friend bool operator==(const LOGBRUSH&, const LOGBRUSH&) = default;
};

struct LOGFONT {
    int lfHeight = 0; // < 0: character height, > 0: cell height, 0: the default size
    int lfWidth = 0;
    int lfEscapement = 0; // tenths of a degree, counter-clockwise
    int lfOrientation = 0;
    int lfWeight = FW_DONTCARE;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = ANSI_CHARSET;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    std::u16string lfFaceName; // at most LF_FACESIZE - 1 characters
    friend bool operator==(const LOGFONT&, const LOGFONT&) = default;
};

struct TEXTMETRIC {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
    int tmWeight = 0;
    std::uint8_t tmItalic = 0;
    std::uint8_t tmPitchAndFamily = 0;
    std::uint8_t tmCharSet = 0;
};

struct BITMAP {
    int bmWidth = 0;
    int bmHeight = 0;
    int bmBitsPixel = 0;
};

class CPen {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    bool CreatePen(int style, int width, COLORREF color);
    bool CreatePenIndirect(const LOGPEN* lp);
    static CPen Stock(int stockObject); // WHITE_PEN, BLACK_PEN or NULL_PEN
    int GetLogPen(LOGPEN* lp) const;
    const LOGPEN& Log() const { return log_; }
    bool IsCreated() const { return created_; }
    void DeleteObject() { *this = CPen(); }
    friend bool operator==(const CPen&, const CPen&) = default;

private:
    LOGPEN log_;
    bool created_ = false;
};

class CBitmap;

class CBrush {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
    bool CreateSolidBrush(COLORREF color);
    bool CreateHatchBrush(int hatch, COLORREF color);
    bool CreatePatternBrush(const CBitmap* bitmap);
    bool CreateBrushIndirect(const LOGBRUSH* lb);
    static CBrush Stock(int stockObject); // the brush stock objects
    int GetLogBrush(LOGBRUSH* lb) const;
    const LOGBRUSH& Log() const { return log_; }
    // The pattern of a BS_PATTERN brush, shared with the bitmap it was made from at the time.
    const std::shared_ptr<const platform::Image>& Pattern() const { return pattern_; }
    bool IsCreated() const { return created_; }
    void DeleteObject() { *this = CBrush(); }
    friend bool operator==(const CBrush&, const CBrush&) = default;

private:
    LOGBRUSH log_;
    std::shared_ptr<const platform::Image> pattern_;
    bool created_ = false;
};

class CFont {
public:
    CFont() = default;
    bool CreateFontIndirect(const LOGFONT* lf);
    // Size in tenths of a point; the height is worked out for 96 pixels per inch unless a
    // device context is given, whose vertical resolution is used instead.
    bool CreatePointFont(int pointSize, std::u16string_view face, class CDC* dc = nullptr);
    static CFont Stock(int stockObject); // the font stock objects
    int GetLogFont(LOGFONT* lf) const;
    const LOGFONT& Log() const { return log_; }
    bool IsCreated() const { return created_; }
    void DeleteObject() { *this = CFont(); }
    friend bool operator==(const CFont&, const CFont&) = default;

private:
    LOGFONT log_;
    bool created_ = false;
};

// A bitmap shares its pixels: copies of one CBitmap (and the memory device context it is
// selected into) draw on the same image, as handles to one GDI bitmap do.
class CBitmap {
public:
    CBitmap() = default;
    bool CreateBitmap(int width, int height, int planes, int bitsPerPixel,
                      const void* bits = nullptr);
    bool CreateCompatibleBitmap(class CDC* dc, int width, int height);
    // Takes a copy of the image.
    bool CreateFromImage(const platform::Image& image);
    int GetBitmap(BITMAP* bm) const;
    CSize GetBitmapDimension() const;
    const std::shared_ptr<platform::Image>& GetImage() const { return image_; }
    bool IsCreated() const { return image_ != nullptr; }
    void DeleteObject() { image_.reset(); }
    friend bool operator==(const CBitmap&, const CBitmap&) = default;

private:
    std::shared_ptr<platform::Image> image_;
};

class CRgn {
public:
    CRgn() = default;
    bool CreateRectRgn(int l, int t, int r, int b);
    bool CreateRectRgnIndirect(const CRect* rect);
    bool CreateEllipticRgn(int l, int t, int r, int b);
    bool CreateEllipticRgnIndirect(const CRect* rect);
    bool CreatePolygonRgn(const CPoint* points, int count, int fillMode);
    bool CreateRoundRectRgn(int l, int t, int r, int b, int ellipseWidth, int ellipseHeight);
    // Makes this region a op b; returns NULLREGION, SIMPLEREGION, COMPLEXREGION or RGN_ERROR.
    int CombineRgn(const CRgn* a, const CRgn* b, int op);
    int CopyRgn(const CRgn* source);
    void SetRectRgn(int l, int t, int r, int b);
    bool PtInRegion(int x, int y) const;
    bool PtInRegion(CPoint p) const { return PtInRegion(p.x, p.y); }
    bool RectInRegion(const CRect* rect) const;
    int GetRgnBox(CRect* rect) const;
    int OffsetRgn(int dx, int dy);
    bool EqualRgn(const CRgn* other) const;
    const platform::Region& Region() const { return region_; }
    void SetRegion(platform::Region region) {
        region_ = std::move(region);
        created_ = true;
    }
    bool IsCreated() const { return created_; }
    void DeleteObject() { *this = CRgn(); }

private:
    platform::Region region_;
    bool created_ = false;
};

// Palettes only matter on 8-bit displays, which no longer exist; the object carries its entries
// so code that builds one keeps working, and selecting it changes nothing.
struct PALETTEENTRY {
    std::uint8_t peRed = 0;
    std::uint8_t peGreen = 0;
    std::uint8_t peBlue = 0;
    std::uint8_t peFlags = 0;
};

class CPalette {
public:
    bool CreatePalette(std::span<const PALETTEENTRY> entries);
    int GetEntryCount() const { return static_cast<int>(entries_.size()); }
    const std::vector<PALETTEENTRY>& Entries() const { return entries_; }
    bool IsCreated() const { return created_; }

private:
    std::vector<PALETTEENTRY> entries_;
    bool created_ = false;
};
