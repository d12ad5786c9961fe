// What a print job tells a view while it prints or previews: the pages, the current page, the
// printer chosen and whether the pages are for a preview.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/core/Services.h"

// Page numbers are 16-bit, as the print dialog keeps them: a number beyond 65535 is held at
// 65535 rather than wrapped, so a drawing of very many pages is cut short, not reduced to a few.
struct CPrintInfo {
    bool m_bPreview = false;
    bool m_bDirect = false; // printing without the print dialog
    // A view's OnPrepareDC clears it to end the job before the current page.
    bool m_bContinuePrinting = true;
    int m_nCurPage = 1;
    int m_nNumPreviewPages = 1;
    CRect m_rectDraw; // the printable area of the page, in device units
    // The print dialog's question and answer: page range, copies, printer or file.
    platform::PrintDialogRequest m_pd;
    // The printer the job prints on, opened by CView::DoPreparePrinting.
    std::shared_ptr<platform::Printer> m_printer;

    void SetMinPage(int page) { m_pd.minPage = Clamp(page); }
    void SetMaxPage(int page) { m_pd.maxPage = Clamp(page); }
    int GetMinPage() const { return m_pd.minPage; }
    int GetMaxPage() const { return m_pd.maxPage; }
    // The pages to print: the range the user chose, else all from the minimum to the maximum.
    int GetFromPage() const { return (m_pd.flags & PD_PAGENUMS) ? m_pd.fromPage : GetMinPage(); }
    int GetToPage() const { return (m_pd.flags & PD_PAGENUMS) ? m_pd.toPage : GetMaxPage(); }

private:
    static int Clamp(int page) { return std::clamp(page, 0, 0xFFFF); }
};
