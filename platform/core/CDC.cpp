/*
 * Draws in logical coordinates on a platform::DrawDevice. Drawing methods map their points through
 * the window and viewport origins and extents, take a Snapshot of the attributes with pen and font
 * scaled alike, and hand both to the device; without a device, lines and shapes draw nothing yet
 * report success. What SaveDC and RestoreDC keep is state_; the device and the selected bitmap lie
 * outside it. CClientDC and CPaintDC set a window's device, while CMetaFileDC sets a recorder
 * between CreateEnhanced and CloseEnhanced. Text that is drawn can also be told to one observer
 * shared by the whole program.
 */
#include "platform/core/CDC.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/core/CWnd.h"
#include "platform/core/EmfWriter.h"
#include "platform/core/ImageFiles.h"
#include "platform/core/RecordingDevice.h"
#include "platform/core/Services.h"

namespace {

using platform::Region;

// a * b / c rounded half away from zero, as MulDiv does; 0 when c is 0.
int MulDivRound(long long a, long long b, long long c) {
    if (c == 0) return 0;
    // Multiplied as long long, since the product of two int coordinates can exceed an int.
    long long n = a * b;
    long long q = n / c, r = n % c;
    // Division cuts toward zero, so a remainder of at least half of c moves the quotient one
    // further out. -7 / 2 gives q -3 and r -1, then -4. The direction comes from the signs of n
    // and c, not of q, because q can be 0: -1 / 2 gives 0, then -1.
    if (2 * std::llabs(r) >= std::llabs(c)) q += ((n < 0) != (c < 0)) ? -1 : 1;
    return static_cast<int>(q);
}

// Bits 16 to 23 of a raster operation are its truth table, in which the source bit has index
// weight 2. The operation needs no source when the entries with that bit set equal those without
// it. For SRCCOPY, 0xCC gives 0x33 against 0, so it uses the source; for PATCOPY, 0xF0 gives 0x30
// on both sides, so it does not.
bool RopUsesSource(std::uint32_t rop) {
    unsigned idx = (rop >> 16) & 0xFF;
    return ((idx >> 2) & 0x33) != (idx & 0x33);
}

} // namespace

CDC::CDC() = default;

CDC::CDC(std::shared_ptr<platform::DrawDevice> device) : device_(std::move(device)) {}

CDC::~CDC() = default;

void CDC::SetDevice(std::shared_ptr<platform::DrawDevice> device) {
    device_ = std::move(device);
}

int CDC::GetDeviceCaps(int index) const {
    // Without a device the screen answers, so the mapping modes can still work out their scale.
    platform::DeviceCaps c = device_ ? device_->Caps() : platform::Windows().ScreenCaps();
    switch (index) {
    case TECHNOLOGY:
        return c.technology;
    case HORZSIZE:
        return c.horzSizeMm;
    case VERTSIZE:
        return c.vertSizeMm;
    case HORZRES:
        return c.horzRes;
    case VERTRES:
        return c.vertRes;
    case BITSPIXEL:
        return c.bitsPixel;
    case PLANES:
        return 1;
    case NUMCOLORS:
        // GDI also gives -1 for devices with more than 8 bits per pixel.
        return -1;
    case LOGPIXELSX:
        return c.logPixelsX;
    case LOGPIXELSY:
        return c.logPixelsY;
    case PHYSICALWIDTH:
        return c.physicalWidth;
    case PHYSICALHEIGHT:
        return c.physicalHeight;
    case PHYSICALOFFSETX:
        return c.physicalOffsetX;
    case PHYSICALOFFSETY:
        return c.physicalOffsetY;
    default:
        return 0;
    }
}

CRect CDC::DeviceBounds() const {
    if (device_) return device_->Bounds();
    platform::DeviceCaps c = platform::Windows().ScreenCaps();
    return {0, 0, c.horzRes, c.vertRes};
}

bool CDC::CreateCompatibleDC(CDC* ref) {
    // The device has to be set first, because selecting a bitmap below is refused without one.
    device_ = platform::Windows().MemoryDevice(ref ? ref->GetDevice() : nullptr);
    state_ = State();
    saved_.clear();
    // A memory DC starts with a 1 by 1 monochrome bitmap, as in GDI; a program selects its own
    // before drawing. bitmap_ is emptied first, so a failed selection does not leave the bitmap of
    // an earlier device.
    CBitmap initial;
    initial.CreateBitmap(1, 1, 1, 1);
    bitmap_ = CBitmap();
    SelectObject(initial);
    return device_ != nullptr;
}

bool CDC::AttachPrinter(std::shared_ptr<platform::Printer> printer) {
    // Checked before any member changes, so a refused printer leaves the DC usable as it was.
    if (!printer || !printer->Device()) return false;
    printer_ = std::move(printer);
    device_ = printer_->Device();
    // Mapping, attributes and saved states of the former device are dropped; they would not fit
    // the printer's resolution.
    state_ = State();
    saved_.clear();
    m_bPrinting = true;
    return true;
}

