// Keeping dialogs on the screen: the work area the window manager leaves to windows, dialogs
// kept inside it with their frames, and a scroll area for a body taller than the room there.
#pragma once

#include <QtCore/QMargins>
#include <QtCore/QRect>
#include <QtWidgets/QScrollArea>

namespace platform::qt {

class QtWindowHost;

// The part of the window's screen that windows may cover: the screen less the panels the
// window manager reserves room for. The screen is the window's, or its owner's.
QRect WorkArea(const QWidget* window);

// The size the top-level window asks for, its bodies' latest needs counted, and at least as
// wide as its title (TitleClientWidth).
QSize WantedSize(QWidget* window);

// The least width of a top-level window's client area at which the window manager's title bar
// shows the window's title whole. The manager's font is not known to the program: the title
// is measured in the desktop's bold sans font, a point larger than the interface's, and the
// bar's window icon and its three buttons are taken as squares as high as a line of that font
// with a margin, with a square's room to spare. 0 for a window without a title.
int TitleClientWidth(const QWidget* window);

// Gives the top-level window the size it asks for as far as the work area has room, and moves
// it, its centre kept where it can be, so that its frame lies inside the area. Before the
// window manager has framed it, the frame is taken to be as thick as the thickest one it draws
// around the program's windows on screen.
void FitInWorkArea(QWidget* window);

// The program puts the dialog's client area at the point; a place partly off the work area
// (a dialog centred on a screen smaller than it needs) is moved in, and the program told.
void PlaceDialog(QtWindowHost& host, QWidget* window, QPoint clientTopLeft);

// Keeps a dialog window in the work area when it shows, and again once the window manager has
// put its frame around it (the frame's thickness is known only then); a body that comes to ask
// for more (a page made later) grows the dialog as far as there is room. Beyond it, the body
// scrolls.
void KeepDialogInWorkArea(QWidget* window);

// The scroll area around a dialog's body: as large as the body wants while there is room,
// scrolling in less. Until its body is made it asks for the size the body is expected to take.
class BodyScrollArea : public QScrollArea {
public:
    explicit BodyScrollArea(QWidget* parent = nullptr);
    // The body the area shows; its size changes reach the dialog's layout.
    void SetBody(QWidget* body);
    void SetExpectedSize(QSize size) { expected_ = size; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QSize expected_;
};

} // namespace platform::qt
