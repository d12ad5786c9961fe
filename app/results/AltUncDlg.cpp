#include "app/results/AltUncDlg.h"

#include "app/results/MemberChoice.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "platform/core/CListBox.h"

namespace {

constexpr int kAlternatives = 110;
constexpr int kMembers = 111;
constexpr int kCumulative = 105;
constexpr int kBars = 106;
constexpr int kHistogram = 107;
constexpr int kAltUncDlgUtilities = 112;
constexpr int kAltUncDlgLevels = 113;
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
    static const M map(
        QZDlg::GetCommandMap(),
        {M::OnControl(LBN_SELCHANGE, kAlternatives, &AltUncDlg::OnSelChangeAlternative),
         M::OnControl(LBN_SELCHANGE, kMembers, &AltUncDlg::OnSelChangeMember)});
    return map;
}

CListBox& AltUncDlg::Alternatives() const {
    return *GetDlgItemAs<CListBox>(kAlternatives);
}

CListBox& AltUncDlg::Members() const {
    return *GetDlgItemAs<CListBox>(kMembers);
}

bool AltUncDlg::OnInitDialog() {
    CListBox& alternatives = Alternatives();
    for (int i = 0; i < analysis->numalts(); ++i)
        alternatives.AddString(analysis->a(i)->name());
    if (alternative) alternatives.SelectString(-1, std::u16string(alternative->name()));
    FillMemberList(Members(), *analysis,
                   chosenMember ? std::u16string(chosenMember->name()) : std::u16string());
    SetDlgItemText(kBars, base::format(u"%d", bars));
    CheckDlgButton(kCumulative, showCumulative);
    CheckDlgButton(kHistogram, showHistogram);
    CheckDlgButton(kAltUncDlgUtilities, showUtilities);
    CheckDlgButton(kAltUncDlgLevels, !showUtilities);
    UpdateLevelsChoice(*this, Members(), *analysis);
    return QZDlg::OnInitDialog();
}

void AltUncDlg::OnSelChangeAlternative() {
    GetDlgItem(kBars)->EnableWindow(IsDlgButtonChecked(kHistogram) != 0);
}

void AltUncDlg::OnSelChangeMember() {
    UpdateLevelsChoice(*this, Members(), *analysis);
}

void AltUncDlg::OnOK() {
    int selected = Alternatives().GetCurSel();
    if (selected >= 0) {
        std::u16string name = Alternatives().GetText(selected);
        alternative = analysis->a(analysis->alts.getstrindex(name.c_str()));
    }
    if (member* m = SelectedMember(Members(), *analysis)) chosenMember = m;
    bars = ReadWholeNumber(*this, kBars, kBarsLimit, bars, kMinBars, kMaxBars);
    showUtilities = IsDlgButtonChecked(kAltUncDlgUtilities) != 0;
    showCumulative = IsDlgButtonChecked(kCumulative) != 0;
    showHistogram = IsDlgButtonChecked(kHistogram) != 0;
    EndDialog(IDOK);
}
