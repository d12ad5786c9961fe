// ZoomSteps: the zoom steps a window took, so that a step the other way takes the last one back
// exactly. Each step scales what the window shows and truncates, so Zoom Out after Zoom In would
// otherwise leave it a pixel or a percent off (a drawing larger, a column narrower).
#pragma once

#include <optional>
#include <utility>
#include <vector>

template <typename State> class ZoomSteps {
public:
    // The state the last step left the window from, when a step the other way (in: a Zoom In)
    // from now takes that step back: the window still shows what the step left. A step the
    // same way goes on top of it; a change since the last step forgets every step kept.
    std::optional<State> TakeBack(bool in, const State& now) {
        if (steps_.empty()) return std::nullopt;
        if (!(steps_.back().after == now)) {
            steps_.clear();
            return std::nullopt;
        }
        if (steps_.back().in == in) return std::nullopt;
        State before = std::move(steps_.back().before);
        steps_.pop_back();
        return before;
    }
    // A step taken from before to after; one that changed nothing is no step.
    void Took(bool in, State before, State after) {
        if (before == after) return;
        steps_.push_back({in, std::move(before), std::move(after)});
    }
    void Forget() { steps_.clear(); }

private:
    struct Step {
        bool in;
        State before;
        State after;
    };
    std::vector<Step> steps_;
};
