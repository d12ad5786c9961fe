// Drawing a grid: only the cells in view, so a repaint costs the same however large the grid.
#include "platform/core/CDC.h"
#include "platform/core/Region.h"
#include "platform/grid/GridCtrl.h"
#include "platform/grid/GridLook.h"

namespace grid {

namespace {

// Paint fills the clip with the grid's background, then draws the cells that meet it, the lines
// over them and the current cell's frame last, so each later step covers the earlier ones.
// PaintCell settles a cell's colours and text area, while one GridTextPainter carries the text
// state from cell to cell. All positions come from the layout's spans, whose start and size are
// pixels and whose negative indexes are headings. Fonts, pens, brushes and the background mode
// selected on the way are put back before the device context is handed on.
COLORREF Tinted(COLORREF c) {
    // Three parts cell colour to one part tint, in integers: white (255, 255, 255) becomes (191,
    // 221, 245).
    auto mix = [](int a, int b) { return (a * 3 + b) / 4; };
    COLORREF t = look::kSelectionTint;
    return RGB(mix(GetRValue(c), GetRValue(t)), mix(GetGValue(c), GetGValue(t)),
               mix(GetBValue(c), GetBValue(t)));
}

unsigned TextFormat(const GridCell& cell) {
    unsigned a = cell.Alignment();
    unsigned f = DT_NOPREFIX;
    // Right wins when both right and centre are set, and left is what remains when neither is.
    f |= (a & kAlignRight) ? DT_RIGHT : (a & kAlignCenter) ? DT_CENTER : DT_LEFT;
    bool multi = cell.Type() == kCellNormal && (cell.TypeStyle() & kStyleMultiLine);
    if (multi) {
        f |= DT_WORDBREAK;
    } else {
        // DrawText honours bottom and vertical centring only together with DT_SINGLELINE, so
        // wrapped text gets no vertical flag and starts at the top.
        f |= DT_SINGLELINE;
        f |= (a & kAlignBottom) ? DT_BOTTOM : (a & kAlignVCenter) ? DT_VCENTER : DT_TOP;
    }
    if (cell.Type() == kCellNormal && (cell.TypeStyle() & kStyleEllipsis)) f |= DT_END_ELLIPSIS;
    return f;
}

// Both ranges are half-open, so touching is not meeting: a span at 10 of size 20 ends at 30 and
// does not meet a clip that starts at 30.
bool Meets(const GridSpan& s, int from, int to) {
    return s.start < to && s.start + s.size > from;
}

void DrawDropButton(CDC& dc, const CRect& cell) {
    // The last pixel column and row are left to the grid lines: in a cell whose right is 100 the
    // button fills x 84 to 98.
    CRect b(cell.right - look::kDropButtonWidth, cell.top, cell.right - 1, cell.bottom - 1);
    dc.FillSolidRect(b, look::kButtonFace);
    CPoint mid = b.CenterPoint();
    CPoint arrow[3] = {{mid.x - 4, mid.y - 2}, {mid.x + 4, mid.y - 2}, {mid.x, mid.y + 2}};
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush brush(RGB(0, 0, 0));
    CPen oldPen = dc.SelectObject(pen);
    CBrush oldBrush = dc.SelectObject(brush);
    dc.Polygon(arrow, 3);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

} // namespace

// Cell texts. A single line that fits its cell goes straight to the device when the device
// context maps nothing (as on screen), since a repaint is mostly texts; anything else is laid
// out and clipped to its cell by the device context.
class GridTextPainter {
public:
    GridTextPainter(CDC& dc, const CRect& clip) : dc_(dc) {
        // Direct drawing hands over the logical coordinates as they are, which is right only while
        // they equal the device's: pixel units and both origins at zero.
        direct_ = dc.GetDevice() && dc.GetMapMode() == MM_TEXT && dc.GetWindowOrg() == CPoint() &&
                  dc.GetViewportOrg() == CPoint();
        state_.bkMode = TRANSPARENT;
        // Direct texts bypass the device context's clipping, so the state carries the paint
        // rectangle as its own clip.
        state_.clip = std::make_shared<const platform::Region>(platform::Region::FromRect(clip));
    }

