/*
 * Writes a recorded list of drawing calls as the bytes of an enhanced metafile. EncodeEmf makes a
 * builder that writes the header, one default setting, the records of each call and the end
 * record, then fills in the totals the header could not know yet. For each call the builder first
 * writes the attributes and objects that differ from those in force, then the drawing record
 * itself. Because attributes carry over from call to call, what the builder remembers must match
 * what the records written so far have set.
 */
#include "platform/core/EmfWriter.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/ImageFiles.h"

namespace platform {

namespace {

// Record types of the enhanced metafile format.
enum RecordType : std::uint32_t {
    EMR_HEADER = 1,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_SETBRUSHORGEX = 13,
    EMR_EOF = 14,
    EMR_SETPIXELV = 15,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETSTRETCHBLTMODE = 21,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_ARC = 45,
    EMR_CHORD = 46,
    EMR_PIE = 47,
    EMR_FILLRGN = 71,
    EMR_INVERTRGN = 73,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_BITBLT = 76,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_CREATEDIBPATTERNBRUSHPT = 94,
};

// U32 writes the low byte first, so the bytes come out as 0x20 0x45 0x4D 0x46, which spell the
// text.
constexpr std::uint32_t kSignature = 0x464D4520; // " EMF"
constexpr std::uint32_t kVersion = 0x00010000;
constexpr std::uint32_t kHeaderSize = 108; // with the pixel-format and micrometre extensions
constexpr std::uint32_t kGraphicsModeCompatible = 1;
constexpr std::uint32_t kRgnCopy = 5;
constexpr std::uint32_t kDibRgbColors = 0;

// Handle-table slots: each kind of object alternates between two, so the new one is selected
// before the one it replaces is deleted; the fill brush of a region is made for its one record.
enum Slot : std::uint32_t {
    // Numbering starts at 1 because index 0 of the table is reserved in the format; the builder
    // uses 0 for "nothing selected yet".
    kPenA = 1,
    kPenB,
    kBrushA,
    kBrushB,
    kFontA,
    kFontB,
    kFillBrush,
    // One past the last slot, which is 8. The header writes it as the number of handles, with the
    // reserved index 0 counted in.
    kSlots
};

// A little-endian byte buffer with the fields records are made of.
class Bytes {
public:
    std::vector<std::uint8_t>& Data() { return data_; }
    std::size_t Size() const { return data_.size(); }
    void U8(std::uint8_t v) { data_.push_back(v); }
    void U16(std::uint16_t v) {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void I32(int v) { U32(static_cast<std::uint32_t>(v)); }
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    void Point(CPoint p) {
        I32(p.x);
        I32(p.y);
    }
    void Size(CSize s) {
        I32(s.cx);
        I32(s.cy);
    }
    void Rect(const CRect& r) {
        I32(r.left);
        I32(r.top);
        I32(r.right);
        I32(r.bottom);
    }
    void Append(const std::vector<std::uint8_t>& bytes) {
        data_.insert(data_.end(), bytes.begin(), bytes.end());
    }
    void Pad4() {
        while (data_.size() % 4)
            U8(0);
    }
    // Overwrites four bytes already written, low byte first. The buffer must reach at least to at
    // + 4, since nothing here checks it.
    void Patch32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            data_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }

private:
    std::vector<std::uint8_t> data_;
};

// Bounds as records keep them: inclusive on all sides; an empty area is (0, 0, -1, -1).
CRect Inclusive(const CRect& r) {
    // Right and bottom of a CRect lie just outside the area, so (10, 20, 30, 40) is written as
    // (10, 20, 29, 39).
    if (r.IsRectEmpty()) return CRect(0, 0, -1, -1);
    return CRect(r.left, r.top, r.right - 1, r.bottom - 1);
}

// A region as RGNDATA: its header and its rectangles.
std::vector<std::uint8_t> RegionData(const Region& region) {
    std::vector<CRect> rects = region.Rects();
    Bytes b;
    // The header is 32 bytes: four numbers and the bounding rectangle. Each rectangle adds 16, so
    // a region of two takes 64 bytes in all.
    b.U32(32);
    b.U32(1); // RDH_RECTANGLES
    b.U32(static_cast<std::uint32_t>(rects.size()));
    b.U32(static_cast<std::uint32_t>(rects.size() * 16));
    b.Rect(region.IsEmpty() ? CRect() : region.Bounds());
    for (const CRect& r : rects)
        b.Rect(r);
    // Data returns a reference, so without the move the return would copy the buffer.
    return std::move(b.Data());
}

// The part src of the image, mirrored where src runs backwards, in the colours a monochrome
// picture takes on a colour device (black the text colour, white the background colour).
Image SourcePicture(const Image& image, const CRect& src, const DrawState& s) {
    CRect n = src;
    n.NormalizeRect();
    Image out(n.Width(), n.Height());
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // A source that runs backwards is read from its far edge: with left 10 and right 6 the
            // normalized range is 6 to 10, and x = 0 reads column 9 while x = 3 reads column 6.
            int sx = src.left <= src.right ? n.left + x : n.right - 1 - x;
            int sy = src.top <= src.bottom ? n.top + y : n.bottom - 1 - y;
            COLORREF c = image.At(sx, sy);
            // The two colours are settled here because the bitmap is written with its final
            // colours, and text and background colour may change in later records.
            if (image.monochrome) c = c == RGB(0, 0, 0) ? s.textColor : s.bkColor;
            out.Set(x, y, c);
        }
    }
    return out;
}

