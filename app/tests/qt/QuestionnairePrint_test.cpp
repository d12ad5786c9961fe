// Questionnaires and the evaluation form are printed to be handed out: for every example, each
// kind of questionnaire (taken from the weight windows: swing weights, rank order, direct entry,
// balance beam, pairwise comparison; and from the utility windows: the SUF curve, direct entry,
// pairwise comparison of labels) and the evaluation form is printed through File > Print into
// PDF files on A4 and on Letter paper, portrait, with 10 mm margins. poppler draws every page,
// and on every page the drawing lies inside the printable area, no page holds only a sliver of
// it (or nothing), no page could have been spared, and a sheet wider than the page is made
// smaller to fit, no more. A sheet longer than a page takes the pages it needs, and the preview
// shows as many.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtPrintSupport/QPrinter>

#include "app/assess/AHPSpread.h"
#include "app/assess/BBAssess.h"
#include "app/assess/DirectAssWin.h"
#include "app/assess/DirectSUFAssess.h"
#include "app/assess/QZSmart.h"
#include "app/assess/SUFAssess.h"
#include "app/assess/SmarterAss.h"
#include "app/group/EvaluationForm.h"
#include "app/group/QuestionnaireWin.h"
#include "app/tests/qt/PageInk.h"
#include "app/tests/qt/ProgramTest.h"
#include "base/format.h"
#include "graphics/TPicture.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "platform/core/ScriptedResponder.h"
#include "platform/core/Services.h"
#include "platform/qt/QtPrinterHost.h"
#include "platform/qt/QtTesting.h"
#include "platform/tests/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;
using namespace programtest;

// poppler draws the pages at one pixel a point, so the page layout's points are pixels.
constexpr int kSheetDpi = 72;
constexpr double kSheetMarginMm = 10;
// Pixels a line's smoothed edge may reach past where it is drawn.
constexpr int kSheetEdgeInk = 1;
// A page whose drawing fills less of its height than this holds a sliver.
constexpr double kSheetSliver = 0.15;
// pdftotext gives a word's box to a hundredth of a point or so.
constexpr double kWordFuzz = 0.01;

struct PageInk {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
    bool any() const { return right > left; }
    int height() const { return any() ? bottom - top : 0; }
    int width() const { return any() ? right - left : 0; }
};

// The smallest rectangle that holds every pixel that is not white.
PageInk SheetInkOf(const platform::Image& page) {
    const CRect box = pageink::InkedBox(page);
    return box.right > box.left ? PageInk{box.left, box.top, box.right, box.bottom} : PageInk{};
}

