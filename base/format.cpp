/*
 * Expands a printf-style format into UTF-16 text. vformat copies plain text and hands what follows
 * a '%' to parseSpec, which fills a Spec; appendConversion then fetches the value and writes it.
 * Both draw from one ArgCursor, so arguments for '*' must come before the value they shape.
 * Numbers are rebuilt into a narrow format for snprintf under the C locale, while characters and
 * texts are cut and padded here in UTF-16 units.
 */
#include "base/format.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstdio>
#include <locale.h>
#include <string>
#include <vector>

namespace base {

// A double loses its fraction towards zero, so 3.9 gives 3 and -3.9 gives -3; a text counts as 0.
long long FormatArg::asInt() const {
    switch (kind_) {
    case Kind::Int: return i_;
    case Kind::UInt: return static_cast<long long>(u_);
    case Kind::Double: return static_cast<long long>(d_);
    case Kind::Text: return 0;
    }
    return 0;
}

unsigned long long FormatArg::asUInt() const {
    switch (kind_) {
    case Kind::Int: return static_cast<unsigned long long>(i_);
    case Kind::UInt: return u_;
    // Converting a negative double straight to unsigned is undefined; by way of the signed type,
    // -1.0 becomes the largest 64-bit value.
    case Kind::Double: return static_cast<unsigned long long>(static_cast<long long>(d_));
    case Kind::Text: return 0;
    }
    return 0;
}

double FormatArg::asDouble() const {
    switch (kind_) {
    case Kind::Int: return static_cast<double>(i_);
    case Kind::UInt: return static_cast<double>(u_);
    case Kind::Double: return d_;
    case Kind::Text: return 0.0;
    }
    return 0.0;
}

namespace {

// The C locale, made once; numbers are formatted under it whatever the process locale is.
locale_t cLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", nullptr);
    return loc;
}

// uselocale switches the calling thread only, so other threads keep their locale; the destructor
// puts back whatever was in force before.
class ScopedCLocale {
public:
    ScopedCLocale() : old_(uselocale(cLocale())) {}
    ~ScopedCLocale() { uselocale(old_); }

private:
    locale_t old_;
};

// A width or precision of -1 means not given. That differs from 0: "%.0f" prints no decimals, "%f"
// prints six.
struct Spec {
    std::string flags;
    int width = -1;
    int precision = -1;
    char conv = 0;
};

// Hands out the arguments in order. Past the end, next() keeps returning null and nextInt()
// returns 0.
class ArgCursor {
public:
    explicit ArgCursor(std::initializer_list<FormatArg> args) : args_(args) {}
    const FormatArg* next() { return pos_ < args_.size() ? args_.begin() + pos_++ : nullptr; }
    int nextInt() {
        const FormatArg* a = next();
        return a ? static_cast<int>(a->asInt()) : 0;
    }

private:
    std::initializer_list<FormatArg> args_;
    std::size_t pos_ = 0;
};

// With flags "-", width 8, precision 3, length "ll" and conv 'd' this gives "%-8.3lld". The length
// must match the type passed to cformat.
std::string narrowSpec(const Spec& sp, const char* length) {
    std::string s = "%" + sp.flags;
    if (sp.width >= 0) s += std::to_string(sp.width);
    if (sp.precision >= 0) s += "." + std::to_string(sp.precision);
    s += length;
    s += sp.conv;
    return s;
}

template <typename T> std::string cformat(const std::string& spec, T value) {
    ScopedCLocale scope;
    char buf[128];
    int n = std::snprintf(buf, sizeof buf, spec.c_str(), value);
    if (n < 0) return {};
    // n leaves out the terminator, so 127 characters still fit in buf; longer results, such as a
    // width of 200, are printed again into an exact-sized buffer.
    if (static_cast<std::size_t>(n) < sizeof buf) return std::string(buf, n);
    std::vector<char> big(static_cast<std::size_t>(n) + 1);
    std::snprintf(big.data(), big.size(), spec.c_str(), value);
    return std::string(big.data(), n);
}

void appendAscii(std::u16string& out, const std::string& s) {
    for (char c : s) out.push_back(static_cast<unsigned char>(c));
}

void appendPadded(std::u16string& out, std::u16string_view text, const Spec& sp) {
    // The test for a positive width comes first because -1 cast to size_t would be huge. A text
    // wider than the field is kept whole.
    std::size_t pad = sp.width > 0 && static_cast<std::size_t>(sp.width) > text.size()
                          ? static_cast<std::size_t>(sp.width) - text.size()
                          : 0;
    bool left = sp.flags.find('-') != std::string::npos;
    if (!left) out.append(pad, u' ');
    out.append(text);
    if (left) out.append(pad, u' ');
}

void appendConversion(std::u16string& out, const Spec& sp, ArgCursor& args) {
    const FormatArg* a = args.next();
    switch (sp.conv) {
    case 'd':
    case 'i':
        appendAscii(out, cformat(narrowSpec(sp, "ll"), a ? a->asInt() : 0LL));
        break;
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        appendAscii(out, cformat(narrowSpec(sp, "ll"), a ? a->asUInt() : 0ULL));
        break;
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
        appendAscii(out, cformat(narrowSpec(sp, ""), a ? a->asDouble() : 0.0));
        break;
    case 'c': {
        // A missing or text argument gives a NUL unit, which is still appended and counts as one
        // in the padding.
        char16_t c = a ? static_cast<char16_t>(a->asUInt()) : u'\0';
        appendPadded(out, std::u16string_view(&c, 1), sp);
        break;
    }
    case 's': {
        std::u16string_view t = a ? a->asText() : std::u16string_view();
        if (sp.precision >= 0 && t.size() > static_cast<std::size_t>(sp.precision))
            t = t.substr(0, static_cast<std::size_t>(sp.precision));
        appendPadded(out, t, sp);
        break;
    }
    }
}

// Widths and precisions beyond this are cut: no text the program shows needs more.
constexpr int kMaxField = 4096;

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Reads a conversion starting after '%'; returns the position after it, or npos when malformed.
std::size_t parseSpec(std::u16string_view fmt, std::size_t i, Spec& sp, ArgCursor& args) {
    while (i < fmt.size() && std::u16string_view(u"-+ #0").find(fmt[i]) != std::u16string_view::npos)
        sp.flags.push_back(static_cast<char>(fmt[i++]));
    if (i < fmt.size() && fmt[i] == u'*') {
        int w = args.nextInt();
        // A negative '*' width means left-aligned: -8 becomes the flag '-' and width 8.
        if (w < 0) sp.flags.push_back('-');
        // Widened before taking the absolute value, since that of the smallest int does not fit in
        // an int.
        sp.width = static_cast<int>(std::min<long long>(std::llabs(static_cast<long long>(w)), kMaxField));
        ++i;
    } else if (i < fmt.size() && isDigit(fmt[i])) {
        // Cutting at each digit keeps the sum from overflowing: it never exceeds 4096 * 10 + 9 on
        // the way.
        sp.width = 0;
        for (; i < fmt.size() && isDigit(fmt[i]); ++i)
            sp.width = std::min(sp.width * 10 + (fmt[i] - u'0'), kMaxField);
    }
    if (i < fmt.size() && fmt[i] == u'.') {
        ++i;
        if (i < fmt.size() && fmt[i] == u'*') {
            int p = args.nextInt();
            // A negative '*' precision counts as not given.
            sp.precision = p < 0 ? -1 : std::min(p, kMaxField);
            ++i;
        } else {
            // A '.' without digits means precision 0.
            sp.precision = 0;
            for (; i < fmt.size() && isDigit(fmt[i]); ++i)
                sp.precision = std::min(sp.precision * 10 + (fmt[i] - u'0'), kMaxField);
        }
    }
    // Length modifiers can be skipped because FormatArg already holds integers in 64 bits and
    // knows their signedness.
    while (i < fmt.size() && std::u16string_view(u"hlLqjzt").find(fmt[i]) != std::u16string_view::npos)
        ++i;
    if (i >= fmt.size()) return std::u16string_view::npos;
    char16_t c = fmt[i];
    if (c == u'S') c = u's';
    if (std::u16string_view(u"diuxXocseEfFgG").find(c) == std::u16string_view::npos)
        return std::u16string_view::npos;
    sp.conv = static_cast<char>(c);
    return i + 1;
}

} // namespace

std::u16string vformat(std::u16string_view fmt, std::initializer_list<FormatArg> list) {
    std::u16string out;
    out.reserve(fmt.size() + 16);
    ArgCursor args(list);
    std::size_t i = 0;
    while (i < fmt.size()) {
        if (fmt[i] != u'%') {
            out.push_back(fmt[i++]);
            continue;
        }
        if (i + 1 < fmt.size() && fmt[i + 1] == u'%') {
            out.push_back(u'%');
            i += 2;
            continue;
        }
        Spec sp;
        std::size_t after = parseSpec(fmt, i + 1, sp, args);
        // Only the '%' is copied; the loop then takes the rest as plain text, so "%y" comes out
        // unchanged. Arguments already taken by a '*' stay taken.
        if (after == std::u16string_view::npos) {
            out.push_back(fmt[i++]);
            continue;
        }
        appendConversion(out, sp, args);
        i = after;
    }
    return out;
}

} // namespace base
