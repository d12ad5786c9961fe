#include "platform/core/ImageFiles.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "base/tests/Scratch.h"

namespace platform {
namespace {

std::uint32_t Read32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ImageFilesTest : public ::testing::Test {
protected:
    const testsupport::TempFolder scratch{"image-files"};
    const std::filesystem::path dir = scratch.path();
};

TEST_F(ImageFilesTest, BmpIsBottomUpBgrWithPaddedRows) {
    Image image(2, 2, RGB(255, 255, 255));
    image.Set(0, 0, RGB(1, 2, 3));    // top left
    image.Set(1, 1, RGB(10, 20, 30)); // bottom right
    std::vector<std::uint8_t> b = EncodeBmp(image);
    ASSERT_EQ(b.size(), 54u + 2 * 8); // two rows of 6 bytes padded to 8
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(Read32(b, 2), b.size());
    EXPECT_EQ(Read32(b, 10), 54u);
    EXPECT_EQ(Read32(b, 18), 2u);
    EXPECT_EQ(Read32(b, 22), 2u);
    EXPECT_EQ(b[28], 24);
    // The first stored row is the bottom one: white, then (10, 20, 30) as blue, green, red.
    EXPECT_EQ(b[54], 255);
    EXPECT_EQ(b[57], 30);
    EXPECT_EQ(b[58], 20);
    EXPECT_EQ(b[59], 10);
    EXPECT_EQ(b[60], 0); // padding
    // The second stored row is the top one: (1, 2, 3) first.
    EXPECT_EQ(b[62], 3);
    EXPECT_EQ(b[63], 2);
    EXPECT_EQ(b[64], 1);
}

TEST_F(ImageFilesTest, EmptyImageHasNoFile) {
    EXPECT_TRUE(EncodeBmp(Image()).empty());
    BmpImageWriter writer;
    EXPECT_FALSE(writer.Write(Image(), dir / "empty.bmp", u"BMP"));
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.bmp"));
}

TEST_F(ImageFilesTest, HeadlessWriterKnowsOnlyBmp) {
    BmpImageWriter writer;
    Image image(3, 1, RGB(0, 0, 255));
    EXPECT_FALSE(writer.Write(image, dir / "a.png", u"PNG"));
    EXPECT_FALSE(std::filesystem::exists(dir / "a.png"));
    ASSERT_TRUE(writer.Write(image, dir / "a.bmp", u"BMP"));
    EXPECT_EQ(ReadFile(dir / "a.bmp"), EncodeBmp(image));
}

TEST_F(ImageFilesTest, ReplacingKeepsTheOldFileUntilTheNewOneIsComplete) {
    std::filesystem::path file = dir / "picture.bmp";
    std::vector<std::uint8_t> first{1, 2, 3};
    std::vector<std::uint8_t> second{4, 5};
    ASSERT_TRUE(ReplaceFileContents(file, first));
    ASSERT_TRUE(ReplaceFileContents(file, second));
    EXPECT_EQ(ReadFile(file), second);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "only the file";
    // A folder that does not exist: nothing is written and nothing is left behind.
    EXPECT_FALSE(ReplaceFileContents(dir / "missing" / "x.bmp", first));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

// The file system refuses to let the new file grow past a size limit, as a full disk does: the
// old picture stays as it was and nothing is left beside it.
TEST_F(ImageFilesTest, AWriteThatFailsPartWayKeepsTheOldFile) {
    const std::filesystem::path file = dir / "picture.bmp";
    const std::vector<std::uint8_t> old(600, 7);
    ASSERT_TRUE(ReplaceFileContents(file, old));
    const Image image(40, 40, RGB(1, 2, 3)); // 4854 bytes of BMP
    {
        const testsupport::FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.active());
        EXPECT_FALSE(BmpImageWriter().Write(image, file, u"BMP"));
    }
    EXPECT_EQ(ReadFile(file), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

} // namespace
} // namespace platform
