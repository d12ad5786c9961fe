// Peers of frames: the main window (an MDI area for a multiple-document frame, with the bars
// and panes around it) and the MDI child frames, whose views fill them.
#include <algorithm>

#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QCloseEvent>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QResizeEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

#include "platform/core/CControlBars.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/MessageQueue.h"
#include "platform/qt/HandOver.h"
#include "platform/qt/MenuBuilder.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtWindowHost.h"
#include "platform/qt/TabGroups.h"

namespace platform::qt {

namespace {

// Asks the frame to close as the close box does; the frame decides and destroys itself.
void RequestClose(HWND h) {
    if (CWnd* wnd = CWnd::FromHandle(h)) wnd->SendMessage(WM_CLOSE);
    Host().Settle();
}

// Keeps the frame's view (the pane child) filling the frame's client area, as the frame's
// layout does.
void FillPane(CWnd& frame, QWidget* client) {
    if (!client) return;
    for (CWnd* child : std::vector<CWnd*>(frame.Children())) {
        if (child->GetDlgCtrlID() != AFX_IDW_PANE_FIRST || dynamic_cast<CControlBar*>(child))
            continue;
        CRect want(0, 0, client->width(), client->height()), have;
        child->GetWindowRect(&have);
        frame.ScreenToClient(&have);
        if (have != want) child->MoveWindow(want, true);
    }
}

// Hears a widget's size changes, and its showing and hiding, for the peer that installed it.
struct WidgetHook : QObject {
    std::function<void()> onResize;
    std::function<void()> onShowOrHide;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize && onResize) onResize();
        if ((e->type() == QEvent::Show || e->type() == QEvent::Hide) && onShowOrHide)
            onShowOrHide();
        return false;
    }
};

// Hears the presses of mouse buttons on their way to any window, before Qt moves the focus.
struct PressHook : QObject {
    std::function<void(QObject*, QMouseEvent&)> onPress;
    bool eventFilter(QObject* to, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress && onPress)
            onPress(to, *static_cast<QMouseEvent*>(e));
        return false;
    }
};

std::vector<std::u16string> LocalFiles(const QMimeData* data) {
    std::vector<std::u16string> paths;
    if (!data) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdU16String());
    return paths;
}

// A frame's window: its close box asks the frame, which decides and destroys itself.
template <typename Base> class FrameWindowOf : public Base {
public:
    explicit FrameWindowOf(HWND hwnd) : hwnd_(hwnd) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        RequestClose(hwnd_);
    }
    // Files from the desktop's file manager, for a frame that accepts dropped files.
    void dragEnterEvent(QDragEnterEvent* event) override {
        CWnd* wnd = CWnd::FromHandle(hwnd_);
        if (wnd && wnd->AcceptsDroppedFiles() && !LocalFiles(event->mimeData()).empty())
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override {
        std::vector<std::u16string> paths = LocalFiles(event->mimeData());
        CWnd* wnd = CWnd::FromHandle(hwnd_);
        if (!wnd || paths.empty()) return;
        event->acceptProposedAction();
        DropFiles(*wnd, paths);
        Host().Settle();
    }

private:
    HWND hwnd_;
};

using FrameWindow = FrameWindowOf<QMainWindow>;
using ChildFrameWindow = FrameWindowOf<QMdiSubWindow>;

