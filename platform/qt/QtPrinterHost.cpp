/*
 * Runs print jobs and the print preview on QPrinter. One lazily made QPrinter holds the program's
 * settings; a job gets a QPrinter of its own that takes its page layout from those settings, while
 * the preview works on the settings object itself. Both reach the program as a Printer, whose
 * calls go StartDoc, then StartPage and EndPage for each page, then EndDoc or AbortDoc. The
 * drawing device has a painter only between StartPage and EndPage.
 */
#include "platform/qt/QtPrinterHost.h"

#include <filesystem>

#include <QtGui/QPageLayout>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrintPreviewDialog>
#include <QtPrintSupport/QPrinter>

#include "platform/qt/Peers.h"
#include "platform/qt/QtDialogHost.h"
#include "platform/qt/QtWindowHost.h"
#include "platform/qt/VectorPainterDevice.h"

namespace platform::qt {

namespace {

// The resolution describes the area Qt lets the program draw on, the physical size the whole
// sheet, both in device pixels. The offset is the distance between their corners: a page rectangle
// starting at 100 on paper starting at 0 gives 100.
DeviceCaps CapsOf(QPrinter& printer) {
    DeviceCaps caps;
    caps.technology = DT_RASPRINTER;
    caps.horzRes = printer.width();
    caps.vertRes = printer.height();
    caps.horzSizeMm = printer.widthMM();
    caps.vertSizeMm = printer.heightMM();
    caps.logPixelsX = printer.logicalDpiX();
    caps.logPixelsY = printer.logicalDpiY();
    caps.bitsPixel = 24;
    QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
    caps.physicalWidth = paper.width();
    caps.physicalHeight = paper.height();
    caps.physicalOffsetX = page.left() - paper.left();
    caps.physicalOffsetY = page.top() - paper.top();
    return caps;
}

// Appends to the whole name, so "a.pdf" becomes "a.pdf.part" in the same directory, where a rename
// can put it in place.
std::filesystem::path PartialFile(const std::filesystem::path& file) {
    std::filesystem::path partial = file;
    partial += ".part";
    return partial;
}

// A QPrinter with a document open on it. A PDF is written beside its file and takes the file's
// place only once it is complete, so a job that fails leaves the old file as it was.
class QtPrinter : public Printer {
public:
    // A printer of the job's own; with a file, it prints into PartialFile(file).
    QtPrinter(std::unique_ptr<QPrinter> printer, std::filesystem::path file)
        : owned_(std::move(printer)), printer_(owned_.get()), file_(std::move(file)),
          partial_(file_.empty() ? file_ : PartialFile(file_)),
          device_(std::make_shared<VectorPainterDevice>(CapsOf(*printer_), *printer_)) {}
    // A printer the preview lends for one rendering.
    explicit QtPrinter(QPrinter& lent)
        : printer_(&lent), device_(std::make_shared<VectorPainterDevice>(CapsOf(lent), lent)) {}
    // A job dropped between StartDoc and EndDoc is aborted, which also removes its partial file.
    ~QtPrinter() override {
        if (painter_.isActive()) AbortDoc();
    }

    std::shared_ptr<DrawDevice> Device() override { return device_; }

    bool StartDoc(std::u16string_view title) override {
        printer_->setDocName(ToQString(title));
        if (!painter_.begin(printer_)) return Fail(CannotWrite());
        pages_ = 0;
        return true;
    }
    bool StartPage() override {
        if (!painter_.isActive()) return Fail(u"No document was started.");
        // Beginning the painter already opens the first page, so a new one is asked for from the
        // second page on; otherwise the document would start with a blank sheet.
        if (pages_ > 0 && !printer_->newPage()) return Fail(CannotWrite());
        ++pages_;
        // EndPage restores this state, so transforms, clips or pens set on one page don't reach
        // the next.
        painter_.save();
        painter_.setRenderHint(QPainter::Antialiasing, true);
        device_->SetPainter(&painter_);
        return true;
    }
    bool EndPage() override {
        device_->SetPainter(nullptr);
        if (!painter_.isActive()) return Fail(CannotWrite());
        painter_.restore();
        return true;
    }
    bool EndDoc() override {
        device_->SetPainter(nullptr);
        // Ending the painter finishes the output, so the rename has to come after it. A lent
        // printer or a real one has no partial file and is done here.
        if (!painter_.end()) return Fail(CannotWrite());
        if (partial_.empty()) return true;
        std::error_code ec;
        std::filesystem::rename(partial_, file_, ec);
        if (!ec) return true;
        std::filesystem::remove(partial_, ec);
        return Fail(CannotWrite());
    }
    void AbortDoc() override {
        device_->SetPainter(nullptr);
        // The abort has to come before end(), which would otherwise complete the document
        // normally. With no active painter only the partial file is cleaned up, so a second call
        // does no harm.
        if (painter_.isActive()) {
            printer_->abort();
            painter_.end();
        }
        std::error_code ec;
        if (!partial_.empty()) std::filesystem::remove(partial_, ec);
    }
    std::u16string Error() const override { return error_; }

private:
    bool Fail(std::u16string reason) {
        error_ = std::move(reason);
        return false;
    }
    // Names the file the user asked for, not the partial one; without a file, the message depends
    // on whether the printer has a name.
    std::u16string CannotWrite() const {
        if (!file_.empty()) return u"Could not write " + file_.u16string() + u".";
        QString name = printer_->printerName();
        if (name.isEmpty()) return u"No printer is available.";
        return u"The printer \"" + ToU16(name) + u"\" did not take the document.";
    }

