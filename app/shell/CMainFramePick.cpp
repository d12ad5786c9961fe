// Picking a model object by its name, for every command that needs one chosen.
#include "app/shell/CMainFrame.h"

#include "app/shell/SelectionDialogs.h"
#include "app/shell/qznanalysis.h"
#include "model/core/namedarr.h"

int CMainFrame::PickObjectByName(namedarr* list, bool longNames, const char16_t* prompt,
                                 namedclass* preselected, CWnd* owner) {
    if (analysis && list && list->GetItemsInContainer() == 1) analysis->assessstate = 1;
    return PickOneByName(owner ? owner : this, list, longNames, prompt, preselected);
}

int CMainFrame::PickObjectByNameSimple(CWnd* parent, strobjarr* texts, const char16_t* prompt) {
    return PickOneText(parent ? parent : this, texts, prompt);
}
