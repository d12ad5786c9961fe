/*
 * A label's corner doubles as its measured state: setting the text or pen, or reading from a
 * stream, collapses the corner onto the origin, and IsModified takes that as a request to measure.
 * CalcCorner then builds a TLabelMeasure from the label's pen, the space and the port, asks the
 * device for the text's extent and hands it to FixSize, which moves the corner and clears the
 * pen's changed flag. TAligned leaves origin and corner laid out as for left-aligned text and
 * shifts only the edges it reports, by a width kept from the last FixSize.
 */
#include "graphics/TLabel.h"

#include "graphics/TGraphSpace.h"
#include "graphics/TPXGDevice.h"
#include "graphics/TPXGPort.h"
#include "graphics/TPicture.h"
#include "graphics/pxgiostr.h"

#include <memory>

namespace pxg {

namespace {

// Stock::None is what makes the TLabelMeasure constructor ask the port for a font; symbols 1, 2
// and 6 never need one made.
TMeasureFont::Stock stockFontOf(TSymFont font) {
    if (font == 1 || font == 2) return TMeasureFont::Stock::System;
    if (font == 6) return TMeasureFont::Stock::SystemFixed;
    return TMeasureFont::Stock::None;
}

// The display context's mapping reproduces the space's.
TTextMapping mappingOf(TGraphSpace& space) {
    TTextMapping mapping;
    const TGPoint zero(0, 0);
    space.WorldToDisplay(&zero, &mapping.viewportOrigin);
    mapping.windowExtent.SetXY(space.MappingRect().Width(), space.MappingRect().Height());
    // The product is formed in 64 bits and carries the axis direction as its sign: a display
    // height of 600 with a YDir of -1 gives -600.
    mapping.viewportExtent.SetXY(sat32(int64_t{space.DisplayRect().Width()} * space.XDir()),
                                 sat32(int64_t{space.DisplayRect().Height()} * space.YDir()));
    return mapping;
}

} // namespace

TLabel::TLabel(int32_t x, int32_t y, const char16_t* text, TToolConstruct, void* model)
    : TGraphic(x, y, x, y) {
    if (text) text_ = text;
    modelObject = model;
}

TLabel::TLabel(int32_t x, int32_t y, std::u16string_view text, void* model)
    : TGraphic(x, y, x, y), text_(std::in_place, text) {
    modelObject = model;
}

void TLabel::write(pxgiostr& os) const {
    TGraphic::write(os);
    os.writeStr(TextView());
}

void TLabel::read(pxgiostr& is) {
    TGraphic::read(is);
    std::u16string text = is.readStr();
    // A failed read keeps the old text, though the corner is still collapsed below.
    if (is.good()) text_ = std::move(text);
    corner_ = origin_;
}

TLabel* TLabel::Copy() const {
    auto* copy = new TLabel(0, 0, u"", 1, nullptr);
    copy->CopyFrom(this);
    return copy;
}

void TLabel::CopyFrom(const TLabel* other) {
    if (!other || other == this) return;
    TGraphic::CopyFrom(other);
    SetText(other->GetText());
    // Must follow SetText, which collapses the corner; in the other order every copy would have to
    // be measured again.
    corner_ = other->corner_;
}

void TLabel::Scale(int32_t xPercent, int32_t yPercent) {
    TMathRect::Scale(xPercent, yPercent);
    TTextPen* pen = GetTextPen();
    // Only yPercent affects the font, and the division truncates: a height of 15 at 50 percent
    // becomes 7.
    pen->SetHeight(static_cast<uint16_t>(int64_t{yPercent} * pen->GetHeight() / 100));
}

void TLabel::SetTextPen(const TTextPen* pen) {
    replaceTextPen(pen);
    corner_ = origin_;
}

void TLabel::CalcCorner(TGraphSpace* space, TPXGPort* port) {
    if (space) TLabelMeasure(*GetTextPen(), space, port).Measure(*this);
}

// The pen is kept by address, so it must outlive this object. Without a space nothing is set up,
// no font is made, and Measure leaves labels as they are.
TLabelMeasure::TLabelMeasure(const TTextPen& pen, TGraphSpace* space, TPXGPort* port)
    : active_(space != nullptr) {
    if (!active_) return;
    font_.pen = &pen;
    font_.stock = stockFontOf(pen.GetFont());
    if (font_.stock == TMeasureFont::Stock::None && port) font_.font = port->AsPhysicalFont(&pen);
    mapping_ = mappingOf(*space);
    key_ = {true, pen.GetStyle(), pen.GetHeight(), pen.GetFont(), port, mapping_};
}

bool TLabelMeasure::Key::operator==(const Key& o) const {
    return active == o.active && style == o.style && height == o.height && font == o.font &&
           port == o.port && mapping.windowExtent == o.mapping.windowExtent &&
           mapping.viewportExtent == o.mapping.viewportExtent &&
           mapping.viewportOrigin == o.mapping.viewportOrigin;
}

TLabelMeasure::~TLabelMeasure() {
    // Only a font made by the port is held here; stock fonts leave the handle null.
    if (font_.font) PXGDevice().DeleteFont(font_.font);
}

void TLabelMeasure::Measure(TLabel& label) const {
    if (!active_) return;
    const TGPoint size = SizeOf(label.TextView());
    // FixSize is virtual, so an aligned label also records its width on this path.
    label.FixSize(&size);
}

TGPoint TLabelMeasure::SizeOf(std::u16string_view text) const {
    // Empty text is answered here without asking the device.
    if (!active_ || text.empty()) return TGPoint(0, 0);
    return PXGDevice().MeasureText(font_, mapping_, text);
}

void TLabel::Invalidate(TPXGPort* port) {
    if (port) port->InvalidateText(this, true);
}

void TLabel::Redraw(TPXGPort* port) {
    if (port) port->InvalidateText(this, false);
}

void TLabel::FastDraw(TPXGPort* port) {
    if (port) port->DrawTxt(this);
}

// A modified label is drawn even if the port would skip it, because its bounds may still be a
// single point or belong to an older look of the pen.
void TLabel::Draw(TPXGPort* port) {
    if (!port) return;
    if (!port->ShouldDraw(this) && !IsModified()) return;
    port->SetTextPen(GetTextPen());
    port->DrawTxt(this);
}

uint32_t TLabel::TextLength() const {
    return text_ ? static_cast<uint32_t>(text_->size()) : 0;
}

// The text is cut at each CR LF, so "a", CR LF, "b" gives two labels, and a trailing CR LF or an
// empty text still yields an empty label. The picture gets the pen once, ahead of its lines.
void TLabel::AsMultilineText(TPicture* picture) const {
    if (!picture) return;
    TGPoint p = origin_;
    picture->SetTextPen(GetTextPen());
    const std::u16string_view text = TextView();
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(u"\r\n", start);
        const std::u16string piece(text.substr(start, end == text.npos ? text.npos : end - start));
        auto line = std::make_unique<TLabel>(p.x, p.y, piece.c_str(), 0, nullptr);
        // The line borrows this label's pen only so that GetNextLinePos steps by the right height;
        // it then goes back to a default pen before the picture receives it.
        line->SetTextPen(GetTextPen());
        line->GetNextLinePos(&p);
        line->SetTextPen(nullptr);
        picture->Add(line.release());
        if (end == text.npos) break;
        start = end + 2;
    }
}

