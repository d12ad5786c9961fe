/*
 * Converts text unit by unit between UTF-16 and single bytes. Only 0x80 to 0x9F needs the table,
 * which fromByte indexes and toByte searches; other bytes equal their Unicode values.
 */
#include "base/codepage.h"

namespace base {

// Windows-1252 bytes 0x80..0x9F; 0 marks the five undefined positions, which map to themselves.
static const char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

static char16_t fromByte(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80]) return kHigh[b - 0x80];
    return b;
}

static char toByte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    // Zero has already returned above, so it cannot match a marker here. U+0081 meets the marker
    // at i = 1 and stays 0x81, while U+0080 finds 0x20AC in its slot and ends as '?'.
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == c) return static_cast<char>(0x80 + i);
        if (kHigh[i] == 0 && c == 0x80 + i) return static_cast<char>(c);
    }
    return '?';
}

std::string toCp1252(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char16_t c = s[i];
        // A surrogate pair is one character the code page cannot hold: one '?'.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF)
            ++i;
        // For a pair, c is still the high surrogate, which toByte turns into '?'.
        out.push_back(toByte(c));
    }
    return out;
}

std::u16string fromCp1252(std::string_view s) {
    std::u16string out;
    fromCp1252(s, out);
    return out;
}

void fromCp1252(std::string_view s, std::u16string& out) {
    out.resize(s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
        out[i] = fromByte(static_cast<unsigned char>(s[i]));
}

std::u16string widenLatin1(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    // Without the cast, a signed char 0xE9 would widen to 0xFFE9.
    for (char b : s) out.push_back(static_cast<unsigned char>(b));
    return out;
}

} // namespace base
