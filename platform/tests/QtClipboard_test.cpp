/*
 * Checks that data put on the clipboard through QtClipboard comes back unchanged, both to the
 * program itself and to readers of common formats. The round-trip tests write through the
 * fixture's Copy, which keeps the order the clipboard demands: Open, Empty, SetData, Close. They
 * read back through GetData for the program's own view, and through ClipboardTypes and
 * ClipboardBytes for the MIME types and raw bytes offered to others. PNG bytes pass through a
 * temporary file because LoadPicture is given a path.
 */
#include "platform/qt/QtClipboard.h"

#include <filesystem>
#include <fstream>

#include "QtTestSupport.h"
#include "platform/core/CDC.h"
#include "platform/core/RecordingDevice.h"
#include "platform/qt/QtTesting.h"

namespace platform::qt {
namespace {

class QtClipboardTest : public testing::QtTest {
protected:
    // GoogleTest builds a new fixture for each test, so each starts with a clipboard object that
    // has not been opened.
    QtClipboard clipboard;
    // Takes the items by value so that it can move their data out. A failed ASSERT returns from
    // Copy alone, skipping Close, and the calling test runs on.
    void Copy(std::vector<std::pair<std::u16string, ClipboardData>> items) {
        ASSERT_TRUE(clipboard.Open(nullptr));
        ASSERT_TRUE(clipboard.Empty());
        for (auto& [format, data] : items)
            ASSERT_TRUE(clipboard.SetData(format, std::move(data)));
        clipboard.Close();
    }
};

TEST_F(QtClipboardTest, TextPicturesAndPrivateFormatsRoundTrip) {
    Image picture(3, 2, RGB(255, 255, 255));
    picture.Set(1, 1, RGB(10, 20, 30));
    Copy({{kTextFormat, std::u16string(u"Weights\tSUFs\r\n\u00e9t\u00e9")},
          {kBitmapFormat, picture},
          {u"QZNGraphic", std::vector<std::uint8_t>{0, 1, 2, 255}},
          {u"Notes", std::u16string(u"a note")}});
    // std::get throws when the variant holds another type, so these reads check the type stored as
    // well as the value.
    EXPECT_EQ(std::get<std::u16string>(*clipboard.GetData(kTextFormat)),
              u"Weights\tSUFs\r\n\u00e9t\u00e9");
    Image back = std::get<Image>(*clipboard.GetData(kBitmapFormat));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.At(1, 1), RGB(10, 20, 30));
    EXPECT_EQ(std::get<std::vector<std::uint8_t>>(*clipboard.GetData(u"QZNGraphic")),
              (std::vector<std::uint8_t>{0, 1, 2, 255}));
    EXPECT_EQ(std::get<std::u16string>(*clipboard.GetData(u"Notes")), u"a note");
    EXPECT_TRUE(clipboard.IsFormatAvailable(u"QZNGraphic"));
    EXPECT_FALSE(clipboard.IsFormatAvailable(u"CF_PXC"));
    std::vector<std::u16string> formats = clipboard.Formats();
    EXPECT_NE(std::find(formats.begin(), formats.end(), u"QZNGraphic"), formats.end());
}

TEST_F(QtClipboardTest, DataGoesOnlyBetweenOpenAndCloseAfterEmpty) {
    EXPECT_FALSE(clipboard.SetData(kTextFormat, std::u16string(u"x")));
    ASSERT_TRUE(clipboard.Open(nullptr));
    // A second Open is refused while the first is still in force, even on the same object.
    EXPECT_FALSE(clipboard.Open(nullptr));
    EXPECT_FALSE(clipboard.SetData(kTextFormat, std::u16string(u"x"))) << "empty it first";
    clipboard.Close();
}

TEST_F(QtClipboardTest, MetafilesStayWithTheirCopy) {
    Metafile drawing;
    drawing.description = u"Ranking";
    auto meta = std::make_shared<const Metafile>(drawing);
    Copy({{kMetafileFormat, meta}, {kTextFormat, std::u16string(u"Ranking")}});
    ASSERT_TRUE(clipboard.IsFormatAvailable(kMetafileFormat));
    // Compares pointers, not contents: the program gets back the very object it copied, not one
    // rebuilt from EMF bytes.
    EXPECT_EQ(std::get<std::shared_ptr<const Metafile>>(*clipboard.GetData(kMetafileFormat)), meta);
    // A later copy without one takes it away.
    Copy({{kTextFormat, std::u16string(u"plain")}});
    EXPECT_FALSE(clipboard.IsFormatAvailable(kMetafileFormat));
    EXPECT_FALSE(clipboard.GetData(kMetafileFormat));
    // Another clipboard object (another program) sees the text.
    QtClipboard other;
    EXPECT_EQ(std::get<std::u16string>(*other.GetData(kTextFormat)), u"plain");
}

// Other programs read the program's drawing as an enhanced metafile or as a PNG picture of the
// area it covers, beside the private formats.
TEST_F(QtClipboardTest, OtherProgramsGetTheMetafileAsEmfAndPng) {
    CMetaFileDC dc;
    ASSERT_TRUE(dc.CreateEnhanced(nullptr, {}, nullptr, u"Corvane"));
    dc.SelectObject(CBrush(RGB(255, 0, 0)));
    dc.Rectangle(10, 20, 60, 50);
    Copy({{kMetafileFormat, dc.CloseEnhanced()},
          {u"QZNGraphic", std::vector<std::uint8_t>{1, 2, 3}}});
    std::vector<std::string> types = testing::ClipboardTypes();
    for (const char* type : {"image/png", "image/emf", "image/x-emf",
                             "application/x-qt-windows-mime;value=\"QZNGraphic\""})
        EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << type;

    std::vector<std::uint8_t> emf = testing::ClipboardBytes("image/emf");
    // Stops here on short data, since the checks below index up to byte 43.
    ASSERT_GT(emf.size(), 108u);
    EXPECT_EQ(emf[0], 1); // the header record
    // In an EMF header the signature follows two 4-byte fields and two 16-byte rectangles, hence
    // offset 40.
    EXPECT_EQ(std::string(emf.begin() + 40, emf.begin() + 44), " EMF");
    EXPECT_EQ(testing::ClipboardBytes("image/x-emf"), emf);

    std::vector<std::uint8_t> png = testing::ClipboardBytes("image/png");
    std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "clipboard.png";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before LoadPicture opens it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    Image picture = testing::LoadPicture(file);
    std::filesystem::remove(file);
    // The picture is cropped to the rectangle: 60 - 10 = 50 wide and 50 - 20 = 30 high. Its pixel
    // (0, 0) is therefore (10, 20) in the drawing, on the outline, and (25, 15) is (35, 35), well
    // inside.
    ASSERT_EQ(picture.width, 50);
    ASSERT_EQ(picture.height, 30);
    EXPECT_EQ(picture.At(0, 0), RGB(0, 0, 0)) << "the outline";
    EXPECT_EQ(picture.At(25, 15), RGB(255, 0, 0)) << "the fill";
    // The program itself still pastes its own metafile and private format.
    EXPECT_TRUE(clipboard.IsFormatAvailable(kMetafileFormat));
    EXPECT_TRUE(clipboard.IsFormatAvailable(u"QZNGraphic"));
}

// The PNG is written for speed in two ways, by the number of colours the picture has: with a
// palette (a chart's few colours) or as RGB. A reader we did not write sees every pixel of both
// exactly as drawn.
TEST_F(QtClipboardTest, ThePngHoldsEveryColourExactly) {
    struct Case {
        const char* name;
        int colours;
    };
    // A PNG palette holds at most 256 entries, so 3 colours fit in one and 600 cannot.
    for (const Case& c : {Case{"palette", 3}, Case{"rgb", 600}}) {
        SCOPED_TRACE(c.name);
        auto colour = [&](int i) {
            const int k = i % c.colours;
            // Gives a distinct colour for each k below 600. Red repeats after 256, but green and
            // blue have moved by then: k = 1 gives (1, 255, 40) and k = 257 gives (1, 170, 91).
            // With 3 colours only red differs, by 1, so merging near shades would show.
            return RGB(k % 256, 255 - k / 3 % 256, 40 + k / 5 % 200);
        };
        CMetaFileDC dc;
        ASSERT_TRUE(dc.CreateEnhanced(nullptr, {}, nullptr, u"Colours"));
        // Columns of every colour, a few rows each, then as many rows again that repeat.
        for (int i = 0; i < 600; ++i)
            dc.FillSolidRect(CRect(i, 0, i + 1, 7), colour(i));
        // Reuses a colour of the upper band, so the number of colours stays at 3 or 600.
        dc.FillSolidRect(CRect(0, 7, 600, 14), colour(1));
        Copy({{kMetafileFormat, dc.CloseEnhanced()}});

        std::vector<std::uint8_t> png = testing::ClipboardBytes("image/png");
        std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "colours.png";
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
        Image picture = testing::LoadPicture(file);
        std::filesystem::remove(file);
        ASSERT_EQ(picture.width, 600);
        ASSERT_EQ(picture.height, 14);
        // ASSERT ends the test at the first wrong pixel instead of reporting up to 8400 of them.
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 600; ++x)
                ASSERT_EQ(picture.At(x, y), y < 7 ? colour(x) : colour(1)) << x << "," << y;
    }
}

} // namespace
} // namespace platform::qt
