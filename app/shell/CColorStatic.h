// CColorStatic: a static control that shows a plain area of colour.
#pragma once

#include "platform/core/CButton.h"
#include "platform/core/GdiObjects.h"

class CDC;

class CColorStatic : public CStatic {
public:
    // The face colour of buttons, the swatch's background until one is set.
    static constexpr COLORREF kButtonFace = RGB(240, 240, 240);

    CColorStatic();

    // A new solid brush of the colour, and a repaint of the whole control.
    void SetBkColour(COLORREF colour);
    COLORREF GetBkColour() const { return background_; }
    COLORREF GetTextColour() const { return text_; }
    const CBrush& GetBrush() const { return brush_; }
    // The control colours itself: text and background colour on the device context, and the
    // brush for its background.
    const CBrush& CtlColor(CDC* dc) const;

protected:
    void OnPaint() override;

private:
    COLORREF text_ = 0;
    COLORREF background_ = kButtonFace;
    CBrush brush_;
};
