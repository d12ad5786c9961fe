/*
 * Runs a colour button and the popup palette it opens. OpenPalette creates the popup, which
 * reports each highlighted swatch to OnPaletteSelChange and its final colour to OnPaletteEnd; the
 * picker passes both on to its parent as messages. The two hold pointers to each other: the popup
 * frees itself when its window is destroyed, so the picker clears popup_ when the palette ends,
 * and Dismiss cuts the link when the picker goes first. ended_ lets a palette finish only once,
 * although closing it can also take away its focus.
 */
#include "app/shell/CColourPicker.h"

#include <algorithm>

#include "platform/core/CDC.h"
#include "platform/core/CommonDialogs.h"

namespace {

// The order is the order on screen, row by row, since CellRect places a swatch by its index.
constexpr COLORREF kPalette[CColourPopup::kColours] = {
    RGB(0, 0, 0),       RGB(165, 42, 0),    RGB(0, 64, 64),     RGB(0, 85, 0),
    RGB(0, 0, 94),      RGB(0, 0, 139),     RGB(75, 0, 130),    RGB(40, 40, 40),
    RGB(139, 0, 0),     RGB(255, 104, 32),  RGB(139, 139, 0),   RGB(0, 147, 0),
    RGB(56, 142, 142),  RGB(0, 0, 255),     RGB(123, 123, 192), RGB(102, 102, 102),
    RGB(255, 0, 0),     RGB(255, 173, 91),  RGB(50, 205, 50),   RGB(60, 179, 113),
    RGB(127, 255, 212), RGB(125, 158, 192), RGB(128, 0, 128),   RGB(127, 127, 127),
    RGB(255, 192, 203), RGB(255, 215, 0),   RGB(255, 255, 0),   RGB(0, 255, 0),
    RGB(64, 224, 208),  RGB(192, 255, 255), RGB(72, 0, 72),     RGB(192, 192, 192),
    RGB(255, 228, 225), RGB(210, 180, 140), RGB(255, 255, 224), RGB(152, 251, 152),
    RGB(175, 238, 238), RGB(104, 131, 139), RGB(230, 230, 250), RGB(255, 255, 255)};

constexpr int kArrowWidth = 12;

} // namespace

// ---- CColourPicker ----

CColourPicker::~CColourPicker() {
    // Dismiss makes the popup forget this picker, so it can't call back into a destroyed object.
    if (popup_) popup_->Dismiss();
}

COLORREF CColourPicker::GetColour() const {
    return mode_ == kTextColour ? text_ : background_;
}

void CColourPicker::SetColour(COLORREF colour) {
    (mode_ == kTextColour ? text_ : background_) = colour;
    if (IsWindow()) Invalidate();
}

// The colour travels as wParam and the control's id as lParam; without a parent nothing is sent.
void CColourPicker::Notify(unsigned message, COLORREF colour) {
    if (CWnd* parent = GetParent())
        parent->SendMessage(message, colour, static_cast<LPARAM>(GetDlgCtrlID()));
}

void CColourPicker::OpenPalette() {
    // An open palette blocks a second one.
    if (popup_ || !IsWindow() || !IsWindowEnabled()) return;
    Notify(CPN_DROPDOWN, GetColour());
    CRect r;
    GetWindowRect(&r);
    auto* popup = new CColourPopup(*this, GetColour());
    popup_ = popup;
    if (!popup->Open(CPoint(r.left, r.bottom))) {
        // A popup that never got a window has no window destruction to free it, so it is deleted
        // here.
        if (!popup->IsWindow()) delete popup;
        popup_ = nullptr;
    }
}

void CColourPicker::OnPaletteSelChange(COLORREF colour) {
    // Without tracking the button keeps its colour while the highlight moves, but the parent is
    // told either way.
    if (track_) SetColour(colour);
    Notify(CPN_SELCHANGE, colour);
}

void CColourPicker::OnPaletteEnd(COLORREF colour, bool picked) {
    // The popup is already gone by now. After a cancel the colour is the one it opened with, so
    // setting it undoes any tracked change.
    popup_ = nullptr;
    SetColour(colour);
    Notify(CPN_CLOSEUP, colour);
    Notify(picked ? CPN_SELENDOK : CPN_SELENDCANCEL, colour);
}