int CDC::StartDoc(std::u16string_view title) {
    return printer_ && printer_->StartDoc(title) ? 1 : -1;
}

int CDC::StartPage() {
    return printer_ && printer_->StartPage() ? 1 : -1;
}

int CDC::EndPage() {
    return printer_ && printer_->EndPage() ? 1 : -1;
}

int CDC::EndDoc() {
    return printer_ && printer_->EndDoc() ? 1 : -1;
}

int CDC::AbortDoc() {
    if (!printer_) return -1;
    printer_->AbortDoc();
    return 1;
}

// Mapping.

void CDC::ApplyFixedMapping() {
    int px = GetDeviceCaps(LOGPIXELSX), py = GetDeviceCaps(LOGPIXELSY);
    // Makes unitsPerInch logical units cover one inch of device pixels. With 100 units at 96
    // pixels per inch, x = 100 maps to 96 and y = 100 to -96. The y extent is negative because y
    // grows upward in these modes but downward on the device.
    auto set = [&](int unitsPerInch) {
        state_.windowExt = {unitsPerInch, unitsPerInch};
        state_.viewportExt = {px, -py};
    };
    switch (state_.mapMode) {
    case MM_TEXT:
        state_.windowExt = {1, 1};
        state_.viewportExt = {1, 1};
        break;
    // An inch is 25.4 mm, hence 254 tenths here and 2540 hundredths below; a twip is 1/1440 inch.
    case MM_LOMETRIC:
        set(254);
        break;
    case MM_HIMETRIC:
        set(2540);
        break;
    case MM_LOENGLISH:
        set(100);
        break;
    case MM_HIENGLISH:
        set(1000);
        break;
    case MM_TWIPS:
        set(1440);
        break;
    default:
        break;
    }
}

int CDC::SetMapMode(int mode) {
    // 0 can stand for failure because the mapping modes start at MM_TEXT, which is 1.
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    int previous = state_.mapMode;
    state_.mapMode = mode;
    // MM_ANISOTROPIC enters neither branch: it keeps the extents in force until the program sets
    // others.
    if (mode == MM_ISOTROPIC) {
        // Isotropic mapping starts from the extents of MM_LOMETRIC, as GDI's does.
        state_.mapMode = MM_LOMETRIC;
        // ApplyFixedMapping chooses by state_.mapMode, so the mode is swapped for the length of
        // this call.
        ApplyFixedMapping();
        state_.mapMode = MM_ISOTROPIC;
        AdjustIsotropic();
    } else if (mode != MM_ANISOTROPIC) {
        ApplyFixedMapping();
    }
    return previous;
}

// Shrinks the viewport extent of the axis with the larger scale, so that a logical unit is equally
// long both ways. A window of 100 by 100 on a viewport of 200 by 50 has scales 2 and 0.5, so the
// viewport's width becomes 50. The sign is kept, as it holds the axis direction, and the size
// stays at least 1, since a zero extent would break the mapping back.
void CDC::AdjustIsotropic() {
    CSize& we = state_.windowExt;
    CSize& ve = state_.viewportExt;
    if (!we.cx || !we.cy || !ve.cx || !ve.cy) return;
    double xr = std::abs(static_cast<double>(ve.cx) / we.cx);
    double yr = std::abs(static_cast<double>(ve.cy) / we.cy);
    auto sign = [](int v) { return v < 0 ? -1 : 1; };
    if (xr < yr)
        ve.cy = sign(ve.cy) * std::max(1, static_cast<int>(std::lround(std::abs(we.cy) * xr)));
    else
        ve.cx = sign(ve.cx) * std::max(1, static_cast<int>(std::lround(std::abs(we.cx) * yr)));
}

CPoint CDC::SetWindowOrg(int x, int y) {
    CPoint previous = state_.windowOrg;
    state_.windowOrg = {x, y};
    return previous;
}

CPoint CDC::OffsetWindowOrg(int dx, int dy) {
    CPoint previous = state_.windowOrg;
    state_.windowOrg.Offset(dx, dy);
    return previous;
}

// The reference is to one of the two extents inside state_, so AdjustIsotropic already sees the
// new value. Fixed modes and zero extents change nothing, and the caller gets the previous extent
// either way. In MM_ISOTROPIC setting the window extent can shrink the viewport extent too: with a
// viewport of 100 by 100, a window of 200 by 100 makes it 100 by 50.
CSize CDC::SetExtent(CSize& extent, int cx, int cy) {
    CSize previous = extent;
    bool scalable = state_.mapMode == MM_ISOTROPIC || state_.mapMode == MM_ANISOTROPIC;
    if (!scalable || cx == 0 || cy == 0) return previous;
    extent = {cx, cy};
    if (state_.mapMode == MM_ISOTROPIC) AdjustIsotropic();
    return previous;
}

CSize CDC::SetWindowExt(int cx, int cy) {
    return SetExtent(state_.windowExt, cx, cy);
}

