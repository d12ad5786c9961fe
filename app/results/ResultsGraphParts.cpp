/*
 * Connects dialog numbers and view template ids to the classes that implement them. The dialog
 * half gives the registry a creator function for each number, which builds the dialog on the
 * request's parent. The view half answers an id with a function that makes a new view on each
 * call.
 */
#include "app/results/ResultsGraphParts.h"

#include <memory>

#include "app/resources/ResourceIds.h"
#include "app/results/CompAltWin.h"
#include "app/results/GraphAltWin.h"
#include "app/results/GraphPair.h"
#include "app/results/PairDlg.h"
#include "app/results/QZScatter.h"
#include "app/results/QZScatterDlg.h"
#include "app/results/ResMatrix.h"
#include "app/shell/DialogRegistry.h"

void RegisterResultsGraphDialogs() {
    RegisterDialog(kQZScatterDlg, [](const DialogRequest& r) {
        // One class serves both forms: mode 1 passes true to the constructor and any other mode
        // passes false.
        return std::make_unique<QZScatterDlg>(r.parent, r.mode == 1);
    });
    RegisterDialog(kPairDlg, [](const DialogRequest& r) { return std::make_unique<PairDlg>(r.parent); });
    RegisterDialog(kCompAltDlg,
                   [](const DialogRequest& r) { return std::make_unique<CompAltDlg>(r.parent); });
    RegisterDialog(kGraphAltDlg,
                   [](const DialogRequest& r) { return std::make_unique<GraphAltDlg>(r.parent); });
}

CDocTemplate::ViewFactory ResultsGraphViewFactory(int templateId) {
    switch (templateId) {
    case IDR_SCATTER_DIAGRAM:
        return [] { return static_cast<CView*>(new QZScatter); };
    case IDR_PAIRS_OF_MEASURES_GRAPH:
        return [] { return static_cast<CView*>(new GraphPair); };
    case IDR_ALTERNATIVE_GRAPH:
        return [] { return static_cast<CView*>(new GraphAltWin); };
    case IDR_COMPARE_ALTERNATIVES_GRAPH:
        return [] { return static_cast<CView*>(new CompAltWin); };
    case IDR_COMPARE_ALTERNATIVES_TABLE:
        return [] { return static_cast<CView*>(new CompAltTbl); };
    case IDR_RANKING_RESULTS_MATRIX:
        return [] { return static_cast<CView*>(new ResMatrix); };
    }
    // A caller has to test for the empty factory before calling what it gets.
    return {};
}
