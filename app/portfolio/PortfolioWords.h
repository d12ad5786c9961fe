// The analysis's vocabulary word for the portfolio windows' titles and headings.
#pragma once

#include <string>
#include <string_view>

#include "model/core/analysis.h"

// The analysis's word, or the fallback when there is no analysis or the word is empty.
inline std::u16string VocabWord(const analysis* a, vocab w, std::u16string_view fallback) {
    if (!a || a->word(w).empty()) return std::u16string(fallback);
    return a->word(w);
}
