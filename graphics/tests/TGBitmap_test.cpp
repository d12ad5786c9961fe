/*
 * Builds small bitmaps byte by byte in memory and checks what TGBitmap makes of them. The helpers
 * write a header, a colour table and a pixel pattern; the tests hand these over as a memory block,
 * a file in a temporary folder or a resource, and compare the loaded image with the bytes that
 * went in. Tests that need device contexts, device bitmaps or resources declare a headless device
 * and then a scope on it, and count the live objects to find leaks. Drawing is checked against the
 * list of calls kept by a RecordingPort.
 */
#include "graphics/TGBitmap.h"

#include "RecordingPort.h"

#include "base/tests/Scratch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace pxg;
using pxgtest::hex;
using pxgtest::RecordingPort;
using pxgtest::rectText;

namespace {

// Writes the low byte first, as the BMP format wants, whatever the byte order of the machine that
// runs the tests.
void put16(std::string& s, uint32_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    // The high half goes second, so 0x0000045A comes out as 5A 04 00 00.
    put16(s, v >> 16);
}

// A BITMAPINFOHEADER and a colour table of entries grey levels, laid out byte by byte.
std::string dibHeader(int32_t width, int32_t height, uint16_t bits, uint32_t used, int entries,
                      uint32_t headerSize = 40) {
    std::string s;
    put32(s, headerSize);
    put32(s, static_cast<uint32_t>(width));
    put32(s, static_cast<uint32_t>(height));
    put16(s, 1);
    put16(s, bits);
    // From here on the fields are compression at offset 16, image size at 20, the two resolutions
    // at 24 and 28, colours used at 32 and important colours at 36. The damaged-file test patches
    // bytes by these offsets.
    put32(s, 0);
    put32(s, 0);
    put32(s, 0);
    put32(s, 0);
    put32(s, used);
    put32(s, 0);
    // A header size above 40 adds zero bytes here, so the colour table starts right after the size
    // the header claims; with 40 nothing changes.
    s.resize(headerSize, '\0');
    for (int i = 0; i < entries; ++i) {
        const char v = static_cast<char>(i);
        s += std::string{v, v, v, 0};
    }
    return s;
}

// Byte i is i * 7 + 1 modulo 256. As 7 and 256 share no factor, the values repeat only after 256
// bytes, so a shifted or lost byte shows up in a comparison.
std::string pixels(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s.push_back(static_cast<char>(i * 7 + 1));
    return s;
}

// A BMP file: the 14-byte file header, then header and colour table, then the pixels.
std::string bmpFile(const std::string& header, const std::string& rows) {
    // After the two letters come the whole file size, four reserved bytes and the offset of the
    // pixels, which makes 14 bytes.
    std::string s = "BM";
    put32(s, static_cast<uint32_t>(14 + header.size() + rows.size()));
    put32(s, 0);
    put32(s, static_cast<uint32_t>(14 + header.size()));
    return s + header + rows;
}

// A file in a temporary folder of its own, removed at the end.
struct TempFile {
    // Must stay above path: members are initialised in the order of declaration, and path is built
    // from folder.
    testsupport::TempFolder folder{"pxg-bitmap"};
    std::filesystem::path path;
    explicit TempFile(const char* name) : path(folder / name) {}
    // The stream is a temporary, so it is flushed and closed when the statement ends and the file
    // can be read at once. Opening it cuts off earlier contents, which lets one TempFile serve
    // several cases.
    void write(const std::string& bytes) const { std::ofstream(path, std::ios::binary) << bytes; }
    std::string read() const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::u16string wide() const { return base::fromUtf8(path.string()); }
};

// Null metrics leave the display size to the device, and unit 5 counts in pixels, so loaded
// bitmaps get a rectangle as large as their pixel size.
TGraphSpace pixelSpace() {
    return TGraphSpace(nullptr, nullptr, 5, 1);
}

} // namespace

