#include "platform/qt/TabTitles.h"

#include <algorithm>

namespace platform::qt {

namespace {

constexpr char16_t kEllipsis[] = u"\u2026";

std::size_t CommonPrefix(std::u16string_view a, std::u16string_view b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

std::size_t CommonSuffix(std::u16string_view a, std::u16string_view b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[a.size() - 1 - n] == b[b.size() - 1 - n])
        ++n;
    return n;
}

// Where the title parts from the others: the start of the word in which the longest shared
// beginning ends, and the end of the word in which the longest shared end begins.
struct Distinct {
    std::size_t begin = 0;
    std::size_t end = 0;
};

Distinct DistinctPart(std::u16string_view title, const std::vector<std::u16string>& others) {
    std::size_t prefix = 0, suffix = 0;
    for (const std::u16string& other : others) {
        if (other == title) continue;
        prefix = std::max(prefix, CommonPrefix(title, other));
        suffix = std::max(suffix, CommonSuffix(title, other));
    }
    while (prefix > 0 && title[prefix - 1] != u' ')
        --prefix;
    std::size_t end = title.size() - std::min(suffix, title.size() - prefix);
    while (end < title.size() && title[end] != u' ')
        ++end;
    return {prefix, end};
}

// The first word, without the space after it; empty for a title of one word.
std::u16string_view Head(std::u16string_view title) {
    const std::size_t space = title.find(u' ');
    return space == std::u16string_view::npos ? std::u16string_view() : title.substr(0, space);
}

// Where the longest end of the title that fits after lead begins (no space first).
std::size_t LongestEnd(std::u16string_view lead, std::u16string_view title, std::size_t from,
                       int room, const TextWidth& width) {
    for (; from < title.size(); ++from) {
        if (title[from] == u' ') continue;
        if (width(std::u16string(lead) + std::u16string(title.substr(from))) <= room) break;
    }
    return from;
}

// The longest beginning of text that fits before an ellipsis.
std::u16string WithLongestStart(std::u16string_view text, int room, const TextWidth& width) {
    for (std::size_t keep = text.size(); keep > 0; --keep) {
        std::u16string made = std::u16string(text.substr(0, keep)) + kEllipsis;
        if (width(made) <= room) return made;
    }
    return kEllipsis;
}

} // namespace

std::u16string TabTitleText(std::u16string_view title, const std::vector<std::u16string>& others,
                            int room, const TextWidth& width) {
    if (width(title) <= room) return std::u16string(title);
    const std::u16string_view head = Head(title);
    const std::u16string lead = std::u16string(head) + kEllipsis;
    if (head.empty() || width(lead) > room) return WithLongestStart(title, room, width);
    const Distinct part = DistinctPart(title, others);
    const std::size_t begin = std::max(part.begin, head.size() + 1);
    // Many windows share their kind, the first word: only more than that counts as shared.
    const bool shared = part.begin > head.size() + 1 || part.end < title.size();
    const std::size_t from = LongestEnd(lead, title, head.size(), room, width);
    if (!shared || from <= begin) return lead + std::u16string(title.substr(from));
    // What parts it from the others, and as much after it as fits.
    return WithLongestStart(lead + std::u16string(title.substr(begin)), room, width);
}

} // namespace platform::qt
