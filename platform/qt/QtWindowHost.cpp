#include "platform/qt/QtWindowHost.h"

#include <algorithm>
#include <utility>
#include <unordered_map>

#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QWidget>

#include "platform/core/CFrameWnd.h"
#include "platform/core/CImageList.h"
#include "platform/core/CWinApp.h"
#include "platform/core/Cursors.h"
#include "platform/core/MessageQueue.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtImages.h"

namespace platform::qt {

namespace {

QtWindowHost*& Current() {
    static QtWindowHost* host = nullptr;
    return host;
}

// Pieces of waiting content mirrored in one go before Flush gives up (a window that keeps
// changing itself while it is mirrored).
constexpr int kFlushRounds = 8;

} // namespace

Mark::Mark(std::vector<const void*>& marks, const void* item) : marks_(&marks), item_(item) {
    marks_->push_back(item_);
}

Mark::Mark(Mark&& other) noexcept : marks_(other.marks_), item_(other.item_) {
    other.marks_ = nullptr;
}

Mark::~Mark() {
    if (!marks_) return;
    auto it = std::find(marks_->rbegin(), marks_->rend(), item_);
    if (it != marks_->rend()) marks_->erase(std::next(it).base());
}

QtWindowHost& Host() {
    return *Current();
}

QtWindowHost::QtWindowHost() {
    Current() = this;
    grabWatch_.onUnreachable = [this](const QWidget* coming) { LetGoOfUnreachable(coming); };
}

QtWindowHost::~QtWindowHost() {
    delete dragImage_.data();
    if (Current() == this) Current() = nullptr;
}

bool QtWindowHost::IsApplying(const QWidget* widget) const {
    return std::find(applying_.begin(), applying_.end(), widget) != applying_.end();
}

bool QtWindowHost::IsReporting(const CWnd* wnd) const {
    return std::find(reporting_.begin(), reporting_.end(), wnd) != reporting_.end();
}

void QtWindowHost::Created(CWnd& wnd) {
    std::unique_ptr<QtPeer> made = MakePeer(*this, wnd);
    QtPeer* peer = made.get();
    wnd.peer = std::move(made);
    windows_.push_back(wnd.GetSafeHwnd());
    CWnd* parent = wnd.GetParent();
    QtPeer* parentPeer = parent && (wnd.GetStyle() & WS_CHILD) ? PeerOf(*parent) : nullptr;
    if (parentPeer) parentPeer->Adopt(wnd, *peer);
    peer->SyncAll(wnd);
    if (parentPeer) parentPeer->ChildReady(wnd);
    QWidget* w = peer->Widget();
    if (w && w->isWindow() && (wnd.GetStyle() & WS_VISIBLE)) {
        // A top-level window is shown once its maker is done with it (its children and its
        // initialisation), not half-built.
        HWND h = wnd.GetSafeHwnd();
        QTimer::singleShot(0, this, [this, h, then = questions_] { ShowWhenMade(h, then); });
    }
}

void QtWindowHost::ShowWhenMade(HWND h, int questionsThen) {
    CWnd* wnd = CWnd::FromHandle(h);
    QtPeer* peer = wnd ? PeerOf(*wnd) : nullptr;
    if (!peer || !(wnd->GetStyle() & WS_VISIBLE)) return;
    // Shown by now: a modal run shows its window itself.
    if (peer->Widget() && peer->Widget()->isVisible()) return;
    // The maker is not done: it waits for the answer to a question it asked (this runs in the
    // question's loop).
    if (questions_ > questionsThen) {
        held_.push_back({h, questionsThen});
        return;
    }
    MirrorVisible(*wnd, *peer);
}

void QtWindowHost::Answered() {
    --questions_;
    if (held_.empty()) return;
    // After the code that waited for the answer has gone on: a dialog's modal run shows its
    // window itself, modal, before this.
    QTimer::singleShot(0, this, [this] { ShowHeldWindows(); });
}

void QtWindowHost::ShowHeldWindows() {
    std::vector<Held> waiting;
    waiting.swap(held_);
    for (const Held& h : waiting) {
        if (h.questions < questions_) {
            held_.push_back(h);
            continue;
        }
        ShowWhenMade(h.window, h.questions);
    }
}

// A dialog comes up above the window on top and takes the keyboard (a progress window that
// opens while a dialog works, say), as a modal one does.
void QtWindowHost::MirrorVisible(CWnd& wnd, QtPeer& peer) {
    auto* dialog = qobject_cast<QDialog*>(peer.Widget());
    const bool shows = dialog && !dialog->isVisible() && (wnd.GetStyle() & WS_VISIBLE);
    if (shows) PlaceAbove(dialog);
    // While the main window takes no input (long work under way), a window that comes up is
    // the one the user can reach: modal to the window manager as well, which then never lifts
    // the windows below over it when asked to activate one of them (Alt+Tab).
    if (CWnd* main = AfxGetMainWnd();
        shows && main && !main->IsWindowEnabled() && dialog->windowModality() == Qt::NonModal)
        dialog->setWindowModality(Qt::WindowModal);
    peer.Sync(wnd, WindowChange::Visible);
    if (!shows || !dialog->isVisible()) return;
    // A message box up meanwhile stays above the window, which it keeps from input, and keeps
    // the keyboard.
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        box && box != dialog) {
        box->raise();
        box->activateWindow();
        return;
    }
    dialog->raise();
    dialog->activateWindow();
}

