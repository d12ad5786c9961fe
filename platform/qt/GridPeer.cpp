// The peer of the grid control: its drawing surface between scroll bars that follow the grid's
// first row and column in view, the hints of cells as tooltips, the resizing cursor over
// heading edges, and the drop-down list of a drop-list editor opened as it appears. The grid
// draws itself (only what is in view); its editors are ordinary control peers on the surface.
#include <QtCore/QTimer>
#include <QtGui/QHelpEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolTip>

#include "platform/grid/GridCtrl.h"
#include "platform/grid/GridEditors.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtWindowHost.h"

namespace platform::qt {

namespace {

grid::GridCtrl* GridOf(HWND h) {
    return dynamic_cast<grid::GridCtrl*>(CWnd::FromHandle(h));
}

// The surface shows the sizing cursor over a heading edge.
class GridSurface : public SurfaceWidget {
public:
    GridSurface(QWidget* parent, HWND grid) : SurfaceWidget(parent, RGB(255, 255, 255)), grid_(grid) {
        setAttribute(Qt::WA_Hover);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_InputMethodEnabled, true);
    }

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::HoverMove) ShowCursorAt(static_cast<QHoverEvent*>(e)->position());
        return SurfaceWidget::event(e);
    }

private:
    void ShowCursorAt(QPointF at) {
        grid::GridCtrl* g = GridOf(grid_);
        auto kind = g ? g->EdgeAt(CPoint(static_cast<int>(at.x()), static_cast<int>(at.y()))).kind
                      : grid::GridEdge::Kind::None;
        using Kind = grid::GridEdge::Kind;
        if (kind == Kind::Column || kind == Kind::SideHeading)
            setCursor(Qt::SplitHCursor);
        else if (kind == Kind::Row || kind == Kind::TopHeading)
            setCursor(Qt::SplitVCursor);
        else
            unsetCursor();
    }
    HWND grid_;
};

// The outer widget answers tooltips for the cell under the mouse (the surface lets them pass).
class GridFrame : public QWidget {
public:
    explicit GridFrame(HWND grid) : grid_(grid) {}
    QWidget* surface = nullptr;

protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::ToolTip) return QWidget::event(e);
        auto* help = static_cast<QHelpEvent*>(e);
        grid::GridCtrl* g = GridOf(grid_);
        QPoint at = surface ? surface->mapFrom(this, help->pos()) : help->pos();
        std::optional<std::u16string> hint = g ? g->HintAt(CPoint(at.x(), at.y())) : std::nullopt;
        if (!hint || hint->empty()) {
            QToolTip::hideText();
            e->ignore();
            return true;
        }
        QToolTip::showText(help->globalPos(), ToQString(*hint), this);
        return true;
    }

private:
    HWND grid_;
};

class GridPeer : public QtPeer {
public:
    GridPeer(QtWindowHost& host, grid::GridCtrl& g) : QtPeer(host, g.GetSafeHwnd()) {
        auto* frame = new GridFrame(g.GetSafeHwnd());
        outer_ = frame;
        auto* layout = new QGridLayout(outer_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        surface_ = new GridSurface(outer_, g.GetSafeHwnd());
        frame->surface = surface_;
        vbar_ = new QScrollBar(Qt::Vertical, outer_);
        hbar_ = new QScrollBar(Qt::Horizontal, outer_);
        layout->addWidget(surface_, 0, 0);
        layout->addWidget(vbar_, 0, 1);
        layout->addWidget(hbar_, 1, 0);
        vbar_->hide();
        hbar_->hide();
        ConnectScrollBar(vbar_, WM_VSCROLL, Guard(), g.GetSafeHwnd());
        ConnectScrollBar(hbar_, WM_HSCROLL, Guard(), g.GetSafeHwnd());
        SetWidget(outer_);
        AlsoWatch(surface_);
    }

    SurfaceWidget* Surface() const override { return surface_; }
    QWidget* ChildHost() const override { return surface_; }
    QWidget* ClientWidget() const override { return surface_; }
    QWidget* FocusWidget() const override { return surface_; }
    bool DefaultInput(CWnd&, const MSG&) override { return false; }

    // The bars show where the grid stands, in rows and columns.
    void Refresh(CWnd& wnd) override {
        auto* g = dynamic_cast<grid::GridCtrl*>(&wnd);
        if (!g || !outer_) return;
        auto applying = host_.Applying(outer_);
        Set(vbar_, g->ScrollInfo(true));
        Set(hbar_, g->ScrollInfo(false));
        if (reportPending_) {
            reportPending_ = false;
            if (QLayout* layout = outer_->layout()) layout->activate();
            host_.ReportGeometry(surface_);
        }
    }

    // The core places the grid: the outer widget takes the rectangle, and the grid hears of
    // its client area between the bars once they are settled.
    void Sync(CWnd& wnd, WindowChange what) override {
        if (what != WindowChange::Geometry) {
            QtPeer::Sync(wnd, what);
            return;
        }
        if (PlaceOuterWidget(host_, wnd, outer_, surface_, Managed())) reportPending_ = true;
    }

    // An editor shows its text in the cell's font; a drop list opens its list as soon as it
    // shows.
    void ChildReady(CWnd& child) override {
        grid::GridCtrl* g = GridOf(Handle());
        QtPeer* peer = PeerOf(child);
        bool editor = dynamic_cast<grid::GridEdit*>(&child) || dynamic_cast<grid::GridDropList*>(&child);
        if (g && peer && peer->Widget() && editor) {
            QWidget* w = peer->Widget();
            w->setFont(FontFor(g->EditorFont().Log()).font);
            // The cell gives the editor its place; an editor needs more room for its frame (and
            // a drop list for its arrow) than the cell for its text, and takes it over the
            // cells beside and below rather than cutting the text.
            w->setMinimumSize(qobject_cast<QComboBox*>(w) ? w->sizeHint()
                                                          : QSize(0, w->sizeHint().height()));
        }
        if (!dynamic_cast<grid::GridDropList*>(&child)) return;
        HWND h = child.GetSafeHwnd();
        QTimer::singleShot(0, Guard(), [h] {
            Host().Flush();
            CWnd* still = CWnd::FromHandle(h);
            QtPeer* peer = still ? PeerOf(*still) : nullptr;
            if (auto* combo = peer ? qobject_cast<QComboBox*>(peer->Widget()) : nullptr)
                if (combo->isVisible()) combo->showPopup();
        });
    }

private:
    static void Set(QScrollBar* bar, const grid::GridScrollInfo& s) {
        bar->setVisible(s.maximum > 0);
        bar->setRange(0, std::max(0, s.maximum));
        bar->setPageStep(std::max(1, s.page));
        bar->setSingleStep(1);
        bar->setValue(s.position);
    }

    QPointer<QWidget> outer_;
    QPointer<GridSurface> surface_;
    QPointer<QScrollBar> vbar_;
    QPointer<QScrollBar> hbar_;
    bool reportPending_ = false;
};

} // namespace

std::unique_ptr<QtPeer> MakeGridPeer(QtWindowHost& host, CWnd& wnd) {
    auto* g = dynamic_cast<grid::GridCtrl*>(&wnd);
    if (!g || !(wnd.GetStyle() & WS_CHILD)) return nullptr;
    return std::make_unique<GridPeer>(host, *g);
}

} // namespace platform::qt
