/*
 * Divides a window into a grid of panes separated by bars the user can drag. Rows and columns each
 * have a list of sizes: the ideal is what was asked for, the minimum is the least worth showing,
 * and the current is what the last layout gave. CreateStatic must run first, because it sizes
 * those lists; CreateView then fills cells and records ideals. RecalcLayout turns ideals into
 * currents and places the panes. Painting and bar hit-testing read the currents, while a drag
 * writes new ideals and lays out again.
 */
#include <algorithm>

#include "platform/core/CDC.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/CView.h"
#include "platform/core/Cursors.h"

namespace {

// The bars' face and the line along each of their edges.
constexpr COLORREF kBarFace = RGB(225, 225, 225);
constexpr COLORREF kBarEdge = RGB(160, 160, 160);

} // namespace

// Accepts 1 to 16 rows and columns. The lists are filled before the window is created, so code
// that runs during creation already finds an entry for each row and column.
bool CSplitterWnd::CreateStatic(CWnd* parent, int rows, int cols, unsigned style, int id) {
    if (!parent || rows < 1 || cols < 1 || rows > 16 || cols > 16) return false;
    rows_ = rows;
    cols_ = cols;
    rowInfo_.assign(static_cast<std::size_t>(rows), {});
    colInfo_.assign(static_cast<std::size_t>(cols), {});
    CRect client;
    parent->GetClientRect(&client);
    return Create({}, style | WS_CHILD, client, parent, id);
}

bool CSplitterWnd::CreateView(int row, int col, std::function<CView*()> newView, CSize initialSize,
                              CCreateContext* context) {
    // A cell holds one view; an occupied cell is refused rather than replaced.
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_ || !newView || GetPane(row, col))
        return false;
    // Works on a copy, so the caller's context keeps its own newView.
    CCreateContext ctx = context ? *context : CCreateContext{};
    ctx.newView = newView;
    CView* view = newView();
    if (!view) return false;
    // A height belongs to the whole row and a width to the whole column, so the last view created
    // in either decides its ideal. A factory that returned null has left both unchanged.
    rowInfo_[static_cast<std::size_t>(row)].ideal = initialSize.cy;
    colInfo_[static_cast<std::size_t>(col)].ideal = initialSize.cx;
    return view->Create({}, WS_CHILD | WS_VISIBLE, CRect(CPoint(), initialSize), this,
                        IdFromRowCol(row, col), &ctx);
}

CWnd* CSplitterWnd::GetPane(int row, int col) const {
    return GetDlgItem(IdFromRowCol(row, col));
}

// Takes effect at the next RecalcLayout. Negative sizes become 0 and a bad index is ignored.
void CSplitterWnd::SetInfo(std::vector<Info>& infos, int index, int ideal, int minimum) {
    if (index < 0 || index >= static_cast<int>(infos.size())) return;
    infos[static_cast<std::size_t>(index)].ideal = std::max(0, ideal);
    infos[static_cast<std::size_t>(index)].minimum = std::max(0, minimum);
}

// Reports the laid-out size, not the ideal; a bad index gives zeros.
void CSplitterWnd::GetInfo(const std::vector<Info>& infos, int index, int& current, int& minimum) {
    current = minimum = 0;
    if (index < 0 || index >= static_cast<int>(infos.size())) return;
    current = infos[static_cast<std::size_t>(index)].current;
    minimum = infos[static_cast<std::size_t>(index)].minimum;
}

void CSplitterWnd::RecalcLayout() {
    CRect client;
    GetClientRect(&client);
    // Hands out the room from first to last. With a total of 300 and two ideals of 100, the first
    // gets 100 and the last gets 200 less kBarSize, whatever its own ideal.
    auto lay = [](std::vector<Info>& infos, int total) {
        int left = total;
        for (std::size_t i = 0; i < infos.size(); ++i) {
            const bool last = i + 1 == infos.size();
            int size = last ? left : std::min(infos[i].ideal, left);
            // An entry that can't reach its minimum is collapsed to 0, not held at the minimum: 30
            // left against a minimum of 40 gives 0.
            if (size < infos[i].minimum) size = 0;
            infos[i].current = std::max(0, size);
            left = std::max(0, left - infos[i].current - (last ? 0 : kBarSize));
        }
    };
    lay(rowInfo_, client.Height());
    lay(colInfo_, client.Width());
    int y = 0;
    for (int r = 0; r < rows_; ++r) {
        int x = 0;
        int h = rowInfo_[static_cast<std::size_t>(r)].current;
        for (int c = 0; c < cols_; ++c) {
            int w = colInfo_[static_cast<std::size_t>(c)].current;
            // Cells without a view are skipped but still take up their place.
            if (CWnd* pane = GetPane(r, c)) pane->MoveWindow(x, y, w, h);
            x += w + kBarSize;
        }
        y += h + kBarSize;
    }
    Invalidate(true);
}

// ---- the bars ----