class MainFramePeer : public QtPeer, private TabGroups::Owner {
public:
    MainFramePeer(QtWindowHost& host, CFrameWnd& frame) : QtPeer(host, frame.GetSafeHwnd()) {
        window_ = new FrameWindow(frame.GetSafeHwnd());
        if (CWnd* owner = frame.GetParent(); owner && !(frame.GetStyle() & WS_CHILD))
            if (QtPeer* ownerPeer = PeerOf(*owner->GetTopLevelParent());
                ownerPeer && ownerPeer->Widget())
                StandOn(ownerPeer->Widget()->window());
        window_->setDockNestingEnabled(true);
        if (dynamic_cast<CMDIFrameWnd*>(&frame)) {
            groups_ = new TabGroups(window_, *this);
            window_->setCentralWidget(groups_);
            client_ = groups_;
            windowHook_.onShowOrHide = [this] { ShowTabButtonsLater(); };
            // A click into a window of another group makes it the active window, before the
            // click moves the focus, as on Windows; the focus moved otherwise does as well.
            pressHook_.onPress = [this](QObject* to, QMouseEvent& e) { Pressed(to, e); };
            qApp->installEventFilter(&pressHook_);
            QObject::connect(qApp, &QApplication::focusChanged, Guard(),
                             [this](QWidget*, QWidget* now) { FocusEntered(now); });
        } else {
            auto* central = new QWidget(window_);
            window_->setCentralWidget(central);
            client_ = central;
            hook_.onResize = [this] {
                if (CWnd* wnd = Window()) FillPane(*wnd, client_);
            };
            central->installEventFilter(&hook_);
        }
        SetWidget(window_);
        host.Poll(frame);
    }
    // A frame of another window's (the help window of a dialog, say) stays with it and is not
    // kept from input by it; the window manager keeps it above that window, as its transient
    // (which X gives only a dialog's kind of window), whichever of the two the user
    // activates. Over a modal dialog it is modal to the dialog as well: a window manager lifts
    // a modal window above even its own transients when it is activated, but never above the
    // modal window it waits for.
    void StandOn(QWidget* owner) {
        window_->setParent(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                      Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
        if (owner->windowModality() != Qt::NonModal) window_->setWindowModality(Qt::WindowModal);
    }

    ~MainFramePeer() override {
        // The groups' widgets go later than the peer, which they tell nothing from then on.
        if (groups_) groups_->Detach();
    }

    QWidget* ChildHost() const override { return client_; }
    // Child frames are placed in the MDI areas but, as on Windows, their rectangles are in the
    // main window's client coordinates.
    QWidget* ClientOrigin() const override { return groups_ ? window_.data() : client_.data(); }

    void Adopt(CWnd& child, QtPeer& peer) override {
        if (PlaceBar(window_, child, peer)) {
            if (qobject_cast<QMenuBar*>(peer.Widget())) ownMenu_ = false;
            return;
        }
        if (dynamic_cast<CMDIChildWnd*>(&child) && groups_) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(peer.Widget())) {
                // A new window joins the group of the active one.
                groups_->AreaFor(ActiveSub())->addSubWindow(sub);
                // The area gives every window a tab at once; a window not shown yet (one that
                // asks a question while it is made) must not show a tab without a title.
                sub->installEventFilter(&windowHook_);
                ShowTabButtonsLater();
                QObject::connect(sub, &QMdiSubWindow::aboutToActivate, Guard(),
                                 [this, h = child.GetSafeHwnd()] { AboutToActivate(h); });
            }
            return;
        }
        QtPeer::Adopt(child, peer);
        if (CWnd* wnd = Window(); wnd && child.GetDlgCtrlID() == AFX_IDW_PANE_FIRST)
            FillPane(*wnd, client_);
    }

    void Sync(CWnd& wnd, WindowChange what) override {
        if (what == WindowChange::Style) {
            window_->setAcceptDrops(wnd.AcceptsDroppedFiles());
            Tabs(wnd);
        }
        // The MDI arrangements arrive as a geometry change, each to be carried out once.
        auto* mdi = dynamic_cast<CMDIFrameWnd*>(&wnd);
        if (what == WindowChange::Geometry && groups_ && mdi &&
            mdi->ArrangementsAsked() != arranged_) {
            arranged_ = mdi->ArrangementsAsked();
            Arrange(*mdi);
            return;
        }
        QtPeer::Sync(wnd, what);
    }

    void Refresh(CWnd& wnd) override {
        auto* frame = dynamic_cast<CFrameWnd*>(&wnd);
        if (!frame || !window_) return;
        if (ownMenu_) ShowOwnMenu(*frame);
        if (!dynamic_cast<CMDIFrameWnd*>(frame) || !groups_) return;
        activation_.CoreChanged();
        ShowTabButtons();
    }

