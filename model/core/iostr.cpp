/*
 * Turns values into little-endian bytes and back for the records of a file. Writing runs through
 * put, which hands the bytes to a sink or to the C file; reading runs through get, get16 and
 * get32, which raise qzioerror when the bytes run out. Strings, numbers and objects are built on
 * these, and the owner analysis decides how wide a stored int or character is when read. Apart
 * from class ids nothing in the stream marks a field, so fields must be read in the order they
 * were written.
 */
#include "model/core/iostr.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/makeobject.h"
#include "model/core/namedclass.h"
#include "model/core/number.h"

namespace {

// The last file type whose ints are stored in 2 bytes.
constexpr std::int32_t kLastShortIntType = 25;

// Shifting out the low byte first gives the stored order on a machine of either byte order: the
// 2-byte value 0x0102 becomes 02 01.
template <typename U> void littleendian(U v, unsigned char* out) {
    for (std::size_t i = 0; i < sizeof(U); ++i)
        out[i] = static_cast<unsigned char>(v >> (8 * i));
}

// A text cut to the stored maximum, never between the two halves of a surrogate pair.
std::u16string_view storable(std::u16string_view s) {
    if (s.size() <= static_cast<std::size_t>(iostr::maxstrlen)) return s;
    std::size_t n = iostr::maxstrlen;
    // When the last unit to be kept, at index 32767, is a high surrogate, the cut moves back to
    // 32767 units and the pair goes as a whole.
    if (s[n - 1] >= 0xD800 && s[n - 1] <= 0xDBFF) --n;
    return s.substr(0, n);
}

} // namespace

// ---- primitives ----

void iostr::put(const unsigned char* bytes, std::size_t n) {
    // A sink wins over the file: with both set, the file gets nothing.
    if (sink) {
        sink->put(bytes, n);
        return;
    }
    if (!file) return;
    for (std::size_t i = 0; i < n; ++i)
        putc_unlocked(bytes[i], file);
}

void iostr::get(unsigned char* bytes, std::size_t n) {
    if (!file) throw qzioerror();
    for (std::size_t i = 0; i < n; ++i) {
        int c = getc_unlocked(file);
        if (c == EOF) throw qzioerror();
        bytes[i] = static_cast<unsigned char>(c);
    }
}

// The fixed-width reads take their bytes straight from the file's buffer; EOF (-1) in any of
// them makes the bitwise or negative.
std::uint16_t iostr::get16() {
    if (!file) throw qzioerror();
    // One statement for each byte fixes the order of the reads; within a single expression the
    // compiler could take them in either order. The bytes 34 12 give 0x1234.
    int b0 = getc_unlocked(file);
    int b1 = getc_unlocked(file);
    if ((b0 | b1) < 0) throw qzioerror();
    return static_cast<std::uint16_t>(b0 | (b1 << 8));
}

std::uint32_t iostr::get32() {
    if (!file) throw qzioerror();
    int b0 = getc_unlocked(file);
    int b1 = getc_unlocked(file);
    int b2 = getc_unlocked(file);
    int b3 = getc_unlocked(file);
    if ((b0 | b1 | b2 | b3) < 0) throw qzioerror();
    // The bytes become unsigned before the shift, since a top byte of 0x80 or more would not fit a
    // signed int once moved up 24 bits.
    return static_cast<std::uint32_t>(b0) | (static_cast<std::uint32_t>(b1) << 8) |
           (static_cast<std::uint32_t>(b2) << 16) | (static_cast<std::uint32_t>(b3) << 24);
}

bool iostr::widechars() const {
    return !owner || owner->widefile;
}

// ---- writing ----

iostr& iostr::operator<<(std::int32_t v) {
    return *this << static_cast<std::uint32_t>(v);
}

iostr& iostr::operator<<(bool v) {
    unsigned char b = v ? 1 : 0;
    put(&b, 1);
    return *this;
}

iostr& iostr::operator<<(double v) {
    unsigned char b[8];
    littleendian(std::bit_cast<std::uint64_t>(v), b);
    put(b, 8);
    return *this;
}

