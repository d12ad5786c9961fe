// The print job behind a view's print commands: the print dialog, the printer, and the page loop
// that prints, or previews, the view's pages.
#include <algorithm>

#include "platform/core/CDC.h"
#include "platform/core/CDocument.h"
#include "platform/core/CView.h"
#include "platform/core/CWinApp.h"
#include "platform/core/MessageQueue.h"

namespace {

// A job that fails says so: printing nothing without a word would pass for success.
void ReportPrintFailure(std::u16string_view reason) {
    std::u16string text = u"The document could not be printed.";
    if (!reason.empty()) text += u"\n" + std::u16string(reason);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

bool CView::DoPreparePrinting(CPrintInfo* info) {
    if (!info) return false;
    info->m_pd.owner = this;
    // The job starts on the program's printer; the print dialog may choose another.
    if (CWinApp* app = AfxGetApp(); app && info->m_pd.printer.empty())
        info->m_pd.printer = app->GetPrinterName();
    if (info->m_bPreview) return true;
    if (!info->m_bDirect) platform::CancelModes();
    if (!info->m_bDirect && !platform::Dialogs().PrintDialog(info->m_pd)) return false;
    std::u16string error;
    info->m_printer = platform::Printers().Open(info->m_pd, error);
    if (info->m_printer) return true;
    ReportPrintFailure(error.empty() ? u"No printer is available." : error);
    return false;
}

void CView::OnFilePrint() {
    RunPrintJob(false);
}

void CView::OnFilePrintDirect() {
    RunPrintJob(true);
}

void CView::RunPrintJob(bool direct) {
    CPrintInfo info;
    info.m_bDirect = direct;
    if (!OnPreparePrinting(&info)) return;
    // A view whose preparation did not open the printer gets the framework's.
    if (!info.m_printer && !DoPreparePrinting(&info)) return;
    std::u16string error;
    if (!PrintPages(*info.m_printer, info, error)) ReportPrintFailure(error);
}

void CView::OnFilePrintPreview() {
    CPrintInfo info;
    info.m_bPreview = true;
    if (!OnPreparePrinting(&info)) return;
    HWND self = GetSafeHwnd();
    std::u16string failure;
    bool failed = false;
    platform::Printers().Preview(info.m_pd, this, [&](platform::Printer& printer, bool preview) {
        // The preview's loop may run while the view's window goes away.
        if (CWnd::FromHandle(self) != this) return;
        CPrintInfo pass = info;
        pass.m_bPreview = preview;
        std::u16string error;
        if (!PrintPages(printer, pass, error) && !failed) {
            failed = true;
            failure = error;
        }
    });
    // Told once the preview is closed: a message box inside its drawing would stop it.
    if (failed) ReportPrintFailure(failure);
}

std::u16string CView::PrintTitle() const {
    if (m_pDocument && !m_pDocument->GetTitle().empty()) return m_pDocument->GetTitle();
    return GetWindowText();
}

bool CView::PrintPages(platform::Printer& printer, CPrintInfo& info, std::u16string& error) {
    CDC dc;
    // The job borrows the printer: whoever opened it keeps it.
    if (!dc.AttachPrinter(std::shared_ptr<platform::Printer>(std::shared_ptr<void>(), &printer))) {
        error = printer.Error();
        return false;
    }
    info.m_rectDraw = CRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    OnBeginPrinting(&dc, &info);
    if (dc.StartDoc(PrintTitle()) <= 0) {
        error = printer.Error();
        OnEndPrinting(&dc, &info);
        return false;
    }
    int first = std::max(info.GetFromPage(), info.GetMinPage());
    int last = std::min(info.GetToPage(), info.GetMaxPage());
    bool ok = true;
    for (int page = first; page <= last && ok; ++page) {
        info.m_nCurPage = page;
        OnPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting) break;
        ok = dc.StartPage() > 0;
        if (!ok) break;
        OnPrint(&dc, &info);
        ok = dc.EndPage() > 0;
    }
    OnEndPrinting(&dc, &info);
    if (!ok) {
        error = printer.Error();
        dc.AbortDoc();
        return false;
    }
    if (dc.EndDoc() > 0) return true;
    error = printer.Error();
    return false;
}