TEST(TGBitmap, TenByThreeEightBitFile) {
    const std::string header = dibHeader(10, 3, 8, 0, 256);
    const std::string file = bmpFile(header, pixels(36));
    // 14 bytes of file header, 40 of info header, 256 * 4 of colour table and 36 of pixels. A row
    // of 10 bytes is padded to 12, and there are three rows.
    ASSERT_EQ(file.size(), 1114u);
    TempFile in("in.bmp"), out("out.bmp");
    in.write(file);
    const TGraphSpace space = pixelSpace();
    TGBitmap bitmap(20, 30, 20, 30, 1);
    ASSERT_TRUE(bitmap.LoadBitmapFile(in.wide().c_str(), &space));
    // The info header and the colour table are held together: 40 + 1024 bytes. The 14-byte file
    // header is not part of it.
    EXPECT_EQ(bitmap.Header().size(), 1064u);
    EXPECT_EQ(bitmap.Size(), 36);
    EXPECT_EQ(bitmap.pixelWidth, 10);
    EXPECT_EQ(bitmap.pixelHeight, 3);
    EXPECT_EQ(bitmap.bitsPixel, 8);
    EXPECT_EQ(bitmap.colorFlag, 1);
    EXPECT_EQ(rectText(bitmap), "20 30 30 33"); // one world unit a pixel
    ASSERT_TRUE(bitmap.SaveBitmapFile(out.wide().c_str()));
    const std::string saved = out.read();
    EXPECT_EQ(saved.size(), 1114u);
    // 5A 04 is 0x45A, the file size of 1114, and 36 04 is 0x436, the pixel offset 14 + 1064 =
    // 1078.
    EXPECT_EQ(hex(saved.substr(0, 14)), "42 4D 5A 04 00 00 00 00 00 00 36 04 00 00");
    EXPECT_EQ(saved, file);
}

TEST(TGBitmap, SizesAndColourTables) {
    TGBitmap mono;
    const std::string header = dibHeader(17, 2, 1, 0, 2);
    // The joined string is a temporary that is gone after this statement, so the span is valid
    // only during the call.
    ASSERT_TRUE(mono.LoadPackedDIB(
        std::span(reinterpret_cast<const uint8_t*>((header + pixels(8)).data()), header.size() + 8),
        nullptr));
    // 17 pixels of one bit need 3 bytes, padded to 4, for each of the two rows.
    EXPECT_EQ(mono.Size(), 8);
    EXPECT_EQ(mono.colorFlag, 0);

    struct Case {
        uint16_t bits;
        uint32_t used;
        int32_t bytes;
    };
    // An entry takes 4 bytes. With a used count of 0 the table is full, so 4 bits give 16 * 4 = 64
    // and 8 bits give 256 * 4 = 1024; a used count of 16 at 8 bits shortens that to 64. At 24 and
    // 32 bits there is no table.
    const Case cases[] = {{24, 0, 0}, {4, 0, 64}, {8, 16, 64}, {1, 0, 8}, {8, 0, 1024}, {32, 0, 0}};
    for (const Case& c : cases) {
        // The header is passed without any table behind it, because the size is to be worked out
        // from the header fields alone.
        const std::string h = dibHeader(1, 1, c.bits, c.used, 0);
        EXPECT_EQ(mono.ColorTableSize(reinterpret_cast<const uint8_t*>(h.data())), c.bytes)
            << c.bits << " bits, " << c.used << " used";
    }
    EXPECT_EQ(mono.ColorTableSize(nullptr), 0);
}

