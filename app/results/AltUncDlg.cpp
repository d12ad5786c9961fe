/*
 * Lets the user choose the alternative, the member, the scale and the drawing options of the
 * simulation graph. The constructor sets starting choices, which an opener such as AltUncWin may
 * overwrite before the dialog is shown. OnInitDialog copies the fields into the controls and OnOK
 * copies them back, so the caller reads the result from the public fields.
 */
#include "app/results/AltUncDlg.h"

#include "app/resources/UncertaintyDialogIds.h"
#include "app/results/MemberChoice.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "platform/core/CListBox.h"

namespace {

constexpr int kBarsLimit = 79; // 78 characters and the terminator

} // namespace

AltUncDlg::AltUncDlg(CWnd* parentWnd) : QZDlg(kTemplate, parentWnd) {
    alternative = analysis->curalt();
    if (!alternative) alternative = analysis->a(0);
    chosenMember = analysis->curgoal();
    if (!chosenMember) chosenMember = analysis->g(0);
}

const CommandMap& AltUncDlg::GetCommandMap() const {
    using M = CommandMap;
    // Built once and shared by all instances; it is chained to the base dialog's map, so the
    // base's commands keep working.
    static const M map(
        QZDlg::GetCommandMap(),
        {M::OnControl(LBN_SELCHANGE, IDC_SIM_GRAPH_ALTERNATIVES,
                      &AltUncDlg::OnSelChangeAlternative),
         M::OnControl(LBN_SELCHANGE, IDC_UNC_MEMBERS, &AltUncDlg::OnSelChangeMember)});
    return map;
}

CListBox& AltUncDlg::Alternatives() const {
    return *GetDlgItemAs<CListBox>(IDC_SIM_GRAPH_ALTERNATIVES);
}

CListBox& AltUncDlg::Members() const {
    return *GetDlgItemAs<CListBox>(IDC_UNC_MEMBERS);
}

bool AltUncDlg::OnInitDialog() {
    CListBox& alternatives = Alternatives();
    for (int i = 0; i < analysis->numalts(); ++i)
        alternatives.AddString(analysis->a(i)->name());
    if (alternative) alternatives.SelectString(-1, std::u16string(alternative->name()));
    FillMemberList(Members(), *analysis,
                   chosenMember ? std::u16string(chosenMember->name()) : std::u16string());
    SetDlgItemText(IDC_SIM_GRAPH_BARS, base::format(u"%d", bars));
    CheckDlgButton(IDC_SIM_GRAPH_CUMULATIVE, showCumulative);
    CheckDlgButton(IDC_SIM_GRAPH_HISTOGRAM, showHistogram);
    CheckDlgButton(IDC_UNC_UTILITIES, showUtilities);
    CheckDlgButton(IDC_UNC_LEVELS, !showUtilities);
    // Must follow the filling of the member list, which it is given to work from.
    UpdateLevelsChoice(*this, Members(), *analysis);
    return QZDlg::OnInitDialog();
}

void AltUncDlg::OnSelChangeAlternative() {
    GetDlgItem(IDC_SIM_GRAPH_BARS)->EnableWindow(IsDlgButtonChecked(IDC_SIM_GRAPH_HISTOGRAM) != 0);
}

void AltUncDlg::OnSelChangeMember() {
    UpdateLevelsChoice(*this, Members(), *analysis);
}

void AltUncDlg::OnOK() {
    int selected = Alternatives().GetCurSel();
    if (selected >= 0) {
        std::u16string name = Alternatives().GetText(selected);
        // The name, not the row number, leads back to the alternative, because a list box may
        // order its strings differently from the analysis. With no row selected the earlier
        // alternative stays.
        alternative = analysis->a(analysis->alts.getstrindex(name.c_str()));
    }
    if (member* m = SelectedMember(Members(), *analysis)) chosenMember = m;
    bars = ReadWholeNumber(*this, IDC_SIM_GRAPH_BARS, kBarsLimit, bars, kMinBars, kMaxBars);
    // Only this button is read, as the levels button is its opposite.
    showUtilities = IsDlgButtonChecked(IDC_UNC_UTILITIES) != 0;
    showCumulative = IsDlgButtonChecked(IDC_SIM_GRAPH_CUMULATIVE) != 0;
    showHistogram = IsDlgButtonChecked(IDC_SIM_GRAPH_HISTOGRAM) != 0;
    EndDialog(IDOK);
}
