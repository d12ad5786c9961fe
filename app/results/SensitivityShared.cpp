#include "app/results/SensitivityShared.h"

#include <cmath>

#include "app/shell/UiFunctions.h"
#include "base/format.h"
#include "model/core/analysis.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CDialog.h"

bool ReadCount(CDialog& dialog, int control, int& value, std::size_t limit) {
    const std::u16string text = dialog.GetDlgItemText(control).substr(0, limit);
    // The empty text is no count either: the message rather than 0.
    const double read = ParseNumberOrKeep(text.empty() ? std::u16string_view(u"?") : text, NAN);
    bool ok = !std::isnan(read);
    if (ok && read < 0) {
        ShowError(u"Data entry error.  Old value kept");
        ok = false;
    }
    if (!ok) {
        dialog.SetDlgItemText(control, base::format(u"%d", value));
        return false;
    }
    value = static_cast<int>(std::min(read, 1e9));
    return true;
}

void RestoreWeights(analysis& a, tradeset* set) {
    if (!set) return;
    a.wtsstale = true;
    set->calcws();
}

std::u16string WeightMarkerText(double weight) {
    return base::format(u"%4.1f", 100.0 * weight);
}
