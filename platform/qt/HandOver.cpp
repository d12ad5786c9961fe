#include "platform/qt/HandOver.h"

#include <utility>

namespace platform::qt {

namespace {

// Mirrorings after one hand-over at most: a core that decides anew in every mirroring still
// lets the loop go on.
constexpr int kMirrorRounds = 4;

} // namespace

HandOver::HandOver(std::function<void()> mirror) : mirror_(std::move(mirror)) {}

void HandOver::CoreChanged() {
    if (Busy()) {
        stale_ = true;
        return;
    }
    Run(State::Mirroring, mirror_);
}

bool HandOver::UserChanged(const std::function<void()>& tell) {
    if (Busy()) {
        ++recorded_;
        return false;
    }
    Run(State::Telling, tell);
    return true;
}

void HandOver::Quietly(const std::function<void()>& work) {
    if (Busy()) {
        // Inside a hand-over already: its end mirrors what the work leaves.
        work();
        stale_ = true;
        return;
    }
    Run(State::Mirroring, [&] {
        work();
        stale_ = true;
    });
}

void HandOver::Run(State state, const std::function<void()>& work) {
    state_ = state;
    work();
    for (int round = 0; stale_ && round < kMirrorRounds; ++round) {
        stale_ = false;
        state_ = State::Mirroring;
        mirror_();
    }
    stale_ = false;
    state_ = State::Idle;
}

} // namespace platform::qt
