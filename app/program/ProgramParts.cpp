#include "app/program/ProgramParts.h"

#include <memory>

#include "app/results/RankingParts.h"
#include "app/results/SensitivityParts.h"
#include "app/results/ResultsGraphParts.h"
#include "app/io/IoParts.h"
#include "app/editing/HierarchyParts.h"
#include "app/editing/PropertyDialogs.h"
#include "app/assess/AssessParts.h"
#include "app/group/GroupParts.h"
#include "app/assess/TradeoffParts.h"
#include "app/assess/ReviewParts.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/PrefSetMatrixDlg.h"
#include "app/views/PlatformDevice.h"
#include "app/views/ViewDialogs.h"
#include "app/results/UncertaintyParts.h"
#include "app/portfolio/PortfolioParts.h"
#include "app/program/WindowKinds.h"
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
    // Each area adds the call that registers its own dialogs here, for instance
    // RegisterEditingDialogs() from app/editing.
}

ProgramHooks ProgramComposition() {
    return {[] {
                views::StartViewServices();
                RegisterProgramParts();
            },
            [] { views::StopViewServices(); }, WindowKinds()};
}
