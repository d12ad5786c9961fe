#include "base/regularfile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/tests/Scratch.h"
#include "base/tests/Watchdog.h"
#include "base/tests/childprocess.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

class RegularFile : public ::testing::Test {
protected:
    std::string At(const char* name) const { return (folder / name).string(); }

    const testsupport::TempFolder folder{"regularfile"};
    // A read that waits on a pipe or reads a device without end ends the run with this.
    const testsupport::Watchdog watchdog{60, "a file read waited or did not end"};
};

// Files read whole up to the limit, one byte more refused.
TEST_F(RegularFile, ReadsWholeFilesUpToTheLimit) {
    Write(folder / "empty", "");
    Write(folder / "full", std::string(100, 'x'));
    Write(folder / "over", std::string(101, 'x'));
    fs::create_symlink(folder / "full", folder / "link");

    const struct {
        const char* name;
        base::readoutcome outcome;
        std::size_t size;
    } rows[] = {
        {"empty", base::readoutcome::read, 0},      {"full", base::readoutcome::read, 100},
        {"link", base::readoutcome::read, 100},     {"over", base::readoutcome::toolarge, 0},
        {"missing", base::readoutcome::missing, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        base::filecontents file = base::readregular(At(row.name), 100);
        EXPECT_EQ(file.outcome, row.outcome);
        EXPECT_EQ(file.bytes.size(), row.size);
    }
    EXPECT_EQ(base::readregular(At("full"), 100).bytes, std::string(100, 'x'));
}

// What is no file is refused at once and named: a pipe nobody writes (whose open would wait
// for a writer), a pipe that is held open for writing (whose read would wait for data), an
// endless device behind a link, a folder.
TEST_F(RegularFile, RefusesWhatIsNoFileWithoutWaiting) {
    ASSERT_EQ(::mkfifo(At("pipe").c_str(), 0666), 0);
    ASSERT_EQ(::mkfifo(At("held").c_str(), 0666), 0);
    int holder = ::open(At("held").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(holder, 0);
    fs::create_symlink("/dev/zero", folder / "zero");
    fs::create_directory(folder / "folder");

    const struct {
        const char* name;
        const char16_t* words;
    } rows[] = {
        {"pipe", u"a named pipe"},
        {"held", u"a named pipe"},
        {"zero", u"a device"},
        {"folder", u"a folder"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        base::filecontents file = base::readregular(At(row.name), 1 << 20);
        EXPECT_EQ(file.outcome, base::readoutcome::notafile);
        EXPECT_TRUE(file.bytes.empty());
        EXPECT_EQ(base::kindname(file.kind), row.words);
        EXPECT_EQ(base::kindof(At(row.name)), row.words);
        errno = 0;
        EXPECT_EQ(base::openregular(At(row.name), O_RDONLY), -1);
        EXPECT_EQ(errno, std::string(row.name) == "folder" ? EISDIR : ENODEV);
    }
    ::close(holder);
}

// A file the user may not read is told apart from a missing one, with the system's reason.
TEST_F(RegularFile, AFileThatMayNotBeReadIsUnreadable) {
    Write(folder / "secret", "[Recent File List]\n");
    ASSERT_EQ(::chmod(At("secret").c_str(), 0), 0);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    const std::string secret = At("secret");
    EXPECT_TRUE(testsupport::RunUnprivileged([&] {
        base::filecontents file = base::readregular(secret, 1 << 20);
        EXPECT_EQ(file.outcome, base::readoutcome::unreadable);
        EXPECT_EQ(file.error, EACCES);
        EXPECT_EQ(base::kindname(file.kind), u"");
    }));
}

// The descriptor of a regular file blocks as usual unless asked otherwise.
TEST_F(RegularFile, OpensRegularFilesBlockingUnlessAsked) {
    Write(folder / "file", "abc");
    int fd = base::openregular(At("file"), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    ::close(fd);
    fd = base::openregular(At("file"), O_RDONLY, 0, true);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    ::close(fd);
}

} // namespace