CPoint CDC::SetViewportOrg(int x, int y) {
    CPoint previous = state_.viewportOrg;
    state_.viewportOrg = {x, y};
    return previous;
}

CPoint CDC::OffsetViewportOrg(int dx, int dy) {
    CPoint previous = state_.viewportOrg;
    state_.viewportOrg.Offset(dx, dy);
    return previous;
}

CSize CDC::SetViewportExt(int cx, int cy) {
    return SetExtent(state_.viewportExt, cx, cy);
}

// Takes off the window origin, scales, then adds the viewport origin. With origins 10 and 5 and
// extents 100 and 200, x = 20 gives 5 + 10 * 200 / 100 = 25.
int CDC::MapX(int x) const {
    return state_.viewportOrg.x +
           MulDivRound(x - state_.windowOrg.x, state_.viewportExt.cx, state_.windowExt.cx);
}

int CDC::MapY(int y) const {
    return state_.viewportOrg.y +
           MulDivRound(y - state_.windowOrg.y, state_.viewportExt.cy, state_.windowExt.cy);
}

// For lengths: the origins play no part, and absolute extents keep a width positive on a mirrored
// axis.
int CDC::ScaleX(int len) const {
    return MulDivRound(len, std::abs(state_.viewportExt.cx), std::abs(state_.windowExt.cx));
}

int CDC::ScaleY(int len) const {
    return MulDivRound(len, std::abs(state_.viewportExt.cy), std::abs(state_.windowExt.cy));
}

CRect CDC::MapRect(int l, int t, int r, int b) const {
    CRect d(MapX(l), MapY(t), MapX(r), MapY(b));
    // A negative extent swaps the mapped edges, for instance top and bottom in MM_LOMETRIC; the
    // devices get an upright rectangle.
    d.NormalizeRect();
    return d;
}

std::vector<CPoint> CDC::MapPoints(const CPoint* points, int count) const {
    std::vector<CPoint> out;
    if (!points || count <= 0) return out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out.push_back(Map(points[i]));
    return out;
}

void CDC::LPtoDP(CPoint* points, int count) const {
    if (!points) return;
    for (int i = 0; i < count; ++i)
        points[i] = Map(points[i]);
}

void CDC::LPtoDP(CRect* rect) const {
    if (!rect) return;
    // Unlike MapRect this does not normalize, so top can end up below bottom when an axis is
    // flipped.
    CPoint tl = Map(rect->TopLeft()), br = Map(rect->BottomRight());
    *rect = CRect(tl, br);
}

void CDC::LPtoDP(CSize* size) const {
    if (!size) return;
    *size = {ScaleX(size->cx), ScaleY(size->cy)};
}

// The inverse of Map, with the extents changing places. Rounding means a round trip need not
// return the same point: at 100 units to 50 pixels, 1 maps to pixel 1, which maps back to 2.
void CDC::DPtoLP(CPoint* points, int count) const {
    if (!points) return;
    for (int i = 0; i < count; ++i) {
        CPoint& p = points[i];
        p = {state_.windowOrg.x + MulDivRound(p.x - state_.viewportOrg.x, state_.windowExt.cx,
                                              state_.viewportExt.cx),
             state_.windowOrg.y + MulDivRound(p.y - state_.viewportOrg.y, state_.windowExt.cy,
                                              state_.viewportExt.cy)};
    }
}

void CDC::DPtoLP(CRect* rect) const {
    if (!rect) return;
    CPoint pts[2] = {rect->TopLeft(), rect->BottomRight()};
    DPtoLP(pts, 2);
    *rect = CRect(pts[0], pts[1]);
}

void CDC::DPtoLP(CSize* size) const {
    if (!size) return;
    *size = {MulDivRound(size->cx, std::abs(state_.windowExt.cx), std::abs(state_.viewportExt.cx)),
             MulDivRound(size->cy, std::abs(state_.windowExt.cy), std::abs(state_.viewportExt.cy))};
}

// Objects and attributes.

CPen CDC::SelectObject(const CPen& pen) {
    CPen previous = state_.draw.pen;
    // An object that was never created is ignored. The previous one is returned by value in either
    // case, so selecting it again restores the state.
    if (pen.IsCreated()) state_.draw.pen = pen;
    return previous;
}

CBrush CDC::SelectObject(const CBrush& brush) {
    CBrush previous = state_.draw.brush;
    if (brush.IsCreated()) state_.draw.brush = brush;
    return previous;
}

CFont CDC::SelectObject(const CFont& font) {
    CFont previous = state_.draw.font;
    if (font.IsCreated()) state_.draw.font = font;
    return previous;
}

CBitmap CDC::SelectObject(const CBitmap& bitmap) {
    CBitmap previous = bitmap_;
    // bitmap_ follows only when the device accepts the image, so it does not name a bitmap the
    // device is not drawing on. The caller gets the earlier bitmap either way and cannot tell a
    // refusal from it.
    if (bitmap.IsCreated() && device_ && device_->SelectBitmap(bitmap.GetImage())) bitmap_ = bitmap;
    return previous;
}

