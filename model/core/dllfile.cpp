#include "model/core/dllfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include "base/regularfile.h"
#include "base/text.h"

namespace {

// What a C mode text asks of open(2).
struct openmode {
    int flags = 0;
    bool truncate = false;
    bool valid = false;
};

openmode parsemode(std::u16string_view mode) {
    openmode m;
    if (mode.empty()) return m;
    bool plus = mode.find(u'+') != std::u16string_view::npos;
    switch (mode[0]) {
    case u'r':
        m.flags = plus ? O_RDWR : O_RDONLY;
        break;
    case u'w':
        m.flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT;
        m.truncate = true;
        break;
    case u'a':
        m.flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        break;
    default:
        return m;
    }
    for (char16_t c : mode.substr(1)) {
        if (c == u'x' && mode[0] == u'w') {
            m.flags |= O_EXCL;
        } else if (c != u'+' && c != u'b' && c != u't') {
            return m;
        }
    }
    m.valid = true;
    return m;
}

// The mode text fdopen needs for the same access.
const char* fdmode(std::u16string_view mode) {
    bool plus = mode.find(u'+') != std::u16string_view::npos;
    switch (mode[0]) {
    case u'r':
        return plus ? "r+" : "r";
    case u'w':
        return plus ? "w+" : "w";
    default:
        return plus ? "a+" : "a";
    }
}

// The time a shared open waits for an exclusive holder to let go.
constexpr auto kSharedWait = std::chrono::milliseconds(1000);

// Takes the lock. A shared one waits a moment for an exclusive holder: the program holds a file
// exclusively only while it reads or writes it whole, and a holder that denies only writers
// would let a reader in at once where the sharing flags are the system's own. A reader is not
// refused because another instance opened the same file in that moment.
bool takelock(int fd, int lock) {
    const auto until = std::chrono::steady_clock::now() + kSharedWait;
    while (::flock(fd, lock | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || lock != LOCK_SH || std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Closes a descriptor that could not be made a file and leaves the error number that says why
// for the caller (closing may set its own).
std::FILE* closefailed(int fd, int error) {
    ::close(fd);
    errno = error;
    return nullptr;
}

} // namespace

std::FILE* _dllfsopen(const char16_t* name, const char16_t* mode, int shflag) {
    if (!name || !*name || !mode) return nullptr;
    openmode m = parsemode(mode);
    if (!m.valid) {
        errno = EINVAL;
        return nullptr;
    }
    // A folder would open for reading, where the shared open of the platform refuses it; a
    // pipe, a device or a socket would be waited on, or read or written without end.
    int fd = base::openregular(base::toUtf8(name), m.flags);
    if (fd < 0) return nullptr;
    int lock =
        shflag == SH_DENYRW || shflag == SH_DENYWR || shflag == SH_DENYRD ? LOCK_EX : LOCK_SH;
    if (!takelock(fd, lock) || (m.truncate && ::ftruncate(fd, 0) != 0))
        return closefailed(fd, errno);
    std::FILE* f = ::fdopen(fd, fdmode(mode));
    if (!f) ::close(fd);
    return f;
}

void dllfclose(std::FILE* f) {
    if (f) std::fclose(f);
}

bool isempty(std::FILE* f) {
    if (!f) return true;
    int c = std::getc(f);
    if (c == EOF) {
        std::fclose(f);
        return true;
    }
    std::ungetc(c, f);
    return false;
}