void QtWindowHost::ShowsItself(HWND h) {
    std::erase_if(held_, [h](const Held& held) { return held.window == h; });
}

namespace {

// The window a message box stands on (its transient parent), else its parent's window.
QWidget* BeneathBox(QWidget* box) {
    if (QWindow* handle = box->windowHandle(); handle && handle->transientParent())
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == handle->transientParent()) return w;
    return box->parentWidget() ? box->parentWidget()->window() : nullptr;
}

} // namespace

QWidget* QtWindowHost::TopWindow(QWidget* asked, const QWidget* dialog) const {
    auto usable = [dialog](QWidget* w) { return w && w != dialog && w->isVisible(); };
    // Only a box stands on a box; anything else goes on the window the box stands on.
    const bool box = qobject_cast<const QMessageBox*>(dialog) != nullptr;
    auto past = [box](QWidget* w) {
        for (int depth = 0; !box && depth < 16 && qobject_cast<QMessageBox*>(w); ++depth)
            w = BeneathBox(w);
        return w;
    };
    if (QWidget* modal = past(QApplication::activeModalWidget()); usable(modal)) return modal;
    if (QWidget* own = asked ? past(asked->window()) : nullptr; usable(asked) && usable(own))
        return own;
    if (QWidget* active = past(QApplication::activeWindow()); usable(active)) return active;
    CWinApp* app = AfxGetApp();
    QtPeer* main = app && app->m_pMainWnd ? PeerOf(*app->m_pMainWnd) : nullptr;
    return main && usable(main->Widget()) ? main->Widget() : nullptr;
}

void QtWindowHost::PlaceAbove(QWidget* dialog) const {
    if (!dialog || !dialog->isWindow()) return;
    QWidget* parent = dialog->parentWidget();
    QWidget* top = TopWindow(parent ? parent->window() : nullptr, dialog);
    QWindow* above = top ? top->windowHandle() : nullptr;
    if (!above) return;
    // The window manager reads whom a window stands above as it is shown.
    dialog->winId();
    if (QWindow* handle = dialog->windowHandle(); handle && handle->transientParent() != above)
        handle->setTransientParent(above);
}

void QtWindowHost::Destroyed(CWnd& wnd) {
    std::erase(windows_, wnd.GetSafeHwnd());
    QtPeer* peer = PeerOf(wnd);
    if (!peer) return;
    focus_.Quietly([&] {
        LetGoOfFocus(peer->Widget());
        NoteActiveWindowGoing(peer->Widget());
        if (CWnd* parent = wnd.GetParent())
            if (QtPeer* parentPeer = PeerOf(*parent)) parentPeer->Orphan(wnd, *peer);
        wnd.peer.reset();
    });
}

void QtWindowHost::Changed(CWnd& wnd, WindowChange what) {
    if (what == WindowChange::Focus) {
        focus_.CoreChanged();
        return;
    }
    if (IsReporting(&wnd)) return;
    QtPeer* peer = PeerOf(wnd);
    if (!peer) return;
    if (what != WindowChange::Visible) {
        peer->Sync(wnd, what);
        return;
    }
    focus_.Quietly([&] {
        if (!(wnd.GetStyle() & WS_VISIBLE)) {
            LetGoOfFocus(peer->Widget());
            NoteActiveWindowGoing(peer->Widget());
        }
        MirrorVisible(wnd, *peer);
    });
}

