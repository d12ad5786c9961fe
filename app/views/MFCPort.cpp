// The port's device side: physical pens, brushes and fonts, regions, shapes, text and bitmaps
// on the device context the owning view hands it.
#include "app/views/MFCPort.h"

#include "app/views/PlatformDevice.h"

#include <algorithm>
#include <cstdlib>

#include "app/views/DibImages.h"
#include "app/views/LabelBox.h"
#include "app/views/PortHandles.h"
#include "graphics/TGBitmap.h"
#include "graphics/TGEllipse.h"
#include "graphics/TGIcon.h"
#include "graphics/TLabel.h"
#include "graphics/TPXGDevice.h"
#include "graphics/TPicture.h"
#include "graphics/TPolyshape.h"
#include "platform/core/CDC.h"
#include "platform/core/CWnd.h"
#include "platform/core/Clipboard.h"
#include "platform/core/Services.h"

// Names, not the namespace: the files compiled after this one in its batch see them too.
namespace ClassId = pxg::ClassId;
using pxg::TAligned, pxg::TBrushHandle, pxg::TBrushObject, pxg::TCursorHandle, pxg::TDCHandle,
    pxg::TEllipticalArc, pxg::TFontHandle, pxg::TFontObject, pxg::TGBitmap, pxg::TGBrush,
    pxg::TGEllipse, pxg::TGIcon, pxg::TGPalette, pxg::TGPen, pxg::TGPoint, pxg::TGRegion,
    pxg::TGraphSpace, pxg::TGraphic, pxg::TInstanceHandle, pxg::TLabel, pxg::TLine, pxg::TLogFont,
    pxg::TMathRect, pxg::TMavColor, pxg::TPXGPort, pxg::TPhysPoint, pxg::TPie, pxg::TPolygon,
    pxg::TPolyline, pxg::TPolyshape, pxg::TQZTextPen, pxg::TRectangle, pxg::TRegionHandle,
    pxg::TRegionObject, pxg::TRoundRect, pxg::TSymCursor, pxg::TSymFont, pxg::TTextPen, pxg::tsBold,
    pxg::tsItalic, pxg::tsStrikeOut, pxg::tsUnderline;

namespace {

// Keeps the corners in the order given, so an inverted rectangle stays inverted; callers that need
// left before right call NormalizeRect afterwards.
CRect RectOf(const TMathRect& r) {
    return {r.Left(), r.Top(), r.Right(), r.Bottom()};
}

// Round corners a sixth of the larger side across.
int CornerOf(const TMathRect& r) {
    // A 120 x 60 rectangle gets 20. abs keeps the result from going negative for inverted
    // rectangles, and sides under 6 units divide to 0, which leaves the corners square.
    return std::max(std::abs(r.Width()), std::abs(r.Height())) / 6;
}

std::vector<CPoint> PointsOf(TPolyshape* shape) {
    std::vector<CPoint> points;
    const TPhysPoint* p = shape->Physical();
    for (int i = 0; p && i < shape->Count(); ++i)
        points.emplace_back(p[i].x, p[i].y);
    return points;
}

// The 8 x 8 fill patterns the brush-pattern names stand for: a share of dots, or lines.
platform::Image PatternImage(const std::u16string& name) {
    platform::Image image(8, 8, RGB(255, 255, 255));
    image.monochrome = true;
    struct Density {
        const char16_t* name;
        int percent;
    };
    static constexpr Density densities[] = {{u"ten", 10},     {u"fifteen", 15},
                                            {u"thirty", 30},  {u"fifty", 50},
                                            {u"seventy", 70}, {u"eighty5", 85},
                                            {u"Pebble", 40},  {u"ThinPebble", 20}};
    for (const Density& d : densities)
        if (name == d.name) {
            // 37 and 100 share no factor, so the 64 cells get 64 different values, scattered over
            // the tile. "ten" takes the values below 10, which fall on cells 0, 11, 19, 38, 46 and
            // 57: 6 dots of 64.
            for (int i = 0; i < 64; ++i)
                if ((i * 37) % 100 < d.percent) image.Set(i % 8, i / 8, RGB(0, 0, 0));
            return image;
        }
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool horizontal = y % 4 == 0, vertical = x % 4 == 0, diagonal = (x + y) % 4 == 0;
            bool on = false;
            // For lines in one direction the plain names draw them 4 cells apart and the thin ones
            // 8: "horizontal" fills rows 0 and 4, "thinHorz" row 0 alone. The three hatch names
            // share one grid, and an unknown name leaves the tile white.
            if (name == u"horizontal" || name == u"thinHorz") on = horizontal && (y == 0 || name == u"horizontal");
            else if (name == u"Vertical" || name == u"ThinVert") on = vertical && (x == 0 || name == u"Vertical");
            else if (name == u"Diagonal" || name == u"ThinDiag") on = diagonal && (name == u"Diagonal" || (x + y) % 8 == 0);
            else if (name == u"Hatch" || name == u"ThinHatch" || name == u"Brick") on = horizontal || vertical;
            if (on) image.Set(x, y, RGB(0, 0, 0));
        }
    return image;
}

} // namespace