// Holds the output buffer and the memory of what the records have set so far. An object serves one
// Build, which moves the buffer out and leaves the remembered state as it was at the end.
class EmfBuilder {
public:
    EmfBuilder(const Metafile& metafile, const DrawDevice* measure)
        : metafile_(metafile), measure_(measure) {}

    std::vector<std::uint8_t> Build() {
        Header();
        Defaults();
        for (const DrawCall& c : metafile_.calls)
            Draw(c);
        Eof();
        // Offsets 48 and 52 are the two zeros that Header leaves for the size and the record
        // count: type and size take 8 bytes, the two rectangles 32, signature and version 8. They
        // hold only because the header is the first record. End counts every record, so the header
        // and the end record are included.
        out_.Patch32(48, static_cast<std::uint32_t>(out_.Size()));
        out_.Patch32(52, records_);
        return std::move(out_.Data());
    }

private:
    // Records: Begin writes the type and a size that End fills in.
    void Begin(std::uint32_t type) {
        // There is one start position, so records cannot nest. Attributes and objects, which are
        // records of their own, must be finished before the Begin of the drawing record that uses
        // them.
        start_ = out_.Size();
        out_.U32(type);
        out_.U32(0);
    }
    void End() {
        // Padding comes before the size is taken, so the size includes it and the next record
        // starts on a multiple of four.
        out_.Pad4();
        out_.Patch32(start_ + 4, static_cast<std::uint32_t>(out_.Size() - start_));
        ++records_;
    }
    void Simple(std::uint32_t type, std::uint32_t value) {
        Begin(type);
        out_.U32(value);
        End();
    }

    // Hundredths of a millimetre per pixel: a reference device 271 mm and 1024 pixels wide gives
    // 27100 / 1024, about 26.46. The lower limit of 1 keeps a zero resolution from dividing by
    // zero.
    double MmX() const { return 100.0 * Ref().horzSizeMm / std::max(1, Ref().horzRes); }
    double MmY() const { return 100.0 * Ref().vertSizeMm / std::max(1, Ref().vertRes); }
    const DeviceCaps& Ref() const { return metafile_.reference; }

    CRect Frame(const CRect& bounds) const {
        // A frame given with the metafile wins. Otherwise the bounds are converted from pixels:
        // with 1024 x 768 pixels on 271 x 203 mm, bounds of (0, 0, 1024, 768) give (0, 0, 27100,
        // 20300).
        if (metafile_.frame) return *metafile_.frame;
        if (bounds.IsRectEmpty()) return CRect(0, 0, -1, -1);
        auto x = [&](int v) { return static_cast<int>(std::lround(v * MmX())); };
        auto y = [&](int v) { return static_cast<int>(std::lround(v * MmY())); };
        return CRect(x(bounds.left), y(bounds.top), x(bounds.right), y(bounds.bottom));
    }

