#include "app/shell/qznanalysis.h"

#include "base/format.h"
#include "model/core/typedarrs.h"
#include "model/prefs/trade.h"
#include "platform/core/CWinApp.h"

namespace {

// The standard question and error boxes of the program: no owner window, these captions.
int AskQuestion(std::u16string_view text) {
    return MessageBox(nullptr, text, u"", MB_ICONQUESTION | MB_YESNOCANCEL);
}

} // namespace

qznanalysis::qznanalysis() : analysis(true) {}

int qznanalysis::message(const char16_t* text) {
    return AskQuestion(text ? text : u"");
}

void qznanalysis::qzerror(const char16_t* text) {
    MessageBox(nullptr, text ? text : u"", u"Error", MB_ICONERROR | MB_OK);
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
        int answer = AskQuestion(text);
        if (answer == IDCANCEL) break;
        if (answer == IDYES) {
            assessstate = i;
            return 1;
        }
    }
    return -1;
}
