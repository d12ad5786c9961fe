// Input the user gives while a question box is on its way to the screen. The program asks as
// it handles a click or a key (a choice in a list that asks before it takes the choice), and a
// busy display may take a moment to show the box: the clicks given meanwhile to the program's
// other windows were given without the question in sight, for what the user was doing. Left
// alone, Qt hands some of them to their windows before the box blocks them (so they act on the
// state the question is about to change, under the question) and drops the others. They are
// held instead, and go on once the user has answered so that the course goes on (Yes, OK);
// otherwise they are dropped. What comes in the first second the box is on the screen, too soon
// for the user to have read it (a hand already on its way to a button), is held the same way.
// Clicks given once the box can have been read are dropped.
//
// Keys typed before the box was drawn are dropped, the box's own among them: they were typed
// for the window that had the keyboard, or for the one the user expected next, and a question
// takes only the keys typed once it can be read. Carried out after the answer they would reach
// whatever window has the keyboard then (after Yes, another dialog than the one they were typed
// for).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QObject>
#include <QtCore/QPointer>

class QEvent;
class QMessageBox;
class QWidget;

namespace platform::qt {

class EarlyInput : public QObject, public QAbstractNativeEventFilter {
public:
    // Holds from now on, until the box is on the screen, the clicks for the program's windows
    // other than the box, and drops the keys: first those already on their way (it lets the
    // loop hand them over), then those the display sends. Made where the question is under
    // way; the keys held for the window that was to come next are dropped at once.
    explicit EarlyInput(QMessageBox* box);
    ~EarlyInput() override;
    EarlyInput(const EarlyInput&) = delete;
    EarlyInput& operator=(const EarlyInput&) = delete;

    // The box has been answered. When the answer lets the user's course go on (Yes, or OK of
    // a box that offered another answer), what was held goes to the windows it was for, in the
    // order given (windows gone or hidden meanwhile get nothing); otherwise it is dropped.
    void Answered();

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    // Held input: an event Qt made, for its widget, or an X event as the display sent it, for
    // its window.
    struct Held {
        QPointer<QWidget> widget;
        std::unique_ptr<QEvent> event;
        std::array<std::uint8_t, 32> native{};
        std::uint32_t window = 0;
    };
    // Whether a press or release of the button or key is held: a press that comes early
    // (before the box blocks the other windows, for what Qt hands over; before the user can
    // have read it on the screen, for what the display sends), a release with its press.
    bool Holds(std::uint32_t key, bool press, bool early);
    // Notes when the box comes on the screen, by the program's clock and by the display's.
    void Showing(const std::uint8_t* event);
    // Whether input the display stamped with the time (0 for none) was given before the user
    // can have read the box.
    bool Unseen(std::uint32_t time) const;
    // Whether a key the display stamped with the time was typed before the box was drawn.
    bool TypedUnseen(std::uint32_t time) const;
    void Release();

    QPointer<QMessageBox> box_;
    std::uint32_t boxWindow_ = 0;
    bool native_ = false;
    // When the box came on the screen: the display's time is 0 until it is known, and comes
    // when stamping.
    struct Shown {
        std::chrono::steady_clock::time_point at;
        std::uint32_t serverTime = 0;
        bool stamping = false;
    };
    std::optional<Shown> shown_;
    std::vector<std::uint32_t> pressed_;
    std::vector<Held> held_;
};

} // namespace platform::qt
