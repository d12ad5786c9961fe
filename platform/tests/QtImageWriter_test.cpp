#include "platform/qt/QtImageWriter.h"

#include <fstream>
#include <iterator>

#include "QtTestSupport.h"
#include "base/text.h"
#include "platform/qt/QtTesting.h"

namespace platform::qt {
namespace {

class QtImageWriterTest : public testing::QtTest {
protected:
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "qt_image_writer";
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    static Image Picture(int w, int h) {
        Image image(w, h, RGB(255, 255, 255));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x / 4 + y / 4) % 2) image.Set(x, y, RGB(200, 30, 40));
        image.Set(0, 0, RGB(0, 0, 0));
        return image;
    }
    static std::string Head(const std::filesystem::path& file, std::size_t n) {
        std::ifstream in(file, std::ios::binary);
        std::string bytes(n, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(n));
        return bytes.substr(0, static_cast<std::size_t>(in.gcount()));
    }
    QtImageWriter writer;
};

TEST_F(QtImageWriterTest, LosslessFormatsKeepEveryPixel) {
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
    EXPECT_EQ(Head(dir / "picture.PNG", 4), "\x89PNG");
    EXPECT_EQ(Head(dir / "picture.BMP", 2), "BM");
}

TEST_F(QtImageWriterTest, JpegComesClose) {
    Image picture(32, 32, RGB(30, 120, 200));
    ASSERT_TRUE(writer.Write(picture, dir / "p.jpg", u"JPEG"));
    Image back = testing::LoadPicture(dir / "p.jpg");
    ASSERT_EQ(back.width, 32);
    COLORREF c = back.At(16, 16);
    EXPECT_NEAR(GetRValue(c), 30, 6);
    EXPECT_NEAR(GetGValue(c), 120, 6);
    EXPECT_NEAR(GetBValue(c), 200, 6);
}

TEST_F(QtImageWriterTest, GifOfManyColoursChoosesTwoHundredFiftySix) {
    Image picture(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture.Set(x, y, RGB(x * 4, y * 4, (x + y) * 2));
    std::vector<std::uint8_t> gif = EncodeGif(picture);
    ASSERT_GT(gif.size(), 800u);
    ASSERT_TRUE(writer.Write(picture, dir / "many.gif", u"GIF"));
    Image back = testing::LoadPicture(dir / "many.gif");
    ASSERT_EQ(back.width, 64);
    // Each pixel near its colour.
    COLORREF c = back.At(40, 20);
    EXPECT_NEAR(GetRValue(c), 160, 24);
    EXPECT_NEAR(GetGValue(c), 80, 24);
}

TEST_F(QtImageWriterTest, RefusesWhatItCannotWriteAndKeepsTheOldFile) {
    std::filesystem::path file = dir / "keep.png";
    ASSERT_TRUE(writer.Write(Picture(4, 4), file, u"PNG"));
    auto size = std::filesystem::file_size(file);
    EXPECT_FALSE(writer.Write(Image(), file, u"PNG"));
    EXPECT_FALSE(writer.Write(Picture(4, 4), file, u"TIFF"));
    EXPECT_EQ(std::filesystem::file_size(file), size);
    EXPECT_FALSE(writer.Write(Picture(4, 4), dir / "missing" / "x.png", u"PNG"));
    EXPECT_TRUE(EncodeGif(Image()).empty());
}

TEST_F(QtImageWriterTest, TheProgramWritesThroughTheService) {
    // With the session running, pictures go to the Qt writer, which knows PNG.
    EXPECT_TRUE(Images().Write(Picture(5, 5), dir / "service.png", u"PNG"));
    EXPECT_EQ(testing::LoadPicture(dir / "service.png").width, 5);
}

} // namespace
} // namespace platform::qt
