// The widgets that stand for the core's windows on screen: the peer of each window, the surface
// that owner-drawn windows paint on, and the helpers they share.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

class QMainWindow;
class QScrollBar;

#include "platform/core/CWnd.h"
#include "platform/core/Services.h"
#include "platform/qt/PainterDevice.h"
#include "platform/qt/PainterTools.h"

namespace platform::qt {

class QtWindowHost;

QString ToQString(std::u16string_view text);
std::u16string ToU16(const QString& text);

// The window a widget stands for, and the widget of a window.
void Bind(QWidget* widget, HWND hwnd);
HWND BoundWindow(const QWidget* widget);
// The nearest window at or above the widget.
CWnd* WindowOf(const QObject* object);

// A widget that owner-drawn windows paint on: a back-buffer the core's device contexts draw into
// at any time, shown whenever Qt paints. Without a buffer it shows its background.
class SurfaceWidget : public QWidget {
public:
    SurfaceWidget(QWidget* parent, COLORREF background);
    ~SurfaceWidget() override;
    // The device of the buffer, made at the widget's size the first time it is asked for and
    // brought to the widget's size each time after.
    std::shared_ptr<PainterDevice> Device();
    bool HasDevice() const { return device_ != nullptr; }
    void SetBackground(COLORREF c) { background_ = c; }
    void SetPreferredSize(QSize size) { preferred_ = size; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<PainterDevice> device_;
    COLORREF background_;
    QSize preferred_{120, 24};
};

// A top-level dialog whose closing is the core's business: the close box (and whoever else
// rejects it) runs cancel; Enter and Escape reached the core before Qt, which must not act on
// them again.
class CoreDialogWidget : public QDialog {
public:
    CoreDialogWidget(QWidget* owner, std::function<void()> cancel);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    void accept() override {}

private:
    std::function<void()> cancel_;
};

// What a window looks like on screen. The peer is kept by the window (CWnd::peer) and lives
// until the window is destroyed; its widgets are deleted once the events that may still name
// them are over.
class QtPeer : public CWnd::Peer {
public:
    QtPeer(QtWindowHost& host, HWND hwnd);
    ~QtPeer() override;

    HWND Handle() const { return hwnd_; }
    CWnd* Window() const { return CWnd::FromHandle(hwnd_); }
    // The outer widget, whose geometry is the window's.
    QWidget* Widget() const { return widget_; }
    // Where the widgets of child windows go.
    virtual QWidget* ChildHost() const { return widget_; }
    // The widget whose rectangle is the window's rectangle, and the widget whose top left
    // corner is the origin of the window's client coordinates, which its children's rectangles
    // are in.
    virtual QWidget* ClientWidget() const { return widget_; }
    virtual QWidget* ClientOrigin() const { return ChildHost(); }
    // The widget whose rectangle is the window's client area, which the mouse points the window
    // hears count from: the client widget, but for a control whose rows lie inside a frame (a
    // tree), the area that holds them, which the control's hit tests count from.
    virtual QWidget* InputOrigin() const { return ClientWidget(); }
    // How far that area lies inside the client widget on each side: the insets the window's
    // client area has in its rectangle (zero where the two widgets are one).
    CRect ClientInsets() const;
    // The widget that takes the keyboard focus for the window.
    virtual QWidget* FocusWidget() const { return widget_; }
    // The surface of an owner-drawn window, else null.
    virtual SurfaceWidget* Surface() const { return nullptr; }
    // Where a device context of the window draws: its surface, or for a widget Qt draws (a
    // control the program paints itself, such as an owner-drawn button) a surface laid over it,
    // made the first time and starting with what the widget showed.
    SurfaceWidget* DrawingSurface();