int CSplitterWnd::BarAt(const std::vector<Info>& infos, int at) {
    // Adds up sizes and bars just as RecalcLayout places them. The result is the index of the row
    // or column before the bar, or -1. With sizes 100 and 50, position 100 is on bar 0 and
    // position 99 is not.
    int start = 0;
    for (std::size_t i = 0; i + 1 < infos.size(); ++i) {
        start += infos[i].current;
        if (at >= start && at < start + kBarSize) return static_cast<int>(i);
        start += kBarSize;
    }
    return -1;
}

int CSplitterWnd::RowBarAt(CPoint p) const {
    return BarAt(rowInfo_, p.y);
}

int CSplitterWnd::ColumnBarAt(CPoint p) const {
    return BarAt(colInfo_, p.x);
}

void CSplitterWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    auto bars = [&](const std::vector<Info>& infos, bool rows) {
        int at = 0;
        for (std::size_t i = 0; i + 1 < infos.size(); ++i) {
            at += infos[i].current;
            CRect bar = rows ? CRect(0, at, client.right, at + kBarSize)
                             : CRect(at, 0, at + kBarSize, client.bottom);
            dc.FillSolidRect(bar, kBarFace);
            // One-pixel lines on the leading edge, then on the trailing edge.
            CRect edge = bar;
            (rows ? edge.bottom : edge.right) = (rows ? edge.top : edge.left) + 1;
            dc.FillSolidRect(edge, kBarEdge);
            edge = bar;
            (rows ? edge.top : edge.left) = (rows ? edge.bottom : edge.right) - 1;
            dc.FillSolidRect(edge, kBarEdge);
            at += kBarSize;
        }
    };
    bars(rowInfo_, true);
    // Drawn second, so column bars cover row bars where they cross.
    bars(colInfo_, false);
}

void CSplitterWnd::ShowBarCursor() const {
    SetCursor(LoadCursor(nullptr, tracking_.rows ? IDC_SIZENS : IDC_SIZEWE));
}

void CSplitterWnd::OnLButtonDown(unsigned, CPoint p) {
    const int row = RowBarAt(p);
    // Where bars cross, the row bar wins.
    const int col = row >= 0 ? -1 : ColumnBarAt(p);
    if (row < 0 && col < 0) return;
    tracking_.rows = row >= 0;
    tracking_.index = tracking_.rows ? row : col;
    // Finds the leading edge of the grabbed bar: the sizes up to and including its index, plus the
    // bars before it.
    int start = 0;
    const std::vector<Info>& infos = tracking_.rows ? rowInfo_ : colInfo_;
    for (int i = 0; i <= tracking_.index; ++i)
        start += infos[static_cast<std::size_t>(i)].current + (i < tracking_.index ? kBarSize : 0);
    // Keeps the pointer's offset inside the bar, so the bar doesn't jump on the first move.
    tracking_.grab = (tracking_.rows ? p.y : p.x) - start;
    SetCapture();
    ShowBarCursor();
}

// The panes follow the bar as it moves: the one before it takes the room up to the bar, the
// one after it gives or takes the difference, the others keep theirs.
void CSplitterWnd::OnMouseMove(unsigned flags, CPoint p) {
    // A bar whose release never came (the button is up) stays where the last move left it.
    if (Tracking() && !(flags & MK_LBUTTON)) {
        tracking_.index = -1;
        if (GetCapture() == this) ReleaseCapture();
    }
    if (!Tracking()) {
        // Over a bar the cursor says which way it moves.
        if (RowBarAt(p) >= 0 || ColumnBarAt(p) >= 0)
            SetCursor(LoadCursor(nullptr, RowBarAt(p) >= 0 ? IDC_SIZENS : IDC_SIZEWE));
        return;
    }
    ShowBarCursor();
    std::vector<Info>& infos = tracking_.rows ? rowInfo_ : colInfo_;
    const auto i = static_cast<std::size_t>(tracking_.index);
    int start = 0;
    for (std::size_t k = 0; k < i; ++k)
        start += infos[k].current + kBarSize;
    // Only the two neighbours share this room. With sizes 100 and 60, moving the bar to 130 asks
    // for 130 and 30; pulling past 160 stops at 160 and 0.
    const int room = infos[i].current + infos[i + 1].current;
    const int before = std::clamp((tracking_.rows ? p.y : p.x) - tracking_.grab - start, 0, room);
    if (before == infos[i].current) return;
    // The ideals are changed, not the currents, because RecalcLayout derives the currents from
    // them.
    infos[i].ideal = before;
    infos[i + 1].ideal = room - before;
    RecalcLayout();
}

// Needs no layout of its own, since each move has already applied its sizes.
void CSplitterWnd::OnLButtonUp(unsigned, CPoint) {
    if (!Tracking()) return;
    tracking_.index = -1;
    if (GetCapture() == this) ReleaseCapture();
}

void CSplitterWnd::OnCaptureChanged(CWnd* wnd) {
    // Losing the capture to another window, or to none, ends the drag.
    if (wnd != this) tracking_.index = -1;
}