void CDC::SelectStockObject(int stockObject) {
    switch (stockObject) {
    case WHITE_PEN:
    case BLACK_PEN:
    case NULL_PEN:
        SelectObject(CPen::Stock(stockObject));
        break;
    case WHITE_BRUSH:
    case LTGRAY_BRUSH:
    case GRAY_BRUSH:
    case DKGRAY_BRUSH:
    case BLACK_BRUSH:
    case NULL_BRUSH:
        SelectObject(CBrush::Stock(stockObject));
        break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT:
        SelectObject(CFont::Stock(stockObject));
        break;
    default:
        break; // palettes change nothing
    }
}

COLORREF CDC::SetTextColor(COLORREF c) {
    return std::exchange(state_.draw.textColor, c);
}
COLORREF CDC::SetBkColor(COLORREF c) {
    return std::exchange(state_.draw.bkColor, c);
}

int CDC::SetBkMode(int mode) {
    // An unknown mode changes nothing and returns 0, which is neither of the two valid modes.
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return std::exchange(state_.draw.bkMode, mode);
}

int CDC::SetROP2(int mode) {
    if (mode < R2_BLACK || mode > R2_WHITE) return 0;
    return std::exchange(state_.draw.rop2, mode);
}

int CDC::SetPolyFillMode(int mode) {
    if (mode != ALTERNATE && mode != WINDING) return 0;
    return std::exchange(state_.draw.polyFillMode, mode);
}

int CDC::SetStretchBltMode(int mode) {
    return std::exchange(state_.draw.stretchMode, mode);
}

unsigned CDC::SetTextAlign(unsigned flags) {
    return std::exchange(state_.textAlign, flags);
}

CPoint CDC::SetBrushOrg(int x, int y) {
    return std::exchange(state_.draw.brushOrg, CPoint(x, y));
}

int CDC::SaveDC() {
    saved_.push_back(state_);
    // The depth after the push is the number that RestoreDC takes to come back to this state.
    return static_cast<int>(saved_.size());
}

bool CDC::RestoreDC(int saved) {
    int count = static_cast<int>(saved_.size());
    // A positive number counts from the first save, a negative one back from the last. With three
    // saves, 1 gives index 0 and -1 gives index 2.
    int index = saved < 0 ? count + saved : saved - 1;
    if (index < 0 || index >= count) return false;
    state_ = saved_[static_cast<std::size_t>(index)];
    // Drops the restored state and those saved after it, so each can be restored once only.
    // Restoring number 1 of three leaves none.
    saved_.resize(static_cast<std::size_t>(index));
    return true;
}

platform::DrawState CDC::Snapshot() const {
    platform::DrawState s = state_.draw;
    LOGPEN lp = s.pen.Log();
    // Widths 0 and 1 stay as they are at every scale. Wider pens are scaled but kept at 1 or more:
    // at a tenth of the size, width 2 would round to 0.
    if (lp.lopnWidth > 1) lp.lopnWidth = std::max(1, ScaleX(lp.lopnWidth));
    s.pen.CreatePenIndirect(&lp);
    LOGFONT font = DeviceFont();
    s.font.CreateFontIndirect(&font);
    return s;
}

LOGFONT CDC::DeviceFont() const {
    LOGFONT lf = state_.draw.font.Log();
    // The sign of lfHeight tells character height (negative) from cell height (positive), so only
    // the size is scaled and the sign put back. A height of 0, which asks for the default, stays
    // 0.
    lf.lfHeight = (lf.lfHeight < 0 ? -1 : 1) * ScaleY(std::abs(lf.lfHeight));
    lf.lfWidth = ScaleX(lf.lfWidth);
    return lf;
}

// Clipping.

int CDC::SetClip(std::optional<Region> clip) {
    if (!clip) {
        state_.draw.clip.reset();
        return SIMPLEREGION;
    }
    // Read now, because the next statement moves the region out.
    int kind = clip->Kind();
    // The region is const and replaced as a whole, never edited in place, so a DrawState that
    // shares the former clip is not affected.
    state_.draw.clip = std::make_shared<const Region>(std::move(*clip));
    return kind;
}

int CDC::SelectClipRgn(const CRgn* rgn) {
    return SelectClipRgn(rgn, RGN_COPY);
}

int CDC::SelectClipRgn(const CRgn* rgn, int mode) {
    // The clip is held in device units, and the region is taken as being in them: no mapping here,
    // unlike in FillRgn. A null region removes the clip, but only with RGN_COPY.
    if (mode == RGN_COPY) return SetClip(rgn ? std::optional<Region>(rgn->Region()) : std::nullopt);
    if (!rgn || mode < RGN_AND || mode > RGN_DIFF) return RGN_ERROR;
    // With no clip set the whole device area stands in for it, so that combining has something to
    // cut from or add to.
    Region base = state_.draw.clip ? *state_.draw.clip : Region::FromRect(DeviceBounds());
    return SetClip(Region::Combine(base, rgn->Region(), mode));
}

