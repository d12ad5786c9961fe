/*
 * Fills the shell's registry with factories, so callers open a dialog by class id or dialog id
 * without including its class. Property entries run their dialog to the end and return its code.
 * The other entries build a dialog for the caller to run, or return null when the request does not
 * carry the needed objects.
 */
#include "app/editing/PropertyDialogs.h"

#include <memory>

#include "app/editing/AltDlg.h"
#include "app/editing/ChgUnitsDlg.h"
#include "app/editing/GoalSheet.h"
#include "app/editing/LabelProbDlg.h"
#include "app/editing/MeasSheet.h"
#include "app/editing/QZProbDlg.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/ShellGlobals.h"
#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/lprob.h"
#include "model/core/measure.h"

namespace {

void RegisterSheets() {
    RegisterPropertyDialog(cid::goal, [](namedclass* o, bool editable) {
        // The static cast is unchecked: it relies on the registry passing an object of the class
        // id given here.
        GoalSheet sheet(u"Goal Properties", static_cast<goal*>(o), editable, nullptr, 0);
        return PropertyResult{sheet.DoModal(), nullptr};
    });
    RegisterPropertyDialog(cid::measure, [](namedclass* o, bool editable) {
        MeasSheet sheet(u"Measure Properties", static_cast<measure*>(o), editable, nullptr, 0);
        return PropertyResult{sheet.DoModal(), nullptr};
    });
}

void RegisterObjectDialogs() {
    RegisterPropertyDialog(cid::alter, [](namedclass* o, bool editable) {
        AltDlg dialog(theMainFrame, static_cast<alter*>(o), editable);
        int code = dialog.DoModal();
        // The dialog is still in scope after DoModal, which lets its nextAlternative go back with
        // the code; the other property entries return null there.
        return PropertyResult{code, dialog.nextAlternative};
    });
    RegisterPropertyDialog(cid::category, [](namedclass* o, bool editable) {
        CatDlg dialog(theMainFrame, static_cast<category*>(o), editable);
        return PropertyResult{dialog.DoModal(), nullptr};
    });
    RegisterDialog(kChgUnitsDlg, [](const DialogRequest& r) -> std::unique_ptr<CDialog> {
        auto* m = dynamic_cast<measure*>(r.subject);
        if (!m) return nullptr;
        return std::make_unique<ChgUnitsDlg>(r.parent, m);
    });
    RegisterDialog(kLabelProbDlg, [](const DialogRequest& r) -> std::unique_ptr<CDialog> {
        auto* l = dynamic_cast<lprob*>(r.lev);
        if (!l) return nullptr;
        return std::make_unique<LabelProbDlg>(r.parent, l);
    });
    RegisterDialog(kQZProbDlg, [](const DialogRequest& r) -> std::unique_ptr<CDialog> {
        auto* object = dynamic_cast<namedclass*>(r.subject);
        // The dialog works on an existing level of one alternative, so all three parts of the
        // request are required.
        if (!object || !r.alternative || !r.lev) return nullptr;
        return std::make_unique<QZProbDlg>(r.parent, object, r.alternative, r.lev);
    });
}

} // namespace

void RegisterPropertyDialogs() {
    RegisterSheets();
    RegisterObjectDialogs();
}
