#include "base/replacefile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

#include "base/text.h"

namespace base {

namespace {

// mkostemp replaces these with letters and digits.
constexpr std::string_view kUniqueSuffix = "XXXXXX";
// A new temporary file that another save's clean-up took for stale is made again.
constexpr int kCreateAttempts = 8;

// The file a symbolic link finally points to; the path itself for anything else.
std::string resolved(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string out(real);
    std::free(real);
    return out;
}

std::string folderof(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameof(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The temporary files of a target are ".NAME." followed by mkostemp's six characters.
std::string tempprefix(const std::string& target) {
    std::string prefix(1, '.');
    prefix += nameof(target);
    prefix += '.';
    return prefix;
}

bool istempof(std::string_view entry, const std::string& prefix) {
    if (entry.size() != prefix.size() + kUniqueSuffix.size() || !entry.starts_with(prefix))
        return false;
    for (char c : entry.substr(prefix.size()))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

// The permissions the replacement gets: the target's, or those a new file would get.
mode_t permissionsfor(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Why an existing target may not be written (0 when it may, or does not exist): it is
// refused as writing it in place would be, for the system's own reason (a read-only disk is
// not a permission the user lacks).
int writerefusal(const std::string& path) {
    if (::faccessat(AT_FDCWD, path.c_str(), F_OK, AT_EACCESS) != 0) return 0;
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return 0;
    return errno != 0 ? errno : EACCES;
}

bool samefile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the path still names the open file: a clean-up may remove a new temporary file in
// the moment before its lock is taken.
bool stillnamed(int fd, const std::string& path) {
    struct stat byfd, bypath;
    return ::fstat(fd, &byfd) == 0 && ::stat(path.c_str(), &bypath) == 0 && samefile(byfd, bypath);
}

// Makes the temporary file and takes its lock; -1 when that fails.
int createlocked(std::string& temp, const std::string& pattern) {
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back(0);
        int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        // A folder without locks has no clean-up either: nobody removes the file then.
        bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if ((locked || errno != EWOULDBLOCK) && stillnamed(fd, buffer.data())) {
            temp = buffer.data();
            return fd;
        }
        // Taken for stale by another save's clean-up, which removes it.
        ::close(fd);
    }
    return -1;
}

// Makes the rename itself durable; a folder that cannot be synced is not an error.
void syncfolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Removes the file when nobody holds its lock; a file that cannot be opened or locked, or is
// not a plain file, stays.
void removeifstale(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        stillnamed(fd, path))
        ::unlink(path.c_str());
    ::close(fd);
}

void removestale(const std::string& target) {
    std::string folder = folderof(target);
    std::string prefix = tempprefix(target);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir))
        if (istempof(entry->d_name, prefix)) stale.push_back(folder + "/" + entry->d_name);
    ::closedir(dir);
    for (const std::string& path : stale)
        removeifstale(path);
}

} // namespace

replacefile::replacefile(std::u16string_view path) : target(resolved(toUtf8(path))) {
    open();
}

replacefile::replacefile(const std::string& path) : target(resolved(path)) {
    open();
}

void replacefile::open() {
    if (target.empty()) return;
    if (int refused = writerefusal(target)) {
        errno = refused;
        return;
    }
    int fd = createlocked(temp,
                          folderof(target) + "/" + tempprefix(target) + std::string(kUniqueSuffix));
    if (fd < 0) return;
    if (::fchmod(fd, permissionsfor(target)) != 0 || !(f = ::fdopen(fd, "wb"))) {
        ::close(fd);
        ::unlink(temp.c_str());
        temp.clear();
    }
}

replacefile::~replacefile() {
    if (f) std::fclose(f);
    if (!committed && !temp.empty()) ::unlink(temp.c_str());
}

bool replacefile::commit() {
    if (!f || committed) return false;
    bool ok = std::fflush(f) == 0 && !std::ferror(f);
    ok = ::fsync(::fileno(f)) == 0 && ok;
    // Renamed while still open, so that its lock holds until it has its final name; once
    // flushed and synced, closing it cannot lose what was written.
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) return false;
    committed = true;
    std::fclose(f);
    f = nullptr;
    syncfolder(folderof(target));
    removestale(target);
    return true;
}

std::u16string failurereason(int error) {
    switch (error) {
    case ENOSPC:
        return u"the disk is full";
    case EDQUOT:
        return u"the disk space allowed to the user is used up";
    case EFBIG:
        return u"the file would be larger than the system allows";
    case EACCES:
    case EPERM:
        return u"permission was denied";
    case EROFS:
        return u"the disk is read-only";
    case EIO:
        return u"the disk reported an error";
    case ENOENT:
    case ENOTDIR:
        return u"the folder does not exist";
    case ENAMETOOLONG:
        return u"the name is too long";
    case EISDIR:
        return u"it is a folder";
    case ELOOP:
        return u"its symbolic links lead round in a circle";
    default:
        return {};
    }
}

std::u16string readfailurereason(int error) {
    switch (error) {
    case ENOENT:
        return u"the file does not exist";
    case EWOULDBLOCK:
        return u"another program is using it";
    default:
        return failurereason(error);
    }
}

namespace {

std::u16string joined(std::u16string text, const std::u16string& reason) {
    if (!reason.empty()) text += u": " + reason;
    return text;
}

} // namespace

std::u16string withreason(std::u16string text, int error) {
    return joined(std::move(text), failurereason(error));
}

std::u16string withreadreason(std::u16string text, int error) {
    return joined(std::move(text), readfailurereason(error));
}

bool replacecontents(const std::filesystem::path& file, std::span<const unsigned char> bytes) {
    if (file.empty()) return false;
    replacefile out(file.string());
    if (!out.file()) return false;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out.file()) != bytes.size())
        return false;
    return out.commit();
}

} // namespace base