int CDC::IntersectClipRect(int l, int t, int r, int b) {
    Region base = state_.draw.clip ? *state_.draw.clip : Region::FromRect(DeviceBounds());
    // These coordinates are logical, in contrast to those of SelectClipRgn, and so are mapped
    // first.
    return SetClip(Region::Combine(base, Region::FromRect(MapRect(l, t, r, b)), RGN_AND));
}

int CDC::ExcludeClipRect(int l, int t, int r, int b) {
    Region base = state_.draw.clip ? *state_.draw.clip : Region::FromRect(DeviceBounds());
    return SetClip(Region::Combine(base, Region::FromRect(MapRect(l, t, r, b)), RGN_DIFF));
}

int CDC::GetClipBox(CRect* rect) const {
    CRect box = state_.draw.clip ? state_.draw.clip->Bounds() : DeviceBounds();
    if (rect) {
        *rect = box;
        DPtoLP(rect);
        // Mapping back can turn the box upside down when an axis is flipped, hence the second
        // ordering of its edges.
        rect->NormalizeRect();
    }
    return state_.draw.clip ? state_.draw.clip->Kind() : SIMPLEREGION;
}

bool CDC::PtVisible(int x, int y) const {
    CPoint p = Map({x, y});
    return state_.draw.clip ? state_.draw.clip->Contains(p) : DeviceBounds().PtInRect(p);
}

// Lines and shapes.

CPoint CDC::MoveTo(int x, int y) {
    return std::exchange(state_.position, CPoint(x, y));
}

bool CDC::LineTo(int x, int y) {
    // The start is read before position is overwritten. The position is kept in logical units, so
    // a change of mapping between MoveTo and LineTo moves the start on the device.
    CPoint pts[] = {Map(state_.position), Map({x, y})};
    state_.position = {x, y};
    if (device_) device_->Polyline(pts, Snapshot());
    return true;
}

bool CDC::Polyline(const CPoint* points, int count) {
    if (!points || count < 2) return false;
    if (device_) device_->Polyline(MapPoints(points, count), Snapshot());
    return true;
}

bool CDC::Polygon(const CPoint* points, int count) {
    if (!points || count < 2) return false;
    if (device_) device_->Polygon(MapPoints(points, count), Snapshot());
    return true;
}

bool CDC::Rectangle(int l, int t, int r, int b) {
    if (device_) device_->Rectangle(MapRect(l, t, r, b), Snapshot());
    return true;
}

// R2_NOTXORPEN with a black pen inverts the pixels beneath, so drawing the same rectangle again
// removes it. The null brush leaves the inside alone, and the three attributes are put back at the
// end.
void CDC::DrawFocusRect(const CRect& r) {
    const int rop = SetROP2(R2_NOTXORPEN);
    const CPen pen = SelectObject(CPen(PS_DOT, 0, RGB(0, 0, 0)));
    const CBrush brush = GetCurrentBrush();
    SelectStockObject(NULL_BRUSH);
    Rectangle(r);
    SelectObject(brush);
    SelectObject(pen);
    SetROP2(rop);
}

bool CDC::Ellipse(int l, int t, int r, int b) {
    if (device_) device_->Ellipse(MapRect(l, t, r, b), Snapshot());
    return true;
}

bool CDC::RoundRect(int l, int t, int r, int b, int ew, int eh) {
    if (device_) device_->RoundRect(MapRect(l, t, r, b), {ScaleX(ew), ScaleY(eh)}, Snapshot());
    return true;
}

bool CDC::Shape(platform::ArcKind kind, int l, int t, int r, int b, int x3, int y3, int x4,
                int y4) {
    if (device_) device_->Arc(kind, MapRect(l, t, r, b), Map({x3, y3}), Map({x4, y4}), Snapshot());
    return true;
}

bool CDC::Arc(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
    return Shape(platform::ArcKind::Arc, l, t, r, b, x3, y3, x4, y4);
}

bool CDC::Pie(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
    return Shape(platform::ArcKind::Pie, l, t, r, b, x3, y3, x4, y4);
}

bool CDC::Chord(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
    return Shape(platform::ArcKind::Chord, l, t, r, b, x3, y3, x4, y4);
}

void CDC::FillRect(const CRect& r, const CBrush& brush) {
    if (!device_) return;
    platform::DrawState s = Snapshot();
    // Changed in the snapshot only: the fill ignores the mode set by SetROP2, and that mode stays
    // in force for later drawing.
    s.rop2 = R2_COPYPEN;
    device_->FillRegion(Region::FromRect(MapRect(r.left, r.top, r.right, r.bottom)), brush, s);
}

void CDC::FillSolidRect(const CRect& r, COLORREF c) {
    // As the framework's does, this leaves c as the background colour.
    SetBkColor(c);
    FillRect(r, CBrush(c));
}

