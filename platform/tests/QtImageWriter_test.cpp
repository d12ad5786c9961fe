/*
 * Pictures drawn in code are written to a scratch folder, loaded back and compared pixel by pixel:
 * exactly for PNG, BMP and few-coloured GIF, within a tolerance for JPEG and for a GIF with too
 * many colours. Other tests make a write fail and check that the file already there survives. The
 * fixture is built anew for each test, so no test sees another's files. The last test goes through
 * the shared image service in place of the fixture's own writer.
 */
#include "platform/qt/QtImageWriter.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "QtTestSupport.h"
#include "base/tests/Scratch.h"
#include "base/text.h"
#include "platform/qt/QtTesting.h"

namespace platform::qt {
namespace {

class QtImageWriterTest : public testing::QtTest {
protected:
    // Must stay above dir: members are initialised in order of declaration, and dir takes its path
    // from this one.
    const testsupport::TempFolder scratch{"qt-image-writer"};
    const std::filesystem::path dir = scratch.path();

    // Draws checks of 4 by 4 pixels: at x 4, y 0 the sum 1 + 0 is odd and gives red, at 4, 4 it is
    // 2 and stays white. The single black corner exposes a flipped or mirrored result. Three
    // colours at most fit a GIF palette without loss.
    static Image Picture(int w, int h) {
        Image image(w, h, RGB(255, 255, 255));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x / 4 + y / 4) % 2) image.Set(x, y, RGB(200, 30, 40));
        image.Set(0, 0, RGB(0, 0, 0));
        return image;
    }
    // Returns fewer than n bytes when the file is shorter, and an empty string when it cannot be
    // opened, because the result is cut to what was really read.
    static std::string Head(const std::filesystem::path& file, std::size_t n) {
        std::ifstream in(file, std::ios::binary);
        std::string bytes(n, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(n));
        return bytes.substr(0, static_cast<std::size_t>(in.gcount()));
    }
    QtImageWriter writer;
};

TEST_F(QtImageWriterTest, LosslessFormatsKeepEveryPixel) {
    // A width of 17 is no multiple of four, so a mistake in row padding would show up as shifted
    // pixels.
    Image picture = Picture(17, 9);
    for (const char16_t* format : {u"PNG", u"BMP", u"GIF"}) {
        std::filesystem::path file = dir / ("picture." + base::toUtf8(format));
        ASSERT_TRUE(writer.Write(picture, file, format)) << base::toUtf8(format);
        Image back = testing::LoadPicture(file);
        EXPECT_EQ(back.width, 17);
        ASSERT_EQ(back.height, 9);
        bool same = true;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 17; ++x)
                same = same && back.At(x, y) == picture.At(x, y);
        EXPECT_TRUE(same) << base::toUtf8(format);
    }
    EXPECT_EQ(Head(dir / "picture.GIF", 4), "GIF8");
    // The hex escape ends before the P, which is no hex digit, so this is one byte 0x89 followed
    // by "PNG".
    EXPECT_EQ(Head(dir / "picture.PNG", 4), "\x89PNG");
    EXPECT_EQ(Head(dir / "picture.BMP", 2), "BM");
}

TEST_F(QtImageWriterTest, JpegComesClose) {
    Image picture(32, 32, RGB(30, 120, 200));
    ASSERT_TRUE(writer.Write(picture, dir / "p.jpg", u"JPEG"));
    Image back = testing::LoadPicture(dir / "p.jpg");
    ASSERT_EQ(back.width, 32);
    COLORREF c = back.At(16, 16);
    // A flat colour has no edges for JPEG to blur, so a margin of 6 a channel only has to absorb
    // conversion and rounding.
    EXPECT_NEAR(GetRValue(c), 30, 6);
    EXPECT_NEAR(GetGValue(c), 120, 6);
    EXPECT_NEAR(GetBValue(c), 200, 6);
}

