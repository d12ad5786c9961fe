// Picture streams as they come from outside (the private clipboard format): every graphic kind
// read back equal, and truncated or damaged streams read without harm, keeping what came before
// the damage.
#include "graphics/TPicture.h"

#include "EveryKind.h"
#include "RecordingPort.h"

#include "base/random.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace pxg;
using pxgtest::everyKind;
using pxgtest::Owner;
using pxgtest::RecordingPort;

namespace {

std::string written(const TPicture& picture) {
    return pxgtest::bytesOf(picture);
}

// Reads a picture from bytes; failed tells whether the stream ended damaged.
std::unique_ptr<TPicture> readPicture(const std::string& bytes, bool* failed = nullptr) {
    auto picture = std::make_unique<TPicture>(1);
    pxgbuf buffer(bytes);
    pxgiostr is(&buffer);
    picture->read(is);
    if (failed) *failed = is.failed();
    return picture;
}

// The stream offset at which each top-level element ends.
std::vector<std::size_t> elementEnds(const TPicture& picture) {
    std::vector<std::size_t> ends;
    std::size_t at = 4;
    for (int i = 0; i < picture.Count(); ++i) {
        at += 2 + pxgtest::bytesOf(*picture.At(i)).size();
        ends.push_back(at);
    }
    return ends;
}

// True when the first n elements of read write the same bytes as those of original.
bool sameLeadingElements(const TPicture& read, const TPicture& original, int n) {
    if (read.Count() < n) return false;
    for (int i = 0; i < n; ++i) {
        if (read.At(i)->isA() != original.At(i)->isA()) return false;
        if (pxgtest::bytesOf(*read.At(i)) != pxgtest::bytesOf(*original.At(i))) return false;
    }
    return true;
}

} // namespace

TEST(PictureStream, EveryKindReadsBackEqual) {
    const Owner owner;
    const auto picture = everyKind(owner);
    const uint16_t kinds[] = {335, 336, 337, 338, 339, 340, 342, 346, 348, 349,
                              351, 356, 357, 359, 360, 364, 367, 368, 369, 371};
    ASSERT_EQ(picture->Count(), static_cast<int>(std::size(kinds)));
    const std::string bytes = written(*picture);

    bool failed = true;
    const auto back = readPicture(bytes, &failed);
    EXPECT_FALSE(failed);
    ASSERT_EQ(back->Count(), picture->Count());
    for (int i = 0; i < back->Count(); ++i)
        EXPECT_EQ(back->At(i)->isA(), kinds[i]) << i;
    EXPECT_EQ(written(*back), bytes);

    // A few fields beyond the bytes: the font pen, the nested list, the curve's rendering.
    auto* label = static_cast<TLabel*>(back->At(1));
    EXPECT_EQ(std::u16string(label->GetText()), u"Label");
    ASSERT_EQ(label->GetTextPen()->isA(), ClassId::TQZTextPen);
    EXPECT_EQ(static_cast<TQZTextPen*>(label->GetTextPen())->logFont.face(), u"Arial");
    EXPECT_EQ(static_cast<TPicture*>(back->At(3))->Count(), 2);
    EXPECT_EQ(static_cast<TSubpicture*>(back->At(6))->Count(), 2);
    auto* bezier = static_cast<TBezier*>(back->At(15));
    EXPECT_EQ(bezier->Step(), 5);
    EXPECT_EQ(bezier->Count(), static_cast<TBezier*>(picture->At(15))->Count());
    EXPECT_EQ(static_cast<TAligned*>(back->At(9))->third, 5);
    EXPECT_EQ(static_cast<TPolymark*>(back->At(10))->Count(), 2);
}

// Cut anywhere, a stream keeps exactly the elements that end before the cut.
TEST(PictureStream, TruncatedAtEveryByte) {
    const Owner owner;
    const auto picture = everyKind(owner);
    const std::string bytes = written(*picture);
    const std::vector<std::size_t> ends = elementEnds(*picture);
    ASSERT_EQ(ends.back(), bytes.size());
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        bool failed = false;
        const auto back = readPicture(bytes.substr(0, cut), &failed);
        const int whole =
            static_cast<int>(std::upper_bound(ends.begin(), ends.end(), cut) - ends.begin());
        ASSERT_TRUE(failed) << cut;
        ASSERT_EQ(back->Count(), whole) << cut;
        ASSERT_TRUE(sameLeadingElements(*back, *picture, whole)) << cut;
    }
}

