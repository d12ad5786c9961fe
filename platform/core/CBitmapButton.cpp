/*
 * Draws a button from up to four bitmaps and turns a mouse press and release into a click. Loading
 * or setting a bitmap marks its state in has_, and ShownBitmap combines those marks with the
 * enabled, pressed and focus state to choose what OnPaint copies to the screen. A press sets
 * pressed_ and takes the mouse capture; a release or a lost capture clears it.
 */
#include "platform/core/CBitmapButton.h"

#include "platform/core/CDC.h"
#include "platform/core/Resources.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Services.h"

bool CBitmapButton::LoadBitmaps(int up, int down, int focus, int disabled) {
    const int ids[kStates] = {up, down, focus, disabled};
    for (int s = 0; s < kStates; ++s) {
        // Cleared first, so an id that is 0 or not found drops the bitmap loaded earlier for this
        // state.
        has_[s] = false;
        const platform::Image* image = ids[s] ? platform::Resources().FindBitmap(ids[s]) : nullptr;
        if (image) has_[s] = bitmaps_[s].CreateFromImage(*image);
    }
    Invalidate(false);
    return has_[kUp];
}

void CBitmapButton::SetBitmap(State state, const CBitmap& bitmap) {
    bitmaps_[state] = bitmap;
    has_[state] = true;
    Invalidate(false);
}

void CBitmapButton::SizeToContent() {
    if (!has_[kUp]) return;
    BITMAP bm{};
    bitmaps_[kUp].GetBitmap(&bm);
    CRect r;
    GetWindowRect(&r);
    // GetWindowRect gives screen coordinates, but MoveWindow places a child in its parent's.
    if (CWnd* parent = GetParent()) parent->ScreenToClient(&r);
    MoveWindow(r.left, r.top, bm.bmWidth, bm.bmHeight);
}

const CBitmap* CBitmapButton::ShownBitmap() const {
    // Disabled outranks pressed, and pressed outranks focus: a focused button held down shows its
    // down bitmap.
    State state = !IsWindowEnabled() ? kDisabled
                  : pressed_         ? kDown
                  : platform::FocusWindow() == this ? kFocus
                                                    : kUp;
    if (has_[state]) return &bitmaps_[state];
    return has_[kUp] ? &bitmaps_[kUp] : nullptr;
}

void CBitmapButton::OnPaint() {
    CPaintDC dc(this);
    const CBitmap* shown = ShownBitmap();
    if (!shown) return;
    BITMAP bm{};
    shown->GetBitmap(&bm);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap previous = memory.SelectObject(*shown);
    dc.BitBlt(0, 0, bm.bmWidth, bm.bmHeight, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(previous);
}

void CBitmapButton::OnLButtonDown(unsigned, CPoint) {
    if (!IsWindowEnabled()) return;
    pressed_ = true;
    SetCapture();
    Invalidate(false);
}

void CBitmapButton::OnCaptureChanged(CWnd* wnd) {
    if (wnd == this || !pressed_) return;
    pressed_ = false;
    Invalidate(false);
}

void CBitmapButton::OnLButtonUp(unsigned, CPoint p) {
    if (!pressed_) return;
    // Cleared before ReleaseCapture, so OnCaptureChanged finds no press left to cancel.
    pressed_ = false;
    if (GetCapture() == this) ReleaseCapture();
    Invalidate(false);
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(p)) Click();
}
