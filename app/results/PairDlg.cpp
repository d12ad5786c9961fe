/*
 * Runs the options dialog of the measure pair graph. The public fields carry the choices both
 * ways: OnInitDialog fills the controls from them and OnOK writes them back. In between,
 * OnLinesChanged follows the lines edit and switches the utility box on or off, with singleLine
 * recording its present state. Utilities are shown in the analysis's display scale but kept in the
 * field as 0 to 1, and du converts in both directions.
 */
#include "app/results/PairDlg.h"

#include <algorithm>
#include <cmath>

#include "app/resources/ResourceIds.h"
#include "app/resources/ResultsDialogIds.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "app/views/PropertyFields.h"
#include "base/format.h"
#include "base/parse.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"
#include "platform/core/CListBox.h"

namespace {

constexpr int kReadLimit = 78;
constexpr double kNoUtility = -1e99;

} // namespace

PairDlg::PairDlg(CWnd* parentWnd) : QZDlg(IDD_PAIR_GRAPH_OPTIONS, parentWnd) {
    if (!analysis) return;
    horizontalMeasure = verticalMeasure = analysis->m(0);
    alternativesShown = analysis->numalts();
}

const CommandMap& PairDlg::GetCommandMap() const {
    using M = CommandMap;
    static const M map(
        QZDlg::GetCommandMap(),
        {
            M::OnControl(EN_CHANGE, IDC_MEASURE_PAIR_LINES, &PairDlg::OnLinesChanged),
            M::OnControl(EN_UPDATE, IDC_MEASURE_PAIR_LINES, &PairDlg::OnLinesChanged),
            M::OnControl(EN_KILLFOCUS, IDC_MEASURE_PAIR_LINES, &PairDlg::OnLinesChanged),
        });
    return map;
}

void PairDlg::FillList(int id, measure* chosen) {
    auto* list = GetDlgItemAs<CListBox>(id);
    for (int i = 0; i < analysis->nummeas(); ++i)
        list->AddString(analysis->m(i)->name());
    if (!chosen) return;
    // The exact name first, so that of two names where one begins the other each finds its own.
    const int exact = list->FindStringExact(-1, chosen->name());
    if (exact >= 0)
        list->SetCurSel(exact);
    else
        list->SelectString(-1, chosen->name());
}

// Looks the measure up by the selected name. Null, for no selection or an unknown name, makes OnOK
// keep the measure it had.
measure* PairDlg::ChosenMeasure(int id) const {
    auto* list = GetDlgItemAs<CListBox>(id);
    const int selected = list->GetCurSel();
    if (selected < 0) return nullptr;
    const int index = analysis->measures.getstrindex(list->GetText(selected).c_str());
    return index >= 0 ? analysis->m(index) : nullptr;
}

void PairDlg::EnableUtility(bool enable) {
    GetDlgItem(IDC_MEASURE_PAIR_UTILITY)->EnableWindow(enable);
    GetDlgItem(IDC_MEASURE_PAIR_UTILITY_LABEL)->EnableWindow(enable);
}

bool PairDlg::OnInitDialog() {
    FillList(IDC_MEASURE_PAIR_HORIZONTAL, horizontalMeasure);
    FillList(IDC_MEASURE_PAIR_VERTICAL, verticalMeasure);
    singleLine = utilityLines == 1;
    SetDlgItemText(IDC_MEASURE_PAIR_ALTERNATIVES, base::format(u"%d", alternativesShown));
    SetDlgItemText(IDC_MEASURE_PAIR_LINES, base::format(u"%d", utilityLines));
    if (singleLine)
        OfferUtility(du(utilityToShow, analysis, false));
    else
        OfferUtility(std::nan(""));
    EnableUtility(singleLine);
    return QZDlg::OnInitDialog();
}

// Acts only when the count changes between 1 and something else. Several notifications lead here
// for one edit, and without the singleLine test each of them would put the middle value back over
// a utility the user has typed. On a scale of 0 to 100 that middle is 50.
void PairDlg::OnLinesChanged() {
    if (!analysis) return;
    const long long lines =
        base::parseInteger(GetDlgItemText(IDC_MEASURE_PAIR_LINES).substr(0, kReadLimit));
    if (lines == 1 && !singleLine) {
        singleLine = true;
        EnableUtility(true);
        const double middle = (analysis->uscalelow + analysis->uscalehigh) / 2;
        OfferUtility(middle);
    } else if (lines != 1 && singleLine) {
        singleLine = false;
        EnableUtility(false);
        OfferUtility(std::nan(""));
    }
}

int PairDlg::ReadWhole(int id, int old) {
    // The bounds of 1e9 fit an int, so the cast is defined however large the typed number is.
    return static_cast<int>(std::clamp(
        std::trunc(ParseNumberOrKeep(GetDlgItemText(id).substr(0, kReadLimit), old)), -1e9, 1e9));
}

void PairDlg::OfferUtility(double utility) {
    // Keeps the full value beside the rounded text: 33.3333333 appears as 33.3333 with %g, and
    // offered_ still holds all its digits.
    offered_ = utility;
    SetDlgItemText(IDC_MEASURE_PAIR_UTILITY, OfferedText());
}

std::u16string PairDlg::OfferedText() const {
    return std::isnan(offered_) ? u" " : base::format(u"%g", offered_);
}

// The utility, in display units, of a line whose box was never offered: the one shown before,
// or the middle of the range that a change to one line puts there.
double PairDlg::EarlierUtility() const {
    return utilityToShow != kNoUtility ? du(utilityToShow, analysis, false)
                                       : (analysis->uscalelow + analysis->uscalehigh) / 2;
}

// Reads the utility before any field is assigned, so a refused entry returns with the dialog open
// and the earlier choices whole. The count is held to 1 to 255: 0 becomes one line, 300 becomes
// 255.
void PairDlg::OnOK() {
    double utility = kNoUtility;
    const int lines = std::clamp(ReadWhole(IDC_MEASURE_PAIR_LINES, utilityLines), 1, 255);
    if (lines == 1) {
        // Lines typed as 0 or fewer leave the utility box disabled and blank: the one line
        // keeps the utility from before rather than one nobody typed.
        std::optional<double> shown = EarlierUtility();
        if (singleLine)
            shown = editing::ReadTypedNumber(*this, IDC_MEASURE_PAIR_UTILITY, kReadLimit, offered_,
                                             OfferedText());
        if (!shown) return;
        // The scale may run from high to low, and std::clamp needs its lower bound first, so the
        // two ends are put in order here.
        const double low = std::min(analysis->uscalelow, analysis->uscalehigh);
        const double high = std::max(analysis->uscalelow, analysis->uscalehigh);
        utility = epschk(du(std::clamp(*shown, low, high), analysis, true));
    }
    if (measure* m = ChosenMeasure(IDC_MEASURE_PAIR_VERTICAL)) verticalMeasure = m;
    if (measure* m = ChosenMeasure(IDC_MEASURE_PAIR_HORIZONTAL)) horizontalMeasure = m;
    alternativesShown = std::clamp(ReadWhole(IDC_MEASURE_PAIR_ALTERNATIVES, alternativesShown), 0,
                                   analysis->numalts());
    utilityLines = lines;
    utilityToShow = utility;
    EndDialog(IDOK);
}

std::u16string PairDlg::Refusal() const {
    // Two null measures do not count as the same choice, so the first test is needed.
    if (horizontalMeasure && horizontalMeasure == verticalMeasure)
        return u"Only one measure selected";
    return {};
}
