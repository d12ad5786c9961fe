/*
 * Stands in for a display with nothing but memory: bitmaps are byte rows with a colour table, and
 * text sizes come from arithmetic instead of fonts. Handles are the addresses of the device's own
 * Bitmap and DC objects, and bitmap() and dc() check them against the sets of live objects before
 * use. The device owns those objects until they are deleted or it is destroyed itself. A DC only
 * points at its selected bitmap, so deleting a bitmap must first detach it. PXGDevice hands out
 * this device unless another has been installed.
 */
#include "graphics/THeadlessDevice.h"

#include "graphics/TDibHeader.h"
#include "graphics/TGPen.h"

#include <algorithm>
#include <cstdlib>

namespace pxg {

namespace {

// Device bitmaps larger than this are refused, as a display driver would.
constexpr int64_t maxBitmapBytes = int64_t{256} << 20;
// Applies to each side, on top of the byte limit: 8192 by 8192 at 32 bits is exactly 256 MiB and
// still passes.
constexpr int32_t maxBitmapSide = 32768;

// Folds only the letters a to z; accented letters keep their case and so stay distinct.
std::u16string foldCase(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& c : folded)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return folded;
}

// Rows are padded to whole 4-byte units: 5 pixels at 24 bits are 120 bits, which take 16 bytes.
int64_t stride(int32_t width, int32_t bitsPixel) {
    return (int64_t{bitsPixel} * width + 31) / 32 * 4;
}

bool sizeOk(int32_t width, int32_t height, int32_t bitsPixel) {
    return width > 0 && height > 0 && width <= maxBitmapSide && height <= maxBitmapSide &&
           stride(width, bitsPixel) * height <= maxBitmapBytes;
}

// Pixels of the display converted to world units along one axis of the space.
// Keeps integer ids and names of resources apart.
std::u16string resourceKey(const TResourceId& name) {
    // The prefix keeps an id from meeting a name with the same character: id 65 becomes "IA", the
    // name "a" becomes "NA". Names match whatever the case of their a to z.
    if (name.isName()) return u'N' + foldCase(name.name());
    return u'I' + std::u16string(1, static_cast<char16_t>(name.id()));
}

// Keeps one extra decimal digit to round by: 17 pixels with mapping 1000 and display 300 give 566,
// then 571 / 10 = 57. A display extent of 0 leaves the pixels unscaled.
int32_t pixelsToWorld(int32_t pixels, int32_t mapping, int32_t display) {
    if (display == 0) return pixels;
    const int64_t v = int64_t{pixels} * mapping * 10 / display;
    return sat32((v + 5) / 10);
}

} // namespace

// rows holds stride times height bytes in the order they were supplied. colors may be empty or
// short; GetDIBits then fills in greys.
struct THeadlessDevice::Bitmap {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPixel = 1;
    std::vector<uint8_t> rows;
    std::vector<uint8_t> colors; // RGBQUAD entries
};

// Starts with its own one-pixel bitmap selected, so selected is never null. That pointer aims into
// the object itself, so a DC must not be copied or moved.
struct THeadlessDevice::DC {
    Bitmap stock{1, 1, 1, std::vector<uint8_t>(4, 0xFF), {}};
    Bitmap* selected = &stock;
};

THeadlessDevice::THeadlessDevice() : screen_(std::make_unique<DC>()) {}

// The screen DC is not in dcs_ and goes with its unique_ptr. Bitmaps may go first because deleting
// a DC does not follow its selected pointer.
THeadlessDevice::~THeadlessDevice() {
    for (Bitmap* b : bitmaps_)
        delete b;
    for (DC* d : dcs_)
        delete d;
}

void THeadlessDevice::GetDisplayMetrics(TGPoint& resolution, TGPoint& sizeMm) {
    resolution.SetXY(displayWidth, displayHeight);
    sizeMm.SetXY(displayWidthMm, displayHeightMm);
}

int32_t THeadlessDevice::GetSystemMetric(TSysMetric which) {
    switch (which) {
    case TSysMetric::CXHScroll:
    case TSysMetric::CYHScroll:
        return 17;
    case TSysMetric::CXIcon:
    case TSysMetric::CYIcon:
        return 32;
    }
    return 0;
}

// Ids follow the order of registration, 0xC000 first, then 0xC001. Names differing only in the
// case of a to z share one id.
uint32_t THeadlessDevice::RegisterClipboardFormat(std::u16string_view name) {
    const std::u16string key = foldCase(name);
    const auto found = formats_.find(key);
    if (found != formats_.end()) return found->second;
    const uint32_t id = 0xC000u + static_cast<uint32_t>(formats_.size());
    formats_.emplace(key, id);
    return id;
}