TEST(TGBitmap, MonochromeColoursComeFromPenAndBrush) {
    TGBitmap bitmap;
    const std::string dib = dibHeader(8, 1, 1, 2, 2) + pixels(4);
    ASSERT_TRUE(bitmap.LoadPackedDIB(
        std::span(reinterpret_cast<const uint8_t*>(dib.data()), dib.size()), nullptr));
    TGPen pen;
    const TGColor red(pcRed), blue(pcBlue);
    pen.SetColor(&red);
    TGBrush brush(&blue);
    bitmap.SetPen(&pen);
    bitmap.SetBrush(&brush);
    // The two colour entries start right behind the 40-byte header and take 4 bytes each.
    const std::string table(reinterpret_cast<const char*>(bitmap.Header().data()) + 40, 8);
    // Entry 0 takes the pen colour and entry 1 the brush colour. Entries are stored blue, green,
    // red, so red is 00 00 FF 00 and blue is FF 00 00 00.
    EXPECT_EQ(hex(table), "00 00 FF 00 FF 00 00 00");
}

// A file that is no BMP, or whose header lies about its sizes, loads nothing and says so.
TEST(TGBitmap, DamagedFilesAreRefused) {
    const std::string good = bmpFile(dibHeader(10, 3, 8, 0, 256), pixels(36));
    std::string wrongType = good;
    wrongType[0] = 'X';
    // The width sits at offset 4 of the info header. The four bytes make it 0x7FFFFFFF, the
    // largest signed 32-bit value, for which a row size worked out in 32 bits would overflow.
    std::string hugeWidth = good;
    hugeWidth[14 + 4] = '\xFF';
    hugeWidth[14 + 5] = '\xFF';
    hugeWidth[14 + 6] = '\xFF';
    hugeWidth[14 + 7] = '\x7F';
    // Bytes 10 and 11 hold the low half of the pixel offset. It becomes 65535 in a file of 1114
    // bytes.
    std::string offsetBeyond = good;
    offsetBeyond[10] = '\xFF';
    offsetBeyond[11] = '\xFF';
    std::string compressed = good;
    compressed[14 + 16] = 1;
    // The used count starts at offset 32, so a 2 in its second byte means 2 * 256.
    std::string tooManyColours = good;
    tooManyColours[14 + 33] = 2; // 512 entries for 8 bits
    const std::pair<const char*, std::string> cases[] = {
        {"wrong type", wrongType},
        {"empty", ""},
        {"file header only", good.substr(0, 14)},
        {"truncated header", good.substr(0, 40)},
        {"truncated pixels", good.substr(0, good.size() - 1)},
        {"huge width", hugeWidth},
        {"offset beyond the file", offsetBeyond},
        {"compressed", compressed},
        {"too many colours", tooManyColours},
    };
    TempFile file("bad.bmp"), out("bad_out.bmp");
    const TGraphSpace space = pixelSpace();
    for (const auto& [name, bytes] : cases) {
        file.write(bytes);
        // A new bitmap for each case, so that an image left from another case cannot hide a wrong
        // result.
        TGBitmap bitmap;
        EXPECT_FALSE(bitmap.LoadBitmapFile(file.wide().c_str(), &space)) << name;
        EXPECT_FALSE(bitmap.HasImage()) << name;
        EXPECT_EQ(bitmap.GetHBits(), nullptr) << name;
        // With no image there is nothing to save, and the call has to report that.
        EXPECT_FALSE(bitmap.SaveBitmapFile(out.wide().c_str())) << name;
    }
    TGBitmap bitmap;
    EXPECT_FALSE(bitmap.LoadBitmapFile(nullptr, &space));
    EXPECT_FALSE(bitmap.LoadBitmapFile(u"/nonexistent/dir/x.bmp", &space));
}

// A later, longer header is kept as the plain 40-byte one with the colour table behind it.
TEST(TGBitmap, LongerHeadersAreNormalised) {
    // The fifth argument asks for 16 table entries and the last for a 124-byte header. A row of 4
    // pixels at 4 bits takes 2 bytes, padded to 4, which gives 8 bytes of pixels for two rows.
    const std::string header = dibHeader(4, 2, 4, 0, 16, 124);
    const std::string file = bmpFile(header, pixels(8));
    TempFile in("v5.bmp");
    in.write(file);
    const TGraphSpace space = pixelSpace();
    TGBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmapFile(in.wide().c_str(), &space));
    ASSERT_EQ(bitmap.Header().size(), 40u + 64u);
    // The size field itself must be rewritten from 124 to 40, or the table would be looked for in
    // the wrong place.
    EXPECT_EQ(bitmap.Header()[0], 40);
    EXPECT_EQ(bitmap.Header()[40 + 4 * 3], 3); // entry 3 is the grey 3
    TGPalette palette(10, 10);
    bitmap.GetPalette(&palette);
    ASSERT_EQ(palette.getCount(), 16);
    EXPECT_EQ(palette.colorAt(15)->Red(), 15);
}

