// Views: the windows that show a document, with their update, drawing and printing hooks, and
// the scrolling view.
#pragma once

#include <functional>

#include "platform/core/CPrintInfo.h"
#include "platform/core/CWnd.h"
#include "platform/core/GdiConst.h"

class CDC;
class CDocTemplate;
class CDocument;
class CFrameWnd;
class CView;

// What a frame needs to make its views: the view to make and the document it shows.
struct CCreateContext {
    std::function<CView*()> newView; // a new view object; the view deletes itself when destroyed
    CDocument* currentDoc = nullptr;
    CDocTemplate* newDocTemplate = nullptr;
    CFrameWnd* currentFrame = nullptr;
};

// Views are made by their frame from a create context, add themselves to the context's
// document when their window is created and delete themselves when it is destroyed. Commands
// reach the view first, then its document.
class CView : public CWnd {
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    virtual void OnInitialUpdate();
    // The document changed; sender is the view that changed it (never updated itself).
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnDraw(CDC* dc) = 0;
    virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);
    virtual void OnActivateView(bool activate, CView* activated, CView* deactivated);
    virtual void OnActivateFrame(int state, CFrameWnd* frame) {}

    // Printing and preview, in the order a job calls them: OnPreparePrinting (the default runs
    // DoPreparePrinting), OnBeginPrinting, then per page OnPrepareDC and OnPrint, and
    // OnEndPrinting. The device context of a job answers IsPrinting, and GetDeviceCaps with the
    // printer's page (HORZRES, VERTRES, LOGPIXELSX, LOGPIXELSY).
    virtual bool OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info) {}
    virtual void OnPrint(CDC* dc, CPrintInfo* info) { OnDraw(dc); }
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info) {}

    // The print commands, which a view offers by mapping ID_FILE_PRINT, ID_FILE_PRINT_DIRECT
    // and ID_FILE_PRINT_PREVIEW to them. A job that fails tells the user why.
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();

    bool OnCmdMsg(int id, int code, CmdArgs& args) override;

    // Framework-made views delete themselves; views owned elsewhere turn this off.
    bool m_bAutoDelete = true;

protected:
    // Asks for the printer with the print dialog (not when printing directly) and opens it into
    // info->m_printer; a preview brings its own printer, so for one it only records the owner.
    // False when the user cancelled or the printer cannot be opened (the user has been told).
    bool DoPreparePrinting(CPrintInfo* info);

    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void OnPaint() override;
    void OnSetFocus(CWnd* oldWnd) override {}
    void PostNcDestroy() override;

private:
    friend class CDocument;
    void RunPrintJob(bool direct);
    // The job's pages on the printer, from OnBeginPrinting to OnEndPrinting; false with the
    // printer's reason when a step failed (the document is then dropped).
    bool PrintPages(platform::Printer& printer, CPrintInfo& info, std::u16string& error);
    std::u16string PrintTitle() const;

    CDocument* m_pDocument = nullptr;
};

// A view whose drawing is larger than its window: sizes in logical units of its mapping mode,
// scroll positions clamped to 0 .. (total - client) in device units.
class CScrollView : public CView {
public:
    void SetScrollSizes(int mapMode, CSize total, CSize page = {}, CSize line = {});
    CSize GetTotalSize() const { return total_; }
    int GetMapMode() const { return mapMode_; }
    CPoint GetScrollPosition() const;       // logical units
    CPoint GetDeviceScrollPosition() const; // device units
    void ScrollToPosition(CPoint logical);
    void ScrollToDevicePosition(CPoint device);
    int GetScrollLimit(int bar) const; // device units, SB_HORZ or SB_VERT
    void GetDeviceScrollSizes(int& mapMode, CSize& total, CSize& page, CSize& line) const;

    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;

protected:
    void OnSize(int type, int cx, int cy) override;
    void OnHScroll(int code, int pos, CWnd* bar) override;
    void OnVScroll(int code, int pos, CWnd* bar) override;
    bool OnMouseWheel(unsigned flags, short delta, CPoint p) override;
    // Moves the contents by the difference; the base repaints everything.
    virtual bool OnScrollBy(CSize delta, bool doScroll = true);

private:
    void Scroll(int bar, int code, int pos);
    void SetMapping(CDC& dc) const;
    CSize ToDevice(CSize logical) const;

    int mapMode_ = MM_TEXT;
    CSize total_;
    CSize page_;
    CSize line_;
    CSize deviceTotal_;
    CSize devicePage_;
    CSize deviceLine_;
    CPoint position_; // device units
};