void CColourPicker::OnDestroy() {
    // No closing message is sent to the parent in this case.
    if (popup_) popup_->Dismiss();
    popup_ = nullptr;
    CButton::OnDestroy();
}

void CColourPicker::OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(r, RGB(240, 240, 240));
    dc.FrameRect(r, CBrush(RGB(160, 160, 160)));
    CRect swatch(r.left + 4, r.top + 4, r.right - kArrowWidth - 4, r.bottom - 4);
    dc.FillSolidRect(swatch, IsWindowEnabled() ? GetColour() : RGB(192, 192, 192));
    dc.FrameRect(swatch, CBrush(RGB(0, 0, 0)));
    int cx = r.right - kArrowWidth / 2 - 2, cy = (r.top + r.bottom) / 2;
    const CPoint arrow[3] = {{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}};
    CBrush black(RGB(0, 0, 0));
    CBrush old = dc.SelectObject(black);
    dc.Polygon(arrow, 3);
    // Puts the old brush back before the black one goes out of scope.
    dc.SelectObject(old);
    // Drawn by itself, it marks the keyboard as every other button does.
    if (GetFocus() == this) dc.DrawFocusRect(CRect(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2));
}

void CColourPicker::OnSetFocus(CWnd* oldWnd) {
    CButton::OnSetFocus(oldWnd);
    // The focus rectangle is drawn in OnPaint, so gaining or losing the focus needs a repaint.
    Invalidate();
}

void CColourPicker::OnKillFocus(CWnd* newWnd) {
    CButton::OnKillFocus(newWnd);
    Invalidate();
}

// ---- CColourPopup ----

COLORREF CColourPopup::ColourAt(int index) {
    return index >= 0 && index < kColours ? kPalette[index] : 0;
}

CColourPopup::CColourPopup(CColourPicker& picker, COLORREF initial)
    : picker_(&picker), initial_(initial) {
    const COLORREF* found = std::find(std::begin(kPalette), std::end(kPalette), initial);
    if (found != std::end(kPalette)) selected_ = static_cast<int>(found - std::begin(kPalette));
}

bool CColourPopup::Open(CPoint topLeft) {
    int width = 2 * kMargin + kColumns * kCell;
    // The three margins lie above the swatches, between them and the More Colors row, and below
    // that row; CellRect relies on the same layout.
    int height = 3 * kMargin + kRows * kCell + kMoreHeight;
    CRect r(topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height);
    if (!Create({}, WS_POPUP | WS_VISIBLE | WS_BORDER, r, nullptr, 0)) return false;
    SetFocus();
    return true;
}

CRect CColourPopup::CellRect(int index) const {
    if (index == kMoreColours) {
        int top = 2 * kMargin + kRows * kCell;
        return {kMargin, top, kMargin + kColumns * kCell, top + kMoreHeight};
    }
    int x = kMargin + (index % kColumns) * kCell, y = kMargin + (index / kColumns) * kCell;
    return {x, y, x + kCell, y + kCell};
}

int CColourPopup::HitTest(CPoint p) const {
    for (int i = 0; i <= kMoreColours; ++i)
        if (CellRect(i).PtInRect(p)) return i;
    return -1;
}

void CColourPopup::Select(int index) {
    // HitTest's -1 ends here, so moving the mouse off the cells keeps the last highlight.
    if (index < 0 || index > kMoreColours || index == selected_) return;
    selected_ = index;
    Invalidate();
    // The More Colors row has no colour of its own, so highlighting it tells the picker nothing.
    if (index < kColours && picker_) picker_->OnPaletteSelChange(kPalette[index]);
}

void CColourPopup::Pick(int index) {
    if (ended_ || index < 0 || index > kMoreColours) return;
    if (index < kColours) {
        End(kPalette[index], true);
        return;
    }
    // The colour dialog takes the focus from the palette; without the flag OnKillFocus would
    // cancel and destroy the palette while the dialog is still running.
    askingForColour_ = true;
    CColorDialog dialog(initial_, CC_FULLOPEN | CC_RGBINIT, picker_);
    bool chosen = dialog.DoModal() == IDOK;
    askingForColour_ = false;
    End(chosen ? dialog.GetColor() : initial_, chosen);
}

