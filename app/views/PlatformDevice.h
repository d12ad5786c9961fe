// The graphics library's device services over the platform: display metrics, system metrics and
// clipboard formats from the window service, and text measured on the screen device that draws
// it, so labels are laid out with the metrics they are shown with.
#pragma once

#include <memory>
#include <optional>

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
    CDC& MeasuringDC();
    void SelectMeasureFont(CDC& dc, const pxg::TMeasureFont& font);

    platform::WindowHost* host_ = nullptr; // the window service the measuring DC came from
    std::unique_ptr<CDC> measuring_;
    // The port's font the measuring DC holds, when it holds one.
    std::optional<LOGFONT> selected_;
};

// Installs the platform device for the graphics library and the readers of the program's own
// graphic kinds. Called once at start-up; calling it again changes nothing.
void StartViewServices();
// Returns the graphics library to its headless device.
void StopViewServices();

} // namespace views