// A null colour counts as black. The mask drops the top byte, which in a COLORREF is not part of
// the colour but can mark a palette reference.
COLORREF ColorOf(const TMavColor* colour) {
    return colour ? static_cast<COLORREF>(colour->Physical() & 0xFFFFFF) : RGB(0, 0, 0);
}

LOGFONT TextPenFont(const TPXGPort& port, const TTextPen& pen) {
    LOGFONT lf;
    // A pen that carries its own font description is copied field by field and returns early, so
    // the port's symbol tables have no say in it.
    if (pen.isA() == ClassId::TQZTextPen) {
        const TLogFont& own = static_cast<const TQZTextPen&>(pen).logFont;
        lf.lfHeight = own.height;
        lf.lfWidth = own.width;
        lf.lfEscapement = own.escapement;
        lf.lfOrientation = own.orientation;
        lf.lfWeight = own.weight;
        lf.lfItalic = own.italic;
        lf.lfUnderline = own.underline;
        lf.lfStrikeOut = own.strikeOut;
        lf.lfCharSet = own.charSet;
        lf.lfOutPrecision = own.outPrecision;
        lf.lfClipPrecision = own.clipPrecision;
        lf.lfQuality = own.quality;
        lf.lfPitchAndFamily = own.pitchAndFamily;
        lf.lfFaceName = own.face();
        return lf;
    }
    const std::uint32_t style = pen.GetStyle();
    const TSymFont font = pen.GetFont();
    // A negative height asks the font mapper for a character height rather than a cell height, so
    // 12 becomes -12 and excludes internal leading.
    lf.lfHeight = -pen.GetHeight();
    lf.lfWeight = style & tsBold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = style & tsItalic ? 1 : 0;
    lf.lfStrikeOut = style & tsStrikeOut ? 1 : 0;
    lf.lfUnderline = style & tsUnderline ? 1 : 0;
    lf.lfCharSet = font >= 8 && font <= 10 ? OEM_CHARSET : ANSI_CHARSET;
    const int32_t pitch = port.PitchAndFamilyOf(font);
    // A non-zero pitch and family stands in for a name: the face is left as LOGFONT starts it and
    // the table of faces is not consulted.
    if (pitch != 0) {
        lf.lfPitchAndFamily = static_cast<std::uint8_t>(pitch);
        return lf;
    }
    const std::optional<std::u16string>& face = port.FaceOf(font);
    std::u16string name = face && !face->empty() ? *face : u"Times New Roman";
    // The face field holds LF_FACESIZE units with the terminator.
    lf.lfFaceName = name.substr(0, LF_FACESIZE - 1);
    return lf;
}

MFCPort::MFCPort(CWnd* ownerWindow) : owner(ownerWindow) {
    SetClipboardFormat(platform::RegisterClipboardFormat(privateFormat));
    // Attached without a device context: changes reach a DC as soon as one is set.
    SetAttachment(OwnerMarker());
}

MFCPort::~MFCPort() {
    SetAttachment(nullptr);
}

MFCPort* MFCPort::Copy() const {
    auto* copy = new MFCPort(owner);
    // The base part is copied, not the device side: dc and ownerDC_ stay empty, so the copy draws
    // nothing until it gets a DC of its own. The marker is the port's own address and is set again
    // after CopyFrom so that it names the copy, not the source.
    copy->TPXGPort::CopyFrom(this);
    copy->SetAttachment(copy->OwnerMarker());
    return copy;
}

