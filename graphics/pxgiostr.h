// The object stream of the graphics library: raw little-endian scalars and counted strings over
// an in-memory byte buffer. Pictures and the private clipboard format are made of it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace pxg {

static_assert(std::endian::native == std::endian::little, "the stream layout assumes a "
                                                          "little-endian host");

// In-memory byte buffer with a get position; writes append. Readers never trust the data: a
// read that finds too few bytes, a count the remaining bytes cannot hold or an unknown record
// marks the buffer failed, and every later read of any stream over it then reads nothing.
class pxgbuf {
public:
    pxgbuf() = default;
    explicit pxgbuf(std::string bytes) : data_(std::move(bytes)) {}

    // All bytes written or put in, from the start.
    const std::string& str() const { return data_; }
    // Replaces the content; the get position returns to the start and the failure is cleared.
    void str(std::string bytes);

    void put(const void* bytes, std::size_t n);
    // Copies n bytes when that many remain and returns true; otherwise marks the buffer failed.
    bool get(void* bytes, std::size_t n);
    bool skip(std::size_t n);
    std::size_t remaining() const { return failed_ ? 0 : data_.size() - get_; }
    std::size_t tellg() const { return get_; }

    bool failed() const { return failed_; }
    void setFailed() { failed_ = true; }

    // Nesting of records that contain records (pictures in pictures); a stream nested deeper
    // than maxDepth is damaged or hostile and fails instead of exhausting the stack.
    static constexpr int maxDepth = 64;
    bool enter();
    void leave() { --depth_; }

    // Records that grow when read (a curve renders many points from few control points) draw
    // on one allowance per stream, so a small block cannot make a huge picture. False, failing
    // the buffer, once the allowance is spent.
    static constexpr std::size_t expansionAllowance = std::size_t{1} << 20;
    bool spend(std::size_t units);
    // A smaller allowance, for a reader that must stay quick whatever it is given (the fuzz
    // target, whose every rendered point costs many times its cost in the program).
    void setAllowance(std::size_t units) { allowance_ = units; }

private:
    std::string data_;
    std::size_t get_ = 0;
    bool failed_ = false;
    int depth_ = 0;
    std::size_t spent_ = 0;
    std::size_t allowance_ = expansionAllowance;
};

template <typename T>
concept StreamScalar = std::is_same_v<T, char> || std::is_same_v<T, unsigned char> ||
    std::is_same_v<T, bool> || std::is_same_v<T, int16_t> || std::is_same_v<T, uint16_t> ||
    std::is_same_v<T, char16_t> || std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> ||
    std::is_same_v<T, float> || std::is_same_v<T, double>;

// A small value: copies share the stream buffer, so chained writes follow one another.
class pxgiostr {
public:
    pxgiostr() = default;
    explicit pxgiostr(pxgbuf* buffer) : buf_(buffer) {}
    // The buffer form reads scalars out of a caller's array of UTF-16 units (see read below).
    pxgiostr(const char16_t* wide, std::size_t units) : wide_(wide), wideUnits_(units) {}

    pxgbuf* rdbuf() const { return buf_; }
    bool failed() const { return !buf_ || buf_->failed(); }
    bool good() const { return !failed(); }
    std::size_t remaining() const { return buf_ ? buf_->remaining() : 0; }
    // Marks the data as damaged: every later read reads nothing.
    void setFailed() const {
        if (buf_) buf_->setFailed();
    }
    bool spend(std::size_t units) const { return buf_ && buf_->spend(units); }

    void putBytes(const void* bytes, std::size_t n) const {
        if (buf_) buf_->put(bytes, n);
    }
    bool getBytes(void* bytes, std::size_t n) const { return buf_ && buf_->get(bytes, n); }

    // A wide string of count units (a negative count: up to the terminator): int32 count, then
    // the units, no terminator.
    void writeStr(const char16_t* text, int32_t count = -1) const;
    void writeStr(std::u16string_view text) const;
    // Reads a wide string. A negative count gives an empty text; a count the remaining bytes
    // cannot hold fails the stream and gives an empty text.
    std::u16string readStr() const;
    // Reads a wide string into buffer, at most capacity - 1 units plus a terminator.
    void read(char16_t* buffer, std::size_t capacity) const;
    // Reads a narrow string into buffer, at most capacity - 1 bytes plus a terminator; the rest
    // of a longer stored string is skipped.
    void readNarrow(char* buffer, std::size_t capacity) const;

    // Buffer form: each value is taken at twice the position, in bytes, from the start of the
    // wide buffer, and the position then grows by the value's size. Returns false, leaving the
    // value, when the buffer does not hold it.
    template <StreamScalar T> bool read(T& value) {
        const std::size_t at = 2 * static_cast<std::size_t>(position_);
        if (!wide_ || position_ < 0 || at + sizeof(T) > 2 * wideUnits_) return false;
        const auto* bytes = reinterpret_cast<const unsigned char*>(wide_) + at;
        if constexpr (std::is_same_v<T, bool>) {
            value = bytes[0] != 0;
        } else {
            std::memcpy(&value, bytes, sizeof(T));
        }
        position_ += static_cast<int32_t>(sizeof(T));
        return true;
    }
    int32_t position() const { return position_; }

private:
    pxgbuf* buf_ = nullptr;
    const char16_t* wide_ = nullptr;
    std::size_t wideUnits_ = 0;
    int32_t position_ = 0;
};

template <StreamScalar T> pxgiostr operator<<(pxgiostr os, T value) {
    if constexpr (std::is_same_v<T, bool>) {
        const unsigned char b = value ? 1 : 0;
        os.putBytes(&b, 1);
    } else {
        os.putBytes(&value, sizeof(T));
    }
    return os;
}

// Leaves value as it was when the stream holds too few bytes (and fails the stream).
template <StreamScalar T> pxgiostr operator>>(pxgiostr is, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        unsigned char b = 0;
        if (is.getBytes(&b, 1)) value = b != 0;
    } else {
        T v;
        if (is.getBytes(&v, sizeof(T))) value = v;
    }
    return is;
}

// Narrow string: int32 length from the terminator, then the bytes.
pxgiostr operator<<(pxgiostr os, const char* text);
// Wide string: int32 count from the terminator, then the UTF-16 units.
pxgiostr operator<<(pxgiostr os, const char16_t* text);
pxgiostr operator<<(pxgiostr os, std::u16string_view text);

// Reads a narrow string into a fixed field, never past its end.
template <std::size_t N> pxgiostr operator>>(pxgiostr is, char (&field)[N]) {
    is.readNarrow(field, N);
    return is;
}

// Keeps a nesting level entered for as long as it lives; ok() is false when the stream was
// already too deep (it is then failed).
class pxgnest {
public:
    explicit pxgnest(const pxgiostr& is) : buf_(is.rdbuf()), ok_(buf_ && buf_->enter()) {}
    ~pxgnest() {
        if (ok_) buf_->leave();
    }
    pxgnest(const pxgnest&) = delete;
    pxgnest& operator=(const pxgnest&) = delete;
    bool ok() const { return ok_; }

private:
    pxgbuf* buf_;
    bool ok_;
};

} // namespace pxg