void TLabel::GetNextLinePos(TGPoint* p) const {
    if (!p) return;
    const int64_t h = GetTextPen()->GetHeight();
    // The line step is the pen height plus a sixth of it as spacing: height 12 at y 100 puts the
    // next line at 100 + 2 + 12 = 114.
    p->SetXY(origin_.x, sat32(origin_.y + h / 6 + h));
}

bool TLabel::IsModified() const {
    // Text that measures 0 by 0 leaves the corner on the origin, so an empty label still reports
    // modified after FixSize.
    return origin_ == corner_ || GetTextPen()->IsChanged();
}

void TLabel::SetText(const char16_t* text) {
    if (text)
        text_ = text;
    else
        text_.reset();
    corner_ = origin_;
}

// Both steps are needed before IsModified can turn false. Origin (10, 20) with size (50, 16) gives
// the corner (60, 36).
void TLabel::FixSize(const TGPoint* size) {
    if (!size) return;
    GetTextPen()->ClearChanged();
    corner_.SetXY(sat32(int64_t{origin_.x} + size->x), sat32(int64_t{origin_.y} + size->y));
}

TAligned::TAligned(int32_t x, int32_t y, const char16_t* text, TToolConstruct mode, int32_t align,
                   void* model)
    : TLabel(x, y, text, mode, model), alignment(align) {}

