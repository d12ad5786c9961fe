// The real program on the Qt backend, offscreen, used as a new user would: an example analysis
// exported through File > Export... as tab-delimited measure levels and read back through
// File > Import... as a new analysis, with a picture of the wizard's results page; the car
// purchase's calculating workbook computed by LibreOffice, and its weights exported to a
// workbook and imported into a copy of their preference set.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/io/ImportSheet.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/tests/qt/ProgramTest.h"
#include "app/shell/CSplashWnd.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/io/LibreOfficeSupport.h"
#include "model/core/goal.h"
#include "model/prefs/muf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CWinApp.h"
#include "base/format.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"
#include "platform/core/CDialog.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"
#include "platform/tests/QtTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;
using namespace programtest;

// Answers the message boxes that show, in order, each whose text begins with its text, and
// keeps the texts asked (tried every 20 ms for ten seconds).
void AnswerModals(std::vector<std::pair<std::u16string, int>> answers,
                  std::vector<std::u16string>* asked, int triesLeft = 500) {
    platform::qt::RunLater(
        [answers, asked, triesLeft]() mutable {
            if (answers.empty()) return;
            std::u16string text = ModalText();
            if (!text.empty() && text.rfind(answers.front().first, 0) == 0) {
                asked->push_back(text);
                AnswerModal(answers.front().second);
                answers.erase(answers.begin());
            }
            if (!answers.empty() && triesLeft > 0) AnswerModals(answers, asked, triesLeft - 1);
        },
        20);
}

class ImportExportProgram : public ProgramTest {
protected:
    ImportExportProgram() : ProgramTest("qzn60-io-qt") {}
    // Every alternative's name and its level on every measure and category (the categories
    // come back as measures of their own).
    static std::vector<std::u16string> Table() {
        std::vector<std::u16string> rows;
        qznanalysis& a = *theAnalysis;
        for (int i = 0; i < a.numalts(); ++i) {
            std::u16string row = a.a(i)->name();
            auto add = [&](namedclass* column) {
                char16_t* text = a.a(i)->strlev(column);
                row += u"|" + std::u16string(text ? text : u"");
                dllfree(text);
            };
            for (int k = 0; k < a.nummeas(); ++k) {
                add(a.m(k));
                for (int c = 0; c < a.m(k)->numcats(); ++c)
                    add(a.m(k)->categories.c(c));
            }
            rows.push_back(row);
        }
        return rows;
    }

    // File > Export... of the kind (its button) as an Excel workbook into the file.
    void ExportToExcel(int kindButton, const fs::path& file) { Export(kindButton, 0, file); }
};

TEST_F(ImportExportProgram, SitesGoOutAsTabTextAndComeBackAsANewAnalysis) {
    Start();
    OpenExample("site-selection.qzn");
    if (HasFatalFailure()) return;
    const std::vector<std::u16string> before = Table();
    const fs::path file = folder / "sites.tab";

    bool exported = false;
    WhenModal<CDialog>(
        [](CDialog& options) {
            Click(*options.GetDlgItem(1110)); // Measure Levels
            ChooseRow(*options.GetDlgItem(1108), 1);
            EXPECT_EQ(ShownItems(*options.GetDlgItem(1108)).size(), 3u);
            EXPECT_TRUE(PressButton(options, u"OK"));
        },
        &exported);
    {
        FileDialogAnswer save(file, false);
        ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&File"), u"&Export..."));
        ASSERT_TRUE(save.Wait()) << "no Save As dialog";
    }
    ASSERT_TRUE(exported);
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(file); })) << "nothing exported";

    bool imported = false;
    std::u16string report;
    const fs::path picture = folder / "results.png";
    WhenModal<ImportSheet>(
        [&](ImportSheet& sheet) {
            CWnd& options = *sheet.GetPage(0);
            Click(*options.GetDlgItem(1110)); // "A new analysis "
            ChooseRow(*options.GetDlgItem(1108), 1); // Tab Delimited
            ASSERT_TRUE(PressButton(sheet, u"&Next >"));
            CWnd& filePage = *sheet.GetPage(1);
            {
                FileDialogAnswer pick(file, true);
                Click(*filePage.GetDlgItem(117)); // Browse...
                ASSERT_TRUE(pick.Wait()) << "no Open dialog";
            }
            EXPECT_EQ(ShownText(*filePage.GetDlgItem(1109)), base::fromUtf8(file.string()));
            ASSERT_TRUE(PressButton(sheet, u"Finish"));
            ASSERT_EQ(sheet.GetActiveIndex(), 4);
            report = ShownText(*sheet.GetPage(4)->GetDlgItem(5018));
            EXPECT_TRUE(platform::qt::SaveScreenshot(sheet, picture));
            EXPECT_TRUE(PressButton(sheet, u"Done"));
        },
        &imported);
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&File"), u"&Import..."));
    ASSERT_TRUE(WaitUntil([&] { return imported; }, 20000)) << "the wizard did not show";
    Settle();
    EXPECT_NE(report.find(u"Create QZN file"), std::u16string::npos) << base::toUtf8(report);
    EXPECT_NE(report.find(base::format(u"%d", int(before.size()))), std::u16string::npos);
    EXPECT_EQ(Table(), before);
    EXPECT_TRUE(fs::exists(picture));
    if (const char* keep = std::getenv("QZN_IO_SCREENSHOT")) fs::copy_file(picture, keep,
                                                                           fs::copy_options::overwrite_existing);
}

