#include "app/editing/Prob2Dlg.h"

#include "model/core/problevel.h"

namespace {

constexpr int kThreePointKind = 5;
constexpr int kTriangleKind = 10;
constexpr int kLow = 110;
constexpr int kMiddle = 111;
constexpr int kHigh = 112;
constexpr int kProb2DlgAlternativeName = 117;
constexpr int kProb2DlgMeasureName = 118;

} // namespace

Prob2Dlg::Prob2Dlg(CWnd* parentWnd, const char16_t*, level* lev)
    : ProbDlgBase(kTemplate, parentWnd, lev) {
    if (kind == kThreePointKind) threeLevel = dynamic_cast<threept*>(lev);
    if (kind == kTriangleKind) triangleLevel = dynamic_cast<Triangle*>(lev);
}

bool Prob2Dlg::OnInitDialog() {
    ShowNames(kProb2DlgAlternativeName, kProb2DlgMeasureName);
    if (threeLevel) {
        ShowNumber(kLow, threeLevel->low);
        ShowNumber(kMiddle, threeLevel->mid);
        ShowNumber(kHigh, threeLevel->high);
    } else if (triangleLevel) {
        ShowNumber(kLow, triangleLevel->low);
        ShowNumber(kMiddle, triangleLevel->mode);
        ShowNumber(kHigh, triangleLevel->high);
        SetWindowText(u"Define a Triangle Distribution");
        SetDlgItemText(120, u"Min:");
        SetDlgItemText(121, u"Mid:");
        SetDlgItemText(122, u"Max:");
    }
    return QZDlg::OnInitDialog();
}

void Prob2Dlg::OnOK() {
    if (threeLevel) {
        threeLevel->high = ReadNumber(kHigh, threeLevel->high);
        threeLevel->mid = ReadNumber(kMiddle, threeLevel->mid);
        threeLevel->low = ReadNumber(kLow, threeLevel->low);
    } else if (triangleLevel) {
        triangleLevel->high = ReadNumber(kHigh, triangleLevel->high);
        triangleLevel->mode = ReadNumber(kMiddle, triangleLevel->mode);
        triangleLevel->low = ReadNumber(kLow, triangleLevel->low);
    }
    EndDialog(IDOK);
}