    void Draw(const GridCell& cell, const CFont& font, const CRect& area) {
        unsigned format = TextFormat(cell);
        // A text that may need an ellipsis is left to DrawText, which can shorten it.
        bool single = (format & DT_SINGLELINE) && !(format & DT_END_ELLIPSIS);
        if (direct_ && single && DrawDirect(cell, font, area, format)) return;
        // The font is selected only when it differs from the current one; neighbouring cells often
        // share theirs.
        if (!(font.Log() == dc_.GetCurrentFont().Log())) dc_.SelectObject(font);
        dc_.SetTextColor(cell.TextColor());
        CRect r = area;
        dc_.DrawText(cell.Text(), &r, format);
    }

private:
    bool DrawDirect(const GridCell& cell, const CFont& font, const CRect& area, unsigned format) {
        platform::DrawDevice& device = *dc_.GetDevice();
        if (!(font.Log() == state_.font.Log())) state_.font = font;
        CSize size = device.TextExtent(cell.Text(), state_.font.Log());
        // Refused before anything is drawn, so Draw can start afresh on the clipped path. A text
        // exactly as large as its area still fits.
        if (size.cx > area.Width() || size.cy > area.Height()) return false;
        // Centring example: in an area from 3 to 97, a text 40 wide starts at 3 + (94 - 40) / 2 =
        // 30.
        int x = (format & DT_RIGHT)    ? area.right - size.cx
                : (format & DT_CENTER) ? area.left + (area.Width() - size.cx) / 2
                                       : area.left;
        int y = (format & DT_BOTTOM)    ? area.bottom - size.cy
                : (format & DT_VCENTER) ? area.top + (area.Height() - size.cy) / 2
                                        : area.top;
        state_.textColor = cell.TextColor();
        device.Text(CPoint(x, y), cell.Text(), state_);
        if (platform::DrawnTextObserved())
            platform::TellDrawnText({std::u16string(cell.Text()), CRect(CPoint(x, y), size), area});
        return true;
    }

    CDC& dc_;
    bool direct_ = false;
    platform::DrawState state_;
};

void GridCtrl::Paint(CDC& dc, const CRect& clip) const {
    std::vector<GridSpan> cols = layout_.VisibleColumns();
    std::vector<GridSpan> rows = layout_.VisibleRows();
    dc.FillSolidRect(clip, background_);
    int oldMode = dc.SetBkMode(TRANSPARENT);
    CFont oldFont = dc.GetCurrentFont();
    GridTextPainter text(dc, clip);
    for (const GridSpan& r : rows) {
        if (!Meets(r, clip.top, clip.bottom)) continue;
        for (const GridSpan& c : cols)
            if (Meets(c, clip.left, clip.right)) PaintCell(dc, text, c, r);
    }
    PaintLines(dc, cols, rows);
    PaintCurrent(dc);
    dc.SelectObject(oldFont);
    dc.SetBkMode(oldMode);
}

void GridCtrl::PaintCell(CDC& dc, GridTextPainter& text, const GridSpan& c,
                         const GridSpan& r) const {
    GridCell cell = EffectiveCell(c.index, r.index);
    CRect rect(c.start, r.start, c.start + c.size, r.start + r.size);
    bool current = c.index == curCol_ && r.index == curRow_;
    bool heading = c.index < 0 || r.index < 0;
    COLORREF back = cell.BackColor();
    // Headings and the current cell keep their own colour even inside the selection.
    if (!heading && !current && IsSelected(c.index, r.index)) back = Tinted(back);
    // Paint has already filled the clip with the background, so a cell of that colour needs no
    // fill.
    if (back != background_) dc.FillSolidRect(rect, back);
    bool list = cell.Type() == kCellDropList;
    // The style hides the button only while the cell is not current.
    bool button = list && (current || !(cell.TypeStyle() & kStyleHideDropButton));
    if (!cell.Text().empty()) {
        CRect area = rect;
        area.DeflateRect(look::kMarginX, look::kMarginY);
        if (button) area.right -= look::kDropButtonWidth;
        text.Draw(cell, CellFont(cell), area);
    }
    if (button && !heading) DrawDropButton(dc, rect);
}

void GridCtrl::PaintLines(CDC& dc, const std::vector<GridSpan>& cols,
                          const std::vector<GridSpan>& rows) const {
    // Besides having nothing to rule, empty lists must stop here: back() below needs an element.
    if (cols.empty() || rows.empty()) return;
    int right = cols.back().start + cols.back().size;
    int bottom = rows.back().start + rows.back().size;
    CPen line(PS_SOLID, 1, look::kLineColor);
    CPen headingLine(PS_SOLID, 1, look::kHeadingLineColor);
    CPen old = dc.SelectObject(line);
    for (const GridSpan& c : cols) {
        // The line takes the last pixel of the span itself: a column at 0 of width 80 is ruled at
        // x = 79.
        int x = c.start + c.size - 1;
        dc.SelectObject(c.index < 0 ? headingLine : line);
        dc.MoveTo(x, 0);
        // LineTo leaves out its end point, so the last pixel drawn is at bottom - 1.
        dc.LineTo(x, bottom);
    }
    for (const GridSpan& r : rows) {
        int y = r.start + r.size - 1;
        dc.SelectObject(r.index < 0 ? headingLine : line);
        dc.MoveTo(0, y);
        dc.LineTo(right, y);
    }
    dc.SelectObject(old);
}

void GridCtrl::PaintCurrent(CDC& dc) const {
    CRect r;
    if (!layout_.CellRect(curCol_, curRow_, &r)) return;
    CBrush frame(look::kCurrentFrame);
    // The frame stays inside the cell's grid lines; two nested one-pixel frames make it two pixels
    // thick.
    r.right -= 1;
    r.bottom -= 1;
    dc.FrameRect(r, frame);
    r.DeflateRect(1, 1);
    dc.FrameRect(r, frame);
}

void GridCtrl::OnPaint() {
    CPaintDC dc(this);
    Paint(dc, dc.m_rcPaint);
}

} // namespace grid