void MFCPort::Dissociate() {
    if (!IsAttached()) return;
    // A port attached by AttachToOwner owns its DC, and DissociateWindow releases that; other
    // attachments are left to the base class.
    if (Association() == assocWindow) {
        DissociateWindow();
        return;
    }
    TPXGPort::Dissociate();
}

void MFCPort::SetPhysicalPen() {
    if (!dc) return;
    const TGPen* pen = GetPen();
    const int32_t style = pen->style;
    // Style 1 keeps the pen's width; the other styles pass 0, which GDI draws one pixel wide at
    // whatever scale.
    dc->SelectObject(CPen(PenStyleOf(style), style == 1 ? pen->width : 0, ColorOf(pen->GetColor())));
    stockPen = false;
    dc->SetROP2(DrawModeOf(pen->mode));
    dc->SetBkMode(BackgroundModeOf(pen->background == 1 ? 1 : 2));
}

// The device brush of a library brush: solid, hollow or a pattern in the brush's colour on
// white; false for a style the port cannot make.
bool MFCPort::MakeBrush(const TGBrush& brush, CBrush& made) {
    const int32_t style = BrushStyleOf(brush.pattern);
    const COLORREF colour = ColorOf(brush.GetColor());
    if (style == 0) return made.CreateSolidBrush(colour);
    if (style == 1) {
        LOGBRUSH hollow{BS_HOLLOW, colour, 0};
        return made.CreateBrushIndirect(&hollow);
    }
    if (style != 3) return false;
    CBitmap pattern;
    pattern.CreateFromImage(PatternImage(PatternNameOf(brush.pattern).name()));
    // A monochrome pattern brush has no colours of its own: GDI paints its black cells in the DC's
    // text colour and its white ones in the background colour. Setting them changes the DC beyond
    // this call, also when AsPhysicalBrush is the caller.
    if (dc) {
        dc->SetTextColor(colour);
        dc->SetBkColor(RGB(255, 255, 255));
    }
    return made.CreatePatternBrush(&pattern);
}

void MFCPort::SetPhysicalBrush() {
    if (!dc) return;
    CBrush made;
    if (!MakeBrush(*GetBrush(), made)) return;
    // The 8 x 8 pattern repeats, so the origin matters modulo 8: a viewport origin of 19 gives 3,
    // and -3 gives 5. Following the viewport keeps the pattern fixed to the drawing. This precedes
    // SelectObject because GDI applies a brush origin to the next brush selected.
    const CPoint origin = dc->GetViewportOrg();
    dc->SetBrushOrg(origin.x & 7, origin.y & 7);
    dc->SelectObject(made);
    stockBrush = false;
}

void MFCPort::SetPhysicalPalette() {
    // Palettes only mattered on 8-bit displays: the port keeps the flag as the device would.
    if (!dc) return;
    const TGPalette* palette = GetPalette();
    stockPalette = !palette;
}

void MFCPort::SelectFont(const LOGFONT& font) {
    CFont made;
    made.CreateFontIndirect(&font);
    dc->SelectObject(made);
    stockFont = false;
}

void MFCPort::RealiseStockFont(int stockObject) {
    dc->SelectStockObject(stockObject);
    // Cleanup skips a font flagged as stock, so SYSTEM_FIXED_FONT stays selected until something
    // else replaces it.
    stockFont = true;
}

void MFCPort::ApplyTextColours(const TTextPen& pen) {
    dc->SetTextColor(ColorOf(pen.GetColor()));
    if (pen.background == 1) {
        dc->SetBkMode(TRANSPARENT);
        return;
    }
    dc->SetBkMode(OPAQUE);
    dc->SetBkColor(ColorOf(pen.GetBackColor()));
}

void MFCPort::SetPhysicalTextPen() {
    if (!dc) return;
    const TTextPen& pen = *GetTextPen();
    const TSymFont font = pen.GetFont();
    // Symbol fonts 1, 2 and 6 map to stock fonts, but not for a font-carrying pen, whose own
    // description wins whatever GetFont says.
    if (pen.isA() != ClassId::TQZTextPen && (font == 1 || font == 2))
        RealiseStockFont(SYSTEM_FONT);
    else if (pen.isA() != ClassId::TQZTextPen && font == 6)
        RealiseStockFont(SYSTEM_FIXED_FONT);
    else
        SelectFont(TextPenFont(*this, pen));
    ApplyTextColours(pen);
}

