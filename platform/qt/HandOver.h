// One piece of state that the core and Qt both keep (the keyboard focus, the active MDI window,
// the mouse capture), handed over one way at a time so that neither side answers the other.
#pragma once

#include <functional>

namespace platform::qt {

// The core decides and Qt shows. A decision of the core is mirrored on Qt once it is complete;
// a change the user makes in Qt is told to the core once. Whatever arrives while either is under
// way (Qt's echo of the mirroring, a widget moving the focus as it hides, the core deciding
// again from inside the handlers it is telling) is recorded: Qt's reports are dropped, and the
// core's decisions are mirrored once, after the hand-over, in the state they ended in.
class HandOver {
public:
    // mirror shows the core's present state on Qt, and does nothing when Qt shows it already.
    explicit HandOver(std::function<void()> mirror);
    HandOver(const HandOver&) = delete;
    HandOver& operator=(const HandOver&) = delete;

    // The core's state changed: mirrored now, or once the hand-over under way ends.
    void CoreChanged();
    // The user changed the state in Qt: tell reports it to the core, unless a hand-over is under
    // way, when the report is only recorded. Whether the core was told.
    bool UserChanged(const std::function<void()>& tell);
    // Runs work whose own moves in Qt (widgets hidden or deleted) are no user's: what Qt reports
    // meanwhile is recorded, and the core's state is mirrored afterwards.
    void Quietly(const std::function<void()>& work);

    bool Busy() const { return state_ != State::Idle; }
    // How many reports of Qt were recorded instead of told, since the start.
    int Recorded() const { return recorded_; }

private:
    enum class State { Idle, Mirroring, Telling };
    void Run(State state, const std::function<void()>& work);

    std::function<void()> mirror_;
    State state_ = State::Idle;
    bool stale_ = false;
    int recorded_ = 0;
};

} // namespace platform::qt
