/*
 * Gives a world rectangle its stored look, its colours, its hit test and default ways to be
 * marked, invalidated and rendered. The colour fields are inputs only: UpdateColor turns them into
 * settings of the brush and, where the flags allow, of the pen and text pen. Geometry questions
 * start from the rectangle GetBoundsRect reports, while the hit test and inversion use the region
 * that the virtual GetBoundsRegion fills, so a subclass with its own region changes both. The base
 * Draw paints nothing; FastDraw and AsBitmap rely on a subclass to supply it.
 */
#include "graphics/TGraphic.h"

#include "graphics/TGBitmap.h"
#include "graphics/TPXGPort.h"
#include "graphics/TPicture.h"
#include "graphics/TPolymark.h"
#include "graphics/TShape.h"
#include "graphics/pxgiostr.h"

#include <algorithm>

namespace pxg {

namespace {

// The grey value of a grey level; patterned renderings use their own second grey.
int32_t greyOf(int32_t level, int32_t second, int32_t other) {
    switch (level) {
    case 0:
        return 255;
    case 1:
        return second;
    case 2:
        return 0;
    default:
        return other;
    }
}

// Scheme 4 runs from red through yellow to green over count steps. Schemes 0 to 3 repeat a cycle
// of 15 colours, and an unknown scheme gives black for every n.
TGColor schemeColor(int32_t n, int32_t scheme, int32_t count) {
    if (scheme == 4) {
        // A count of 0 has no gradient; one colour stands for it rather than a division by 0.
        const int32_t c = count > 0 ? count : 1;
        const int32_t h = c / 2;
        // Worked in double and clamped because a large n over a small count would not fit the
        // integer cast. With count 10, n = 2 gives v = 90 and (225, 90, 0), n = 5 gives the middle
        // (225, 225, 0), and n = 8 gives v = 360 and (90, 225, 0).
        const double exact = static_cast<double>(n) * 450.0 / c;
        const auto v = static_cast<int32_t>(std::clamp(exact, -2147483648.0, 2147483647.0));
        if (n > h) return TGColor(450 - v, 225, 0);
        if (n == h) return TGColor(225, 225, 0);
        return TGColor(225, v, 0);
    }
    static constexpr int32_t spans[] = {127, 127, 127, 223};
    static constexpr int32_t bases[] = {128, 63, 0, 0};
    const bool known = scheme >= 0 && scheme <= 3;
    const int32_t span = known ? spans[scheme] : 0, base = known ? bases[scheme] : 0;
    const int32_t half = span / 2;
    int32_t e = n % 15;
    // 8 has none of the three low bits set and would repeat the colour of 0, so the remainders 8
    // to 14 move up to 9 to 15.
    if (e >= 8) ++e;
    if (e == 15) return TGColor(base + half, base + half, base + half);
    const int32_t b0 = e & 1, b1 = (e >> 1) & 1, b2 = (e >> 2) & 1;
    // d picks full or half strength for the components whose bit is set. In scheme 0 (base 128,
    // half 63), n = 1 has d = 1 and gives (254, 128, 128); n = 8 becomes e = 9 with d = 0 and
    // gives (191, 128, 128).
    const int32_t d = ((e >> 3) ^ e) & 1;
    return TGColor(base + (b0 + (b0 & d)) * half, base + (b1 + (b1 & d)) * half,
                   base + (b2 + (b2 & d)) * half);
}

} // namespace

TGraphic::TGraphic(int32_t left, int32_t top, int32_t right, int32_t bottom)
    : TMathRect(left, top, right, bottom) {}

TGraphic::~TGraphic() = default;

// read takes the fields back in exactly this order, so the two must change together. The kind
// precedes the text pen because read must know which class to fill.
void TGraphic::write(pxgiostr& os) const {
    TMathRect::write(os);
    os << true << id << colorNum << colorScheme << varyPenStyle << colorPenAndText
       << varyBrushPattern << greyLevel;
    pen_.write(os);
    brush_.write(os);
    const TTextPen* textPen = GetTextPen();
    os << static_cast<int32_t>(textPen->isA());
    textPen->write(os);
}

void TGraphic::read(pxgiostr& is) {
    TMathRect::read(is);
    bool marker = false;
    is >> marker;
    if (!marker) return;
    is >> id >> colorNum >> colorScheme >> varyPenStyle >> colorPenAndText >> varyBrushPattern >>
        greyLevel;
    pen_.read(is);
    brush_.read(is);
    int32_t kind = 0;
    is >> kind;
    // Stops before a kind that was never read can replace the text pen.
    if (is.failed()) return;
    const auto kindId = static_cast<uint16_t>(kind & 0xFFFF);
    if (kindId == ClassId::TQZTextPen) {
        otherTextPen_ = std::make_unique<TQZTextPen>();
    } else if (kindId == ClassId::TTextPen && otherTextPen_) {
        otherTextPen_.reset(); // a plain pen stores no font to read
        textPen_ = TTextPen();
    }
    GetTextPen()->read(is);
}

TGraphic* TGraphic::Copy() const {
    auto* copy = new TGraphic;
    copy->CopyFrom(this);
    return copy;
}

// Goes through the virtual setters, so a subclass's own versions run. The colour is not derived
// again: a later UpdateColor on the copy works from the copy's own colour fields.
void TGraphic::CopyFrom(const TGraphic* other) {
    if (!other || other == this) return;
    SetBounds(other->origin_.x, other->origin_.y, other->corner_.x, other->corner_.y);
    SetPen(other->GetPen());
    SetBrush(other->GetBrush());
    SetTextPen(other->GetTextPen());
    id = other->id;
}

bool TGraphic::ContainedInRect(const TMathRect* r) const {
    if (!r) return false;
    TMathRect b;
    GetBoundsRect(&b);
    return outcode(b.Origin(), r->Left(), r->Top(), r->Right(), r->Bottom()) == 0 &&
           outcode(b.Corner(), r->Left(), r->Top(), r->Right(), r->Bottom()) == 0;
}

bool TGraphic::VisibleInRect(const TMathRect* r) const {
    if (!r) return false;
    TMathRect b;
    GetBoundsRect(&b);
    // Each code holds the sides of r that the corner lies beyond. Only a side shared by both
    // corners hides the graphic: with r from 0 to 100, corners at x = -10 and x = 110 still count
    // as visible.
    const int a = outcode(b.Origin(), r->Left(), r->Top(), r->Right(), r->Bottom());
    const int c = outcode(b.Corner(), r->Left(), r->Top(), r->Right(), r->Bottom());
    return (a & c) == 0;
}

// Null restores the default pen here, whereas SetPen drops a null before it gets this far.
void TGraphic::replacePen(const TGPen* pen) {
    if (pen)
        pen_.CopyFrom(pen);
    else
        pen_ = TGPen();
}

void TGraphic::replaceBrush(const TGBrush* brush) {
    if (brush)
        brush_.CopyFrom(brush);
    else
        brush_ = TGBrush();
}

// A plain pen is copied in place; any other kind goes through Copy, which keeps its class, and is
// owned by otherTextPen_.
void TGraphic::replaceTextPen(const TTextPen* pen) {
    if (pen && pen->isA() != ClassId::TTextPen) {
        if (pen == otherTextPen_.get())
            otherTextPen_->CopyFrom(pen); // asks for measuring, as a fresh copy would
        else
            otherTextPen_.reset(pen->Copy());
        return;
    }
    if (pen)
        textPen_.CopyFrom(pen);
    else
        textPen_ = TTextPen();
    // GetTextPen prefers this pen while it exists, so it must go before the plain one can show.
    otherTextPen_.reset();
}

void TGraphic::SetPen(const TGPen* pen) {
    if (pen) replacePen(pen);
}

void TGraphic::SetBrush(const TGBrush* brush) {
    if (brush) replaceBrush(brush);
}

void TGraphic::SetTextPen(const TTextPen* pen) {
    if (pen) replaceTextPen(pen);
}

// patterned is not stored, so each later UpdateColor has to be told again. The count matters only
// to scheme 4.
void TGraphic::SetColorNum(int32_t number, int32_t scheme, int32_t grey, bool patterned,
                           int32_t count) {
    colorNum = number;
    colorScheme = scheme;
    greyLevel = grey;
    colorCount = count;
    UpdateColor(patterned);
}

void TGraphic::UpdateColor(bool patterned) {
    const int32_t n = colorNum;
    TGColor colour(0, 0, 0);
    // A negative number takes its grey from greyLevel instead of a scheme: level 1 gives 225 and
    // level 2 gives black.
    if (n < 0) {
        const int32_t g = greyOf(greyLevel, 225, patterned ? 1 : 0);
        colour.SetRGB(g, g, g);
    } else if (patterned) {
        const int32_t g = greyOf(greyLevel, 127, 1);
        colour.SetRGB(g, g, g);
    } else {
        colour = schemeColor(n, colorScheme, colorCount);
    }
    if (colorPenAndText) {
        GetTextPen()->SetColor(&colour);
        pen_.SetColor(&colour);
    }
    brush_.SetColor(&colour);
    // For numbers from 0 up, patterned styles cycle through 1 to 5; n = 7 gives 3.
    if (varyPenStyle) pen_.style = patterned ? n % 5 + 1 : 1;
    if (varyBrushPattern) {
        // Pattern 2 is never chosen: n = 1 gives 3, n = 16 gives 18, and n = 17 starts again at 1.
        const int32_t m = n % 17;
        brush_.pattern = !patterned ? 1 : m == 0 ? 1 : m + 2;
    }
}

void TGraphic::MarkCorners(TPolymark* marks) const {
    if (!marks) return;
    TMathRect b;
    GetBoundsRect(&b);
    const TGPoint leftTop(b.Left(), b.Top()), rightTop(b.Right(), b.Top());
    const TGPoint leftBottom(b.Left(), b.Bottom()), rightBottom(b.Right(), b.Bottom());
    marks->AddMark(&leftTop);
    // Corners that coincide are marked once: a point gets one mark, a line two and a full
    // rectangle four.
    if (b.Width() != 0) marks->AddMark(&rightTop);
    if (b.Height() != 0) {
        marks->AddMark(&leftBottom);
        if (b.Width() != 0) marks->AddMark(&rightBottom);
    }
}

void TGraphic::CalcCorner(TGraphSpace*, TPXGPort*) {}

void TGraphic::GetBoundsRegion(TGRegion* region) const {
    if (!region) return;
    // The region receives a separate plain TGraphic whatever the subclass, so later changes to
    // this object do not reach it.
    auto* copy = new TGraphic;
    copy->CopyFrom(this);
    region->Add(copy);
}

void TGraphic::GetFastRegion(TGRegion* region) const {
    if (!region) return;
    TMathRect b;
    GetBoundsRect(&b);
    region->Add(new TRectangle(b.Left(), b.Top(), b.Right(), b.Bottom(), 1, nullptr));
}

bool TGraphic::Contains(const TGPoint* p, TPXGPort* port) const {
    if (!p) return false;
    TMathRect b;
    GetBoundsRect(&b);
    // The bounds test comes first so that a region is built only for points that can hit; without
    // a port nothing is hit.
    if (!b.Contains(p) || !port) return false;
    TGRegion region(1);
    GetBoundsRegion(&region);
    return port->PointInRegion(&region, p);
}

TRegionHandle TGraphic::AsPhysicalRegion(TPXGPort* port) {
    return port ? port->AsRectRegion(this) : nullptr;
}

void TGraphic::AlignToGrid(const TGraphSpace* space) {
    if (!space) return;
    TGPoint p = origin_;
    // Snapping works on a copy, so origin_ still holds the old place when PositionAt runs.
    space->SnapToGrid(&p);
    PositionAt(&p);
}

void TGraphic::Invert(TPXGPort* port) {
    if (!port) return;
    TGRegion region(1);
    GetBoundsRegion(&region);
    port->InvertRegion(&region);
}

void TGraphic::Invalidate(TPXGPort* port) {
    if (!port) return;
    TMathRect b;
    GetBoundsRect(&b);
    port->InvalidateRectangle(&b, true);
}

void TGraphic::Redraw(TPXGPort* port) {
    if (!port) return;
    TMathRect b;
    GetBoundsRect(&b);
    port->InvalidateRectangle(&b, false);
}

void TGraphic::Draw(TPXGPort*) {}

void TGraphic::FastDraw(TPXGPort* port) {
    Draw(port);
}

bool TGraphic::AsBitmap(TPXGPort* port, int32_t colour, TGBitmap* bitmap) {
    if (!port || !bitmap) return false;
    TMathRect b;
    GetBoundsRect(&b);
    bitmap->SetSpace(port->GetSpace());
    TGraphSpace* space = bitmap->GetSpace();
    space->MoveMappingRect(&b.Origin());
    // The moved mapping must be worked out before the space goes to the port, since Draw then
    // relies on it.
    space->Recalculate();
    bitmap->colorFlag = colour;
    bitmap->SetBounds(b.Left(), b.Top(), b.Right(), b.Bottom());
    port->SetSpace(space);
    Draw(port);
    port->DissociateBitmap();
    return bitmap->GetHBits() != nullptr;
}

} // namespace pxg