// Qt would hand the focus on itself as the widget hides, along its focus chain and for tabbing,
// which the MDI area's windows answer by handing it on again, each to the next, without end.
void QtWindowHost::LetGoOfFocus(QWidget* going) {
    QWidget* focus = QApplication::focusWidget();
    if (going && focus && (focus == going || going->isAncestorOf(focus))) focus->clearFocus();
}

void QtWindowHost::MirrorFocus() {
    if (releasing_) return;
    CWnd* wnd = FocusWindow();
    QtPeer* peer = wnd ? PeerOf(*wnd) : nullptr;
    QWidget* target = peer ? peer->FocusWidget() : nullptr;
    // The program's active window went: the window with the focus takes its place, so that
    // the keyboard keeps reaching the program.
    const bool reactivate = std::exchange(activeWindowWent_, false);
    if (reactivate && !QApplication::activeWindow()) {
        QWidget* heir = target ? target->window() : nullptr;
        if (!heir || !heir->isVisible())
            if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd)
                if (QtPeer* main = PeerOf(*app->m_pMainWnd)) heir = main->Widget();
        if (heir && heir->isVisible() && !heir->isMinimized()) heir->activateWindow();
    }
    if (!target || WindowOf(QApplication::focusWidget()) == wnd) return;
    target->setFocus(Qt::OtherFocusReason);
}

void QtWindowHost::NoteActiveWindowGoing(QWidget* going) {
    if (going && going->isWindow() && going->isActiveWindow()) activeWindowWent_ = true;
}

void QtWindowHost::Invalidated(CWnd& wnd) {
    if (QtPeer* peer = PeerOf(wnd); peer && peer->Surface()) MarkDirty(wnd);
}

void QtWindowHost::DefaultInput(CWnd& wnd, const MSG& msg) {
    QtPeer* peer = PeerOf(wnd);
    bool pass = peer && peer->DefaultInput(wnd, msg);
    if (expected_.target == wnd.GetSafeHwnd() && expected_.message == msg.message) {
        expected_.reached = true;
        expected_.pass = pass;
    }
}

bool QtWindowHost::StepOwnFocus(CWnd& wnd, bool back, bool entering) {
    QtPeer* peer = PeerOf(wnd);
    return peer && peer->StepOwnFocus(back, entering);
}

std::shared_ptr<DrawDevice> QtWindowHost::WindowDevice(CWnd& wnd) {
    QtPeer* peer = PeerOf(wnd);
    if (SurfaceWidget* surface = peer ? peer->DrawingSurface() : nullptr) {
        auto device = surface->Device();
        device->SetCaps(ScreenCaps());
        return device;
    }
    // A window without a widget: drawing on it is accepted and shows nowhere.
    CRect client;
    wnd.GetClientRect(&client);
    auto device = std::make_shared<PainterDevice>(
        std::make_shared<Image>(std::max(client.Width(), 1), std::max(client.Height(), 1)));
    device->SetCaps(ScreenCaps());
    return device;
}

std::shared_ptr<DrawDevice> QtWindowHost::MemoryDevice(DrawDevice* ref) {
    auto device = std::make_shared<PainterDevice>(std::make_shared<Image>(1, 1));
    device->SetCaps(ref ? ref->Caps() : ScreenCaps());
    return device;
}

DeviceCaps QtWindowHost::ScreenCaps() const {
    DeviceCaps caps;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect g = screen->geometry();
        caps.horzRes = g.width();
        caps.vertRes = g.height();
        // Text and layouts are worked out at 96 pixels per inch on every machine.
        caps.horzSizeMm = static_cast<int>(g.width() * 25.4 / 96 + 0.5);
        caps.vertSizeMm = static_cast<int>(g.height() * 25.4 / 96 + 0.5);
    }
    return caps;
}

void QtWindowHost::Watch(QWidget* widget) {
    if (widget) widget->installEventFilter(this);
}

