// CBitmapButton: an owner-drawn push button that shows a bitmap for each of its states (up,
// pressed, focused, disabled) instead of a text. It tells its parent of a click as any push
// button does (BN_CLICKED).
#pragma once

#include "platform/core/CButton.h"

class CBitmapButton : public CButton {
public:
    enum State { kUp, kDown, kFocus, kDisabled, kStates };

    // The bitmaps from the resource table by id; 0 leaves a state without one. False when the
    // up bitmap is missing.
    bool LoadBitmaps(int up, int down = 0, int focus = 0, int disabled = 0);
    void SetBitmap(State state, const CBitmap& bitmap);
    // The window takes the up bitmap's size.
    void SizeToContent();
    // The bitmap the button shows now: its state's, else the up one; null without bitmaps.
    const CBitmap* ShownBitmap() const;
    bool IsPressed() const { return pressed_; }

protected:
    void OnPaint() override;
    void OnLButtonDown(unsigned flags, CPoint p) override;
    void OnLButtonUp(unsigned flags, CPoint p) override;
    // A press whose capture went elsewhere lets the button up without a click.
    void OnCaptureChanged(CWnd* wnd) override;
    void OnSetFocus(CWnd* oldWnd) override { Invalidate(false); }
    void OnKillFocus(CWnd* newWnd) override { Invalidate(false); }

private:
    CBitmap bitmaps_[kStates];
    bool has_[kStates] = {};
    bool pressed_ = false;
};
