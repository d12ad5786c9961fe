#include "platform/workbook/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "base/text.h"

namespace workbook {

namespace {

Status Failed(const std::filesystem::path& target, int error) {
    return Status::Failure(u"Could not write " + base::fromUtf8(target.string()) + u": " +
                           base::fromUtf8(std::strerror(error)));
}

std::filesystem::path Resolved(const std::filesystem::path& target) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(target, ec)) return target;
    std::filesystem::path real = std::filesystem::weakly_canonical(target, ec);
    return ec ? target : real;
}

// The permissions the replacement gets: the old file's, or those a new file would get.
mode_t PermissionsFor(const std::filesystem::path& target) {
    struct stat st;
    if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The rename itself made durable; a folder that cannot be synced is not an error.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

Status ReplaceFile(const std::filesystem::path& given, std::span<const std::uint8_t> bytes) {
    if (given.empty() || !given.has_filename()) return Failed(given, EINVAL);
    std::filesystem::path target = Resolved(given);
    std::filesystem::path folder = target.parent_path();
    std::string pattern =
        (folder.empty() ? std::string(".") : folder.string()) + "/." + target.filename().string() +
        ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return Failed(given, errno);
    bool ok = ::fchmod(fd, PermissionsFor(target)) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(name.data(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(name.data());
        return Failed(given, error);
    }
    SyncFolder(folder);
    return Status::Success();
}

} // namespace workbook
