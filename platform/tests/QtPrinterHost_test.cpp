// Printing on Qt: a view's pages into a PDF file read back by poppler, the print preview and
// the print dialog.
#include "platform/qt/QtPrinterHost.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "QtTestSupport.h"
#include "TestSupport.h"
#include "base/tests/Scratch.h"
#include "base/text.h"
#include "platform/core/CDC.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/CView.h"
#include "platform/core/ScriptedResponder.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtDialogHost.h"
#include "platform/qt/QtTesting.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;
using platform::qt::RunLater;

// A chart of two pages drawn in hundredths of an inch, each page with its own title.
class TwoPageView : public CView {
public:
    std::vector<std::string> log;

    // The log's first entry holds the device's resolution and the page entries follow it; the
    // tests read the log by that order.
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override {
        info->SetMaxPage(2);
        log.push_back("begin " + std::to_string(dc->GetDeviceCaps(LOGPIXELSX)));
    }
    // A null info means drawing for the screen: the base's setup then stands and nothing is
    // logged, so repaints of the window leave the log alone.
    void OnPrepareDC(CDC* dc, CPrintInfo* info) override {
        CView::OnPrepareDC(dc, info);
        if (!info) return;
        dc->SetMapMode(MM_ANISOTROPIC);
        // A hundred logical units span one inch of device pixels: at 1200 pixels an inch, x = 50
        // lands 600 pixels from the origin. The mapping mode is set first because GDI's fixed
        // modes ignore extents.
        dc->SetWindowExt(100, 100);
        dc->SetViewportExt(dc->GetDeviceCaps(LOGPIXELSX), dc->GetDeviceCaps(LOGPIXELSY));
        log.push_back("page " + std::to_string(info->m_nCurPage) +
                      (info->m_bPreview ? " preview" : ""));
    }
    void OnPrint(CDC* dc, CPrintInfo* info) override {
        dc->Rectangle(50, 50, 400, 300);
        LOGFONT lf;
        lf.lfHeight = -20; // a fifth of an inch
        lf.lfFaceName = u"Arial";
        CFont font;
        font.CreateFontIndirect(&lf);
        dc->SelectObject(font);
        // The number in the text lets a test tell which page a title landed on.
        dc->TextOut(60, 60, u"Chart page " + base::fromUtf8(std::to_string(info->m_nCurPage)));
    }
    void OnDraw(CDC*) override {}
};

