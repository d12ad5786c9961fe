#include "platform/core/Settings.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "base/tests/Scratch.h"
#include "base/tests/Watchdog.h"
#include "base/tests/childprocess.h"
#include "base/text.h"

namespace {

// Works in the folder until the end of the scope, as a program started there does.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder)
        : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(before_); }

private:
    std::filesystem::path before_;
};

std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(Settings, ValuesSurviveAReloadAndNamesIgnoreCase) {
    const testsupport::TempFolder dir;
    auto file = dir.path() / "Corvane v8.0" / "qzn60.ini";
    {
        platform::Settings s(file);
        EXPECT_TRUE(s.WriteInt(u"Settings", u"ApplicationLook", 219));
        EXPECT_TRUE(s.WriteString(u"Settings", u"Note", u"  two lines\nand a \\ back slash\r"));
        EXPECT_TRUE(s.WriteString(u"Other", u"Name", u"caf\u00e9 \u4e2d"));
    }
    platform::Settings s(file);
    EXPECT_EQ(s.GetInt(u"settings", u"applicationlook", 0), 219);
    EXPECT_EQ(s.GetString(u"SETTINGS", u"NOTE", u""), u"  two lines\nand a \\ back slash\r");
    EXPECT_EQ(s.GetString(u"Other", u"Name", u""), u"caf\u00e9 \u4e2d");
    EXPECT_EQ(s.GetInt(u"Settings", u"Missing", 7), 7);
    EXPECT_EQ(s.GetString(u"Nowhere", u"Name", u"fallback"), u"fallback");
    // Nothing but the file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
    EXPECT_EQ(ReadText(file), "[Other]\n"
                              "Name=caf\xC3\xA9 \xE4\xB8\xAD\n"
                              "\n"
                              "[Settings]\n"
                              "ApplicationLook=219\n"
                              R"(Note="  two lines\nand a \\ back slash\r")"
                              "\n"
                              "\n");
}

TEST(Settings, TheFileIsReadForgivingly) {
    platform::Settings s;
    s.Parse("junk before any section\n"
            "[Section]\n"
            "  Count = 12 \r\n"
            "Bad=12x\n"
            "; a comment\n"
            "=no name\n"
            "[Unclosed\n"
            "Lost=1\n"
            "[Quoted]\n"
            "Value=\" padded \"\n");
    EXPECT_EQ(s.GetInt(u"Section", u"Count", 0), 12);
    EXPECT_EQ(s.GetInt(u"Section", u"Bad", -1), -1); // not a whole number: the fallback
    EXPECT_FALSE(s.GetString(u"Unclosed", u"Lost"));
    EXPECT_EQ(s.GetString(u"Quoted", u"Value", u""), u" padded ");
    EXPECT_EQ(s.Sections(), (std::vector<std::u16string>{u"Quoted", u"Section"}));
}

TEST(Settings, NamesThatWouldBreakTheFileAreRefused) {
    platform::Settings s;
    EXPECT_FALSE(s.WriteString(u"A]B", u"x", u"1"));
    EXPECT_FALSE(s.WriteString(u"A", u"x=y", u"1"));
    EXPECT_FALSE(s.WriteString(u"A", u"line\nbreak", u"1"));
    EXPECT_FALSE(s.WriteString(u"", u"x", u"1"));
    EXPECT_TRUE(s.WriteString(u"A", u"x", u"1"));
    EXPECT_TRUE(s.DeleteEntry(u"a", u"X"));
    EXPECT_FALSE(s.DeleteEntry(u"a", u"X"));
}

TEST(Settings, AFolderThatCannotBeWrittenIsReported) {
    const testsupport::TempFolder dir;
    auto blocker = dir.path() / "file";
    std::ofstream(blocker) << "x";
    platform::Settings s(blocker / "inside.ini");
    EXPECT_FALSE(s.WriteInt(u"A", u"b", 1));
    EXPECT_EQ(s.GetInt(u"A", u"b", 0), 1); // still known for this run
}

