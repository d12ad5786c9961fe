// Rich edit controls, as far as the program uses them: an edit control (multi-line, usually
// read-only, for reports) whose background can be given a colour.
#pragma once

#include "platform/core/CEdit.h"
#include "platform/core/WinTypes.h"

class CRichEditCtrl : public CEdit {
public:
    // The class name dialog templates give a rich edit control (ControlKind::Custom).
    static constexpr char16_t kClassName[] = u"RICHEDIT50W";

    // The background: the system's window colour when useSystem is set, else colour. Returns
    // the colour it had.
    COLORREF SetBackgroundColor(bool useSystem, COLORREF colour);
    // The colour set, when one is set.
    bool HasBackgroundColor() const { return !systemBackground_; }
    COLORREF GetBackgroundColor() const { return background_; }

private:
    bool systemBackground_ = true;
    COLORREF background_ = RGB(255, 255, 255);
};

namespace platform {
// Lets dialog templates make rich edit controls under CRichEditCtrl::kClassName.
void RegisterRichEditClass();
} // namespace platform