// The output of a command, run with a bound on its time.
std::string Shell(const std::string& command) {
    // Error output is joined to the result, so a tool that is absent or fails explains itself in
    // the assertion's message. The exit status is dropped, and a pipe that cannot be opened gives
    // an empty string.
    std::string out;
    FILE* pipe = ::popen(("timeout 60 " + command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buffer[512];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

class QtPrinting : public QtTest {
protected:
    void SetUp() override {
        view = platform::testing::OpenView<TwoPageView>(frame, CRect(0, 0, 400, 300), u"Chart");
        ASSERT_NE(view, nullptr);
        Settle();
    }
    void TearDown() override {
        frame->DestroyWindow();
        Settle();
    }

    // A folder of this run's own: parallel runs of this test must not share one.
    testsupport::TempFolder scratch{"qt-printing"};
    // Initialised from scratch, so it must stay declared after it.
    fs::path dir = scratch.path();
    CFrameWnd* frame = nullptr;
    TwoPageView* view = nullptr;
};

// The user answers the dialogs; the printers are Qt's.
class ScriptedPrinting : public QtPrinting {
protected:
    // Declared before the scope that takes its address, so it is destroyed after the scope has
    // ended.
    platform::ScriptedResponder user{platform::testing::FailTest()};
    platform::ServiceScope scope{{.dialogs = &user}};
};

} // namespace

TEST_F(ScriptedPrinting, TwoPagesPrintIntoAPdfFile) {
    fs::path pdf = dir / "chart.pdf";
    // The temporary stream closes at the end of this statement, so the job meets a complete file
    // that it has to replace.
    std::ofstream(pdf) << "an older file";
    user.AnswerPrintDialog(
        [&](platform::PrintDialogRequest& r) { r.outputFile = pdf.u16string(); });
    view->OnFilePrint();
    ASSERT_TRUE(fs::exists(pdf));
    std::string info = Shell("pdfinfo '" + pdf.string() + "'");
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    // The -f and -l options limit the text to one page, which proves that each title is on its own
    // page and not merely somewhere in the file.
    EXPECT_NE(Shell("pdftotext -f 1 -l 1 '" + pdf.string() + "' -").find("Chart page 1"),
              std::string::npos);
    EXPECT_NE(Shell("pdftotext -f 2 -l 2 '" + pdf.string() + "' -").find("Chart page 2"),
              std::string::npos);
    // The printer's resolution is the page's: a fifth of an inch of text is about 14 points.
    std::string bbox = Shell("pdftotext -f 1 -l 1 -bbox '" + pdf.string() + "' -");
    // A word's attributes stand before its text, so searching backwards from the text finds that
    // word's own yMin and yMax. Adding 6 skips the name, the equals sign and the quote, and stod
    // stops at the closing quote.
    std::size_t word = bbox.find(">Chart<");
    ASSERT_NE(word, std::string::npos) << bbox;
    std::size_t yMin = bbox.rfind("yMin=\"", word), yMax = bbox.rfind("yMax=\"", word);
    double height = std::stod(bbox.substr(yMax + 6)) - std::stod(bbox.substr(yMin + 6));
    // 20 units of a hundredth of an inch are 0.2 × 72 = 14.4 points. The tolerance leaves room for
    // the font's own box, while text scaled for a screen's resolution would fall far outside it.
    EXPECT_NEAR(height, 14.4, 4.0) << bbox;
    EXPECT_EQ(view->log.front(), "begin 1200");
    // The rest of the log must match exactly: each page prepared once, in order, and neither
    // marked as a preview.
    EXPECT_EQ(std::vector<std::string>(view->log.begin() + 1, view->log.end()),
              (std::vector<std::string>{"page 1", "page 2"}));
    EXPECT_FALSE(fs::exists(dir / "chart.pdf.part"));
}

TEST_F(ScriptedPrinting, AFileThatCannotBeWrittenIsReported) {
    // The folder "missing" is never created, so the output file cannot be opened.
    fs::path pdf = dir / "missing" / "chart.pdf";
    user.AnswerPrintDialog([&](platform::PrintDialogRequest& r) { r.outputFile = pdf.u16string(); })
        .ExpectMessageBox(
            u"The document could not be printed.\nCould not write " + pdf.u16string() + u".", IDOK);
    view->OnFilePrint();
    // The absent file alone would also fit a job that failed silently; this checks that the
    // scripted message box came up too.
    EXPECT_TRUE(user.Done());
    EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(QtPrinting, ThePreviewShowsThePagesTheJobWouldPrint) {
    // Starts at a value that cannot pass, so a callback that never ran fails the test.
    int shown = -2;
    // Queued before the preview opens, because OnFilePrintPreview returns only once the modal
    // window has closed. If the wait runs out, the callback still closes the window and the wrong
    // count is reported below.
    RunLater([&] {
        WaitUntil([] { return PreviewPageCount() == 2; });
        shown = PreviewPageCount();
        CancelModal();
    });
    view->OnFilePrintPreview();
    EXPECT_EQ(shown, 2);
    // Only a minimum, since the preview may prepare its pages more than once.
    ASSERT_GE(view->log.size(), 3u);
    EXPECT_EQ(view->log[1], "page 1 preview");
    EXPECT_EQ(view->log[2], "page 2 preview");
}

TEST_F(QtPrinting, ThePrintDialogAnswersWithTheChoice) {
    platform::qt::QtDialogHost dialogs;
    platform::PrintDialogRequest request;
    request.owner = view;
    request.maxPage = 2;
    fs::path pdf = dir / "chosen.pdf";
    request.outputFile = pdf.u16string();
    request.copies = 2;
    request.flags |= PD_PAGENUMS;
    request.fromPage = 2;
    request.toPage = 2;
    // The same request goes through a cancelled dialog and then an accepted one, so the checks
    // below also show that cancelling did not spoil the choices.
    RunLater([] { CancelModal(); });
    EXPECT_FALSE(dialogs.PrintDialog(request));
    RunLater([] { AcceptModal(); });
    ASSERT_TRUE(dialogs.PrintDialog(request));
    EXPECT_EQ(request.outputFile, pdf.u16string());
    // The test never sets this flag itself; it has to come from the dialog.
    EXPECT_TRUE(request.flags & PD_PRINTTOFILE);
    EXPECT_EQ(request.copies, 2);
    EXPECT_TRUE(request.flags & PD_PAGENUMS);
    EXPECT_EQ(request.fromPage, 2);
    EXPECT_EQ(request.toPage, 2);
}
