#include "base/parse.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace base {

namespace {

locale_t cParseLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", nullptr);
    return loc;
}

// The C library's parsers work on bytes: everything from the first non-ASCII unit on is
// replaced by a byte no number can contain, so the consumed count maps back one to one.
std::string asciiPrefix(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char16_t c : s) {
        if (c == 0) break;
        out.push_back(c < 0x80 ? static_cast<char>(c) : '\x01');
    }
    return out;
}

} // namespace

double parseDouble(std::u16string_view s, std::size_t* end) {
    std::string a = asciiPrefix(s);
    char* stop = nullptr;
    double v = strtod_l(a.c_str(), &stop, cParseLocale());
    if (end) *end = static_cast<std::size_t>(stop - a.c_str());
    return v;
}

long long parseInteger(std::u16string_view s, std::size_t* end) {
    std::string a = asciiPrefix(s);
    char* stop = nullptr;
    long long v = strtoll_l(a.c_str(), &stop, 10, cParseLocale());
    if (end) *end = static_cast<std::size_t>(stop - a.c_str());
    return v;
}

bool parseFiniteDouble(std::u16string_view s, double& value) {
    std::size_t end = 0;
    double v = parseDouble(s, &end);
    if (end == 0 || end != s.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

} // namespace base
