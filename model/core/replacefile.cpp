/*
 * Saves a file by writing to a temporary one and renaming it over the target. The constructor
 * resolves the target and opens the temporary file, the caller writes through file(), and commit
 * makes the data durable before the rename. An object that is destroyed without a successful
 * commit deletes its temporary file.
 */
#include "model/core/replacefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "base/text.h"

namespace {

// The file a symbolic link finally points to; the path itself for anything else.
std::string resolved(const std::string& path) {
    struct stat st;
    // lstat looks at the link itself, where stat would follow it. If realpath cannot resolve the
    // link, the path is used as given.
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
    // "/a" gives "/", "/x/y" gives "/x", and a bare name gives ".".
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameof(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The permissions the replacement gets: the target's, or those a new file would get.
mode_t permissionsfor(const std::string& path) {
    struct stat st;
    // The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type.
    if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
    // umask can be read only by setting it, so the old value is put back at once. A mask of 022
    // gives 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Makes the rename itself durable; a folder that cannot be synced is not an error.
void syncfolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

replacefile::replacefile(std::u16string_view path) : target(resolved(base::toUtf8(path))) {
    if (target.empty()) return;
    // The temporary file shares the target's folder because rename cannot cross file systems:
    // "/x/y.dat" gives the pattern "/x/.y.dat.XXXXXX".
    std::string pattern = folderof(target) + "/." + nameof(target) + ".XXXXXX";
    // mkostemp replaces the X characters in place, so it needs a writable buffer ending in 0.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd < 0) return;
    temp = buffer.data();
    // mkostemp creates the file with mode 0600, hence the fchmod. Once fdopen succeeds, f owns the
    // descriptor; until then it has to be closed directly.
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
    // commit works once: f is null after the first attempt, whether or not it succeeded.
    if (!f || committed) return false;
    // The order is fixed: buffered data goes to the system, then to the disk, and the rename
    // follows the close. With ok as the right operand, the sync and the close still run after an
    // earlier failure.
    bool ok = std::fflush(f) == 0 && !std::ferror(f);
    ok = ::fsync(::fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    f = nullptr;
    // On failure committed stays false, so the destructor removes the temporary file.
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) return false;
    committed = true;
    syncfolder(folderof(target));
    return true;
}
