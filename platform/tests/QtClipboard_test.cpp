#include "platform/qt/QtClipboard.h"

#include "QtTestSupport.h"
#include "platform/core/RecordingDevice.h"

namespace platform::qt {
namespace {

class QtClipboardTest : public testing::QtTest {
protected:
    QtClipboard clipboard;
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
    EXPECT_FALSE(clipboard.Open(nullptr));
    EXPECT_FALSE(clipboard.SetData(kTextFormat, std::u16string(u"x"))) << "empty it first";
    clipboard.Close();
}

TEST_F(QtClipboardTest, MetafilesStayWithTheirCopy) {
    auto meta = std::make_shared<const Metafile>(Metafile{u"Ranking", {}});
    Copy({{kMetafileFormat, meta}, {kTextFormat, std::u16string(u"Ranking")}});
    ASSERT_TRUE(clipboard.IsFormatAvailable(kMetafileFormat));
    EXPECT_EQ(std::get<std::shared_ptr<const Metafile>>(*clipboard.GetData(kMetafileFormat)), meta);
    // A later copy without one takes it away.
    Copy({{kTextFormat, std::u16string(u"plain")}});
    EXPECT_FALSE(clipboard.IsFormatAvailable(kMetafileFormat));
    EXPECT_FALSE(clipboard.GetData(kMetafileFormat));
    // Another clipboard object (another program) sees the text.
    QtClipboard other;
    EXPECT_EQ(std::get<std::u16string>(*other.GetData(kTextFormat)), u"plain");
}

} // namespace
} // namespace platform::qt