    void Header() {
        CRect bounds = metafile_.Bounds(measure_);
        std::u16string description = metafile_.description;
        // The two closing nulls belong to the count, so a description of 5 characters is written
        // as 7. An empty one gets no nulls, and its count and offset are both 0.
        if (!description.empty()) description.append(2, u'\0');
        Begin(EMR_HEADER);
        out_.Rect(Inclusive(bounds));
        out_.Rect(Frame(bounds));
        out_.U32(kSignature);
        out_.U32(kVersion);
        out_.U32(0); // nBytes, filled in at the end
        out_.U32(0); // nRecords
        out_.U16(kSlots);
        out_.U16(0);
        out_.U32(static_cast<std::uint32_t>(description.size()));
        out_.U32(description.empty() ? 0 : kHeaderSize);
        out_.U32(0); // no palette
        out_.Size({Ref().horzRes, Ref().vertRes});
        out_.Size({Ref().horzSizeMm, Ref().vertSizeMm});
        out_.U32(0); // no pixel format
        out_.U32(0);
        out_.U32(0); // not OpenGL
        // The device size once more, in micrometres: 271 mm becomes 271000. This field ends the
        // fixed part at byte 108, where the description starts.
        out_.Size({Ref().horzSizeMm * 1000, Ref().vertSizeMm * 1000});
        for (char16_t c : description)
            out_.U16(c);
        End();
    }

    // Text is placed by the top left of its cell, as the recording has it.
    void Defaults() { Simple(EMR_SETTEXTALIGN, 0); }

    void Eof() {
        Begin(EMR_EOF);
        out_.U32(0);  // no palette entries
        out_.U32(16); // where they would be
        // Five fields of four bytes make 20, so this number has to equal the size that End fills
        // in near the start of the record.
        out_.U32(20); // this record's size, again
        End();
    }

    // Objects.
    void Select(std::uint32_t slot) { Simple(EMR_SELECTOBJECT, slot); }
    void Delete(std::uint32_t slot) { Simple(EMR_DELETEOBJECT, slot); }

    // Makes the object in the free slot of its pair, selects it and deletes the one it replaced.
    template <typename Make> void Replace(std::uint32_t& current, Slot a, Slot b, Make make) {
        // The current slot starts at 0, so the first object takes slot a and nothing is deleted.
        // The second takes b and frees a, and the third finds a free again.
        std::uint32_t next = current == a ? b : a;
        make(next);
        Select(next);
        if (current) Delete(current);
        current = next;
    }

    void CreatePen(std::uint32_t slot, const CPen& pen) {
        const LOGPEN& lp = pen.Log();
        Begin(EMR_CREATEPEN);
        out_.U32(slot);
        out_.U32(static_cast<std::uint32_t>(lp.lopnStyle));
        // The format keeps the pen width as a point, of which only x counts.
        out_.Point({lp.lopnWidth, 0});
        out_.U32(lp.lopnColor);
        End();
    }

    void CreateBrush(std::uint32_t slot, const CBrush& brush) {
        const LOGBRUSH& lb = brush.Log();
        if (lb.lbStyle == BS_PATTERN && brush.Pattern()) {
            std::vector<std::uint8_t> dib = EncodeDib(*brush.Pattern());
            Begin(EMR_CREATEDIBPATTERNBRUSHPT);
            out_.U32(slot);
            out_.U32(kDibRgbColors);
            // Type and size take 8 bytes and the six fields 24, so the bitmap starts at byte 32.
            // Its pixels follow the bitmap header, hence the second offset of 32 + kDibHeaderSize.
            out_.U32(32); // the bitmap header right after the fixed part
            out_.U32(kDibHeaderSize);
            out_.U32(32 + kDibHeaderSize);
            out_.U32(static_cast<std::uint32_t>(dib.size() - kDibHeaderSize));
            out_.Append(dib);
            End();
            return;
        }
        Begin(EMR_CREATEBRUSHINDIRECT);
        out_.U32(slot);
        // This record has no room for a bitmap, so a pattern brush without its picture is written
        // as a solid one in its colour.
        out_.U32(static_cast<std::uint32_t>(lb.lbStyle == BS_PATTERN ? BS_SOLID : lb.lbStyle));
        out_.U32(lb.lbColor);
        out_.U32(static_cast<std::uint32_t>(lb.lbHatch));
        End();
    }

