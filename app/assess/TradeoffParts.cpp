/*
 * Connects the tradeoff windows to the shell: one function registers a factory that builds the
 * pair dialog on request, the other turns a view template id into a newly allocated view.
 */
#include "app/assess/TradeoffParts.h"

#include <memory>

#include "app/assess/ConsistWin.h"
#include "app/assess/ProbIactAss.h"
#include "app/assess/TradeAssDlg.h"
#include "app/assess/TradeAssess.h"
#include "app/assess/TradeReview.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/DialogRegistry.h"
#include "model/prefs/addmuf.h"

void RegisterTradeoffParts() {
    RegisterDialog(kTradeAssDlg, [](const DialogRequest& r) {
        // A subject that is not an addmuf becomes null in the cast, so the dialog's constructor
        // gets a null pointer and not an object of the wrong type.
        return std::make_unique<TradeAssDlg>(dynamic_cast<addmuf*>(r.subject), r.parent);
    });
}

CView* NewTradeoffView(int templateId) {
    switch (templateId) {
    case IDR_TRADEOFF_START:
        return new TradeBegin;
    case IDR_TRADEOFF_REVIEW:
        return new TradeReview;
    case IDR_TRADEOFF_ASSESSMENT:
        return new TradeAssess;
    case IDR_INTERACTION_ASSESSMENT:
        return new ProbIactAss;
    case IDR_CONSISTENCY_ASSESSMENT:
        return new ConsistAss;
    case IDR_CONSISTENCY_REVIEW:
        return new ConsistReview;
    case IDR_CONSISTENCY_CHECK:
        return new ConsistWin;
    case IDR_INTERACTION_TRADEOFF:
        return new TradeIAss;
    case IDR_INTERACTION_TRADEOFF_REVIEW:
        return new TradeIReview;
    }
    return nullptr;
}