TEST(TGBitmap, LargePixelBlocksLoadWhole) {
    // 200 x 200 at 8 bits is 40000 bytes of pixels, more than two 16384-byte chunks.
    const std::string rows = pixels(40000);
    TempFile in("large.bmp");
    in.write(bmpFile(dibHeader(200, 200, 8, 0, 256), rows));
    const TGraphSpace space = pixelSpace();
    TGBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmapFile(in.wide().c_str(), &space));
    // Two full chunks cover 32768 bytes, so the last 7232 come from a third, partial one.
    ASSERT_EQ(bitmap.Size(), 40000);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bitmap.GetHBits()), 40000), rows);
}

TEST(TGBitmap, ResourcesThroughTheDevice) {
    THeadlessDevice device;
    // Declared after the device, so it is destroyed before it.
    pxgtest::DeviceScope scope(&device);
    auto* module = reinterpret_cast<TInstanceHandle>(0x1000);
    const std::string dib = dibHeader(8, 2, 8, 4, 4) + pixels(16);
    device.AddBitmapResource(module, TResourceId::fromName(u"Logo"),
                             std::vector<uint8_t>(dib.begin(), dib.end()));
    // The same bitmap under number 7, one pixel byte short.
    device.AddBitmapResource(module, TResourceId::fromId(7),
                             std::vector<uint8_t>(dib.begin(), dib.end() - 1));
    const TGraphSpace space = pixelSpace();
    TGBitmap bitmap;
    // The resource was added as "Logo": names are matched without regard to case.
    EXPECT_TRUE(bitmap.LoadBitmapResource(u"logo", &space, module));
    EXPECT_EQ(bitmap.Header().size(), 40u + 16u);
    EXPECT_EQ(bitmap.Size(), 16);
    EXPECT_FALSE(bitmap.LoadBitmapResource(uint16_t{7}, &space, module)); // pixels cut short
    // A failed load also drops the image that the bitmap held from the successful load before it.
    EXPECT_FALSE(bitmap.HasImage());
    EXPECT_FALSE(bitmap.LoadBitmapResource(u"other", &space, module));
}

// Drawing into a bitmap through the device and taking the bits back.
TEST(TGBitmap, AttachAndDetachThroughTheDevice) {
    THeadlessDevice device;
    pxgtest::DeviceScope scope(&device);
    {
        // The inner block makes the bitmaps go away before the scope and the device, so anything
        // they still hold is released while the device exists.
        TGBitmap blank(0, 0, 6, 2, 1);
        TDCHandle dc = blank.AttachPort();
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(device.liveDCs(), 1u);
        // Detaching takes the drawn bits back into the bitmap and then leaves neither the context
        // nor a device bitmap alive.
        blank.DetachPort(dc);
        EXPECT_EQ(device.liveDCs(), 0u);
        EXPECT_EQ(device.liveBitmaps(), 0u);
        ASSERT_TRUE(blank.HasImage());
        EXPECT_EQ(blank.bitsPixel, 24);
        EXPECT_EQ(blank.Size(), 2 * 20); // 6 pixels of 3 bytes, padded to 20
        // A bitmap that had no image starts out white, and the check includes the two padding
        // bytes of each row.
        for (int i = 0; i < blank.Size(); ++i)
            EXPECT_EQ(blank.GetHBits()[i], 0xFF) << i;

        TGBitmap image;
        const std::string dib = dibHeader(4, 2, 8, 0, 256) + pixels(8);
        ASSERT_TRUE(image.LoadPackedDIB(
            std::span(reinterpret_cast<const uint8_t*>(dib.data()), dib.size()), nullptr));
        const std::vector<uint8_t> before(image.GetHBits(), image.GetHBits() + image.Size());
        // Attaching and detaching with no drawing in between must give back the same pixels and
        // the same colour table.
        image.DetachPort(image.AttachPort());
        ASSERT_TRUE(image.HasImage());
        EXPECT_EQ(std::vector<uint8_t>(image.GetHBits(), image.GetHBits() + image.Size()), before);
        EXPECT_EQ(image.Header()[40 + 4 * 9], 9);
        EXPECT_EQ(device.liveBitmaps(), 0u);
    }
}