void CDC::FrameRect(const CRect& r, const CBrush& brush) {
    if (!device_) return;
    Region outer = Region::FromRect(MapRect(r.left, r.top, r.right, r.bottom));
    // The border is one logical unit thick, not one pixel, so it is 3 pixels wide when a unit
    // covers 3.
    Region inner = Region::FromRect(MapRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1));
    platform::DrawState s = Snapshot();
    s.rop2 = R2_COPYPEN;
    device_->FillRegion(Region::Combine(outer, inner, RGN_DIFF), brush, s);
}

void CDC::InvertRect(const CRect& r) {
    if (device_)
        device_->InvertRegion(Region::FromRect(MapRect(r.left, r.top, r.right, r.bottom)),
                              Snapshot());
}

COLORREF CDC::SetPixel(int x, int y, COLORREF c) {
    if (device_) device_->SetPixel(Map({x, y}), c, Snapshot());
    // Returns the colour asked for, not the one the device may have settled on.
    return c;
}

COLORREF CDC::GetPixel(int x, int y) const {
    // 0xFFFFFFFF is GDI's CLR_INVALID, no colour that a pixel can have.
    return device_ ? device_->GetPixel(Map({x, y})) : 0xFFFFFFFF;
}

// Regions.

Region CDC::DeviceRegion(const CRgn& rgn) const {
    const Region& logical = rgn.Region();
    // With equal extents, as in MM_TEXT, mapping is a plain shift and the region can be moved
    // whole.
    if (state_.viewportExt == state_.windowExt) {
        Region r = logical;
        r.Offset(state_.viewportOrg.x - state_.windowOrg.x,
                 state_.viewportOrg.y - state_.windowOrg.y);
        return r;
    }
    Region out;
    // Otherwise each rectangle is mapped by itself. Neighbours that share an edge share its mapped
    // value too, so rounding opens no gaps between them.
    for (const CRect& rect : logical.Rects())
        out = Region::Combine(
            out, Region::FromRect(MapRect(rect.left, rect.top, rect.right, rect.bottom)), RGN_OR);
    return out;
}

bool CDC::FillRgn(const CRgn& rgn, const CBrush& brush) {
    if (!rgn.IsCreated()) return false;
    if (!device_) return true;
    platform::DrawState s = Snapshot();
    s.rop2 = R2_COPYPEN;
    device_->FillRegion(DeviceRegion(rgn), brush, s);
    return true;
}

bool CDC::PaintRgn(const CRgn& rgn) {
    if (!rgn.IsCreated()) return false;
    // The snapshot goes in unchanged, so the current brush is combined by the SetROP2 mode,
    // whereas FillRgn copies.
    if (device_) device_->FillRegion(DeviceRegion(rgn), state_.draw.brush, Snapshot());
    return true;
}

bool CDC::FrameRgn(const CRgn& rgn, const CBrush& brush, int width, int height) {
    if (!rgn.IsCreated()) return false;
    if (!device_) return true;
    Region r = DeviceRegion(rgn);
    // The frame is the region less a copy shrunk by the scaled width and height. At least one
    // pixel is taken off each way, so that a thin frame does not vanish at a small scale.
    Region frame = Region::Combine(
        r, r.Eroded(std::max(1, ScaleX(width)), std::max(1, ScaleY(height))), RGN_DIFF);
    platform::DrawState s = Snapshot();
    s.rop2 = R2_COPYPEN;
    device_->FillRegion(frame, brush, s);
    return true;
}

bool CDC::InvertRgn(const CRgn& rgn) {
    if (!rgn.IsCreated()) return false;
    if (device_) device_->InvertRegion(DeviceRegion(rgn), Snapshot());
    return true;
}

// Blits.

bool CDC::PatBlt(int x, int y, int w, int h, std::uint32_t rop) {
    // The corners are mapped, not the size, so blocks that touch in logical units also touch on
    // the device.
    if (device_) device_->PatBlt(MapRect(x, y, x + w, y + h), rop, Snapshot());
    return true;
}

bool CDC::BitBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, std::uint32_t rop) {
    // Equal sizes are logical ones: the image is still stretched when the two DCs map differently.
    return StretchBlt(x, y, w, h, src, xs, ys, w, h, rop);
}

bool CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs,
                     std::uint32_t rop) {
    // A raster operation without a source needs no source DC, so src may be null for it.
    if (!RopUsesSource(rop)) return PatBlt(x, y, w, h, rop);
    if (!src || !src->device_) return false;
    CPoint s0 = src->Map({xs, ys}), s1 = src->Map({xs + ws, ys + hs});
    CRect sourceArea(s0, s1);
    sourceArea.NormalizeRect();
    // The pixels are copied out before anything is drawn, so source and target may overlap on one
    // device.
    std::optional<platform::Image> image = src->device_->Snapshot(sourceArea);
    if (!image) return false;
    // Comes after the source checks, so a bad source is reported even when there is nothing to
    // draw on.
    if (!device_) return true;
    // Relative to the copied image, with its corners left unordered so that mirroring survives.
    // Corners (30,10) and (10,20) give an area starting at (10,10) and a rectangle from (20,0) to
    // (0,10). The target below is left unordered for the same reason.
    CRect srcRect(s0 - sourceArea.TopLeft(), s1 - sourceArea.TopLeft());
    CRect dst(Map({x, y}), Map({x + w, y + h}));
    device_->StretchBlt(dst, *image, srcRect, rop, Snapshot());
    return true;
}

