/*
 * Edits a table of up to ten points through a private copy, so the level stays untouched until OK.
 * The constructor fills that copy, a change of the count rebuilds it, and OnOK reads the fields
 * back into it before WriteLevel stores it. Setting text in the count field raises the same change
 * notice as typing, so theProbCountActive must be false around the dialog's own writes.
 */
#include "app/editing/Prob3Dlg.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include "app/resources/UncertaintyDialogIds.h"
#include "app/shell/UiFunctions.h"
#include "base/format.h"
#include "model/core/classids.h"
#include "model/core/measure.h"
#include "model/core/problevel.h"

bool theProbCountActive = false;

namespace {

constexpr int kDiscreteKind = 2;
constexpr int kProb3DlgTextLimit = 256;
// Both id arrays are indexed by row number up to kRows, so a size mismatch must fail the build.
static_assert(std::size(IDC_DISCRETE_PROBS) == Prob3Dlg::kRows &&
              std::size(IDC_DISCRETE_LEVELS) == Prob3Dlg::kRows);

} // namespace

Prob3Dlg::Prob3Dlg(CWnd* parentWnd, const char16_t*, level* lev)
    : ProbDlgBase(kTemplate, parentWnd, lev) {
    if (kind == kDiscreteKind)
        discLevel = dynamic_cast<disc*>(lev);
    else
        plcLevel = dynamic_cast<plc*>(lev);
    const double* probs = discLevel ? discLevel->probs : plcLevel ? plcLevel->cumprobs : nullptr;
    const double* values = discLevel ? discLevel->values : plcLevel ? plcLevel->values : nullptr;
    if (!probs) return;
    std::copy(probs, probs + kRows, rows.probs);
    std::copy(values, values + kRows, rows.values);
}

const CommandMap& Prob3Dlg::GetCommandMap() const {
    using M = CommandMap;
    static const M map(QZDlg::GetCommandMap(),
                       {M::OnControl(EN_CHANGE, IDC_DISCRETE_COUNT, &Prob3Dlg::OnChangeCount)});
    return map;
}

int Prob3Dlg::StoredCount() const {
    if (discLevel) return discLevel->count;
    return plcLevel ? plcLevel->count : 0;
}

// A PLC level needs two points: one would stand for no distribution at all.
bool Prob3Dlg::Refused(double count) const {
    // The test runs on the double, before the cast to int, so a huge typed number is refused
    // instead of overflowing the conversion.
    return count < 1 || count > kRows || (plcLevel && count < 2);
}

bool Prob3Dlg::OnInitDialog() {
    theProbCountActive = false;
    ShowNames(IDC_DISCRETE_ALTERNATIVE, IDC_DISCRETE_MEASURE);
    ShowRows(StoredCount());
    SetDlgItemText(IDC_DISCRETE_COUNT, base::format(u"%d", StoredCount()));
    if (!discLevel) SetWindowText(u"Define a PLC Distribution");
    theProbCountActive = true;
    return QZDlg::OnInitDialog();
}

void Prob3Dlg::ShowCount(int count) {
    // The earlier state is put back rather than true, so a call made while notices are off does
    // not turn them on.
    bool active = theProbCountActive;
    theProbCountActive = false;
    SetDlgItemText(IDC_DISCRETE_COUNT, base::format(u"%d", count));
    theProbCountActive = active;
}

void Prob3Dlg::ShowRows(int count) {
    for (int i = 0; i < kRows; ++i) {
        bool shown = i < count;
        SetDlgItemText(IDC_DISCRETE_LEVELS[i], shown ? base::format(u"%g", rows.values[i]) : u"");
        SetDlgItemText(IDC_DISCRETE_PROBS[i], shown ? base::format(u"%g", rows.probs[i]) : u"");
    }
}

void Prob3Dlg::OnChangeCount() {
    if (!theProbCountActive) return;
    std::u16string text = GetDlgItem(IDC_DISCRETE_COUNT)->GetWindowText(kProb3DlgTextLimit);
    if (text.empty()) return;
    int stored = StoredCount();
    // The fraction is dropped first, so 3.7 counts as 3. Text that does not parse comes back as
    // the stored count and takes the branch below, which rewrites the field.
    double typed = std::trunc(ParseNumberOrKeep(text, stored));
    if (typed == stored) {
        ShowCount(stored);
        return;
    }
    if (Refused(typed)) {
        ShowError(u"Invalid number of levels");
        ShowCount(stored);
        return;
    }
    Rebuild(static_cast<int>(typed));
}

// The rows change on screen only; the level takes them on OK.
void Prob3Dlg::Rebuild(int count) {
    auto* meas = dynamic_cast<measure*>(edited->owner);
    // Without a measure as owner, for instance with a category, the rows start at level 0.
    double preferred = meas && meas->isA() == cid::measure ? meas->measpref(1) : 0.0;
    for (int i = 0; i < count; ++i) {
        // Four discrete points get 0.25 each; five PLC points get 0, 0.25, 0.5, 0.75 and 1.
        // Refused keeps a PLC count at 2 or more, so its divisor is not zero.
        rows.probs[i] = discLevel ? 1.0 / count : static_cast<double>(i) / (count - 1);
        rows.values[i] = preferred;
    }
    ShowRows(count);
}

void Prob3Dlg::OnOK() {
    std::u16string text = GetDlgItem(IDC_DISCRETE_COUNT)->GetWindowText(kProb3DlgTextLimit);
    // An empty count is no count: it would store no points at all.
    const std::optional<double> entered = EnteredNumber(text);
    if (!entered) {
        ShowError(u"Data entry error.  Old value kept");
        ShowCount(StoredCount());
        GotoDlgCtrl(GetDlgItem(IDC_DISCRETE_COUNT));
        return;
    }
    const double typed = std::trunc(*entered);
    if (Refused(typed)) {
        ShowError(u"Invalid number of levels");
        ShowCount(StoredCount());
        GotoDlgCtrl(GetDlgItem(IDC_DISCRETE_COUNT));
        return;
    }
    int count = static_cast<int>(typed);
    for (int i = 0; i < count; ++i) {
        // The fallback is the held row, so a row left as shown stores its full value, not the six
        // digits that %g prints.
        rows.values[i] = ReadNumber(IDC_DISCRETE_LEVELS[i], rows.values[i]);
        rows.probs[i] = ReadNumber(IDC_DISCRETE_PROBS[i], rows.probs[i]);
    }
    WriteLevel(count);
    EndDialog(IDOK);
}

void Prob3Dlg::WriteLevel(int count) {
    double* probs = discLevel ? discLevel->probs : plcLevel ? plcLevel->cumprobs : nullptr;
    double* values = discLevel ? discLevel->values : plcLevel ? plcLevel->values : nullptr;
    if (!probs) return;
    if (discLevel) discLevel->count = count;
    if (plcLevel) plcLevel->count = count;
    // Whole arrays are copied, so the level's arrays must hold kRows entries, and those past count
    // carry whatever the copy held.
    std::copy(rows.probs, rows.probs + kRows, probs);
    std::copy(rows.values, rows.values + kRows, values);
}
