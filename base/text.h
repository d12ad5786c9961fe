// UTF-16 text helpers: conversions to and from UTF-8 and the lengths of terminated texts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// Length of a 0-terminated UTF-16 text; 0 for a null pointer.
std::size_t u16len(const char16_t* s);

// UTF-8 to UTF-16; malformed bytes become U+FFFD.
std::u16string fromUtf8(std::string_view s);

// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string toUtf8(std::u16string_view s);

// ASCII/UTF-8 literal helper for tests and messages: u16("abc").
inline std::u16string u16(std::string_view s) { return fromUtf8(s); }

// Compares like the C library's wcscmp on 16-bit units.
int u16cmp(std::u16string_view a, std::u16string_view b);

// Trailing blanks (U+0020) removed.
std::u16string_view trimRight(std::u16string_view s);

} // namespace base
