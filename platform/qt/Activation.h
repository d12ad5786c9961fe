// Which of the program's windows is active, where the window manager and Qt leave it to chance.
//
// A window that closes hands the keyboard back: its owner (the modal window still up, the
// window it stood on, else the main window) is activated once it has gone. Left to the window
// manager, the keyboard can go nowhere: when a box and the dialog that asked it close together
// (Yes to "replace it?" in Save As), the manager looks for a window to take the focus as the box
// goes, passes over the main window because the dialog is still up and modal to it, and, the
// dialog gone a moment later, looks no more. So the owner is asked for at once and again once
// the window manager has had its turn, for as long as no window has the keyboard.
//
// A window blocked by a modal one (a dialog under its help, a dialog under a box) takes no
// input: when the user activates it, clicks it or types to it, the window that blocks it comes
// to the front and is activated, so that the active window is always one that takes input.
#pragma once

#include <cstdint>

#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QObject>
#include <QtCore/QPointer>

class QWidget;
class QWindow;

namespace platform::qt {

class Activation : public QObject, public QAbstractNativeEventFilter {
public:
    Activation();
    ~Activation() override;
    Activation(const Activation&) = delete;
    Activation& operator=(const Activation&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

    // The window that takes input in the place of the window: the modal window that blocks it
    // (the one on top of a chain of them); null when nothing blocks it.
    static QWindow* BlockerOf(QWindow* window);

private:
    void Closed(QWidget* window);
    // Activates the heir of the window that closed last when no window has the keyboard.
    void GiveBack();
    QWidget* Heir() const;
    static void BringForward(QWindow* blocker);

    QPointer<QWidget> owner_;
    // The close the scheduled looks are for: a later close starts its own.
    std::uint64_t close_ = 0;
};

} // namespace platform::qt