    void CreateFont(std::uint32_t slot, const CFont& font) {
        const LOGFONT& lf = font.Log();
        Begin(EMR_EXTCREATEFONTINDIRECTW);
        out_.U32(slot);
        out_.I32(lf.lfHeight);
        out_.I32(lf.lfWidth);
        out_.I32(lf.lfEscapement);
        out_.I32(lf.lfOrientation);
        out_.I32(lf.lfWeight);
        for (std::uint8_t b :
             {lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet, lf.lfOutPrecision,
              lf.lfClipPrecision, lf.lfQuality, lf.lfPitchAndFamily})
            out_.U8(b);
        // The name field has a fixed length of LF_FACESIZE units. A shorter name is filled up with
        // zeros, a longer one is cut, and the last unit is 0 in either case.
        for (std::size_t i = 0; i < LF_FACESIZE; ++i)
            out_.U16(i + 1 < LF_FACESIZE && i < lf.lfFaceName.size() ? lf.lfFaceName[i] : 0);
        End();
    }

    // Attributes: a record only when the call's differs from what is in force.
    template <typename T> bool Changed(std::optional<T>& current, const T& wanted) {
        // An empty optional means that no record has set the value yet, so the first use always
        // writes one. The new value is remembered at once, so a caller that gets true has to write
        // the record.
        if (current && *current == wanted) return false;
        current = wanted;
        return true;
    }

    void UsePen(const CPen& pen) {
        if (Changed(pen_, pen)) Replace(penSlot_, kPenA, kPenB, [&](auto s) { CreatePen(s, pen); });
    }
    void UseBrush(const CBrush& brush) {
        if (Changed(brush_, brush))
            Replace(brushSlot_, kBrushA, kBrushB, [&](auto s) { CreateBrush(s, brush); });
    }
    void UseFont(const CFont& font) {
        if (Changed(font_, font))
            Replace(fontSlot_, kFontA, kFontB, [&](auto s) { CreateFont(s, font); });
    }

    void UseState(const DrawState& s) {
        // These attributes are brought up to date for every call. Pen, brush, font and stretch
        // mode are left to the drawing methods that need them, so a call does not create objects
        // it has no use for.
        if (Changed(bkMode_, s.bkMode)) Simple(EMR_SETBKMODE, static_cast<std::uint32_t>(s.bkMode));
        if (Changed(rop2_, s.rop2)) Simple(EMR_SETROP2, static_cast<std::uint32_t>(s.rop2));
        if (Changed(polyFill_, s.polyFillMode))
            Simple(EMR_SETPOLYFILLMODE, static_cast<std::uint32_t>(s.polyFillMode));
        if (Changed(textColor_, s.textColor)) Simple(EMR_SETTEXTCOLOR, s.textColor);
        if (Changed(bkColor_, s.bkColor)) Simple(EMR_SETBKCOLOR, s.bkColor);
        if (Changed(brushOrg_, s.brushOrg)) {
            Begin(EMR_SETBRUSHORGEX);
            out_.Point(s.brushOrg);
            End();
        }
        UseClip(s.clip);
    }

    void UseClip(const std::shared_ptr<const Region>& clip) {
        // A null clip is a real value, the whole device, so clipKnown_ is needed to tell it from
        // "nothing written yet". Equal pointers settle the comparison early; otherwise the regions
        // are compared by content.
        bool same = clipKnown_ && (clip == clip_ || (clip && clip_ && *clip == *clip_));
        clipKnown_ = true;
        clip_ = clip;
        if (same) return;
        // Without a clip the record carries no region data. In copy mode that puts the default
        // clipping back, which undoes a clip set by an earlier record.
        std::vector<std::uint8_t> data = clip ? RegionData(*clip) : std::vector<std::uint8_t>();
        Begin(EMR_EXTSELECTCLIPRGN);
        out_.U32(static_cast<std::uint32_t>(data.size()));
        out_.U32(kRgnCopy);
        out_.Append(data);
        End();
    }

    // Drawing records.
    void Draw(const DrawCall& c) {
        UseState(c.state);
        switch (c.op) {
        case DrawCall::Op::Polyline:
        case DrawCall::Op::Polygon:
            Poly(c);
            break;
        case DrawCall::Op::Rectangle:
        case DrawCall::Op::Ellipse:
        case DrawCall::Op::RoundRect:
        case DrawCall::Op::Arc:
        case DrawCall::Op::Pie:
        case DrawCall::Op::Chord:
            Shape(c);
            break;
        case DrawCall::Op::FillRegion:
        case DrawCall::Op::InvertRegion:
            RegionCall(c);
            break;
        case DrawCall::Op::PatBlt:
            PatBlt(c);
            break;
        case DrawCall::Op::StretchBlt:
            StretchBlt(c);
            break;
        case DrawCall::Op::SetPixel:
            Begin(EMR_SETPIXELV);
            out_.Point(c.points.at(0));
            out_.U32(c.color);
            End();
            break;
        case DrawCall::Op::Text:
            Text(c);
            break;
        }
    }

