/*
 * Ties a view's life and painting to its window and document, and keeps the scrolling view's
 * position. A view joins its document in OnCreate and leaves it in the destructor; between the
 * two, commands it does not map pass on to the document. The scrolling view holds position_ in
 * device units. Scroll bars, wheel, resizing and program calls all meet in ScrollToDevicePosition,
 * which clamps the target and calls OnScrollBy; the next paint turns the position into a viewport
 * origin in OnPrepareDC. SetScrollSizes has to run before there is a range to scroll in.
 */
#include "platform/core/CView.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/CDC.h"
#include "platform/core/CDocument.h"
#include "platform/core/CFrameWnd.h"

CView::CView() = default;

CView::~CView() {
    if (m_pDocument) m_pDocument->RemoveView(this);
}

int CView::OnCreate(CREATESTRUCT* cs) {
    // Whoever creates the window must pass a CCreateContext or null here: the cast takes any other
    // pointer for one.
    auto* context = static_cast<CCreateContext*>(cs->createParams);
    if (context && context->currentDoc) context->currentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy() {
    CFrameWnd* frame = GetParentFrame();
    // Clears the frame's active view only when it is this one, so destroying an inactive view
    // leaves the active one alone.
    if (frame && frame->GetActiveView() == this) frame->SetActiveView(nullptr, false);
}

void CView::PostNcDestroy() {
    if (m_bAutoDelete) delete this;
}

void CView::OnInitialUpdate() {
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*) {
    Invalidate(true);
}

// A base call with a maximum page of 0xFFFF lets page 1 through and ends the job at page 2. A view
// that counts its pages as it goes sets m_bContinuePrinting itself after calling the base.
void CView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
    // Without a page count the job prints one page.
    if (dc && dc->IsPrinting() && info)
        info->m_bContinuePrinting = info->GetMaxPage() != 0xFFFF || info->m_nCurPage == 1;
}

void CView::OnActivateView(bool activate, CView* activated, CView*) {
    if (activate && activated == this) SetFocus();
}

void CView::OnPaint() {
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

bool CView::OnCmdMsg(int id, int code, CmdArgs& args) {
    if (DispatchFromMap(id, code, args)) return true;
    return m_pDocument && m_pDocument->OnCmdMsg(id, code, args);
}

// In the metric modes y grows upwards, so a height converts to a negative number; the absolute
// value makes it a size.
CSize CScrollView::ToDevice(CSize logical) const {
    CDC dc;
    SetMapping(dc);
    dc.LPtoDP(&logical);
    return {std::abs(logical.cx), std::abs(logical.cy)};
}

void CScrollView::SetMapping(CDC& dc) const {
    if (mapMode_ != MM_ANISOTROPIC && mapMode_ != MM_ISOTROPIC) dc.SetMapMode(mapMode_);
}

void CScrollView::SetScrollSizes(int mapMode, CSize total, CSize page, CSize line) {
    mapMode_ = mapMode;
    total_ = total;
    page_ = page;
    line_ = line;
    deviceTotal_ = ToDevice(total);
    // Without a page size a page is a tenth of the drawing, and without a line size a line is a
    // tenth of a page: a width of 2000 gives 200 and 20.
    devicePage_ =
        page.cx || page.cy ? ToDevice(page) : CSize(deviceTotal_.cx / 10, deviceTotal_.cy / 10);
    deviceLine_ =
        line.cx || line.cy ? ToDevice(line) : CSize(devicePage_.cx / 10, devicePage_.cy / 10);
    ScrollToDevicePosition(position_);
}

void CScrollView::GetDeviceScrollSizes(int& mapMode, CSize& total, CSize& page, CSize& line) const {
    mapMode = mapMode_;
    total = deviceTotal_;
    page = devicePage_;
    line = deviceLine_;
}

int CScrollView::GetScrollLimit(int bar) const {
    CRect client;
    GetClientRect(&client);
    int limit =
        bar == SB_HORZ ? deviceTotal_.cx - client.Width() : deviceTotal_.cy - client.Height();
    // A drawing smaller than the window gives 0, which also keeps the upper bound of std::clamp
    // from falling below the lower.
    return std::max(0, limit);
}

CPoint CScrollView::GetDeviceScrollPosition() const {
    return position_;
}

CPoint CScrollView::GetScrollPosition() const {
    CPoint p = position_;
    if (mapMode_ != MM_TEXT) {
        CDC dc;
        SetMapping(dc);
        dc.DPtoLP(&p);
    }
    return p;
}

void CScrollView::ScrollToPosition(CPoint logical) {
    if (mapMode_ != MM_TEXT) {
        CDC dc;
        SetMapping(dc);
        dc.LPtoDP(&logical);
        logical = {std::abs(logical.x), std::abs(logical.y)};
    }
    ScrollToDevicePosition(logical);
}

void CScrollView::ScrollToDevicePosition(CPoint device) {
    CPoint clamped(std::clamp(device.x, 0, GetScrollLimit(SB_HORZ)),
                   std::clamp(device.y, 0, GetScrollLimit(SB_VERT)));
    CSize delta(clamped.x - position_.x, clamped.y - position_.y);
    if (delta.cx == 0 && delta.cy == 0) return;
    OnScrollBy(delta, true);
}

// position_ is private, so an override has to call this one for the view to move.
bool CScrollView::OnScrollBy(CSize delta, bool doScroll) {
    if (!doScroll) return true;
    position_.x = std::clamp(position_.x + delta.cx, 0, GetScrollLimit(SB_HORZ));
    position_.y = std::clamp(position_.y + delta.cy, 0, GetScrollLimit(SB_VERT));
    Invalidate();
    return true;
}

void CScrollView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
    if (dc) {
        SetMapping(*dc);
        if (!dc->IsPrinting()) dc->SetViewportOrg(-position_.x, -position_.y);
    }
    CView::OnPrepareDC(dc, info);
}

void CScrollView::OnSize(int, int, int) {
    ScrollToDevicePosition(position_);
}

void CScrollView::Scroll(int bar, int code, int pos) {
    bool horz = bar == SB_HORZ;
    int current = horz ? position_.x : position_.y;
    int line = horz ? deviceLine_.cx : deviceLine_.cy;
    int page = horz ? devicePage_.cx : devicePage_.cy;
    int target = current;
    switch (code) {
    case SB_LINEUP:
        target -= line;
        break;
    case SB_LINEDOWN:
        target += line;
        break;
    case SB_PAGEUP:
        target -= page;
        break;
    case SB_PAGEDOWN:
        target += page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        target = pos;
        break;
    case SB_TOP:
        target = 0;
        break;
    case SB_BOTTOM:
        target = GetScrollLimit(bar);
        break;
    default:
        return;
    }
    ScrollToDevicePosition(horz ? CPoint(target, position_.y) : CPoint(position_.x, target));
}

void CScrollView::OnHScroll(int code, int pos, CWnd*) {
    Scroll(SB_HORZ, code, pos);
}

void CScrollView::OnVScroll(int code, int pos, CWnd*) {
    Scroll(SB_VERT, code, pos);
}

bool CScrollView::OnMouseWheel(unsigned, short delta, CPoint) {
    // A delta of -240 is -2 notches, which moves down six lines; less than 120 either way is no
    // notch and is left unhandled.
    int notches = delta / 120;
    if (notches == 0) return false;
    ScrollToDevicePosition({position_.x, position_.y - notches * 3 * deviceLine_.cy});
    return true;
}
