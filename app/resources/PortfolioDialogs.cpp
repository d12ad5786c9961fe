// Dialog templates of portfolio optimisation.
#include "app/resources/AppResources.h"

#include "platform/core/WinConst.h"

namespace app {

namespace {

using platform::ControlKind;
using platform::DialogTemplate;

// The progress dialog of the optimal method and the budget sweep.
DialogTemplate SolverProgress() {
    return {390,
            u"Finding Optimum Portfolio",
            {
                {IDCANCEL, ControlKind::PushButton, u"CANCEL", BS_DEFPUSHBUTTON},
                {3, ControlKind::Static, u"Portfolio Optimization in Progress", SS_CENTER},
                {1062, ControlKind::Static, u"Solver Status: Not Started", SS_CENTER},
            }};
}

} // namespace

void AddPortfolioDialogs(platform::ResourceTable& table) {
    table.AddDialog(SolverProgress());
}

} // namespace app
