/*
 * Pins the behaviour of the device that stands in for a real display: fixed metrics, clipboard
 * format numbers, and bitmaps and device contexts behind handles. Handles are created, queried,
 * deleted and finally counted, so a leak or a wrongly accepted handle shows in the totals. The
 * library's entry point and its release function are checked at the end.
 */
#include "graphics/THeadlessDevice.h"

#include "RecordingPort.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace pxg;

TEST(THeadlessDevice, FixedDisplayAndSystemMetrics) {
    THeadlessDevice device;
    TGPoint resolution, size;
    device.GetDisplayMetrics(resolution, size);
    EXPECT_EQ(resolution, TGPoint(1024, 768));
    // In millimetres: 1024 / 96 * 25.4 is 270.9 and 768 / 96 * 25.4 is 203.2, both rounded.
    EXPECT_EQ(size, TGPoint(271, 203)); // 96 pixels an inch
    EXPECT_EQ(device.GetSystemMetric(TSysMetric::CXHScroll), 17);
    EXPECT_EQ(device.GetSystemMetric(TSysMetric::CYHScroll), 17);
    EXPECT_EQ(device.GetSystemMetric(TSysMetric::CXIcon), 32);
    EXPECT_EQ(device.GetSystemMetric(TSysMetric::CYIcon), 32);
    // The default display's standard space in hundredths of an inch has square pixels.
    pxgtest::DeviceScope scope(&device);
    // Null resolution and size make the space take them from the device, so the scope above must
    // come first. 271 mm is 1066.9 hundredths of an inch, cut to 1066.
    const TGraphSpace space(nullptr, nullptr, 1, 100);
    EXPECT_EQ(space.AspectCorrection(), 100);
    EXPECT_EQ(pxgtest::rectText(space.WorldRect()), "0 0 1066 799");
}

TEST(THeadlessDevice, ClipboardFormatsAreStable) {
    THeadlessDevice device;
    const uint32_t pxc = device.RegisterClipboardFormat(u"CF_PXC");
    const uint32_t own = device.RegisterClipboardFormat(u"QZNGraphic");
    // Registered formats start at 0xC000, clear of the predefined ones. Names are compared without
    // regard to case, and asking again returns the number already given.
    EXPECT_GE(pxc, 0xC000u);
    EXPECT_NE(pxc, own);
    EXPECT_EQ(device.RegisterClipboardFormat(u"cf_pxc"), pxc);
    EXPECT_EQ(device.RegisterClipboardFormat(u"QZNGraphic"), own);
}

TEST(THeadlessDevice, BitmapsRefuseWhatTheyCannotHold) {
    THeadlessDevice device;
    EXPECT_EQ(device.CreateCompatibleBitmap(nullptr, 0, 5), nullptr);
    EXPECT_EQ(device.CreateCompatibleBitmap(nullptr, 100000, 100000), nullptr);
    // Ten bytes cannot hold the 40-byte bitmap header, so it must be refused before its fields are
    // read.
    const uint8_t shortInfo[10] = {};
    EXPECT_EQ(device.CreateDIBitmap(nullptr, shortInfo, {}), nullptr);

    TBitmapHandle colour = device.CreateCompatibleBitmap(nullptr, 4, 4);
    TDeviceBitmapInfo info;
    ASSERT_TRUE(device.GetBitmapInfo(colour, info));
    EXPECT_EQ(info.bitsPixel, 24);
    // A compatible bitmap takes its depth from the context: none gives 24 bits, while a fresh
    // memory context is monochrome and gives 1.
    TDCHandle dc = device.CreateMemoryDC();
    TBitmapHandle mono = device.CreateCompatibleBitmap(dc, 4, 4);
    ASSERT_TRUE(device.GetBitmapInfo(mono, info));
    EXPECT_EQ(info.bitsPixel, 1);

    // A request for another depth is not converted here.
    uint8_t header[40] = {40};
    // Byte 14 of the header is the low byte of the bit count, so this asks for 8 bits from a
    // 24-bit bitmap.
    header[14] = 8;
    uint8_t bits[64] = {};
    EXPECT_FALSE(device.GetDIBits(dc, colour, 4, bits, header));

    // Unknown handles are ignored.
    auto* bogus = reinterpret_cast<TBitmapHandle>(&info);
    EXPECT_FALSE(device.GetBitmapInfo(bogus, info));
    device.DeleteBitmap(bogus);
    device.DeleteDC(reinterpret_cast<TDCHandle>(&info));
    EXPECT_EQ(device.SelectBitmap(dc, bogus), nullptr);

    device.DeleteBitmap(colour);
    device.DeleteBitmap(mono);
    device.DeleteDC(dc);
    // Both counts reach zero only if the refused creations left nothing behind and each real
    // handle was deleted.
    EXPECT_EQ(device.liveBitmaps(), 0u);
    EXPECT_EQ(device.liveDCs(), 0u);
}

TEST(PxgDll, EntryAndRelease) {
    EXPECT_TRUE(pxgdllEntry(nullptr, 1, nullptr));
    EXPECT_TRUE(pxgdllEntry(nullptr, 0, nullptr));
    // The block must come from malloc, as pxgfr releases it; null is accepted.
    pxgfr(std::malloc(32)); // the sanitizer build reports a leak otherwise
    pxgfr(nullptr);
}
