// The user's input on its way to the core: key presses and characters, mouse buttons, moves and
// the wheel become the window messages the program handles, and whatever a window passes to
// its default handling goes on to the Qt widget.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QPointer>

class QContextMenuEvent;
class QHelpEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QWidget;

namespace platform::qt {

class QtWindowHost;

class InputRouter : public QObject {
public:
    explicit InputRouter(QtWindowHost& host);
    ~InputRouter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Key(QWidget* receiver, QKeyEvent* event);
    bool KeyUp(QWidget* receiver, QKeyEvent* event);
    bool Mouse(QWidget* receiver, QMouseEvent* event);
    bool RouteMouse(QWidget* receiver, QMouseEvent* event);
    bool Wheel(QWidget* receiver, QWheelEvent* event);
    bool ContextMenu(QWidget* receiver, QContextMenuEvent* event);
    bool ToolTip(QWidget* receiver, QHelpEvent* event);
    void FocusChanged(QWidget* now);
    // The program lost activation: the core cancels its modes (drags end).
    void Deactivated();
    // Qt hands an event that a widget ignored on to its parents; the router takes it once.
    bool SeenBefore(QWidget* receiver, int type, unsigned long timestamp, int detail,
                    QPointF where);

    QtWindowHost& host_;
    struct Seen {
        QPointer<QWidget> receiver;
        int type = 0;
        unsigned long timestamp = 0;
        int detail = 0;
        QPointF where;
    } last_;
};

} // namespace platform::qt