private:
    // The area's window of the core's active child; null when there is none.
    QMdiSubWindow* ActiveSub() const {
        auto* frame = dynamic_cast<CMDIFrameWnd*>(Window());
        CMDIChildWnd* active = frame ? frame->MDIGetActive() : nullptr;
        QtPeer* peer = active ? PeerOf(*active) : nullptr;
        return peer ? qobject_cast<QMdiSubWindow*>(peer->Widget()) : nullptr;
    }

    // Shows the core's active child as its area's active window, when the area shows another.
    void ShowActiveChild() {
        auto* frame = dynamic_cast<CMDIFrameWnd*>(Window());
        CMDIChildWnd* active = frame ? frame->MDIGetActive() : nullptr;
        QMdiSubWindow* sub = ActiveSub();
        QMdiArea* area = sub ? sub->mdiArea() : nullptr;
        if (!area || !sub->isVisible()) return;
        // While windows go, the area moves among those left and the core follows none.
        if (frame->IsBeingDestroyed() || active->IsBeingDestroyed()) return;
        if (area->activeSubWindow() == sub || (sub->windowState() & Qt::WindowActive)) return;
        area->setActiveSubWindow(sub);
    }

    // The area activates a window the user chose (a tab, a click, the window menu): the core
    // hears of it as it begins, so that what settles meanwhile finds both agreeing.
    void AboutToActivate(HWND h) {
        if (host_.Releasing() || groups_->Moving()) return;
        auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(h));
        CMDIFrameWnd* frame = child ? child->GetMDIFrame() : nullptr;
        if (!frame || frame->MDIGetActive() == child || frame->IsBeingDestroyed()) return;
        activation_.UserChanged([h] {
            if (auto* still = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(h))) still->MDIActivate();
        });
    }

    // The tabbed MDI of the framework's "Ex" frame on the MDI areas' tab mode: a tab per
    // window, in groups, a close button on the active tab (or on all), and a menu of each
    // group's windows.
    void Tabs(CWnd& wnd) {
        auto* frame = dynamic_cast<CMDIFrameWndEx*>(&wnd);
        if (!groups_ || !frame) return;
        const CMDITabInfo& info = frame->GetMDITabInfo();
        activation_.Quietly([&] {
            groups_->SetTabbed(
                frame->AreMDITabs(), info.m_bActiveTabCloseButton || info.m_bTabCloseButton,
                info.m_bActiveTabCloseButton && !info.m_bTabCloseButton, info.m_bDocumentMenu);
        });
        ShowTabButtons();
    }

    // Later, not while an area itself is adding, hiding or showing a window.
    void ShowTabButtonsLater() {
        QTimer::singleShot(0, Guard(), [this] { ShowTabButtons(); });
    }

    void ShowTabButtons() {
        if (!groups_) return;
        QMdiSubWindow* active = ActiveSub();
        groups_->Refresh(active ? active->mdiArea() : nullptr);
    }

    // A frame without a menu bar window shows its own menu.
    void ShowOwnMenu(CFrameWnd& frame) {
        CMenu* menu = frame.GetMenu();
        QString signature = menu ? MenuSignature(*menu) : QString();
        if (signature == menuSignature_) return;
        menuSignature_ = signature;
        HWND h = frame.GetSafeHwnd();
        FillMenuBar(
            window_->menuBar(),
            [h]() -> CMenu* {
                CWnd* w = CWnd::FromHandle(h);
                return w ? w->GetMenu() : nullptr;
            },
            h);
    }

    // Tabs overlap in one group when cascaded and stand side by side in groups when tiled;
    // windows of their own are cascaded and tiled in their area.
    void Arrange(CMDIFrameWnd& frame) {
        QMdiArea* area = groups_->Areas().front();
        const unsigned arrangement = frame.LastArrangement();
        if (groups_->Tabbed()) {
            activation_.Quietly([&] {
                if (arrangement == WM_MDICASCADE) groups_->Gather();
                if (arrangement == WM_MDITILE) groups_->Tile();
            });
            ShowTabButtons();
            host_.Focus().CoreChanged();
            return;
        }
        if (arrangement == WM_MDICASCADE) area->cascadeSubWindows();
        if (arrangement == WM_MDITILE) area->tileSubWindows();
    }

    void Activated(QMdiSubWindow* sub) {
        if (!sub || host_.Releasing() || groups_->Moving()) return;
        HWND h = BoundWindow(sub);
        auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(h));
        CMDIFrameWnd* frame = child ? child->GetMDIFrame() : nullptr;
        if (!frame || frame->IsBeingDestroyed() || activation_.Busy()) return;
        if (frame->MDIGetActive() != child)
            activation_.UserChanged([h] {
                if (auto* still = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(h)))
                    still->MDIActivate();
            });
        Host().Settle();
    }

    // The MDI child a widget lies in, when it is not the active one; null otherwise.
    CMDIChildWnd* InactiveChildOf(QWidget* widget) const {
        if (!widget || !groups_ || host_.Releasing() || groups_->Moving() || activation_.Busy())
            return nullptr;
        QMdiSubWindow* sub = nullptr;
        for (QWidget* w = widget; w && !sub; w = w->parentWidget())
            sub = qobject_cast<QMdiSubWindow*>(w);
        const std::vector<QMdiArea*> areas = groups_->Areas();
        if (!sub || std::find(areas.begin(), areas.end(), sub->mdiArea()) == areas.end())
            return nullptr;
        auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(BoundWindow(sub)));
        CMDIFrameWnd* frame = child ? child->GetMDIFrame() : nullptr;
        if (!frame || frame->MDIGetActive() == child || frame->IsBeingDestroyed()) return nullptr;
        return child;
    }

    // A button pressed on the main window, in a window of a group whose active window is
    // another's: the window becomes the active one, and the press goes on to it. The press
    // comes to the main window's own window, or to that of a native widget inside it.
    void Pressed(QObject* to, QMouseEvent& e) {
        auto* handle = qobject_cast<QWindow*>(to);
        QWidget* on = window_ && handle ? QWidget::find(handle->winId()) : nullptr;
        if (!on || (on != window_ && !window_->isAncestorOf(on))) return;
        QWidget* at = on->childAt(e.position().toPoint());
        CMDIChildWnd* child = InactiveChildOf(at ? at : on);
        if (!child) return;
        HWND h = child->GetSafeHwnd();
        activation_.UserChanged([h] {
            if (auto* still = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(h)))
                still->MDIActivate();
        });
        Host().Settle();
    }

    // The focus went into a window of a group whose active window is another's: the window
    // becomes the active one, and the focus stays where the user put it.
    void FocusEntered(QWidget* now) {
        CMDIChildWnd* child = InactiveChildOf(now);
        if (!child) return;
        CWnd* focus = FocusWindow();
        HWND kept = focus && focus->GetParentFrame() == child ? focus->GetSafeHwnd() : HWND{};
        HWND h = child->GetSafeHwnd();
        activation_.UserChanged([h, kept] {
            if (auto* still = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(h)))
                still->MDIActivate();
            if (CWnd* back = CWnd::FromHandle(kept)) back->SetFocus();
        });
        Host().Settle();
    }

    // TabGroups::Owner
    void AreaMade(QMdiArea& area) override {
        QObject::connect(&area, &QMdiArea::subWindowActivated, Guard(),
                         [this](QMdiSubWindow* sub) { Activated(sub); });
    }
    // The window the user moved to another group, or whose tab was clicked, becomes the active
    // one, with the focus.
    void WindowChosen(QMdiSubWindow& sub) override {
        auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(BoundWindow(&sub)));
        if (!child || host_.Releasing()) return;
        HWND h = child->GetSafeHwnd();
        activation_.UserChanged([h] {
            auto* still = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(h));
            if (!still) return;
            still->MDIActivate();
            if (CView* view = still->GetActiveView())
                view->SetFocus();
            else
                still->SetFocus();
        });
        // Qt's focus went with the window as it moved; the core's may not have changed.
        host_.Focus().CoreChanged();
        Host().Settle();
    }
    void CloseWindow(QMdiSubWindow& sub) override { RequestClose(BoundWindow(&sub)); }
    void Quietly(const std::function<void()>& work) override {
        activation_.Quietly([&] { host_.Focus().Quietly(work); });
    }

    QPointer<FrameWindow> window_;
    QPointer<TabGroups> groups_;
    QPointer<QWidget> client_;
    // The active MDI window, handed over between the core and the areas.
    HandOver activation_{[this] { ShowActiveChild(); }};
    WidgetHook hook_;
    WidgetHook windowHook_;
    PressHook pressHook_;
    bool ownMenu_ = true;
    QString menuSignature_;
    int arranged_ = 0; // the frame's arrangements carried out
};

