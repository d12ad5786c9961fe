#include "app/assess/TradeoffParts.h"

#include <memory>

#include "app/assess/ConsistWin.h"
#include "app/assess/ProbIactAss.h"
#include "app/assess/TradeAssDlg.h"
#include "app/assess/TradeAssess.h"
#include "app/assess/TradeReview.h"
#include "app/shell/DialogRegistry.h"
#include "model/prefs/addmuf.h"

void RegisterTradeoffParts() {
    RegisterDialog(kTradeAssDlg, [](const DialogRequest& r) {
        return std::make_unique<TradeAssDlg>(dynamic_cast<addmuf*>(r.subject), r.parent);
    });
}

CView* NewTradeoffView(int templateId) {
    switch (templateId) {
    case 132:
        return new TradeBegin;
    case 133:
        return new TradeReview;
    case 135:
        return new TradeAssess;
    case 166:
        return new ProbIactAss;
    case 167:
        return new ConsistAss;
    case 168:
        return new ConsistReview;
    case 169:
        return new ConsistWin;
    case 170:
        return new TradeIAss;
    case 171:
        return new TradeIReview;
    }
    return nullptr;
}