void CColourPopup::Cancel() {
    if (!ended_) End(initial_, false);
}

void CColourPopup::Dismiss() {
    // Both are set before the window goes, so that a loss of focus on the way neither ends the
    // palette again nor reaches the picker. The caller must not use the popup afterwards.
    picker_ = nullptr;
    ended_ = true;
    if (IsWindow())
        DestroyWindow();
    else
        delete this;
}

// The palette goes first; its picker then takes the colour and tells its parent.
void CColourPopup::End(COLORREF colour, bool picked) {
    if (ended_) return;
    ended_ = true;
    // Copied to a local because the member is gone once DestroyWindow has deleted this object.
    CColourPicker* picker = picker_;
    DestroyWindow(); // deletes this
    if (picker) picker->OnPaletteEnd(colour, picked);
}

// Left and right wrap within a row: from column 0, left gives (-1 + kColumns) % kColumns, the last
// column. Up stops at the top row, and down from the last row goes to More Colors.
void CColourPopup::Move(int dx, int dy) {
    if (selected_ < 0 || selected_ == kMoreColours) {
        // Up from More Colors returns to the first swatch of the last row; any other arrow, or no
        // highlight yet, starts at swatch 0.
        Select(dy < 0 && selected_ == kMoreColours ? kColours - kColumns : 0);
        return;
    }
    int column = selected_ % kColumns + dx, row = selected_ / kColumns + dy;
    if (row >= kRows) {
        Select(kMoreColours);
        return;
    }
    Select(std::clamp(row, 0, kRows - 1) * kColumns + (column + kColumns) % kColumns);
}

void CColourPopup::OnKeyDown(int key, int, unsigned) {
    switch (key) {
    case VK_LEFT:
        Move(-1, 0);
        break;
    case VK_RIGHT:
        Move(1, 0);
        break;
    case VK_UP:
        Move(0, -1);
        break;
    case VK_DOWN:
        Move(0, 1);
        break;
    case VK_RETURN:
    case VK_SPACE:
        Pick(selected_);
        break;
    case VK_ESCAPE:
        Cancel();
        break;
    default:
        break;
    }
}

void CColourPopup::OnMouseMove(unsigned, CPoint p) {
    Select(HitTest(p));
}

void CColourPopup::OnLButtonUp(unsigned, CPoint p) {
    int hit = HitTest(p);
    // Letting go over a margin, outside every cell, closes the palette without a choice.
    if (hit < 0)
        Cancel();
    else
        Pick(hit);
}

void CColourPopup::OnKillFocus(CWnd*) {
    if (!askingForColour_) Cancel();
}

void CColourPopup::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, RGB(240, 240, 240));
    for (int i = 0; i < kColours; ++i) {
        CRect cell = CellRect(i);
        cell.DeflateRect(2, 2);
        dc.FillSolidRect(cell, kPalette[i]);
        dc.FrameRect(cell, CBrush(RGB(128, 128, 128)));
    }
    CRect more = CellRect(kMoreColours);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.DrawText(u"More Colors...", &more, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (selected_ >= 0) dc.FrameRect(CellRect(selected_), CBrush(RGB(0, 0, 128)));
}

// ---- data exchange ----

void DDX_ColourPicker(CWnd* dialog, bool saveAndValidate, int controlId, CColourPicker& picker,
                      COLORREF& colour) {
    // The control is attached on the first exchange only; later calls just copy the colour one way
    // or the other.
    if (!picker.IsWindow() && dialog && picker.SubclassDlgItem(controlId, dialog))
        picker.SetButtonStyle(BS_OWNERDRAW);
    if (saveAndValidate)
        colour = picker.GetColour();
    else
        picker.SetColour(colour);
}

bool ReflectPickerClick(WPARAM wParam, LPARAM lParam) {
    // lParam holds the control's window handle and is 0 for commands from menus or accelerators.
    if (lParam == 0 || HIWORD(wParam) != BN_CLICKED) return false;
    auto* picker =
        dynamic_cast<CColourPicker*>(CWnd::FromHandle(HWND{static_cast<std::uint32_t>(lParam)}));
    // A click from some other kind of control is left for the caller to handle.
    if (!picker) return false;
    picker->OpenPalette();
    return true;
}
