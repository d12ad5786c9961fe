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

// The main frame's pick without its assessment-state side effect: the chosen position is the
// state here. The model asks this of an analysis with or without a main frame.
int qznanalysis::getdelname() {
    int chosen =
        PickOneByName(theMainFrame, linktrades, true, u"Select a redundant tradeoff to delete");
    if (chosen < 0) return -1;
    assessstate = chosen;
    return 1;
}
