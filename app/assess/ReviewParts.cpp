/*
 * Makes the views and dialogs that the shell asks for by number. One function turns a template id
 * into a new view, which the caller takes over. The other hands the dialog registry factories, so
 * those dialogs are built on request and not at registration. The two functions share no state.
 */
#include "app/assess/ReviewParts.h"

#include "app/assess/AssCatMult.h"
#include "app/assess/BBAssess.h"
#include "app/assess/BubbleDiagram.h"
#include "app/assess/CompUtilDlg.h"
#include "app/assess/FormulaWins.h"
#include "app/assess/SUFWin.h"
#include "app/assess/TradeViews.h"
#include "app/assess/WeightGr.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "model/core/measure.h"

CView* NewReviewView(int templateId) {
    switch (templateId) {
    case IDR_BALANCE_BEAM_ASSESSMENT:
        return new BBAssess;
    case IDR_CATEGORY_MULTIPLIERS:
        return new AssCatMult;
    case WeightGr::kTemplate:
        return new WeightGr;
    case BubbleDiagram::kTemplate:
        return new BubbleDiagram;
    case SUFFormulaWin::kTemplate:
        return new SUFFormulaWin;
    case MUFFormulaWin::kTemplate:
        return new MUFFormulaWin;
    case SUFWin::kTemplate:
        return new SUFWin;
    case TradeView::kTemplate:
        return new TradeView;
    case TrdByOne::kTemplate:
        return new TrdByOne;
    default:
        return nullptr;
    }
}

void RegisterReviewParts() {
    RegisterDialog(kCompUtilDlg, [](const DialogRequest& r) {
        // A request whose subject is missing or not a measure falls back on the analysis's current
        // measure. With no analysis either, the calculator is made with a null measure.
        auto* m = dynamic_cast<measure*>(r.subject);
        if (!m && theAnalysis) m = theAnalysis->curmeas();
        return std::make_unique<CompUtilDlg>(r.parent, m);
    });
    RegisterDialog(kBubbleDlg,
                   [](const DialogRequest& r) { return std::make_unique<BubbleDlg>(r.parent); });
    RegisterDialog(kWtGrDlg,
                   [](const DialogRequest& r) { return std::make_unique<WtGrDlg>(r.parent); });
}
