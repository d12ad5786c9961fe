// MyEventHandler3: reports a branch-and-bound run's progress and stops it on Cancel.
#pragma once

#include <CbcEventHandler.hpp>

#include "app/portfolio/MipProblem.h"

class MyEventHandler3 : public CbcEventHandler {
public:
    // Progress goes out once at least this many iterations have passed since the last report.
    static constexpr long kReportEvery = 50;

    explicit MyEventHandler3(const MipMonitor* monitor = nullptr);
    MyEventHandler3(CbcModel* model, const MipMonitor* monitor);
    MyEventHandler3(const MyEventHandler3& other) = default;
    MyEventHandler3& operator=(const MyEventHandler3& other) = default;

    // Every kind of event alike: stop once Cancel was asked, otherwise report now and then.
    CbcAction event(CbcEvent whichEvent) override;
    CbcEventHandler* clone() const override;

private:
    const MipMonitor* monitor_;
    long reported_ = -kReportEvery;
};
