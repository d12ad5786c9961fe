/*
 * Links resource ids to the ranking windows and dialogs. One function hands the dialog registry a
 * maker for each options dialog, the other returns a maker for the view that belongs to a template
 * id. Neither builds a window itself: an object comes into being only when its lambda is called.
 */
#include "app/results/RankingParts.h"

#include <memory>

#include "app/resources/ResourceIds.h"
#include "app/results/CQZRankWin.h"
#include "app/results/CQZStackWin.h"
#include "app/results/CutoffWin.h"
#include "app/results/QZRankDlg.h"
#include "app/results/QZStackDlg.h"
#include "app/results/RankingDetails.h"
#include "app/shell/DialogRegistry.h"

void RegisterRankingDialogs() {
    RegisterDialog(kQZRankDlg, [](const DialogRequest& r) {
        // Mode 1 is the sensitivity table's form: no overall goal, a percent weight.
        return std::make_unique<QZRankDlg>(r.parent, r.mode == 1, r.mode == 1);
    });
    RegisterDialog(kQZStackDlg,
                   [](const DialogRequest& r) { return std::make_unique<QZStackDlg>(r.parent); });
}

CDocTemplate::ViewFactory RankingViewFactory(int templateId) {
    switch (templateId) {
    case IDR_RANKING_RESULTS:
        return [] { return static_cast<CView*>(new CQZRankWin); };
    case IDR_STACKED_BAR_RANKING:
        return [] { return static_cast<CView*>(new CQZStackWin); };
    case IDR_CUTOFF_SUMMARY:
        return [] { return static_cast<CView*>(new CutoffWin); };
    case IDR_RANKING_DETAILS:
        return [] { return static_cast<CView*>(new RankingDetails); };
    }
    // An id outside the four cases gets an empty factory, so test the result before calling it.
    return {};
}
