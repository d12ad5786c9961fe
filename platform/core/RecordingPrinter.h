// Printers without paper: every document printed or previewed is kept with its pages and their
// draw calls, for tests to read and as the headless printer service.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/RecordingDevice.h"
#include "platform/core/Services.h"

namespace platform {

// A page as it was printed: its draw calls in printer pixels.
struct PrintedPage {
    std::vector<DrawCall> calls;
};

// One document a printer received.
struct PrintedDocument {
    std::u16string title;
    PrintDialogRequest settings; // what the job asked for: printer or file, copies
    bool preview = false;
    bool finished = false; // EndDoc succeeded
    bool aborted = false;
    std::vector<PrintedPage> pages; // the pages ended with EndPage
};

// The page of the headless printer: US Letter at 600 pixels per inch with a margin of a
// quarter inch (4800 x 6300 printable pixels).
DeviceCaps LetterPrinterCaps();

class RecordingPrinter : public Printer {
public:
    enum class Step { StartDoc, StartPage, EndPage, EndDoc };

    RecordingPrinter(const DeviceCaps& caps, const PrintDialogRequest& settings,
                     bool preview = false);

    // Makes the step fail with the reason, the first time it is taken (and every time after).
    void FailAt(Step step, std::u16string reason);
    const PrintedDocument& Document() const { return document_; }

    std::shared_ptr<DrawDevice> Device() override { return device_; }
    bool StartDoc(std::u16string_view title) override;
    bool StartPage() override;
    bool EndPage() override;
    bool EndDoc() override;
    void AbortDoc() override;
    std::u16string Error() const override { return error_; }

private:
    bool Fails(Step step);

    std::shared_ptr<RecordingDevice> device_;
    PrintedDocument document_;
    bool inDoc_ = false;
    bool inPage_ = false;
    std::optional<Step> failAt_;
    std::u16string failReason_;
    std::u16string error_;
};

// The headless printer service: each job, and each preview, goes on a new recording printer,
// all of them kept in order for tests to read.
class RecordingPrinters : public PrinterHost {
public:
    void SetCaps(const DeviceCaps& caps) { caps_ = caps; }
    // No printer can be opened, for the reason (empty again: printers are there).
    void SetUnavailable(std::u16string reason) { unavailable_ = std::move(reason); }
    // The next printer opened fails at the step.
    void FailNextAt(RecordingPrinter::Step step, std::u16string reason);

    const std::vector<std::shared_ptr<RecordingPrinter>>& Printers() const { return printers_; }
    // The document of the i-th printer opened (previews included).
    const PrintedDocument& Document(std::size_t i) const { return printers_.at(i)->Document(); }

    std::shared_ptr<Printer> Open(const PrintDialogRequest& settings,
                                  std::u16string& error) override;
    // Renders the preview once, as a preview, on a printer of its own.
    void Preview(const PrintDialogRequest& settings, CWnd* owner,
                 const std::function<void(Printer& printer, bool preview)>& render) override;

private:
    std::shared_ptr<RecordingPrinter> Make(const PrintDialogRequest& settings, bool preview);

    DeviceCaps caps_ = LetterPrinterCaps();
    std::u16string unavailable_;
    std::optional<std::pair<RecordingPrinter::Step, std::u16string>> failNext_;
    std::vector<std::shared_ptr<RecordingPrinter>> printers_;
};

} // namespace platform
