/*
 * Moves raw bytes and counted strings through an in-memory buffer. Writes append to data_ while
 * reads advance get_. A request that cannot be met sets failed_, and get, skip, enter and spend
 * then refuse until str replaces the content. String readers check the stored count against the
 * remaining bytes before they allocate or copy.
 */
#include "graphics/pxgiostr.h"

#include "base/text.h"

#include <algorithm>
#include <cstring>

namespace pxg {

// Nesting depth and spent units start afresh too, but a limit set with setAllowance stays.
void pxgbuf::str(std::string bytes) {
    data_ = std::move(bytes);
    get_ = 0;
    failed_ = false;
    depth_ = 0;
    spent_ = 0;
}

void pxgbuf::put(const void* bytes, std::size_t n) {
    data_.append(static_cast<const char*>(bytes), n);
}

bool pxgbuf::get(void* bytes, std::size_t n) {
    // get_ never passes the size, so the subtraction cannot wrap, whereas get_ + n could. With 10
    // bytes, get_ at 8 and n of 4, 4 > 2 fails and get_ stays at 8.
    if (failed_ || n > data_.size() - get_) {
        failed_ = true;
        return false;
    }
    if (n > 0) std::memcpy(bytes, data_.data() + get_, n);
    get_ += n;
    return true;
}

bool pxgbuf::skip(std::size_t n) {
    if (failed_ || n > data_.size() - get_) {
        failed_ = true;
        return false;
    }
    get_ += n;
    return true;
}

// A refused entry does not raise depth_, so leave may follow only a successful one.
bool pxgbuf::enter() {
    if (failed_ || depth_ >= maxDepth) {
        failed_ = true;
        return false;
    }
    ++depth_;
    return true;
}

bool pxgbuf::spend(std::size_t units) {
    // setAllowance may lower the limit below what is already spent; the middle test keeps the
    // unsigned subtraction from wrapping then.
    if (failed_ || spent_ > allowance_ || units > allowance_ - spent_) {
        failed_ = true;
        return false;
    }
    spent_ += units;
    return true;
}

void pxgiostr::writeStr(const char16_t* text, int32_t count) const {
    // Comes before the negative test so that a null text is never measured; it is written as a
    // bare count of 0.
    if (!text) count = 0;
    if (count < 0) count = static_cast<int32_t>(base::u16len(text));
    *this << count;
    if (count > 0) putBytes(text, static_cast<std::size_t>(count) * 2);
}

void pxgiostr::writeStr(std::u16string_view text) const {
    writeStr(text.data(), static_cast<int32_t>(text.size()));
}

std::u16string pxgiostr::readStr() const {
    int32_t count = 0;
    if (!getBytes(&count, 4) || count <= 0) return {};
    // Compares units with half the bytes: a count of 5 with 8 bytes left fails, as 5 > 4, before
    // any memory is reserved.
    if (static_cast<std::size_t>(count) > remaining() / 2) {
        setFailed();
        return {};
    }
    std::u16string text(static_cast<std::size_t>(count), u'\0');
    getBytes(text.data(), text.size() * 2);
    return text;
}

void pxgiostr::read(char16_t* buffer, std::size_t capacity) const {
    // Read in full first, so the stream moves past the string even when buffer is null or too
    // short.
    const std::u16string text = readStr();
    if (!buffer || capacity == 0) return;
    const std::size_t n = std::min(text.size(), capacity - 1);
    std::copy_n(text.data(), n, buffer);
    buffer[n] = u'\0';
}

void pxgiostr::readNarrow(char* buffer, std::size_t capacity) const {
    if (buffer && capacity > 0) buffer[0] = '\0';
    int32_t length = 0;
    if (!getBytes(&length, 4) || length <= 0) return;
    if (static_cast<std::size_t>(length) > remaining()) {
        setFailed();
        return;
    }
    const std::size_t n =
        buffer && capacity > 0 ? std::min(static_cast<std::size_t>(length), capacity - 1) : 0;
    if (n > 0) getBytes(buffer, n);
    if (buffer && capacity > 0) buffer[n] = '\0';
    // Passes over what did not fit: length 10 with capacity 4 copies 3 bytes and skips 7, leaving
    // the next field in place.
    if (buf_) buf_->skip(static_cast<std::size_t>(length) - n);
}

pxgiostr operator<<(pxgiostr os, const char* text) {
    const int32_t length = text ? static_cast<int32_t>(std::strlen(text)) : 0;
    os << length;
    if (length > 0) os.putBytes(text, static_cast<std::size_t>(length));
    return os;
}

pxgiostr operator<<(pxgiostr os, const char16_t* text) {
    os.writeStr(text, -1);
    return os;
}

pxgiostr operator<<(pxgiostr os, std::u16string_view text) {
    os.writeStr(text);
    return os;
}

} // namespace pxg
