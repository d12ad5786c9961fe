/*
 * Writes and reads the records exchanged with the stations, and opens their files under a lock.
 * Writer and reader of a record go through the same fields in the same order, with the question's
 * kind deciding which optional parts follow. QuestionBytes and TextBytes run the file writers into
 * memory, so the content can be made apart from the file. The readers turn a qzioerror into an
 * empty result. Both opening functions share one routine and differ in whether a file opened for
 * writing is emptied.
 */
#include "app/group/StationFiles.h"

#include <fcntl.h>
#include <linux/limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>

#include "app/shell/QuestionKinds.h"
#include "base/text.h"
#include "model/core/dllfile.h"
#include "model/core/iostr.h"

namespace stationfiles {

namespace {

constexpr char16_t kLabels[] = u"Labels";
constexpr char16_t kNoLabels[] = u"NoLabels";

// The current stream: no analysis behind it, so 4-byte ints and 2-byte characters.
iostr stream(std::FILE* f) {
    return iostr(nullptr, f);
}

void readLabels(iostr& s, QuestionRecord& q) {
    std::u16string marker = s.readstring();
    // Any marker other than "Labels" counts as no labels and leaves the list empty.
    q.labelled = marker == kLabels;
    if (!q.labelled) return;
    std::int32_t n = s.readint();
    // Checked before the loop, so that a damaged count such as -1 fails the whole question instead
    // of passing for an empty list.
    if (n < 0 || n > iostr::maxstrlen) throw qzioerror();
    for (std::int32_t i = 0; i < n; ++i)
        q.labels.push_back(s.readstring());
}

} // namespace

// WriteQuestion and ReadQuestion both ask these three tests which parts a kind has; a kind added
// here changes the layout on both sides.
bool HasNames(std::int32_t kind) {
    return kind == qkind::pairwise;
}

bool HasLabels(std::int32_t kind) {
    return kind == qkind::matrixLevel;
}

bool HasTradeoffText(std::int32_t kind) {
    // Takes in every value between the two, so the trade kinds must stay next to each other in
    // qkind.
    return kind >= qkind::tradeA1 && kind <= qkind::tradeB2;
}

void WriteQuestion(std::FILE* f, const QuestionRecord& q) {
    iostr s = stream(f);
    // The kind goes ahead of the optional parts because the reader needs it to know which of them
    // to expect.
    s << std::u16string_view(q.text) << q.lowbound << q.highbound << q.kind << q.hasBenchmark
      << q.benchmark;
    if (HasNames(q.kind)) s << std::u16string_view(q.name1) << std::u16string_view(q.name2);
    if (HasLabels(q.kind)) {
        if (q.labelled) {
            s << kLabels << static_cast<std::int32_t>(q.labels.size());
            for (const std::u16string& label : q.labels)
                s << std::u16string_view(label);
        } else {
            // Written even without labels, since readLabels expects a marker for each question of
            // this kind.
            s << kNoLabels;
        }
    }
    if (HasTradeoffText(q.kind)) s << std::u16string_view(q.tradeoffText);
}

void WriteText(std::FILE* f, std::u16string_view text) {
    iostr s = stream(f);
    s << text;
}

void WriteResponse(std::FILE* f, const Response& r) {
    iostr s = stream(f);
    s << std::u16string_view(r.response) << std::u16string_view(r.comment);
}

namespace {

template <typename Write> std::string BytesOf(Write&& write) {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* memory = ::open_memstream(&data, &size);
    if (!memory) throw std::bad_alloc();
    write(memory);
    // The buffer and its size are settled only once the stream is flushed or closed, so the copy
    // comes after this.
    std::fclose(memory);
    // The size is passed because the content holds zero bytes, as 2-byte characters do, and a copy
    // up to the first zero would cut it short.
    std::string bytes(data, size);
    std::free(data);
    return bytes;
}

} // namespace

std::string QuestionBytes(const QuestionRecord& q) {
    return BytesOf([&](std::FILE* f) { WriteQuestion(f, q); });
}

std::string TextBytes(std::u16string_view text) {
    return BytesOf([&](std::FILE* f) { WriteText(f, text); });
}

std::optional<QuestionRecord> ReadQuestion(std::FILE* f) {
    try {
        iostr s = stream(f);
        QuestionRecord q;
        q.text = s.readstring();
        s >> q.lowbound >> q.highbound;
        q.kind = s.readint();
        s >> q.hasBenchmark >> q.benchmark;
        if (HasNames(q.kind)) {
            q.name1 = s.readstring();
            q.name2 = s.readstring();
        }
        if (HasLabels(q.kind)) readLabels(s, q);
        if (HasTradeoffText(q.kind)) q.tradeoffText = s.readstring();
        return q;
    } catch (const qzioerror&) {
        // What was read up to the failure is discarded; a caller gets a whole question or none.
        return std::nullopt;
    }
}

std::optional<std::u16string> ReadText(std::FILE* f) {
    try {
        iostr s = stream(f);
        return s.readstring();
    } catch (const qzioerror&) {
        return std::nullopt;
    }
}

std::optional<Response> ReadResponse(std::FILE* f) {
    try {
        iostr s = stream(f);
        Response r;
        r.response = s.readstring();
        r.comment = s.readstring();
        return r;
    } catch (const qzioerror&) {
        return std::nullopt;
    }
}

std::optional<std::u16string> JoinPath(std::u16string_view folder, std::u16string_view name) {
    std::u16string path(folder);
    // A backslash also counts as a separator and is kept: "a" and "b" give "a/b", "a\" and "b"
    // give "a\b". An empty folder gives the name alone.
    if (!path.empty() && path.back() != u'/' && path.back() != u'\\') path += u'/';
    path += name;
    // The system takes paths of fewer than PATH_MAX bytes.
    if (base::toUtf8(path).size() >= PATH_MAX) return std::nullopt;
    return path;
}

namespace {

// What a mode text asks of open(2); the station files are read ("rb") or written anew ("wb",
// "w+b").
bool StationMode(std::u16string_view mode, int& flags, bool& truncate, const char*& fdmode) {
    // The plus may stand anywhere, so "w+b" and "wb+" are the same.
    const bool plus = mode.find(u'+') != std::u16string_view::npos;
    truncate = !mode.empty() && mode[0] == u'w';
    if (mode.empty() || (mode[0] != u'r' && mode[0] != u'w')) return false;
    // O_TRUNC is left out on purpose: open would empty the file before its lock is held, perhaps
    // while a station is using it. The wish to empty it is returned in truncate instead.
    flags = mode[0] == u'r' ? (plus ? O_RDWR : O_RDONLY) : ((plus ? O_RDWR : O_WRONLY) | O_CREAT);
    // With fdopen a "w" does not empty the file, so this leaves the content alone.
    fdmode = mode[0] == u'r' ? (plus ? "r+" : "r") : (plus ? "w+" : "w");
    return true;
}

// Closes fd, keeping the errno of the failure.
std::FILE* RefuseStationFile(int fd, int error) {
    ::close(fd);
    // close may change errno, and StationCourier::Try tells a held file from a failed one by it.
    errno = error;
    return nullptr;
}

std::FILE* openStationFile(const std::u16string& path, const char16_t* mode, int shflag,
                           bool* notRegular, bool empty) {
    if (notRegular) *notRegular = false;
    int flags = 0;
    bool truncate = false;
    const char* fdmode = "r";
    if (path.empty() || !mode || !StationMode(mode, flags, truncate, fdmode)) {
        // No system call has failed here, so errno must be set by hand.
        errno = EINVAL;
        return nullptr;
    }
    // O_NOFOLLOW: a link under the name fails with ELOOP. O_NONBLOCK: a pipe opens at once (or
    // fails with ENXIO when written without a reader) instead of waiting for a writer.
    int fd = ::open(base::toUtf8(path).c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        // A folder under the name fails with EISDIR when it is to be written.
        if (notRegular) *notRegular = errno == ELOOP || errno == ENXIO || errno == EISDIR;
        return nullptr;
    }
    struct stat st;
    // Asks about the open descriptor, not the name, so the answer holds for the very file that
    // will be used.
    if (::fstat(fd, &st) != 0) return RefuseStationFile(fd, errno);
    // A second link would let the name reach a file elsewhere.
    if (!S_ISREG(st.st_mode) || st.st_nlink > 1) {
        // A folder opened for reading and a pipe that opened at once are caught here.
        if (notRegular) *notRegular = true;
        return RefuseStationFile(fd, S_ISDIR(st.st_mode) ? EISDIR : EPERM);
    }
    // flock knows just two kinds, so each of the deny modes becomes the exclusive one; other modes
    // share the file. It holds back only programs that use flock too.
    int lock =
        shflag == SH_DENYRW || shflag == SH_DENYWR || shflag == SH_DENYRD ? LOCK_EX : LOCK_SH;
    // The order matters: the file is emptied only after the lock is won. LOCK_NB makes a held file
    // fail at once with EWOULDBLOCK.
    if (::flock(fd, lock | LOCK_NB) != 0 || (empty && truncate && ::ftruncate(fd, 0) != 0))
        return RefuseStationFile(fd, errno);
    // From here the stream owns the descriptor; closing it also lets the lock go. If fdopen fails,
    // the descriptor is still ours to close.
    std::FILE* f = ::fdopen(fd, fdmode);
    if (!f) return RefuseStationFile(fd, errno);
    return f;
}

} // namespace

std::FILE* OpenStationFile(const std::u16string& path, const char16_t* mode, int shflag,
                           bool* notRegular) {
    return openStationFile(path, mode, shflag, notRegular, true);
}

// The old content is still there on return, so a caller writing anew must empty the file itself,
// as StationCourier::Try does.
std::FILE* LockStationFile(const std::u16string& path, const char16_t* mode, int shflag,
                           bool* notRegular) {
    return openStationFile(path, mode, shflag, notRegular, false);
}

} // namespace stationfiles
