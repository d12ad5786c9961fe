#include "platform/qt/DialogFit.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLayout>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>

#include "platform/qt/Fonts.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtWindowHost.h"

namespace platform::qt {

namespace {

// A body never scrolls down to less than this many lines of text, nor to fewer characters.
constexpr int kLeastBodyLines = 4;
constexpr int kLeastBodyChars = 20;

QMargins Thickest(QMargins a, QMargins b) {
    return QMargins(std::max(a.left(), b.left()), std::max(a.top(), b.top()),
                    std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom()));
}

// The frame the window manager has put around the window, as the display has it now: the
// widget's own record of it follows only the events that come after the frame is known, and
// on a busy display the frame may be known after the last of them.
QMargins OwnFrame(const QWidget* window) {
    const QWindow* handle = window ? window->windowHandle() : nullptr;
    return handle && window->isVisible() ? handle->frameMargins() : FrameMargins(window);
}

// The window's own frame once the window manager has drawn it; before that, the thickest of
// the frames around the program's windows on screen.
QMargins ExpectedFrame(const QWidget* window) {
    const QMargins own = OwnFrame(window);
    if (!own.isNull()) return own;
    QMargins thickest;
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (top != window && top->isVisible()) thickest = Thickest(thickest, FrameMargins(top));
    return thickest;
}

QSize RoomIn(const QRect& area, const QMargins& frame) {
    return QSize(area.width() - frame.left() - frame.right(),
                 area.height() - frame.top() - frame.bottom());
}

// The client rectangle of the size about the centre (at the old corner without one), moved so
// that its frame lies in the area.
QRect Placed(const QRect& old, QSize size, std::optional<QPoint> centre, const QRect& area,
             const QMargins& frame) {
    QRect client(old.topLeft(), size);
    if (centre) client.moveCenter(*centre);
    QRect outer = client.marginsAdded(frame);
    if (outer.right() > area.right()) outer.moveRight(area.right());
    if (outer.bottom() > area.bottom()) outer.moveBottom(area.bottom());
    if (outer.left() < area.left()) outer.moveLeft(area.left());
    if (outer.top() < area.top()) outer.moveTop(area.top());
    return outer.marginsRemoved(frame);
}

// The size the window's layout asks for, with a little room to spare where the layout can use
// it, as Qt sizes a window to its contents; never narrower than its title.
QSize AskedSize(const QWidget* window) {
    QSize asked = window->sizeHint().expandedTo(window->minimumSizeHint());
    asked.setWidth(std::max(asked.width(), TitleClientWidth(window)));
    const QLayout* layout = window->layout();
    const Qt::Orientations grows = layout ? layout->expandingDirections() : Qt::Orientations();
    if (grows & Qt::Horizontal) asked.setWidth(std::max(asked.width(), 200));
    if (grows & Qt::Vertical) asked.setHeight(std::max(asked.height(), 100));
    return asked;
}

// Sizes the window as it asks, within the room, and keeps its frame in the work area. grow
// takes the window to the size it asks for when that is more than it has; a window made
// shorter (narrower) than it asks for is made wider (higher) by a scroll bar, for the one its
// body then shows.
void Fit(QWidget* window, bool grow, std::optional<QPoint> centre) {
    const QRect area = WorkArea(window);
    if (!window || area.isEmpty()) return;
    const QMargins frame = ExpectedFrame(window);
    const QSize room = RoomIn(area, frame);
    const QSize wanted = grow ? window->size().expandedTo(AskedSize(window)) : window->size();
    QSize size = wanted.boundedTo(room);
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (size.height() < wanted.height()) size.setWidth(std::min(room.width(), size.width() + bar));
    if (size.width() < wanted.width()) size.setHeight(std::min(room.height(), size.height() + bar));
    size = size.expandedTo(window->minimumSize());
    const QRect placed = Placed(window->geometry(), size, centre, area, frame);
    if (placed != window->geometry()) window->setGeometry(placed);
}

// Fits the dialog when it shows, when its frame becomes known and when its body grows. Until
// it shows, it grows about the centre it was last put at: the program centres a dialog before
// the layout has taken in all of its controls.
//
// The frame first becomes known while the window manager takes the dialog into it, and the
// place the dialog reports meanwhile may be the frame's corner before the frame is moved where
// the dialog stands. The dialog is kept where it was shown then, not fitted from that corner:
// fitted from there it went to the screen's corner after it was shown, under the pointer of a
// user about to click one of its buttons.
class WorkAreaKeeper : public QObject {
public:
    explicit WorkAreaKeeper(QWidget* window) : QObject(window), window_(window) {
        // The frame can become known with no event to the window after it; it is looked at
        // again a few times while the dialog is new on the screen.
        recheck_.setInterval(kRecheckMs);
        connect(&recheck_, &QTimer::timeout, this, [this] {
            if (--rechecksLeft_ <= 0) recheck_.stop();
            if (window_->isVisible()) Settle();
        });
    }

    // The program put the dialog where it stands now.
    void Placed() {
        if (shownCentre_) shownCentre_ = window_->geometry().center();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return false;
        switch (event->type()) {
        case QEvent::Show:
            frame_ = OwnFrame(window_);
            WantedSize(window_);
            Fit(window_, true, centre_);
            shownCentre_ = window_->geometry().center();
            rechecksLeft_ = kRechecks;
            recheck_.start();
            break;
        case QEvent::Hide:
            recheck_.stop();
            break;
        case QEvent::Move:
            if (!window_->isVisible()) centre_ = window_->geometry().center();
            [[fallthrough]];
        case QEvent::Resize:
        case QEvent::Expose:
            if (window_->isVisible()) Settle();
            break;
        case QEvent::LayoutRequest:
            Fit(window_, true, window_->isVisible() ? std::nullopt : centre_);
            break;
        default:
            break;
        }
        return false;
    }

private:
    static constexpr int kRecheckMs = 250;
    static constexpr int kRechecks = 12;

