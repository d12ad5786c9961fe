// CColourPicker and CColourPopup: a push button that shows a colour and drops down a palette
// to choose another, with the notifications dialogs rely on.
#pragma once

#include "platform/core/CButton.h"

// Sent to the picker's parent with the colour in wParam and the picker's id in lParam.
inline constexpr unsigned CPN_SELCHANGE = WM_USER + 1001;    // the palette's selection moved
inline constexpr unsigned CPN_DROPDOWN = WM_USER + 1002;     // the palette opened
inline constexpr unsigned CPN_CLOSEUP = WM_USER + 1003;      // the palette closed
inline constexpr unsigned CPN_SELENDOK = WM_USER + 1004;     // the user picked a colour
inline constexpr unsigned CPN_SELENDCANCEL = WM_USER + 1005; // the user cancelled

class CColourPopup;

class CColourPicker : public CButton {
public:
    enum SelectionMode { kTextColour = 1, kBackgroundColour = 2 };

    CColourPicker() = default;
    ~CColourPicker() override;

    // The text colour in text mode, the background colour in background mode.
    COLORREF GetColour() const;
    void SetColour(COLORREF colour);
    void SetSelectionMode(int mode) { mode_ = mode; }
    int GetSelectionMode() const { return mode_; }
    // Whether the picker follows the palette's selection while it is open (off at first).
    void SetTrackSelection(bool track) { track_ = track; }
    bool GetTrackSelection() const { return track_; }
    COLORREF GetTextColour() const { return text_; }
    COLORREF GetBkColour() const { return background_; }

    // A click on the button: opens the palette under it.
    void OpenPalette();
    // The open palette, or null.
    CColourPopup* Palette() const { return popup_; }

    // From the palette.
    void OnPaletteSelChange(COLORREF colour);
    void OnPaletteEnd(COLORREF colour, bool picked);

protected:
    void OnPaint() override;
    void OnDestroy() override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKillFocus(CWnd* newWnd) override;

private:
    void Notify(unsigned message, COLORREF colour);

    COLORREF text_ = 0;
    COLORREF background_ = RGB(240, 240, 240);
    int mode_ = kBackgroundColour;
    bool track_ = false;
    CColourPopup* popup_ = nullptr;
};

// The drop-down palette: forty colours and "More Colors...". Moving over a colour (or with
// the arrow keys) selects it, a click or Enter picks it, Escape, a click outside or leaving
// the palette cancels. It deletes itself when it closes.
class CColourPopup : public CWnd {
public:
    static constexpr int kColumns = 8;
    static constexpr int kRows = 5;
    static constexpr int kColours = kColumns * kRows;
    static constexpr int kMoreColours = kColours; // the index of "More Colors..."
    static constexpr int kCell = 18;
    static constexpr int kMargin = 4;
    static constexpr int kMoreHeight = 22;

    static COLORREF ColourAt(int index);

    CColourPopup(CColourPicker& picker, COLORREF initial);
    // Opens the palette with its top left corner at the screen point.
    bool Open(CPoint topLeft);

    int GetSelection() const { return selected_; }
    // The colour or "More Colors..." under a point of the palette, -1 when none.
    int HitTest(CPoint client) const;
    void Select(int index);
    // Picks the colour at the index, or asks for any colour with the colour dialog.
    void Pick(int index);
    void Cancel();
    // Closes without telling anyone (its picker goes away).
    void Dismiss();

protected:
    void OnPaint() override;
    void OnMouseMove(unsigned flags, CPoint p) override;
    void OnLButtonUp(unsigned flags, CPoint p) override;
    void OnKeyDown(int key, int repeat, unsigned flags) override;
    void OnKillFocus(CWnd* newWnd) override;
    void PostNcDestroy() override { delete this; }

private:
    CRect CellRect(int index) const;
    void End(COLORREF colour, bool picked);
    void Move(int dx, int dy);

    CColourPicker* picker_;
    COLORREF initial_;
    int selected_ = -1;
    bool ended_ = false;
    bool askingForColour_ = false;
};

// Ties the picker to the dialog's push button with the id (the first time), then moves the
// colour from the picker into the variable (saving) or from the variable into the picker.
void DDX_ColourPicker(CWnd* dialog, bool saveAndValidate, int controlId, CColourPicker& picker,
                      COLORREF& colour);

// A picker's own click, which its dialog hands back to it; true when it was one.
bool ReflectPickerClick(WPARAM wParam, LPARAM lParam);
