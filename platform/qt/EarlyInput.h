// Input the user gives while a question box is on its way to the screen. The program asks as
// it handles a click or a key (a choice in a list that asks before it takes the choice), and a
// busy display may take a moment to show the box: the clicks and keys given meanwhile to the
// program's other windows were given without the question in sight, for what the user was
// doing. Left alone, Qt hands some of them to their windows before the box blocks them (so
// they act on the state the question is about to change, under the question) and drops the
// others. They are held instead, and go on once the user has answered so that the course goes
// on (Yes, OK); otherwise they are dropped. Input given once the box is on the screen is
// dropped, as before.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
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
    // Holds from now on, until the box is on the screen, the clicks and keys for the program's
    // windows other than the box: first those already on their way (it lets the loop hand them
    // over), then those the display sends. Made where the question is under way.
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
    // (before the box blocks the other windows, for what Qt hands over; before it is on the
    // screen, for what the display sends), a release with its press.
    bool Holds(std::uint32_t key, bool press, bool early);
    void Release();

    QPointer<QMessageBox> box_;
    std::uint32_t boxWindow_ = 0;
    bool native_ = false;
    bool exposed_ = false;
    std::vector<std::uint32_t> pressed_;
    std::vector<Held> held_;
};

} // namespace platform::qt
