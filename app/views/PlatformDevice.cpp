/*
 * Measures text for the graphics library on a memory device of the window service, and answers its
 * questions about the display. MeasureText makes sure the measuring DC belongs to the current
 * service, looks the text up among the sizes kept for its font and mapping, and measures it when
 * it is not there. The DC, the record of its selected font and the kept sizes belong together: a
 * new window service or Forget drops them all. StartViewServices hands the library the one shared
 * device, and StopViewServices takes it back before the device lets go of its DC.
 */
#include "app/views/PlatformDevice.h"

#include <algorithm>
#include <cstdlib>

#include "app/views/LabelBox.h"
#include "app/views/MFCPort.h"
#include "app/views/PortHandles.h"
#include "graphics/TGPen.h"
#include "platform/core/CDC.h"
#include "platform/core/CWnd.h"
#include "platform/core/Clipboard.h"
#include "platform/core/Services.h"

namespace views {

namespace {

// The font of a measurement: a stock font, the port's font, or the pen's description.
CFont MeasureFont(const pxg::TMeasureFont& font) {
    if (font.stock == pxg::TMeasureFont::Stock::System) return CFont::Stock(SYSTEM_FONT);
    if (font.stock == pxg::TMeasureFont::Stock::SystemFixed) return CFont::Stock(SYSTEM_FIXED_FONT);
    LOGFONT lf;
    if (font.font) {
        lf = font.font->font;
    } else if (font.pen) {
        // Made on the first measurement with a pen and shared by the later ones.
        static const pxg::TPXGPort tables;
        lf = TextPenFont(tables, *font.pen);
    }
    CFont made;
    made.CreateFontIndirect(&lf);
    return made;
}

// Fonts and mappings whose sizes are kept, and the sizes kept in all: beyond them the least
// recently used font's sizes, or all of them, go.
constexpr std::size_t kKnownFonts = 16;
// This limit counts the sizes of all fonts together, 1048576 of them, and knownCount_ has to
// follow every insertion and removal for it to hold.
constexpr std::size_t kKnownSizes = std::size_t{1} << 20;

bool SameMapping(const pxg::TTextMapping& a, const pxg::TTextMapping& b) {
    return a.windowExtent == b.windowExtent && a.viewportExtent == b.viewportExtent &&
           a.viewportOrigin == b.viewportOrigin;
}

} // namespace

PlatformDevice::PlatformDevice() = default;
PlatformDevice::~PlatformDevice() = default;

void ViewDisplayMetrics(pxg::TGPoint& resolution, pxg::TGPoint& sizeMm) {
    // The least display of a graph space, in pixels at 96 per inch (208 x 156 mm).
    constexpr int kLeastWidth = 787, kLeastHeight = 590;
    const platform::DeviceCaps caps = platform::Windows().ScreenCaps();
    // Both sides must reach the least display; if one falls short, the millimetres are worked out
    // from the pixels for both.
    if (caps.horzRes >= kLeastWidth && caps.vertRes >= kLeastHeight) {
        resolution.SetXY(caps.horzRes, caps.vertRes);
        sizeMm.SetXY(caps.horzSizeMm, caps.vertSizeMm);
        return;
    }
    const int width = std::max(caps.horzRes, kLeastWidth);
    const int height = std::max(caps.vertRes, kLeastHeight);
    resolution.SetXY(width, height);
    // Adding 0.5 rounds to the nearest millimetre: 787 pixels give 208.2 and so 208, 590 give
    // 156.1 and so 156. A screen of 1280 x 500 is told as 1280 x 590 pixels and 339 x 156 mm.
    sizeMm.SetXY(static_cast<int>(width * 25.4 / 96 + 0.5), static_cast<int>(height * 25.4 / 96 + 0.5));
}

void PlatformDevice::GetDisplayMetrics(pxg::TGPoint& resolution, pxg::TGPoint& sizeMm) {
    ViewDisplayMetrics(resolution, sizeMm);
}

std::int32_t PlatformDevice::GetSystemMetric(pxg::TSysMetric which) {
    switch (which) {
    case pxg::TSysMetric::CYHScroll:
        return GetSystemMetrics(SM_CYHSCROLL);
    case pxg::TSysMetric::CXHScroll:
        return GetSystemMetrics(SM_CXVSCROLL);
    default:
        return THeadlessDevice::GetSystemMetric(which);
    }
}

std::uint32_t PlatformDevice::RegisterClipboardFormat(std::u16string_view name) {
    return platform::RegisterClipboardFormat(name);
}

CDC& PlatformDevice::MeasuringDC() {
    platform::WindowHost* host = &platform::Windows();
    // The new DC does not hold the font noted in selected_, and the old sizes came from another
    // device, so both are dropped with the old DC.
    if (!measuring_ || host != host_) {
        measuring_ = std::make_unique<CDC>(host->MemoryDevice(nullptr));
        host_ = host;
        selected_.reset();
        known_.clear();
        knownCount_ = 0;
    }
    return *measuring_;
}

pxg::TGPoint PlatformDevice::MeasureText(const pxg::TMeasureFont& font,
                                         const pxg::TTextMapping& mapping,
                                         std::u16string_view text) {
    MeasuringDC(); // a new window service forgets the sizes of the old one
    // Only a font the port made is known by its description; a stock font is measured.
    if (font.stock != pxg::TMeasureFont::Stock::None || !font.font)
        return Measure(font, mapping, text);
    // This reference stays good through Measure, which asks for the DC again but finds the service
    // unchanged. Renewing the DC after this point would empty known_ and leave the reference
    // dangling.
    KnownSizes& known = SizesFor(font.font->font, mapping);
    if (auto it = known.sizes.find(text); it != known.sizes.end())
        return pxg::TGPoint(it->second.first, it->second.second);
    const pxg::TGPoint size = Measure(font, mapping, text);
    // Empties the size maps but keeps the entries of known_, since known still refers to one of
    // them; the new size is then the first one counted.
    if (knownCount_ >= kKnownSizes) {
        for (KnownSizes& k : known_)
            k.sizes.clear();
        knownCount_ = 0;
    }
    known.sizes.emplace(std::u16string(text), std::pair(size.x, size.y));
    ++knownCount_;
    return size;
}

PlatformDevice::KnownSizes& PlatformDevice::SizesFor(const LOGFONT& font,
                                                     const pxg::TTextMapping& mapping) {
    auto it = std::find_if(known_.begin(), known_.end(), [&](const KnownSizes& k) {
        return SameMapping(k.mapping, mapping) && k.font == font;
    });
    if (it == known_.end()) {
        if (known_.size() >= kKnownFonts) {
            // The count is lowered while the entry still exists to tell how many sizes go with it.
            knownCount_ -= known_.back().sizes.size();
            known_.pop_back();
        }
        known_.insert(known_.begin(), KnownSizes{font, mapping, {}});
        return known_.front();
    }
    // Moves the entry found to the front and keeps the order of the rest: A, B, C with C found
    // becomes C, A, B. The back is therefore the least recently used.
    std::rotate(known_.begin(), it, it + 1);
    return known_.front();
}

pxg::TGPoint PlatformDevice::Measure(const pxg::TMeasureFont& font,
                                     const pxg::TTextMapping& mapping, std::u16string_view text) {
    CDC& dc = MeasuringDC();
    // The mode comes first because GDI ignores extents set under a fixed mapping mode. An extent
    // of 0 is replaced by 1, as GDI does not accept 0.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(mapping.windowExtent.x ? mapping.windowExtent.x : 1,
                    mapping.windowExtent.y ? mapping.windowExtent.y : 1);
    dc.SetViewportExt(mapping.viewportExtent.x ? mapping.viewportExtent.x : 1,
                      mapping.viewportExtent.y ? mapping.viewportExtent.y : 1);
    dc.SetViewportOrg(mapping.viewportOrigin.x, mapping.viewportOrigin.y);
    SelectMeasureFont(dc, font);
    const CSize extent = dc.GetTextExtent(text);
    // The size is given without sign, whichever way the mapping's axes run.
    return pxg::TGPoint(std::abs(extent.cx), std::abs(extent.cy));
}

