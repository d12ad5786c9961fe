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
        CRect text = rect;
        text.DeflateRect(look::kMarginX, look::kMarginY);
        if (button) text.right -= look::kDropButtonWidth;
        CFont font = CellFont(cell);
        if (!(font.Log() == dc.GetCurrentFont().Log())) dc.SelectObject(font);
        dc.SetTextColor(cell.TextColor());
        dc.DrawText(cell.Text(), &text, TextFormat(cell));
    }
    if (button && !heading) DrawDropButton(dc, rect);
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
