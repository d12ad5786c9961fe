#include "base/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace base {

namespace {

// Closes a descriptor that could not be used and leaves the error number that says why for
// the caller (closing may set its own).
int closefailed(int fd, int error) {
    ::close(fd);
    errno = error;
    return -1;
}

// Reads up to n bytes into out; with O_NONBLOCK a file that has nothing to give now (such as
// a kernel log that waits for news) fails with EAGAIN instead of waiting.
bool readall(int fd, std::string& out, std::uintmax_t n) {
    char buffer[1 << 16];
    while (out.size() < n) {
        std::uintmax_t want = n - out.size();
        ssize_t got = ::read(fd, buffer, want < sizeof buffer ? want : sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        out.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

} // namespace

int openregular(const std::string& path, int flags, mode_t mode, bool nonblocking) {
    // O_NONBLOCK: a named pipe opens at once (or fails without a reader) instead of waiting for
    // ever for its other end; what is not a regular file is then refused.
    int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return closefailed(fd, errno);
    if (!S_ISREG(st.st_mode)) return closefailed(fd, S_ISDIR(st.st_mode) ? EISDIR : ENODEV);
    if (!nonblocking) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

filecontents readregular(const std::string& path, std::uintmax_t limit) {
    filecontents file;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) file.kind = st.st_mode & S_IFMT;
    int fd = openregular(path, O_RDONLY, 0, true);
    if (fd < 0) {
        file.error = errno;
        if (file.error == ENOENT || file.error == ENOTDIR)
            file.outcome = readoutcome::missing;
        else if (file.error == EISDIR || file.error == ENODEV)
            file.outcome = readoutcome::notafile;
        else
            file.outcome = readoutcome::unreadable;
        return file;
    }
    // The size the file has now, not the one looked at before it was opened.
    if (::fstat(fd, &st) == 0) file.kind = st.st_mode & S_IFMT;
    if (static_cast<std::uintmax_t>(st.st_size) > limit) {
        file.outcome = readoutcome::toolarge;
    } else if (!readall(fd, file.bytes, limit < UINTMAX_MAX ? limit + 1 : limit)) {
        file.outcome = readoutcome::unreadable;
        file.error = errno;
    } else if (file.bytes.size() > limit) {
        file.outcome = readoutcome::toolarge;
    } else {
        file.outcome = readoutcome::read;
    }
    ::close(fd);
    if (file.outcome != readoutcome::read) file.bytes.clear();
    return file;
}

std::u16string kindname(mode_t kind) {
    switch (kind & S_IFMT) {
    case S_IFIFO:
        return u"a named pipe";
    case S_IFCHR:
    case S_IFBLK:
        return u"a device";
    case S_IFSOCK:
        return u"a socket";
    case S_IFDIR:
        return u"a folder";
    default:
        return {};
    }
}

std::u16string kindof(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? kindname(st.st_mode) : std::u16string();
}

} // namespace base
