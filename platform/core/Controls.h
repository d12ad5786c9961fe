// Controls made from dialog templates, and the registry of control classes for custom kinds.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/CButton.h"
#include "platform/core/CComboBox.h"
#include "platform/core/CEdit.h"
#include "platform/core/CListBox.h"
#include "platform/core/CTreeCtrl.h"
#include "platform/core/Resources.h"

namespace platform {

using ControlFactory = std::function<std::unique_ptr<CWnd>()>;

// Custom controls of templates name a class; its factory makes the object (a plain window
// when nothing is registered under the name).
void RegisterControlClass(std::u16string name, ControlFactory factory);

// The window styles a template control gets: its kind's usual styles and its own.
unsigned ControlStyle(const ControlTemplate& t);

// Makes the object for a template control, of the class its kind calls for.
std::unique_ptr<CWnd> MakeControl(const ControlTemplate& t);

// The controls a dialog or pane made from its template, which it owns.
class ControlStore {
public:
    // Creates every control of the template as a child of parent, in template order (which
    // is the tab and group order).
    bool Build(CWnd& parent, const DialogTemplate& t);
    // Hands over a control, for one that another object takes the place of.
    std::unique_ptr<CWnd> Release(CWnd* control);
    void Clear() { controls_.clear(); }

private:
    std::vector<std::unique_ptr<CWnd>> controls_;
};

} // namespace platform
