// ImpliedTradeoffs: a preference set's tradeoff list holding the tradeoffs its weights imply as
// well as its own, for as long as a window or a command works with them.
#pragma once

#include <vector>

class trade;
class tradeset;

// The list is saved with the analysis, and what only looks must not add to it: when this ends
// the set has its own tradeoffs back, the very objects, and the analysis its implied-tradeoffs
// flag as it was; unless Keep was called because the work went on with the list made.
class ImpliedTradeoffs {
public:
    explicit ImpliedTradeoffs(tradeset& set);
    ~ImpliedTradeoffs();
    ImpliedTradeoffs(const ImpliedTradeoffs&) = delete;
    ImpliedTradeoffs& operator=(const ImpliedTradeoffs&) = delete;

    // The list made stays the set's; its own tradeoffs are released.
    void Keep();

private:
    tradeset& set_;
    bool implied_;
    std::vector<trade*> own_;
    bool kept_ = false;
};
