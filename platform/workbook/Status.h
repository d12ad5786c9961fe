// The outcome of writing a file: success, or a message a user can be shown.
#pragma once

#include <string>
#include <utility>

namespace workbook {

class [[nodiscard]] Status {
public:
    static Status Success() { return Status(); }
    static Status Failure(std::u16string message) {
        Status s;
        s.failed_ = true;
        s.message_ = std::move(message);
        return s;
    }
    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    // Empty on success.
    const std::u16string& message() const { return message_; }

private:
    bool failed_ = false;
    std::u16string message_;
};

} // namespace workbook
