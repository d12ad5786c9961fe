/*
 * Keeps an image as a normalised header block (40 bytes plus colour table) and separate pixel
 * rows, and places it in world coordinates through a graph space. Files, packed DIBs and resources
 * are checked and stripped to that form, after which the pixel size sets the far corner. For
 * drawing, the device bitmap ddb_ is made from the two blocks when needed. AttachPort and
 * DetachPort bracket drawing into the image: the first selects a device bitmap into a memory DC,
 * the second reads the result back. In monochrome images the colour table follows the pen and
 * brush.
 */
#include "graphics/TGBitmap.h"

#include "graphics/TDibHeader.h"
#include "graphics/TGPalette.h"
#include "graphics/TPXGDevice.h"
#include "graphics/TPXGPort.h"
#include "graphics/TPicture.h"

#include "base/replacefile.h"
#include "base/text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>

namespace pxg {

namespace {

// Bytes ahead of the header block in a BMP file: type, file size, two reserved words and the
// offset of the pixels.
constexpr std::size_t fileHeaderSize = 14;
// A BMP larger than this is not an image anybody pastes into a decision model.
constexpr int64_t maxFileBytes = int64_t{512} << 20;

// Does not check the range; callers make sure that the bytes exist.
uint16_t get16(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

uint32_t get32(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The header block this library keeps (a 40-byte BITMAPINFOHEADER and the colour table) made
// from the header an image arrived with, which may be one of the longer later kinds. Empty when
// the header does not describe an image of a kind handled here.
std::vector<uint8_t> normalisedHeader(std::span<const uint8_t> block, TDibHeader& h) {
    // The header's own size is checked against the block before it is used to locate the colour
    // table.
    if (!h.read(block) || h.headerSize < TDibHeader::size || h.headerSize > block.size() ||
        !h.isPlainRgb())
        return {};
    const int64_t table = h.colorTableBytes();
    if (table < 0 ||
        static_cast<int64_t>(h.headerSize) + table > static_cast<int64_t>(block.size()))
        return {};
    // A 124-byte header with 256 colours takes 1148 bytes in the block and comes out as 40 + 1024
    // = 1064.
    std::vector<uint8_t> header(TDibHeader::size + static_cast<std::size_t>(table));
    // Has to be noted before headerSize is overwritten; from here on h describes the shortened
    // header, so a caller needing the original size must read it from its own data.
    const auto tableAt = static_cast<std::ptrdiff_t>(h.headerSize);
    h.headerSize = TDibHeader::size;
    h.write(header);
    std::copy_n(block.begin() + tableAt, static_cast<std::size_t>(table),
                header.begin() + TDibHeader::size);
    return header;
}

// Bytes of the pixel rows of a plain header, or -1 when they exceed what one image may hold.
int64_t pixelBytes(const TDibHeader& h) {
    // The limit matches Size, which reports the byte count as an int32_t.
    const int64_t size = h.stride() * h.height;
    return size < 0 || size > std::numeric_limits<int32_t>::max() ? -1 : size;
}

// An empty result can mean an empty file or a failure, so ok tells them apart. The size limit is
// applied before the buffer is allocated.
std::vector<uint8_t> readFile(const char16_t* path, bool& ok) {
    ok = false;
    std::ifstream in(base::toUtf8(path), std::ios::binary);
    if (!in) return {};
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || size > maxFileBytes) return {};
    in.seekg(0, std::ios::beg);
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return {};
    ok = true;
    return bytes;
}

} // namespace

TMavBitmap::TMavBitmap(int32_t left, int32_t top, int32_t right, int32_t bottom, TToolConstruct)
    : TGraphic(left, top, right, bottom),
      space_(std::make_unique<TGraphSpace>(nullptr, nullptr, 5, 1)) {}

TMavBitmap::~TMavBitmap() = default;

void TMavBitmap::GetBoundsRect(TMathRect* out) const {
    if (!out) return;
    TMathRect b(origin_.x, origin_.y, corner_.x, corner_.y);
    // The corners may be stored in either order, so a normalised copy is used and the stored ones
    // stay as they are. A clip rectangle narrows the result to the intersection.
    b.Normalize();
    out->SetBounds(b.Left(), b.Top(), b.Right(), b.Bottom());
    if (clip_) clip_->Intersect(&b, out);
}

void TMavBitmap::Offset(const TGPoint* delta) {
    if (!delta) return;
    TMathRect::Offset(delta);
    if (clip_) clip_->Offset(delta);
}

void TMavBitmap::Scale(int32_t xPercent, int32_t yPercent) {
    // Scaling the corners also moves the origin, so it is put back at the end. At 200 percent (10,
    // 10) to (30, 20) becomes (20, 20) to (60, 40), then returns to (10, 10) with its doubled
    // size.
    const TGPoint keep = origin_;
    origin_.Scale(xPercent, yPercent);
    corner_.Scale(xPercent, yPercent);
    if (clip_) {
        TGPoint at = clip_->Origin();
        at.Scale(xPercent, yPercent);
        clip_->PositionAt(&at);
        clip_->Scale(xPercent, yPercent);
    }
    PositionAt(&keep);
}

void TMavBitmap::GetBoundsRegion(TGRegion* region) const {
    if (!region) return;
    TMathRect b;
    GetBoundsRect(&b);
    region->Add(new TRectangle(b.Left(), b.Top(), b.Right(), b.Bottom(), 1, nullptr));
}

void TMavBitmap::Draw(TPXGPort* port) {
    if (!port) return;
    port->SetPen(GetPen());
    port->SetBrush(GetBrush());
    // The port draws TGBitmap objects; another subclass that keeps this method sets the pen and
    // brush but draws no image.
    if (auto* bitmap = dynamic_cast<TGBitmap*>(this)) port->DrawBitmap(bitmap);
}

void TMavBitmap::CopyFrom(const TMavBitmap* other) {
    if (!other || other == this) return;
    TGraphic::CopyFrom(other);
    SetClipRect(other->clip_.get());
    SetSpace(other->space_.get());
    colorFlag = other->colorFlag;
    pixelWidth = other->pixelWidth;
    pixelHeight = other->pixelHeight;
}

void TMavBitmap::CalcDimensions() {
    TGPoint p(Width(), Height());
    space_->WorldToScreen(&p, &p);
    pixelWidth = p.x;
    pixelHeight = p.y;
}

void TMavBitmap::SetSpace(const TGraphSpace* space) {
    // Ignoring null keeps space_ filled from construction on, which CalcDimensions and
    // takeExtentFromPixels rely on.
    if (space && space != space_.get()) space_.reset(space->Copy());
}

void TMavBitmap::SetClipRect(const TMathRect* r) {
    clip_.reset(r ? new TMathRect(*r) : nullptr);
}

void TMavBitmap::GetDisplayRect(TMathRect* out) {
    if (!out) return;
    GetBoundsRect(out);
    out->ConvertToDisplay(space_.get());
}

TGBitmap::TGBitmap(int32_t left, int32_t top, int32_t right, int32_t bottom, TToolConstruct mode)
    : TMavBitmap(left, top, right, bottom, mode) {
    colorFlag = 1;
}

TGBitmap::~TGBitmap() {
    FreeDDB();
}

TGBitmap* TGBitmap::Copy() const {
    auto* copy = new TGBitmap(0, 0, 0, 0, 1);
    copy->CopyFrom(this);
    return copy;
}

void TGBitmap::CopyFrom(const TGBitmap* other) {
    if (!other || other == this) return;
    TMavBitmap::CopyFrom(other);
    bitsPixel = other->bitsPixel;
    bits_ = other->bits_;
    // A header without pixels is no image, so it is not copied. The device bitmap is not copied
    // either: both destructors would delete the same handle.
    header_ = bits_.empty() ? std::vector<uint8_t>() : other->header_;
}

void TGBitmap::SetPen(const TGPen* pen) {
    TMavBitmap::SetPen(pen);
    // A monochrome image shows the pen and brush colours through its colour table, which must be
    // rewritten when either changes.
    if (colorFlag == 0) SetMonoColors();
}

void TGBitmap::SetBrush(const TGBrush* brush) {
    TMavBitmap::SetBrush(brush);
    if (colorFlag == 0) SetMonoColors();
}

void TGBitmap::Draw(TPXGPort* port) {
    if (!port || !port->ShouldDraw(this)) return;
    if (!GetClipRect()) {
        TMavBitmap::Draw(port);
        return;
    }
    TMathRect saved;
    // Clipping works by letting the clip rectangle stand in for the port's update rectangle; the
    // saved one must be restored or later graphics would be clipped too.
    port->GetUpdateRect(&saved);
    port->SetUpdateRect(GetClipRect());
    TMavBitmap::Draw(port);
    port->SetUpdateRect(&saved);
}

// Clips as Draw does, but skips the ShouldDraw test and does not set the port's pen and brush.
void TGBitmap::FastDraw(TPXGPort* port) {
    if (!port) return;
    if (!GetClipRect()) {
        port->DrawBitmap(this);
        return;
    }
    TMathRect saved;
    port->GetUpdateRect(&saved);
    port->SetUpdateRect(GetClipRect());
    port->DrawBitmap(this);
    port->SetUpdateRect(&saved);
}

bool TGBitmap::AsBitmap(TPXGPort* port, int32_t colour, TGBitmap* bitmap) {
    if (!bitmap) return false;
    if ((colour != 0) == (colorFlag != 0)) {
        bitmap->CopyFrom(this);
        return true;
    }
    return TGraphic::AsBitmap(port, colorFlag, bitmap);
}

TBitmapHandle TGBitmap::AsDDB(TDCHandle dc) {
    if (!HasImage()) {
        FreeDDB();
        return nullptr;
    }
    // The cached device bitmap is reused unless temporaryDDB asks for a new one. The handle
    // remains this object's property and is valid until the next FreeDDB, so callers must not
    // delete it.
    if (temporaryDDB || !ddb_) {
        FreeDDB();
        ddb_ = PXGDevice().CreateDIBitmap(dc, header_, bits_);
    }
    return ddb_;
}

// Gives bytes, not entries: 8 bits per pixel with no explicit count give 4 << 8 = 1024. The
// pointer must lead to at least 40 readable bytes, as no length is passed.
int32_t TGBitmap::ColorTableSize(const uint8_t* header) const {
    if (!header) return 0;
    TDibHeader h;
    h.read(std::span<const uint8_t>(header, TDibHeader::size));
    if (h.bitsPixel == 24) return 0;
    if (h.colorsUsed != 0)
        return static_cast<int32_t>(std::min<int64_t>(4 * int64_t{h.colorsUsed}, INT32_MAX));
    return h.bitsPixel <= 8 ? 4 << h.bitsPixel : 0;
}

void TGBitmap::FreeDDB() {
    if (ddb_) PXGDevice().DeleteBitmap(ddb_);
    // Clearing the handle makes a repeated call harmless.
    ddb_ = nullptr;
}

uint8_t* TGBitmap::GetHBits() {
    return bits_.empty() ? nullptr : bits_.data();
}

void TGBitmap::GetPalette(TGPalette* palette) const {
    if (!palette || header_.size() < TDibHeader::size) return;
    // The announced table is cut to what the header block really holds.
    const std::size_t table =
        std::min<std::size_t>(static_cast<std::size_t>(ColorTableSize(header_.data())),
                              header_.size() - TDibHeader::size);
    // Table entries are stored as blue, green, red and a spare byte, so the colour is built from
    // them in reverse.
    for (std::size_t at = TDibHeader::size; at + 4 <= TDibHeader::size + table; at += 4)
        palette->insert(new TGColor(header_[at + 2], header_[at + 1], header_[at]));
}

void TGBitmap::ParseDIBInfo(const uint8_t* header) {
    if (!header) return;
    TDibHeader h;
    h.read(std::span<const uint8_t>(header, TDibHeader::size));
    pixelWidth = h.width;
    pixelHeight = h.height;
    bitsPixel = h.bitsPixel;
    colorFlag = bitsPixel > 1 ? 1 : 0;
}

void TGBitmap::ParseDDBInfo(const TDeviceBitmapInfo& info) {
    pixelWidth = info.width;
    pixelHeight = info.height;
    // A device bitmap may spread its depth over planes: 1 bit per pixel in 4 planes counts as 4
    // bits, while 1 bit in 1 plane stays monochrome.
    bitsPixel = info.bitsPixel == 1 ? info.planes : info.bitsPixel;
    colorFlag = bitsPixel > 1 ? 1 : 0;
}

void TGBitmap::SetDIBInfo() {
    if (header_.size() < TDibHeader::size) return;
    TDibHeader h;
    h.width = pixelWidth;
    h.height = pixelHeight;
    h.bitsPixel = bitsPixel;
    h.colorsUsed = bitsPixel == 1 ? 2 : 0;
    // The header is written twice because Size reads the compression field from header_. This
    // first write sets it to 0, so that Size computes from the dimensions; the second stores the
    // resulting imageSize.
    h.write(header_);
    h.imageSize = static_cast<uint32_t>(Size());
    h.write(header_);
}

int32_t TGBitmap::Size() const {
    if (header_.size() < TDibHeader::size) return 0;
    TDibHeader h;
    h.read(header_);
    if (h.compression != 0) return static_cast<int32_t>(std::min<uint32_t>(h.imageSize, INT32_MAX));
    // Rows are padded to 32 bits: 100 pixels of 1 bit need 4 words, so 10 rows take 160 bytes.
    // Negative results become 0 and large ones stop at INT32_MAX.
    const int64_t size = (int64_t{bitsPixel} * pixelWidth + 31) / 32 * pixelHeight * 4;
    return static_cast<int32_t>(std::clamp<int64_t>(size, 0, INT32_MAX));
}

bool TGBitmap::SaveBitmapFile(const char16_t* path) const {
    if (header_.empty() || bits_.empty() || !path) return false;
    const std::size_t pixels = std::min(bits_.size(), static_cast<std::size_t>(Size()));
    std::vector<uint8_t> head;
    put16(head, fileType);
    put32(head, static_cast<uint32_t>(fileHeaderSize + header_.size() + bits_.size()));
    put16(head, 0);
    put16(head, 0);
    // This field lands at byte 10, where LoadBitmapFile looks for the pixels. A monochrome image
    // with two colours gives 14 + 48 = 62.
    put32(head, static_cast<uint32_t>(fileHeaderSize + header_.size()));
    // A new file beside the old one replaces it only once it is complete.
    base::replacefile out(path);
    std::FILE* f = out.file();
    if (!f) return false;
    bool written = std::fwrite(head.data(), 1, head.size(), f) == head.size() &&
                   std::fwrite(header_.data(), 1, header_.size(), f) == header_.size() &&
                   std::fwrite(bits_.data(), 1, pixels, f) == pixels;
    return written && out.commit();
}

void TGBitmap::releaseImage() {
    header_.clear();
    bits_.clear();
}

// Call it after the pixel size has been parsed. The space is set first because it converts that
// size to world units; the origin stays and the far corner moves, held within 32 bits.
void TGBitmap::takeExtentFromPixels(const TGraphSpace* space) {
    SetSpace(space);
    if (colorFlag == 0) SetMonoColors();
    TGPoint extent(pixelWidth, pixelHeight);
    GetSpace()->ScreenToWorld(&extent, &extent);
    corner_.SetXY(sat32(int64_t{origin_.x} + extent.x), sat32(int64_t{origin_.y} + extent.y));
}

bool TGBitmap::LoadBitmapFile(const char16_t* path, const TGraphSpace* space) {
    if (!path) return false;
    // The old image goes before the file is read, so a failed load leaves the bitmap without an
    // image.
    releaseImage();
    bool ok = false;
    const std::vector<uint8_t> file = readFile(path, ok);
    if (!ok || file.size() < fileHeaderSize || get16(file, 0) != fileType) return false;
    const uint32_t offset = get32(file, 10);
    // The pixels cannot start before byte 54, the end of the two smallest headers, nor beyond the
    // end of the file.
    if (offset < fileHeaderSize + TDibHeader::size || offset > file.size()) return false;
    const std::span<const uint8_t> all(file);
    TDibHeader h;
    // The block ends where the pixels begin, so a colour table that would run into them is
    // rejected.
    std::vector<uint8_t> header =
        normalisedHeader(all.subspan(fileHeaderSize, offset - fileHeaderSize), h);
    const int64_t size = header.empty() ? -1 : pixelBytes(h);
    if (size < 0 || size > static_cast<int64_t>(file.size() - offset)) return false;
    header_ = std::move(header);
    ParseDIBInfo(header_.data());
    bits_.assign(file.begin() + offset, file.begin() + offset + static_cast<std::ptrdiff_t>(size));
    takeExtentFromPixels(space);
    return true;
}

bool TGBitmap::LoadPackedDIB(std::span<const uint8_t> dib, const TGraphSpace* space) {
    releaseImage();
    TDibHeader h;
    std::vector<uint8_t> header = normalisedHeader(dib, h);
    if (header.empty()) return false;
    // In a packed DIB the pixels follow the colour table directly. The original header size is
    // read from dib again because h now says 40: for a 124-byte header and 256 colours this is 124
    // + 1064 - 40 = 1148.
    const std::size_t pixelsAt = get32(dib, 0) + header.size() - TDibHeader::size;
    const int64_t size = pixelBytes(h);
    if (size < 0 || pixelsAt > dib.size() || size > static_cast<int64_t>(dib.size() - pixelsAt))
        return false;
    header_ = std::move(header);
    ParseDIBInfo(header_.data());
    bits_.assign(dib.begin() + static_cast<std::ptrdiff_t>(pixelsAt),
                 dib.begin() +
                     static_cast<std::ptrdiff_t>(pixelsAt + static_cast<std::size_t>(size)));
    takeExtentFromPixels(space);
    return true;
}

bool TGBitmap::LoadBitmapResource(uint16_t id, const TGraphSpace* space, TInstanceHandle instance) {
    const std::span<const uint8_t> dib =
        PXGDevice().FindBitmapResource(instance, TResourceId::fromId(id));
    // A resource that is not found returns false before LoadPackedDIB can release the current
    // image.
    return !dib.empty() && LoadPackedDIB(dib, space);
}

bool TGBitmap::LoadBitmapResource(const char16_t* name, const TGraphSpace* space,
                                  TInstanceHandle instance) {
    if (!name) return false;
    const std::span<const uint8_t> dib =
        PXGDevice().FindBitmapResource(instance, TResourceId::fromName(name));
    return !dib.empty() && LoadPackedDIB(dib, space);
}

// Prepares a memory DC for drawing into the bitmap: over the existing image if there is one,
// otherwise on a white surface sized from the world extent. The DC can come back with no bitmap
// selected if creating one failed. DetachPort must follow, to read the drawing back and free the
// DC.
TDCHandle TGBitmap::AttachPort() {
    TPXGDevice& device = PXGDevice();
    CalcDimensions();
    TDCHandle dc = device.CreateMemoryDC();
    if (!dc) return nullptr;
    if (!header_.empty()) {
        FreeDDB();
        AsDDB(colorFlag ? nullptr : dc);
        saved_ = ddb_ ? device.SelectBitmap(dc, ddb_) : nullptr;
        return dc;
    }
    // Under GDI a new memory DC holds a monochrome bitmap, so a bitmap compatible with it is
    // monochrome too; a colour bitmap passes null instead.
    ddb_ = device.CreateCompatibleBitmap(colorFlag ? nullptr : dc, pixelWidth, pixelHeight);
    if (!ddb_) return dc;
    TDeviceBitmapInfo info;
    // The device chooses the real depth, and GetDIB later sizes its buffers from it.
    if (device.GetBitmapInfo(ddb_, info)) ParseDDBInfo(info);
    saved_ = device.SelectBitmap(dc, ddb_);
    device.FillWhite(dc, pixelWidth, pixelHeight);
    return dc;
}

void TGBitmap::DetachPort(TDCHandle dc) {
    TPXGDevice& device = PXGDevice();
    if (!dc) return;
    // The bitmap must be out of the DC before GetDIB, since GDI does not allow reading the bits of
    // a selected bitmap. Its pixels are then copied before FreeDDB deletes it.
    if (saved_) device.SelectBitmap(dc, saved_);
    saved_ = nullptr;
    GetDIB(dc);
    device.DeleteDC(dc);
    FreeDDB();
}

void TGBitmap::GetDIB(TDCHandle dc) {
    const bool indexed = bitsPixel == 1 || bitsPixel == 4 || bitsPixel == 8;
    // The block needs its full length before SetDIBInfo, which does nothing on one shorter than 40
    // bytes. Indexed depths get room for a full table: 4 bits add 4 << 4 = 64 bytes.
    header_.assign(TDibHeader::size + (indexed ? std::size_t{4} << bitsPixel : 0), 0);
    SetDIBInfo();
    const int32_t size = Size();
    bits_.assign(static_cast<std::size_t>(size), 0);
    // When the device cannot deliver the pixels, header and bits are both dropped, so no
    // half-filled image remains.
    if (!ddb_ || bits_.empty() || !PXGDevice().GetDIBits(dc, ddb_, pixelHeight, bits_, header_)) {
        releaseImage();
        return;
    }
    ParseDIBInfo(header_.data());
    if (colorFlag == 0) SetMonoColors();
}

void TGBitmap::ConvertClipDDB(TBitmapHandle bitmap, const TGraphSpace* space) {
    if (!bitmap) return;
    TPXGDevice& device = PXGDevice();
    TDeviceBitmapInfo info;
    if (!device.GetBitmapInfo(bitmap, info)) return;
    ParseDDBInfo(info);
    // Deletes this object's own device bitmap before the member is lent to the caller's handle.
    FreeDDB();
    TDCHandle screen = device.GetScreenDC();
    ddb_ = bitmap; // borrowed for the conversion; the caller keeps it
    GetDIB(screen);
    // Otherwise the destructor would delete the caller's bitmap.
    ddb_ = nullptr;
    device.ReleaseScreenDC(screen);
    takeExtentFromPixels(space);
}

void TGBitmap::SetMonoColors() {
    // Two table entries of 4 bytes must exist behind the 40-byte header.
    if (header_.size() < TDibHeader::size + 8) return;
    const uint32_t pen = GetPen()->GetColor()->Physical();
    const uint32_t brush = GetBrush()->GetColor()->Physical();
    uint8_t* table = header_.data() + TDibHeader::size;
    // Entry 0 takes the pen colour and entry 1 the brush colour. The colour value has red in its
    // low byte while the table starts with blue, so 0x0000FF is stored as 0, 0, 255.
    for (const auto& [entry, colour] : {std::pair{0, pen}, std::pair{1, brush}}) {
        table[4 * entry] = static_cast<uint8_t>(colour >> 16);
        table[4 * entry + 1] = static_cast<uint8_t>(colour >> 8);
        table[4 * entry + 2] = static_cast<uint8_t>(colour);
    }
}

TGBitmap* makebitmap(int32_t left, int32_t top, int32_t right, int32_t bottom,
                     TToolConstruct mode) {
    return new TGBitmap(left, top, right, bottom, mode);
}

} // namespace pxg
