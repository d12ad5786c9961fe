/*
 * Edits three ordered numbers of one level through one template. The constructor picks at most one
 * typed pointer from the kind, OnInitDialog fills the fields from it, and OnOK writes them back in
 * place. The order of the numbers is not compared here; QZProbDlg does that with
 * ValidProbParameters once the dialog closes.
 */
#include "app/editing/Prob2Dlg.h"

#include "app/resources/UncertaintyDialogIds.h"
#include "model/core/problevel.h"

namespace {

constexpr int kThreePointKind = 5;
constexpr int kTriangleKind = 10;

} // namespace

Prob2Dlg::Prob2Dlg(CWnd* parentWnd, const char16_t*, level* lev)
    : ProbDlgBase(kTemplate, parentWnd, lev) {
    // There is no fallback kind: with a code other than 5 or 10 both pointers stay null, the
    // number fields are not filled and OK writes nothing.
    if (kind == kThreePointKind) threeLevel = dynamic_cast<threept*>(lev);
    if (kind == kTriangleKind) triangleLevel = dynamic_cast<Triangle*>(lev);
}

bool Prob2Dlg::OnInitDialog() {
    ShowNames(IDC_DIST_ALTERNATIVE, IDC_DIST_MEASURE);
    if (threeLevel) {
        ShowNumber(IDC_DIST_FIRST, threeLevel->low);
        ShowNumber(IDC_DIST_SECOND, threeLevel->mid);
        ShowNumber(IDC_DIST_THIRD, threeLevel->high);
    } else if (triangleLevel) {
        ShowNumber(IDC_DIST_FIRST, triangleLevel->low);
        ShowNumber(IDC_DIST_SECOND, triangleLevel->mode);
        ShowNumber(IDC_DIST_THIRD, triangleLevel->high);
        SetWindowText(u"Define a Triangle Distribution");
        SetDlgItemText(IDC_DIST_FIRST_LABEL, u"Min:");
        SetDlgItemText(IDC_DIST_SECOND_LABEL, u"Mid:");
        SetDlgItemText(IDC_DIST_THIRD_LABEL, u"Max:");
    }
    return QZDlg::OnInitDialog();
}

void Prob2Dlg::OnOK() {
    if (threeLevel) {
        threeLevel->high = ReadNumber(IDC_DIST_THIRD, threeLevel->high);
        threeLevel->mid = ReadNumber(IDC_DIST_SECOND, threeLevel->mid);
        threeLevel->low = ReadNumber(IDC_DIST_FIRST, threeLevel->low);
    } else if (triangleLevel) {
        triangleLevel->high = ReadNumber(IDC_DIST_THIRD, triangleLevel->high);
        triangleLevel->mode = ReadNumber(IDC_DIST_SECOND, triangleLevel->mode);
        triangleLevel->low = ReadNumber(IDC_DIST_FIRST, triangleLevel->low);
    }
    EndDialog(IDOK);
}