class ChildFramePeer : public QtPeer {
public:
    ChildFramePeer(QtWindowHost& host, CMDIChildWnd& frame) : QtPeer(host, frame.GetSafeHwnd()) {
        window_ = new ChildFrameWindow(frame.GetSafeHwnd());
        window_->setWindowIcon(window_->style()->standardIcon(QStyle::SP_FileIcon));
        client_ = new QWidget;
        client_->setMinimumSize(120, 80);
        window_->setWidget(client_);
        hook_.onResize = [this] {
            if (CWnd* wnd = Window()) FillPane(*wnd, client_);
        };
        client_->installEventFilter(&hook_);
        SetWidget(window_);
        AlsoWatch(client_);
    }

    QWidget* ChildHost() const override { return client_; }
    QWidget* ClientWidget() const override { return client_; }

    void Adopt(CWnd& child, QtPeer& peer) override {
        QtPeer::Adopt(child, peer);
        if (CWnd* wnd = Window(); wnd && child.GetDlgCtrlID() == AFX_IDW_PANE_FIRST)
            FillPane(*wnd, client_);
    }

    void Sync(CWnd& wnd, WindowChange what) override {
        if (what == WindowChange::Geometry) {
            if (!placed_) return; // until shown, the MDI area places it
            if (!Tabbed()) {
                Place(wnd);
                return;
            }
            // A tab fills the area whatever the program asks; the window hears where it is.
            QTimer::singleShot(0, Guard(), [this] {
                if (window_) host_.ReportGeometry(window_);
            });
            return;
        }
        if (what == WindowChange::Visible) {
            ShowAsAsked(wnd);
            return;
        }
        if (what == WindowChange::Text) {
            window_->setWindowTitle(ToQString(wnd.GetWindowText()));
            return;
        }
        QtPeer::Sync(wnd, what);
    }

private:
    bool Tabbed() const {
        QMdiArea* area = window_ ? window_->mdiArea() : nullptr;
        return area && area->viewMode() == QMdiArea::TabbedView;
    }