    // Null for a lent printer; printer_ is valid in both cases. The order of these fields matters:
    // the constructors build later ones from earlier ones, and the painter is destroyed before the
    // device and printer it uses.
    std::unique_ptr<QPrinter> owned_;
    QPrinter* printer_;
    std::filesystem::path file_;
    std::filesystem::path partial_;
    std::shared_ptr<VectorPainterDevice> device_;
    QPainter painter_;
    int pages_ = 0;
    std::u16string error_;
};

QtPrinterHost* current = nullptr;

} // namespace

// An empty printer or file name leaves the printer's own setting as it is, and a copy count below
// 1 becomes 1.
void ApplyRequest(QPrinter& printer, const PrintDialogRequest& request) {
    if (!request.printer.empty()) printer.setPrinterName(ToQString(request.printer));
    if (!request.outputFile.empty()) printer.setOutputFileName(ToQString(request.outputFile));
    printer.setCopyCount(std::max(1, request.copies));
    printer.setCollateCopies(request.flags & PD_COLLATE);
    if (request.flags & PD_PAGENUMS) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(request.fromPage, request.toPage);
    } else {
        printer.setPrintRange(QPrinter::AllPages);
    }
}

QPrinter* ProgramPrinter() {
    return current ? &current->Settings() : nullptr;
}

QtPrinterHost::QtPrinterHost() {
    current = this;
}

QtPrinterHost::~QtPrinterHost() {
    // A newer host may have taken over the pointer, and destroying an older one must not clear it.
    if (current == this) current = nullptr;
}

QPrinter& QtPrinterHost::Settings() {
    if (!settings_) settings_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *settings_;
}

std::shared_ptr<Printer> QtPrinterHost::Open(const PrintDialogRequest& settings,
                                             std::u16string& error) {
    QPrinter& chosen = Settings();
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    std::filesystem::path file(settings.outputFile);
    if (file.empty()) {
        QString name =
            settings.printer.empty() ? chosen.printerName() : ToQString(settings.printer);
        if (name.isEmpty()) {
            error = u"No printer is available.";
            return nullptr;
        }
        printer->setPrinterName(name);
        // A QPrinter can also be set to PDF output, so being valid is not enough for a job that
        // names no file.
        if (!printer->isValid() || printer->outputFormat() != QPrinter::NativeFormat) {
            error = u"The printer \"" + ToU16(name) + u"\" is not available.";
            return nullptr;
        }
    } else {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(PartialFile(file).string()));
    }
    printer->setPageLayout(chosen.pageLayout());
    PrintDialogRequest job = settings;
    // The printer and file are already set above. Left in, the file name would make ApplyRequest
    // replace the partial path with the final one, and the job would write straight over the old
    // file.
    job.printer.clear();
    job.outputFile.clear();
    ApplyRequest(*printer, job);
    // QtPrinter reads the device measurements in its constructor, so the layout and other settings
    // must be in place by now.
    return std::make_shared<QtPrinter>(std::move(printer), file);
}

void QtPrinterHost::Preview(const PrintDialogRequest& settings, CWnd* owner,
                            const std::function<void(Printer&, bool)>& render) {
    Host().Settle();
    QPrinter& printer = Settings();
    QPrintPreviewDialog dialog(&printer, OwnerWidget(owner));
    // The signal comes whenever the dialog needs the pages drawn. The captures by reference hold
    // because exec() keeps this function running for as long as the dialog is open.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* p) {
        // The preview draws on a recording engine; its Print button draws on the printer.
        QPaintEngine* engine = p->paintEngine();
        bool preview = engine && engine->type() == QPaintEngine::Picture;
        // Lives for this one rendering, so render must not keep the reference; a document it
        // leaves open is aborted when this goes out of scope.
        QtPrinter lent(*p);
        render(lent, preview);
    });
    Host().PlaceAbove(&dialog);
    dialog.exec();
}

} // namespace platform::qt
