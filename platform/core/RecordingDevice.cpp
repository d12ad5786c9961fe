/*
 * Keeps drawing primitives as DrawCall records that own their geometry and state, so a drawing can
 * be printed as text, measured or replayed on another device. The overrides append a call through
 * Add, fill in the fields their op uses, and forward to RasterDevice only when there are pixels. A
 * Metafile takes the recorded list and replays it through a switch on op that calls the matching
 * primitive. Which fields of a call mean something depends on its op, so recording, printing,
 * measuring, moving and replaying have to agree on them.
 */
#include "platform/core/RecordingDevice.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "base/text.h"

namespace platform {

namespace {

std::string Num(int v) {
    return std::to_string(v);
}

std::string Pt(CPoint p) {
    return Num(p.x) + "," + Num(p.y);
}

std::string Rc(const CRect& r) {
    return Num(r.left) + "," + Num(r.top) + "," + Num(r.right) + "," + Num(r.bottom);
}

// digits is a minimum width filled up with zeros, so Hex(0xFF, 6) gives "0000FF"; a longer value
// is not cut to it.
std::string Hex(unsigned v, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*X", digits, v);
    return buf;
}

// A COLORREF holds red in its lowest byte, so the channels are put back in the usual web order:
// RGB(255, 128, 0) prints as "#FF8000".
std::string Color(COLORREF c) {
    return "#" +
           Hex(static_cast<unsigned>(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c)), 6);
}

// Each point brings its own leading space, so the result can be appended straight to a name, and
// an empty list adds nothing.
std::string Points(const std::vector<CPoint>& pts) {
    std::string s;
    for (CPoint p : pts)
        s += " " + Pt(p);
    return s;
}

// The enum value is the index into the table, so a new Op needs its name at the same position
// here.
const char* OpName(DrawCall::Op op) {
    static const char* names[] = {
        "Polyline", "Polygon",    "Rectangle",    "Ellipse", "RoundRect",  "Arc",      "Pie",
        "Chord",    "FillRegion", "InvertRegion", "PatBlt",  "StretchBlt", "SetPixel", "Text"};
    return names[static_cast<int>(op)];
}

std::string PenText(const CPen& pen) {
    static const char* styles[] = {"solid",      "dash", "dot",        "dashdot",
                                   "dashdotdot", "null", "insideframe"};
    const LOGPEN& lp = pen.Log();
    // The pen styles PS_SOLID to PS_INSIDEFRAME are 0 to 6 and index the table; the clamp keeps
    // other values inside it, so a style of 8 reads as "insideframe".
    return std::string("pen=") + styles[std::clamp(lp.lopnStyle, 0, 6)] + "," + Num(lp.lopnWidth) +
           "," + Color(lp.lopnColor);
}

std::string BrushText(const CBrush& brush) {
    const LOGBRUSH& lb = brush.Log();
    switch (lb.lbStyle) {
    case BS_NULL:
        return "brush=null";
    case BS_HATCHED:
        return "brush=hatch" + Num(lb.lbHatch) + "," + Color(lb.lbColor);
    // The pattern itself is not printed, so two different pattern brushes give the same text.
    case BS_PATTERN:
        return "brush=pattern";
    default:
        return "brush=solid," + Color(lb.lbColor);
    }
}

std::string FontText(const CFont& font) {
    const LOGFONT& lf = font.Log();
    std::string s =
        "font=" + base::toUtf8(lf.lfFaceName) + "," + Num(lf.lfHeight) + "," + Num(lf.lfWeight);
    if (lf.lfItalic) s += ",italic";
    if (lf.lfUnderline) s += ",underline";
    // Escapement is in tenths of a degree and is printed only when set: a quarter turn adds
    // ",esc900".
    if (lf.lfEscapement) s += ",esc" + Num(lf.lfEscapement);
    return s;
}

} // namespace

// Prints just the fields that the op uses. Pixel and text calls need at least one point, since
// at(0) throws on an empty list.
std::string DrawCall::ToString() const {
    std::string s = OpName(op);
    switch (op) {
    case Op::Polyline:
    case Op::Polygon:
        return s + Points(points);
    case Op::Rectangle:
    case Op::Ellipse:
        return s + " " + Rc(rect);
    case Op::RoundRect:
        return s + " " + Rc(rect) + " " + Num(size.cx) + "," + Num(size.cy);
    case Op::Arc:
    case Op::Pie:
    case Op::Chord:
        return s + " " + Rc(rect) + Points(points);
    case Op::FillRegion:
    case Op::InvertRegion:
        // A region is summed up by its bounds and number of rectangles; a call without a region
        // prints an empty rectangle and rects=0.
        return s + " " + Rc(region ? region->Bounds() : CRect()) +
               " rects=" + Num(region ? static_cast<int>(region->Rects().size()) : 0);
    case Op::PatBlt:
        return s + " " + Rc(rect) + " rop=" + Hex(rop, 6);
    case Op::StretchBlt:
        return s + " " + Rc(rect) + " from " + Rc(srcRect) + " rop=" + Hex(rop, 6);
    case Op::SetPixel:
        return s + " " + Pt(points.at(0)) + " " + Color(color);
    case Op::Text:
        return s + " " + Pt(points.at(0)) + " \"" + base::toUtf8(text) + "\"";
    }
    return s;
}