// The file system refuses to let the new file grow past a size limit, as a full disk does: the
// write is reported and the old file stays as it was, with nothing left beside it.
TEST(Settings, AWriteThatFailsPartWayKeepsTheOldFile) {
    const testsupport::TempFolder dir;
    const auto file = dir / "qzn60.ini";
    platform::Settings s(file);
    ASSERT_TRUE(s.WriteString(u"Settings", u"Note", u"kept"));
    const std::string old = ReadText(file);
    {
        const testsupport::FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.active());
        EXPECT_FALSE(s.WriteString(u"Settings", u"Long", std::u16string(5000, u'x')));
    }
    EXPECT_EQ(ReadText(file), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    EXPECT_EQ(platform::Settings(file).GetString(u"Settings", u"Note", u""), u"kept");
}

// What stands under the settings file's name and is no settings file: the store starts empty
// at once, says why, and never writes over it. The sparse file is the size that once took half
// a minute and a gigabyte to start with.
TEST(Settings, WhatIsNoSettingsFileIsNeitherReadNorReplaced) {
    const testsupport::Watchdog watchdog(60, "the settings file was waited on or read without end");
    const testsupport::TempFolder dir;
    namespace fs = std::filesystem;
    ASSERT_EQ(::mkfifo((dir / "pipe.ini").c_str(), 0666), 0);
    fs::create_symlink("/dev/zero", dir / "zero.ini");
    fs::create_directory(dir / "folder.ini");
    std::ofstream(dir / "large.ini") << "[Recent File List]\n";
    fs::resize_file(dir / "large.ini", 512u << 20);
    std::ofstream(dir / "over.ini") << std::string(platform::Settings::kLargestFile + 1, ';');
    std::ofstream(dir / "limit.ini")
        << "[A]\nb=1\n" + std::string(platform::Settings::kLargestFile - 8, ';');

    const struct {
        const char* name;
        const char16_t* unread;
    } rows[] = {
        {"pipe.ini", u"it is a named pipe, not a file"},
        {"zero.ini", u"it is a device, not a file"},
        {"folder.ini", u"it is a folder, not a file"},
        {"large.ini", u"it is larger than 1 MB"},
        {"over.ini", u"it is larger than 1 MB"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path file = dir / row.name;
        const auto before = fs::symlink_status(file).type();
        const std::uintmax_t size = fs::is_regular_file(file) ? fs::file_size(file) : 0;
        platform::Settings s(file);
        EXPECT_EQ(s.Unread(), row.unread);
        EXPECT_TRUE(s.Sections().empty());
        EXPECT_FALSE(s.WriteInt(u"Workspace", u"ApplicationLook", 219)) << "nothing was saved";
        EXPECT_EQ(s.GetInt(u"Workspace", u"ApplicationLook", 0), 219) << "known for this run";
        EXPECT_EQ(fs::symlink_status(file).type(), before);
        if (size) {
            EXPECT_EQ(fs::file_size(file), size);
        }
    }
    // A file of the largest size is still read; so is a missing one, which is no fault.
    platform::Settings atLimit(dir / "limit.ini");
    EXPECT_EQ(atLimit.Unread(), u"");
    EXPECT_EQ(atLimit.GetInt(u"A", u"b", 0), 1);
    platform::Settings missing(dir / "missing.ini");
    EXPECT_EQ(missing.Unread(), u"");
    EXPECT_TRUE(missing.WriteInt(u"A", u"b", 2));
    EXPECT_EQ(platform::Settings(dir / "missing.ini").GetInt(u"A", u"b", 0), 2);
}

// A settings file its owner may read and this user may not: left alone as well.
TEST(Settings, AFileThatMayNotBeReadIsLeftAlone) {
    const testsupport::TempFolder dir;
    const auto file = dir / "qzn60.ini";
    std::ofstream(file) << "[A]\nb=1\n";
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    EXPECT_TRUE(testsupport::RunUnprivileged([&] {
        platform::Settings s(file);
        EXPECT_EQ(s.Unread(), u"permission was denied");
        EXPECT_EQ(s.GetInt(u"A", u"b", 0), 0);
        EXPECT_FALSE(s.WriteInt(u"A", u"b", 2));
    }));
    EXPECT_EQ(ReadText(file), "[A]\nb=1\n");
}

TEST(Settings, DefaultPathFollowsTheConfigurationFolder) {
    const testsupport::ScopedEnvironment config("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(platform::Settings::DefaultPath(u"Corvane v8.0", u"qzn60"),
              std::filesystem::path("/cfg/Corvane v8.0/qzn60.ini"));
}

TEST(RecentFileList, KeepsTheNewestFirstAndSurvivesAReload) {
    const testsupport::TempFolder dir;
    platform::Settings settings(dir.path() / "app.ini");
    CRecentFileList list(0xE110, u"Recent File List", u"File%d", 3);
    for (auto p : {u"/a.qzn", u"/b.qzn", u"/c.qzn", u"/d.qzn", u"/b.qzn"})
        list.Add(p);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list[0], u"/b.qzn");
    EXPECT_EQ(list[1], u"/d.qzn");
    EXPECT_EQ(list[2], u"/c.qzn");
    ASSERT_TRUE(list.WriteList(settings));
    EXPECT_EQ(settings.GetString(u"Recent File List", u"File1", u""), u"/b.qzn");
    CRecentFileList again(0xE110, u"Recent File List", u"File%d", 3);
    again.ReadList(platform::Settings(dir.path() / "app.ini"));
    EXPECT_EQ(again.GetCount(), 3);
    EXPECT_EQ(again[2], u"/c.qzn");
    again.Remove(0);
    again.WriteList(settings);
    EXPECT_FALSE(settings.GetString(u"Recent File List", u"File3"));
    CRecentFileList names(0xE110, u"R", u"File%d", 4);
    names.Add(u"/home/someone/analyses/a rather long folder name/R&D plan.qzn");
    EXPECT_EQ(names.GetDisplayName(0, 30), u"&1 /home/someone/.../R&&D plan.qzn");
}

