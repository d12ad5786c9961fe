/*
 * Moves two numbers between a level and one shared pair of edit fields. The constructor casts the
 * level to one of two typed pointers, and both the fill and the write-back branch on which is set.
 * If the cast fails, the names still appear and OK changes nothing.
 */
#include "app/editing/Prob1Dlg.h"

#include "app/resources/UncertaintyDialogIds.h"
#include "model/core/problevel.h"

namespace {

constexpr int kNormalKind = 4;

} // namespace

Prob1Dlg::Prob1Dlg(CWnd* parentWnd, const char16_t*, level* lev)
    : ProbDlgBase(kTemplate, parentWnd, lev) {
    if (kind == kNormalKind)
        normLevel = dynamic_cast<norm*>(lev);
    else
        unifLevel = dynamic_cast<unif*>(lev);
}

bool Prob1Dlg::OnInitDialog() {
    ShowNames(IDC_DIST_ALTERNATIVE, IDC_DIST_MEASURE);
    if (normLevel) {
        ShowNumber(IDC_DIST_FIRST, normLevel->mean);
        ShowNumber(IDC_DIST_SECOND, normLevel->stddev);
    } else if (unifLevel) {
        ShowNumber(IDC_DIST_FIRST, unifLevel->high);
        // The normal branch sets no captions and relies on the template's own, so the uniform case
        // replaces both labels and the title.
        SetDlgItemText(IDC_DIST_FIRST_LABEL, u"Upper Bound:");
        ShowNumber(IDC_DIST_SECOND, unifLevel->low);
        SetDlgItemText(IDC_DIST_SECOND_LABEL, u"Lower Bound:");
        SetWindowText(u"Define a Uniform Distribution");
    }
    return QZDlg::OnInitDialog();
}

void Prob1Dlg::OnOK() {
    if (normLevel) {
        normLevel->mean = ReadNumber(IDC_DIST_FIRST, normLevel->mean);
        normLevel->stddev = ReadNumber(IDC_DIST_SECOND, normLevel->stddev);
    } else if (unifLevel) {
        unifLevel->high = ReadNumber(IDC_DIST_FIRST, unifLevel->high);
        unifLevel->low = ReadNumber(IDC_DIST_SECOND, unifLevel->low);
    }
    EndDialog(IDOK);
}