TGPoint THeadlessDevice::MeasureText(const TMeasureFont& font, const TTextMapping& mapping,
                                     std::u16string_view text) {
    const int32_t mapW = mapping.windowExtent.x, mapH = mapping.windowExtent.y;
    // Extents can be negative when an axis is flipped; widening before taking the absolute value
    // keeps the smallest 32-bit number from overflowing.
    const int32_t dispW = sat32(std::llabs(int64_t{mapping.viewportExtent.x}));
    const int32_t dispH = sat32(std::llabs(int64_t{mapping.viewportExtent.y}));
    const auto n = static_cast<int64_t>(text.size());
    if (font.stock != TMeasureFont::Stock::None) {
        const int32_t cy = pixelsToWorld(systemFontHeight, mapH, dispH);
        const int32_t cx = pixelsToWorld(systemFontHeight / 2, mapW, dispW);
        return TGPoint(sat32(n * cx), cy);
    }
    const int32_t penHeight = font.pen ? font.pen->GetHeight() : 0;
    // The sign of a pen height is ignored, and a missing pen or a height of 0 falls back to the
    // system font. Each UTF-16 unit is half the height wide, rounded up: height -13 with 4 units
    // measures 28 by 13.
    const int32_t cy = penHeight != 0 ? sat32(std::llabs(int64_t{penHeight}))
                                      : pixelsToWorld(systemFontHeight, mapH, dispH);
    return TGPoint(sat32(n * ((int64_t{cy} + 1) / 2)), cy);
}

void THeadlessDevice::DeleteFont(TFontHandle) {}

// The address is only looked up, not followed, so a null or deleted handle gives null. A DC's
// stock bitmap is not in the set either, which is why SelectBitmap tests for it separately.
THeadlessDevice::Bitmap* THeadlessDevice::bitmap(TBitmapHandle h) const {
    auto* b = reinterpret_cast<Bitmap*>(h);
    return bitmaps_.count(b) ? b : nullptr;
}

THeadlessDevice::DC* THeadlessDevice::dc(TDCHandle h) const {
    auto* d = reinterpret_cast<DC*>(h);
    if (d == screen_.get()) return d;
    return dcs_.count(d) ? d : nullptr;
}

TBitmapHandle THeadlessDevice::CreateDIBitmap(TDCHandle, std::span<const uint8_t> info,
                                              std::span<const uint8_t> bits) {
    TDibHeader h;
    // The header checks come before any arithmetic on its numbers: sizeOk bounds the byte count,
    // and headerSize within info keeps the subtraction for the colour table from wrapping.
    if (!h.read(info) || !h.isPlainRgb() || h.headerSize < TDibHeader::size ||
        h.headerSize > info.size() || !sizeOk(h.width, h.height, h.bitsPixel))
        return nullptr;
    const int64_t size = h.stride() * h.height;
    // Too few bits are refused, while surplus bytes are ignored. A colour table cut short by the
    // end of info is kept as far as it goes.
    if (static_cast<int64_t>(bits.size()) < size) return nullptr;
    auto* b = new Bitmap{h.width,
                         h.height,
                         h.bitsPixel,
                         std::vector<uint8_t>(bits.begin(), bits.begin() + size),
                         {}};
    const std::size_t tableAt = h.headerSize;
    const std::size_t table =
        std::min<std::size_t>(static_cast<std::size_t>(h.colorTableBytes()), info.size() - tableAt);
    b->colors.assign(info.begin() + static_cast<std::ptrdiff_t>(tableAt),
                     info.begin() + static_cast<std::ptrdiff_t>(tableAt + table));
    bitmaps_.insert(b);
    return reinterpret_cast<TBitmapHandle>(b);
}

TBitmapHandle THeadlessDevice::CreateCompatibleBitmap(TDCHandle context, int32_t width,
                                                      int32_t height) {
    DC* d = context ? dc(context) : nullptr;
    if (context && !d) return nullptr;
    // A memory DC passes on the depth of its selected bitmap, so a fresh one yields 1 bit per
    // pixel. The screen DC or a null context yields the display's depth.
    const int32_t bitsPixel = d && d != screen_.get() ? d->selected->bitsPixel : displayBitsPixel;
    if (!sizeOk(width, height, bitsPixel)) return nullptr;
    auto* b = new Bitmap{
        width,
        height,
        bitsPixel,
        std::vector<uint8_t>(static_cast<std::size_t>(stride(width, bitsPixel) * height)),
        {}};
    // Entry 0 is black and entry 1 white; as the rows start zeroed, a new monochrome bitmap is
    // black.
    if (bitsPixel == 1) b->colors = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
    bitmaps_.insert(b);
    return reinterpret_cast<TBitmapHandle>(b);
}

bool THeadlessDevice::GetBitmapInfo(TBitmapHandle handle, TDeviceBitmapInfo& info) {
    const Bitmap* b = bitmap(handle);
    if (!b) return false;
    info = {b->width, b->height, 1, static_cast<uint16_t>(b->bitsPixel)};
    return true;
}

