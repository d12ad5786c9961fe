/*
 * Registers a factory that makes a new, caller-owned QZMatrixDlg on the request's parent.
 */
#include "app/views/ViewDialogs.h"

#include <memory>

#include "app/shell/DialogRegistry.h"
#include "app/views/QZMatrixDlg.h"

void RegisterViewDialogs() {
    RegisterDialog(kQZMatrixDlg, [](const DialogRequest& r) {
        return std::make_unique<QZMatrixDlg>(r.parent);
    });
}
