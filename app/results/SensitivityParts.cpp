/*
 * Supplies the sensitivity windows to the rest of the program in two steps. Registration stores
 * creator functions for the options dialogs, and a separate lookup turns a template id into a
 * function that makes a new view. No dialog or view is built until one of those functions runs.
 */
#include "app/results/SensitivityParts.h"

#include <memory>

#include "app/resources/ResourceIds.h"
#include "app/results/CQZMeasEquiv.h"
#include "app/results/CQZSensGrDlg.h"
#include "app/results/CQZSensWin.h"
#include "app/results/DynamicSens.h"
#include "app/results/PctWeightsWin.h"
#include "app/results/QZSensGr.h"
#include "app/results/ResGraphDlg.h"
#include "app/results/ResGraphWin.h"
#include "app/shell/DialogRegistry.h"

void RegisterSensitivityDialogs() {
    RegisterDialog(kCQZSensGrDlg,
                   [](const DialogRequest& r) { return std::make_unique<CQZSensGrDlg>(r.parent); });
    RegisterDialog(kResGraphDlg, [](const DialogRequest& r) {
        // The second argument is fixed at true here, so the request's mode has no influence on
        // this dialog.
        return std::make_unique<ResGraphDlg>(r.parent, true);
    });
}

CDocTemplate::ViewFactory SensitivityViewFactory(int templateId) {
    switch (templateId) {
    case IDR_SENSITIVITY_TABLE:
        return [] { return static_cast<CView*>(new CQZSensWin); };
    case IDR_MEASURE_EQUIVALENTS_RANKING:
        return [] { return static_cast<CView*>(new CQZMeasEquiv); };
    case IDR_SENSITIVITY_GRAPH:
        return [] { return static_cast<CView*>(new QZSensGr); };
    case IDR_DYNAMIC_SENSITIVITY:
        // Dynamic sensitivity has two template ids, each with a view class of its own.
        return [] { return static_cast<CView*>(new DynamicSensBottom); };
    case IDR_DYNAMIC_SENSITIVITY_WEIGHTS:
        return [] { return static_cast<CView*>(new DynamicSensTop); };
    case IDR_RANKING_RESULTS_GRAPH:
        return [] { return static_cast<CView*>(new ResGraphWin); };
    case IDR_PERCENTAGE_WEIGHTS:
        return [] { return static_cast<CView*>(new PctWeightsWin); };
    }
    return {};
}