// Builds the region from the graphic's bounds and hands over a new object, which the caller has to
// release, as AsPhysicalRegion does with its members.
TRegionHandle MFCPort::AsEllipticalRegion(TGraphic* graphic) {
    if (!graphic) return nullptr;
    TMathRect b;
    graphic->GetBoundsRect(&b);
    CRgn rgn;
    const CRect r = RectOf(b);
    rgn.CreateEllipticRgnIndirect(&r);
    return views::NewRegion(std::move(rgn));
}

TBrushHandle MFCPort::AsPhysicalBrush(TDCHandle, const TGBrush* brush, TInstanceHandle) {
    if (!brush) return nullptr;
    auto made = std::make_unique<TBrushObject>();
    // Ownership passes to the caller on success; if MakeBrush fails, the unique_ptr frees the
    // object and null is returned.
    return MakeBrush(*brush, made->brush) ? made.release() : nullptr;
}

TCursorHandle MFCPort::AsPhysicalCursor(TSymCursor, TInstanceHandle) {
    return nullptr;
}

TRegionHandle MFCPort::AsPhysicalRegion(TGRegion* region) {
    CRgn result;
    // CombineRgn needs an existing region as its target, so the union starts from an empty one. A
    // null or empty group therefore gives an empty region, not null.
    result.CreateRectRgn(0, 0, 0, 0);
    for (int i = 0; region && i < region->Count(); ++i) {
        TRegionHandle member = region->At(i)->AsPhysicalRegion(this);
        if (!member) continue;
        result.CombineRgn(&result, &member->rgn, RGN_OR);
        views::DeleteRegion(member);
    }
    return views::NewRegion(std::move(result));
}

TRegionHandle MFCPort::AsPolyRegion(TPolyshape* shape) {
    if (!shape) return nullptr;
    const std::vector<CPoint> points = PointsOf(shape);
    CRgn rgn;
    rgn.CreatePolygonRgn(points.data(), static_cast<int>(points.size()), ALTERNATE);
    return views::NewRegion(std::move(rgn));
}

TRegionHandle MFCPort::AsRectRegion(const TMathRect* r) {
    if (!r) return nullptr;
    TMathRect b;
    r->GetBoundsRect(&b);
    CRgn rgn;
    const CRect rect = RectOf(b);
    rgn.CreateRectRgnIndirect(&rect);
    return views::NewRegion(std::move(rgn));
}

TRegionHandle MFCPort::AsRoundRectRegion(TGraphic* graphic) {
    if (!graphic) return nullptr;
    TMathRect b;
    graphic->GetBoundsRect(&b);
    const int c = CornerOf(b);
    CRgn rgn;
    rgn.CreateRoundRectRgn(b.Left(), b.Top(), b.Right(), b.Bottom(), c, c);
    return views::NewRegion(std::move(rgn));
}

void MFCPort::GetDisplayMetrics() {
    views::ViewDisplayMetrics(DisplayResolution(), DisplaySize());
}

bool MFCPort::PointInRegion(TGRegion* region, const TGPoint* p) {
    if (!region || !p) return false;
    std::unique_ptr<TRegionObject> all(AsPhysicalRegion(region));
    return all && all->rgn.PtInRegion(p->x, p->y);
}

TFontHandle MFCPort::AsPhysicalFont(const TTextPen* pen) {
    if (!pen) return nullptr;
    return new TFontObject{TextPenFont(*this, *pen)};
}

void MFCPort::DissociateWindow() {
    if (!IsAttached() || Association() != assocWindow) return;
    // Cleanup selects the stock objects through dc, so it has to run before the DC is destroyed.
    // dc merely borrows from ownerDC_ here and is cleared so that the drawing methods return early
    // instead of using a dead pointer.
    Cleanup();
    ownerDC_.reset();
    dc = nullptr;
    SetAttachment(nullptr);
    SetAssociation(assocNone);
}

void MFCPort::DrawAligned(TAligned* label) {
    if (!dc || !label) return;
    SetTextPen(label->GetTextPen());
    if (label->IsModified()) {
        FixText(label);
        label->updatedx();
    }
    dc->SetTextAlign(static_cast<unsigned>(label->alignment));
    if (label->TextLength() > 0) dc->TextOut(label->Origin().x, label->Origin().y, label->GetText());
    // Text alignment is DC state that Cleanup does not touch. The TextOut branch of DrawLabelText
    // relies on left and top, so they are put back here.
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    Cleanup();
}

