#include "base/replacefile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "base/tests/Scratch.h"
#include "base/tests/childprocess.h"

namespace {

namespace fs = std::filesystem;

// A folder of the test's own, removed with everything in it.
class ReplaceFile : public ::testing::Test {
protected:
    ReplaceFile() {
        std::string pattern = (fs::temp_directory_path() / "replacefileXXXXXX").string();
        if (::mkdtemp(pattern.data())) folder = pattern;
    }
    ~ReplaceFile() override {
        std::error_code ec;
        if (!folder.empty()) fs::remove_all(folder, ec);
    }
    void SetUp() override { ASSERT_FALSE(folder.empty()); }

    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    static bool Save(const fs::path& file, const std::string& text) {
        return base::replacecontents(
            file, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
    }
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path folder;
};

// A file held open with its lock taken, as a save in progress holds its temporary file.
class Held {
public:
    explicit Held(const fs::path& file)
        : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        locked_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~Held() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool locked() const { return locked_; }

private:
    int fd_;
    bool locked_ = false;
};

} // namespace

TEST_F(ReplaceFile, ReplacesTheFileAndKeepsItsPermissions) {
    fs::path plan = folder / "plan.qzn";
    Write(plan, "old");
    ASSERT_EQ(::chmod(plan.c_str(), 0640), 0);
    ASSERT_TRUE(Save(plan, "new contents"));
    EXPECT_EQ(Read(plan), "new contents");
    EXPECT_EQ(fs::status(plan).permissions(), static_cast<fs::perms>(0640));
    EXPECT_EQ(Entries(), std::set<std::string>{"plan.qzn"});
}

// What a crashed save left behind goes with the next save of the same file; what another save
// is writing, and the files of other names, stay.
TEST_F(ReplaceFile, ASuccessfulSaveRemovesStaleTemporaryFilesOfItsTarget) {
    fs::path plan = folder / "plan.qzn";
    Write(plan, "old");
    const std::set<std::string> others{".plan.qzn.abc12",  ".plan.qzn.abc1234",
                                       ".plan.qzn.abc-12", ".other.qzn.Ab12Cd",
                                       "plan.qzn.Ab12Cd",  ".plan.qzn.Ab12Cd.x"};
    for (const std::string& name : others)
        Write(folder / name, "not ours");
    Write(folder / ".plan.qzn.Zz09aB", "left by a crash");
    Write(folder / ".plan.qzn.q1W2e3", "left by another crash");
    Held busy(folder / ".plan.qzn.K7m2Pq");
    ASSERT_TRUE(busy.locked());
    fs::create_directory(folder / ".plan.qzn.D1r3ct");

    // A failed save removes nothing.
    {
        base::replacefile out(plan.string());
        ASSERT_NE(out.file(), nullptr);
        fs::remove(plan);
        fs::create_directory(plan); // the rename cannot replace a folder
        EXPECT_FALSE(out.commit());
        fs::remove(plan);
        Write(plan, "old");
    }
    EXPECT_TRUE(fs::exists(folder / ".plan.qzn.Zz09aB"));

    ASSERT_TRUE(Save(plan, "new"));
    std::set<std::string> expected = others;
    expected.insert({"plan.qzn", ".plan.qzn.K7m2Pq", ".plan.qzn.D1r3ct"});
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(Read(plan), "new");
}

// Two saves of one file at the same time: neither removes the other's temporary file.
TEST_F(ReplaceFile, ASaveInProgressKeepsItsTemporaryFile) {
    fs::path plan = folder / "plan.qzn";
    base::replacefile first(plan.string());
    ASSERT_NE(first.file(), nullptr);
    std::fputs("first", first.file());
    ASSERT_TRUE(Save(plan, "second"));
    EXPECT_EQ(Entries().size(), 2u) << "the first save's file is still there";
    ASSERT_TRUE(first.commit());
    EXPECT_EQ(Read(plan), "first");
    EXPECT_EQ(Entries(), std::set<std::string>{"plan.qzn"});
}

TEST_F(ReplaceFile, AFailedWriteKeepsTheOldFile) {
    fs::path plan = folder / "plan.qzn";
    Write(plan, "old");
    {
        testsupport::FileSizeLimit limit(1000);
        EXPECT_FALSE(Save(plan, std::string(5000, 'x')));
    }
    EXPECT_EQ(Read(plan), "old");
    EXPECT_EQ(Entries(), std::set<std::string>{"plan.qzn"});
    // Dropped unfinished: the same.
    {
        base::replacefile out(plan.string());
        ASSERT_NE(out.file(), nullptr);
        std::fputs("half", out.file());
    }
    EXPECT_EQ(Read(plan), "old");
    EXPECT_EQ(Entries(), std::set<std::string>{"plan.qzn"});
    // A folder that does not exist: nothing is made.
    EXPECT_FALSE(Save(folder / "missing" / "plan.qzn", "new"));
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST_F(ReplaceFile, ALinkIsFollowedToTheFileItNames) {
    fs::path plan = folder / "plan.qzn";
    Write(plan, "old");
    fs::create_symlink(plan, folder / "link.qzn");
    ASSERT_TRUE(Save(folder / "link.qzn", "new"));
    EXPECT_TRUE(fs::is_symlink(folder / "link.qzn"));
    EXPECT_EQ(Read(plan), "new");
}

// A file its user may not write stays as it is, though its folder would allow a rename.
TEST_F(ReplaceFile, AProtectedFileIsNotReplaced) {
    fs::path plan = folder / "plan.qzn";
    Write(plan, "old");
    ASSERT_EQ(::chmod(plan.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    auto asTheUser = [&] {
        EXPECT_FALSE(Save(plan, "new"));
        EXPECT_EQ(Read(plan), "old");
        EXPECT_TRUE(Save(folder / "other.qzn", "new")) << "the folder itself is writable";
    };
    EXPECT_TRUE(testsupport::RunUnprivileged(asTheUser));
    EXPECT_EQ(Entries(), (std::set<std::string>{"other.qzn", "plan.qzn"}));
}

// On a read-only disk, a file saved over and a new file are refused alike, for that reason:
// the system's own error, not a permission the user lacks.
TEST_F(ReplaceFile, AReadOnlyDiskIsTheReasonGiven) {
    const fs::path disk = folder / "disk";
    ASSERT_TRUE(fs::create_directory(disk));
    auto onTheDisk = [&] {
        ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k"), 0) << errno;
        Write(disk / "plan.qzn", "old");
        ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0)
            << errno;
        for (const char* name : {"plan.qzn", "new.qzn"}) {
            SCOPED_TRACE(name);
            errno = 0;
            base::replacefile out((disk / name).string());
            EXPECT_EQ(out.file(), nullptr);
            EXPECT_EQ(errno, EROFS);
            EXPECT_EQ(base::failurereason(errno), u"the disk is read-only");
            EXPECT_FALSE(Save(disk / name, "new"));
        }
        EXPECT_EQ(Read(disk / "plan.qzn"), "old");
    };
    bool unavailable = false;
    EXPECT_TRUE(testsupport::RunWithOwnMounts(onTheDisk, unavailable));
    if (unavailable) GTEST_SKIP() << "this system allows no mounts of a process's own";
}

// The system's reasons a save fails, in the program's words; one it has no words for adds
// nothing to the message.
TEST(FailureReason, NamesTheCommonReasons) {
    const struct {
        int error;
        const char16_t* words;
    } rows[] = {
        {ENOSPC, u"the disk is full"},
        {EDQUOT, u"the disk space allowed to the user is used up"},
        {EFBIG, u"the file would be larger than the system allows"},
        {EACCES, u"permission was denied"},
        {EPERM, u"permission was denied"},
        {EROFS, u"the disk is read-only"},
        {EIO, u"the disk reported an error"},
        {ENOENT, u"the folder does not exist"},
        {ENOTDIR, u"the folder does not exist"},
        {ENAMETOOLONG, u"the name is too long"},
        {EISDIR, u"it is a folder"},
        {ELOOP, u"its symbolic links lead round in a circle"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(base::failurereason(row.error), row.words) << row.error;
        EXPECT_EQ(base::withreason(u"Couldn't write a.qzn", row.error),
                  std::u16string(u"Couldn't write a.qzn: ") + row.words);
    }
    EXPECT_EQ(base::failurereason(0), u"");
    EXPECT_EQ(base::withreason(u"Couldn't write a.qzn", EINTR), u"Couldn't write a.qzn");
}

// Reading, a name that leads nowhere is a missing file, not a missing folder; a lock held by
// another program is its use; the rest reads as for writing.
TEST(FailureReason, NamesTheReasonsAFileCannotBeRead) {
    EXPECT_EQ(base::readfailurereason(ENOENT), u"the file does not exist");
    EXPECT_EQ(base::readfailurereason(EWOULDBLOCK), u"another program is using it");
    for (int error : {EACCES, EROFS, EIO, ENOTDIR, ELOOP, EISDIR, ENAMETOOLONG, 0, EINTR})
        EXPECT_EQ(base::readfailurereason(error), base::failurereason(error)) << error;
    EXPECT_EQ(base::withreadreason(u"Could not open file", ENOENT),
              u"Could not open file: the file does not exist");
    EXPECT_EQ(base::withreadreason(u"Could not open file", EINTR), u"Could not open file");
}