    void Poly(const DrawCall& c) {
        UsePen(c.state.pen);
        bool polygon = c.op == DrawCall::Op::Polygon;
        if (polygon) UseBrush(c.state.brush);
        Begin(polygon ? EMR_POLYGON : EMR_POLYLINE);
        out_.Rect(Inclusive(c.Bounds(measure_)));
        out_.U32(static_cast<std::uint32_t>(c.points.size()));
        for (CPoint p : c.points)
            out_.Point(p);
        End();
    }

    void Shape(const DrawCall& c) {
        UsePen(c.state.pen);
        // An arc is an open line with no inside, so it needs the pen alone.
        if (c.op != DrawCall::Op::Arc) UseBrush(c.state.brush);
        static constexpr std::pair<DrawCall::Op, RecordType> types[] = {
            {DrawCall::Op::Rectangle, EMR_RECTANGLE},
            {DrawCall::Op::Ellipse, EMR_ELLIPSE},
            {DrawCall::Op::RoundRect, EMR_ROUNDRECT},
            {DrawCall::Op::Arc, EMR_ARC},
            {DrawCall::Op::Pie, EMR_PIE},
            {DrawCall::Op::Chord, EMR_CHORD}};
        // Draw sends only the six operations of the table here, so the loop always replaces this
        // starting value.
        RecordType type = EMR_RECTANGLE;
        for (auto [op, t] : types)
            if (op == c.op) type = t;
        Begin(type);
        out_.Rect(c.rect);
        if (c.op == DrawCall::Op::RoundRect) out_.Size(c.size);
        // The three arc kinds add the two points that fix where the curve starts and ends. at()
        // throws when the call has fewer than two.
        if (type == EMR_ARC || type == EMR_PIE || type == EMR_CHORD) {
            out_.Point(c.points.at(0));
            out_.Point(c.points.at(1));
        }
        End();
    }

    void RegionCall(const DrawCall& c) {
        // Calls without a region, or fills without a brush, leave before Begin, so no half-written
        // record stays in the buffer.
        if (!c.region) return;
        std::vector<std::uint8_t> data = RegionData(*c.region);
        bool fill = c.op == DrawCall::Op::FillRegion;
        if (fill) {
            if (!c.brush) return;
            // The fill record names its brush by slot, so this brush is never selected. The brush
            // in force and the memory of it in brush_ stay valid.
            CreateBrush(kFillBrush, *c.brush);
        }
        Begin(fill ? EMR_FILLRGN : EMR_INVERTRGN);
        out_.Rect(Inclusive(c.Bounds(measure_)));
        out_.U32(static_cast<std::uint32_t>(data.size()));
        if (fill) out_.U32(kFillBrush);
        out_.Append(data);
        End();
        if (fill) Delete(kFillBrush);
    }