// An entry longer than any path the system opens is no file: it is passed over rather than
// shown in the menu.
TEST(RecentFileList, EntriesLongerThanAnyPathAreSkipped) {
    platform::Settings settings;
    settings.WriteString(u"Recent File List", u"File1", u"/" + std::u16string(5000, u'a'));
    settings.WriteString(u"Recent File List", u"File2", u"/plan.qzn");
    CRecentFileList list(0xE110, u"Recent File List", u"File%d", 5);
    list.ReadList(settings);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list[0], u"/plan.qzn");
}

// One file named three ways (relative from the command line, absolute from the Open dialog,
// through a link) is listed once, by its canonical path; so is a list that stored it twice.
TEST(RecentFileList, AFileIsListedOnceHoweverItWasNamed) {
    const testsupport::TempFolder dir;
    const std::filesystem::path folder = std::filesystem::canonical(dir.path());
    std::filesystem::create_directories(folder / "examples");
    std::ofstream(folder / "examples" / "plan.qzn") << "x";
    std::filesystem::create_directory_symlink(folder / "examples", folder / "linked");
    const InFolder here(folder);
    CRecentFileList list(0xE110, u"Recent File List", u"File%d", 5);
    list.Add(u"examples/plan.qzn");
    list.Add(base::fromUtf8((folder / "examples" / "plan.qzn").string()));
    list.Add(u"./linked/../examples/./plan.qzn");
    list.Add(u"linked/plan.qzn");
    const std::u16string canonical = base::fromUtf8((folder / "examples" / "plan.qzn").string());
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list[0], canonical);

    platform::Settings settings(folder / "app.ini");
    settings.WriteString(u"Recent File List", u"File1", u"examples/plan.qzn");
    settings.WriteString(u"Recent File List", u"File2", canonical);
    CRecentFileList read(0xE110, u"Recent File List", u"File%d", 5);
    read.ReadList(settings);
    ASSERT_EQ(read.GetCount(), 1);
    EXPECT_EQ(read[0], canonical);
}