// Text.

CPoint CDC::AlignedOrigin(CPoint ref, std::u16string_view text, bool advance) {
    // Uses device_ unchecked: TextOut, which calls this, has already returned when there is none.
    LOGFONT font = DeviceFont();
    CSize ext = device_->TextExtent(text, font);
    TEXTMETRIC tm = device_->Metrics(font);
    unsigned align = state_.textAlign;
    int dx = 0, dy = 0;
    // The alignments are values, not separate flags: TA_CENTER contains the bit of TA_RIGHT, and
    // TA_BASELINE that of TA_BOTTOM. So each group is masked and compared as a whole.
    switch (align & TA_CENTER) {
    case TA_RIGHT:
        dx = -ext.cx;
        break;
    case TA_CENTER:
        dx = -ext.cx / 2;
        break;
    default:
        break;
    }
    switch (align & TA_BASELINE) {
    case TA_BOTTOM:
        dy = -ext.cy;
        break;
    case TA_BASELINE:
        dy = -tm.tmAscent;
        break;
    default:
        break;
    }
    // lfEscapement is in tenths of a degree, counterclockwise. As y grows downward on the device,
    // turn negates the sine term for y: at 900, (10,0) becomes (0,-10), which is straight up.
    double angle = font.lfEscapement / 10.0 * std::numbers::pi / 180.0;
    double c = std::cos(angle), s = std::sin(angle);
    auto turn = [&](double x, double y) {
        return CPoint(static_cast<int>(std::lround(x * c + y * s)),
                      static_cast<int>(std::lround(-x * s + y * c)));
    };
    CPoint origin = ref + turn(dx, dy);
    if (advance) {
        // The position moves to the far end of the text: right for left-aligned, left for
        // right-aligned. Centred text leaves it at the reference point.
        int along = (align & TA_CENTER) == TA_LEFT    ? ext.cx
                    : (align & TA_CENTER) == TA_RIGHT ? -ext.cx
                                                      : 0;
        CPoint end = ref + turn(along, 0);
        // The work here is in device units, but position is logical, so it is converted back
        // before it is stored.
        DPtoLP(&end);
        state_.position = end;
    }
    return origin;
}

namespace {

std::function<void(const platform::DrawnText&)>& DrawnTextObserver() {
    // A local static is built on first use, so an observer can be set even while other globals are
    // still being initialized.
    static std::function<void(const platform::DrawnText&)> observer;
    return observer;
}

} // namespace

void platform::SetDrawnTextObserver(std::function<void(const DrawnText&)> observer) {
    DrawnTextObserver() = std::move(observer);
}

bool platform::DrawnTextObserved() {
    return static_cast<bool>(DrawnTextObserver());
}

void platform::TellDrawnText(const DrawnText& text) {
    // Calling an empty std::function throws, so the check is needed when no observer is set.
    if (DrawnTextObserver()) DrawnTextObserver()(text);
}

bool CDC::TextOut(int x, int y, std::u16string_view text) {
    if (!device_) return true;
    // With TA_UPDATECP the x and y given are ignored: text starts at the current position and
    // AlignedOrigin moves that on.
    bool updateCp = state_.textAlign & TA_UPDATECP;
    CPoint ref = Map(updateCp ? state_.position : CPoint(x, y));
    CPoint origin = AlignedOrigin(ref, text, updateCp);
    device_->Text(origin, text, Snapshot());
    // Turned text is not reported, since the rectangle built below is upright and would not cover
    // it.
    if (platform::DrawnTextObserved() && DeviceFont().lfEscapement == 0) {
        const CRect drawn(origin, device_->TextExtent(text, DeviceFont()));
        platform::TellDrawnText({std::u16string(text), drawn, drawn});
    }
    return true;
}

CSize CDC::GetTextExtent(std::u16string_view text) const {
    LOGFONT font = DeviceFont();
    CSize ext = device_ ? device_->TextExtent(text, font) : platform::FixedTextExtent(text, font);
    // Text is measured with the scaled font in device units, and callers expect logical ones.
    DPtoLP(&ext);
    return ext;
}

bool CDC::GetTextMetrics(TEXTMETRIC* tm) const {
    if (!tm) return false;
    LOGFONT font = DeviceFont();
    TEXTMETRIC m = device_ ? device_->Metrics(font) : platform::FixedTextMetrics(font);
    // DPtoLP converts both axes of a size, so each value travels alone on its own axis with 0 on
    // the other. Heights and widths need their own scales, as these can differ.
    auto y = [&](int v) {
        CSize s(0, v);
        DPtoLP(&s);
        return s.cy;
    };
    auto x = [&](int v) {
        CSize s(v, 0);
        DPtoLP(&s);
        return s.cx;
    };
    m.tmHeight = y(m.tmHeight);
    m.tmAscent = y(m.tmAscent);
    m.tmDescent = y(m.tmDescent);
    m.tmInternalLeading = y(m.tmInternalLeading);
    m.tmExternalLeading = y(m.tmExternalLeading);
    m.tmAveCharWidth = x(m.tmAveCharWidth);
    m.tmMaxCharWidth = x(m.tmMaxCharWidth);
    *tm = m;
    return true;
}

