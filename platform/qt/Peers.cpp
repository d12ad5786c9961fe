#include "platform/qt/Peers.h"

#include <algorithm>
#include <unordered_map>

#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include "platform/core/CControlBars.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/CPropertySheet.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/QtWindowHost.h"

namespace platform::qt {

namespace {

// The window each widget stands for. A lookup runs for every widget of every event and every
// refresh of the tabs: a table keyed by the widget answers it without the name search of a
// dynamic property over all of a widget's own properties.
std::unordered_map<const QObject*, HWND>& Bindings() {
    static std::unordered_map<const QObject*, HWND> bindings;
    return bindings;
}

} // namespace

QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string ToU16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

void Bind(QWidget* widget, HWND hwnd) {
    if (!widget) return;
    if (!hwnd) {
        Bindings().erase(widget);
        return;
    }
    // A widget destroyed without being unbound must not lend its window to the next widget
    // made at its address.
    if (Bindings().insert_or_assign(widget, hwnd).second)
        QObject::connect(widget, &QObject::destroyed, [widget] { Bindings().erase(widget); });
}

HWND BoundWindow(const QWidget* widget) {
    if (!widget) return {};
    const auto found = Bindings().find(widget);
    return found == Bindings().end() ? HWND{} : found->second;
}

CWnd* WindowOf(const QObject* object) {
    for (auto* w = qobject_cast<const QWidget*>(object); w; w = w->parentWidget()) {
        if (HWND h = BoundWindow(w)) return CWnd::FromHandle(h);
        if (w->isWindow()) break;
    }
    return nullptr;
}

SurfaceWidget::SurfaceWidget(QWidget* parent, COLORREF background)
    : QWidget(parent), background_(background) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

SurfaceWidget::~SurfaceWidget() {
    if (device_) device_->SetChangeHandler({});
}

std::shared_ptr<PainterDevice> SurfaceWidget::Device() {
    if (!device_) {
        device_ = std::make_shared<PainterDevice>(
            std::make_shared<Image>(std::max(width(), 1), std::max(height(), 1), background_));
        QPointer<SurfaceWidget> self(this);
        device_->SetChangeHandler([self](const CRect& r) {
            if (self) self->update(ToQRect(r));
        });
    } else {
        // The buffer takes the widget's size when it is next drawn on, not at every resize: a
        // layout resizes a widget several times over, and the tabs behind the shown one are
        // resized and not drawn. Until then a paint shows the old buffer where it reaches.
        device_->Resize(std::max(width(), 1), std::max(height(), 1), background_);
    }
    return device_;
}

QSize SurfaceWidget::sizeHint() const {
    return preferred_;
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    if (!device_) {
        p.fillRect(event->rect(), ToQColor(background_));
        return;
    }
    device_->Present(ToCRect(event->rect()));
    QImage image = WrapImage(*device_->Surface());
    p.drawImage(event->rect().topLeft(), image, event->rect());
    // What the buffer does not cover (the widget grew and the window has not painted yet).
    QRegion rest = QRegion(event->rect()) - QRegion(image.rect());
    for (const QRect& r : rest)
        p.fillRect(r, ToQColor(background_));
}

CoreDialogWidget::CoreDialogWidget(QWidget* owner, std::function<void()> cancel)
    : QDialog(owner), cancel_(std::move(cancel)) {}

void CoreDialogWidget::closeEvent(QCloseEvent* event) {
    event->ignore();
    reject();
}

void CoreDialogWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CoreDialogWidget::reject() {
    if (cancel_) cancel_();
    Host().Settle();
}

QtPeer::QtPeer(QtWindowHost& host, HWND hwnd)
    : host_(host), hwnd_(hwnd), guard_(std::make_unique<QObject>()) {}

QtPeer::~QtPeer() {
    guard_.reset();
    if (widget_) {
        Bind(widget_, {});
        widget_->hide();
        // A closed window leaves its MDI area (and its tab) at once, not when the event loop it
        // was closed in next runs: a modal dialog opened meanwhile would show it behind itself.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(widget_.data()); sub && sub->mdiArea())
            sub->mdiArea()->removeSubWindow(sub);
        widget_->deleteLater();
    }
}

SurfaceWidget* QtPeer::DrawingSurface() {
    if (SurfaceWidget* surface = Surface()) return surface;
    if (overlay_ || !widget_) return overlay_;
    QImage look = widget_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    overlay_ = new SurfaceWidget(widget_, RGB(240, 240, 240));
    overlay_->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay_->setGeometry(widget_->rect());
    auto device = overlay_->Device();
    const auto& image = device->Surface();
    for (int y = 0; y < std::min(image->height, look.height()); ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(look.constScanLine(y));
        for (int x = 0; x < std::min(image->width, look.width()); ++x)
            image->pixels[static_cast<std::size_t>(y) * image->width + x] = row[x];
    }
    // The overlay follows the widget's size.
    struct Follow : QObject {
        QPointer<SurfaceWidget> overlay;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Resize && overlay)
                overlay->setGeometry(static_cast<QWidget*>(o)->rect());
            return false;
        }
    };
    auto* follow = new Follow;
    follow->overlay = overlay_;
    follow->setParent(overlay_);
    widget_->installEventFilter(follow);
    overlay_->show();
    overlay_->raise();
    return overlay_;
}

