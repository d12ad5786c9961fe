// The program's composition: every area's dialogs and parts registered with the shell at start-up.
#include "app/program/ProgramParts.h"

#include <memory>

#include "app/assess/AssessParts.h"
#include "app/assess/ReviewParts.h"
#include "app/assess/TradeoffParts.h"
#include "app/editing/HierarchyParts.h"
#include "app/editing/PropertyDialogs.h"
#include "app/group/GroupParts.h"
#include "app/io/IoParts.h"
#include "app/portfolio/PortfolioParts.h"
#include "app/program/WindowKinds.h"
#include "app/results/RankingParts.h"
#include "app/results/ResultsGraphParts.h"
#include "app/results/SensitivityParts.h"
#include "app/results/UncertaintyParts.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/PrefSetMatrixDlg.h"
#include "app/shell/PrefSheet.h"
#include "app/views/PlatformDevice.h"
#include "app/views/ViewDialogs.h"

namespace {

// The options dialogs the shell itself owns.
void RegisterShellDialogs() {
    // The function is stored now and run for a request, so each one gets a new dialog. Mode 1
    // passes true as the dialog's first argument, and any other mode passes false.
    RegisterDialog(kPrefSetMatrixDlg, [](const DialogRequest& r) {
        return std::make_unique<PrefSetMatrixDlg>(r.mode == 1, r.parent);
    });
    RegisterPrefSheet();
}

} // namespace

void RegisterProgramParts() {
    RegisterShellDialogs();
    RegisterViewDialogs();
    RegisterRankingDialogs();
    RegisterSensitivityDialogs();
    RegisterUncertaintyDialogs();
    RegisterIoParts();
    RegisterHierarchyParts();
    RegisterPropertyDialogs();
    RegisterAssessParts();
    RegisterPortfolioParts();
    RegisterGroupParts();
    RegisterTradeoffParts();
    RegisterReviewParts();
    RegisterResultsGraphDialogs();
}

ProgramHooks ProgramComposition() {
    // The members are the start action, the stop action and the window kinds. The start action
    // brings up the view services before the parts are registered, and the stop action shuts those
    // services down. Both run only when the shell calls them, whereas WindowKinds() is evaluated
    // right here, so the window table is built before the start action has run.
    return {[] {
                views::StartViewServices();
                RegisterProgramParts();
            },
            [] { views::StopViewServices(); }, WindowKinds()};
}