std::string DescribeInk(const PageInk& r) {
    if (!r.any()) return "nothing";
    return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// The number of pages pdfinfo counts in the file; -1 when it cannot read it.
int PdfPageCount(const fs::path& pdf, const fs::path& scratch) {
    const fs::path info = scratch / "pdfinfo.txt";
    const std::string command =
        "timeout 60 pdfinfo '" + pdf.string() + "' > '" + info.string() + "' 2>&1";
    if (std::system(command.c_str()) != 0) return -1;
    std::ifstream in(info);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Pages:", 0) == 0) return std::stoi(line.substr(6));
    return -1;
}

// A word as pdftotext -bbox places it, in points from the page's top left corner.
struct PrintedWord {
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
};

// The value of the attribute in the tag; 0 without it.
double AttributeOf(const std::string& tag, const std::string& name) {
    const std::size_t at = tag.find(" " + name + "=\"");
    return at == std::string::npos ? 0 : std::atof(tag.c_str() + at + name.size() + 3);
}

// Every word of the file with its box, as poppler sets the printed glyphs; false when
// pdftotext cannot read the file.
bool PrintedWords(const fs::path& pdf, const fs::path& scratch, std::vector<PrintedWord>& words) {
    const fs::path boxes = scratch / "words.html";
    const std::string command =
        "timeout 60 pdftotext -bbox '" + pdf.string() + "' '" + boxes.string() + "' 2>&1";
    if (std::system(command.c_str()) != 0) return false;
    std::ifstream in(boxes);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int page = 0;
    for (std::size_t at = all.find('<'); at != std::string::npos; at = all.find('<', at + 1)) {
        if (all.compare(at, 6, "<page ") == 0) ++page;
        if (all.compare(at, 6, "<word ") != 0) continue;
        const std::size_t close = all.find('>', at), end = all.find("</word>", at);
        if (close == std::string::npos || end == std::string::npos) return false;
        const std::string tag = all.substr(at, close - at);
        words.push_back({page, AttributeOf(tag, "xMin"), AttributeOf(tag, "yMin"),
                         AttributeOf(tag, "xMax"), AttributeOf(tag, "yMax"),
                         all.substr(close + 1, end - close - 1)});
    }
    return true;
}

struct SheetPaper {
    const char* name;
    QPageSize::PageSizeId size;
};
constexpr SheetPaper kSheetPapers[] = {{"A4", QPageSize::A4}, {"Letter", QPageSize::Letter}};

class SheetPrinting : public ProgramTest {
protected:
    SheetPrinting() : ProgramTest("qzn60-questionnaire-print-qt") {}

    // Assess > Weights on the overall goal with the method; the window, or null.
    template <class Window> CMavQZNView* Weights(std::u16string_view method, bool asks = false) {
        // Leaving an assessed method for the rank order asks whether to give up what it holds.
        if (asks) WhenModalShown(u"Confirm", [] { AnswerModal(IDOK); });
        return AssessOverallWeights<Window>(method, 1100, 750);
    }
    // Assess > Common Units on the measure with the method; the window, or null.
    template <class Window> CMavQZNView* Utilities(measure& m, std::u16string_view method) {
        return Framed(AssessUtility<Window>(m, method), 1100, 750);
    }

    CMavQZNView* EvaluationSheet() {
        frame().lastView = nullptr;
        EXPECT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Assess"), u" E&valuation Form"));
        return WaitForView<EvaluationForm>();
    }
    // Assess > Questionnaire on the window; the sheet, or null.
    CMavQZNView* QuestionnaireOf(CMavQZNView& source) {
        frame().lastView = nullptr;
        source.GetParentFrame()->ActivateFrame();
        Settle();
        EXPECT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Assess"), u"&Questionnaire"));
        return WaitForView<QuestionnaireWin>();
    }
    void Close(CView* view) {
        if (!view) return;
        view->GetParentFrame()->SendMessage(WM_CLOSE);
        Settle();
    }

    // File > Print of the active sheet into a PDF on the paper; then every page, as poppler
    // draws it, against the printable area.
    void PrintAndJudge(CMavQZNView& sheet, const std::string& name, const SheetPaper& paper) {
        SCOPED_TRACE(name + " on " + paper.name);
        QPrinter& settings = *platform::qt::ProgramPrinter();
        settings.setPageLayout(
            QPageLayout(QPageSize(paper.size), QPageLayout::Portrait,
                        QMarginsF(kSheetMarginMm, kSheetMarginMm, kSheetMarginMm, kSheetMarginMm),
                        QPageLayout::Millimeter));
        const QRect printable = settings.pageLayout().paintRectPoints();
        const QRect whole = settings.pageLayout().fullRectPoints();
        const fs::path pdf = folder / (name + "-" + paper.name + ".pdf");
        {
            platform::ScriptedResponder user{platform::testing::FailTest()};
            platform::ServiceScope answering{{.dialogs = &user}};
            user.AnswerPrintDialog(
                [&](platform::PrintDialogRequest& r) { r.outputFile = pdf.u16string(); });
            ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&File"), u"&Print...\tCtrl+P"));
            Settle();
            ASSERT_TRUE(user.Done()) << "no print dialog";
        }
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(pdf); })) << "nothing printed";
        // Kept for a person to look at when a folder for pictures is named.
        if (const char* keep = std::getenv("QZN_SCREENSHOT_DIR"))
            fs::copy_file(pdf, fs::path(keep) / pdf.filename(),
                          fs::copy_options::overwrite_existing);
        const int pages = PdfPageCount(pdf, folder);
        ASSERT_GE(pages, 1) << pdf;
        lastPages = pages;
        std::vector<PageInk> inks;
        for (int p = 1; p <= pages; ++p) {
            const fs::path png = folder / (name + "-" + paper.name + "-" + std::to_string(p));
            const std::string command = "timeout 60 pdftoppm -r " + std::to_string(kSheetDpi) +
                                        " -f " + std::to_string(p) + " -l " + std::to_string(p) +
                                        " -singlefile -png '" + pdf.string() + "' '" +
                                        png.string() + "'";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
            const platform::Image drawn = LoadPicture(png.string() + ".png");
            ASSERT_NEAR(drawn.width, whole.width(), 1) << "the paper";
            ASSERT_NEAR(drawn.height, whole.height(), 1) << "the paper";
            inks.push_back(SheetInkOf(drawn));
        }
        std::ostringstream all;
        for (std::size_t i = 0; i < inks.size(); ++i)
            all << " page " << i + 1 << ": " << DescribeInk(inks[i]) << ";";
        all << " printable " << printable.left() << "," << printable.top() << " - "
            << printable.right() + 1 << "," << printable.bottom() + 1;
        const std::string seen = all.str();
        int inked = 0;
        for (const PageInk& ink : inks) {
            inked += ink.height();
            if (!ink.any()) continue;
            EXPECT_GE(ink.left, printable.left() - kSheetEdgeInk) << "off the page's left;" << seen;
            EXPECT_GE(ink.top, printable.top() - kSheetEdgeInk) << "above the page;" << seen;
            EXPECT_LE(ink.right, printable.right() + 1 + kSheetEdgeInk) << "off the right;" << seen;
            EXPECT_LE(ink.bottom, printable.bottom() + 1 + kSheetEdgeInk)
                << "off the foot;" << seen;
        }
        // Every printed word whole on the paper: the glyphs as the PDF sets them, not the widths
        // the screen measured, against the printable area's own edges (not a pixel's).
        std::vector<PrintedWord> words;
        ASSERT_TRUE(PrintedWords(pdf, folder, words)) << "pdftotext cannot read " << pdf;
        EXPECT_FALSE(words.empty()) << "no text printed";
        const QRectF area = settings.pageLayout().paintRect(QPageLayout::Point);
        std::ostringstream beyond;
        for (const PrintedWord& w : words)
            if (w.xMax > area.right() + kWordFuzz || w.xMin < area.left() - kWordFuzz ||
                w.yMax > area.bottom() + kWordFuzz || w.yMin < area.top() - kWordFuzz)
                beyond << " \"" << w.text << "\" on page " << w.page << " from " << w.xMin
                       << "," << w.yMin << " to " << w.xMax << "," << w.yMax << ";";
        EXPECT_EQ(beyond.str(), "") << "printed past the printable area, " << area.left() << ","
                                    << area.top() << " to " << area.right() << ","
                                    << area.bottom() << " pt";
        if (pages > 1) {
            for (const PageInk& ink : inks)
                EXPECT_GE(ink.height(), kSheetSliver * printable.height())
                    << "a page of a sliver;" << seen;
            // Breaks between rows may leave a little of a page empty, never a page's worth.
            EXPECT_GT(inked, 0.9 * (pages - 1) * printable.height())
                << "fits on fewer pages;" << seen;
        }
        // Printed at the view's size where that fits the page, smaller only as much as needed.
        sheet.picture->FindBounds();
        const double wide = (sheet.picture->Right() - std::min(sheet.picture->Left(), 0)) * 100.0 /
                            sheet.zoomX * kSheetDpi / 100;
        const int widest = std::max_element(inks.begin(), inks.end(), [](auto& a, auto& b) {
                               return a.width() < b.width();
                           })->width();
        EXPECT_GE(widest, 0.7 * std::min<double>(wide, printable.width()))
            << "made smaller than the page needs;" << seen;
    }

    // More measures under the overall goal, as Edit > Add Measure makes them.
    void AddMeasures(int count) {
        analysis& a = *theAnalysis;
        for (int k = 0; k < count; ++k) {
            measure* m = makemeasure(a.nummeas(), &a, a.g(0));
            a.addmeas(m);
            m->setname(base::format(u"Criterion %d", k + 1).c_str());
            m->setunits(u"points");
            m->initAlts();
        }
        frame().AnalysisChanged(18, nullptr);
        frame().AnalysisChanged(4, nullptr);
        Settle();
    }

    // File > Print Preview: the number of pages it shows; -1 when it shows none.
    int PreviewedPages() {
        return LookAtPreview<int>([] { return PreviewPageCount(); }).value_or(-1);
    }

    int lastPages = 0;

    void PrintBothPapers(CMavQZNView* sheet, const std::string& name) {
        ASSERT_NE(sheet, nullptr) << name << ": " << base::toUtf8(ModalText());
        for (const SheetPaper& paper : kSheetPapers)
            PrintAndJudge(*sheet, name, paper);
    }

    // The questionnaire of the window, printed; both closed afterwards. The preview shows the
    // pages the last paper printed.
    void PrintQuestionnaireOf(CMavQZNView* source, const std::string& name) {
        ASSERT_NE(source, nullptr) << name << ": " << base::toUtf8(ModalText());
        CMavQZNView* sheet = QuestionnaireOf(*source);
        PrintBothPapers(sheet, name);
        EXPECT_EQ(PreviewedPages(), lastPages) << name << " previewed";
        Close(sheet);
        Close(source);
    }
};

