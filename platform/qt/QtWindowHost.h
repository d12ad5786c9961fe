// The window service on Qt: makes and removes the peers of windows, mirrors the core's changes on
// screen and reports the user's back, and gives windows their devices.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtWidgets/QWidget>

#include "platform/core/Services.h"
#include "platform/qt/HandOver.h"

class QEventLoop;

namespace platform::qt {

class QtPeer;

// Marks a widget or window for as long as it lives (see QtWindowHost::Applying, Reporting).
class Mark {
public:
    Mark(std::vector<const void*>& marks, const void* item);
    Mark(Mark&& other) noexcept;
    Mark(const Mark&) = delete;
    Mark& operator=(const Mark&) = delete;
    ~Mark();

private:
    std::vector<const void*>* marks_;
    const void* item_;
};

// While a surface grabs the mouse: what takes it out of the user's reach (the surface hides,
// as its window is minimised or its tab put behind another; a modal window or a popup comes up
// over it) is reported, so that the grab does not hold the mouse for a window nobody sees.
class GrabWatch : public QObject {
public:
    // Told the window that comes up over the surface; null when the surface hid.
    std::function<void(const QWidget* coming)> onUnreachable;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class QtWindowHost : public QObject, public WindowHost {
public:
    QtWindowHost();
    ~QtWindowHost() override;

    void Created(CWnd& wnd) override;
    void Destroyed(CWnd& wnd) override;
    void Changed(CWnd& wnd, WindowChange what) override;
    void Invalidated(CWnd& wnd) override;
    void DefaultInput(CWnd& wnd, const MSG& msg) override;
    bool StepOwnFocus(CWnd& wnd, bool back, bool entering) override;
    std::shared_ptr<DrawDevice> WindowDevice(CWnd& wnd) override;
    std::shared_ptr<DrawDevice> MemoryDevice(DrawDevice* ref) override;
    DeviceCaps ScreenCaps() const override;
    // The cursor shows on the surface of the window under the mouse (controls keep their own);
    // the wait cursor over the whole program; the capture window's surface grabs the mouse.
    void CursorChanged(CWnd* window, CursorShape shape) override;
    void WaitCursorChanged(bool on) override;
    void CaptureChanged(CWnd* window) override;
    // The drag image shows in a small frameless window of its own above everything, which
    // passes the mouse through to what lies beneath.
    void DragImageChanged(const Image* image, CPoint topLeft) override;
    QWidget* DragImageWindow() const { return dragImage_; }
    // The program's top-level windows rendered as they show (a screen grab shows nothing
    // offscreen, and other programs' windows are none of the program's business), the active
    // one above the others; never the drag image, tooltips or popups.
    Image CaptureScreen(const CRect& area) override;

    // While the mark lives, Qt changes to the widget mirror the core: they are not reported.
    [[nodiscard]] Mark Applying(const QWidget* widget) { return Mark(applying_, widget); }
    // While the mark lives, changes of the window report the user's: they are not mirrored.
    [[nodiscard]] Mark Reporting(const CWnd* wnd) { return Mark(reporting_, wnd); }
    bool IsApplying(const QWidget* widget) const;
    bool IsReporting(const CWnd* wnd) const;

    // The keyboard focus and the mouse capture, handed over between the core and Qt (the
    // active MDI window is its frame's). Qt's own focus moves while widgets hide or go are
    // no user's: the core has handed the focus on already.
    HandOver& Focus() { return focus_; }
    HandOver& Capture() { return capture_; }
    // Every button of the mouse is up: no capture outlives it, whether the release reached
    // the core or a widget of Qt's own; a surface's grab Qt still shows without one goes too.
    void AllButtonsUp();

    // Reports the widget's moves and resizes, and its window's minimising and maximising, to the
    // window it stands for.
    void Watch(QWidget* widget);
    void ReportGeometry(QWidget* widget);
    // The window's rectangle on the screen as the core has it (its rectangle is in its parent's
    // client coordinates, whose origin is the parent's client origin widget).
    QRect WindowRectOnScreen(const CWnd& wnd) const;

    // The program's window a new dialog belongs above: the modal window on top, else the window
    // asked for, else the active window, else the main window; never the dialog itself.
    QWidget* TopWindow(QWidget* asked, const QWidget* dialog = nullptr) const;
    // Before a dialog shows: makes it a transient of the window on top, so that a window
    // manager keeps it above that window (and Qt lets it take input past that window's
    // modality), whatever its parent widget is. A message box is never the window a dialog
    // stands on: the box would wait for a dialog that Qt lets take input before the box.
    void PlaceAbove(QWidget* dialog) const;

    // A question to the user (a message box, a common dialog, a modal dialog's or sheet's run)
    // is under way from Asking until Answered. A top-level window made before the question,
    // and not shown yet, waits with showing until the question is answered: its maker is the
    // one asking (a dialog asking while it initialises), and it comes up after the answer,
    // never over the question nor as a window the question would let take input.
    void Asking() { ++questions_; }
    void Answered();
    // The window's modal run shows it: it waits for no answer any longer.
    void ShowsItself(HWND h);

    // Content that changed is mirrored once the current work is done.
    void MarkDirty(CWnd& wnd);
    // Windows whose state the core changes without telling (wizard buttons, frames' menus):
    // refreshed whenever the loop is idle.
    void Poll(CWnd& wnd);
    // Mirrors what is waiting, updates the bars' command states, and ends modal loops whose
    // window is done. Called after every piece of work the core did.
    void Settle();
    void Flush();

    // Input the router is delivering: whether the window's default handling let the native
    // widget have it.
    void ExpectInput(HWND target, unsigned message);
    bool InputReachedDefault() const { return expected_.reached; }
    bool InputPassesToWidget() const { return expected_.reached && expected_.pass; }

    // Takes the widgets away from every window still open (the session is ending). Meanwhile
    // the core hears nothing of what the widgets do as they go.
    void ReleasePeers();
    bool Releasing() const { return releasing_; }

    // Runs a nested loop until done says so (checked after every piece of work).
    void RunModal(const std::function<bool()>& done);
    void QuitModalLoops();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ScheduleFlush();
    void UpdateCommandStates();
    // Shows the top-level window made with fewer questions under way than now, once they are
    // answered; at once when none was asked since.
    void ShowWhenMade(HWND h, int questionsThen);
    void ShowHeldWindows();
    // Mirrors the window's visibility; a dialog that comes up goes above the window on top.
    void MirrorVisible(CWnd& wnd, QtPeer& peer);
    // Shows the core's focus and capture on Qt; nothing when Qt shows them already.
    void MirrorFocus();
    void MirrorCapture();
    // The capture's surface may be out of the user's reach: hidden, or covered by a modal
    // window or a popup (the one coming up, else the one on top) that it is not in. Then the
    // core's capture ends, at once or, while a hand-over is under way, once it is over.
    void LetGoOfUnreachable(const QWidget* coming);
    // Takes Qt's focus off the widget that is about to hide or go, before Qt moves it itself.
    static void LetGoOfFocus(QWidget* going);
    // Notes that the program's active window is about to hide or go.
    void NoteActiveWindowGoing(QWidget* going);

    std::vector<const void*> applying_;
    std::vector<const void*> reporting_;
    std::vector<HWND> windows_;
    std::vector<HWND> dirty_;
    std::vector<HWND> polled_;
    bool flushScheduled_ = false;
    bool flushing_ = false;
    bool updatingStates_ = false;
    bool releasing_ = false;
    struct Expected {
        HWND target;
        unsigned message = 0;
        bool reached = false;
        bool pass = false;
    } expected_;
    struct ModalLoop {
        QEventLoop* loop;
        std::function<bool()> done;
    };
    std::vector<ModalLoop> modals_;
    // A control showing the cursor the program set while it holds the capture.
    QPointer<QWidget> cursorControl_;
    QPointer<QWidget> dragImage_;
    bool activeWindowWent_ = false;
    int questions_ = 0;
    struct Held {
        HWND window;
        int questions; // under way when it was made
    };
    std::vector<Held> held_;
    HandOver focus_{[this] { MirrorFocus(); }};
    HandOver capture_{[this] { MirrorCapture(); }};
    GrabWatch grabWatch_;
};

QtWindowHost& Host();

// The Qt cursor that shows a cursor shape.
Qt::CursorShape QtCursorOf(CursorShape shape);

} // namespace platform::qt
