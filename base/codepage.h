// Conversions between UTF-16 and the 8-bit "ANSI" code page, which here is always Windows-1252.
#pragma once

#include <string>
#include <string_view>

namespace base {

// UTF-16 to Windows-1252; characters the code page cannot hold become '?'.
std::string toCp1252(std::u16string_view s);

// Windows-1252 to UTF-16 (the five undefined bytes map to the same-valued control characters).
std::u16string fromCp1252(std::string_view s);
// The same into out, whose room is reused: a reader converting line after line allocates once.
void fromCp1252(std::string_view s, std::u16string& out);

// Each byte widened to the UTF-16 unit of the same value (Latin-1, no code page).
std::u16string widenLatin1(std::string_view s);

} // namespace base