// Damage anywhere: no crash, nothing read out of bounds (the sanitizer build checks), and the
// elements that end before the first damaged byte come back unchanged.
TEST(PictureStream, CorruptedBytes) {
    const Owner owner;
    const auto picture = everyKind(owner);
    const std::string bytes = written(*picture);
    const std::vector<std::size_t> ends = elementEnds(*picture);
    base::Rand15 random(12345);
    for (int trial = 0; trial < 2000; ++trial) {
        std::string damaged = bytes;
        const int flips = 1 + random.next() % 4;
        std::size_t first = damaged.size();
        for (int f = 0; f < flips; ++f) {
            const std::size_t at =
                (static_cast<std::size_t>(random.next()) << 15 | random.next()) % damaged.size();
            const int kind = random.next() % 3;
            damaged[at] = kind == 0   ? static_cast<char>(0xFF)
                          : kind == 1 ? static_cast<char>(0x7F)
                                      : static_cast<char>(random.next() & 0xFF);
            first = std::min(first, at);
        }
        if (damaged == bytes) continue;
        const auto back = readPicture(damaged);
        const int whole =
            static_cast<int>(std::upper_bound(ends.begin(), ends.end(), first) - ends.begin());
        if (first < 4) continue; // the count itself was damaged
        ASSERT_TRUE(sameLeadingElements(*back, *picture, whole)) << "trial " << trial;
        RecordingPort port;
        back->Draw(&port); // whatever was kept can be drawn
    }
}

TEST(PictureStream, UnknownClassIdStopsReading) {
    TPicture picture;
    picture.Add(new TRectangle(0, 0, 1, 1));
    picture.Add(new TRectangle(2, 2, 3, 3));
    picture.Add(new TRectangle(4, 4, 5, 5));
    std::string bytes = written(picture);
    const std::size_t second = elementEnds(picture)[0];
    const uint16_t unknown = 999;
    std::memcpy(bytes.data() + second, &unknown, 2);
    bool failed = false;
    const auto back = readPicture(bytes, &failed);
    EXPECT_TRUE(failed);
    ASSERT_EQ(back->Count(), 1);
    EXPECT_EQ(pxgtest::rectText(*back->At(0)), "0 0 1 1");

    // Ids that exist but never stand in a picture are unknown too: an abstract curve, a colour.
    for (uint16_t id : {uint16_t{363}, uint16_t{353}, uint16_t{358}, uint16_t{0}}) {
        std::memcpy(bytes.data() + second, &id, 2);
        EXPECT_EQ(readPicture(bytes)->Count(), 1) << id;
    }
}

// Pictures nested deeper than any drawing needs are refused instead of exhausting the stack.
TEST(PictureStream, NestingBombIsRefused) {
    std::string bytes;
    for (int level = 0; level < 100000; ++level) {
        bytes += pxgtest::bytes({1, 0, 0, 0});
        bytes += pxgtest::bytes({0x52, 0x01}); // 338: a picture
    }
    bytes += pxgtest::bytes({0, 0, 0, 0});
    bool failed = false;
    const auto back = readPicture(bytes, &failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(back->Count(), 0);

    // Nesting that stays within the limit reads whole.
    std::string shallow;
    for (int level = 0; level < 10; ++level)
        shallow += pxgtest::bytes({1, 0, 0, 0, 0x52, 0x01});
    shallow += pxgtest::bytes({0, 0, 0, 0});
    const auto nested = readPicture(shallow, &failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(nested->Count(), 1);
}

// Counts in the stream never decide how much is allocated.
TEST(PictureStream, HostileCounts) {
    bool failed = false;
    EXPECT_EQ(readPicture(pxgtest::bytes({0xFF, 0xFF, 0xFF, 0x7F}), &failed)->Count(), 0);
    EXPECT_TRUE(failed);

    TPicture picture;
    auto* polyline = new TPolyline(1);
    polyline->Add(new TGPoint(1, 1));
    picture.Add(polyline);
    picture.Add(new TLabel(0, 0, u"text"));
    const std::string bytes = written(picture);
    const std::size_t pointCount = 4 + 2 + 70;
    const std::size_t textCount = elementEnds(picture)[0] + 2 + 70;
    for (std::size_t at : {pointCount, textCount}) {
        std::string damaged = bytes;
        const int32_t huge = INT32_MAX;
        std::memcpy(damaged.data() + at, &huge, 4);
        const auto back = readPicture(damaged, &failed);
        EXPECT_TRUE(failed) << at;
        EXPECT_EQ(back->Count(), at == pointCount ? 0 : 1) << at;
    }
}

// The private clipboard block: a header of a counted 8-bit name, two words and two integers,
// then the picture. A name longer than the 10-character field is cut, and the picture after it
// still reads.
TEST(PictureStream, ClipboardBlockWithALongName) {
    TPicture picture;
    picture.Add(new TRectangle(0, 0, 10, 10));
    pxgbuf buffer;
    pxgiostr os(&buffer);
    os << std::string(200, 'N').c_str() << uint16_t{256} << uint16_t{256} << int32_t{2}
       << int32_t{0};
    picture.write(os);

    pxgiostr is(&buffer);
    char name[11];
    uint16_t first = 0, second = 0;
    int32_t a = 0, b = 0;
    is >> name >> first >> second >> a >> b;
    EXPECT_STREQ(name, "NNNNNNNNNN");
    EXPECT_EQ(first, 256);
    EXPECT_EQ(a, 2);
    TPicture back;
    back.read(is);
    EXPECT_TRUE(is.good());
    EXPECT_EQ(back.Count(), 1);
}
