/*
 * Small helpers that read a count from a dialog, recompute a preference set's weights and format a
 * weight.
 */
#include "app/results/SensitivityShared.h"

#include <cmath>

#include "app/shell/UiFunctions.h"
#include "app/views/PropertyFields.h"
#include "base/format.h"
#include "model/core/analysis.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CDialog.h"

bool ReadCount(CDialog& dialog, int control, int& value, std::size_t limit) {
    const std::u16string shown = base::format(u"%d", value);
    const std::optional<double> read =
        editing::ReadTypedNumber(dialog, control, static_cast<int>(limit), value, shown);
    if (!read) return false;
    if (*read < 0) {
        ShowError(u"Data entry error.  Old value kept");
        dialog.SetDlgItemText(control, shown);
        return false;
    }
    // The cap comes before the cast because a double beyond int's range cannot be converted
    // reliably. The cast drops fractions, so 2.7 gives 2.
    value = static_cast<int>(std::min(*read, 1e9));
    return true;
}

void RestoreWeights(analysis& a, tradeset* set) {
    // Without a set nothing is marked stale either.
    if (!set) return;
    a.wtsstale = true;
    set->calcws();
}

std::u16string WeightMarkerText(double weight) {
    return base::format(u"%4.1f", 100.0 * weight);
}
