/*
 * Takes print jobs and keeps their pages as draw calls instead of putting them on paper. A job
 * runs StartDoc, then StartPage and EndPage for each page, then EndDoc; inDoc_ and inPage_ track
 * this, and a step out of order returns false and sets the error. One device serves all pages of a
 * printer: StartPage clears it and EndPage copies its calls into the document. RecordingPrinters
 * makes a new printer for each job or preview and keeps it.
 */
#include "platform/core/RecordingPrinter.h"

namespace platform {

DeviceCaps LetterPrinterCaps() {
    DeviceCaps caps;
    caps.technology = DT_RASPRINTER;
    caps.logPixelsX = 600;
    caps.logPixelsY = 600;
    caps.physicalWidth = 5100;  // 8.5 inches
    caps.physicalHeight = 6600; // 11 inches
    caps.physicalOffsetX = 150;
    caps.physicalOffsetY = 150;
    caps.horzRes = caps.physicalWidth - 2 * caps.physicalOffsetX;
    caps.vertRes = caps.physicalHeight - 2 * caps.physicalOffsetY;
    // An inch is 25.4 mm; both sides are scaled by ten to stay in integers, and the fraction is
    // dropped: 4800 * 254 / 6000 gives 203, and the height 266.
    caps.horzSizeMm = caps.horzRes * 254 / (caps.logPixelsX * 10);
    caps.vertSizeMm = caps.vertRes * 254 / (caps.logPixelsY * 10);
    caps.bitsPixel = 24;
    return caps;
}

RecordingPrinter::RecordingPrinter(const DeviceCaps& caps, const PrintDialogRequest& settings,
                                   bool preview)
    : device_(std::make_shared<RecordingDevice>()) {
    device_->SetCaps(caps);
    // The device covers the printable area only, with 0,0 at its corner rather than at the corner
    // of the paper.
    device_->SetBounds(CRect(0, 0, caps.horzRes, caps.vertRes));
    document_.settings = settings;
    document_.preview = preview;
}

void RecordingPrinter::FailAt(Step step, std::u16string reason) {
    failAt_ = step;
    failReason_ = std::move(reason);
}

bool RecordingPrinter::Fails(Step step) {
    // While no step has been set, the empty optional is unequal to each Step, so nothing fails.
    if (failAt_ != step) return false;
    error_ = failReason_;
    return true;
}

bool RecordingPrinter::StartDoc(std::u16string_view title) {
    // A printer takes a single document: once that is finished or aborted, another one is refused.
    if (inDoc_ || document_.finished || document_.aborted) {
        error_ = u"The printer is already printing a document.";
        return false;
    }
    if (Fails(Step::StartDoc)) return false;
    document_.title = std::u16string(title);
    inDoc_ = true;
    return true;
}

bool RecordingPrinter::StartPage() {
    if (!inDoc_ || inPage_) {
        error_ = u"No document was started.";
        return false;
    }
    if (Fails(Step::StartPage)) return false;
    // Drops whatever was drawn outside a page, so it does not end up on this one.
    device_->Clear();
    inPage_ = true;
    return true;
}

bool RecordingPrinter::EndPage() {
    if (!inPage_) {
        error_ = u"No page was started.";
        return false;
    }
    // Cleared before the failure check, so a failing EndPage still closes the page, but its calls
    // are not added to the document.
    inPage_ = false;
    if (Fails(Step::EndPage)) return false;
    document_.pages.push_back({device_->Calls()});
    device_->Clear();
    return true;
}

bool RecordingPrinter::EndDoc() {
    if (!inDoc_ || inPage_) {
        error_ = u"The document is not ready to end.";
        return false;
    }
    // The job is over even if the step fails; finished then stays false.
    inDoc_ = false;
    if (Fails(Step::EndDoc)) return false;
    document_.finished = true;
    return true;
}

// Works in whatever state the job is. The pages already ended are dropped, while title and
// settings remain.
void RecordingPrinter::AbortDoc() {
    inDoc_ = false;
    inPage_ = false;
    document_.aborted = true;
    document_.pages.clear();
    device_->Clear();
}

void RecordingPrinters::FailNextAt(RecordingPrinter::Step step, std::u16string reason) {
    // Replaces a failure that is still waiting, so only the latest one counts.
    failNext_.emplace(step, std::move(reason));
}

std::shared_ptr<RecordingPrinter> RecordingPrinters::Make(const PrintDialogRequest& settings,
                                                          bool preview) {
    auto printer = std::make_shared<RecordingPrinter>(caps_, settings, preview);
    // The failure goes to one printer and is then forgotten; a preview uses it up just as a job
    // does.
    if (failNext_) {
        printer->FailAt(failNext_->first, failNext_->second);
        failNext_.reset();
    }
    // The list shares ownership, so the document can still be read after the caller has let go of
    // the printer.
    printers_.push_back(printer);
    return printer;
}

std::shared_ptr<Printer> RecordingPrinters::Open(const PrintDialogRequest& settings,
                                                 std::u16string& error) {
    // A refused job makes no printer, so it leaves no entry in the list and does not use up a
    // waiting failure.
    if (!unavailable_.empty()) {
        error = unavailable_;
        return nullptr;
    }
    return Make(settings, false);
}

void RecordingPrinters::Preview(const PrintDialogRequest& settings, CWnd*,
                                const std::function<void(Printer&, bool)>& render) {
    std::shared_ptr<RecordingPrinter> printer = Make(settings, true);
    // Rendering is finished when this returns.
    render(*printer, true);
}

} // namespace platform
