// The station files' codec: the bytes it writes, read by an independent decoder, and what it
// makes of damaged files; folder paths and opening while a station holds a file.
#include "app/group/StationFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/shell/QuestionKinds.h"
#include "base/text.h"
#include "model/core/dllfile.h"
#include "platform/tests/TestSupport.h"

namespace {

namespace sf = stationfiles;
namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

// Gives each test a folder of its own on the real disk, since the codec works on open files and
// not on memory. A test either has the codec write through Written and compares the raw bytes or
// the script's decoding, or plants bytes with Put and has the codec parse them through ReadBack.
// Both helpers close the file before they return, so the next step can open it again although it
// was opened with SH_DENYRW. The constructor makes the folder and the destructor removes it with
// whatever a test planted there.
class StationFilesTest : public platform::testing::Headless {
protected:
    StationFilesTest() {
        // The process id and the test's name keep tests that run at the same time in separate
        // folders.
        dir = fs::temp_directory_path() /
              ("qzn-stations-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before its destructor may have left a folder of the same name; its files
        // must not be taken for this test's.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~StationFilesTest() override { fs::remove_all(dir); }

    std::u16string Path(const char* name) const { return base::fromUtf8((dir / name).string()); }

    // Hands the open file to the callable and returns the bytes that reached the disk. The close
    // must come before Contents, because stdio may still hold part of the output in its buffer. A
    // failed open is recorded and gives no bytes, without calling write.
    template <class Write> Bytes Written(const char* name, Write write) {
        std::FILE* f = _dllfsopen(Path(name).c_str(), u"w+b", SH_DENYRW);
        EXPECT_NE(f, nullptr);
        if (!f) return {};
        write(f);
        dllfclose(f);
        return Contents(name);
    }
    // A missing file gives the same empty vector as an empty one.
    Bytes Contents(const char* name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The stream is a temporary, so it is flushed and closed by the end of the statement and the
    // bytes are there for the next open.
    void Put(const char* name, const Bytes& bytes) const {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // What the independent decoder reads from the file.
    std::string Decoded(const char* kind, const char* name) const {
        // The command goes through the shell; the single quotes keep paths with spaces whole, but
        // a path must not itself contain a single quote.
        std::string command = std::string(SYSTEM_PYTHON3 " '") + STATION_FILES_SCRIPT + "' " +
                              kind + " '" + (dir / name).string() + "'";
        std::string out;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            // Reads to the end of the output, so a decoding longer than the buffer comes back
            // whole and the script is not cut off by an early close.
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
                out.append(buffer, n);
            EXPECT_EQ(::pclose(pipe), 0) << command;
        }
        return out;
    }
    // The result is taken before the file is closed, so the callable must return something that no
    // longer needs the file.
    template <class Read> auto ReadBack(const char* name, Read read) {
        std::FILE* f = _dllfsopen(Path(name).c_str(), u"rb", SH_DENYRW);
        EXPECT_NE(f, nullptr);
        auto result = read(f);
        dllfclose(f);
        return result;
    }

    fs::path dir;
};

// ---- what is written ----

TEST_F(StationFilesTest, ATextIsItsLengthUnitsAndZero) {
    Bytes q = Written("qznmsg.1", [](std::FILE* f) { sf::WriteText(f, u"Q?"); });
    // The count 2 as four bytes, low byte first, then 'Q' and '?' as two bytes each and a zero
    // unit. The count leaves out the terminator: 4 + 2 * 2 + 2 = 10 bytes.
    EXPECT_EQ(q, (Bytes{0x02, 0x00, 0x00, 0x00, 0x51, 0x00, 0x3F, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Decoded("message", "qznmsg.1"), "message\tQ?\nend\n");

    Written("qznmsg.2", [](std::FILE* f) { sf::WriteText(f, sf::kNewQuestion); });
    EXPECT_EQ(Decoded("message", "qznmsg.2"), "message\tNEW QUESTION\nend\n");
}

TEST_F(StationFilesTest, QuestionFilesOfEveryShape) {
    struct Case {
        const char* what;
        sf::QuestionRecord q;
        std::string decoded;
    };
    // Sets only the four fields every case gives; the rest keep their defaults, which show up in
    // the decoded text as hasbench 0 and bench -1.0.
    auto record = [](std::u16string text, double low, double high, std::int32_t kind) {
        sf::QuestionRecord q;
        q.text = std::move(text);
        q.lowbound = low;
        q.highbound = high;
        q.kind = kind;
        return q;
    };
    sf::QuestionRecord pairwise =
        record(u"How does Price compare to Quality?", 1, 9, qkind::pairwise);
    pairwise.name1 = u"Price";
    pairwise.name2 = u"Quality";
    sf::QuestionRecord labelled =
        record(u"What is the Quality Level for the Car?", 1, 3, qkind::matrixLevel);
    labelled.hasBenchmark = true;
    labelled.benchmark = 2.5;
    labelled.labelled = true;
    labelled.labels = {u"Low", u"Medium", u"High \u00e9"};
    // The same kind as the labelled record but with no labels, so the file must say NoLabels where
    // the other says Labels.
    sf::QuestionRecord plain =
        record(u"What is the Price Level for the Car?", 100, 2000, qkind::matrixLevel);
    sf::QuestionRecord tradeoff =
        record(u"What Price Level completes the tradeoff?", 0, 10, qkind::tradeA1);
    // The line break is decoded as a backslash and an n, which keeps each field on one line of the
    // expected text.
    tradeoff.tradeoffText = u"A: 5\nB: ?";
    sf::QuestionRecord weight =
        record(u"What is the swing weight for the Price?", 0, 100, qkind::swing);
    // The kinds stand as plain numbers in the expected text, so renumbering a constant in qkind
    // fails here, even though the writer and the reader would still agree.
    const Case cases[] = {
        {"pairwise", pairwise,
         "text\tHow does Price compare to Quality?\nlow\t1.0\nhigh\t9.0\nkind\t8\nhasbench\t0\n"
         "bench\t-1.0\nname1\tPrice\nname2\tQuality\nend\n"},
        {"labelled level", labelled,
         "text\tWhat is the Quality Level for the Car?\nlow\t1.0\nhigh\t3.0\nkind\t10\n"
         "hasbench\t1\nbench\t2.5\nlabels\tLabels\nlabel\tLow\nlabel\tMedium\n"
         "label\tHigh \xC3\xA9\nend\n"},
        {"level without labels", plain,
         "text\tWhat is the Price Level for the Car?\nlow\t100.0\nhigh\t2000.0\nkind\t10\n"
         "hasbench\t0\nbench\t-1.0\nlabels\tNoLabels\nend\n"},
        {"tradeoff", tradeoff,
         "text\tWhat Price Level completes the tradeoff?\nlow\t0.0\nhigh\t10.0\nkind\t3001\n"
         "hasbench\t0\nbench\t-1.0\ntradeoff\tA: 5\\nB: ?\nend\n"},
        {"no optional fields", weight,
         "text\tWhat is the swing weight for the Price?\nlow\t0.0\nhigh\t100.0\nkind\t3\n"
         "hasbench\t0\nbench\t-1.0\nend\n"},
    };
    for (const Case& c : cases) {
        Written("qzngroup.grp", [&](std::FILE* f) { sf::WriteQuestion(f, c.q); });
        // Reading back alone would miss a mistake that the writer and the reader share; the script
        // shows what is really in the file.
        EXPECT_EQ(Decoded("question", "qzngroup.grp"), c.decoded) << c.what;
        auto back = ReadBack("qzngroup.grp", [](std::FILE* f) { return sf::ReadQuestion(f); });
        ASSERT_TRUE(back) << c.what;
        sf::QuestionRecord expected = c.q;
        // Fields the kind does not carry are not in the file.
        if (!sf::HasNames(c.q.kind)) expected.name1 = expected.name2 = u"";
        if (!sf::HasTradeoffText(c.q.kind)) expected.tradeoffText.clear();
        EXPECT_EQ(*back, expected) << c.what;
    }
}

// ---- what is read ----

TEST_F(StationFilesTest, ResponsesRoundTrip) {
    Written("qznresp.3", [](std::FILE* f) { sf::WriteResponse(f, {u"13", u"fine \u263A"}); });
    EXPECT_EQ(Decoded("response", "qznresp.3"), "response\t13\ncomment\tfine \xE2\x98\xBA\nend\n");
    auto r = ReadBack("qznresp.3", [](std::FILE* f) { return sf::ReadResponse(f); });
    ASSERT_TRUE(r);
    EXPECT_EQ(r->response, u"13");
    EXPECT_EQ(r->comment, u"fine \u263A");
}

TEST_F(StationFilesTest, DamagedResponsesAreIOErrors) {
    // A response "7" with an empty comment: count 1, the unit, its zero, then count 0 and its
    // zero, 14 bytes in all.
    Bytes good{0x01, 0, 0, 0, '7', 0, 0, 0, 0x00, 0, 0, 0, 0, 0};
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The second count is 0x8001 = 32769, one past the limit. The unterminated text has the full
    // 14 bytes, so only the '8' in place of the zero unit is wrong. In the 8-bit text, '7' and its
    // terminator still parse as 16-bit units, but that uses 8 of the 11 bytes and leaves 3 for the
    // comment's four-byte count.
    std::vector<Case> cases = {
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0}},
        {"count above 32768", {0x01, 0x80, 0, 0, 'a', 0, 0, 0}},
        {"huge count", {0xFF, 0xFF, 0xFF, 0x7F}},
        {"no terminator", {0x01, 0, 0, 0, '7', 0, '8', 0, 0, 0, 0, 0, 0, 0}},
        {"8-bit text of an old file", {0x01, 0, 0, 0, '7', 0, 0, 0, 0, 0, 0}},
    };
    // Every proper prefix, from the empty file to 13 bytes, so the cut falls inside each count,
    // unit and terminator in turn.
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        cases.push_back({"cut short", Bytes(good.begin(), good.begin() + static_cast<long>(cut))});
    for (const Case& c : cases) {
        Put("qznresp.1", c.bytes);
        auto r = ReadBack("qznresp.1", [](std::FILE* f) { return sf::ReadResponse(f); });
        EXPECT_FALSE(r) << c.what << " (" << c.bytes.size() << " bytes)";
    }
    // The uncut bytes must parse, or the failures above would prove nothing about the cuts.
    Put("qznresp.1", good);
    auto r = ReadBack("qznresp.1", [](std::FILE* f) { return sf::ReadResponse(f); });
    ASSERT_TRUE(r);
    EXPECT_EQ(r->response, u"7");
    EXPECT_EQ(r->comment, u"");

    // The longest text a stream holds.
    Bytes longest{0x00, 0x80, 0, 0};
    for (int i = 0; i < 32768; ++i) {
        longest.push_back('x');
        longest.push_back(0);
    }
    // The text's terminator (2 bytes), then the empty comment's count (4) and terminator (2).
    longest.insert(longest.end(), {0, 0, 0, 0, 0, 0, 0, 0});
    Put("qznresp.2", longest);
    r = ReadBack("qznresp.2", [](std::FILE* f) { return sf::ReadResponse(f); });
    ASSERT_TRUE(r);
    EXPECT_EQ(r->response.size(), 32768u);
}

// ---- paths and opening ----

TEST_F(StationFilesTest, PathsJoinTheFolder) {
    EXPECT_EQ(sf::JoinPath(u"/srv/group", sf::kQuestionFile), u"/srv/group/qzngroup.grp");
    EXPECT_EQ(sf::JoinPath(u"/srv/group/", sf::kQuestionFile), u"/srv/group/qzngroup.grp");
    // A folder that already ends in a slash or a backslash gets no second separator; "C:" ends in
    // neither and gets a slash.
    EXPECT_EQ(sf::JoinPath(u"C:\\", sf::kQuestionFile), u"C:\\qzngroup.grp");
    EXPECT_EQ(sf::JoinPath(u"C:", sf::kQuestionFile), u"C:/qzngroup.grp");
    EXPECT_EQ(sf::JoinPath(u"", u"qznmsg.3"), u"qznmsg.3");
    // Too long: refused, not cut.
    std::u16string deep = u"/srv";
    while (deep.size() < 4100)
        deep += u"/abcdefgh";
    EXPECT_FALSE(sf::JoinPath(deep, sf::kQuestionFile));
    EXPECT_FALSE(sf::JoinPath(std::u16string(4090, u'\u00e9'), u"q")) << "counted in bytes";
}

// Whatever stands under a station's name, opening it neither waits nor reaches a file outside
// the folder: a link (to a file, or to nothing), a pipe, a folder or a second link of a file
// elsewhere is refused and left as it was, in every mode; a plain file opens.
TEST_F(StationFilesTest, OnlyPlainFilesOpenAndNothingElseIsTouched) {
    const fs::path outside = dir / "outside";
    fs::create_directories(outside);
    enum Planted { Plain, Link, Dangling, Pipe, Folder, HardLink };
    for (Planted planted : {Plain, Link, Dangling, Pipe, Folder, HardLink}) {
        for (const char16_t* mode : {u"rb", u"wb", u"w+b"}) {
            SCOPED_TRACE(testing::Message() << "planted " << planted << ", mode " << base::toUtf8(mode));
            // Removes a link itself and not what it points to. The target is made anew as well, so
            // no round inherits a hard link from the one before.
            fs::remove_all(dir / "qznresp.1");
            fs::remove_all(outside / "target");
            std::ofstream(outside / "target") << "precious";
            const fs::path name = dir / "qznresp.1";
            if (planted == Plain) std::ofstream(name) << "answer";
            if (planted == Link) fs::create_symlink(outside / "target", name);
            // An open for writing that followed this link would create outside/new, which is
            // checked below.
            if (planted == Dangling) fs::create_symlink(outside / "new", name);
            if (planted == Pipe) {
                ASSERT_EQ(::mkfifo(name.c_str(), 0666), 0);
            }
            if (planted == Folder) fs::create_directory(name);
            if (planted == HardLink) fs::create_hard_link(outside / "target", name);
            // Starts out true, so the plain file passes only if the call itself clears it.
            bool notRegular = true;
            std::FILE* f = sf::OpenStationFile(Path("qznresp.1"), mode, SH_DENYRW, &notRegular);
            EXPECT_EQ(f != nullptr, planted == Plain);
            EXPECT_EQ(notRegular, planted != Plain);
            if (f) dllfclose(f);
            // Had a writing mode followed the link or opened the hard link, it would have emptied
            // this file.
            std::ifstream in(outside / "target");
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
            EXPECT_FALSE(fs::exists(outside / "new"));
            // A missing file is created by the writing modes, and is no refusal.
            fs::remove_all(name);
            f = sf::OpenStationFile(Path("qznresp.1"), mode, SH_DENYRW, &notRegular);
            EXPECT_FALSE(notRegular);
            // With "rb" a missing file gives null too, and only notRegular tells it from a refused
            // one.
            EXPECT_EQ(f != nullptr, mode[0] == u'w');
            if (f) dllfclose(f);
        }
    }
}

} // namespace
