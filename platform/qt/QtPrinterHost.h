// Printing and the print preview on Qt: QPrinter for a printer or a PDF file, and
// QPrintPreviewDialog, both drawing the program's pages in vectors.
#pragma once

#include <memory>

#include "platform/core/Services.h"

class QPrinter;

namespace platform::qt {

class QtPrinterHost : public PrinterHost {
public:
    QtPrinterHost();
    ~QtPrinterHost() override;

    std::shared_ptr<Printer> Open(const PrintDialogRequest& settings,
                                  std::u16string& error) override;
    void Preview(const PrintDialogRequest& settings, CWnd* owner,
                 const std::function<void(Printer& printer, bool preview)>& render) override;

    // The program's printer settings: the printer, page and layout the user chose last in the
    // print dialog or the preview; made the first time they are needed.
    QPrinter& Settings();

private:
    std::unique_ptr<QPrinter> settings_;
};

// The program's printer settings when Qt prints for the program; null otherwise.
QPrinter* ProgramPrinter();

// What a print dialog's answer asks of the printer: the printer or file, copies and range.
void ApplyRequest(QPrinter& printer, const PrintDialogRequest& request);

} // namespace platform::qt
