/*
 * Paints a static control as a filled area with optional wrapped text, using a brush kept in step
 * with the background colour.
 */
#include "app/shell/CColorStatic.h"

#include "platform/core/CDC.h"

CColorStatic::CColorStatic() {
    brush_.CreateSolidBrush(background_);
}

void CColorStatic::SetBkColour(COLORREF colour) {
    background_ = colour;
    // The old brush is released before the member takes a new one.
    brush_.DeleteObject();
    brush_.CreateSolidBrush(colour);
    Invalidate(true);
}

const CBrush& CColorStatic::CtlColor(CDC* dc) const {
    if (dc) {
        dc->SetTextColor(text_);
        dc->SetBkColor(background_);
    }
    return brush_;
}

void CColorStatic::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillRect(client, CtlColor(&dc));
    std::u16string text = GetWindowText();
    if (!text.empty()) dc.DrawText(text, &client, DT_LEFT | DT_WORDBREAK);
}
