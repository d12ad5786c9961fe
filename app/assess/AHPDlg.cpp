/*
 * Asks which of two items has more importance and how strongly, and hands the answer back through
 * shared state: theAnalysis->assessstate receives the side, theUserChoice the strength. Next runs
 * the same path as OK after setting a flag, so both end the dialog with IDOK and the flag tells
 * the AHPSpread parent which it was. The next dialog overwrites the answer, so the caller reads it
 * as soon as DoModal returns.
 */
#include "app/assess/AHPDlg.h"

#include "app/assess/AHPSpread.h"
#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/namedclass.h"

AHPDlg::AHPDlg(CWnd* parentWnd, std::u16string firstItem, std::u16string secondItem)
    : QZDlg(IDD_AHP_PAIR, parentWnd), first(std::move(firstItem)), second(std::move(secondItem)) {}

const CommandMap& AHPDlg::GetCommandMap() const {
    using M = CommandMap;
    static const M map(QZDlg::GetCommandMap(), {M::On(IDC_AHP_NEXT, &AHPDlg::OnNext)});
    return map;
}

bool AHPDlg::OnInitDialog() {
    const std::u16string importance = theAnalysis->word(vocab::importance);
    if (auto* window = dynamic_cast<AHPSpread*>(parent); window && window->subject)
        SetWindowText(base::format(u"%s for %s", importance, window->subject->longname()));
    SetDlgItemText(IDC_AHP_ORDER_LABEL, base::format(u"%s Ordering:", importance));
    SetDlgItemText(IDC_AHP_STRENGTH_LABEL, base::format(u"%s Strength:", importance));
    SetDlgItemText(IDC_AHP_FIRST_TEXT,
                   base::format(u"%s has more %s than %s", first, importance, second));
    SetDlgItemText(IDC_AHP_SECOND_TEXT,
                   base::format(u"%s has more %s than %s", second, importance, first));
    CheckRadioButton(IDC_AHP_FIRST_MORE, IDC_AHP_SECOND_MORE, IDC_AHP_FIRST_MORE);
    CheckRadioButton(IDC_AHP_STRENGTH_FIRST, IDC_AHP_STRENGTH_LAST, IDC_AHP_STRENGTH_FIRST);
    return QZDlg::OnInitDialog();
}

void AHPDlg::OnOK() {
    theAnalysis->assessstate = IsDlgButtonChecked(IDC_AHP_FIRST_MORE) ? 1 : 2;
    // This value survives when no strength button is checked; GridDoubleClick stops on a strength
    // below 1.
    theUserChoice = -1;
    // The strength ids must be consecutive, since the id offset is the answer: the third button
    // gives 2 + 1 = 3.
    for (int id = IDC_AHP_STRENGTH_FIRST; id <= IDC_AHP_STRENGTH_LAST; ++id)
        if (IsDlgButtonChecked(id)) theUserChoice = id - IDC_AHP_STRENGTH_FIRST + 1;
    if (auto* window = dynamic_cast<AHPSpread*>(parent)) window->nextPair = next;
    EndDialog(IDOK);
}

void AHPDlg::OnNext() {
    next = true;
    OnOK();
}