bool QtWindowHost::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || IsApplying(widget)) return false;
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
        ReportGeometry(widget);
        break;
    case QEvent::WindowStateChange: {
        CWnd* wnd = CWnd::FromHandle(BoundWindow(widget));
        if (!wnd || !(wnd->GetStyle() & WS_VISIBLE)) break;
        Qt::WindowStates state = widget->windowState();
        int command = (state & Qt::WindowMinimized)   ? SW_SHOWMINIMIZED
                      : (state & Qt::WindowMaximized) ? SW_SHOWMAXIMIZED
                                                      : SW_SHOWNORMAL;
        bool same = command == SW_SHOWMINIMIZED   ? wnd->IsIconic()
                    : command == SW_SHOWMAXIMIZED ? wnd->IsZoomed()
                                                  : !wnd->IsIconic() && !wnd->IsZoomed();
        if (!same) {
            auto reporting = Reporting(wnd);
            wnd->ShowWindow(command);
        }
        break;
    }
    default:
        break;
    }
    return false;
}

// The origin of the client coordinates of the window's parent, on the screen.
static QPoint ParentOrigin(const CWnd& wnd) {
    CWnd* parent = wnd.GetParent();
    if (!parent || !(wnd.GetStyle() & WS_CHILD)) return {};
    QtPeer* parentPeer = PeerOf(*parent);
    QWidget* origin = parentPeer ? parentPeer->ClientOrigin() : nullptr;
    return origin ? origin->mapToGlobal(QPoint(0, 0)) : QPoint();
}

QRect QtWindowHost::WindowRectOnScreen(const CWnd& wnd) const {
    CRect r;
    wnd.GetWindowRect(&r);
    if (CWnd* parent = wnd.GetParent(); parent && (wnd.GetStyle() & WS_CHILD)) {
        parent->ScreenToClient(&r);
        return ToQRect(r).translated(ParentOrigin(wnd));
    }
    return ToQRect(r);
}

void QtWindowHost::ReportGeometry(QWidget* widget) {
    CWnd* wnd = CWnd::FromHandle(BoundWindow(widget));
    QtPeer* peer = wnd ? PeerOf(*wnd) : nullptr;
    QWidget* client = peer ? peer->ClientWidget() : nullptr;
    if (!client) return;
    QRect g(client->mapToGlobal(QPoint(0, 0)), client->size());
    CRect insets = peer->ClientInsets();
    if (client->isWindow()) {
        // A frame's rectangle takes in the window manager's frame around it; its client area
        // lies that far inside.
        const QMargins m = FrameMargins(client);
        g = g.marginsAdded(m);
        insets = CRect(insets.left + m.left(), insets.top + m.top(), insets.right + m.right(),
                       insets.bottom + m.bottom());
    }
    CRect r = ToCRect(g);
    CWnd* parent = wnd->GetParent();
    bool child = parent && (wnd->GetStyle() & WS_CHILD);
    if (child) r.OffsetRect(-ParentOrigin(*wnd).x(), -ParentOrigin(*wnd).y());
    CRect current;
    wnd->GetWindowRect(&current);
    if (child) parent->ScreenToClient(&current);
    if (current == r && wnd->GetClientInsets() == insets) return;
    auto reporting = Reporting(wnd);
    wnd->PlaceWindow(r, insets);
}

void QtWindowHost::MarkDirty(CWnd& wnd) {
    HWND h = wnd.GetSafeHwnd();
    if (std::find(dirty_.begin(), dirty_.end(), h) == dirty_.end()) dirty_.push_back(h);
    // What the idle update changes is mirrored right after it; scheduling another round would
    // keep the loop busy for ever with bars whose handlers set the same texts again.
    if (!updatingStates_) ScheduleFlush();
}

void QtWindowHost::Poll(CWnd& wnd) {
    HWND h = wnd.GetSafeHwnd();
    if (std::find(polled_.begin(), polled_.end(), h) == polled_.end()) polled_.push_back(h);
}

void QtWindowHost::ScheduleFlush() {
    if (flushScheduled_) return;
    flushScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        flushScheduled_ = false;
        Settle();
    });
}

void QtWindowHost::Flush() {
    if (flushing_) return;
    flushing_ = true;
    for (int round = 0; round < kFlushRounds && !dirty_.empty(); ++round) {
        std::vector<HWND> work;
        work.swap(dirty_);
        for (HWND h : work)
            if (CWnd* wnd = CWnd::FromHandle(h))
                if (QtPeer* peer = PeerOf(*wnd)) peer->Refresh(*wnd);
    }
    flushing_ = false;
}