CRect QtPeer::ClientInsets() const {
    QWidget* outer = ClientWidget();
    QWidget* inner = InputOrigin();
    if (!outer || !inner || inner == outer || !outer->isAncestorOf(inner)) return {};
    const QPoint at = inner->mapTo(outer, QPoint(0, 0));
    // A frame not laid out yet may hold a stale inner area larger than itself.
    return CRect(std::max(at.x(), 0), std::max(at.y(), 0),
                 std::max(outer->width() - at.x() - inner->width(), 0),
                 std::max(outer->height() - at.y() - inner->height(), 0));
}

void QtPeer::AlsoWatch(QWidget* widget) {
    Bind(widget, hwnd_);
    host_.Watch(widget);
}

void QtPeer::SetWidget(QWidget* widget, bool watch) {
    widget_ = widget;
    Bind(widget, hwnd_);
    if (watch) host_.Watch(widget);
}

void QtPeer::Adopt(CWnd& child, QtPeer& peer) {
    QWidget* w = peer.Widget();
    if (!w || !ChildHost()) return;
    w->setParent(ChildHost());
    peer.ApplyGeometry(child);
}

QMargins FrameMargins(const QWidget* window) {
    if (!window || !window->isWindow()) return {};
    const QRect frame = window->frameGeometry(), inner = window->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                    frame.right() - inner.right(), frame.bottom() - inner.bottom());
}

void QtPeer::ApplyGeometry(CWnd& wnd) {
    QWidget* w = Widget();
    if (!w || managed_) return;
    QRect r = host_.WindowRectOnScreen(wnd);
    if (w->isWindow() && ClientWidget() == w) {
        // A frame's rectangle includes what the window manager draws around it, as on Windows:
        // its top left corner is the title bar's, which a position at the top of the screen
        // keeps on the screen.
        QRect client = r.marginsRemoved(FrameMargins(w));
        if (r.isEmpty() || (w->frameGeometry().topLeft() == r.topLeft() && w->size() == client.size()))
            return;
        auto applying = host_.Applying(w);
        w->resize(client.size());
        w->move(r.topLeft());
        return;
    }
    if (w->isWindow()) {
        if (r.isEmpty() || w->geometry() == r) return;
        auto applying = host_.Applying(w);
        w->setGeometry(r);
        return;
    }
    if (r.isEmpty() || !w->parentWidget()) return; // no place of its own yet
    QRect local(w->parentWidget()->mapFromGlobal(r.topLeft()), r.size());
    if (w->geometry() == local) return;
    auto applying = host_.Applying(w);
    w->setGeometry(local);
}

void ShowAs(QWidget* w, int showCommand) {
    switch (showCommand) {
    case SW_SHOWMAXIMIZED:
        w->showMaximized();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        w->showMinimized();
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        w->showNormal();
        break;
    default:
        w->show();
        break;
    }
}

void QtPeer::ApplyVisible(CWnd& wnd) {
    QWidget* w = Widget();
    if (!w) return;
    bool visible = wnd.GetStyle() & WS_VISIBLE;
    auto applying = host_.Applying(w);
    if (!w->isWindow()) {
        w->setVisible(visible);
        return;
    }
    if (!visible) {
        w->hide();
        return;
    }
    ShowAs(w, wnd.GetShowCommand());
}

void QtPeer::Sync(CWnd& wnd, WindowChange what) {
    QWidget* w = Widget();
    if (!w) return;
    switch (what) {
    case WindowChange::Text:
        if (w->isWindow()) w->setWindowTitle(ToQString(wnd.GetWindowText()));
        break;
    case WindowChange::Enabled: {
        auto applying = host_.Applying(w);
        w->setEnabled(wnd.IsWindowEnabled());
        break;
    }
    case WindowChange::Visible:
        ApplyVisible(wnd);
        break;
    case WindowChange::Geometry:
        ApplyGeometry(wnd);
        break;
    case WindowChange::Font:
        // No font of its own: back to the one the widget inherits.
        w->setFont(wnd.GetFont() ? FontFor(wnd.GetFont()->Log()).font : QFont());
        break;
    default:
        host_.MarkDirty(wnd);
        break;
    }
}

void QtPeer::SyncAll(CWnd& wnd) {
    Sync(wnd, WindowChange::Text);
    Sync(wnd, WindowChange::Enabled);
    Sync(wnd, WindowChange::Geometry);
    host_.MarkDirty(wnd);
    if (Widget() && !Widget()->isWindow()) Sync(wnd, WindowChange::Visible);
}

QtPeer* PeerOf(const CWnd& wnd) {
    return dynamic_cast<QtPeer*>(wnd.peer.get());
}

std::unique_ptr<QtPeer> MakePeer(QtWindowHost& host, CWnd& wnd) {
    if (dynamic_cast<CPropertySheet*>(&wnd)) return MakeSheetPeer(host, wnd);
    if (auto peer = MakeTabPeer(host, wnd)) return peer;
    if (dynamic_cast<CControlBar*>(&wnd)) return MakeBarPeer(host, wnd);
    if (dynamic_cast<CFrameWnd*>(&wnd)) return MakeFramePeer(host, wnd);
    if (dynamic_cast<CDialog*>(&wnd)) return MakeDialogPeer(host, wnd);
    if (auto peer = MakeGridPeer(host, wnd)) return peer;
    if (auto peer = MakeHelpBrowserPeer(host, wnd)) return peer;
    if (auto peer = MakeControlPeer(host, wnd)) return peer;
    return MakeSurfacePeer(host, wnd);
}

} // namespace platform::qt
