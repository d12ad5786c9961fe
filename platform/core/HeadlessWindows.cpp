#include "platform/core/HeadlessWindows.h"

#include "platform/core/CButton.h"
#include "platform/core/CEdit.h"

namespace platform {

void HeadlessWindows::Destroyed(CWnd& wnd) {
    devices_.erase(wnd.GetSafeHwnd().value);
}

void HeadlessWindows::DefaultInput(CWnd& wnd, const MSG& msg) {
    if (auto* edit = dynamic_cast<CEdit*>(&wnd)) {
        if (msg.message == WM_CHAR) edit->TypeChar(static_cast<char16_t>(msg.wParam));
        if (msg.message == WM_KEYDOWN) edit->PressKey(static_cast<int>(msg.wParam));
        return;
    }
    if (auto* button = dynamic_cast<CButton*>(&wnd)) {
        bool space = msg.message == WM_KEYDOWN && msg.wParam == VK_SPACE;
        if (msg.message == WM_LBUTTONUP || space) button->Click();
        return;
    }
    if (msg.message == WM_LBUTTONDOWN && (wnd.GetStyle() & WS_TABSTOP) && wnd.IsWindowEnabled())
        wnd.SetFocus();
}

std::shared_ptr<DrawDevice> HeadlessWindows::WindowDevice(CWnd& wnd) {
    CRect client;
    wnd.GetClientRect(&client);
    auto& device = devices_[wnd.GetSafeHwnd().value];
    bool resized = device && device->Bounds() != client;
    if (!device || resized) {
        device = withPixels_ ? std::make_shared<RecordingDevice>(client.Width(), client.Height())
                             : std::make_shared<RecordingDevice>();
        device->SetCaps(caps_);
        device->SetBounds(client);
    }
    return device;
}

std::shared_ptr<DrawDevice> HeadlessWindows::MemoryDevice(DrawDevice* ref) {
    auto device = std::make_shared<RasterDevice>(std::make_shared<Image>(1, 1));
    device->SetCaps(ref ? ref->Caps() : caps_);
    return device;
}

RecordingDevice* HeadlessWindows::DeviceOf(const CWnd& wnd) const {
    auto it = devices_.find(wnd.GetSafeHwnd().value);
    return it == devices_.end() ? nullptr : it->second.get();
}

} // namespace platform
