/*
 * Turns the entries of a dialog template into window objects and creates them as children of a
 * parent. For each entry Build picks the class with MakeControl, works out the styles with
 * ControlStyle, creates the window and stores it, so the store owns what it made until Release or
 * Clear. Custom entries get their object from a process-wide registry of factories, which must
 * hold the class name before the template is built.
 */
#include "platform/core/Controls.h"

#include "platform/core/CSliderCtrl.h"

#include <algorithm>
#include <map>

namespace platform {

namespace {

std::map<std::u16string, ControlFactory>& Classes() {
    static std::map<std::u16string, ControlFactory> classes;
    return classes;
}

} // namespace

void RegisterControlClass(std::u16string name, ControlFactory factory) {
    Classes()[std::move(name)] = std::move(factory);
}

unsigned ControlStyle(const ControlTemplate& t) {
    // The hidden flag alone decides visibility: WS_VISIBLE is taken out of the template's own
    // style, so a hidden control stays hidden even when its style asks otherwise.
    unsigned style = WS_CHILD | (t.hidden ? 0 : WS_VISIBLE) | (t.style & ~WS_VISIBLE);
    unsigned type = t.style & BS_TYPEMASK;
    switch (t.kind) {
    case ControlKind::PushButton:
        style |= WS_TABSTOP;
        // Only the default and owner-draw types survive; other type bits would turn the push
        // button into another kind of button.
        if (type != BS_DEFPUSHBUTTON && type != BS_OWNERDRAW) style &= ~BS_TYPEMASK;
        break;
    case ControlKind::CheckBox:
        style |= WS_TABSTOP;
        if (type == 0) style |= BS_AUTOCHECKBOX;
        break;
    case ControlKind::RadioButton:
        if (type == 0) style |= BS_AUTORADIOBUTTON;
        break;
    case ControlKind::GroupBox:
        style = (style & ~BS_TYPEMASK) | BS_GROUPBOX;
        break;
    case ControlKind::Edit:
    case ControlKind::ListBox:
    case ControlKind::ComboBox:
    case ControlKind::TreeView:
    case ControlKind::Slider:
        style |= WS_TABSTOP;
        break;
    default:
        break;
    }
    return style;
}

std::unique_ptr<CWnd> MakeControl(const ControlTemplate& t) {
    switch (t.kind) {
    case ControlKind::Static:
        return std::make_unique<CStatic>();
    case ControlKind::GroupBox:
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
        return std::make_unique<CButton>();
    case ControlKind::Edit:
        return std::make_unique<CEdit>();
    case ControlKind::ListBox:
        return std::make_unique<CListBox>();
    case ControlKind::ComboBox:
        return std::make_unique<CComboBox>();
    case ControlKind::TreeView:
        return std::make_unique<CTreeCtrl>();
    case ControlKind::Slider:
        return std::make_unique<CSliderCtrl>();
    case ControlKind::ScrollBar:
        return std::make_unique<CScrollBar>();
    case ControlKind::Custom: {
        auto it = Classes().find(t.className);
        // An unregistered name, an empty factory and a factory that returns null all end in the
        // plain window below.
        if (it != Classes().end() && it->second)
            if (auto w = it->second()) return w;
        return std::make_unique<CWnd>();
    }
    }
    return std::make_unique<CWnd>();
}

bool ControlStore::Build(CWnd& parent, const DialogTemplate& t) {
    for (const ControlTemplate& c : t.controls) {
        std::unique_ptr<CWnd> w = MakeControl(c);
        // A control that fails is destroyed here and ends the build; those made before it stay in
        // the store.
        if (!w->Create(c.text, ControlStyle(c), CRect(), &parent, c.id)) return false;
        controls_.push_back(std::move(w));
    }
    return true;
}

std::unique_ptr<CWnd> ControlStore::Release(CWnd* control) {
    auto it = std::find_if(controls_.begin(), controls_.end(),
                           [&](const auto& c) { return c.get() == control; });
    if (it == controls_.end()) return nullptr;
    // Moved out first, so that erasing the entry does not destroy the control.
    std::unique_ptr<CWnd> owned = std::move(*it);
    controls_.erase(it);
    return owned;
}

} // namespace platform