void PlatformDevice::SelectMeasureFont(CDC& dc, const pxg::TMeasureFont& font) {
    // Labels of one look ask for an equal font one after the other: it is selected already.
    const bool portFont = font.stock == pxg::TMeasureFont::Stock::None && font.font;
    if (portFont && selected_ && *selected_ == font.font->font) return;
    dc.SelectObject(MeasureFont(font));
    // After a stock or pen font the record is emptied. Otherwise the next request for the earlier
    // port font would be taken as already selected, and its text measured in the wrong font.
    if (portFont)
        selected_ = font.font->font;
    else
        selected_.reset();
}

// Kept sizes outlive the font, because they are found by a copy of its description and not by the
// handle.
void PlatformDevice::DeleteFont(pxg::TFontHandle font) {
    delete font;
}

// The device can be used again afterwards: the next measurement finds no DC and makes one from the
// service then current.
void PlatformDevice::Forget() {
    measuring_.reset();
    host_ = nullptr;
    selected_.reset();
    known_.clear();
    knownCount_ = 0;
}

namespace {

PlatformDevice& TheDevice() {
    static PlatformDevice device;
    return device;
}

} // namespace

void StartViewServices() {
    pxg::SetPXGDevice(&TheDevice());
    LabelBox::RegisterStreamReader();
}

void StopViewServices() {
    pxg::SetPXGDevice(nullptr);
    TheDevice().Forget();
}

} // namespace views
