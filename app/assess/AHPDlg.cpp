#include "app/assess/AHPDlg.h"

#include "app/assess/AHPSpread.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/namedclass.h"

AHPDlg::AHPDlg(CWnd* parentWnd, std::u16string firstItem, std::u16string secondItem)
    : QZDlg(IDD_AHP_PAIR, parentWnd), first(std::move(firstItem)), second(std::move(secondItem)) {}

const CommandMap& AHPDlg::GetCommandMap() const {
    using M = CommandMap;
    static const M map(QZDlg::GetCommandMap(), {M::On(kNext, &AHPDlg::OnNext)});
    return map;
}

bool AHPDlg::OnInitDialog() {
    const std::u16string importance = theAnalysis->word(vocab::importance);
    if (auto* window = dynamic_cast<AHPSpread*>(parent); window && window->subject)
        SetWindowText(base::format(u"%s for %s", importance, window->subject->longname()));
    SetDlgItemText(110, base::format(u"%s Ordering:", importance));
    SetDlgItemText(106, base::format(u"%s Strength:", importance));
    SetDlgItemText(103, base::format(u"%s has more %s than %s", first, importance, second));
    SetDlgItemText(104, base::format(u"%s has more %s than %s", second, importance, first));
    CheckRadioButton(101, 102, 101);
    CheckRadioButton(1001, 1009, 1001);
    return QZDlg::OnInitDialog();
}

void AHPDlg::OnOK() {
    theAnalysis->assessstate = IsDlgButtonChecked(101) ? 1 : 2;
    theUserChoice = -1;
    for (int id = 1001; id <= 1009; ++id)
        if (IsDlgButtonChecked(id)) theUserChoice = id - 1000;
    if (auto* window = dynamic_cast<AHPSpread*>(parent)) window->nextPair = next;
    EndDialog(IDOK);
}

void AHPDlg::OnNext() {
    next = true;
    OnOK();
}