TEST(TGBitmap, PastedDeviceBitmapsStayTheCallers) {
    THeadlessDevice device;
    pxgtest::DeviceScope scope(&device);
    {
        const std::string info = dibHeader(3, 3, 24, 0, 0);
        // A row of 3 pixels takes 9 bytes, padded to 12, and there are three rows.
        const std::string rows = pixels(36);
        TBitmapHandle pasted = device.CreateDIBitmap(
            nullptr, std::span(reinterpret_cast<const uint8_t*>(info.data()), info.size()),
            std::span(reinterpret_cast<const uint8_t*>(rows.data()), rows.size()));
        ASSERT_NE(pasted, nullptr);
        const TGraphSpace space = pixelSpace();
        TGBitmap bitmap(5, 5, 5, 5, 1);
        bitmap.ConvertClipDDB(pasted, &space);
        // The one live bitmap is the caller's: the conversion neither deleted it nor left a second
        // one behind.
        EXPECT_EQ(device.liveBitmaps(), 1u);
        ASSERT_TRUE(bitmap.HasImage());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bitmap.GetHBits()), 36), rows);
        // The origin stays at 5, 5 and the corner follows the image of 3 by 3 pixels.
        EXPECT_EQ(rectText(bitmap), "5 5 8 8");
        device.DeleteBitmap(pasted);
        // A null handle leaves the earlier image in place.
        bitmap.ConvertClipDDB(nullptr, &space);
        EXPECT_TRUE(bitmap.HasImage());
    }
}

TEST(TGBitmap, DeviceBitmapIsMadeForEachDrawing) {
    THeadlessDevice device;
    pxgtest::DeviceScope scope(&device);
    {
        TGBitmap bitmap;
        // Without an image there is nothing to make a device bitmap from.
        EXPECT_EQ(bitmap.AsDDB(nullptr), nullptr);
        const std::string dib = dibHeader(2, 2, 24, 0, 0) + pixels(16);
        ASSERT_TRUE(bitmap.LoadPackedDIB(
            std::span(reinterpret_cast<const uint8_t*>(dib.data()), dib.size()), nullptr));
        EXPECT_NE(bitmap.AsDDB(nullptr), nullptr);
        EXPECT_NE(bitmap.AsDDB(nullptr), nullptr);
        // Two requests leave one live device bitmap; a first one that was forgotten would make the
        // count 2.
        EXPECT_EQ(device.liveBitmaps(), 1u);
        std::unique_ptr<TGBitmap> copy(bitmap.Copy());
        // The copy has the pixels but no device bitmap, so the two objects do not end up freeing
        // the same handle.
        EXPECT_EQ(copy->DeviceBitmap(), nullptr);
        EXPECT_EQ(copy->Size(), 16);
        bitmap.FreeDDB();
        EXPECT_EQ(device.liveBitmaps(), 0u);
    }
}

