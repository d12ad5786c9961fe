// Peers of the windows the program draws itself: views, scrolling views, splitters, custom
// controls and plain windows, top-level ones (the splash window) among them.
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>

#include "platform/core/CFrameWnd.h"
#include "platform/core/CView.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtWindowHost.h"

namespace platform::qt {

namespace {

constexpr COLORREF kViewBackground = RGB(255, 255, 255);
constexpr COLORREF kFaceBackground = RGB(240, 240, 240);

QWidget* OwnerWidget(const CWnd& wnd) {
    CWnd* owner = wnd.GetOwner();
    QtPeer* peer = owner ? PeerOf(*owner->GetTopLevelParent()) : nullptr;
    return peer ? peer->Widget() : nullptr;
}

Qt::WindowFlags TopLevelFlags(const CWnd& wnd, bool owned) {
    if (wnd.GetStyle() & WS_CAPTION) return owned ? Qt::Dialog : Qt::Window;
    Qt::WindowFlags flags = Qt::FramelessWindowHint;
    return flags | (owned ? Qt::Tool : Qt::Window);
}

void SetUpSurface(SurfaceWidget* surface, const CWnd& wnd) {
    surface->setMouseTracking(true);
    bool view = dynamic_cast<const CView*>(&wnd) != nullptr;
    surface->setFocusPolicy(view || (wnd.GetStyle() & WS_TABSTOP) ? Qt::StrongFocus
                                                                  : Qt::ClickFocus);
    surface->setAttribute(Qt::WA_InputMethodEnabled, true);
}

// A window drawn by the program, child or top-level.
class SurfacePeer : public QtPeer {
public:
    SurfacePeer(QtWindowHost& host, CWnd& wnd) : QtPeer(host, wnd.GetSafeHwnd()) {
        bool child = wnd.GetStyle() & WS_CHILD;
        bool view = dynamic_cast<CView*>(&wnd) != nullptr;
        QWidget* owner = child ? nullptr : OwnerWidget(wnd);
        surface_ = new SurfaceWidget(owner, view ? kViewBackground : kFaceBackground);
        if (!child) {
            surface_->setWindowFlags(TopLevelFlags(wnd, owner != nullptr));
            surface_->setAttribute(Qt::WA_DeleteOnClose, false);
        }
        SetUpSurface(surface_, wnd);
        SetWidget(surface_);
    }
    SurfaceWidget* Surface() const override { return surface_; }
    // Nothing native lies under the program's drawing.
    bool DefaultInput(CWnd&, const MSG&) override { return false; }

private:
    QPointer<SurfaceWidget> surface_;
};

// A scrolling view: its surface with scroll bars beside it. The view's window is the surface,
// so its client area is what shows between the bars.
class ScrollViewPeer : public QtPeer {
public:
    ScrollViewPeer(QtWindowHost& host, CScrollView& view) : QtPeer(host, view.GetSafeHwnd()) {
        outer_ = new QWidget;
        auto* grid = new QGridLayout(outer_);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        surface_ = new SurfaceWidget(outer_, kViewBackground);
        SetUpSurface(surface_, view);
        vbar_ = new QScrollBar(Qt::Vertical, outer_);
        hbar_ = new QScrollBar(Qt::Horizontal, outer_);
        grid->addWidget(surface_, 0, 0);
        grid->addWidget(vbar_, 0, 1);
        grid->addWidget(hbar_, 1, 0);
        vbar_->hide();
        hbar_->hide();
        ConnectScrollBar(vbar_, WM_VSCROLL, Guard(), view.GetSafeHwnd());
        ConnectScrollBar(hbar_, WM_HSCROLL, Guard(), view.GetSafeHwnd());
        // The outer widget takes the window's place; the surface is its client area.
        SetWidget(outer_);
        AlsoWatch(surface_);
        // A view sets its scroll sizes without telling anyone: the bars look at it when idle.
        host.Poll(view);
    }

    SurfaceWidget* Surface() const override { return surface_; }
    QWidget* ChildHost() const override { return surface_; }
    QWidget* ClientWidget() const override { return surface_; }
    QWidget* FocusWidget() const override { return surface_; }
    bool DefaultInput(CWnd&, const MSG&) override { return false; }