void TAligned::write(pxgiostr& os) const {
    TLabel::write(os);
    os << alignment << second << third;
}

void TAligned::read(pxgiostr& is) {
    TLabel::read(is);
    is >> alignment >> second >> third;
}

TAligned* TAligned::Copy() const {
    auto* copy = new TAligned(0, 0, u"", 1, alignment, nullptr);
    copy->CopyFrom(this);
    return copy;
}

void TAligned::CopyFrom(const TAligned* other) {
    if (!other || other == this) return;
    TLabel::CopyFrom(other);
    alignment = other->alignment;
    second = other->second;
    third = other->third;
    // The copied corner is only half of the measured state; without the width the copy's edges
    // would not be shifted to match.
    width_ = other->width_;
}

// For origin x 100 and width 40, taRight shifts by 40 and the text spans 60 to 100; taCenter
// shifts by 20 and it spans 80 to 120. Values other than these two count as left-aligned.
int32_t TAligned::leftShift() const {
    switch (alignment) {
    case taRight:
        return width_;
    case taCenter:
        return width_ / 2;
    default:
        return 0;
    }
}

int32_t TAligned::Left() const {
    return sat32(int64_t{origin_.x} - leftShift());
}

int32_t TAligned::Right() const {
    switch (alignment) {
    case taRight:
        return origin_.x;
    case taCenter:
        return sat32(int64_t{origin_.x} + width_ / 2);
    default:
        return corner_.x;
    }
}

void TAligned::GetBoundsRect(TMathRect* out) const {
    if (!out) return;
    const int64_t shift = leftShift();
    out->SetBounds(sat32(origin_.x - shift), origin_.y, sat32(corner_.x - shift), corner_.y);
    out->Normalize();
}

void TAligned::GetBoundsRegion(TGRegion* region) const {
    if (!region) return;
    auto* copy = new TGraphic(0, 0, 0, 0);
    // The qualified call copies just the graphic part into a plain TGraphic, whose bounds are then
    // replaced by the shifted ones, since the region should cover where the text appears.
    copy->TGraphic::CopyFrom(this);
    const int64_t shift = leftShift();
    copy->SetBounds(sat32(origin_.x - shift), origin_.y, sat32(corner_.x - shift), corner_.y);
    region->Add(copy);
}

void TAligned::Draw(TPXGPort* port) {
    if (!port) return;
    if (!port->ShouldDraw(this) && !IsModified()) return;
    port->SetTextPen(GetTextPen());
    port->DrawAligned(this);
}

void TAligned::FixSize(const TGPoint* size) {
    // A refused size changes nothing, so a label that was waiting to be measured goes on waiting.
    if (!size || size->x < 0 || size->y < 0) return;
    TLabel::FixSize(size);
    // Taken from the corner after sat32, so the width agrees with the stored points even at the
    // end of the coordinate range.
    width_ = sat32(int64_t{corner_.x} - origin_.x);
    second = 0;
}

TLabel* makelabel(int32_t x, int32_t y, const char16_t* text, TToolConstruct mode, void* model) {
    return new TLabel(x, y, text, mode, model);
}

// The view is stored whole, zero units included, while the pointer form above stops at the first
// one and accepts null.
TLabel* makelabel(int32_t x, int32_t y, std::u16string_view text, void* model) {
    return new TLabel(x, y, text, model);
}

TAligned* makealigned(int32_t x, int32_t y, const char16_t* text, TToolConstruct mode,
                      int32_t alignment, void* model) {
    return new TAligned(x, y, text, mode, alignment, model);
}

} // namespace pxg
