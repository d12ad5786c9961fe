#include "app/shell/qznanalysis.h"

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
    if (count == 1) {
        assessstate = 0;
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        trade* t = linktrades->tr(i);
        std::u16string name = t ? std::u16string(t->longname()) : std::u16string();
        std::u16string text =
            base::format(u"Select a redundant tradeoff to delete.\n\nDelete %s?", name);
        int answer = AskYesNoCancel(text);
        if (answer == IDCANCEL) break;
        if (answer == IDYES) {
            assessstate = i;
            return 1;
        }
    }
    return -1;
}
