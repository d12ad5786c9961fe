#include "app/shell/UOptsDlg.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "app/resources/PreferenceDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"

namespace {

constexpr int kDecimalsLimit = 255; // 254 characters and the terminator
constexpr int kMinWeightDecimals = 2;

} // namespace

UOptsDlg::UOptsDlg(CWnd* parentWnd) : QZDlg(IDD_UTILITY_OPTIONS, parentWnd) {}

bool UOptsDlg::OnInitDialog() {
    SetDlgItemText(IDC_UTILITY_DISPLAY_DECIMALS, base::format(u"%d", analysis->udecimals));
    SetDlgItemText(IDC_UTILITY_DISPLAY_WORST, base::format(u"%g", analysis->uscalelow));
    SetDlgItemText(IDC_UTILITY_DISPLAY_BEST, base::format(u"%g", analysis->uscalehigh));
    return QZDlg::OnInitDialog();
}

void UOptsDlg::OnOK() {
    // Text that is no number, or none, keeps the decimals shown until now.
    const double decimals = std::trunc(
        ParseNumberOrKeep(GetDlgItem(IDC_UTILITY_DISPLAY_DECIMALS)->GetWindowText(kDecimalsLimit),
                          analysis->udecimals));
    // A box the user left as it is keeps its end exactly: it shows it rounded.
    double worst = analysis->uscalelow;
    if (TextEdited(GetDlgItem(IDC_UTILITY_DISPLAY_WORST)))
        worst = ParseNumberOrKeep(GetDlgItemText(IDC_UTILITY_DISPLAY_WORST), worst);
    double best = analysis->uscalehigh;
    if (TextEdited(GetDlgItem(IDC_UTILITY_DISPLAY_BEST)))
        best = ParseNumberOrKeep(GetDlgItemText(IDC_UTILITY_DISPLAY_BEST), best);
    // Utilities are shown as a share of the distance between the ends.
    if (!UsableUtilityScale(worst, best)) {
        ShowError(u"The best and the worst utility must be two different numbers.");
        GotoDlgCtrl(GetDlgItem(IDC_UTILITY_DISPLAY_BEST));
        return;
    }
    const auto before = std::tuple(analysis->udecimals, analysis->wdecimals, analysis->uscalelow,
                                   analysis->uscalehigh);
    analysis->udecimals =
        static_cast<std::int32_t>(std::clamp(decimals, 0.0, double(kMaxDecimals)));
    analysis->wdecimals = std::max(analysis->udecimals, kMinWeightDecimals);
    analysis->uscalelow = worst;
    analysis->uscalehigh = best;
    // OK on what was shown is no change: the analysis is not marked changed.
    const auto after = std::tuple(analysis->udecimals, analysis->wdecimals, analysis->uscalelow,
                                  analysis->uscalehigh);
    if (theMainFrame && after != before) theMainFrame->AnalysisChanged(6, nullptr);
    EndDialog(IDOK);
}
