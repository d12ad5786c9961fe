#include "app/results/SensitivityParts.h"

#include <memory>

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
        return std::make_unique<ResGraphDlg>(r.parent, true);
    });
}

CDocTemplate::ViewFactory SensitivityViewFactory(int templateId) {
    switch (templateId) {
    case 113:
        return [] { return static_cast<CView*>(new CQZSensWin); };
    case 115:
        return [] { return static_cast<CView*>(new CQZMeasEquiv); };
    case 116:
        return [] { return static_cast<CView*>(new QZSensGr); };
    case 121:
        return [] { return static_cast<CView*>(new DynamicSensBottom); };
    case 122:
        return [] { return static_cast<CView*>(new DynamicSensTop); };
    case 149:
        return [] { return static_cast<CView*>(new ResGraphWin); };
    case 156:
        return [] { return static_cast<CView*>(new PctWeightsWin); };
    }
    return {};
}
