#include "model/core/dllfile.h"

#include <gtest/gtest.h>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "base/tests/Scratch.h"
#include "base/tests/Watchdog.h"
#include "base/text.h"

namespace {

// A fresh folder for the test's files, removed afterwards.
class DllFile : public ::testing::Test {
protected:
    std::u16string path(const char* name) { return dir.file(name); }

    const testsupport::TempFolder dir{"qzn-dllfile"};
};

std::string contents(std::FILE* f) {
    std::rewind(f);
    std::string s;
    for (int c; (c = std::fgetc(f)) != EOF;)
        s.push_back(static_cast<char>(c));
    return s;
}

// The file created under the sharing flag and left open, "data" written and flushed.
std::FILE* holding(const std::u16string& name, int shflag) {
    std::FILE* f = _dllfsopen(name.c_str(), u"w+b", shflag);
    if (!f) return nullptr;
    std::fputs("data", f);
    std::fflush(f);
    return f;
}

// From here on every call that asks for a file's kind fails with the error number, in this
// process only; false when the system refuses the filter.
bool failfilekinds(int error) {
#if defined(__x86_64__)
    const auto ret = static_cast<unsigned>(SECCOMP_RET_ERRNO | (error & SECCOMP_RET_DATA));
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fstat, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_newfstatat, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_statx, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, ret),
    };
    sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
#else
    (void)error;
    return false;
#endif
}

// Opens the file in a process whose file kinds cannot be learnt and ends it with the error
// number the open left (0 when the file opened, 255 when the filter was refused).
[[noreturn]] void openunknowable(const std::u16string& name) {
    if (!failfilekinds(EIO)) ::_exit(255);
    errno = 0;
    std::FILE* f = _dllfsopen(name.c_str(), u"rb", SH_DENYNO);
    ::_exit(f ? 0 : errno);
}

} // namespace

TEST_F(DllFile, OpensUtf16Names) {
    std::u16string name = path("r\u00e9sum\u00e9 \u4e2d.qzn");
    std::FILE* f = _dllfsopen(name.c_str(), u"w+b", SH_DENYNO);
    ASSERT_NE(f, nullptr);
    std::fputs("abc", f);
    dllfclose(f);
    EXPECT_TRUE(std::filesystem::exists(dir / "r\xC3\xA9sum\xC3\xA9 \xE4\xB8\xAD.qzn"));
    f = _dllfsopen(name.c_str(), u"rb", SH_DENYNO);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(contents(f), "abc");
    dllfclose(f);
}