// The calculating workbook of the car purchase, opened by LibreOffice, gives the overall
// utility the program gives the same levels; the weights go out to a workbook and come back
// into a copy of their preference set.
TEST_F(ImportExportProgram, CarPurchaseWorkbooksComputeAndCarryWeights) {
    if (!iotest::HaveLibreOffice()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    Start();
    OpenExample("car-purchase.qzn");
    if (HasFatalFailure()) return;
    const fs::path calc = folder / "car.xlsx";
    ExportToExcel(1109, calc); // Working Utility Function
    qznanalysis& a = *theAnalysis;
    std::unique_ptr<alter> defaults(makealter(a.numalts(), &a));
    const double program = du(a.g(0)->u(defaults.get(), nullptr, nullptr), &a, false);
    defaults.reset();
    ASSERT_EQ(iotest::Convert(folder, {calc}, iotest::kCsvExport), "");
    iotest::Csv csv = iotest::ReadCsv(folder / "car.csv");
    std::string overall = "Utility for " + base::toUtf8(a.g(0)->name());
    EXPECT_NEAR(iotest::Beside(csv, overall), program, 1e-9);

    const fs::path weights = folder / "weights.xlsx";
    ExportToExcel(1106, weights);
    tradeset* original = a.curtrades();
    const int sets = a.numtradesets();
    // Weights by member: the imported MUF lists its members in the hierarchy's order.
    std::map<std::u16string, double> exported;
    for (int i = 0; i < original->mufs.mu(0)->members.GetItemsInContainer(); ++i)
        exported[original->mufs.mu(0)->members.mem(i)->name()] = original->mufs.mu(0)->weights.d(i);
    const std::u16string question =
        std::u16string(original->name()) + u" preference already exists. Replace existing weights?";
    bool imported = false;
    std::vector<std::u16string> asked;
    std::u16string report;
    const fs::path picture = folder / "weights-results.png";
    WhenModal<ImportSheet>(
        [&](ImportSheet& sheet) {
            CWnd& options = *sheet.GetPage(0);
            Click(*options.GetDlgItem(1107)); // Weights
            ChooseRow(*options.GetDlgItem(1108), 0);
            ASSERT_TRUE(PressButton(sheet, u"&Next >"));
            sheet.GetPage(1)->SetDlgItemText(1109, base::fromUtf8(weights.string()));
            AnswerModals({{question, IDNO}, {u"Weights will be imported to ", IDOK}}, &asked);
            ASSERT_TRUE(PressButton(sheet, u"Finish"));
            ASSERT_EQ(sheet.GetActiveIndex(), 4);
            report = ShownText(*sheet.GetPage(4)->GetDlgItem(5018));
            EXPECT_TRUE(platform::qt::SaveScreenshot(sheet, picture));
            EXPECT_TRUE(PressButton(sheet, u"Done"));
        },
        &imported);
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&File"), u"&Import..."));
    ASSERT_TRUE(WaitUntil([&] { return imported; }, 20000)) << "the wizard did not show";
    Settle();
    EXPECT_NE(report.find(u"weights read"), std::u16string::npos) << base::toUtf8(report);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], u"Weights will be imported to " + std::u16string(a.tset(sets)->name()) +
                            u" preference set");
    ASSERT_EQ(a.numtradesets(), sets + 1);
    muf* copied = a.tset(sets)->mufs.mu(0);
    ASSERT_EQ(copied->members.GetItemsInContainer(), int(exported.size()));
    for (int i = 0; i < int(exported.size()); ++i)
        EXPECT_NEAR(copied->weights.d(i), exported[copied->members.mem(i)->name()], 1e-12);
    if (const char* keep = std::getenv("QZN_IO_SCREENSHOT2"))
        fs::copy_file(picture, keep, fs::copy_options::overwrite_existing);
}

} // namespace
