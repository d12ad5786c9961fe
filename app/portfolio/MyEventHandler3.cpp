#include "app/portfolio/MyEventHandler3.h"

#include <CbcModel.hpp>

MyEventHandler3::MyEventHandler3(const MipMonitor* monitor) : monitor_(monitor) {}

MyEventHandler3::MyEventHandler3(CbcModel* model, const MipMonitor* monitor)
    : CbcEventHandler(model), monitor_(monitor) {}

CbcEventHandler::CbcAction MyEventHandler3::event(CbcEvent) {
    if (!monitor_) return noAction;
    if (monitor_->cancel && monitor_->cancel->load()) return stop;
    if (monitor_->progress && model_) {
        long k = model_->getIterationCount();
        if (k - reported_ >= kReportEvery) {
            reported_ = k;
            monitor_->progress(k, model_->getObjValue());
        }
    }
    return noAction;
}

CbcEventHandler* MyEventHandler3::clone() const {
    return new MyEventHandler3(*this);
}