iostr& iostr::operator<<(float v) {
    return *this << std::bit_cast<std::uint32_t>(v);
}

iostr& iostr::operator<<(std::uint32_t v) {
    unsigned char b[4];
    littleendian(v, b);
    put(b, 4);
    return *this;
}

iostr& iostr::operator<<(std::uint16_t v) {
    unsigned char b[2];
    littleendian(v, b);
    put(b, 2);
    return *this;
}

iostr& iostr::operator<<(std::int16_t v) {
    return *this << static_cast<std::uint16_t>(v);
}

iostr& iostr::operator<<(char16_t c) {
    return *this << static_cast<std::uint16_t>(c);
}

iostr& iostr::operator<<(const char16_t* s) {
    return *this << (s ? std::u16string_view(s) : std::u16string_view());
}

// The text ab takes 10 bytes: the length 2 in 4 bytes, two characters and the closing 0 in 2 bytes
// each. A text without a 0 inside passes whole, as find then gives npos.
iostr& iostr::operator<<(std::u16string_view s) {
    // The reader stops at the first 0, so the stored text ends there too.
    s = storable(s.substr(0, s.find(u'\0')));
    *this << static_cast<std::int32_t>(s.size());
    for (char16_t c : s)
        *this << c;
    return *this << char16_t(0);
}

iostr& iostr::writelong(std::int32_t v) {
    return *this << static_cast<std::uint32_t>(v);
}

void iostr::writeStr(const char16_t* s, int count) {
    if (!s) return;
    // A negative count means up to the terminating 0; otherwise exactly that many characters are
    // taken, zeros included.
    std::size_t n = count < 0 ? std::u16string_view(s).size() : static_cast<std::size_t>(count);
    for (std::size_t i = 0; i < n; ++i)
        *this << s[i];
}

void iostr::writeCh(char c) {
    unsigned char b = static_cast<unsigned char>(c);
    put(&b, 1);
}

void iostr::writeChStr(const char* s, int count) {
    if (!s) return;
    std::size_t n = count < 0 ? std::strlen(s) : static_cast<std::size_t>(count);
    put(reinterpret_cast<const unsigned char*>(s), n);
}

void iostr::writeLin(const char16_t* s, int count) {
    writeStr(s, count);
    *this << u'\r' << u'\n';
}

// ---- reading ----

iostr& iostr::operator>>(std::int32_t& v) {
    v = readint();
    return *this;
}

iostr& iostr::operator>>(bool& v) {
    unsigned char b;
    get(&b, 1);
    v = b != 0;
    return *this;
}

iostr& iostr::operator>>(double& v) {
    // The low half was written first, so it must be read first, in a statement of its own.
    std::uint64_t lo = get32();
    std::uint64_t hi = get32();
    v = std::bit_cast<double>(lo | (hi << 32));
    return *this;
}

iostr& iostr::operator>>(char& v) {
    unsigned char b;
    get(&b, 1);
    v = static_cast<char>(b);
    return *this;
}

iostr& iostr::operator>>(float& v) {
    v = std::bit_cast<float>(get32());
    return *this;
}

iostr& iostr::operator>>(std::uint32_t& v) {
    v = get32();
    return *this;
}

iostr& iostr::operator>>(std::int16_t& v) {
    v = static_cast<std::int16_t>(get16());
    return *this;
}

iostr& iostr::operator>>(std::uint16_t& v) {
    v = get16();
    return *this;
}

iostr& iostr::operator>>(char16_t& v) {
    v = static_cast<char16_t>(get16());
    return *this;
}

iostr& iostr::operator>>(std::u16string& s) {
    s = readstring();
    return *this;
}

std::int32_t iostr::readint() {
    std::int32_t type = owner ? owner->filetype : 54;
    if (type > kLastShortIntType) return static_cast<std::int32_t>(get32());
    // Going through a signed 16-bit value keeps negatives: the bytes FF FF come back as -1, not
    // 65535, and -1 is the index that stands for a missing owner.
    return static_cast<std::int16_t>(get16());
}

std::int32_t iostr::readlong() {
    return static_cast<std::int32_t>(get32());
}

