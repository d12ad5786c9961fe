// Picking a model object by its name, for every command that needs one chosen.
#include "app/shell/CMainFrame.h"

#include "app/shell/SelectionDialogs.h"
#include "app/shell/qznanalysis.h"
#include "model/core/namedarr.h"

namespace {

// A list of one is answered without asking; an answer outside the list counts as cancelled.
int PickFromList(CWnd* owner, namedarr* list, bool longNames, const char16_t* prompt,
                 namedclass* preselected) {
    int count = list ? list->GetItemsInContainer() : 0;
    if (count == 0) return -1;
    if (count == 1) return 0;
    QZGetName pick(owner, list, longNames, prompt, preselected);
    int chosen = pick.DoModal();
    return chosen >= 0 && chosen < count ? chosen : -1;
}

} // namespace

int CMainFrame::PickObjectByName(namedarr* list, bool longNames, const char16_t* prompt,
                                 namedclass* preselected, CWnd* owner) {
    if (analysis && list && list->GetItemsInContainer() == 1) analysis->assessstate = 1;
    return PickFromList(owner ? owner : this, list, longNames, prompt, preselected);
}

int CMainFrame::PickObjectByNameSimple(CWnd* parent, namedarr* list, const char16_t* prompt) {
    return PickFromList(parent ? parent : this, list, false, prompt, nullptr);
}
