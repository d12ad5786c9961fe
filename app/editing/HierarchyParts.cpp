#include "app/editing/HierarchyParts.h"

#include <memory>

#include "app/editing/HierarchyDlg.h"
#include "app/editing/HierarchyResources.h"
#include "app/shell/DialogRegistry.h"

void RegisterHierarchyParts() {
    AddHierarchyResources();
    RegisterDialog(kHierarchyDlg, [](const DialogRequest& r) {
        return std::make_unique<HierarchyDlg>(r.parent);
    });
    RegisterDialog(kAddDlg, [](const DialogRequest& r) {
        return std::make_unique<AddDlg>(r.parent, static_cast<unsigned>(r.mode));
    });
    // Mode 1 is the hierarchy window's goal mode; the data matrix asks for a category.
    RegisterDialog(kInsDlg, [](const DialogRequest& r) {
        return std::make_unique<InsDlg>(r.mode == 1, r.parent);
    });
}
