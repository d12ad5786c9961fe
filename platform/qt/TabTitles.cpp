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

// The first word, without the space after it; empty for a title of one word.
std::u16string_view Head(std::u16string_view title) {
    const std::size_t space = title.find(u' ');
    return space == std::u16string_view::npos ? std::u16string_view() : title.substr(0, space);
}

// Where the longest end of the title that fits after lead begins (no space first); the
// title's size when none does.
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

// Where the beginning that tells the title apart from the others of its kind whose ends read
// as the end shown ends: past the word in which it first differs from each of them. Zero when
// no other title reads the same.
std::size_t ApartAfter(std::u16string_view title, std::u16string_view head, std::u16string_view end,
                       const std::vector<std::u16string>& others) {
    const std::u16string kind = std::u16string(head) + u' ';
    std::size_t after = 0;
    for (const std::u16string& other : others) {
        if (other == title || !other.starts_with(kind) || !other.ends_with(end)) continue;
        std::size_t differs = CommonPrefix(title, other);
        while (differs < title.size() && title[differs] != u' ')
            ++differs;
        after = std::max(after, differs);
    }
    return after;
}

} // namespace

std::u16string TabTitleText(std::u16string_view title, const std::vector<std::u16string>& others,
                            int room, const TextWidth& width) {
    if (width(title) <= room) return std::u16string(title);
    const std::u16string_view head = Head(title);
    const std::u16string lead = std::u16string(head) + kEllipsis;
    if (head.empty() || width(lead) > room) return WithLongestStart(title, room, width);
    const std::size_t from = LongestEnd(lead, title, head.size(), room, width);
    const std::u16string_view end = title.substr(from);
    const std::size_t apart = ApartAfter(title, head, end, others);
    if (apart <= head.size() || apart >= title.size()) return lead + std::u16string(end);
    // Beside a title that would read the same: the beginning up to what parts them, then as
    // much of the end as fits; when even that beginning does not fit, the kind and the end.
    const std::u16string start = std::u16string(title.substr(0, apart)) + kEllipsis;
    if (width(start) > room) return lead + std::u16string(end);
    return start + std::u16string(title.substr(LongestEnd(start, title, apart, room, width)));
}

} // namespace platform::qt
