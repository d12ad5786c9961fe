// printf-style formatting over UTF-16 that never depends on the process locale.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace base {

// One argument of a formatted text. Integers, floating values, UTF-16 texts and (for "%c")
// single UTF-16 units are accepted; a conversion gets its argument converted as printf would.
class FormatArg {
public:
    enum class Kind { Int, UInt, Double, Text };

    template <typename T>
        requires(std::is_integral_v<T> && std::is_signed_v<T> && !std::is_same_v<T, char16_t>)
    FormatArg(T v) : kind_(Kind::Int), i_(v) {}
    template <typename T>
        requires(std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool> &&
                 !std::is_same_v<T, char16_t>)
    FormatArg(T v) : kind_(Kind::UInt), u_(v) {}
    FormatArg(bool v) : kind_(Kind::Int), i_(v ? 1 : 0) {}
    FormatArg(char16_t c) : kind_(Kind::UInt), u_(c) {}
    FormatArg(double v) : kind_(Kind::Double), d_(v) {}
    FormatArg(float v) : kind_(Kind::Double), d_(v) {}
    FormatArg(const char16_t* s) : kind_(Kind::Text), s_(s ? s : u"") {}
    FormatArg(const std::u16string& s) : kind_(Kind::Text), s_(s) {}
    FormatArg(std::u16string_view s) : kind_(Kind::Text), s_(s) {}

    Kind kind() const { return kind_; }
    long long asInt() const;
    unsigned long long asUInt() const;
    double asDouble() const;
    std::u16string_view asText() const { return kind_ == Kind::Text ? s_ : std::u16string_view(); }

private:
    Kind kind_;
    union {
        long long i_;
        unsigned long long u_;
        double d_;
    };
    std::u16string_view s_;
};

// Formats like swprintf in the C locale. Supported: flags "-+ #0", width and precision (also
// "*"), length modifiers (accepted and ignored), conversions d i u x X o c s e E f F g G and %%.
// A missing argument formats as 0 or an empty text; a malformed conversion is copied as it stands.
std::u16string vformat(std::u16string_view fmt, std::initializer_list<FormatArg> args);

template <typename... Args>
std::u16string format(std::u16string_view fmt, const Args&... args) {
    return vformat(fmt, {FormatArg(args)...});
}

} // namespace base