    void FitTo(QMdiArea& area) {
        // The area's own size: its viewport follows only after the area's resize is handled.
        QSize size = area.contentsRect().size();
        ownSize_ = QSize(std::max(320, size.width() * 2 / 3), std::max(240, size.height() * 2 / 3));
        window_->resize(ownSize_);
    }

    void StopFollowing() {
        if (!window_) return;
        window_->removeEventFilter(&areaWatch_);
        if (QMdiArea* area = window_->mdiArea()) area->removeEventFilter(&areaWatch_);
    }

    // The core's rectangle is the client area's; the sub-window adds its frame around it.
    void Place(CWnd& wnd) {
        if (!window_ || !client_ || !window_->parentWidget()) return;
        QRect r = host_.WindowRectOnScreen(wnd);
        if (r.isEmpty()) return;
        QPoint inset = client_->mapTo(window_, QPoint(0, 0));
        QSize extra = window_->size() - client_->size();
        QRect outer(window_->parentWidget()->mapFromGlobal(r.topLeft()) - inset, r.size() + extra);
        if (outer == window_->geometry()) return;
        auto applying = host_.Applying(window_);
        auto applyingClient = host_.Applying(client_);
        window_->setGeometry(outer);
    }

    void ShowAsAsked(CWnd& wnd) {
        if (!window_) return;
        auto applying = host_.Applying(window_);
        if (!(wnd.GetStyle() & WS_VISIBLE)) {
            window_->hide();
            return;
        }
        if (!placed_ && Tabbed()) {
            placed_ = true; // a tab takes the area's size
        } else if (!placed_) {
            // A new window takes a good part of the area, where the MDI area puts it. Before
            // the main window shows, the area has no size of its own: the window waits for it
            // small, and takes its size once the area shows.
            if (QMdiArea* area = window_->mdiArea()) {
                if (area->isVisible()) {
                    FitTo(*area);
                } else {
                    // Until the window is sized otherwise, it follows the area as the main window
                    // takes its first size.
                    ownSize_ = QSize(320, 240);
                    window_->resize(ownSize_);
                    areaWatch_.peer = this;
                    area->installEventFilter(&areaWatch_);
                    window_->installEventFilter(&areaWatch_);
                }
            }
            placed_ = true;
        }
        // On a tab, a window fills the area as the area makes it, whatever state it asks for
        // (restored, it would stand beside the tabs); as a window of its own it shows as asked.
        QMdiArea* area = window_->mdiArea();
        if (Tabbed() && area->isVisible() && !area->window()->isMinimized())
            window_->showMaximized();
        else if (Tabbed())
            window_->show(); // maximised there, the area would hand its focus round for ever
        else
            ShowAs(window_, wnd.GetShowCommand());
        host_.ReportGeometry(window_);
        FillPane(wnd, client_);
    }