    // Fits the shown dialog again when its frame is new, or moves it in again when the window
    // manager left its frame outside the work area.
    void Settle() {
        if (const QMargins frame = OwnFrame(window_); frame != frame_) {
            frame_ = frame;
            Fit(window_, false, std::exchange(shownCentre_, std::nullopt));
        } else if (!shownCentre_ && refitsLeft_ > 0 && OutsideWorkArea()) {
            // The window manager may still place the frame by its own rules after taking in
            // the size the dialog asked for; the dialog is moved in again, a few times at
            // most, so that the two never take turns without end.
            --refitsLeft_;
            Fit(window_, false, std::nullopt);
        }
    }

    bool OutsideWorkArea() const {
        const QRect area = WorkArea(window_);
        return !area.isEmpty() && !area.contains(window_->geometry().marginsAdded(frame_));
    }

    QWidget* window_;
    QTimer recheck_;
    int rechecksLeft_ = 0;
    QMargins frame_;
    int refitsLeft_ = 3;
    std::optional<QPoint> centre_;
    // Where the dialog was shown, until its frame is known.
    std::optional<QPoint> shownCentre_;
};

// Tells the scroll area that its body wants another size.
class BodyWatcher : public QObject {
public:
    explicit BodyWatcher(QScrollArea* area) : QObject(area), area_(area) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest && watched == area_->widget())
            area_->updateGeometry();
        return false;
    }

private:
    QScrollArea* area_;
};

} // namespace

QSize WantedSize(QWidget* window) {
    // A control's new size reaches the dialog's layout one widget up at a time, and not at all
    // while the dialog is hidden; the layouts keep the sizes they last worked out. They all
    // work them out again now, the innermost first.
    const QList<QWidget*> inside = window->findChildren<QWidget*>();
    for (auto w = inside.rbegin(); w != inside.rend(); ++w) {
        if (QLayout* layout = (*w)->layout()) {
            layout->invalidate();
            layout->activate();
        }
        // A body's scroll area asks for what its body needs; the layout around it keeps what
        // the area asked for last until the area says it asks for another size.
        if (auto* area = dynamic_cast<BodyScrollArea*>(*w)) area->updateGeometry();
    }
    QLayout* layout = window->layout();
    if (!layout) return window->size();
    layout->invalidate();
    layout->activate();
    return AskedSize(window);
}

int TitleClientWidth(const QWidget* window) {
    // The window icon, iconify, maximise and close, and a square's room around the title.
    constexpr int kBarSquares = 5;
    if (!window || window->windowTitle().isEmpty()) return 0;
    QFont font(QStringLiteral("Sans"));
    font.setPointSizeF(InterfaceFont().pointSizeF() + 1);
    font.setBold(true);
    const QFontMetrics metrics(font);
    // Taken from the font, not from the frame the manager drew: a box measured before its
    // frame is known keeps the width it was given once it is.
    const int bar = metrics.height() + 8;
    return metrics.horizontalAdvance(window->windowTitle()) + kBarSquares * bar;
}

QRect WorkArea(const QWidget* window) {
    QScreen* screen = nullptr;
    if (window && window->isVisible())
        screen = window->screen();
    else if (const QWidget* owner = window ? window->parentWidget() : nullptr)
        screen = owner->window()->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void FitInWorkArea(QWidget* window) {
    Fit(window, true, window->geometry().center());
}

void PlaceDialog(QtWindowHost& host, QWidget* window, QPoint clientTopLeft) {
    {
        auto applying = host.Applying(window);
        // The client area goes there; move() would place the window's frame.
        window->setGeometry(QRect(clientTopLeft, window->size()));
    }
    const QRect placed = window->geometry();
    Fit(window, false, std::nullopt);
    for (QObject* child : window->children())
        if (auto* keeper = dynamic_cast<WorkAreaKeeper*>(child)) keeper->Placed();
    if (window->geometry() != placed) host.ReportGeometry(window);
}

void KeepDialogInWorkArea(QWidget* window) {
    if (window) window->installEventFilter(new WorkAreaKeeper(window));
}

BodyScrollArea::BodyScrollArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // What the dialog draws on its own surface shows through.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

void BodyScrollArea::SetBody(QWidget* body) {
    setWidget(body);
    body->setAutoFillBackground(false);
    body->installEventFilter(new BodyWatcher(this));
}

QSize BodyScrollArea::sizeHint() const {
    QWidget* body = widget();
    QSize wanted = body ? body->minimumSizeHint() : QSize();
    // Labels that wrap take more lines in less width: the body is as high as it stands at its
    // least width.
    if (body && body->hasHeightForWidth())
        wanted.setHeight(std::max(wanted.height(), body->heightForWidth(wanted.width())));
    return wanted.expandedTo(expected_);
}

// The dialog takes the size its body asks for where the screen has room (FitInWorkArea); the
// body itself can be scrolled in much less.
QSize BodyScrollArea::minimumSizeHint() const {
    QSize body = widget() ? widget()->minimumSizeHint() : QSize();
    const int line = fontMetrics().height();
    return QSize(std::min(body.width(), kLeastBodyChars * fontMetrics().averageCharWidth()),
                 std::min(body.height(), kLeastBodyLines * line));
}

} // namespace platform::qt
