/*
 * Stores list entries, a text with a data value, and compares texts by letter weights instead of
 * raw character codes. CompareNoCase decides the order in which Add places entries in a sorted
 * list and what FindExact accepts; FindPrefix uses the same weights one character at a time.
 * Invalid indexes are reported through return values.
 */
#include "platform/core/ListItems.h"

#include <algorithm>

namespace platform {

namespace {

// Latin-1 letters with their base letter, lower case.
char16_t BaseLetter(char16_t c) {
    static const char16_t base[] = u"aaaaaaaceeeeiiiidnooooo\0ouuuuyts"  // U+00C0..U+00DF
                                   u"aaaaaaaceeeeiiiidnooooo\0ouuuuyty"; // U+00E0..U+00FF
    if (c >= 0xC0 && c <= 0xFF) {
        char16_t b = base[c - 0xC0];
        // The multiplication and division signs sit among these letters without a base letter;
        // their zero entries return the character itself.
        return b ? b : c;
    }
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c - u'A' + u'a');
    return c;
}

bool IsLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
           (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7) || c > 0x24F;
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool Ignorable(char16_t c) {
    return c == u'-' || c == u'\'';
}

// Primary weight: class first (blanks and punctuation, digits, letters), then the value.
std::uint32_t Primary(char16_t c) {
    // A character has at most 16 bits, so the class in bits 20 and 21 outweighs it: "9" sorts
    // before "a" whatever their codes.
    if (IsDigit(c)) return (1u << 20) | c;
    if (IsLetter(c)) return (2u << 20) | BaseLetter(c);
    return c;
}

// Secondary weight: the accent (the character itself, case folded, for accented letters).
std::uint32_t Secondary(char16_t c) {
    // Folds capitals onto small letters, 0xC9 to 0xE9. Plain letters weigh 0 and so sort before
    // accented ones.
    if (c >= 0xC0 && c <= 0xDE) c = static_cast<char16_t>(c + 0x20);
    return (c >= 0xE0 && c <= 0xFF) ? c : 0;
}

int CompareWeights(std::u16string_view a, std::u16string_view b, bool skipIgnorable,
                   std::uint32_t (*weight)(char16_t)) {
    std::size_t i = 0, j = 0;
    for (;;) {
        if (skipIgnorable) {
            while (i < a.size() && Ignorable(a[i]))
                ++i;
            while (j < b.size() && Ignorable(b[j]))
                ++j;
        }
        // The text that ends first is smaller: "ab" against "abc" gives 0 - 1 = -1. Ignorable
        // characters were skipped just before, so a trailing hyphen does not count as length.
        if (i == a.size() || j == b.size()) return (i < a.size()) - (j < b.size());
        std::uint32_t wa = weight(a[i++]), wb = weight(b[j++]);
        if (wa != wb) return wa < wb ? -1 : 1;
    }
}

} // namespace

int CompareNoCase(std::u16string_view a, std::u16string_view b) {
    // Later passes only break ties: accents first, then hyphens and apostrophes. "co-op" and
    // "coop" tie twice, and the last pass puts "co-op" first because a hyphen weighs less than a
    // letter.
    if (int r = CompareWeights(a, b, true, Primary)) return r;
    if (int r = CompareWeights(a, b, true, Secondary)) return r;
    return CompareWeights(a, b, false, Primary);
}

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    if (prefix.size() > text.size()) return false;
    // Hyphens are not skipped here, so "coop" is no prefix of "co-op". An empty prefix matches
    // every text.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Primary(text[i]) != Primary(prefix[i]) || Secondary(text[i]) != Secondary(prefix[i]))
            return false;
    return true;
}

int ListItems::Add(std::u16string text) {
    if (!sorted_) return Insert(-1, std::move(text));
    // Finds the place after equal texts, so they keep the order they were added in. The search
    // needs the existing items to be in CompareNoCase order.
    auto pos = std::upper_bound(
        items_.begin(), items_.end(), text,
        [](const std::u16string& t, const Item& item) { return CompareNoCase(t, item.text) < 0; });
    auto it = items_.insert(pos, Item{std::move(text)});
    return static_cast<int>(it - items_.begin());
}

int ListItems::Insert(int index, std::u16string text) {
    // An index out of range appends; the result tells where the text really went.
    if (index < 0 || index > Count()) index = Count();
    items_.insert(items_.begin() + index, Item{std::move(text)});
    return index;
}

bool ListItems::Delete(int index) {
    if (!Valid(index)) return false;
    items_.erase(items_.begin() + index);
    return true;
}

int ListItems::GetText(int index, std::u16string& text) const {
    if (!Valid(index)) return -1;
    text = (*this)[index].text;
    return static_cast<int>(text.size());
}

bool ListItems::SetData(int index, std::uintptr_t data) {
    if (!Valid(index)) return false;
    (*this)[index].data = data;
    return true;
}

std::uintptr_t ListItems::Data(int index) const {
    return Valid(index) ? (*this)[index].data : static_cast<std::uintptr_t>(-1);
}

template <typename Match> int ListItems::Search(int start, Match match) const {
    int n = Count();
    if (n == 0) return -1;
    // Starting from the last item makes the first one tested item 0.
    if (start < 0 || start >= n) start = n - 1;
    // Begins after start, wraps round and tests start itself last: with 4 items and start 2 the
    // order is 3, 0, 1, 2.
    for (int k = 1; k <= n; ++k) {
        int i = (start + k) % n;
        if (match(items_[static_cast<std::size_t>(i)].text)) return i;
    }
    return -1;
}

int ListItems::FindPrefix(int start, std::u16string_view prefix) const {
    return Search(start, [&](const std::u16string& t) { return StartsWithNoCase(t, prefix); });
}

int ListItems::FindExact(int start, std::u16string_view text) const {
    return Search(start, [&](const std::u16string& t) { return CompareNoCase(t, text) == 0; });
}

} // namespace platform
