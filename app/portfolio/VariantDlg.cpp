/*
 * Lets the user pick a scenario and an alternative and keeps the pair in the members that
 * FillStart passes on. ReadSelection copies the list rows into the members, StoreMustSelect writes
 * the check box to the variant set of the members' pair, and Refresh reads the rows again and
 * shows what they hold. Picking reaches beyond the dialog: the pair becomes the analysis's current
 * scenario and alternative, and the main frame is told of a new scenario or a changed set.
 */
#include "app/portfolio/VariantDlg.h"

#include <algorithm>
#include <cwctype>

#include "app/portfolio/PortfolioHints.h"
#include "app/resources/PortfolioDialogIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewStart.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/variant.h"
#include "platform/core/CListBox.h"
#include "platform/core/WinConst.h"

namespace {


std::u16string Lower(std::u16string_view text) {
    std::u16string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char16_t c) { return static_cast<char16_t>(std::towlower(c)); });
    return out;
}

} // namespace

VariantDlg::VariantDlg(CWnd* parentWnd) : QZDlg(kTemplateId, parentWnd) {}

const CommandMap& VariantDlg::GetCommandMap() const {
    using M = CommandMap;
    static const M map(
        QZDlg::GetCommandMap(),
        {
            M::On(IDC_VARIANTS_DELETE, &VariantDlg::OnDeleteVariants),
            M::OnControl(LBN_SELCHANGE, IDC_VARIANTS_SCENARIOS, &VariantDlg::OnSelectionChanged),
            M::OnControl(LBN_SELCHANGE, IDC_VARIANTS_ALTERNATIVES, &VariantDlg::OnSelectionChanged),
        });
    return map;
}

// Selects the first row whose text begins with the name, upper and lower case alike. A null name
// or one that no row begins with falls back to row 0; an empty list gets no selection.
void VariantDlg::SelectStartingWith(int listId, const char16_t* name) {
    auto* list = GetDlgItemAs<CListBox>(listId);
    int row = 0;
    if (name) {
        const std::u16string prefix = Lower(name);
        for (int r = 0; r < list->GetCount(); ++r) {
            if (Lower(list->GetText(r)).rfind(prefix, 0) == 0) {
                row = r;
                break;
            }
        }
    }
    if (list->GetCount() > 0) list->SetCurSel(row);
}

bool VariantDlg::OnInitDialog() {
    SetDlgItemText(IDC_VARIANTS_SCENARIO_LABEL, analysis->word(vocab::scenario));
    SetDlgItemText(IDC_VARIANTS_ALTERNATIVE_LABEL, analysis->word(vocab::alternative));
    auto* scenarios = GetDlgItemAs<CListBox>(IDC_VARIANTS_SCENARIOS);
    for (int i = 0; i < analysis->scenarios.GetItemsInContainer(); ++i)
        scenarios->AddString(analysis->scen(i)->name());
    Scenario* current = analysis->scen(analysis->curscen);
    SelectStartingWith(IDC_VARIANTS_SCENARIOS, current ? current->name() : nullptr);
    auto* alternatives = GetDlgItemAs<CListBox>(IDC_VARIANTS_ALTERNATIVES);
    for (int i = 0; i < analysis->numalts(); ++i)
        alternatives->AddString(analysis->a(i)->name());
    alter* x = analysis->curalt();
    SelectStartingWith(IDC_VARIANTS_ALTERNATIVES, x ? x->name() : nullptr);
    // Comes after both lists are filled and have a row selected, as it reads the pair from those
    // rows.
    Refresh();
    return QZDlg::OnInitDialog();
}

void VariantDlg::ReadSelection() {
    auto* scenarios = GetDlgItemAs<CListBox>(IDC_VARIANTS_SCENARIOS);
    const int srow = scenarios->GetCurSel();
    // The index is looked up by the row's text, not taken from the row number, so the list may
    // show the names in another order than the container holds them.
    const int s = srow < 0 ? -1 : analysis->scenarios.getstrindex(scenarios->GetText(srow).c_str());
    scenario = analysis->scen(s);
    // Only a scenario that becomes current is news to the other windows.
    if (scenario && analysis->curscen != s) {
        analysis->curscen = s;
        if (theMainFrame) {
            theMainFrame->changedScenario = scenario;
            theMainFrame->AnalysisChanged(kCurrentScenario, nullptr);
        }
    }
    auto* alternatives = GetDlgItemAs<CListBox>(IDC_VARIANTS_ALTERNATIVES);
    const int arow = alternatives->GetCurSel();
    const int a = arow < 0 ? -1 : analysis->alts.getstrindex(alternatives->GetText(arow).c_str());
    alternative = a < 0 ? nullptr : analysis->a(a);
}

