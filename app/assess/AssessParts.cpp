/*
 * Ties two pane identifiers to factories, so that a new SufAssDlg or MUFSheet is made at each
 * factory call.
 */
#include "app/assess/AssessParts.h"

#include <memory>

#include "app/assess/MUFSheet.h"
#include "app/assess/SufAssDlg.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/DialogRegistry.h"

void RegisterAssessParts() {
    RegisterPane(ID_PANE_SUFS, [] { return std::make_unique<SufAssDlg>(); });
    RegisterPane(ID_PANE_WEIGHTS, [] { return std::make_unique<MUFSheet>(); });
}
