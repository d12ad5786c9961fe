// Drawing a grid: only the cells in view, so a repaint costs the same however large the grid.
#include "platform/core/CDC.h"
#include "platform/grid/GridCtrl.h"
#include "platform/grid/GridLook.h"

namespace grid {

namespace {

COLORREF Tinted(COLORREF c) {
    auto mix = [](int a, int b) { return (a * 3 + b) / 4; };
    COLORREF t = look::kSelectionTint;
    return RGB(mix(GetRValue(c), GetRValue(t)), mix(GetGValue(c), GetGValue(t)),
               mix(GetBValue(c), GetBValue(t)));
}

unsigned TextFormat(const GridCell& cell) {
    unsigned a = cell.Alignment();
    unsigned f = DT_NOPREFIX;
    f |= (a & kAlignRight) ? DT_RIGHT : (a & kAlignCenter) ? DT_CENTER : DT_LEFT;
    bool multi = cell.Type() == kCellNormal && (cell.TypeStyle() & kStyleMultiLine);
    if (multi) {
        f |= DT_WORDBREAK;
    } else {
        f |= DT_SINGLELINE;
        f |= (a & kAlignBottom) ? DT_BOTTOM : (a & kAlignVCenter) ? DT_VCENTER : DT_TOP;
    }
    if (cell.Type() == kCellNormal && (cell.TypeStyle() & kStyleEllipsis)) f |= DT_END_ELLIPSIS;
    return f;
}

bool Meets(const GridSpan& s, int from, int to) {
    return s.start < to && s.start + s.size > from;
}

void DrawDropButton(CDC& dc, const CRect& cell) {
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

void GridCtrl::Paint(CDC& dc, const CRect& clip) const {
    std::vector<GridSpan> cols = layout_.VisibleColumns();
    std::vector<GridSpan> rows = layout_.VisibleRows();
    dc.FillSolidRect(clip, background_);
    int oldMode = dc.SetBkMode(TRANSPARENT);
    unsigned oldAlign = dc.SetTextAlign(TA_LEFT | TA_TOP);
    CFont oldFont = dc.GetCurrentFont();
    for (const GridSpan& r : rows) {
        if (!Meets(r, clip.top, clip.bottom)) continue;
        for (const GridSpan& c : cols)
            if (Meets(c, clip.left, clip.right)) PaintCell(dc, c, r);
    }
    PaintLines(dc, cols, rows);
    PaintCurrent(dc);
    dc.SelectObject(oldFont);
    dc.SetBkMode(oldMode);
    dc.SetTextAlign(oldAlign);
}

void GridCtrl::PaintCell(CDC& dc, const GridSpan& c, const GridSpan& r) const {
    GridCell cell = EffectiveCell(c.index, r.index);
    CRect rect(c.start, r.start, c.start + c.size, r.start + r.size);
    bool current = c.index == curCol_ && r.index == curRow_;
    bool heading = c.index < 0 || r.index < 0;
    COLORREF back = cell.BackColor();
    if (!heading && !current && IsSelected(c.index, r.index)) back = Tinted(back);
    if (back != background_) dc.FillSolidRect(rect, back);
    bool list = cell.Type() == kCellDropList;
    bool button = list && (current || !(cell.TypeStyle() & kStyleHideDropButton));
    if (!cell.Text().empty()) {
        CRect area = rect;
        area.DeflateRect(look::kMarginX, look::kMarginY);
        if (button) area.right -= look::kDropButtonWidth;
        CFont font = CellFont(cell);
        if (!(font.Log() == dc.GetCurrentFont().Log())) dc.SelectObject(font);
        dc.SetTextColor(cell.TextColor());
        PaintText(dc, cell, area);
    }
    if (button && !heading) DrawDropButton(dc, rect);
}

// A single line that fits goes straight to the device; anything else is laid out and clipped
// to the cell.
void GridCtrl::PaintText(CDC& dc, const GridCell& cell, const CRect& area) const {
    unsigned format = TextFormat(cell);
    if (format & DT_SINGLELINE && !(format & DT_END_ELLIPSIS)) {
        CSize size = dc.GetTextExtent(cell.Text());
        if (size.cx <= area.Width() && size.cy <= area.Height()) {
            int x = (format & DT_RIGHT)    ? area.right - size.cx
                    : (format & DT_CENTER) ? area.left + (area.Width() - size.cx) / 2
                                           : area.left;
            int y = (format & DT_BOTTOM)    ? area.bottom - size.cy
                    : (format & DT_VCENTER) ? area.top + (area.Height() - size.cy) / 2
                                            : area.top;
            dc.TextOut(x, y, cell.Text());
            return;
        }
    }
    CRect r = area;
    dc.DrawText(cell.Text(), &r, format);
}

void GridCtrl::PaintLines(CDC& dc, const std::vector<GridSpan>& cols,
                          const std::vector<GridSpan>& rows) const {
    if (cols.empty() || rows.empty()) return;
    int right = cols.back().start + cols.back().size;
    int bottom = rows.back().start + rows.back().size;
    CPen line(PS_SOLID, 1, look::kLineColor);
    CPen headingLine(PS_SOLID, 1, look::kHeadingLineColor);
    CPen old = dc.SelectObject(line);
    for (const GridSpan& c : cols) {
        int x = c.start + c.size - 1;
        dc.SelectObject(c.index < 0 ? headingLine : line);
        dc.MoveTo(x, 0);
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
