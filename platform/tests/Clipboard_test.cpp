/*
 * Checks the in-memory clipboard through the free clipboard functions, which reach it by way of
 * the service scope. Data is taken only between opening and closing, and only once the clipboard
 * has been emptied, while reading works after it is closed. The second test covers the numbers
 * that stand for format names.
 */
#include "platform/core/Clipboard.h"

#include <gtest/gtest.h>

#include "platform/core/RecordingDevice.h"
#include "platform/core/Services.h"
#include "platform/core/WinConst.h"

TEST(Clipboard, DataIsKeyedByFormatName) {
    platform::MemoryClipboard clipboard;
    platform::ServiceScope scope({.clipboard = &clipboard});
    // Refused because the clipboard has not been opened yet.
    EXPECT_FALSE(SetClipboardData(u"QZNGraphic", std::vector<std::uint8_t>{1, 2}));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr)); // one holder at a time
    EXPECT_FALSE(SetClipboardData(platform::kTextFormat, std::u16string(u"x"))); // empty it first
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_TRUE(SetClipboardData(u"QZNGraphic", std::vector<std::uint8_t>{1, 2}));
    platform::Metafile drawing;
    drawing.description = u"Corvane";
    auto meta = std::make_shared<const platform::Metafile>(drawing);
    EXPECT_TRUE(SetClipboardData(platform::kMetafileFormat, meta));
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(u"QZNGraphic"));
    EXPECT_FALSE(IsClipboardFormatAvailable(platform::kTextFormat));
    auto data = GetClipboardData(u"QZNGraphic");
    ASSERT_TRUE(data);
    EXPECT_EQ(std::get<std::vector<std::uint8_t>>(*data), (std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(std::get<std::shared_ptr<const platform::Metafile>>(
                  *GetClipboardData(platform::kMetafileFormat))
                  ->description,
              u"Corvane");
    // A new copy replaces everything.
    OpenClipboard(nullptr);
    // Drops both formats of the first copy, so the text is the only one listed at the end.
    EmptyClipboard();
    SetClipboardData(platform::kTextFormat, std::u16string(u"text"));
    CloseClipboard();
    EXPECT_EQ(clipboard.Formats(), std::vector<std::u16string>{platform::kTextFormat});
}

TEST(Clipboard, RegisteredFormatsKeepTheirNumbers) {
    unsigned a = platform::RegisterClipboardFormat(u"QZNGraphic");
    unsigned b = platform::RegisterClipboardFormat(u"CF_PXC");
    // Windows numbers registered formats from 0xC000 up, clear of the predefined ones.
    EXPECT_GE(a, 0xC000u);
    EXPECT_NE(a, b);
    EXPECT_EQ(platform::RegisterClipboardFormat(u"QZNGraphic"), a);
    EXPECT_EQ(platform::ClipboardFormatName(b), u"CF_PXC");
    // A predefined format keeps its standard number rather than taking one from the registered
    // range.
    EXPECT_EQ(platform::RegisterClipboardFormat(platform::kMetafileFormat), CF_ENHMETAFILE);
    // Zero means failure: an empty name cannot be registered.
    EXPECT_EQ(platform::RegisterClipboardFormat(u""), 0u);
}