std::string DrawCall::Describe() const {
    std::string s = ToString() + " " + PenText(state.pen) + " " + BrushText(state.brush);
    if (op == Op::Text) {
        s += " " + FontText(state.font) + " text=" + Color(state.textColor);
    }
    s += " bk=" + Color(state.bkColor) + (state.bkMode == TRANSPARENT ? ",transparent" : ",opaque");
    s += " rop2=" + Num(state.rop2);
    // A clip is given by its bounds alone, so clips of different shape can read the same. Without
    // a clip nothing is added, which keeps that case apart from an empty clip.
    if (state.clip) s += " clip=" + Rc(state.clip->Bounds());
    return s;
}

namespace {

// The call moved by offset: its points, rectangles, clip region and brush origin.
DrawCall Moved(const DrawCall& c, CPoint offset) {
    // Works on a copy, so the recorded call stays as it was. srcRect is left alone because it lies
    // in the source image, not on the device.
    DrawCall m = c;
    for (CPoint& p : m.points)
        p.Offset(offset.x, offset.y);
    m.rect.OffsetRect(offset.x, offset.y);
    // The brush origin moves along so that hatches and patterns keep their place relative to the
    // shapes they fill.
    m.state.brushOrg.Offset(offset.x, offset.y);
    // The copy shares its region with the original through a pointer to const, so a moved region
    // has to be a new object. The same goes for the clip below.
    if (c.region) {
        Region r = *c.region;
        r.Offset(offset.x, offset.y);
        m.region = std::make_shared<const Region>(std::move(r));
    }
    if (c.state.clip) {
        Region r = *c.state.clip;
        r.Offset(offset.x, offset.y);
        m.state.clip = std::make_shared<const Region>(std::move(r));
    }
    return m;
}

// The reverse of recording: hands the stored fields back to the primitive they came from. A region
// or blit call that lacks its shared data is skipped without an error.
void PlayOne(const DrawCall& c, DrawDevice& target) {
    switch (c.op) {
    case DrawCall::Op::Polyline:
        target.Polyline(c.points, c.state);
        break;
    case DrawCall::Op::Polygon:
        target.Polygon(c.points, c.state);
        break;
    case DrawCall::Op::Rectangle:
        target.Rectangle(c.rect, c.state);
        break;
    case DrawCall::Op::Ellipse:
        target.Ellipse(c.rect, c.state);
        break;
    case DrawCall::Op::RoundRect:
        target.RoundRect(c.rect, c.size, c.state);
        break;
    // Arc, Pie and Chord were recorded from one primitive and go back to it with their kind;
    // points holds the start first and the end second.
    case DrawCall::Op::Arc:
        target.Arc(ArcKind::Arc, c.rect, c.points.at(0), c.points.at(1), c.state);
        break;
    case DrawCall::Op::Pie:
        target.Arc(ArcKind::Pie, c.rect, c.points.at(0), c.points.at(1), c.state);
        break;
    case DrawCall::Op::Chord:
        target.Arc(ArcKind::Chord, c.rect, c.points.at(0), c.points.at(1), c.state);
        break;
    case DrawCall::Op::FillRegion:
        if (c.region && c.brush) target.FillRegion(*c.region, *c.brush, c.state);
        break;
    case DrawCall::Op::InvertRegion:
        if (c.region) target.InvertRegion(*c.region, c.state);
        break;
    case DrawCall::Op::PatBlt:
        target.PatBlt(c.rect, c.rop, c.state);
        break;
    case DrawCall::Op::StretchBlt:
        if (c.image) target.StretchBlt(c.rect, *c.image, c.srcRect, c.rop, c.state);
        break;
    case DrawCall::Op::SetPixel:
        target.SetPixel(c.points.at(0), c.color, c.state);
        break;
    case DrawCall::Op::Text:
        target.Text(c.points.at(0), c.text, c.state);
        break;
    }
}

} // namespace

