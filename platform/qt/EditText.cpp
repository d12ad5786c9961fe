/*
 * Finds what a widget's own edit changed by matching the two texts from both ends, and cuts the
 * new part to what the box accepts. Applied to the old text, the result is the text the box takes,
 * which can be shorter than the widget's.
 */
#include "platform/qt/EditText.h"

#include <algorithm>

namespace platform::qt {

std::u16string TextChange::AppliedTo(std::u16string_view before) const {
    std::u16string out(before.substr(0, static_cast<std::size_t>(start)));
    out += inserted;
    out += before.substr(static_cast<std::size_t>(end));
    return out;
}

TextChange ChangeBetween(std::u16string_view before, std::u16string_view after, bool singleLine,
                         int limit) {
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    // The tail may not run into the matched head. From "aa" to "aaa" the head is 2 and the tail
    // stays 0, so "a" goes in at 2; otherwise end could fall before start.
    std::size_t tail = 0;
    while (tail < shorter - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    TextChange change;
    change.start = static_cast<int>(head);
    change.end = static_cast<int>(before.size() - tail);
    std::u16string_view inserted = after.substr(head, after.size() - tail - head);
    inserted = inserted.substr(0, inserted.find(u'\0'));
    if (singleLine) inserted = inserted.substr(0, inserted.find_first_of(u"\r\n"));
    // Only the text outside the range counts against the limit: 8 characters with 2 replaced keep
    // 6, so a limit of 10 leaves room for 4.
    const long kept = static_cast<long>(before.size()) - (change.end - change.start);
    const long room = std::max(0L, static_cast<long>(limit) - kept);
    if (static_cast<long>(inserted.size()) > room) {
        inserted = inserted.substr(0, static_cast<std::size_t>(room));
        if (!inserted.empty() && inserted.back() == u'\r') inserted.remove_suffix(1);
    }
    change.inserted = std::u16string(inserted);
    return change;
}

} // namespace platform::qt
