// iostr: the binary stream through which every record of the analysis file is written and read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

class analysis;
class QZObject;
class member;
class number;

// The stream failure: a read that cannot be completed (short read, malformed value, object of
// an unexpected class, unresolved reference, no memory for a text). Raised only while a file
// is read (and by ASCIIToUnicode when memory runs out); the file reader catches it and reports
// text() through the analysis' qzerror.
class qzioerror : public std::exception {
public:
    const char* what() const noexcept override { return "IO Error"; }
    static const char16_t* text() { return u"IO Error"; }
};

// Where a stream's bytes go in place of a file: the stream puts them into the sink's block, and
// the sink hands the block on to take whenever it is full and when it is drained.
class bytesink {
public:
    bytesink() = default;
    bytesink(const bytesink&) = delete;
    bytesink& operator=(const bytesink&) = delete;
    virtual ~bytesink() = default;
    void put(const unsigned char* bytes, std::size_t n) {
        if (n > static_cast<std::size_t>(end - next)) {
            drain();
            if (n > sizeof block) {
                take(bytes, n);
                return;
            }
        }
        std::memcpy(next, bytes, n);
        next += n;
    }
    // Hands on what the block holds.
    void drain() {
        if (next != block) take(block, static_cast<std::size_t>(next - block));
        next = block;
    }

protected:
    virtual void take(const unsigned char* bytes, std::size_t n) = 0;

private:
    unsigned char block[8192];
    unsigned char* next = block;
    unsigned char* const end = block + sizeof block;
};

// A handle over an open C file (not owned, never closed here) and the analysis whose file type
// decides the width of a stored int when reading (2 bytes up to type 25, 4 bytes from 26) and
// whose wide-file flag decides the width of a stored character (2 bytes, else 1).
// Values are little-endian with no padding. The writer always writes 4-byte ints and 2-byte
// characters. Position, end of file and buffering are those of the C file: values go through
// its buffer byte by byte without locking, so copies of a stream are just pointers and the
// file may be used directly between stream operations. A stream given a sink writes to it
// instead of the file.
class iostr {
public:
    // Stored strings hold at most this many characters; longer ones are a malformed file.
    static constexpr std::int32_t maxstrlen = 32768;

    iostr() = default;
    explicit iostr(analysis* a, std::FILE* f = nullptr) : file(f), owner(a) {}

    // Writing. Without a sink or a file, writing does nothing.
    iostr& operator<<(std::int32_t v);
    iostr& operator<<(bool v);
    iostr& operator<<(double v);
    iostr& operator<<(float v);
    iostr& operator<<(std::uint32_t v); // unsigned long
    iostr& operator<<(std::uint16_t v); // unsigned short and class ids
    iostr& operator<<(std::int16_t v);
    iostr& operator<<(char16_t c);
    // A string: int length, then the characters and a terminating 0, 2 bytes each. A null text
    // is written as the empty string; a text longer than maxstrlen is cut to it.
    iostr& operator<<(const char16_t* s);
    iostr& operator<<(std::u16string_view s);
    // 8-byte and platform-width integers have no stored form: cast to a stored width.
    iostr& operator<<(long) = delete;
    iostr& operator<<(unsigned long) = delete;
    iostr& operator<<(char) = delete;
    // A 32-bit integer that is 4 bytes in every file type (the stored "long").
    iostr& writelong(std::int32_t v);

    // Reading. Each raises qzioerror when the file ends before the value is complete.
    iostr& operator>>(std::int32_t& v); // by the int rule of the file type
    iostr& operator>>(bool& v);         // 1 byte, nonzero is true
    iostr& operator>>(double& v);
    iostr& operator>>(char& v);
    iostr& operator>>(float& v);
    iostr& operator>>(std::uint32_t& v);
    iostr& operator>>(std::int16_t& v);
    iostr& operator>>(std::uint16_t& v);
    iostr& operator>>(char16_t& v);
    // A string into a caller's field: a text longer than the field is cut to fit it.
    template <std::size_t N> iostr& operator>>(char16_t (&field)[N]) {
        readstr(field, N);
        return *this;
    }
    iostr& operator>>(std::u16string& s);

    // An int by the int rule of the file type.
    std::int32_t readint();
    // A 32-bit integer stored in 4 bytes in every file type.
    std::int32_t readlong();
    // A string as a new block of length + 1 characters (release it with dllfree); 8-bit
    // characters are widened code for code.
    char16_t* readStr();
    // A string as a text (same rules as readStr).
    std::u16string readstring();
    // A string into a field of cap characters (cap >= 1), cut to cap - 1 characters and
    // terminated. Returns the stored length before cutting.
    std::size_t readstr(char16_t* field, std::size_t cap);

    // An object by mode: 1 a whole record (class id, then the object's record, built by the
    // object factory and adapted by fixupgrp), 2 a placeholder measure or goal carrying the
    // stored index, 3 a reference to the analysis' measure, goal or alternative. Never null.
    QZObject* readobj(int mode);
    // A stored number (319) or group number (322); in a single-user analysis a group number
    // comes back as a plain number holding its first value.
    number* readnum();
    // readnum into a number the caller holds: a stored plain number is read into it when it
    // is a plain number itself, and it is returned; otherwise a new number as readnum gives.
    number* readnum(number* into);
    // A reference to a measure (258) or goal (259); null for a negative index or another id.
    member* setmember();

    // Raw text output for the application, not used by the analysis file.
    void writeStr(const char16_t* s, int count = -1); // 2-byte characters, no length or 0
    void writeCh(char c);
    void writeChStr(const char* s, int count = -1);
    void writeLin(const char16_t* s, int count = -1); // writeStr, then CR LF as 2-byte characters

    std::FILE* file = nullptr;
    analysis* owner = nullptr;
    bytesink* sink = nullptr; // not owned

private:
    void put(const unsigned char* bytes, std::size_t n);
    void get(unsigned char* bytes, std::size_t n);
    std::uint16_t get16();
    std::uint32_t get32();
    std::int32_t readlength();
    // The number record after its class id.
    number* readnumber(std::uint16_t id);
    bool widechars() const;
};