namespace {

CRect PointsBox(const std::vector<CPoint>& points) {
    if (points.empty()) return {};
    // Right and bottom are exclusive, hence the + 1: a single point 3,4 gives the box 3,4,4,5.
    // Starting from the first point rather than an empty box keeps 0,0 from being drawn in.
    CRect box(points[0].x, points[0].y, points[0].x + 1, points[0].y + 1);
    for (CPoint p : points)
        box = CRect(std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x + 1),
                    std::max(box.bottom, p.y + 1));
    return box;
}

// The unrotated text cell turned about its top left corner by the font's escapement.
CRect TextBox(CPoint topLeft, CSize extent, int escapement) {
    // Turns tenths of a degree into radians. As y grows downwards, the signs below make positive
    // angles turn counterclockwise: a 40 x 10 cell at 100,100 with escapement 900 runs upwards and
    // gives the box 100,60,111,101.
    double angle = escapement / 10.0 * 3.14159265358979323846 / 180.0;
    double c = std::cos(angle), s = std::sin(angle);
    const CPoint cell[] = {{0, 0}, {extent.cx, 0}, {0, extent.cy}, {extent.cx, extent.cy}};
    std::vector<CPoint> corners;
    for (CPoint p : cell)
        corners.emplace_back(topLeft.x + static_cast<int>(std::lround(p.x * c + p.y * s)),
                             topLeft.y + static_cast<int>(std::lround(-p.x * s + p.y * c)));
    return PointsBox(corners);
}

} // namespace

CRect DrawCall::Bounds(const DrawDevice* measure) const {
    CRect box;
    switch (op) {
    case Op::Polyline:
    case Op::Polygon:
    case Op::SetPixel:
        box = PointsBox(points);
        break;
    case Op::FillRegion:
    case Op::InvertRegion:
        box = region ? region->Bounds() : CRect();
        break;
    case Op::Text: {
        const LOGFONT& font = state.font.Log();
        // The result depends on measure: pass the device the text will be drawn on if its font
        // metrics matter.
        CSize extent = measure ? measure->TextExtent(text, font) : FixedTextExtent(text, font);
        box = TextBox(points.at(0), extent, font.lfEscapement);
        break;
    }
    // The remaining ops are measured by rect, which may have been recorded with swapped corners.
    // Arcs, pies and chords count with the whole box of their ellipse, so the result can be larger
    // than what is drawn.
    default:
        box = rect;
        box.NormalizeRect();
        break;
    }
    // Only shapes outlined with the pen can reach beyond their geometry; fills, blits, pixels and
    // text do not grow with the pen width.
    bool stroked = op != Op::FillRegion && op != Op::InvertRegion && op != Op::PatBlt &&
                   op != Op::StretchBlt && op != Op::SetPixel && op != Op::Text;
    if (stroked && state.pen.Log().lopnWidth > 1) {
        // Half of a wide line lies outside the outline, and the extra pixel allows for rounding: a
        // width of 5 grows the box by 3 on each side.
        int half = state.pen.Log().lopnWidth / 2 + 1;
        box.InflateRect(half, half);
    }
    // A call that lies wholly outside the bounds of its clip touches nothing and gives an empty
    // box.
    if (state.clip && !box.IntersectRect(box, state.clip->Bounds())) return {};
    return box;
}

void Metafile::Play(DrawDevice& target, CPoint offset) const {
    // Calls are played in recorded order, so later ones draw over earlier ones. Without an offset
    // the regions are not rebuilt.
    bool moved = offset != CPoint();
    for (const DrawCall& c : calls)
        PlayOne(moved ? Moved(c, offset) : c, target);
}

CRect Metafile::Bounds(const DrawDevice* measure) const {
    // UnionRect ignores an empty rectangle, so neither this starting value nor a call that is
    // clipped away stretches the result towards 0,0.
    CRect bounds;
    for (const DrawCall& c : calls)
        bounds.UnionRect(bounds, c.Bounds(measure));
    return bounds;
}

std::vector<std::string> RecordingDevice::Lines() const {
    std::vector<std::string> out;
    for (const auto& c : calls_)
        out.push_back(c.ToString());
    return out;
}

std::vector<std::string> RecordingDevice::Described() const {
    std::vector<std::string> out;
    for (const auto& c : calls_)
        out.push_back(c.Describe());
    return out;
}

Metafile RecordingDevice::ToMetafile(std::u16string description) const {
    Metafile m;
    m.description = std::move(description);
    // Copies the list, so the device can go on recording. The copied calls still share their
    // regions, images and brushes, which is fine because those are const.
    m.calls = calls_;
    m.reference = Caps();
    return m;
}

Metafile RecordingDevice::TakeMetafile(std::u16string description) {
    Metafile m;
    m.description = std::move(description);
    // exchange moves the list out and puts a fresh empty one in its place, so the device can
    // record again at once.
    m.calls = std::exchange(calls_, {});
    m.reference = Caps();
    return m;
}