TEST_F(QtImageWriterTest, GifOfManyColoursChoosesTwoHundredFiftySix) {
    Image picture(64, 64);
    // Red encodes x and green encodes y, so all 4096 pixels differ; the largest channel value is
    // 63 * 4 = 252, which still fits a byte.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture.Set(x, y, RGB(x * 4, y * 4, (x + y) * 2));
    // The palette is read from these bytes but the pixels from the file written below, so both
    // calls must arrive at the same palette.
    std::vector<std::uint8_t> gif = EncodeGif(picture);
    // Header and colour table take 13 + 768 = 781 bytes, so this check keeps the indexing below
    // within the vector.
    ASSERT_GT(gif.size(), 800u);
    ASSERT_TRUE(writer.Write(picture, dir / "many.gif", u"GIF"));
    Image back = testing::LoadPicture(dir / "many.gif");
    ASSERT_EQ(back.width, 64);
    ASSERT_EQ(back.height, 64);
    // A global colour table of 256 entries (size field 7: 2^(7+1)) right after the header.
    EXPECT_EQ(gif[10] & 0x87, 0x87);
    std::set<COLORREF> table;
    // The table starts after the 6-byte signature and the 7-byte screen descriptor, with three
    // bytes to an entry. The set drops repeats, so filler entries do not raise the count.
    for (std::size_t i = 13; i < 13 + 3 * 256; i += 3)
        table.insert(RGB(gif[i], gif[i + 1], gif[i + 2]));
    EXPECT_GT(table.size(), 200u) << "the table's entries are put to use";
    // Every pixel takes a colour of the table, near its own: 4096 colours share 256 entries.
    int worst = 0;
    int total = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const COLORREF c = back.At(x, y);
            ASSERT_TRUE(table.count(c)) << x << "," << y;
            const COLORREF want = picture.At(x, y);
            // The error is the largest difference in a single channel: 100, 40, 60 against 96, 44,
            // 70 counts as 10.
            const int error = std::max({std::abs(GetRValue(c) - GetRValue(want)),
                                        std::abs(GetGValue(c) - GetGValue(want)),
                                        std::abs(GetBValue(c) - GetBValue(want))});
            worst = std::max(worst, error);
            total += error;
        }
    EXPECT_LE(worst, 64) << "no pixel takes an unrelated colour";
    // Comparing totals avoids an integer division, which would let an average of 16.9 pass as 16.
    EXPECT_LE(total, 16 * 64 * 64) << "on average within 16";
}

TEST_F(QtImageWriterTest, RefusesWhatItCannotWriteAndKeepsTheOldFile) {
    std::filesystem::path file = dir / "keep.png";
    ASSERT_TRUE(writer.Write(Picture(4, 4), file, u"PNG"));
    auto size = std::filesystem::file_size(file);
    // An empty picture and an unsupported format are both refused with the earlier file left in
    // place.
    EXPECT_FALSE(writer.Write(Image(), file, u"PNG"));
    EXPECT_FALSE(writer.Write(Picture(4, 4), file, u"TIFF"));
    EXPECT_EQ(std::filesystem::file_size(file), size);
    // The writer does not create a missing parent folder; the write fails instead.
    EXPECT_FALSE(writer.Write(Picture(4, 4), dir / "missing" / "x.png", u"PNG"));
    EXPECT_TRUE(EncodeGif(Image()).empty());
}

// The file system refuses to let the new file grow past a size limit, as a full disk does: the
// old picture stays as it was and nothing is left beside it.
TEST_F(QtImageWriterTest, AWriteThatFailsPartWayKeepsTheOldFile) {
    const std::filesystem::path file = dir / "keep.bmp";
    ASSERT_TRUE(writer.Write(Picture(4, 4), file, u"BMP"));
    // The bound of 1 MiB is far above the size of this small bitmap, so Head returns the whole
    // file.
    const std::string old = Head(file, 1 << 20);
    {
        // A hundred spare bytes let the new file begin, but 64 by 64 uncompressed pixels need far
        // more, so the failure comes midway. The inner block ends the limit before the results are
        // checked.
        const testsupport::FileSizeLimit limit(static_cast<rlim_t>(old.size() + 100));
        ASSERT_TRUE(limit.active());
        EXPECT_FALSE(writer.Write(Picture(64, 64), file, u"BMP"));
    }
    EXPECT_EQ(Head(file, 1 << 20), old);
    // The empty braces stand for the end iterator. The one entry is keep.bmp itself; a leftover
    // partial file would make two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

TEST_F(QtImageWriterTest, TheProgramWritesThroughTheService) {
    // With the session running, pictures go to the Qt writer, which knows PNG.
    EXPECT_TRUE(Images().Write(Picture(5, 5), dir / "service.png", u"PNG"));
    EXPECT_EQ(testing::LoadPicture(dir / "service.png").width, 5);
}

} // namespace
} // namespace platform::qt
