// Enhanced metafile files written from recorded drawings, read back byte by byte with a reader
// written from the file format, apart from the writer.
#include "platform/core/EmfWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "TestSupport.h"
#include "platform/core/CDC.h"

namespace {

namespace fs = std::filesystem;

// Record types, as the format numbers them.
enum : std::uint32_t {
    kHeader = 1,
    kPolygon = 3,
    kPolyline = 4,
    kSetBrushOrg = 13,
    kEof = 14,
    kSetPixel = 15,
    kSetBkMode = 18,
    kSetPolyFillMode = 19,
    kSetRop2 = 20,
    kSetStretchMode = 21,
    kSetTextAlign = 22,
    kSetTextColor = 24,
    kSetBkColor = 25,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrush = 39,
    kDeleteObject = 40,
    kEllipse = 42,
    kRectangle = 43,
    kRoundRect = 44,
    kArc = 45,
    kChord = 46,
    kPie = 47,
    kFillRgn = 71,
    kInvertRgn = 73,
    kSelectClipRgn = 75,
    kBitBlt = 76,
    kStretchDIBits = 81,
    kCreateFont = 82,
    kTextOutW = 84,
};

// Offsets passed to the readers count from the start of the record, so the type is at 0 and the
// size at 4. Each byte is fetched with at(), which throws when a field lies past the end of the
// record, so a record that is too short fails the test instead of giving stray values.
struct Record {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> bytes; // the whole record, type and size included