class QuestionnairePrint : public SheetPrinting,
                           public ::testing::WithParamInterface<std::string> {};

TEST_P(QuestionnairePrint, EveryKindPrintsWholeInsideThePage) {
    StartWithCopyOf(GetParam().c_str());
    const std::string example = fs::path(GetParam()).stem().string();
    PrintQuestionnaireOf(Weights<QZSmart>(u"Smart Method (swing weights)"), example + "-smart");
    PrintQuestionnaireOf(Weights<SmarterAss>(u"Smarter Method (rank order centroid)", true),
                         example + "-smarter");
    PrintQuestionnaireOf(Weights<DirectAssWin>(u"Direct Entry (additive)"), example + "-direct");
    PrintQuestionnaireOf(Weights<BBAssess>(u"Balance Beam"), example + "-balance");
    PrintQuestionnaireOf(Weights<AHPSpread>(u"Analytic Hierarchy Process (AHP)"), example + "-ahp");
    if (measure* numeric = FirstMeasure(false)) {
        PrintQuestionnaireOf(Utilities<SUFAssess>(*numeric, u"SUF"), example + "-suf");
        PrintQuestionnaireOf(Utilities<DirectSUFAssess>(*numeric, u"Direct Assessment"),
                             example + "-direct-suf");
    }
    if (measure* labelled = FirstMeasure(true))
        PrintQuestionnaireOf(Utilities<AHPSpread>(*labelled, u"Analytic Hierarchy Process"),
                             example + "-ahp-labels");
    CMavQZNView* form = EvaluationSheet();
    PrintBothPapers(form, example + "-form");
    Close(form);
}

// Fourteen measures give a pairwise form of 91 rows, some pages long: it breaks between rows,
// and so does the longer evaluation form.
TEST_F(SheetPrinting, ALongSheetTakesThePagesItNeeds) {
    StartWithCopyOf("car-purchase.qzn");
    AddMeasures(10);
    PrintQuestionnaireOf(Weights<AHPSpread>(u"Analytic Hierarchy Process (AHP)"), "long-ahp");
    CMavQZNView* form = EvaluationSheet();
    PrintBothPapers(form, "long-form");
    Close(form);
}

// Every example the program ships, so that a new one is printed too.
std::vector<std::string> Examples() {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(QZN_EXAMPLES_DIR))
        if (e.path().extension() == ".qzn") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Examples, QuestionnairePrint, ::testing::ValuesIn(Examples()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = fs::path(info.param).stem().string();
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
