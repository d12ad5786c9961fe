/*
 * Reads option fields strictly: blanks are trimmed, then the whole remaining text must parse.
 */
#include "app/results/OptionNumbers.h"

#include <climits>

#include "base/parse.h"

namespace {

std::u16string_view TrimmedOption(std::u16string_view text) {
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

bool ReadWholeCount(std::u16string_view text, int& value) {
    text = TrimmedOption(text);
    std::size_t end = 0;
    const long long read = base::parseInteger(text, &end);
    // Empty text needs its own test, since end and size would both be 0. For "12x" end stays short
    // of the size. A refusal leaves value as it was.
    if (text.empty() || end != text.size() || read < INT_MIN || read > INT_MAX) return false;
    value = static_cast<int>(read);
    return true;
}

bool ReadFiniteNumber(std::u16string_view text, double& value) {
    return base::parseFiniteDouble(TrimmedOption(text), value);
}
