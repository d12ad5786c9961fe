// Running a row of the window-opening commands' table: its check or pick, its options
// dialog, and the window with the dialog handed over.
#include "app/shell/CMainFrame.h"

#include "app/shell/CQzn60App.h"
#include "app/shell/CQznDocTemplate.h"
#include "app/shell/OpenerTable.h"
#include "app/shell/SelectionDialogs.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewStart.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/classids.h"
#include "model/core/measure.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CDialog.h"

namespace {

constexpr char16_t kDynamicSensitivityCaption[] = u"Dynamic Sensitivity";

bool AtLeastTwo(int count, const char16_t* refusal) {
    if (count >= 2) return true;
    ShowError(refusal);
    return false;
}

// The frame and every pane of the dynamic-sensitivity window carry one caption.
void CaptionAll(CWnd* wnd, std::u16string_view caption) {
    wnd->SetWindowText(caption);
    for (CWnd* child : wnd->Children())
        if (dynamic_cast<CView*>(child) || !child->Children().empty()) CaptionAll(child, caption);
}

} // namespace

// The row's check or pick; false when the command ends there. picked receives a chosen index.
bool CMainFrame::PassesOpenerCheck(const OpenerRow& row, int& picked) {
    qznanalysis& a = *analysis;
    switch (row.check) {
    case OpenerCheck::kNone:
        return true;
    case OpenerCheck::kTwoAlternatives:
        return AtLeastTwo(a.numalts(), u"Not enough alternatives defined!");
    case OpenerCheck::kNamedGroup: {
        tradeset* set = a.curtrades();
        return set && set->isA() == cid::namedgroup;
    }
    case OpenerCheck::kTwoMeasures:
        return AtLeastTwo(a.nummeas(), u"Not enough measures");
    case OpenerCheck::kPickMeasure: {
        QZGetName pick(this, &a.measures, false, nullptr, a.curmeas());
        pick.DoModal();
        picked = pick.result;
        return picked >= 0;
    }
    case OpenerCheck::kPickMeasureByName:
        if (!AtLeastTwo(a.nummeas(), u"Not enough measures")) return false;
        picked = PickObjectByName(&a.measures, false, nullptr, a.curmeas());
        return picked >= 0;
    case OpenerCheck::kTwoMembers:
        return SelectTwoMeasures(&a.members, true) == 1;
    }
    return false;
}

void CMainFrame::RunOpener(const OpenerRow& row) {
    auto* app = dynamic_cast<CQzn60App*>(AfxGetApp());
    CQznDocTemplate* window = app ? app->GetTemplate(row.templateId) : nullptr;
    // Say so before asking anything when the window cannot open whatever the answers.
    if (window && !window->IsAvailable() && !row.dialogChooses) {
        TellNotAvailable(base::format(u"%s window", window->GetWindowName()));
        return;
    }
    int result = -1;
    if (!PassesOpenerCheck(row, result)) return;
    std::unique_ptr<CDialog> dialog;
    DialogOutcome* outcome = nullptr;
    if (row.dialogId != 0) {
        DialogRequest request;
        request.parent = this;
        request.mode = row.dialogMode;
        request.subject = analysis->curmeas();
        if (row.dialogId == kHierarchyDlg) request.caption = u"Hierarchy";
        dialog = MakeDialog(row.dialogId, request);
        if (!dialog) return;
        result = dialog->DoModal();
        if (result == IDCANCEL || (row.okOnly && result != IDOK)) return;
        outcome = dynamic_cast<DialogOutcome*>(dialog.get());
        if (outcome && !outcome->Refusal().empty()) {
            ShowError(outcome->Refusal());
            return;
        }
    }
    if (row.templateId == 0) return;
    // Only a row that lets its dialog choose takes the dialog's window: dynamic sensitivity
    // asks the stacked ranking's dialog and must not open the stacked ranking instead.
    int templateId = row.dialogChooses && outcome && outcome->ChosenTemplate()
                         ? outcome->ChosenTemplate()
                         : row.templateId;
    if (row.stateFromResult) analysis->assessstate = result;
    ViewStart start;
    if (outcome) outcome->FillStart(start);
    // The new view copies the dialog's settings while it is made; the slot never outlives it.
    nextViewDialog = dialog.get();
    theOpenWithOptions = row.openWithOptions;
    CView* view = OpenView(templateId, start, row.caption);
    nextViewDialog = nullptr;
    theOpenWithOptions = false;
    if (view && row.dynamicSensitivity)
        CaptionAll(view->GetParentFrame(), kDynamicSensitivityCaption);
}

void CMainFrame::OnOpenerCommand(int command) {
    if (const OpenerRow* row = FindOpenerRow(command)) RunOpener(*row);
}
