// The print job behind a view's print commands, on recording printers.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "base/text.h"
#include "platform/core/CDC.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/CView.h"
#include "platform/core/RecordingPrinter.h"

namespace {

using platform::PrintDialogRequest;
using platform::RecordingPrinter;
using Step = RecordingPrinter::Step;

// A view of a given number of pages that logs what the job asks of it.
class PagedView : public CView {
public:
    int pages = 3; // 0: the view does not know its length
    bool setsLength = true;
    std::vector<std::string> log;

    // The entry is logged before the base decides, so a job that stops here, by a canceled dialog
    // or a missing printer, still leaves "prepare" as its last entry. The result of
    // DoPreparePrinting tells the job whether to go on.
    bool OnPreparePrinting(CPrintInfo* info) override {
        log.push_back("prepare" + std::string(info->m_bPreview ? " preview" : ""));
        return DoPreparePrinting(info);
    }
    // The printable area is logged in dots: 4800x6300 at 600 dots an inch is 8 by 10.5 inches. The
    // length is set only here, after the dialog has closed, which is why the dialog still sees the
    // open maximum of 0xFFFF.
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override {
        log.push_back("begin " + std::to_string(dc->GetDeviceCaps(HORZRES)) + "x" +
                      std::to_string(dc->GetDeviceCaps(VERTRES)) + " at " +
                      std::to_string(dc->GetDeviceCaps(LOGPIXELSX)) + "/" +
                      std::to_string(dc->GetDeviceCaps(LOGPIXELSY)));
        if (setsLength) info->SetMaxPage(pages);
    }
    // A call without print information adds nothing to the log, so the log holds print and preview
    // steps alone.
    void OnPrepareDC(CDC* dc, CPrintInfo* info) override {
        CView::OnPrepareDC(dc, info);
        if (info)
            log.push_back("dc " + std::to_string(info->m_nCurPage) +
                          (dc->IsPrinting() ? " printing" : "") +
                          (info->m_bPreview ? " preview" : ""));
    }
    // The base call comes first, so the rectangle from OnDraw is the first call on the page and
    // the page text follows it. That text is what PrintedTexts collects, one string a page.
    void OnPrint(CDC* dc, CPrintInfo* info) override {
        log.push_back("print " + std::to_string(info->m_nCurPage));
        CView::OnPrint(dc, info);
        dc->TextOut(10, 10, u"page " + base::fromUtf8(std::to_string(info->m_nCurPage)));
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { log.push_back("end"); }
    void OnDraw(CDC* dc) override { dc->Rectangle(0, 0, 100, 50); }
};

// Every test starts with a new frame, view and set of recording printers. Jobs run within one test
// add up in printers, so the index passed to Document counts the jobs that got as far as a
// printer.
class Printing : public platform::testing::Headless {
protected:
    void SetUp() override {
        view = platform::testing::OpenView<PagedView>(frame, CRect(0, 0, 200, 100));
        ASSERT_NE(view, nullptr);
        // The job takes its document title from this text.
        view->SetWindowText(u"Ranking");
    }
    void TearDown() override { frame->DestroyWindow(); }

    // The pages each printed page shows, from its text.
    std::vector<std::string> PrintedTexts(std::size_t printer) const {
        // Drawing calls other than text are passed over, so a document without pages gives an
        // empty list.
        std::vector<std::string> out;
        for (const auto& page : printers.Document(printer).pages)
            for (const auto& call : page.calls)
                if (call.op == platform::DrawCall::Op::Text) out.push_back(base::toUtf8(call.text));
        return out;
    }

