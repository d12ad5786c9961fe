/*
 * Keeps a recording device for a window under its handle, made when drawing is first asked for and
 * replaced when the client rectangle changes. Destroyed drops the entry, so a later lookup by that
 * handle finds no old drawing. CaptureScreen reads the same map and paints the pixels found there,
 * parents before children, into one picture.
 */
#include "platform/core/HeadlessWindows.h"

#include <algorithm>
#include <vector>

#include "platform/core/CButton.h"
#include "platform/core/CEdit.h"

namespace platform {

void HeadlessWindows::Destroyed(CWnd& wnd) {
    devices_.erase(wnd.GetSafeHwnd().value);
}

void HeadlessWindows::DefaultInput(CWnd& wnd, const MSG& msg) {
    // Edits and buttons return from their own branches, so the focus step at the end applies to
    // other windows.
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
    // After a resize a new device takes the map entry, so DeviceOf no longer finds what the old
    // one recorded.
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

namespace {

// The handles from the top-level window down to the window: sorted, they give the order in
// which windows cover each other (a parent first, older siblings before younger ones).
std::vector<std::uint32_t> Lineage(const CWnd& wnd) {
    // The walk stops at the first window without WS_CHILD. Top-level 3 with child 7 gives {3, 7},
    // which sorts after {3} and before {3, 9} and {5}.
    std::vector<std::uint32_t> line;
    for (const CWnd* w = &wnd; w; w = (w->GetStyle() & WS_CHILD) ? w->GetParent() : nullptr)
        line.insert(line.begin(), w->GetSafeHwnd().value);
    return line;
}

} // namespace

Image HeadlessWindows::CaptureScreen(const CRect& area) {
    Image shot(std::max(0, area.Width()), std::max(0, area.Height()));
    std::vector<std::pair<std::vector<std::uint32_t>, const RecordingDevice*>> shown;
    for (const auto& [handle, device] : devices_) {
        const CWnd* wnd = CWnd::FromHandle(HWND{handle});
        if (wnd && wnd->IsWindowVisible() && device->Pixels())
            shown.emplace_back(Lineage(*wnd), device.get());
    }
    // The hash map's order means nothing, and later windows paint over earlier ones, so the sort
    // decides what stays visible.
    std::sort(shown.begin(), shown.end());
    for (const auto& [line, device] : shown) {
        // A device made before the window's last resize holds pixels it no longer shows.
        const CWnd* wnd = CWnd::FromHandle(HWND{line.back()});
        CRect client;
        wnd->GetClientRect(&client);
        CPoint origin;
        wnd->ClientToScreen(&origin);
        const Image& pixels = *device->Pixels();
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) {
                // From picture to screen to client coordinates: area.left 100, x 5 and origin.x 90
                // give 15. Both tests below matter: the client rectangle cuts off pixels of a
                // window that shrank, and Contains keeps one that grew from painting black, which
                // At returns outside the image.
                const CPoint at(area.left + x - origin.x, area.top + y - origin.y);
                if (client.PtInRect(at) && pixels.Contains(at.x, at.y))
                    shot.Set(x, y, pixels.At(at.x, at.y));
            }
    }
    return shot;
}

RecordingDevice* HeadlessWindows::DeviceOf(const CWnd& wnd) const {
    auto it = devices_.find(wnd.GetSafeHwnd().value);
    return it == devices_.end() ? nullptr : it->second.get();
}

} // namespace platform
