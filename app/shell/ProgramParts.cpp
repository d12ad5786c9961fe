#include "app/shell/ProgramParts.h"

#include <memory>

#include "app/assess/AssessParts.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/PrefSetMatrixDlg.h"
#include "app/views/ViewDialogs.h"

namespace {

// The options dialogs the shell itself owns.
void RegisterShellDialogs() {
    RegisterDialog(kPrefSetMatrixDlg, [](const DialogRequest& r) {
        return std::make_unique<PrefSetMatrixDlg>(r.mode == 1, r.parent);
    });
}

} // namespace

void RegisterProgramParts() {
    RegisterShellDialogs();
    RegisterAssessParts();
    RegisterViewDialogs();
    // Each area adds the call that registers its own dialogs here, for instance
    // RegisterEditingDialogs() from app/editing.
}