// Works on the members, not on the lists' present rows. The alternative becomes current even if it
// has no variant set; the flag is written to an existing set and none is made for it.
void VariantDlg::StoreMustSelect() {
    if (!scenario || !alternative) return;
    analysis->setcuralt(analysis->alts.Find(alternative));
    variantSet* set = scenario->variantSets.getSet(alternative);
    if (!set) return;
    const bool must = IsDlgButtonChecked(IDC_VARIANTS_MUST_SELECT) == BST_CHECKED;
    // An unchanged flag ends here, so that merely moving through the lists does not announce a
    // stored set to the other windows.
    if (set->required == must) return;
    set->required = must;
    if (!theMainFrame) return;
    theMainFrame->changedScenario = scenario;
    theMainFrame->AnalysisChanged(kVariantsStored, nullptr);
}

void VariantDlg::Refresh() {
    ReadSelection();
    CWnd* check = GetDlgItem(IDC_VARIANTS_MUST_SELECT);
    if (!scenario || !alternative) {
        SetDlgItemText(IDC_VARIANTS_STATUS, u" ");
        if (check) check->EnableWindow(false);
        return;
    }
    const int n = scenario->numVariants(alternative);
    // The flag lives in the variant set, so the box is disabled where there are no variants to
    // carry it.
    if (n == 0) {
        SetDlgItemText(IDC_VARIANTS_STATUS, u"No variants defined");
        if (check) check->EnableWindow(false);
        return;
    }
    if (check) check->EnableWindow(true);
    variantSet* set = scenario->variantSets.getSet(alternative);
    CheckDlgButton(IDC_VARIANTS_MUST_SELECT, set && set->required ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_VARIANTS_STATUS,
                   n == 1 ? std::u16string(u"Only identity variant defined")
                          : base::format(u"%d variants defined", n).substr(0, 79));
}

// The order matters: the members still name the pair being left, and the check box still shows
// that pair's flag. Refreshing first would load the new pair and its flag, and a change made to
// the old one would be lost.
void VariantDlg::OnSelectionChanged() {
    StoreMustSelect();
    Refresh();
}

void VariantDlg::OnOK() {
    ReadSelection();
    StoreMustSelect();
    EndDialog(scenario && alternative ? IDOK : IDCANCEL);
}

// Cancelling does not undo anything: the selection and the flag are stored just as in OnOK.
void VariantDlg::OnCancel() {
    ReadSelection();
    StoreMustSelect();
    QZDlg::OnCancel();
}

void VariantDlg::OnClose() {
    OnCancel();
}

void VariantDlg::FillStart(ViewStart& start) {
    start.alternative = alternative;
    start.subject = scenario;
}

void VariantDlg::OnDeleteVariants() {
    ReadSelection();
    if (!scenario || !alternative) {
        ShowError(u"Nothing to delete");
        return;
    }
    const std::u16string question =
        base::format(u"OK to delete all variants for %s for %s %s?", alternative->name(),
                     scenario->name(), analysis->word(vocab::scenario));
    // No and Cancel both leave the variants alone; the question's three buttons have two outcomes.
    if (AskYesNoCancel(question) != IDYES) return;
    if (!scenario->variantSets.getSet(alternative)) return;
    scenario->delVariants(alternative);
    // The items after the set's variants are numbered anew: portfolios and frontiers stored
    // under the old numbers would select other items.
    scenario->dropresults();
    if (theMainFrame) {
        theMainFrame->changedScenario = scenario;
        theMainFrame->AnalysisChanged(kVariantsStored, nullptr);
    }
    // Brings the count and the check box in line with the scenario after the deletion.
    Refresh();
}