void MFCPort::DrawArc(TEllipticalArc* arc) {
    if (!dc || !arc) return;
    dc->Arc(arc->Origin().x, arc->Origin().y, arc->Corner().x, arc->Corner().y, arc->Start().x,
            arc->Start().y, arc->End().x, arc->End().y);
}

void MFCPort::DrawEllipse(TGEllipse* ellipse) {
    if (dc && ellipse)
        dc->Ellipse(ellipse->Origin().x, ellipse->Origin().y, ellipse->Corner().x,
                    ellipse->Corner().y);
}

void MFCPort::DrawGrid() {
    if (!dc) return;
    TGraphSpace* space = GetSpace();
    TMathRect area(space->WorldRect());
    if (const TMathRect* update = UpdateRectangle()) {
        TMathRect both;
        if (!area.Intersect(const_cast<TMathRect*>(update), &both)) return;
        area = both;
    }
    const TGPoint grid = space->Grid();
    // A step of 0 would keep the loops below from ending, and steps of 1 or 2 would nearly fill
    // the area with dots.
    if (grid.x <= 2 || grid.y <= 2) return;
    TGPoint from = area.Origin(), to = area.Corner();
    // Snapping both ends starts the loops on a grid point rather than at the edge of the update
    // rectangle, so dots from partial repaints line up. With a step of 10, ends snapped to 20 and
    // 50 give dots at 20, 30, 40 and 50.
    space->SnapToGrid(&from);
    space->SnapToGrid(&to);
    TMathRect snapped(from.x, from.y, to.x, to.y);
    snapped.Normalize();
    for (int32_t y = snapped.Top(); y <= snapped.Bottom(); y += grid.y)
        for (int32_t x = snapped.Left(); x <= snapped.Right(); x += grid.x)
            dc->SetPixel(x, y, RGB(0, 0, 0));
}

void MFCPort::DrawLine(TLine* line) {
    if (!dc || !line) return;
    dc->MoveTo(line->Origin().x, line->Origin().y);
    dc->LineTo(line->Corner().x, line->Corner().y);
}

void MFCPort::DrawPie(TPie* pie) {
    if (!dc || !pie) return;
    dc->Pie(pie->Origin().x, pie->Origin().y, pie->Corner().x, pie->Corner().y, pie->Start().x,
            pie->Start().y, pie->End().x, pie->End().y);
}

void MFCPort::DrawPolygon(TPolygon* shape) {
    if (!dc || !shape) return;
    const std::vector<CPoint> points = PointsOf(shape);
    dc->Polygon(points.data(), static_cast<int>(points.size()));
}

void MFCPort::DrawPolyline(TPolyline* shape) {
    if (!dc || !shape) return;
    const std::vector<CPoint> points = PointsOf(shape);
    dc->Polyline(points.data(), static_cast<int>(points.size()));
}

void MFCPort::DrawRect(TRectangle* rect) {
    if (dc && rect) dc->Rectangle(rect->Left(), rect->Top(), rect->Right(), rect->Bottom());
}

void MFCPort::DrawRegion(TGRegion* region) {
    if (!region) return;
    std::unique_ptr<TRegionObject> all(AsPhysicalRegion(region));
    if (!dc) return;
    // The frame is two display pixels thick, expressed in world units. DisplayToWorld converts a
    // position, so the mapping origin is subtracted: with the origin at 100 and a result of 110
    // the thickness is 10. abs covers axes that run backwards.
    TGPoint two(2, 2), world;
    GetSpace()->DisplayToWorld(&two, &world);
    const TGPoint& origin = GetSpace()->MappingRect().Origin();
    dc->FrameRgn(all->rgn, dc->GetCurrentBrush(), std::abs(world.x - origin.x),
                 std::abs(world.y - origin.y));
}

void MFCPort::DrawRoundRect(TRoundRect* shape) {
    if (!dc || !shape) return;
    const int c = CornerOf(*shape);
    dc->RoundRect(shape->Left(), shape->Top(), shape->Right(), shape->Bottom(), c, c);
}

