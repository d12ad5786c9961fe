#include "app/results/ResultsGraphParts.h"

#include <memory>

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
    case 106:
        return [] { return static_cast<CView*>(new QZScatter); };
    case 111:
        return [] { return static_cast<CView*>(new GraphPair); };
    case 150:
        return [] { return static_cast<CView*>(new GraphAltWin); };
    case 151:
        return [] { return static_cast<CView*>(new CompAltWin); };
    case 152:
        return [] { return static_cast<CView*>(new CompAltTbl); };
    case 102:
        return [] { return static_cast<CView*>(new ResMatrix); };
    }
    return {};
}
