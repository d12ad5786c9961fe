/*
 * Keeps a window's or printer's own copies of the objects given to it, and paints the window's
 * icon through a port.
 */
#include "graphics/TPXGWindow.h"

#include "graphics/TGIcon.h"
#include "graphics/TPicture.h"

namespace pxg {

TPXGWindow::TPXGWindow()
    : port_(std::make_unique<TPXGPort>()), picture_(std::make_unique<TPicture>(1)),
      space_(std::make_unique<TGraphSpace>(nullptr, nullptr, 5, 1)) {
    for (auto& p : morePictures_)
        p = std::make_unique<TPicture>(1);
}

TPXGWindow::~TPXGWindow() = default;

void TPXGWindow::SetBrush(const TGBrush* brush) {
    brush_.reset(brush ? brush->Copy() : nullptr);
}

void TPXGWindow::SetIcon(const TGIcon* icon) {
    icon_.reset(icon ? icon->Copy() : nullptr);
}

// Null is ignored here and in SetSpace, so a picture and a space are held at all times, while a
// null brush or icon clears the one held.
void TPXGWindow::SetPicture(const TPicture* picture) {
    if (picture) picture_.reset(picture->Copy());
}

void TPXGWindow::SetSpace(const TGraphSpace* space) {
    if (space) space_.reset(space->Copy());
}

void TPXGWindow::PaintIcon(TPXGPort* port, const TMathRect*) {
    if (!port) return;
    TGraphSpace space(&port->DisplayResolution(), &port->DisplaySize(), 5, 1);
    TGIcon fallback(0, 0, uint16_t{32512});
    // The port keeps a copy, so the local space may end with this call.
    port->SetSpace(&space);
    (icon_ ? icon_.get() : &fallback)->Draw(port);
}

TPXGPrinter::TPXGPrinter() : space_(std::make_unique<TGraphSpace>(nullptr, nullptr, 5, 1)) {}

TPXGPrinter::~TPXGPrinter() = default;

void TPXGPrinter::SetSpace(const TGraphSpace* space) {
    if (space) space_.reset(space->Copy());
}

} // namespace pxg
