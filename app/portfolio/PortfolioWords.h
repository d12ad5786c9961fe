// The analysis's vocabulary word for the portfolio windows' titles and headings, and their whole
// percentages.
#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "base/format.h"
#include "model/core/analysis.h"

// The analysis's word, or the fallback when there is no analysis or the word is empty.
inline std::u16string VocabWord(const analysis* a, vocab w, std::u16string_view fallback) {
    if (!a || a->word(w).empty()) return std::u16string(fallback);
    return a->word(w);
}

// A percentage or count shown without its fraction. Levels far outside their ranges make ratios
// beyond any int, which a cast would turn into a wrong (and undefined) number; those show in
// short form with their exponent, so that the window stays readable, and a value that is no
// number at all shows as not available.
inline std::u16string WholeNumberText(double v) {
    if (!std::isfinite(v)) return u"NA";
    const double whole = std::trunc(v) + 0.0; // + 0.0: never "-0"
    if (std::abs(whole) <= std::numeric_limits<int>::max())
        return base::format(u"%d", static_cast<int>(whole));
    return base::format(u"%.6g", whole);
}
