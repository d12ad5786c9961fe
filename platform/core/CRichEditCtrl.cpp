/*
 * Sets a rich edit control's background colour and registers the factory that makes such controls
 * by class name.
 */
#include "platform/core/CRichEditCtrl.h"

#include <memory>

#include "platform/core/Controls.h"
#include "platform/core/Services.h"

COLORREF CRichEditCtrl::SetBackgroundColor(bool useSystem, COLORREF colour) {
    COLORREF old = background_;
    systemBackground_ = useSystem;
    // Choosing the system colour leaves the last custom colour stored.
    if (!useSystem) background_ = colour;
    NotifyChanged(platform::WindowChange::Style);
    return old;
}

namespace platform {

void RegisterRichEditClass() {
    RegisterControlClass(CRichEditCtrl::kClassName, [] { return std::make_unique<CRichEditCtrl>(); });
}

} // namespace platform