void MFCPort::DrawBitmap(TGBitmap* bitmap) {
    if (!dc || !bitmap || !bitmap->HasImage()) return;
    std::optional<platform::Image> image = views::ImageFromDib(
        bitmap->Header(), std::span<const std::uint8_t>(bitmap->GetHBits(),
                                                        static_cast<std::size_t>(bitmap->Size())));
    if (!image) return;
    CDC memory;
    if (!memory.CreateCompatibleDC(dc)) return;
    CBitmap pixels;
    pixels.CreateFromImage(*image);
    memory.SelectObject(pixels);
    dc->SetTextColor(ColorOf(GetPen()->GetColor()));
    dc->SetBkColor(ColorOf(GetBrush()->GetColor()));
    TGraphSpace* space = bitmap->GetSpace() ? bitmap->GetSpace() : GetSpace();
    // The clamp keeps the pen mode inside the table: -1 reads entry 0 and 12 reads entry 8.
    const std::uint32_t rop = BitmapOpOf(ModeToBitmapOp()[std::clamp(GetPen()->mode, 0, 8)]);
    dc->StretchBlt(bitmap->Left(), bitmap->Top(), bitmap->Width() * space->XDir(),
                   bitmap->Height() * space->YDir(), &memory, 0, 0, image->width, image->height,
                   rop);
}

void MFCPort::DrawGIcon(TGIcon*) {
    // The program has no icon resources to draw.
}

void MFCPort::GetUpdateRect(TMathRect* r) {
    if (!dc || !r) return;
    CRect clip;
    dc->GetClipBox(&clip);
    r->SetBounds(clip.left, clip.top, clip.right, clip.bottom);
}

void MFCPort::SetUpdateRect(const TMathRect* r) {
    if (!IsAttached() || !dc) return;
    CRect device;
    if (r) {
        TMathRect b;
        r->GetBoundsRect(&b);
        device = RectOf(b);
        // Clip regions are in device units, so the rectangle is converted first. NormalizeRect
        // follows the conversion because an upward y axis swaps top and bottom.
        dc->LPtoDP(&device);
        device.NormalizeRect();
    }
    CRgn clip;
    clip.CreateRectRgnIndirect(&device);
    dc->SelectClipRgn(&clip);
}

void MFCPort::SetUpdateRegion(TGraphic* graphic) {
    if (!IsAttached() || !dc) return;
    if (!graphic) {
        SetUpdateRect(nullptr);
        return;
    }
    TGRegion bounds(1);
    graphic->GetBoundsRegion(&bounds);
    // The members' bounding rectangles are joined, not their exact shapes, starting from an empty
    // region; a group with no members therefore clips everything away.
    CRgn all;
    all.CreateRectRgn(0, 0, 0, 0);
    for (int i = 0; i < bounds.Count(); ++i) {
        TMathRect b;
        bounds.At(i)->GetBoundsRect(&b);
        CRect device = RectOf(b);
        dc->LPtoDP(&device);
        device.NormalizeRect();
        CRgn member;
        member.CreateRectRgnIndirect(&device);
        all.CombineRgn(&all, &member, RGN_OR);
    }
    dc->SelectClipRgn(&all);
}

void MFCPort::ExcludeUpdateRegion(TGraphic* graphic) {
    if (!dc || !graphic) return;
    TGRegion bounds(1);
    graphic->GetBoundsRegion(&bounds);
    for (int i = 0; i < bounds.Count(); ++i) {
        TMathRect b;
        bounds.At(i)->GetBoundsRect(&b);
        // ExcludeClipRect takes logical coordinates, so there is no LPtoDP here as in
        // SetUpdateRegion.
        dc->ExcludeClipRect(RectOf(b));
    }
}

void MFCPort::ExcludeUpdateRect(const TMathRect* r) {
    if (!dc || !r) return;
    TMathRect b;
    r->GetBoundsRect(&b);
    dc->ExcludeClipRect(RectOf(b));
}

void MFCPort::InvalidateRectangle(const TMathRect* r, bool) {
    // The rectangle has to be non-null but is otherwise unused, and the caller's erase flag is
    // ignored: the window is asked to erase its background either way.
    if (IsAttached() && r && owner && owner->IsWindow()) owner->InvalidateRect(nullptr, true);
}

void MFCPort::InvalidateRegion(TGRegion* region, bool erase) {
    // The area a region covers: its bounds.
    if (!region) return;
    TMathRect b;
    region->GetBoundsRect(&b);
    InvalidateRectangle(&b, erase);
}

void MFCPort::InvertRectangle(const TMathRect* r) {
    if (!dc || !r) return;
    CRect rect = RectOf(*r);
    rect.NormalizeRect();
    dc->InvertRect(rect);
}

