// A user's steps played from inside whatever loop runs, for the tests that give input as a hand
// gives it while a command's dialog runs its own loop.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"

namespace playedsteps {

// One step: taken once what it awaits is ready.
struct Step {
    std::string awaits;
    std::function<bool()> ready;
    std::function<void()> act;
};

// Out of time, the menus and modal windows the steps left open are closed, the top one first, so
// that the loops they run return to the test.
struct CloseLeftOpen {
    int triesLeft = 50;
    void operator()() const {
        using namespace platform::qt::testing;
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        if (!QApplication::activeModalWidget() || triesLeft == 0) return;
        CancelModal() || AnswerModal(IDCANCEL) || AnswerModal(IDNO) || AnswerModal(IDOK);
        platform::qt::RunLater(CloseLeftOpen{triesLeft - 1}, 100);
    }
};

// Takes each step once what it waits for shows, looked at every 20 ms from whatever loop runs
// then (a command's dialog runs its own). Empty when all were taken in the time, else the step
// it stuck at, with whatever it left open closed.
inline std::string Play(std::vector<Step> steps, int limitMs) {
    using Clock = std::chrono::steady_clock;
    struct State {
        std::vector<Step> steps;
        std::size_t next = 0;
        Clock::time_point until;
        bool over = false;
    };
    auto state = std::make_shared<State>(
        State{std::move(steps), 0, Clock::now() + std::chrono::milliseconds(limitMs)});
    // Each look queues the next for as long as the steps are not over.
    struct Look {
        std::weak_ptr<State> state;
        void operator()() const {
            auto s = state.lock();
            if (!s || s->over) return;
            while (s->next < s->steps.size() && s->steps[s->next].ready()) {
                if (s->steps[s->next].act) s->steps[s->next].act();
                ++s->next;
            }
            if (s->next == s->steps.size()) {
                s->over = true;
                return;
            }
            if (Clock::now() > s->until) {
                s->over = true;
                CloseLeftOpen{}();
                return;
            }
            platform::qt::RunLater(*this, 20);
        }
    };
    platform::qt::RunLater(Look{state}, 0);
    platform::qt::testing::WaitUntil([&] { return state->over; }, limitMs + 2000);
    state->over = true;
    return state->next == state->steps.size()
               ? std::string()
               : "stuck awaiting " + state->steps[state->next].awaits;
}

} // namespace playedsteps