void QtWindowHost::UpdateCommandStates() {
    updatingStates_ = true;
    std::erase_if(polled_, [](HWND h) { return !CWnd::FromHandle(h); });
    for (HWND h : std::vector<HWND>(polled_))
        if (CWnd* wnd = CWnd::FromHandle(h)) {
            if (auto* frame = dynamic_cast<CFrameWnd*>(wnd)) frame->OnUpdateCmdUIs();
            if (CWnd* still = CWnd::FromHandle(h)) MarkDirty(*still);
        }
    updatingStates_ = false;
}

void QtWindowHost::Settle() {
    if (releasing_) return;
    Flush();
    UpdateCommandStates();
    Flush();
    if (!modals_.empty() && modals_.back().done()) modals_.back().loop->exit(0);
}

void QtWindowHost::ExpectInput(HWND target, unsigned message) {
    expected_ = {target, message, false, false};
}

void QtWindowHost::RunModal(const std::function<bool()>& done) {
    Settle();
    if (done()) return;
    QEventLoop loop;
    modals_.push_back({&loop, done});
    loop.exec(QEventLoop::DialogExec);
    modals_.pop_back();
    // The loop outside may be done as well now; it hears of it once this returns.
    ScheduleFlush();
}

void QtWindowHost::ReleasePeers() {
    releasing_ = true;
    // Children first: a parent's widget deletes its children's with it.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
        if (CWnd* wnd = CWnd::FromHandle(*it)) wnd->peer.reset();
    windows_.clear();
    dirty_.clear();
    polled_.clear();
    releasing_ = false;
}

void QtWindowHost::QuitModalLoops() {
    for (ModalLoop& m : modals_)
        m.loop->exit(0);
}

Qt::CursorShape QtCursorOf(CursorShape shape) {
    switch (shape) {
    case CursorShape::IBeam:
        return Qt::IBeamCursor;
    case CursorShape::Wait:
        return Qt::WaitCursor;
    case CursorShape::Cross:
        return Qt::CrossCursor;
    case CursorShape::UpArrow:
        return Qt::UpArrowCursor;
    case CursorShape::SizeNWSE:
        return Qt::SizeFDiagCursor;
    case CursorShape::SizeNESW:
        return Qt::SizeBDiagCursor;
    case CursorShape::SizeWE:
        return Qt::SizeHorCursor;
    case CursorShape::SizeNS:
        return Qt::SizeVerCursor;
    case CursorShape::SizeAll:
        return Qt::SizeAllCursor;
    case CursorShape::No:
        return Qt::ForbiddenCursor;
    case CursorShape::Hand:
        return Qt::PointingHandCursor;
    case CursorShape::AppStarting:
        return Qt::BusyCursor;
    case CursorShape::OpenHand:
        return Qt::OpenHandCursor;
    case CursorShape::ClosedHand:
        return Qt::ClosedHandCursor;
    default:
        return Qt::ArrowCursor;
    }
}

namespace {

QWidget* SurfaceOf(CWnd* window) {
    QtPeer* peer = window ? PeerOf(*window) : nullptr;
    return peer ? peer->Surface() : nullptr;
}

// The widget of a control that shows the cursor: a scrolling one's viewport.
QWidget* ControlCursorWidget(CWnd* window) {
    QtPeer* peer = window ? PeerOf(*window) : nullptr;
    QWidget* w = peer ? peer->Widget() : nullptr;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) return area->viewport();
    return w;
}

} // namespace

void QtWindowHost::CursorChanged(CWnd* window, CursorShape shape) {
    if (QWidget* surface = SurfaceOf(window)) {
        surface->setCursor(QtCursorOf(shape));
        return;
    }
    // Controls keep their own cursors, but for the one holding the capture (a drag).
    if (!window || CWnd::GetCapture() != window) return;
    if (QWidget* w = ControlCursorWidget(window)) {
        w->setCursor(QtCursorOf(shape));
        cursorControl_ = w;
    }
}

void QtWindowHost::WaitCursorChanged(bool on) {
    // Shown again after a change (CWaitCursor::Restore) it stays one override to take back.
    static bool shown = false;
    if (on && shown) {
        QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
    } else if (on) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (shown) {
        QGuiApplication::restoreOverrideCursor();
    }
    shown = on;
}

void QtWindowHost::CaptureChanged(CWnd*) {
    capture_.CoreChanged();
}

