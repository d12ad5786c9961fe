/*
 * Connects the portfolio dialogs and windows with the shell that opens them. Dialogs are
 * registered as factories under their ids and views are looked up by template id, so in both cases
 * the object is built only when its factory is called.
 */
#include "app/portfolio/PortfolioParts.h"

#include <memory>

#include "app/portfolio/AltGroupDlg.h"
#include "app/portfolio/FrontierDlg.h"
#include "app/portfolio/FrontierWin.h"
#include "app/portfolio/OrderOfBuy.h"
#include "app/portfolio/PortfolioDetails.h"
#include "app/portfolio/PortfolioModel.h"
#include "app/portfolio/PortfolioWin.h"
#include "app/portfolio/ScenarioSheet.h"
#include "app/portfolio/SelScenDlg.h"
#include "app/portfolio/VariantDlg.h"
#include "app/portfolio/VariantWin.h"
#include "app/shell/DialogRegistry.h"

void RegisterPortfolioParts() {
    RegisterDialog(kSelScenDlg,
                   [](const DialogRequest& r) { return std::make_unique<SelScenDlg>(r.parent); });
    RegisterDialog(kAltGroupDlg,
                   [](const DialogRequest& r) { return std::make_unique<AltGroupDlg>(r.parent); });
    // FrontierDlg is built without a parent, so the request goes unused.
    RegisterDialog(kFrontierDlg, [](const DialogRequest&) { return std::make_unique<FrontierDlg>(); });
    RegisterDialog(kVariantDlg,
                   [](const DialogRequest& r) { return std::make_unique<VariantDlg>(r.parent); });
    RegisterScenarioSheet();
}

CDocTemplate::ViewFactory PortfolioViewFactory(int templateId) {
    // Each factory returns a raw pointer to a new view, which its caller takes over.
    switch (templateId) {
    case PortfolioWin::kTemplateId:
        return [] { return static_cast<CView*>(new PortfolioWin); };
    case PortfolioDetails::kTemplateId:
        return [] { return static_cast<CView*>(new PortfolioDetails); };
    case PortfolioModel::kTemplateId:
        return [] { return static_cast<CView*>(new PortfolioModel); };
    case FrontierWin::kTemplateId:
        return [] { return static_cast<CView*>(new FrontierWin); };
    case OrderOfBuy::kTemplateId:
        return [] { return static_cast<CView*>(new OrderOfBuy); };
    case VariantWin::kTemplateId:
        return NewVariantWin;
    }
    // An unknown id yields an empty factory, which the caller must test for before calling it.
    return {};
}