bool THeadlessDevice::GetDIBits(TDCHandle, TBitmapHandle handle, int32_t rows,
                                std::span<uint8_t> bits, std::span<uint8_t> info) {
    const Bitmap* b = bitmap(handle);
    TDibHeader h;
    // This device converts no formats: the caller asks for the bitmap's own depth.
    if (!b || !h.read(info) || h.bitsPixel != b->bitsPixel || rows < 0) return false;
    // Copies the least of what is stored, what was asked for and what fits, so asking for more
    // rows than the bitmap has is harmless.
    const std::size_t n = std::min({b->rows.size(),
                                    static_cast<std::size_t>(stride(b->width, b->bitsPixel)) *
                                        static_cast<std::size_t>(std::min(rows, b->height)),
                                    bits.size()});
    std::copy_n(b->rows.begin(), n, bits.begin());
    if (b->bitsPixel <= 8) {
        const std::size_t entries = std::size_t{1} << b->bitsPixel;
        for (std::size_t i = 0; i < entries; ++i) {
            // Entries go right after the header, and the loop ends at the first one info has no
            // room for.
            const std::size_t at = TDibHeader::size + 4 * i;
            if (at + 4 > info.size()) break;
            // Grey ramp for entries the bitmap has no colour for: at 4 bits, entry 3 becomes 3 *
            // 255 / 15 = 51.
            uint8_t grey = static_cast<uint8_t>(i * 255 / (entries - 1));
            for (std::size_t k = 0; k < 4; ++k)
                info[at + k] = 4 * i + k < b->colors.size() ? b->colors[4 * i + k]
                                                            : (k < 3 ? grey : uint8_t{0});
        }
    }
    return true;
}

void THeadlessDevice::DeleteBitmap(TBitmapHandle handle) {
    Bitmap* b = bitmap(handle);
    if (!b) return;
    // Every DC holding the bitmap returns to its own stock bitmap, or its pointer would dangle.
    // The screen DC needs its own line because it is not in dcs_.
    for (DC* d : dcs_)
        if (d->selected == b) d->selected = &d->stock;
    if (screen_->selected == b) screen_->selected = &screen_->stock;
    bitmaps_.erase(b);
    delete b;
}

TDCHandle THeadlessDevice::CreateMemoryDC() {
    auto* d = new DC;
    dcs_.insert(d);
    return reinterpret_cast<TDCHandle>(d);
}

// The selected bitmap survives its DC and still needs DeleteBitmap; the stock bitmap goes with the
// DC. The screen DC is left alone.
void THeadlessDevice::DeleteDC(TDCHandle handle) {
    DC* d = dc(handle);
    if (!d || d == screen_.get()) return;
    dcs_.erase(d);
    delete d;
}

TBitmapHandle THeadlessDevice::SelectBitmap(TDCHandle context, TBitmapHandle handle) {
    DC* d = dc(context);
    if (!d) return nullptr;
    Bitmap* b = bitmap(handle);
    // A DC accepts its own stock bitmap, so a caller can put back the handle returned by its first
    // selection. Another DC's stock bitmap is refused.
    if (!b && reinterpret_cast<Bitmap*>(handle) == &d->stock) b = &d->stock;
    if (!b) return nullptr;
    Bitmap* previous = d->selected;
    d->selected = b;
    return reinterpret_cast<TBitmapHandle>(previous);
}

// Fills whole rows, padding included, whatever size is passed.
void THeadlessDevice::FillWhite(TDCHandle context, int32_t, int32_t) {
    DC* d = dc(context);
    if (d) std::fill(d->selected->rows.begin(), d->selected->rows.end(), uint8_t{0xFF});
}

TDCHandle THeadlessDevice::GetScreenDC() {
    return reinterpret_cast<TDCHandle>(screen_.get());
}

void THeadlessDevice::ReleaseScreenDC(TDCHandle) {}

std::span<const uint8_t> THeadlessDevice::FindBitmapResource(TInstanceHandle module,
                                                             const TResourceId& name) {
    const auto found = resources_.find({module, resourceKey(name)});
    if (found == resources_.end()) return {};
    // The span views the stored bytes, so it must not be used after AddBitmapResource replaces the
    // same entry.
    return found->second;
}

void THeadlessDevice::AddBitmapResource(TInstanceHandle module, const TResourceId& name,
                                        std::vector<uint8_t> dib) {
    resources_[{module, resourceKey(name)}] = std::move(dib);
}

namespace {

THeadlessDevice& headless() {
    static THeadlessDevice device;
    return device;
}

// Not owned: whoever installs a device keeps it alive while it is installed. Passing null to
// SetPXGDevice brings the headless one back.
TPXGDevice* installed = nullptr;

} // namespace

TPXGDevice& PXGDevice() {
    return installed ? *installed : headless();
}

void SetPXGDevice(TPXGDevice* device) {
    installed = device;
}

} // namespace pxg
