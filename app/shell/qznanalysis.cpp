#include "app/shell/qznanalysis.h"

#include "app/shell/CMainFrame.h"
#include "app/shell/SelectionDialogs.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "base/format.h"
#include "model/core/typedarrs.h"
#include "model/prefs/trade.h"
#include "platform/core/WinConst.h"

qznanalysis::qznanalysis() : analysis(true) {}

int qznanalysis::message(const char16_t* text) {
    return AskYesNoCancel(text ? text : u"");
}

void qznanalysis::qzerror(const char16_t* text) {
    std::u16string_view shown = text ? text : u"";
    if (errorSink) {
        if (!errorSink->empty()) *errorSink += u'\n';
        *errorSink += shown;
        return;
    }
    ShowError(shown);
}

int qznanalysis::getdelname() {
    int count = linktrades ? linktrades->GetItemsInContainer() : 0;
    if (count == 0) return -1;
    int chosen = 0;
    if (count > 1) {
        QZGetName pick(theMainFrame, linktrades, true, u"Select a redundant tradeoff to delete");
        chosen = pick.DoModal();
        if (chosen < 0) return -1;
    }
    assessstate = chosen;
    return 1;
}
