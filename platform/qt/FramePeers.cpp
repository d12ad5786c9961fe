// Peers of frames: the main window (an MDI area for a multiple-document frame, with the bars
// and panes around it) and the MDI child frames, whose views fill them.
#include <algorithm>
#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QCloseEvent>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QResizeEvent>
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

namespace platform::qt {

namespace {

constexpr COLORREF kWorkspace = RGB(171, 171, 171);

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

class MainFramePeer : public QtPeer {
public:
    MainFramePeer(QtWindowHost& host, CFrameWnd& frame) : QtPeer(host, frame.GetSafeHwnd()) {
        window_ = new FrameWindow(frame.GetSafeHwnd());
        // A frame of another window's (the help window of a dialog, say) stays with it and is
        // not kept from input by it.
        if (CWnd* owner = frame.GetParent(); owner && !(frame.GetStyle() & WS_CHILD))
            if (QtPeer* ownerPeer = PeerOf(*owner->GetTopLevelParent());
                ownerPeer && ownerPeer->Widget())
                window_->setParent(ownerPeer->Widget()->window(), Qt::Window);
        window_->setDockNestingEnabled(true);
        if (dynamic_cast<CMDIFrameWnd*>(&frame)) {
            mdi_ = new QMdiArea(window_);
            mdi_->setBackground(ToQColor(kWorkspace));
            mdi_->setViewMode(QMdiArea::SubWindowView);
            mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            window_->setCentralWidget(mdi_);
            QObject::connect(mdi_, &QMdiArea::subWindowActivated, Guard(),
                             [this](QMdiSubWindow* sub) { Activated(sub); });
            client_ = mdi_->viewport();
            // The area lays its tab bar across its whole width; the windows button beside it
            // must not cover the last tab's close button.
            hook_.onResize = [this] { ShowTabButtons(); };
            mdi_->installEventFilter(&hook_);
            windowHook_.onShowOrHide = [this] { ShowTabButtonsLater(); };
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

    QWidget* ChildHost() const override { return client_; }
    // Child frames are placed in the MDI area but, as on Windows, their rectangles are in the
    // main window's client coordinates.
    QWidget* ClientOrigin() const override { return mdi_ ? window_.data() : client_.data(); }

    void Adopt(CWnd& child, QtPeer& peer) override {
        if (PlaceBar(window_, child, peer)) {
            if (qobject_cast<QMenuBar*>(peer.Widget())) ownMenu_ = false;
            return;
        }
        if (dynamic_cast<CMDIChildWnd*>(&child) && mdi_) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(peer.Widget())) {
                mdi_->addSubWindow(sub);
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
        if (what == WindowChange::Geometry && mdi_) {
            CRect r;
            wnd.GetWindowRect(&r);
            // The MDI arrangements arrive as a geometry change that moves nothing.
            if (ToQRect(r) == window_->geometry()) {
                Arrange(dynamic_cast<CMDIFrameWnd&>(wnd));
                return;
            }
        }
        QtPeer::Sync(wnd, what);
    }

    void Refresh(CWnd& wnd) override {
        auto* frame = dynamic_cast<CFrameWnd*>(&wnd);
        if (!frame || !window_) return;
        if (ownMenu_) ShowOwnMenu(*frame);
        if (!dynamic_cast<CMDIFrameWnd*>(frame) || !mdi_) return;
        activation_.CoreChanged();
        ShowTabButtons();
    }

private:
    // Shows the core's active child as the area's active window, when the area shows another.
    void ShowActiveChild() {
        auto* frame = dynamic_cast<CMDIFrameWnd*>(Window());
        CMDIChildWnd* active = frame ? frame->MDIGetActive() : nullptr;
        QtPeer* peer = active ? PeerOf(*active) : nullptr;
        auto* sub = peer ? qobject_cast<QMdiSubWindow*>(peer->Widget()) : nullptr;
        if (!sub || !mdi_ || !sub->isVisible()) return;
        // While windows go, the area moves among those left and the core follows none.
        if (frame->IsBeingDestroyed() || active->IsBeingDestroyed()) return;
        if (mdi_->activeSubWindow() == sub || (sub->windowState() & Qt::WindowActive)) return;
        mdi_->setActiveSubWindow(sub);
    }

    // The area activates a window the user chose (a tab, a click, the window menu): the core
    // hears of it as it begins, so that what settles meanwhile finds both agreeing.
    void AboutToActivate(HWND h) {
        if (host_.Releasing()) return;
        auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(h));
        CMDIFrameWnd* frame = child ? child->GetMDIFrame() : nullptr;
        if (!frame || frame->MDIGetActive() == child || frame->IsBeingDestroyed()) return;
        activation_.UserChanged([h] {
            if (auto* still = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(h))) still->MDIActivate();
        });
    }

