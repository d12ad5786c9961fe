#include "app/editing/Prob1Dlg.h"

#include "model/core/problevel.h"

namespace {

constexpr int kNormalKind = 4;
constexpr int kFirst = 110;
constexpr int kSecond = 111;
constexpr int kFirstLabel = 120;
constexpr int kSecondLabel = 121;
constexpr int kAlternativeName = 117;
constexpr int kProb1DlgMeasureName = 118;

} // namespace

Prob1Dlg::Prob1Dlg(CWnd* parentWnd, const char16_t*, level* lev)
    : ProbDlgBase(kTemplate, parentWnd, lev) {
    if (kind == kNormalKind)
        normLevel = dynamic_cast<norm*>(lev);
    else
        unifLevel = dynamic_cast<unif*>(lev);
}

bool Prob1Dlg::OnInitDialog() {
    ShowNames(kAlternativeName, kProb1DlgMeasureName);
    if (normLevel) {
        ShowNumber(kFirst, normLevel->mean);
        ShowNumber(kSecond, normLevel->stddev);
    } else if (unifLevel) {
        ShowNumber(kFirst, unifLevel->high);
        SetDlgItemText(kFirstLabel, u"Upper Bound:");
        ShowNumber(kSecond, unifLevel->low);
        SetDlgItemText(kSecondLabel, u"Lower Bound:");
        SetWindowText(u"Define a Uniform Distribution");
    }
    return QZDlg::OnInitDialog();
}

void Prob1Dlg::OnOK() {
    if (normLevel) {
        normLevel->mean = ReadNumber(kFirst, normLevel->mean);
        normLevel->stddev = ReadNumber(kSecond, normLevel->stddev);
    } else if (unifLevel) {
        unifLevel->high = ReadNumber(kFirst, unifLevel->high);
        unifLevel->low = ReadNumber(kSecond, unifLevel->low);
    }
    EndDialog(IDOK);
}
