// The print preview of the real program on the Qt backend shows the page as it prints: a graphic
// window (the ranking) and a text window (the assessment summary) of the supplier choice,
// previewed and printed into a PDF file, with the page's margins as they come and with none;
// the preview's page and the PDF's page, rendered by poppler at the same resolution, hold their
// drawing in the same place to a millimetre.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <QtGui/QPageLayout>
#include <QtPrintSupport/QPrinter>

#include "app/results/AssessmentSummary.h"
#include "app/results/CQZRankWin.h"
#include "app/tests/qt/PageInk.h"
#include "app/tests/qt/ProgramTest.h"
#include "platform/core/ScriptedResponder.h"
#include "platform/core/Services.h"
#include "platform/qt/QtPrinterHost.h"
#include "platform/qt/QtTesting.h"
#include "platform/tests/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;
using namespace programtest;

constexpr int kDotsPerInch = 150;
constexpr double kMillimetre = kDotsPerInch / 25.4;

using pageink::InkedBox;

std::string Describe(const CRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

class PreviewProgram : public ProgramTest {
protected:
    PreviewProgram() : ProgramTest("qzn60-preview-qt") {}

    // File > Print Preview: the first page as the preview shows it; an empty picture when it
    // shows none.
    platform::Image Previewed() {
        return LookAtPreview<platform::Image>([] { return PreviewPagePicture(1, kDotsPerInch); })
            .value_or(platform::Image{});
    }
    // File > Print into a PDF file: its first page as poppler draws it.
    platform::Image Printed(const std::string& name) {
        platform::ScriptedResponder user{platform::testing::FailTest()};
        platform::ServiceScope answering{{.dialogs = &user}};
        const fs::path pdf = folder / (name + ".pdf");
        user.AnswerPrintDialog(
            [&](platform::PrintDialogRequest& r) { r.outputFile = pdf.u16string(); });
        EXPECT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&File"), u"&Print...\tCtrl+P"));
        Settle();
        EXPECT_TRUE(user.Done());
        const fs::path png = folder / name;
        const std::string command = "timeout 60 pdftoppm -r " + std::to_string(kDotsPerInch) +
                                    " -f 1 -l 1 -singlefile -png '" + pdf.string() + "' '" +
                                    png.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return LoadPicture(png.string() + ".png");
    }
    // The window's first page, previewed and printed, with the margins given (in millimetres,
    // negative for those the printer comes with).
    void Compare(const char* what, double margins) {
        SCOPED_TRACE(std::string(what) + ", margins " + std::to_string(margins));
        QPrinter& printer = *platform::qt::ProgramPrinter();
        if (margins >= 0)
            printer.setPageMargins(QMarginsF(margins, margins, margins, margins),
                                   QPageLayout::Millimeter);
        const platform::Image shown = Previewed();
        const platform::Image printed = Printed(std::string(what) + std::to_string(int(margins)));
        ASSERT_GT(shown.width, 0);
        ASSERT_EQ(std::abs(shown.width - printed.width) <= 1 &&
                      std::abs(shown.height - printed.height) <= 1,
                  true)
            << "the same paper: " << shown.width << "x" << shown.height << " and " << printed.width
            << "x" << printed.height;
        const CRect a = InkedBox(shown), b = InkedBox(printed);
        ASSERT_FALSE(b.IsRectEmpty()) << "nothing printed";
        const std::string both = "preview " + Describe(a) + ", PDF " + Describe(b);
        EXPECT_LE(std::abs(a.left - b.left), kMillimetre) << both;
        EXPECT_LE(std::abs(a.top - b.top), kMillimetre) << both;
        EXPECT_LE(std::abs(a.right - b.right), kMillimetre) << both;
        EXPECT_LE(std::abs(a.bottom - b.bottom), kMillimetre) << both;
    }
};

TEST_F(PreviewProgram, ThePreviewShowsTheDrawingWhereThePdfHasIt) {
    StartWithCopyOf("supplier-choice.qzn");
    // Ranking Results on the overall goal, as the dialog comes.
    WhenModalShown([] {
        if (CWnd* options = ModalWindow()) PressButton(*options, u"OK");
    });
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"Re&sults"), u"Ra&nking Results"));
    ASSERT_NE(WaitForView<CQZRankWin>(), nullptr);
    Compare("ranking", -1);
    Compare("ranking", 0);

    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Review"), u"&Assessment Summary"));
    ASSERT_NE(WaitForView<AssessmentSummary>(), nullptr);
    Compare("summary", 0);
    Compare("summary", 20);
}

} // namespace