std::int32_t iostr::readlength() {
    std::int32_t n = readint();
    if (n < 0 || n > maxstrlen) throw qzioerror();
    return n;
}

std::u16string iostr::readstring() {
    std::int32_t n = readlength();
    bool wide = widechars();
    std::u16string text;
    // The text ends at its first 0, which must come within the length + 1 stored characters.
    for (std::int32_t i = 0; i <= n; ++i) {
        char16_t c;
        if (wide) {
            c = static_cast<char16_t>(get16());
        } else {
            unsigned char b;
            get(&b, 1);
            c = b;
        }
        if (c == 0) return text;
        text.push_back(c);
    }
    // Reached when n + 1 characters held no 0: with a stored length of 2, the three characters a,
    // b, c end here.
    throw qzioerror();
}

char16_t* iostr::readStr() {
    std::u16string text = readstring();
    auto* block = static_cast<char16_t*>(std::malloc((text.size() + 1) * sizeof(char16_t)));
    if (!block) throw qzioerror();
    std::memcpy(block, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    return block;
}

std::size_t iostr::readstr(char16_t* field, std::size_t cap) {
    std::u16string text = readstring();
    // The string is consumed even when the field has no room, so the stream stands at what
    // follows. With cap 4 the text abcdef leaves abc and a 0, and the result 6 tells the caller of
    // the cut.
    if (cap == 0) return text.size();
    std::size_t n = text.size() < cap - 1 ? text.size() : cap - 1;
    std::memcpy(field, text.data(), n * sizeof(char16_t));
    field[n] = 0;
    return text.size();
}

QZObject* iostr::readobj(int mode) {
    std::uint16_t id = get16();
    if (mode == 1) {
        // The unique_ptr owns the object while its record is read, so an exception half way frees
        // it. The result is what fixupgrp returns, which the caller must use in place of the
        // object built.
        std::unique_ptr<QZObject> o(makeobject(id, owner));
        if (!o) throw qzioerror();
        o->read(owner);
        return o.release()->fixupgrp(owner ? owner->group : false);
    }
    std::int32_t index = readint();
    // Mode 2 reads no record: the new object gets the stored index and nothing else from the
    // stream, and belongs to the caller.
    if (mode == 2 && (id == cid::measure || id == cid::goal)) {
        std::unique_ptr<QZObject> o(buildobject(id, owner));
        auto* placeholder = dynamic_cast<namedclass*>(o.get());
        if (!placeholder) throw qzioerror();
        placeholder->index = index;
        return o.release();
    }
    // The object found stays the analysis' own, so a caller must not delete it.
    if (mode == 3 && (id == cid::measure || id == cid::goal || id == cid::alter)) {
        QZObject* o = owner ? owner->refobj(id, index) : nullptr;
        if (!o) throw qzioerror();
        return o;
    }
    throw qzioerror();
}

number* iostr::readnum() {
    return readnumber(get16());
}

number* iostr::readnum(number* into) {
    std::uint16_t id = get16();
    // The class id is already consumed, so readnumber takes over behind it when into cannot be
    // reused; into is then left as it was.
    if (id != cid::number || !into || into->isA() != cid::number) return readnumber(id);
    into->read(owner);
    return into;
}

number* iostr::readnumber(std::uint16_t id) {
    if (id != cid::number && id != cid::grpnum) throw qzioerror();
    std::unique_ptr<QZObject> o(id == cid::number ? new number() : buildobject(id, owner));
    auto* n = dynamic_cast<number*>(o.get());
    if (!n) throw qzioerror();
    n->read(owner);
    o.release();
    // g takes over the group number and frees it once its first value has been copied into the
    // plain replacement.
    if (id == cid::grpnum && !(owner && owner->group)) {
        std::unique_ptr<number> g(n);
        n = new number(g->v(0));
    }
    return n;
}

member* iostr::setmember() {
    // Both fields are read before the checks, so a null result still leaves the stream behind the
    // reference.
    std::uint16_t id = get16();
    std::int32_t index = readint();
    if (index < 0 || !owner) return nullptr;
    if (id != cid::measure && id != cid::goal) return nullptr;
    return owner->refmember(id, index);
}
