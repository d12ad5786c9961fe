// The graphics library's device services over the platform: display metrics, system metrics and
// clipboard formats from the window service, and text measured on the screen device that draws
// it, so labels are laid out with the metrics they are shown with.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "graphics/THeadlessDevice.h"
#include "platform/core/GdiObjects.h"

class CDC;

namespace platform {
class WindowHost;
}

namespace views {

// Bitmaps stay the library's in-memory device bitmaps, which the port turns into pictures when
// it draws them.
class PlatformDevice : public pxg::THeadlessDevice {
public:
    PlatformDevice();
    ~PlatformDevice() override;

    void GetDisplayMetrics(pxg::TGPoint& resolution, pxg::TGPoint& sizeMm) override;
    std::int32_t GetSystemMetric(pxg::TSysMetric which) override;
    std::uint32_t RegisterClipboardFormat(std::u16string_view name) override;
    pxg::TGPoint MeasureText(const pxg::TMeasureFont& font, const pxg::TTextMapping& mapping,
                             std::u16string_view text) override;
    // Releases a font the drawing port made.
    void DeleteFont(pxg::TFontHandle font) override;
    // Lets go of the device it measures on (before its window service goes).
    void Forget();

private:
    // Sizes already measured in one font under one mapping: a view built again measures the
    // labels whose text did not change without shaping them again.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view text) const {
            return std::hash<std::u16string_view>{}(text);
        }
    };
    struct KnownSizes {
        LOGFONT font;
        pxg::TTextMapping mapping;
        std::unordered_map<std::u16string, std::pair<std::int32_t, std::int32_t>, TextHash,
                           std::equal_to<>>
            sizes;
    };

    CDC& MeasuringDC();
    void SelectMeasureFont(CDC& dc, const pxg::TMeasureFont& font);
    pxg::TGPoint Measure(const pxg::TMeasureFont& font, const pxg::TTextMapping& mapping,
                         std::u16string_view text);
    KnownSizes& SizesFor(const LOGFONT& font, const pxg::TTextMapping& mapping);

    platform::WindowHost* host_ = nullptr; // the window service the measuring DC came from
    std::unique_ptr<CDC> measuring_;
    // The port's font the measuring DC holds, when it holds one.
    std::optional<LOGFONT> selected_;
    std::vector<KnownSizes> known_; // the most recently used first
    std::size_t knownCount_ = 0;
};

// The screen as the views' graph spaces take it: its resolution and its size in millimetres,
// at 96 pixels per inch. A screen of fewer pixels than the least display a graph space works
// with (208 x 156 mm; a laptop's screen at twice the scale has fewer) is told as that display, so
// that labels are measured at the scale the views draw them.
void ViewDisplayMetrics(pxg::TGPoint& resolution, pxg::TGPoint& sizeMm);

// Installs the platform device for the graphics library and the readers of the program's own
// graphic kinds. Called once at start-up; calling it again changes nothing.
void StartViewServices();
// Returns the graphics library to its headless device.
void StopViewServices();

} // namespace views