TEST(TGBitmap, ClipRectangleLimitsBoundsAndDrawing) {
    TGBitmap bitmap(0, 0, 100, 50, 1);
    const TMathRect clip(10, 10, 60, 200);
    bitmap.SetClipRect(&clip);
    TMathRect b;
    bitmap.GetBoundsRect(&b);
    // The bounds are the overlap of the bitmap 0 0 100 50 with the clip 10 10 60 200.
    EXPECT_EQ(rectText(b), "10 10 60 50");

    RecordingPort port;
    bitmap.Draw(&port);
    // The port's update rectangle is fetched first, replaced by the clip for the drawing and put
    // back afterwards. The port gets the clip as it was set, not cut to the bitmap, and the bitmap
    // is drawn with its full rectangle.
    EXPECT_EQ(port.calls,
              (std::vector<std::string>{"GetUpdateRect", "SetUpdateRect 10 10 60 200",
                                        "DrawBitmap 0 0 100 50", "SetUpdateRect 1 2 3 4"}));
    port.clear();
    bitmap.SetClipRect(nullptr);
    bitmap.FastDraw(&port);
    EXPECT_EQ(port.calls, (std::vector<std::string>{"DrawBitmap 0 0 100 50"}));

    TGRegion region(1);
    bitmap.GetBoundsRegion(&region);
    EXPECT_EQ(region.At(0)->isA(), ClassId::TRectangle);
}

TEST(TGBitmap, MovingAndScalingTakeTheClip) {
    TGBitmap bitmap(10, 10, 30, 20, 1);
    const TMathRect clip(15, 12, 25, 18);
    bitmap.SetClipRect(&clip);
    const TGPoint d(5, 5);
    bitmap.Offset(&d);
    // The clip moves by the same 5, 5 as the bitmap, which now lies at 15 15 35 25.
    EXPECT_EQ(rectText(*bitmap.GetClipRect()), "20 17 30 23");
    bitmap.Scale(200, 200);
    EXPECT_EQ(rectText(bitmap), "15 15 55 35");
    // The clip is scaled about the bitmap's origin 15, 15, not its own: its left edge is 5 away,
    // which doubles to 10 and gives 25, and its bottom edge is 8 away, which gives 31.
    EXPECT_EQ(rectText(*bitmap.GetClipRect()), "25 19 45 31");
}

TEST(TGBitmap, StreamsOnlyTheGraphicFields) {
    TGBitmap bitmap(1, 2, 3, 4, 1);
    // The ellipse and icon tests expect the same 70 bytes, so this bitmap adds nothing of its own
    // to the stream.
    EXPECT_EQ(pxgtest::bytesOf(bitmap).size(), 70u);
}

TEST(TGBitmap, AsBitmapCopiesAMatchingBitmap) {
    TGBitmap bitmap(0, 0, 2, 2, 1);
    const std::string dib = dibHeader(2, 2, 24, 0, 0) + pixels(16);
    ASSERT_TRUE(bitmap.LoadPackedDIB(
        std::span(reinterpret_cast<const uint8_t*>(dib.data()), dib.size()), nullptr));
    TGBitmap target;
    RecordingPort port;
    EXPECT_TRUE(bitmap.AsBitmap(&port, 1, &target));
    EXPECT_EQ(target.Size(), 16);
    // The bits are copied straight across, without any drawing through the port.
    EXPECT_TRUE(port.calls.empty());
}

TEST(TGBitmap, DeviceBitmapDescriptions) {
    TGBitmap bitmap;
    // The last two numbers are the planes and the bits in each plane; the depth is their product,
    // here 4 * 1.
    bitmap.ParseDDBInfo({16, 8, 4, 1});
    EXPECT_EQ(bitmap.bitsPixel, 4); // planes stand for the depth of a planar bitmap
    EXPECT_EQ(bitmap.colorFlag, 1);
    bitmap.ParseDDBInfo({16, 8, 1, 1});
    EXPECT_EQ(bitmap.bitsPixel, 1);
    EXPECT_EQ(bitmap.colorFlag, 0);
    bitmap.ParseDDBInfo({16, 8, 1, 24});
    EXPECT_EQ(bitmap.bitsPixel, 24);
}