void MFCPort::InvertRegion(TGRegion* region) {
    if (!region) return;
    std::unique_ptr<TRegionObject> all(AsPhysicalRegion(region));
    if (dc) dc->InvertRgn(all->rgn);
}

void MFCPort::InvalidateText(TLabel* label, bool erase) {
    if (!IsAttached() || !label) return;
    // The bounds depend on the measured text size, so changed text is measured before they are
    // read.
    if (label->IsModified()) {
        SetTextPen(label->GetTextPen());
        FixText(label);
    }
    TMathRect b;
    label->GetBoundsRect(&b);
    InvalidateRectangle(&b, erase);
}

void MFCPort::FixText(TLabel* label) {
    if (!dc || !label) return;
    TGPoint size(0, 0);
    // The text is measured in its own pen's font, while empty text skips that and gives 0 x 0. The
    // font stays selected on return, so DrawLabelText can go straight on to draw.
    if (label->TextLength() > 0) {
        SetTextPen(label->GetTextPen());
        SetPhysicalTextPen();
        const CSize extent = dc->GetTextExtent(label->GetText());
        size.SetXY(extent.cx, extent.cy);
    }
    label->FixSize(&size);
}

void MFCPort::SnapShot(const TMathRect* r, TGBitmap* bitmap) {
    if (!IsAttached() || !dc || !r || !bitmap || !dc->GetDevice()) return;
    CRect device = RectOf(*r);
    dc->LPtoDP(&device);
    device.NormalizeRect();
    std::optional<platform::Image> pixels = dc->GetDevice()->Snapshot(device);
    if (!pixels) return;
    bitmap->LoadPackedDIB(views::PackedDibFromImage(*pixels), GetSpace());
    // The bounds take the rectangle's size in world units, not pixels, so DrawBitmap later
    // stretches the picture back to the same extent: 200 units captured as 50 pixels still draw
    // 200 wide.
    bitmap->SetBounds(0, 0, r->Width(), r->Height());
}

void MFCPort::Setup() {
    TPXGPort::Setup();
    SetPhysicalSpace();
    SetPhysicalPalette();
    SetPhysicalPen();
    SetPhysicalBrush();
    // Has to come last: SetPhysicalPen sets the background mode and a pattern brush the text and
    // background colours, and the text pen's values must replace them.
    SetPhysicalTextPen();
}

void MFCPort::Cleanup() {
    // A recording port keeps its objects selected and its flags unchanged. Otherwise pen and brush
    // go back to stock along with the font, so a shape drawn after a label needs its pen and brush
    // set again.
    if (recording || !dc) return;
    if (!stockPen) dc->SelectStockObject(BLACK_PEN);
    if (!stockBrush) dc->SelectStockObject(WHITE_BRUSH);
    if (!stockFont) dc->SelectStockObject(SYSTEM_FONT);
    stockPen = stockBrush = stockFont = stockPalette = true;
}

bool MFCPort::AttachToOwner() {
    if (!owner || !owner->IsWindow()) return false;
    // ownerDC_ owns the DC and dc borrows it. Setup comes last because the SetPhysical methods
    // that select objects do nothing while dc is null, and the assocWindow mark is what later
    // routes Dissociate to DissociateWindow.
    ownerDC_ = std::make_unique<CClientDC>(owner);
    dc = ownerDC_.get();
    SetAttachment(OwnerMarker());
    SetAssociation(assocWindow);
    Setup();
    return true;
}

void MFCPort::DrawLabelText(TLabel* label) {
    if (!dc || !label) return;
    SetTextPen(label->GetTextPen());
    SetPhysicalTextPen();
    if (label->IsModified()) FixText(label);
    if (label->TextLength() > 0) {
        // The exact class id makes the static_cast valid; a subclass with another id would be
        // drawn as plain text at its origin.
        if (label->isA() == LabelBox::classId) {
            auto* box = static_cast<LabelBox*>(label);
            CRect r(box->left, box->top, box->right, box->bottom);
            dc->SetTextAlign(TA_LEFT | TA_TOP);
            dc->DrawTextEx(label->GetText(), &r, static_cast<unsigned>(box->format));
        } else {
            dc->TextOut(label->Origin().x, label->Origin().y, label->GetText());
        }
    }
    Cleanup();
}
