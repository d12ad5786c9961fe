// MyEventHandler3: reports a branch-and-bound run's progress, and stops it on Cancel or at the
// scenario's iteration limit.
#pragma once

#include <atomic>
#include <limits>

#include <CbcEventHandler.hpp>

#include "app/portfolio/MipProblem.h"

// What one run's handlers share (the model clones its handler, once per thread of a run with
// Cbc's threads): the monitor, the limit, and whether the limit stopped the run.
struct MipRunControl {
    const MipMonitor* monitor = nullptr;
    long iterationLimit = std::numeric_limits<long>::max();
    std::atomic<bool> limitReached{false};
};

class MyEventHandler3 : public CbcEventHandler {
public:
    // Progress goes out once at least this many iterations have passed since the last report.
    static constexpr long kReportEvery = 50;

    explicit MyEventHandler3(MipRunControl* control = nullptr);
    MyEventHandler3(CbcModel* model, MipRunControl* control);
    MyEventHandler3(const MyEventHandler3& other) = default;
    MyEventHandler3& operator=(const MyEventHandler3& other) = default;

    // Every kind of event alike: stop once Cancel was asked or the limit passed, otherwise
    // report now and then.
    CbcAction event(CbcEvent whichEvent) override;
    CbcEventHandler* clone() const override;

private:
    MipRunControl* control_;
    long reported_ = -kReportEvery;
};
