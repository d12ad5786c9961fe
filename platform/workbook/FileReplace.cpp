/*
 * Wraps base::replacefile in Status: open a new file, let the callback fill it, commit. Leaving
 * before the commit keeps the old file, and ReplaceFile is the same path with a callback that
 * writes one block.
 */
#include "platform/workbook/FileReplace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/replacefile.h"
#include "base/text.h"

namespace workbook {

namespace {

Status Failed(const std::filesystem::path& target, int error) {
    // An errno of 0 would read as success in the message, so it is reported as an I/O error.
    return Status::Failure(u"Could not write " + base::fromUtf8(target.string()) + u": " +
                           base::fromUtf8(std::strerror(error != 0 ? error : EIO)));
}

} // namespace

// The program's one safe-replace routine does the work; the status only adds a message that
// names the file and the cause.
Status ReplaceFileWith(const std::filesystem::path& given,
                       const std::function<Status(std::FILE*)>& write) {
    if (given.empty() || !given.has_filename()) return Failed(given, EINVAL);
    // Cleared before each step, as successful calls do not reset errno and a stale value would
    // name the wrong cause.
    errno = 0;
    base::replacefile out(given.string());
    if (!out.file()) return Failed(given, errno);
    // The callback's own message is passed on unchanged.
    if (Status written = write(out.file()); !written) return written;
    errno = 0;
    if (!out.commit()) return Failed(given, errno);
    return Status::Success();
}

Status ReplaceFile(const std::filesystem::path& given, std::span<const std::uint8_t> bytes) {
    return ReplaceFileWith(given, [&](std::FILE* file) {
        errno = 0;
        // An empty span may have a null data pointer, so fwrite is skipped and an empty file
        // results. A short count means failure.
        if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
            return Failed(given, errno);
        return Status::Success();
    });
}

} // namespace workbook