    // A child window was made: its peer's widget is placed here (by the default, at the
    // child's own position in the child host).
    virtual void Adopt(CWnd& child, QtPeer& peer);
    // A child window is going.
    virtual void Orphan(CWnd& child, QtPeer& peer) {}
    // Mirrors a change of the window's state.
    virtual void Sync(CWnd& wnd, WindowChange what);
    // Mirrors content that is refreshed lazily (lists, bars, menus): called while the
    // loop is idle after a Content or Selection change, and before input reaches the widget.
    virtual void Refresh(CWnd& wnd) {}
    // Whether the native widget handles input the window passed to its default handling;
    // editing the core's state itself where the native widget would not.
    virtual bool DefaultInput(CWnd& wnd, const MSG& msg) { return true; }
    // The keyboard among the stops the window shows besides its children's (WindowHost).
    virtual bool StepOwnFocus(bool back, bool entering) { return false; }
    // A window whose position a layout decides rather than the core.
    bool Managed() const { return managed_; }
    void SetManaged(bool managed) { managed_ = managed; }
    // A child window adopted here has its state mirrored (its text, its state) too.
    virtual void ChildReady(CWnd& child) {}

    // Mirrors everything once, after the peer was made.
    void SyncAll(CWnd& wnd);

protected:
    // The context of the peer's connections to its widgets' signals: they end with the peer,
    // before its widgets go (which may still signal while they are hidden and deleted).
    QObject* Guard() const { return guard_.get(); }
    // The outer widget; unless told otherwise its moves and resizes are reported to the window.
    void SetWidget(QWidget* widget, bool watch = true);
    // Binds another widget to the window and reports its moves and resizes too.
    void AlsoWatch(QWidget* widget);
    void ApplyGeometry(CWnd& wnd);
    void ApplyVisible(CWnd& wnd);
    QtWindowHost& host_;

private:
    HWND hwnd_;
    std::unique_ptr<QObject> guard_;
    QPointer<QWidget> widget_;
    QPointer<SurfaceWidget> overlay_;
    bool managed_ = false;
};

// A scroll bar beside a window's surface: the user's actions on it reach the window as message
// (WM_VSCROLL or WM_HSCROLL) with the SB_ code and the slider's position.
void ConnectScrollBar(QScrollBar* bar, unsigned message, QObject* guard, HWND hwnd);
// Puts the outer widget of a window whose client area is a surface inside it (between scroll
// bars) at the window's rectangle; the caller reports the surface's place once the bars are
// settled. False when the window has no place of its own to take.
bool PlaceOuterWidget(QtWindowHost& host, CWnd& wnd, QWidget* outer, QWidget* surface,
                      bool managed);

// What the window manager draws around a top-level window (its title bar, its border); none
// before the window is shown, or without a window manager.
QMargins FrameMargins(const QWidget* window);

// Shows a window in the state a show command asks for (maximised, minimised, normal, as is).
void ShowAs(QWidget* widget, int showCommand);

// Makes the peer a window needs, by its class.
std::unique_ptr<QtPeer> MakePeer(QtWindowHost& host, CWnd& wnd);

// The peers of each family.
std::unique_ptr<QtPeer> MakeSurfacePeer(QtWindowHost& host, CWnd& wnd);
std::unique_ptr<QtPeer> MakeControlPeer(QtWindowHost& host, CWnd& wnd);
std::unique_ptr<QtPeer> MakeFramePeer(QtWindowHost& host, CWnd& wnd);
std::unique_ptr<QtPeer> MakeBarPeer(QtWindowHost& host, CWnd& wnd);
std::unique_ptr<QtPeer> MakeDialogPeer(QtWindowHost& host, CWnd& wnd);
std::unique_ptr<QtPeer> MakeSheetPeer(QtWindowHost& host, CWnd& wnd);
// The help browser's; null for any other window.
std::unique_ptr<QtPeer> MakeHelpBrowserPeer(QtWindowHost& host, CWnd& wnd);
// The grid control's; null for any other window.
std::unique_ptr<QtPeer> MakeGridPeer(QtWindowHost& host, CWnd& wnd);
// A tab control's, or a pane dialog's on one of its tabs; null for any other window.
std::unique_ptr<QtPeer> MakeTabPeer(QtWindowHost& host, CWnd& wnd);

QtPeer* PeerOf(const CWnd& wnd);

// Puts a bar's widget into a main window (toolbar, status bar, menu bar or docking pane);
// false for other windows.
bool PlaceBar(QMainWindow* window, CWnd& bar, QtPeer& peer);

} // namespace platform::qt
