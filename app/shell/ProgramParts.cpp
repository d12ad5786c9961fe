#include "app/shell/ProgramParts.h"

#include <memory>

#include "app/shell/DialogRegistry.h"
#include "app/shell/PrefSetMatrixDlg.h"
#include "app/shell/PrefSheet.h"

namespace {

// The options dialogs the shell itself owns.
void RegisterShellDialogs() {
    RegisterDialog(kPrefSetMatrixDlg, [](const DialogRequest& r) {
        return std::make_unique<PrefSetMatrixDlg>(r.mode == 1, r.parent);
    });
    RegisterPrefSheet();
}

} // namespace

void RegisterProgramParts() {
    RegisterShellDialogs();
    // Each area adds the call that registers its own dialogs here, for instance
    // RegisterEditingDialogs() from app/editing.
}
