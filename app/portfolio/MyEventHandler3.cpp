#include "app/portfolio/MyEventHandler3.h"

#include <CbcModel.hpp>

MyEventHandler3::MyEventHandler3(MipRunControl* control) : control_(control) {}

MyEventHandler3::MyEventHandler3(CbcModel* model, MipRunControl* control)
    : CbcEventHandler(model), control_(control) {}

CbcEventHandler::CbcAction MyEventHandler3::event(CbcEvent) {
    if (!control_ || !model_) return noAction;
    const MipMonitor* monitor = control_->monitor;
    if (monitor && monitor->stopping()) return stop;
    long k = model_->getIterationCount();
    if (k > control_->iterationLimit) {
        control_->limitReached = true;
        return stop;
    }
    if (monitor && monitor->progress && k - reported_ >= kReportEvery) {
        reported_ = k;
        // The search minimises the negated benefit; before a first portfolio its best is a
        // huge placeholder that means nothing to the user.
        std::optional<double> best;
        if (model_->bestSolution()) best = -model_->getMinimizationObjValue();
        monitor->progress(k, best);
    }
    return noAction;
}

CbcEventHandler* MyEventHandler3::clone() const {
    return new MyEventHandler3(*this);
}