    // A blit with the brush alone: GDI records it as a bit-block transfer without a source.
    void PatBlt(const DrawCall& c) {
        // With no source picture the raster operation works on the selected brush, so the brush
        // has to be in force before the record.
        UseBrush(c.state.brush);
        Begin(EMR_BITBLT);
        out_.Rect(Inclusive(c.Bounds(measure_)));
        out_.Point(c.rect.TopLeft());
        out_.Size({c.rect.Width(), c.rect.Height()});
        out_.U32(c.rop);
        out_.Point({0, 0});
        for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) // the identity transform
            out_.F32(f);
        for (int i = 0; i < 6; ++i) // background colour, usage, no bitmap
            out_.U32(0);
        End();
    }

    void StretchBlt(const DrawCall& c) {
        if (!c.image) return;
        // Mirroring and monochrome colours are resolved in this copy, which is why the source
        // below starts at (0, 0) and has the picture's full width and height.
        Image picture = SourcePicture(*c.image, c.srcRect, c.state);
        std::vector<std::uint8_t> dib = EncodeDib(picture);
        if (dib.empty()) return;
        if (Changed(stretchMode_, c.state.stretchMode))
            Simple(EMR_SETSTRETCHBLTMODE, static_cast<std::uint32_t>(c.state.stretchMode));
        // Bytes before the bitmap: type and size 8, bounds 16, two points and the source size 24,
        // six numbers 24 and the destination size 8. A field added or removed has to change this
        // number too.
        constexpr std::uint32_t fixed = 80;
        Begin(EMR_STRETCHDIBITS);
        out_.Rect(Inclusive(c.Bounds(measure_)));
        out_.Point(c.rect.TopLeft());
        out_.Point({0, 0});
        out_.Size({picture.width, picture.height});
        out_.U32(fixed);
        out_.U32(kDibHeaderSize);
        out_.U32(fixed + kDibHeaderSize);
        out_.U32(static_cast<std::uint32_t>(dib.size() - kDibHeaderSize));
        out_.U32(kDibRgbColors);
        out_.U32(c.rop);
        // Taken as plain differences, so a destination whose right lies left of its left gives a
        // negative width.
        out_.Size({c.rect.right - c.rect.left, c.rect.bottom - c.rect.top});
        out_.Append(dib);
        End();
    }

    // Advances of each character, so a reader places them as the text was laid out.
    std::vector<int> Advances(const std::u16string& text, const LOGFONT& font) const {
        auto width = [&](std::size_t n) {
            std::u16string_view part(text.data(), n);
            return measure_ ? measure_->TextExtent(part, font).cx : FixedTextExtent(part, font).cx;
        };
        std::vector<int> out;
        int before = 0;
        for (std::size_t i = 1; i <= text.size(); ++i) {
            // Each advance is the difference between the widths of two growing prefixes, so the
            // advances add up to the width of the whole text. Prefix widths of 7, 12 and 20 give
            // 7, 5 and 8.
            int after = width(i);
            out.push_back(after - before);
            before = after;
        }
        return out;
    }

    void Text(const DrawCall& c) {
        // Checked before UseFont, so an empty text does not select a font either.
        if (c.text.empty()) return;
        UseFont(c.state.font);
        const std::u16string& text = c.text;
        std::uint32_t chars = static_cast<std::uint32_t>(text.size());
        // Bytes before the string: type and size 8, bounds 16, mode and the two scales 12, the
        // reference point 8, count, string offset and options 12, the rectangle 16 and the offset
        // of the advances 4.
        constexpr std::uint32_t fixed = 76;
        // The string's bytes rounded up to a multiple of four: 3 characters take 6 bytes, rounded
        // to 8, so the advances start at 84. Pad4 below adds the same filling, since records start
        // on multiples of four and 76 is one as well.
        std::uint32_t stringBytes = (chars * 2 + 3) & ~3u;
        Begin(EMR_EXTTEXTOUTW);
        out_.Rect(Inclusive(c.Bounds(measure_)));
        out_.U32(kGraphicsModeCompatible);
        out_.F32(static_cast<float>(MmX()));
        out_.F32(static_cast<float>(MmY()));
        out_.Point(c.points.at(0));
        out_.U32(chars);
        out_.U32(fixed);
        out_.U32(0); // no options: the background mode decides about the cell's background
        out_.Rect(CRect(0, 0, -1, -1));
        out_.U32(fixed + stringBytes);
        for (char16_t ch : text)
            out_.U16(ch);
        out_.Pad4();
        // One advance for each UTF-16 unit, matching the count written above.
        for (int dx : Advances(text, c.state.font.Log()))
            out_.I32(dx);
        End();
    }

    // Only referred to, so the metafile has to outlive the builder.
    const Metafile& metafile_;
    // May be null; Advances then falls back on FixedTextExtent.
    const DrawDevice* measure_;
    Bytes out_;
    std::size_t start_ = 0;
    std::uint32_t records_ = 0;
    std::uint32_t penSlot_ = 0, brushSlot_ = 0, fontSlot_ = 0;
    std::optional<CPen> pen_;
    std::optional<CBrush> brush_;
    std::optional<CFont> font_;
    std::optional<int> bkMode_, rop2_, polyFill_, stretchMode_;
    std::optional<COLORREF> textColor_, bkColor_;
    std::optional<CPoint> brushOrg_;
    bool clipKnown_ = false;
    std::shared_ptr<const Region> clip_;
};

} // namespace

std::vector<std::uint8_t> EncodeEmf(const Metafile& metafile, const DrawDevice* measure) {
    return EmfBuilder(metafile, measure).Build();
}

} // namespace platform
