// The dialog table as the tests on a display walk it: every dialog and property dialog the
// registry holds, each with the example it needs and the act that opens it the way the program's
// commands do. Shared by the tests that check a rule over every dialog.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "app/resources/PortfolioDialogIds.h"
#include "app/resources/PropertyDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/OpenerTable.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/qt/PropertyObjects.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/lprob.h"
#include "model/core/measure.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/muf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CDialog.h"
#include "platform/qt/QtTesting.h"

namespace dialogtable {

// Where a dialog's row opens it: the example it needs (the same file serves several rows), and
// the act that opens it, run from the event loop (it returns once the dialog is closed).
struct DialogRow {
    std::string name;
    const char* example;
    std::function<void(CMainFrame&)> open;
};

inline void Command(CMainFrame& frame, int command) {
    frame.SendMessage(WM_COMMAND, static_cast<WPARAM>(command));
}

// The command of the View, Review and Results menus that opens the options dialog first, with no
// pick of its own before it; 0 when no row of the opener table does.
inline int OpenerCommandOf(int dialogId) {
    for (const OpenerRow& row : OpenerRows())
        if (row.dialogId == dialogId && row.dialogMode == 0 &&
            (row.check == OpenerCheck::kNone || row.check == OpenerCheck::kTwoAlternatives ||
             row.check == OpenerCheck::kTwoMeasures))
            return row.command;
    return 0;
}

// The registry's own way, for dialogs that commands open only from inside a window or a sheet
// (the hierarchy's and the matrix's Insert, the matrix's probabilities, the tradeoff pairs from
// the weights pane, the group names from the preference set's sheet): the request those commands
// make, on the main window.
inline std::function<void(CMainFrame&)>
FromRegistry(int dialogId, std::function<void(DialogRequest&)> fill = {}) {
    return [dialogId, fill](CMainFrame& frame) {
        DialogRequest request;
        request.parent = &frame;
        if (fill) fill(request);
        RunDialog(dialogId, request);
    };
}

inline std::function<void(CMainFrame&)> ByCommand(int command) {
    return [command](CMainFrame& frame) { Command(frame, command); };
}

// The property dialog of the class, run as the commands run it, on the object.
inline std::function<void(CMainFrame&)> Properties(std::uint16_t classId,
                                                   std::function<namedclass*()> object) {
    return [classId, object](CMainFrame&) {
        if (const PropertyRunner* run = FindPropertyDialog(classId)) (*run)(object(), true);
    };
}

constexpr const char* kCar = "car-purchase.qzn";
constexpr const char* kPortfolio = "project-portfolio.qzn";
constexpr const char* kTeam = "team-choice.qzn";
constexpr const char* kSupplier = "supplier-choice.qzn";

// A level of probabilities over a labelled measure's labels, as the matrix makes of the cell it
// is asked for one on; null when the example has no labelled measure.
inline level* LabelledProbabilities() {
    for (int i = 0; i < theAnalysis->nummeas(); ++i) {
        measure* m = theAnalysis->m(i);
        if (!m->labelled) continue;
        alter* x = theAnalysis->a(0);
        level* l = x->getlevel(m);
        if (l && l->isA() == cid::lprob) return l;
        lprob* made = makelprob(m, x, u"");
        if (made) x->levels.set(made, m->index);
        return made;
    }
    return nullptr;
}

// The rows by dialog id: the opener table's command where it has one, else the menu command
// or the registry's request.
inline std::map<int, DialogRow> DialogRows() {
    std::map<int, DialogRow> rows;
    auto put = [&rows](int id, const char* example, std::function<void(CMainFrame&)> open) {
        rows[id] = DialogRow{base::toUtf8(DialogName(id)), example, std::move(open)};
    };
    for (int id : {kHierarchyDlg, kQZMatrixDlg, kQZStackDlg, kQZRankDlg, kUncSumDlg, kCQZSensGrDlg,
                   kQZScatterDlg, kResGraphDlg, kPrefSetMatrixDlg, kGraphAltDlg, kAltUncDlg,
                   kCompAltDlg, kCompUtilDlg, kBubbleDlg, kPairDlg, kWtGrDlg, kSummaryDlg})
        if (int command = OpenerCommandOf(id)) put(id, kCar, ByCommand(command));
    put(kAddDlg, kCar, ByCommand(ID_EDIT_ADD));
    put(kChgUnitsDlg, kCar, [](CMainFrame& frame) {
        // Change Measure Units works on the current measure, one with neither labels nor
        // categories.
        for (int i = 0; i < theAnalysis->nummeas(); ++i)
            if (!theAnalysis->m(i)->labelled && theAnalysis->m(i)->numcats() == 0) {
                theAnalysis->setcurmeas(i);
                break;
            }
        Command(frame, ID_CHANGE_UNITS);
    });
    put(kSimOptsDlg, kCar, ByCommand(ID_SIMULATION_PREFERENCES));
    put(kQZExportDlg, kCar, ByCommand(ID_FILE_EXPORT));
    put(kSelGrpMethodDlg, kTeam, ByCommand(ID_GROUP_INPUT_METHOD));
    put(kInsDlg, kCar, FromRegistry(kInsDlg, [](DialogRequest& r) { r.mode = 1; }));
    put(kTradeAssDlg, kCar, FromRegistry(kTradeAssDlg, [](DialogRequest& r) {
            r.subject = theAnalysis->g(0)->muffor(theAnalysis->curtrades());
        }));
    put(kLabelProbDlg, kCar,
        FromRegistry(kLabelProbDlg, [](DialogRequest& r) { r.lev = LabelledProbabilities(); }));
    put(kQZProbDlg, kSupplier, FromRegistry(kQZProbDlg, [](DialogRequest& r) {
            r.subject = theAnalysis->m(0);
            r.alternative = theAnalysis->a(0);
            r.lev = theAnalysis->a(0)->getlevel(theAnalysis->m(0));
        }));
    put(kSelScenDlg, kPortfolio, ByCommand(ID_SELECT_SCENARIOS));
    put(kAltGroupDlg, kPortfolio, ByCommand(ID_DEFINE_GROUPS));
    put(kFrontierDlg, kPortfolio, ByCommand(ID_EFFICIENT_FRONTIER));
    put(kVariantDlg, kPortfolio, ByCommand(ID_DEFINE_VARIANTS));
    put(kAssignGrpDlg, kTeam, FromRegistry(kAssignGrpDlg));
    put(kGroupDlg, kTeam, FromRegistry(kGroupDlg, [](DialogRequest& r) {
            r.subject = theAnalysis->curtrades();
            r.mode = 1;
        }));
    return rows;
}

// The property dialogs by class id; the goal's as Edit > Properties opens it on the example as
// it opens, as the user meets it.
inline std::map<std::uint16_t, DialogRow> PropertyRows() {
    std::map<std::uint16_t, DialogRow> rows;
    for (const programtest::PropertyObject& p : programtest::PropertyObjects())
        rows[p.classId] = {p.name, p.example, Properties(p.classId, p.object)};
    rows[cid::goal] = {"Goal Properties", kCar, ByCommand(ID_PROPERTIES)};
    return rows;
}

// Compute Utilities gives its cancel command to Update Level, so that Escape and its close box
// compute the level's utility and leave it open: it closes through Done, its default button.
// Whether the window is a dialog whose cancel command keeps it open so.
inline bool CancelKeepsOpen(const CWnd& window) {
    auto* dialog = dynamic_cast<const CDialog*>(&window);
    return dialog && dialog->GetTemplateId() == kCompUtilDlg;
}

// Ends the modal window on top the program's own way, the tests' last resort: its cancel
// command, or the default button of a dialog whose cancel command keeps it open. Whether there
// was a window to end.
inline bool EndModalWindow() {
    auto* dialog = dynamic_cast<CDialog*>(platform::qt::testing::ModalWindow());
    if (dialog && CancelKeepsOpen(*dialog)) return dialog->ClickButton(dialog->GetDefID());
    return platform::qt::testing::CancelModal();
}

} // namespace dialogtable
