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

// The size the top-level window asks for, its bodies' latest needs counted.
QSize WantedSize(QWidget* window);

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