void QtWindowHost::MirrorCapture() {
    CWnd* window = CaptureWindow();
    if (cursorControl_ && ControlCursorWidget(window) != cursorControl_) {
        cursorControl_->unsetCursor();
        cursorControl_ = nullptr;
    }
    QWidget* surface = SurfaceOf(window);
    if (surface && !surface->isVisible()) surface = nullptr;
    QWidget* grabber = QWidget::mouseGrabber();
    if (grabber == surface) return;
    if (grabber) grabber->releaseMouse();
    qApp->removeEventFilter(&grabWatch_);
    if (!surface) return;
    surface->grabMouse();
    qApp->installEventFilter(&grabWatch_);
}

void QtWindowHost::AllButtonsUp() {
    if (releasing_) return;
    EndCaptureAtRelease();
    // Grabs of Qt's own widgets (a floating pane dragged) are theirs to end.
    if (dynamic_cast<SurfaceWidget*>(QWidget::mouseGrabber())) capture_.CoreChanged();
}

void QtWindowHost::LetGoOfUnreachable(const QWidget* coming) {
    CWnd* holder = CaptureWindow();
    QWidget* surface = SurfaceOf(holder);
    if (!surface || releasing_) return;
    // The window coming up, or (asked again after a hand-over) the modal window or popup on
    // top: over the surface unless the surface is in it.
    const QWidget* cover = coming ? coming : QApplication::activeModalWidget();
    if (!cover) cover = QApplication::activePopupWidget();
    const bool covered = cover && cover != surface->window();
    if (!covered && surface->isVisible()) return;
    const bool told = capture_.UserChanged([covered] {
        // A window coming up over the drag ends it as a dialog the program opens does.
        if (covered)
            CancelModes();
        else
            SetCaptureWindow(nullptr);
    });
    if (told)
        Settle();
    else
        QTimer::singleShot(0, this, [this] { LetGoOfUnreachable(nullptr); });
}

bool GrabWatch::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !onUnreachable) return false;
    if (event->type() == QEvent::Hide && widget == QWidget::mouseGrabber()) {
        onUnreachable(nullptr);
    } else if (event->type() == QEvent::Show && widget->isWindow() &&
               (widget->windowModality() != Qt::NonModal || widget->windowType() == Qt::Popup)) {
        onUnreachable(widget);
    }
    return false;
}

void QtWindowHost::DragImageChanged(const Image* image, CPoint topLeft) {
    if (!image || image->width <= 0 || image->height <= 0) {
        if (dragImage_) dragImage_->hide();
        return;
    }
    if (!dragImage_) {
        auto* label = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint |
                                              Qt::WindowTransparentForInput);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setAttribute(Qt::WA_ShowWithoutActivating);
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->setWindowOpacity(0.75);
        dragImage_ = label;
    }
    auto* label = static_cast<QLabel*>(dragImage_.data());
    QImage picture(image->width, image->height, QImage::Format_ARGB32);
    for (int y = 0; y < image->height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < image->width; ++x) {
            const std::uint32_t p = image->pixels[static_cast<std::size_t>(y) * image->width + x];
            row[x] = p == CImageList::kTransparent ? 0u : (0xFF000000u | p);
        }
    }
    label->setPixmap(QPixmap::fromImage(picture));
    label->resize(picture.size());
    label->move(topLeft.x, topLeft.y);
    label->show();
    label->raise();
}

Image QtWindowHost::CaptureScreen(const CRect& area) {
    const QRect wanted = ToQRect(area);
    QImage shot(wanted.size().expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    shot.fill(Qt::black);
    std::vector<QWidget*> windows;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = top->windowType();
        if (top->isVisible() && top != dragImage_ && type != Qt::ToolTip && type != Qt::Popup)
            windows.push_back(top);
    }
    std::stable_partition(windows.begin(), windows.end(),
                          [](QWidget* w) { return w != QApplication::activeWindow(); });
    QPainter painter(&shot);
    for (QWidget* top : windows) {
        const QRect onScreen(top->mapToGlobal(QPoint(0, 0)), top->size());
        const QRect part = onScreen.intersected(wanted);
        if (part.isEmpty()) continue;
        painter.drawPixmap(part.topLeft() - wanted.topLeft(),
                           top->grab(part.translated(-onScreen.topLeft())));
    }
    painter.end();
    return FromQImage(shot);
}

} // namespace platform::qt