    void Refresh(CWnd& wnd) override {
        auto* view = dynamic_cast<CScrollView*>(&wnd);
        if (!view || !outer_) return;
        int mode = 0;
        CSize total, page, line;
        view->GetDeviceScrollSizes(mode, total, page, line);
        CPoint pos = view->GetDeviceScrollPosition();
        int extent = outer_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        int w = outer_->width(), h = outer_->height();
        bool needH = total.cx > w, needV = total.cy > h;
        if (needH && !needV) needV = total.cy > h - extent;
        if (needV && !needH) needH = total.cx > w - extent;
        int clientW = w - (needV ? extent : 0), clientH = h - (needH ? extent : 0);
        auto applying = host_.Applying(outer_);
        // The thumb shows how much of the drawing is in view; a click beside it moves by the
        // view's own page, which the view works out when it hears SB_PAGEDOWN.
        Set(hbar_, needH, total.cx - clientW, clientW, line.cx, pos.x);
        Set(vbar_, needV, total.cy - clientH, clientH, line.cy, pos.y);
        if (reportPending_) {
            reportPending_ = false;
            if (QLayout* layout = outer_->layout()) layout->activate();
            host_.ReportGeometry(surface_);
        }
    }

    void Sync(CWnd& wnd, WindowChange what) override {
        if (what != WindowChange::Geometry) {
            QtPeer::Sync(wnd, what);
            return;
        }
        // The core placed the view: the outer widget takes the rectangle, bars included, and
        // the view hears of its client area (between the bars) once the bars are settled.
        if (PlaceOuterWidget(host_, wnd, outer_, surface_, Managed())) reportPending_ = true;
    }

private:
    void Set(QScrollBar* bar, bool needed, int range, int page, int line, int value) {
        bar->setVisible(needed);
        bar->setRange(0, std::max(0, range));
        bar->setPageStep(std::max(1, page));
        bar->setSingleStep(std::max(1, line));
        bar->setValue(value);
    }

    QPointer<QWidget> outer_;
    QPointer<SurfaceWidget> surface_;
    QPointer<QScrollBar> vbar_;
    QPointer<QScrollBar> hbar_;
    bool reportPending_ = false;
};

} // namespace

void ConnectScrollBar(QScrollBar* bar, unsigned message, QObject* guard, HWND hwnd) {
    QObject::connect(bar, &QAbstractSlider::actionTriggered, guard, [bar, message, hwnd](int a) {
        int code = -1;
        switch (a) {
        case QAbstractSlider::SliderSingleStepAdd:
            code = SB_LINEDOWN;
            break;
        case QAbstractSlider::SliderSingleStepSub:
            code = SB_LINEUP;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            code = SB_PAGEDOWN;
            break;
        case QAbstractSlider::SliderPageStepSub:
            code = SB_PAGEUP;
            break;
        case QAbstractSlider::SliderMove:
            code = SB_THUMBTRACK;
            break;
        case QAbstractSlider::SliderToMinimum:
            code = SB_TOP;
            break;
        case QAbstractSlider::SliderToMaximum:
            code = SB_BOTTOM;
            break;
        default:
            return;
        }
        if (CWnd* wnd = CWnd::FromHandle(hwnd))
            wnd->SendMessage(message, MAKEWPARAM(code, bar->sliderPosition()), 0);
        Host().Settle();
    });
}

bool PlaceOuterWidget(QtWindowHost& host, CWnd& wnd, QWidget* outer, QWidget* surface,
                      bool managed) {
    QRect r = host.WindowRectOnScreen(wnd);
    if (r.isEmpty() || managed || !outer || !outer->parentWidget()) return false;
    QRect local(outer->parentWidget()->mapFromGlobal(r.topLeft()), r.size());
    if (outer->geometry() != local) {
        auto applyingOuter = host.Applying(outer);
        auto applyingSurface = host.Applying(surface);
        outer->setGeometry(local);
    }
    host.MarkDirty(wnd);
    return true;
}

std::unique_ptr<QtPeer> MakeSurfacePeer(QtWindowHost& host, CWnd& wnd) {
    if (auto* view = dynamic_cast<CScrollView*>(&wnd); view && (wnd.GetStyle() & WS_CHILD))
        return std::make_unique<ScrollViewPeer>(host, *view);
    return std::make_unique<SurfacePeer>(host, wnd);
}

} // namespace platform::qt
