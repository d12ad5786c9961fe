// THeadlessDevice: the deterministic device the library uses until the application installs its
// platform's: a 96-dpi display of 1024 x 768 pixels, fixed text extents, in-memory bitmaps.
#pragma once

#include "graphics/TPXGDevice.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace pxg {

class THeadlessDevice : public TPXGDevice {
public:
    static constexpr int32_t displayWidth = 1024;
    static constexpr int32_t displayHeight = 768;
    static constexpr int32_t displayWidthMm = 271; // 1024 pixels at 96 per inch
    static constexpr int32_t displayHeightMm = 203;
    static constexpr int32_t displayBitsPixel = 24;
    // The display's default font, in pixels.
    static constexpr int32_t systemFontHeight = 16;

    THeadlessDevice();
    ~THeadlessDevice() override;

    void GetDisplayMetrics(TGPoint& resolution, TGPoint& sizeMm) override;
    // Classic 96-dpi metrics: scroll bars 17, icons 32; 0 for anything else.
    int32_t GetSystemMetric(TSysMetric which) override;
    // Ids from 0xC000 up in order of registration; names compare case-insensitively (ASCII).
    uint32_t RegisterClipboardFormat(std::u16string_view name) override;
    // Every UTF-16 unit is half the character height wide (rounded up); the height is the text
    // pen's, or the display font's 16 pixels in world units when the pen asks for the default.
    TGPoint MeasureText(const TMeasureFont& font, const TTextMapping& mapping,
                        std::u16string_view text) override;
    void DeleteFont(TFontHandle font) override;

    TBitmapHandle CreateDIBitmap(TDCHandle dc, std::span<const uint8_t> info,
                                 std::span<const uint8_t> bits) override;
    TBitmapHandle CreateCompatibleBitmap(TDCHandle dc, int32_t width, int32_t height) override;
    bool GetBitmapInfo(TBitmapHandle bitmap, TDeviceBitmapInfo& info) override;
    bool GetDIBits(TDCHandle dc, TBitmapHandle bitmap, int32_t rows, std::span<uint8_t> bits,
                   std::span<uint8_t> info) override;
    void DeleteBitmap(TBitmapHandle bitmap) override;
    TDCHandle CreateMemoryDC() override;
    void DeleteDC(TDCHandle dc) override;
    TBitmapHandle SelectBitmap(TDCHandle dc, TBitmapHandle bitmap) override;
    void FillWhite(TDCHandle dc, int32_t width, int32_t height) override;
    TDCHandle GetScreenDC() override;
    void ReleaseScreenDC(TDCHandle dc) override;
    // Resources registered with AddBitmapResource.
    std::span<const uint8_t> FindBitmapResource(TInstanceHandle module,
                                                const TResourceId& name) override;

    // Makes a packed DIB available as a bitmap resource of module under name.
    void AddBitmapResource(TInstanceHandle module, const TResourceId& name,
                           std::vector<uint8_t> dib);
    // Live device bitmaps and contexts, for tests that look for leaks.
    std::size_t liveBitmaps() const { return bitmaps_.size(); }
    std::size_t liveDCs() const { return dcs_.size(); }

    struct Bitmap;
    struct DC;

private:
    Bitmap* bitmap(TBitmapHandle h) const;
    DC* dc(TDCHandle h) const;

    std::map<std::u16string, uint32_t> formats_;
    std::set<Bitmap*> bitmaps_;
    std::set<DC*> dcs_;
    std::unique_ptr<DC> screen_;
    std::map<std::pair<TInstanceHandle, std::u16string>, std::vector<uint8_t>> resources_;
};

} // namespace pxg
