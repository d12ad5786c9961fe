#include "app/portfolio/SelScenDlg.h"

#include <memory>

#include "app/portfolio/PortfolioHints.h"
#include "app/resources/PortfolioDialogIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "app/views/CQZNAssess.h"
#include "base/format.h"
#include "model/prefs/Scenario.h"
#include "platform/core/CListBox.h"
#include "platform/core/WinConst.h"

namespace {
constexpr int kScenarioDeleted = 1;
} // namespace

SelScenDlg::SelScenDlg(CWnd* parentWnd) : QZDlg(kTemplateId, parentWnd) {}

const CommandMap& SelScenDlg::GetCommandMap() const {
    using M = CommandMap;
    static const M map(QZDlg::GetCommandMap(),
                       {
                           M::On(IDC_SCENARIOS_ADD, &SelScenDlg::OnAdd),
                           M::On(IDC_SCENARIOS_DELETE, &SelScenDlg::OnDelete),
                           M::On(ID_PROPERTIES, &SelScenDlg::OnProperties),
                           M::On(IDC_SCENARIOS_MODEL_SUMMARY, &SelScenDlg::OnModelSummary),
                           M::OnControl(LBN_DBLCLK, IDC_SCENARIOS_LIST, &SelScenDlg::OnOK),
                       });
    return map;
}

CListBox* SelScenDlg::List() {
    return GetDlgItemAs<CListBox>(IDC_SCENARIOS_LIST);
}

bool SelScenDlg::OnInitDialog() {
    for (int i = 0; i < analysis->scenarios.GetItemsInContainer(); ++i)
        analysis->scen(i)->index = i;
    FillList();
    return QZDlg::OnInitDialog();
}

void SelScenDlg::FillList() {
    CListBox* list = List();
    list->ResetContent();
    for (int i = 0; i < analysis->scenarios.GetItemsInContainer(); ++i)
        list->AddString(analysis->scen(i)->name());
    if (Scenario* current = analysis->scen(analysis->curscen))
        list->SetCurSel(list->FindStringExact(-1, current->name()));
}

int SelScenDlg::SelectedIndex() {
    CListBox* list = List();
    const int row = list->GetCurSel();
    if (row < 0) return -1;
    const std::u16string text = list->GetText(row);
    return analysis->scenarios.getstrindex(text.c_str());
}

void SelScenDlg::Announce(Scenario* s, int hint) {
    if (!theMainFrame) return;
    theMainFrame->changedScenario = s;
    theMainFrame->AnalysisChanged(hint, nullptr);
}

// The scenario that is current already is taken as it is: nothing changed, nothing is told.
bool SelScenDlg::SelectCurrent() {
    const int index = SelectedIndex();
    if (index < 0) return false;
    if (index == analysis->curscen) return true;
    analysis->curscen = index;
    Announce(analysis->scen(index), kCurrentScenario);
    return true;
}

void SelScenDlg::OnOK() {
    if (SelectCurrent()) EndDialog(IDOK);
}

void SelScenDlg::OnModelSummary() {
    if (SelectCurrent() && theMainFrame) theMainFrame->OpenPortfolioModel();
}

void SelScenDlg::OnAdd() {
    scenarioarr& scenarios = analysis->scenarios;
    auto added = std::make_unique<Scenario>(scenarios.GetItemsInContainer(), analysis);
    if (scenarios.GetItemsInContainer() > 0) {
        const int answer = AskYesNoCancel(u"Copy from an existing Scenario?");
        if (answer == IDCANCEL) return;
        if (answer == IDYES) {
            const int picked = theMainFrame ? theMainFrame->PickObjectByName(
                                                  &scenarios, false, nullptr, nullptr, this)
                                            : -1;
            if (picked < 0) return;
            added.reset(analysis->scen(picked)->dup());
        }
    }
    added->uniquename();
    analysis->curscen = scenarios.GetItemsInContainer();
    added->index = analysis->curscen;
    Scenario* s = added.release();
    scenarios.qzarray::add(s);
    Announce(s, kCurrentScenario);
    // Listed at once, so that the list beneath the editor, or the message, shows it.
    FillList();
    EditAdded(s);
    FillList();
}

// The editor on the scenario just added. Beside an assessment window it could store nothing:
// the user is told that the scenario is in the list all the same, and the sheet only shows it.
void SelScenDlg::EditAdded(Scenario* s) {
    const bool editable = !analysis->assessing;
    if (!editable)
        MessageBox(base::format(u"The scenario \"%s\" was added.  Its properties cannot be "
                                u"changed while an assessment window is open.",
                                s->name()) +
                       CQZNAssess::WindowsToClose(),
                   u"", MB_ICONINFORMATION | MB_OK);
    if (theMainFrame) theMainFrame->EditObjectProperties(s, editable);
}

void SelScenDlg::OnDelete() {
    const int index = SelectedIndex();
    if (index < 0) return;
    Scenario* s = analysis->scen(index);
    if (ConfirmBox(base::format(u"OK to delete %s?", s->name())) != IDOK) return;
    // Taken out of the list first; the windows on it let go of it before anything rebuilds.
    scenarioarr& scenarios = analysis->scenarios;
    scenarios.SetOwnsElements(false);
    scenarios.Detach(s);
    scenarios.SetOwnsElements(true);
    std::unique_ptr<Scenario> gone(s);
    const int left = scenarios.GetItemsInContainer();
    for (int i = 0; i < left; ++i)
        analysis->scen(i)->index = i;
    if (analysis->curscen == index) analysis->curscen = left > 0 ? 0 : -1;
    else if (index < analysis->curscen) --analysis->curscen;
    if (theMainFrame) theMainFrame->ObjectsRemoved({s});
    Announce(s, kScenarioDeleted);
    FillList();
}

void SelScenDlg::OnProperties() {
    const int index = SelectedIndex();
    if (index < 0 || !theMainFrame) return;
    // Asked for as editable: with an assessment window open the sheet says why it only shows
    // the scenario, as it does after Add.
    theMainFrame->EditObjectProperties(analysis->scen(index), true);
    FillList();
    if (Scenario* s = analysis->scen(index))
        List()->SetCurSel(List()->FindStringExact(-1, s->name()));
}