TEST_F(DllFile, RefusesWhatCannotBeOpened) {
    EXPECT_EQ(_dllfsopen(path("missing").c_str(), u"rb", SH_DENYNO), nullptr);
    EXPECT_EQ(_dllfsopen(base::fromUtf8(dir.path().string()).c_str(), u"rb", SH_DENYNO), nullptr)
        << "a folder";
    EXPECT_EQ(_dllfsopen(path("x").c_str(), u"q", SH_DENYNO), nullptr);
    EXPECT_EQ(_dllfsopen(path("x").c_str(), u"", SH_DENYNO), nullptr);
    EXPECT_EQ(_dllfsopen(u"", u"wb", SH_DENYNO), nullptr);
    EXPECT_EQ(_dllfsopen(nullptr, u"wb", SH_DENYNO), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
}

// A named pipe under a file's name (mkfifo x.qzn) would be waited on for ever, read for the
// other end or written without one; a device would be read without end. Neither is opened, in
// any mode, and neither makes the caller wait.
TEST_F(DllFile, PipesAndDevicesAreRefusedWithoutWaiting) {
    const testsupport::Watchdog watchdog(30, "blocked opening a pipe or a device");
    ASSERT_EQ(::mkfifo((dir / "pipe.qzn").c_str(), 0666), 0);
    for (const char16_t* name : {u"pipe.qzn", u"/dev/zero", u"/dev/null"}) {
        std::u16string p = name[0] == u'/' ? name : path("pipe.qzn");
        for (const char16_t* mode : {u"rb", u"r+b", u"wb", u"w+b"}) {
            SCOPED_TRACE(base::toUtf8(p) + " " + base::toUtf8(mode));
            errno = 0;
            EXPECT_EQ(_dllfsopen(p.c_str(), mode, SH_DENYWR), nullptr);
            EXPECT_TRUE(errno == ENODEV || errno == ENXIO) << errno;
        }
    }
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe.qzn"));
}

// The caller tells the user why the open failed: the reason is the system's own, not a guess
// about the file's kind.
TEST_F(DllFile, AFileWhoseKindCannotBeLearntKeepsTheReason) {
    std::u16string name = path("analysis.qzn");
    std::FILE* f = _dllfsopen(name.c_str(), u"wb", SH_DENYNO);
    ASSERT_NE(f, nullptr);
    dllfclose(f);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(openunknowable(name), ::testing::ExitedWithCode(EIO), "")
        << "exit code 255: the system refused the filter; 19 (ENODEV): the reason was replaced";
}

TEST_F(DllFile, DenyFlagsKeepOthersOut) {
    std::u16string name = path("station.grp");
    std::FILE* writer = holding(name, SH_DENYRW);
    ASSERT_NE(writer, nullptr);
    // Neither a reader nor a second writer gets in, and the file is not truncated.
    EXPECT_EQ(_dllfsopen(name.c_str(), u"rb", SH_DENYNO), nullptr);
    EXPECT_EQ(_dllfsopen(name.c_str(), u"w+b", SH_DENYRW), nullptr);
    EXPECT_EQ(contents(writer), "data");
    dllfclose(writer);

    std::FILE* r1 = _dllfsopen(name.c_str(), u"rb", SH_DENYNO);
    std::FILE* r2 = _dllfsopen(name.c_str(), u"rb", SH_DENYNO);
    ASSERT_NE(r1, nullptr);
    ASSERT_NE(r2, nullptr);
    EXPECT_EQ(_dllfsopen(name.c_str(), u"w+b", SH_DENYRW), nullptr);
    dllfclose(r1);
    dllfclose(r2);
    std::FILE* again = _dllfsopen(name.c_str(), u"ab", SH_DENYWR);
    ASSERT_NE(again, nullptr);
    std::fputs("+", again);
    dllfclose(again);
    std::FILE* check = _dllfsopen(name.c_str(), u"rb", SH_DENYNO);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(contents(check), "data+");
    dllfclose(check);
}

TEST_F(DllFile, AReaderWaitsForABriefExclusiveHolder) {
    // Another instance reads the file in the moment this one opens it.
    std::u16string name = path("analysis.qzn");
    std::FILE* held = holding(name, SH_DENYWR);
    ASSERT_NE(held, nullptr);
    std::thread other([held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        dllfclose(held);
    });
    std::FILE* reader = _dllfsopen(name.c_str(), u"rb", SH_DENYNO);
    other.join();
    ASSERT_NE(reader, nullptr) << "the reader was refused";
    EXPECT_EQ(contents(reader), "data");
    // A writer that denies others does not wait.
    EXPECT_EQ(_dllfsopen(name.c_str(), u"r+b", SH_DENYWR), nullptr);
    dllfclose(reader);
}

TEST_F(DllFile, IsemptyClosesAnEmptyFileAndLeavesAByteToRead) {
    std::u16string name = path("bytes");
    std::FILE* f = _dllfsopen(name.c_str(), u"w+b", SH_DENYNO);
    ASSERT_NE(f, nullptr);
    std::fputc(0xFF, f);
    std::rewind(f);
    EXPECT_FALSE(isempty(f));
    EXPECT_EQ(std::fgetc(f), 0xFF);
    dllfclose(f);

    std::u16string empty = path("empty");
    std::FILE* e = _dllfsopen(empty.c_str(), u"w+b", SH_DENYNO);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(isempty(e)); // closed by isempty
}