    platform::RecordingPrinters printers;
    // Declared after printers, so it is destroyed first and the service never points at printers
    // that are gone.
    platform::ServiceScope printing{{.printers = &printers}};
    CFrameWnd* frame = nullptr;
    PagedView* view = nullptr;
};

// The reason the printer gives is appended after the line break, so a test expects this text plus
// its own reason.
const std::u16string kFailed = u"The document could not be printed.\n";

} // namespace

TEST_F(Printing, PagesPrintInOrderEachPreparedThenPrinted) {
    // The answer has to be queued before the print command, because the dialog is asked inside
    // OnFilePrint.
    user.AnswerPrintDialog();
    view->OnFilePrint();
    // Begin and end each come once around the whole job, while the device context is prepared anew
    // before each page is printed.
    EXPECT_EQ(view->log, (std::vector<std::string>{"prepare", "begin 4800x6300 at 600/600",
                                                   "dc 1 printing", "print 1", "dc 2 printing",
                                                   "print 2", "dc 3 printing", "print 3", "end"}));
    ASSERT_EQ(printers.Printers().size(), 1u);
    const platform::PrintedDocument& doc = printers.Document(0);
    EXPECT_TRUE(doc.finished);
    EXPECT_FALSE(doc.preview);
    EXPECT_EQ(doc.title, u"Ranking");
    ASSERT_EQ(doc.pages.size(), 3u);
    EXPECT_EQ(doc.pages[0].calls.front().ToString(), "Rectangle 0,0,100,50");
    EXPECT_EQ(PrintedTexts(0), (std::vector<std::string>{"page 1", "page 2", "page 3"}));
    // The dialog was asked before the view knew its length, as its owner's.
    ASSERT_EQ(user.Asked().size(), 1u);
    EXPECT_EQ(user.Asked()[0].kind, platform::ScriptedResponder::Kind::PrintDialog);
    EXPECT_EQ(user.Asked()[0].print.owner, view);
    EXPECT_EQ(user.Asked()[0].print.maxPage, 0xFFFF);
}

TEST_F(Printing, TheChosenRangeAndCopiesAreWhatPrints) {
    struct Case {
        unsigned flags;
        int from, to, copies;
        std::vector<std::string> printed;
    } cases[] = {
        {PD_PAGENUMS, 2, 3, 1, {"page 2", "page 3"}},
        {PD_PAGENUMS, 3, 9, 1, {"page 3"}}, // past the end: as far as there are pages
        {PD_PAGENUMS, 3, 2, 1, {}},
        {PD_ALLPAGES, 2, 2, 2, {"page 1", "page 2", "page 3"}}, // the range counts only when chosen
    };
    // Each case adds one document, even the reversed range 3 to 2, which starts a job with no
    // pages, so the index moves on every round.
    std::size_t printer = 0;
    for (const Case& c : cases) {
        user.AnswerPrintDialog([&](PrintDialogRequest& r) {
            // PD_ALLPAGES is zero, so adding it could not switch a page range off; PD_PAGENUMS has
            // to be cleared first.
            r.flags = (r.flags & ~PD_PAGENUMS) | c.flags;
            r.fromPage = c.from;
            r.toPage = c.to;
            r.copies = c.copies;
        });
        view->OnFilePrint();
        // The case with two copies still lists each page once: the view prints its pages a single
        // time and the number goes to the printer's settings.
        EXPECT_EQ(PrintedTexts(printer), c.printed) << c.from << "-" << c.to;
        // Copies are the printer's to make.
        EXPECT_EQ(printers.Document(printer).settings.copies, c.copies);
        ++printer;
    }
}

TEST_F(Printing, CancelInTheDialogPrintsNothing) {
    user.CancelPrintDialog();
    view->OnFilePrint();
    // Neither begin nor end is heard: a job refused while preparing has nothing to close.
    EXPECT_EQ(view->log, std::vector<std::string>{"prepare"});
    EXPECT_TRUE(printers.Printers().empty());
}

TEST_F(Printing, PrintingDirectlyAsksNothing) {
    view->OnFilePrintDirect();
    EXPECT_TRUE(user.Asked().empty());
    ASSERT_EQ(printers.Printers().size(), 1u);
    EXPECT_EQ(printers.Document(0).pages.size(), 3u);
}

// A preview takes the same path through the view as a print, with the same page size, and ends up
// as a recorded document too. Only the preview marks differ.
TEST_F(Printing, PreviewRunsTheSamePagesMarkedAsPreview) {
    view->OnFilePrintPreview();
    EXPECT_TRUE(user.Asked().empty());
    EXPECT_EQ(view->log,
              (std::vector<std::string>{"prepare preview", "begin 4800x6300 at 600/600",
                                        "dc 1 printing preview", "print 1", "dc 2 printing preview",
                                        "print 2", "dc 3 printing preview", "print 3", "end"}));
    ASSERT_EQ(printers.Printers().size(), 1u);
    EXPECT_TRUE(printers.Document(0).preview);
    EXPECT_EQ(printers.Document(0).pages.size(), 3u);
}

// With no call to SetMaxPage the maximum stays open, and the job stops after page 1 instead of
// running to 65535.
TEST_F(Printing, AViewThatGivesNoLengthPrintsOnePage) {
    view->setsLength = false;
    view->OnFilePrintDirect();
    EXPECT_EQ(PrintedTexts(0), std::vector<std::string>{"page 1"});
    EXPECT_TRUE(printers.Document(0).finished);
}

TEST_F(Printing, TheMaximumPageIsSixteenBits) {
    CPrintInfo info;
    info.SetMaxPage(70000);
    EXPECT_EQ(info.GetMaxPage(), 65535) << "held, not wrapped to 4464";
    info.SetMaxPage(12);
    EXPECT_EQ(info.GetMaxPage(), 12);
    // Without PD_PAGENUMS the last page is the maximum, 12. With the flag set, the range in the
    // dialog data counts instead, 4 to 6.
    EXPECT_EQ(info.GetToPage(), 12);
    info.m_pd.flags |= PD_PAGENUMS;
    info.m_pd.fromPage = 4;
    info.m_pd.toPage = 6;
    EXPECT_EQ(info.GetFromPage(), 4);
    EXPECT_EQ(info.GetToPage(), 6);
}

// Once begin was called, end follows whichever step fails. A failed StartDoc leaves no pages, a
// failed EndPage loses page 1 and aborts the document, and a failed EndDoc keeps all three pages
// but leaves the document unfinished without aborting it.
TEST_F(Printing, AFailedJobSaysSo) {
    struct Case {
        const char* what;
        std::optional<Step> failAt;
        bool unavailable;
        std::vector<std::string> log;
        std::size_t pagesKept;
    } cases[] = {
        {"no printer", std::nullopt, true, {"prepare"}, 0},
        {"start", Step::StartDoc, false, {"prepare", "begin 4800x6300 at 600/600", "end"}, 0},
        {"page",
         Step::EndPage,
         false,
         {"prepare", "begin 4800x6300 at 600/600", "dc 1 printing", "print 1", "end"},
         0},
        {"end",
         Step::EndDoc,
         false,
         {"prepare", "begin 4800x6300 at 600/600", "dc 1 printing", "print 1", "dc 2 printing",
          "print 2", "dc 3 printing", "print 3", "end"},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->log.clear();
        // Documents of earlier cases stay, so the count before the job is the index of the
        // document it will add. The case without a printer adds none, so the start case also
        // begins at 0.
        std::size_t before = printers.Printers().size();
        printers.SetUnavailable(c.unavailable ? u"The printer is switched off." : u"");
        if (c.failAt) printers.FailNextAt(*c.failAt, u"Out of paper.");
        // The message is expected before printing, since the box opens inside the print command;
        // Done then shows that it really appeared.
        user.ExpectMessageBox(
            kFailed + (c.unavailable ? u"The printer is switched off." : u"Out of paper."), IDOK);
        view->OnFilePrintDirect();
        EXPECT_TRUE(user.Done());
        EXPECT_EQ(view->log, c.log);
        if (c.unavailable) {
            EXPECT_EQ(printers.Printers().size(), before);
            continue;
        }
        const platform::PrintedDocument& doc = printers.Document(before);
        EXPECT_FALSE(doc.finished);
        EXPECT_EQ(doc.pages.size(), c.pagesKept);
        // An empty failAt never equals a step, and of the cases that get here only the page case
        // expects an abort.
        EXPECT_EQ(doc.aborted, c.failAt == Step::EndPage);
    }
}

TEST_F(Printing, AFailedPreviewSaysSoOnceItCloses) {
    printers.FailNextAt(Step::StartPage, u"The page is too large.");
    user.ExpectMessageBox(kFailed + u"The page is too large.", IDOK);
    view->OnFilePrintPreview();
    EXPECT_TRUE(user.Done());
}