CClientDC::CClientDC(CWnd* wnd) {
    // Without a live window no device is set, and drawing calls then have no effect.
    if (wnd && wnd->IsWindow()) SetDevice(platform::Windows().WindowDevice(*wnd));
}

// Keeps the handle and not the pointer, because the window may be gone by the time the destructor
// runs.
CPaintDC::CPaintDC(CWnd* wnd) : wnd_(wnd ? wnd->GetSafeHwnd() : HWND{}) {
    if (!wnd || !wnd->IsWindow()) return;
    SetDevice(platform::Windows().WindowDevice(*wnd));
    const Region& update = wnd->UpdateRegion();
    // Painting with nothing marked for update covers the whole client area and sets no clip.
    if (update.IsEmpty()) {
        wnd->GetClientRect(&m_rcPaint);
    } else {
        m_rcPaint = update.Bounds();
        CRgn clip;
        clip.SetRegion(update);
        SelectClipRgn(&clip);
    }
    // Sent last, so that the background is erased on the right device and within the clip set
    // above.
    wnd->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(this));
}

CPaintDC::~CPaintDC() {
    // The lookup gives null if the window was destroyed while painting. Validating clears the
    // update region; otherwise the window would go on asking to be painted.
    if (CWnd* wnd = CWnd::FromHandle(wnd_)) wnd->ValidateRect(nullptr);
}

namespace {

// Records a metafile while measuring text as its reference device does, so labels laid out on
// the metafile fit as they do on the screen.
class MetafileDevice : public platform::RecordingDevice {
public:
    explicit MetafileDevice(std::shared_ptr<platform::DrawDevice> reference)
        : reference_(std::move(reference)) {
        // Taking over the reference's resolution makes the fixed mapping modes scale here as they
        // do there.
        SetCaps(reference_ ? reference_->Caps() : platform::Windows().ScreenCaps());
    }
    CSize TextExtent(std::u16string_view text, const LOGFONT& font) const override {
        return reference_ ? reference_->TextExtent(text, font)
                          : RecordingDevice::TextExtent(text, font);
    }
    TEXTMETRIC Metrics(const LOGFONT& font) const override {
        return reference_ ? reference_->Metrics(font) : RecordingDevice::Metrics(font);
    }

private:
    // Shared ownership keeps the reference device alive even if the DC it came from goes first.
    std::shared_ptr<platform::DrawDevice> reference_;
};

} // namespace

CMetaFileDC::CMetaFileDC() = default;

bool CMetaFileDC::CreateEnhanced(CDC* ref, std::u16string_view fileName, const CRect* frame,
                                 std::u16string_view description) {
    if (!fileName.empty()) {
        std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
        std::error_code ec;
        // A missing folder fails here, before anything is recorded, and not at the end. A bare
        // file name has an empty parent path and passes; the error code keeps is_directory from
        // throwing.
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) return false;
    }
    // Without a reference the screen is one: its resolution and its text measures.
    reference_ =
        ref && ref->GetDevice() ? ref->DeviceHandle() : platform::Windows().MemoryDevice(nullptr);
    SetDevice(std::make_shared<MetafileDevice>(reference_));
    description_ = std::u16string(description);
    fileName_ = std::u16string(fileName);
    frame_ = frame ? std::optional<CRect>(*frame) : std::nullopt;
    return true;
}

std::shared_ptr<const platform::Metafile> CMetaFileDC::CloseEnhanced() {
    // The cast fails when nothing is being recorded, so a second close returns null.
    auto* recorder = dynamic_cast<MetafileDevice*>(GetDevice());
    if (!recorder) return nullptr;
    platform::Metafile recorded = recorder->TakeMetafile(description_);
    recorded.frame = frame_;
    // Must follow TakeMetafile: recorder is a plain pointer into the device released here. Later
    // drawing on this DC has no device.
    SetDevice(nullptr);
    auto metafile = std::make_shared<const platform::Metafile>(std::move(recorded));
    // Moved to a local, so the member is released on each way out while the device lives long
    // enough for EncodeEmf.
    std::shared_ptr<platform::DrawDevice> reference = std::move(reference_);
    if (fileName_.empty()) return metafile;
    std::vector<std::uint8_t> bytes = platform::EncodeEmf(*metafile, reference.get());
    // If the file cannot be written the result is null, although the recording itself was
    // complete.
    if (!platform::ReplaceFileContents(std::filesystem::path(fileName_), bytes)) return nullptr;
    return metafile;
}