// Appends a call with its own copy of the state. The reference holds only until the next Add, as
// the vector may then move its elements, so callers fill in the fields straight away.
DrawCall& RecordingDevice::Add(DrawCall::Op op, const DrawState& s) {
    DrawCall& c = calls_.emplace_back();
    c.op = op;
    c.state = s;
    return c;
}

// Without pixels a call is only kept: working out what it would cover costs far more than
// keeping it, and a metafile records thousands.

void RecordingDevice::Polyline(std::span<const CPoint> points, const DrawState& s) {
    // The points are copied because a span only refers to the caller's storage, which may be gone
    // by the time the call is replayed.
    Add(DrawCall::Op::Polyline, s).points.assign(points.begin(), points.end());
    if (Pixels()) RasterDevice::Polyline(points, s);
}

void RecordingDevice::Polygon(std::span<const CPoint> points, const DrawState& s) {
    Add(DrawCall::Op::Polygon, s).points.assign(points.begin(), points.end());
    if (Pixels()) RasterDevice::Polygon(points, s);
}

void RecordingDevice::Rectangle(const CRect& r, const DrawState& s) {
    Add(DrawCall::Op::Rectangle, s).rect = r;
    if (Pixels()) RasterDevice::Rectangle(r, s);
}

void RecordingDevice::Ellipse(const CRect& box, const DrawState& s) {
    Add(DrawCall::Op::Ellipse, s).rect = box;
    if (Pixels()) RasterDevice::Ellipse(box, s);
}

void RecordingDevice::RoundRect(const CRect& box, CSize corner, const DrawState& s) {
    DrawCall& c = Add(DrawCall::Op::RoundRect, s);
    c.rect = box;
    c.size = corner;
    if (Pixels()) RasterDevice::RoundRect(box, corner, s);
}

void RecordingDevice::Arc(ArcKind kind, const CRect& box, CPoint start, CPoint end,
                          const DrawState& s) {
    // A kind that is neither Arc nor Pie is recorded as a Chord.
    auto op = kind == ArcKind::Arc   ? DrawCall::Op::Arc
              : kind == ArcKind::Pie ? DrawCall::Op::Pie
                                     : DrawCall::Op::Chord;
    DrawCall& c = Add(op, s);
    c.rect = box;
    // PlayOne relies on this order: start, then end.
    c.points = {start, end};
    if (Pixels()) RasterDevice::Arc(kind, box, start, end, s);
}

void RecordingDevice::FillRegion(const Region& r, const CBrush& brush, const DrawState& s) {
    DrawCall& c = Add(DrawCall::Op::FillRegion, s);
    // The call keeps its own region and brush, so the caller may change or destroy the ones passed
    // in. Copies of the call then share them.
    c.region = std::make_shared<const Region>(r);
    c.brush = std::make_shared<const CBrush>(brush);
    if (Pixels()) RasterDevice::FillRegion(r, brush, s);
}

void RecordingDevice::InvertRegion(const Region& r, const DrawState& s) {
    Add(DrawCall::Op::InvertRegion, s).region = std::make_shared<const Region>(r);
    if (Pixels()) RasterDevice::InvertRegion(r, s);
}

void RecordingDevice::PatBlt(const CRect& r, std::uint32_t rop, const DrawState& s) {
    DrawCall& c = Add(DrawCall::Op::PatBlt, s);
    c.rect = r;
    c.rop = rop;
    if (Pixels()) RasterDevice::PatBlt(r, rop, s);
}

void RecordingDevice::StretchBlt(const CRect& dst, const Image& src, const CRect& srcRect,
                                 std::uint32_t rop, const DrawState& s) {
    DrawCall& c = Add(DrawCall::Op::StretchBlt, s);
    c.rect = dst;
    c.srcRect = srcRect;
    c.rop = rop;
    // Each blit makes a new Image from src, even when the same source is drawn repeatedly; only
    // copies of this call share it.
    c.image = std::make_shared<const Image>(src);
    if (Pixels()) RasterDevice::StretchBlt(dst, src, srcRect, rop, s);
}

void RecordingDevice::SetPixel(CPoint p, COLORREF color, const DrawState& s) {
    DrawCall& c = Add(DrawCall::Op::SetPixel, s);
    c.points = {p};
    c.color = color;
    if (Pixels()) RasterDevice::SetPixel(p, color, s);
}

void RecordingDevice::Text(CPoint topLeft, std::u16string_view text, const DrawState& s) {
    DrawCall& c = Add(DrawCall::Op::Text, s);
    c.points = {topLeft};
    // The view has to become a string of its own, since the text it refers to need not outlive
    // this function.
    c.text = std::u16string(text);
    if (Pixels()) RasterDevice::Text(topLeft, text, s);
}

} // namespace platform
