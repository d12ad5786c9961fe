// The window service without a screen: windows exist only as their C++ objects, client-area
// drawing is recorded per window, and default input edits texts and clicks buttons.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/core/RecordingDevice.h"
#include "platform/core/Services.h"

namespace platform {

class HeadlessWindows : public WindowHost {
public:
    // With pixels, every window's device also draws into an image of its client size, so tests
    // can look at what was drawn; without, the calls are only recorded.
    explicit HeadlessWindows(bool withPixels = false) : withPixels_(withPixels) {}

    void Destroyed(CWnd& wnd) override;
    void DefaultInput(CWnd& wnd, const MSG& msg) override;
    std::shared_ptr<DrawDevice> WindowDevice(CWnd& wnd) override;
    std::shared_ptr<DrawDevice> MemoryDevice(DrawDevice* ref) override;
    DeviceCaps ScreenCaps() const override { return caps_; }
    // The pixels the windows' devices hold, each window over its parent and over the windows
    // made before it; windows recorded without pixels show nothing.
    Image CaptureScreen(const CRect& area) override;
    void SetScreenCaps(const DeviceCaps& caps) { caps_ = caps; }

    // What was drawn on the window's client area since it was made (or since Clear).
    RecordingDevice* DeviceOf(const CWnd& wnd) const;

private:
    bool withPixels_;
    DeviceCaps caps_;
    std::unordered_map<std::uint32_t, std::shared_ptr<RecordingDevice>> devices_;
};

} // namespace platform
