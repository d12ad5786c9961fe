// Number parsing on UTF-16 texts in the C locale (the behaviour of wcstod and wcstol).
#pragma once

#include <cstddef>
#include <string_view>

namespace base {

// Parses like wcstod: leading white space, sign, decimal or hexadecimal digits, exponent,
// "inf"/"nan". *end receives the count of units consumed (0 when nothing converted).
double parseDouble(std::u16string_view s, std::size_t* end = nullptr);

// Parses like wcstol with base 10: leading white space, sign, digits. Saturates on overflow.
long long parseInteger(std::u16string_view s, std::size_t* end = nullptr);

// True when parseDouble consumes all of s and the value is finite.
bool parseFiniteDouble(std::u16string_view s, double& value);

} // namespace base
