// The device services the library itself needs (display metrics, text extents, device bitmaps,
// clipboard formats, system metrics). The application installs its platform's implementation at
// start-up; until then a deterministic headless device answers.
#pragma once

#include "graphics/TGPoint.h"
#include "graphics/pxghandles.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace pxg {

class TTextPen;

// The platform's system metrics the library asks for (values of GetSystemMetrics).
enum class TSysMetric : int32_t {
    CYHScroll = 3,  // height of a horizontal scroll bar
    CXIcon = 11,    // standard icon width
    CYIcon = 12,    // standard icon height
    CXHScroll = 21, // width of a horizontal scroll bar's arrow
};

// The mapping of the display context a text is measured on: anisotropic, so that extents come
// back in the world units of the label's coordinate space.
struct TTextMapping {
    TGPoint windowExtent;   // the mapping rectangle's width and height
    TGPoint viewportExtent; // the display rectangle's width and height times the axis directions
    TGPoint viewportOrigin; // the display point of the world point (0, 0)
};

// The font a text is measured with: one of the display's stock fonts, or a font the port made.
struct TMeasureFont {
    enum class Stock { None, System, SystemFixed };
    Stock stock = Stock::None;
    TFontHandle font = nullptr; // made by the port's AsPhysicalFont; may be null
    const TTextPen* pen = nullptr;
};

// What the device tells of one of its bitmaps (the platform's BITMAP description).
struct TDeviceBitmapInfo {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 1;
    uint16_t bitsPixel = 1;
};

class TPXGDevice {
public:
    virtual ~TPXGDevice() = default;

    // The "DISPLAY" device: resolution in pixels (HORZRES, VERTRES) and size in millimetres
    // (HORZSIZE, VERTSIZE).
    virtual void GetDisplayMetrics(TGPoint& resolution, TGPoint& sizeMm) = 0;
    virtual int32_t GetSystemMetric(TSysMetric which) = 0;
    // The id of a registered clipboard format; the same name always gives the same id.
    virtual uint32_t RegisterClipboardFormat(std::u16string_view name) = 0;

    // The extent of text (GetTextExtentPoint) on the display with font, in the units of
    // mapping.
    virtual TGPoint MeasureText(const TMeasureFont& font, const TTextMapping& mapping,
                                std::u16string_view text) = 0;
    // Releases a font a port made with AsPhysicalFont.
    virtual void DeleteFont(TFontHandle font) = 0;

    // Device bitmaps. A null device context stands for the display.
    // A device bitmap from a packed DIB header (BITMAPINFOHEADER and colour table) and its
    // pixel rows; null when they do not describe a bitmap.
    virtual TBitmapHandle CreateDIBitmap(TDCHandle dc, std::span<const uint8_t> info,
                                         std::span<const uint8_t> bits) = 0;
    // A bitmap compatible with dc (the display: colour; a memory context: monochrome).
    virtual TBitmapHandle CreateCompatibleBitmap(TDCHandle dc, int32_t width, int32_t height) = 0;
    virtual bool GetBitmapInfo(TBitmapHandle bitmap, TDeviceBitmapInfo& info) = 0;
    // Fills bits with rows 0 to rows - 1 of the bitmap in the format info's BITMAPINFOHEADER
    // asks for, and the colour table that follows that header.
    virtual bool GetDIBits(TDCHandle dc, TBitmapHandle bitmap, int32_t rows,
                           std::span<uint8_t> bits, std::span<uint8_t> info) = 0;
    virtual void DeleteBitmap(TBitmapHandle bitmap) = 0;
    // A memory device context compatible with the screen.
    virtual TDCHandle CreateMemoryDC() = 0;
    virtual void DeleteDC(TDCHandle dc) = 0;
    // Selects the bitmap into dc and returns the one it displaced.
    virtual TBitmapHandle SelectBitmap(TDCHandle dc, TBitmapHandle bitmap) = 0;
    // Paints the area (0, 0)-(width, height) of dc white (WHITENESS).
    virtual void FillWhite(TDCHandle dc, int32_t width, int32_t height) = 0;
    virtual TDCHandle GetScreenDC() = 0;
    virtual void ReleaseScreenDC(TDCHandle dc) = 0;

    // The bytes of a bitmap resource (a packed DIB: header, colour table, pixels) of a module;
    // empty when there is none.
    virtual std::span<const uint8_t> FindBitmapResource(TInstanceHandle module,
                                                        const TResourceId& name) = 0;
};

// The device the library asks; the headless device until one is installed.
TPXGDevice& PXGDevice();
// Installs device (not owned; it must outlive its use). Null returns to the headless device.
void SetPXGDevice(TPXGDevice* device);

} // namespace pxg