    // Fits the window to the area as the area takes its size, until the window is sized by
    // anything else.
    struct AreaWatch : QObject {
        ChildFramePeer* peer = nullptr;
        bool eventFilter(QObject* watched, QEvent* e) override {
            if (!peer || !peer->window_) return false;
            bool resize = e->type() == QEvent::Resize || e->type() == QEvent::Show;
            if (watched == peer->window_.data()) {
                // The area places the window where it likes; a size from anyone else ends it.
                if (e->type() == QEvent::Resize &&
                    static_cast<QResizeEvent*>(e)->size() != peer->ownSize_)
                    peer->StopFollowing();
            } else if (resize) {
                if (QMdiArea* area = peer->window_->mdiArea(); area && area->isVisible())
                    peer->FitTo(*area);
            }
            return false;
        }
    };

    QPointer<ChildFrameWindow> window_;
    QPointer<QWidget> client_;
    WidgetHook hook_;
    AreaWatch areaWatch_;
    bool placed_ = false;
    QSize ownSize_; // the size the window was given to follow the area
};

} // namespace

std::unique_ptr<QtPeer> MakeFramePeer(QtWindowHost& host, CWnd& wnd) {
    if (auto* child = dynamic_cast<CMDIChildWnd*>(&wnd); child && (wnd.GetStyle() & WS_CHILD))
        return std::make_unique<ChildFramePeer>(host, *child);
    return std::make_unique<MainFramePeer>(host, dynamic_cast<CFrameWnd&>(wnd));
}

} // namespace platform::qt