    // Little-endian, put together from the highest byte down: the bytes 78 56 34 12 give
    // 0x12345678.
    std::uint32_t U32(std::size_t at) const {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | bytes.at(at + i);
        return v;
    }
    int I32(std::size_t at) const { return static_cast<int>(U32(at)); }
    std::uint16_t U16(std::size_t at) const {
        return static_cast<std::uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
    }
    // Four signed numbers, sixteen bytes in all: left, top, right, bottom.
    CRect Rect(std::size_t at) const { return {I32(at), I32(at + 4), I32(at + 8), I32(at + 12)}; }
    // The length is given in 16-bit units and a NUL does not end the text, so closing NULs can be
    // compared too.
    std::u16string Text(std::size_t at, std::size_t chars) const {
        std::u16string s;
        for (std::size_t i = 0; i < chars; ++i)
            s += static_cast<char16_t>(U16(at + 2 * i));
        return s;
    }
};

// Splits a file into its records; fails the test on a record that does not fit.
std::vector<Record> Records(const std::vector<std::uint8_t>& file) {
    std::vector<Record> out;
    std::size_t at = 0;
    while (at + 8 <= file.size()) {
        // The first eight bytes are enough to learn the type and size; the whole record is copied
        // once its size is known to fit.
        Record probe{0, {file.begin() + at, file.begin() + at + 8}};
        std::uint32_t size = probe.U32(4);
        EXPECT_GE(size, 8u);
        // Records are padded to a multiple of four bytes, which keeps the next one aligned.
        EXPECT_EQ(size % 4, 0u) << "record " << out.size();
        // A size below eight cannot even cover the type and size fields, and a size of zero would
        // keep the loop at the same place for ever.
        if (size < 8 || at + size > file.size()) {
            ADD_FAILURE() << "record " << out.size() << " runs past the end";
            break;
        }
        out.push_back({probe.U32(0), {file.begin() + at, file.begin() + at + size}});
        at += size;
    }
    // Catches a tail of fewer than eight bytes, which the loop leaves unread.
    EXPECT_EQ(at, file.size());
    return out;
}

std::vector<std::uint32_t> Types(const std::vector<Record>& records) {
    std::vector<std::uint32_t> out;
    for (const Record& r : records)
        out.push_back(r.type);
    return out;
}

// Gives a reference into the vector, so the vector has to outlive it. When the type is missing the
// test is marked as failed and an empty record comes back, and reading a field of that one throws.
const Record& First(const std::vector<Record>& records, std::uint32_t type) {
    for (const Record& r : records)
        if (r.type == type) return r;
    static const Record none;
    ADD_FAILURE() << "no record of type " << type;
    return none;
}

// A file that cannot be opened gives an empty vector, not an error; the checks on the records then
// fail.
std::vector<std::uint8_t> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The member function Record hides the struct of the same name inside the tests, which is why they
// write ::Record for the struct.
class EmfFiles : public platform::testing::Headless {
protected:
    EmfFiles() {
        dir = fs::path(::testing::TempDir()) / "emf_writer_test";
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~EmfFiles() override { fs::remove_all(dir); }

    // Draws on a metafile recorded into the file (or in memory when the name is empty).
    std::shared_ptr<const platform::Metafile> Record(const fs::path& file,
                                                     const std::function<void(CDC&)>& draw) {
        CMetaFileDC dc;
        EXPECT_TRUE(dc.CreateEnhanced(nullptr, file.u16string(), nullptr, u"Corvane"));
        draw(dc);
        // Null when the finished file cannot be put in place. For a name taken by a folder,
        // creating succeeds and the failure shows only here.
        return dc.CloseEnhanced();
    }

    fs::path dir;
};

// A rectangle, a text and a clipped picture: the drawing every test below starts from.
void DrawSample(CDC& dc) {
    // Three drawing calls, in an order the tests depend on: the list of record types, the index of
    // the clip record, the bounds in the header and the count of recorded calls all follow from
    // it.
    CPen pen(PS_DASH, 0, RGB(255, 0, 0));
    dc.SelectObject(pen);
    dc.SelectObject(CBrush(RGB(0, 0, 255)));
    dc.Rectangle(10, 20, 110, 70);
    LOGFONT lf;
    lf.lfHeight = -20;
    lf.lfWeight = FW_BOLD;
    lf.lfFaceName = u"Arial";
    CFont font;
    font.CreateFontIndirect(&lf);
    dc.SelectObject(font);
    dc.SetTextColor(RGB(0, 128, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(15, 80, u"Alpha");
    CRgn clip;
    clip.CreateRectRgn(0, 0, 60, 200);
    dc.SelectClipRgn(&clip);
    // White but for one pixel in the top left corner, whose three colour parts differ. That pixel
    // shows both the order of the rows and the order of the bytes in the file.
    platform::Image picture(2, 2, RGB(255, 255, 255));
    picture.Set(0, 0, RGB(1, 2, 3));
    CBitmap bitmap;
    bitmap.CreateFromImage(picture);
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    memory.SelectObject(bitmap);
    dc.StretchBlt(20, 100, 40, 40, &memory, 0, 0, 2, 2, SRCCOPY);
}

} // namespace

TEST_F(EmfFiles, TheHeaderDescribesTheFileAndItsDrawing) {
    fs::path file = dir / "sample.emf";
    ASSERT_TRUE(Record(file, DrawSample));
    std::vector<std::uint8_t> bytes = ReadFile(file);
    std::vector<::Record> records = Records(bytes);
    ASSERT_GE(records.size(), 2u);
    const ::Record& h = records.front();
    ASSERT_EQ(h.type, kHeader);
    // The rectangle, the text cell (five characters of the fixed 10 pixels, 20 high) and the
    // picture cut at x = 60 by the clip, inclusive of their last pixels.
    EXPECT_EQ(h.Rect(8), CRect(10, 20, 109, 139));
    // Read as a little-endian number, so in the file the bytes are 20 45 4D 46, a space and then
    // the letters.
    EXPECT_EQ(h.U32(40), 0x464D4520u) << "\" EMF\"";
    EXPECT_EQ(h.U32(44), 0x10000u);
    EXPECT_EQ(h.U32(48), bytes.size());
    // The count covers every record, the header and the closing one included.
    EXPECT_EQ(h.U32(52), records.size());
    // The number of slots in the handle table. Slot 0 is reserved for the metafile itself, so the
    // objects checked at the end use the numbers from 1 up to one below this.
    std::uint16_t handles = h.U16(56);
    EXPECT_EQ(h.U16(58), 0);
    // Seven letters and two closing NULs. The string compared next needs its length spelled out,
    // or it would stop at the first NUL.
    ASSERT_EQ(h.U32(60), 9u);
    EXPECT_EQ(h.Text(h.U32(64), 9), std::u16string(u"Corvane\0\0", 9));
    EXPECT_EQ(h.U32(68), 0u) << "no palette";
    // The headless screen is the reference: 1024 x 768 pixels on 271 x 203 mm.
    EXPECT_EQ(h.I32(72), 1024);
    EXPECT_EQ(h.I32(76), 768);
    EXPECT_EQ(h.I32(80), 271);
    EXPECT_EQ(h.I32(84), 203);
    // The same screen size again, in micrometres: 271 mm is 271000.
    EXPECT_EQ(h.I32(100), 271000);
    EXPECT_EQ(h.I32(104), 203000);
    // The frame covers the bounds in hundredths of a millimetre.
    CRect frame = h.Rect(24);
    // 10 pixels are 10 * 27100 / 1024, about 264 hundredths of a millimetre. The bottom edge uses
    // 140, one past the last pixel row 139 of the bounds, and comes to about 3700. The tolerance
    // of 1 allows for either way of rounding.
    EXPECT_NEAR(frame.left, 10 * 27100 / 1024, 1);
    EXPECT_NEAR(frame.bottom, 140 * 20300 / 768, 1);
    const ::Record& eof = records.back();
    EXPECT_EQ(eof.type, kEof);
    // The closing record has a fixed size of 20 bytes. With no palette its entry count is 0, and
    // the last field repeats the size so that the record can be found from the end of the file.
    EXPECT_EQ(eof.U32(4), 20u);
    EXPECT_EQ(eof.U32(8), 0u);
    EXPECT_EQ(eof.U32(12), 16u);
    EXPECT_EQ(eof.U32(16), 20u);
    // Every object lives in a slot of the handle table.
    for (const ::Record& r : records)
        if (r.type == kCreatePen || r.type == kCreateBrush || r.type == kCreateFont ||
            r.type == kSelectObject || r.type == kDeleteObject) {
            // A stock object would fail this as well, as its number has the high bit set and lies
            // far above the table.
            EXPECT_GE(r.U32(8), 1u);
            EXPECT_LT(r.U32(8), handles);
        }
}

TEST_F(EmfFiles, RecordsFollowTheDrawingWithObjectsAndAttributesAsTheyChange) {
    fs::path file = dir / "sample.emf";
    ASSERT_TRUE(Record(file, DrawSample));
    std::vector<::Record> records = Records(ReadFile(file));
    EXPECT_EQ(Types(records), (std::vector<std::uint32_t>{
                                  kHeader, kSetTextAlign,
                                  // The rectangle: the attributes in force, then its pen and brush.
                                  kSetBkMode, kSetRop2, kSetPolyFillMode, kSetTextColor,
                                  kSetBkColor, kSetBrushOrg, kSelectClipRgn, kCreatePen,
                                  kSelectObject, kCreateBrush, kSelectObject, kRectangle,
                                  // The text: only what changed, and its font.
                                  kSetBkMode, kSetTextColor, kCreateFont, kSelectObject, kTextOutW,
                                  // The picture, clipped.
                                  kSelectClipRgn, kSetStretchMode, kStretchDIBits, kEof}));

    const ::Record& pen = First(records, kCreatePen);
    EXPECT_EQ(pen.U32(12), static_cast<std::uint32_t>(PS_DASH));
    EXPECT_EQ(pen.I32(16), 0);
    // The width is stored as a point, whose second half at offset 20 has no meaning for a pen, so
    // the colour follows at 24.
    EXPECT_EQ(pen.U32(24), RGB(255, 0, 0));
    const ::Record& brush = First(records, kCreateBrush);
    EXPECT_EQ(brush.U32(12), static_cast<std::uint32_t>(BS_SOLID));
    EXPECT_EQ(brush.U32(16), RGB(0, 0, 255));
    EXPECT_EQ(First(records, kRectangle).Rect(8), CRect(10, 20, 110, 70));

    const ::Record& font = First(records, kCreateFont);
    EXPECT_EQ(font.I32(12), -20);
    EXPECT_EQ(font.I32(28), FW_BOLD);
    // Six units: the five letters and the NUL that ends the face name.
    EXPECT_EQ(font.Text(40, 6), std::u16string(u"Arial\0", 6));
    const ::Record& text = First(records, kTextOutW);
    EXPECT_EQ(text.U32(24), 1u) << "compatible graphics mode";
    EXPECT_EQ(text.I32(36), 15);
    EXPECT_EQ(text.I32(40), 80);
    ASSERT_EQ(text.U32(44), 5u);
    // The offset of the characters, like that of the advances below, counts from the start of the
    // record.
    EXPECT_EQ(text.Text(text.U32(48), 5), u"Alpha");
    std::uint32_t dx = text.U32(72);
    ASSERT_GT(dx, 0u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(text.I32(dx + 4 * i), 10) << "the fixed advance of character " << i;

    // The second clip record, set for the picture. First would find the earlier one, at index 8,
    // written before the rectangle.
    const ::Record& clip = records[19];
    ASSERT_EQ(clip.type, kSelectClipRgn);
    EXPECT_EQ(clip.U32(12), 5u) << "RGN_COPY";
    // 32 bytes of region header and 16 for the one rectangle. The data starts at offset 16, which
    // puts the rectangle itself at 48.
    EXPECT_EQ(clip.U32(8), 48u);
    EXPECT_EQ(clip.U32(16), 32u);
    EXPECT_EQ(clip.U32(24), 1u) << "one rectangle";
    EXPECT_EQ(clip.Rect(48), CRect(0, 0, 60, 200));
    // A copy with no region data takes any clip away, so the rectangle and the text are drawn
    // unclipped.
    EXPECT_EQ(First(records, kSelectClipRgn).U32(8), 0u) << "no clip before it";

    const ::Record& blit = First(records, kStretchDIBits);
    EXPECT_EQ(blit.I32(24), 20);
    EXPECT_EQ(blit.I32(28), 100);
    EXPECT_EQ(blit.I32(40), 2); // source width and height
    EXPECT_EQ(blit.I32(44), 2);
    EXPECT_EQ(blit.U32(68), SRCCOPY);
    EXPECT_EQ(blit.I32(72), 40); // destination width and height
    EXPECT_EQ(blit.I32(76), 40);
    // Where the bitmap header and the pixels start, both counted from the start of the record.
    std::uint32_t bmi = blit.U32(48), bits = blit.U32(56);
    EXPECT_EQ(blit.U32(bmi), 40u);
    EXPECT_EQ(blit.I32(bmi + 4), 2);
    // A positive height means the last row is stored first; a top-down bitmap would have -2 here.
    EXPECT_EQ(blit.I32(bmi + 8), 2) << "bottom-up";
    EXPECT_EQ(blit.U16(bmi + 14), 24);
    EXPECT_EQ(blit.U32(60), 16u) << "two rows of six bytes padded to eight";
    // The top left pixel is in the last row, blue first.
    EXPECT_EQ(blit.bytes.at(bits + 8), 3);
    EXPECT_EQ(blit.bytes.at(bits + 9), 2);
    EXPECT_EQ(blit.bytes.at(bits + 10), 1);
}

TEST_F(EmfFiles, EveryShapeHasItsRecord) {
    // Each case draws one shape and names the record it must give. Where check is null, the type
    // of the record is all that is compared.
    struct Case {
        const char* name;
        std::function<void(CDC&)> draw;
        std::uint32_t type;
        std::function<void(const ::Record&)> check;
    } cases[] = {
        {"line",
         [](CDC& dc) {
             // Moving gives no record of its own; the line comes out as a polyline of two points,
             // from (1, 2) to (30, 40).
             dc.MoveTo(1, 2);
             dc.LineTo(30, 40);
         },
         kPolyline,
         [](const ::Record& r) {
             // The point count follows the bounds, and the points follow the count: 28 holds the
             // first x and 40 the second y.
             EXPECT_EQ(r.U32(24), 2u);
             EXPECT_EQ(r.I32(28), 1);
             EXPECT_EQ(r.I32(40), 40);
         }},
        {"polygon",
         [](CDC& dc) {
             CPoint p[] = {{0, 0}, {10, 0}, {5, 8}};
             dc.Polygon(p, 3);
         },
         kPolygon, [](const ::Record& r) { EXPECT_EQ(r.U32(24), 3u); }},
        {"ellipse", [](CDC& dc) { dc.Ellipse(1, 2, 41, 22); }, kEllipse,
         [](const ::Record& r) { EXPECT_EQ(r.Rect(8), CRect(1, 2, 41, 22)); }},
        {"round rectangle", [](CDC& dc) { dc.RoundRect(0, 0, 60, 30, 10, 10); }, kRoundRect,
         [](const ::Record& r) { EXPECT_EQ(r.I32(24), 10); }},
        {"arc", [](CDC& dc) { dc.Arc(0, 0, 40, 40, 40, 20, 20, 0); }, kArc,
         [](const ::Record& r) {
             // The start point (40, 20) is at offset 24 and the end point (20, 0) at 32, so 36
             // holds the end's y.
             EXPECT_EQ(r.I32(24), 40);
             EXPECT_EQ(r.I32(36), 0);
         }},
        {"pie", [](CDC& dc) { dc.Pie(0, 0, 40, 40, 40, 20, 20, 0); }, kPie, nullptr},
        {"chord", [](CDC& dc) { dc.Chord(0, 0, 40, 40, 40, 20, 20, 0); }, kChord, nullptr},
        {"pixel", [](CDC& dc) { dc.SetPixel(7, 9, RGB(1, 2, 3)); }, kSetPixel,
         [](const ::Record& r) { EXPECT_EQ(r.U32(16), RGB(1, 2, 3)); }},
        {"filled area", [](CDC& dc) { dc.FillSolidRect(CRect(5, 5, 15, 25), RGB(9, 9, 9)); },
         kFillRgn,
         [](const ::Record& r) {
             // The bounds include their last pixels while the region's rectangle does not, so the
             // same area reads 14, 24 here and 15, 25 below.
             EXPECT_EQ(r.Rect(8), CRect(5, 5, 14, 24));
             EXPECT_EQ(r.Rect(64), CRect(5, 5, 15, 25));
         }},
        {"inverted area", [](CDC& dc) { dc.InvertRect(CRect(0, 0, 4, 4)); }, kInvertRgn, nullptr},
        {"brush blit", [](CDC& dc) { dc.PatBlt(0, 0, 30, 20, PATCOPY); }, kBitBlt,
         [](const ::Record& r) {
             // The fixed part alone: with only a brush to paint there is no bitmap header and
             // there are no pixels behind it.
             EXPECT_EQ(r.U32(4), 100u);
             EXPECT_EQ(r.U32(40), PATCOPY);
             EXPECT_EQ(r.U32(88), 0u) << "no bitmap";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file = dir / "shape.emf";
        ASSERT_TRUE(Record(file, c.draw));
        std::vector<::Record> records = Records(ReadFile(file));
        ASSERT_GE(records.size(), 3u);
        // The last record closes the file, so the shape is the one before it.
        const ::Record& drawn = records[records.size() - 2];
        if (c.type == kFillRgn) {
            // A region fill makes its brush for the one record and deletes it after.
            ASSERT_EQ(drawn.type, kDeleteObject);
            // One step further back, since the deletion of the brush stands between the fill and
            // the end.
            const ::Record& fill = records[records.size() - 3];
            ASSERT_EQ(fill.type, kFillRgn);
            // The brush used for the fill is the very one deleted after it, so its slot does not
            // stay taken.
            EXPECT_EQ(fill.U32(28), drawn.U32(8));
            c.check(fill);
            continue;
        }
        ASSERT_EQ(drawn.type, c.type);
        if (c.check) c.check(drawn);
    }
}

TEST_F(EmfFiles, WithoutAFileTheMetafileStaysInMemory) {
    auto metafile = Record({}, DrawSample);
    ASSERT_TRUE(metafile);
    EXPECT_EQ(metafile->description, u"Corvane");
    // The rectangle, the text and the picture. Selecting objects and setting colours, modes or the
    // clip adds no call of its own.
    EXPECT_EQ(metafile->calls.size(), 3u);
    EXPECT_TRUE(fs::is_empty(dir));
    // The same drawing encodes to the bytes a file would hold.
    fs::path file = dir / "sample.emf";
    Record(file, DrawSample);
    // The bytes must depend on the drawing alone: these are two separate recordings, one of them
    // made without a file name.
    EXPECT_EQ(platform::EncodeEmf(*metafile), ReadFile(file));
}

TEST_F(EmfFiles, AFileThatCannotBeWrittenLeavesWhatWasThere) {
    // Created here directly, since a missing folder is noticed on creation and the helper expects
    // that step to succeed.
    CMetaFileDC nowhere;
    EXPECT_FALSE(nowhere.CreateEnhanced(nullptr, (dir / "missing" / "a.emf").u16string(), nullptr,
                                        u"Corvane"));
    // A folder in the way: nothing can be written over it.
    fs::path blocked = dir / "blocked.emf";
    // The file inside keeps the folder from being empty, and its survival shows that nothing was
    // cleared away to make room.
    fs::create_directory(blocked);
    std::ofstream(blocked / "inside.txt") << "kept";
    EXPECT_FALSE(Record(blocked, DrawSample));
    EXPECT_TRUE(fs::exists(blocked / "inside.txt"));
    // An old file is replaced only by a complete new one.
    fs::path old = dir / "old.emf";
    std::ofstream(old) << "old picture";
    ASSERT_TRUE(Record(old, DrawSample));
    EXPECT_EQ(Records(ReadFile(old)).front().type, kHeader);
    std::set<std::string> names;
    // The exact set also shows that the folder "missing" was not created by the first attempt.
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"blocked.emf", "old.emf"})) << "no scratch file left";
}