    // The tabbed MDI of the framework's "Ex" frame on the MDI area's tab mode: a tab per
    // window, a close button on the active tab (or on all), and a menu of the windows.
    void Tabs(CWnd& wnd) {
        auto* frame = dynamic_cast<CMDIFrameWndEx*>(&wnd);
        if (!mdi_ || !frame) return;
        bool tabbed = frame->AreMDITabs();
        const CMDITabInfo& info = frame->GetMDITabInfo();
        activation_.Quietly(
            [&] { mdi_->setViewMode(tabbed ? QMdiArea::TabbedView : QMdiArea::SubWindowView); });
        if (tabbed) {
            mdi_->setDocumentMode(true);
            mdi_->setTabsMovable(true);
            mdi_->setTabsClosable(info.m_bActiveTabCloseButton || info.m_bTabCloseButton);
            // Many windows share the strip: a title that no longer fits ends in "…".
            if (auto* bar = mdi_->findChild<QTabBar*>()) bar->setElideMode(Qt::ElideRight);
        }
        closeOnActiveOnly_ = info.m_bActiveTabCloseButton && !info.m_bTabCloseButton;
        if (tabbed && info.m_bDocumentMenu && !documents_) MakeDocumentMenu();
        if (documents_) documents_->setVisible(tabbed && info.m_bDocumentMenu);
        ShowTabButtons();
    }

    // Later, not while the area itself is adding, hiding or showing a window.
    void ShowTabButtonsLater() {
        QTimer::singleShot(0, Guard(), [this] { ShowTabButtons(); });
    }

    void ShowTabButtons() {
        if (!mdi_ || mdi_->viewMode() != QMdiArea::TabbedView) return;
        auto* bar = mdi_->findChild<QTabBar*>();
        if (!bar) return;
        // The area's tabs are in the order its windows were added. A window the program has
        // not shown yet, or has already destroyed, has no tab to show.
        const QList<QMdiSubWindow*> windows = mdi_->subWindowList(QMdiArea::CreationOrder);
        for (int i = 0; i < bar->count() && i < windows.size(); ++i) {
            const CWnd* child = WindowOf(windows[i]);
            const bool shown = child && (child->GetStyle() & WS_VISIBLE);
            if (bar->isTabVisible(i) != shown) bar->setTabVisible(i, shown);
        }
        for (int i = 0; i < bar->count(); ++i) {
            QWidget* close = bar->tabButton(i, QTabBar::RightSide);
            if (!close) close = bar->tabButton(i, QTabBar::LeftSide);
            if (close) close->setVisible(!closeOnActiveOnly_ || i == bar->currentIndex());
        }
        if (documents_) {
            documents_->setEnabled(!mdi_->subWindowList().isEmpty());
            documents_->move(mdi_->width() - documents_->width() - 2, 2);
            documents_->raise();
            const bool beside = documents_->isVisibleTo(mdi_);
            bar->setMaximumWidth(beside ? std::max(0, mdi_->width() - documents_->width() - 4)
                                        : QWIDGETSIZE_MAX);
            if (beside && bar->width() > bar->maximumWidth())
                bar->resize(bar->maximumWidth(), bar->height());
        }
    }

    // The button beside the tabs whose menu lists the windows; choosing one activates it.
    void MakeDocumentMenu() {
        documents_ = new QToolButton(mdi_);
        documents_->setObjectName(QStringLiteral("documentMenu"));
        documents_->setToolTip(QStringLiteral("Windows"));
        documents_->setArrowType(Qt::DownArrow);
        documents_->setAutoRaise(true);
        documents_->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(documents_);
        documents_->setMenu(menu);
        QObject::connect(menu, &QMenu::aboutToShow, Guard(), [this, menu] {
            menu->clear();
            for (QMdiSubWindow* sub : mdi_->subWindowList()) {
                QAction* item = menu->addAction(sub->windowTitle());
                item->setCheckable(true);
                item->setChecked(sub == mdi_->activeSubWindow());
                QPointer<QMdiSubWindow> target = sub;
                QObject::connect(item, &QAction::triggered, Guard(), [this, target] {
                    if (target && mdi_) mdi_->setActiveSubWindow(target);
                });
            }
        });
        QObject::connect(mdi_, &QMdiArea::subWindowActivated, Guard(),
                         [this](QMdiSubWindow*) { ShowTabButtons(); });
        documents_->resize(22, 22);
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

    // Tabs stay tabs: the arrangements are for windows of their own.
    void Arrange(CMDIFrameWnd& frame) {
        if (mdi_->viewMode() == QMdiArea::TabbedView) return;
        switch (frame.LastArrangement()) {
        case WM_MDICASCADE:
            mdi_->cascadeSubWindows();
            break;
        case WM_MDITILE:
            mdi_->tileSubWindows();
            break;
        default:
            break;
        }
    }

    void Activated(QMdiSubWindow* sub) {
        if (!sub || host_.Releasing()) return;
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

    QPointer<FrameWindow> window_;
    QPointer<QMdiArea> mdi_;
    QPointer<QWidget> client_;
    QPointer<QToolButton> documents_;
    bool closeOnActiveOnly_ = false;
    // The active MDI window, handed over between the core and the area.
    HandOver activation_{[this] { ShowActiveChild(); }};
    WidgetHook hook_;
    WidgetHook windowHook_;
    bool ownMenu_ = true;
    QString menuSignature_;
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
