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

// Creates every control of the template as a child of parent, in template order (which is
// the tab and group order), and hands the objects to store.
bool BuildControls(CWnd& parent, const DialogTemplate& t, std::vector<std::unique_ptr<CWnd>>& store);

} // namespace platform
