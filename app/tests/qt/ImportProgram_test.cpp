// File > Import > A new analysis, used as a new user would, with the program's real file
// dialogs: with changes open it first asks whether to save them (Cancel leaves everything as it
// was), and the imported analysis is untitled, so that the next Save asks for a name instead of
// writing the imported data over the file the user had open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/io/ImportSheet.h"
#include "app/resources/ImportExportDialogIds.h"
#include "app/shell/CQzn60Doc.h"
#include "app/tests/qt/ProgramTest.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "platform/qt/DialogLayout.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;
using namespace programtest;

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Answers the message box with the text once it shows (tried every 20 ms for half a minute);
// asked tells whether it did.
void AnswerWhenAsked(std::u16string text, int answer, std::shared_ptr<bool> asked,
                     int triesLeft = 1500) {
    platform::qt::RunLater(
        [text, answer, asked, triesLeft] {
            if (*asked) return;
            if (ModalText() == text) {
                *asked = true;
                AnswerModal(answer);
            } else if (triesLeft > 0) {
                AnswerWhenAsked(text, answer, asked, triesLeft - 1);
            }
        },
        20);
}

class ImportProgram : public ProgramTest {
protected:
    ImportProgram() : ProgramTest("qzn60-import-qt") {
        std::ofstream(table, std::ios::binary)
            << "ALTERNATIVE LEVELS\r\nNAME\tNUMBER\r\nNAME\tCost\r\nTruck\t12\r\nVan\t9\r\n";
    }

    // A change of the user's to the open analysis, unsaved.
    void Change() {
        theAnalysis->a(0)->setname(u"Renamed by the user");
        frame().AnalysisChanged(3, nullptr);
        ASSERT_TRUE(theCurrentDoc->IsModified());
    }

    // File > Import..., "A new analysis " from the tab-delimited table chosen with Browse...;
    // Finish is pressed once for each answer to the save question (which must come each
    // time). Whether the results page showed.
    bool ImportTable(const std::vector<int>& answers) {
        bool shown = false, reported = false;
        WhenModal<ImportSheet>(
            [&](ImportSheet& sheet) {
                // A step that fails still ends with the sheet closed, so that nothing waits.
                const bool stepped = ImportSteps(sheet, answers);
                const bool atResults = sheet.GetActiveIndex() == 4;
                reported = stepped && atResults;
                EXPECT_TRUE(PressButton(sheet, atResults ? u"Done" : u"Cancel"));
            },
            &shown);
        EXPECT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&File"), u"&Import..."));
        EXPECT_TRUE(WaitUntil([&] { return shown; }, 20000)) << "the wizard did not show";
        Settle();
        return reported;
    }

    // The wizard's steps up to the results page; whether it showed.
    bool ImportSteps(ImportSheet& sheet, const std::vector<int>& answers) {
        CWnd& options = *sheet.GetPage(0);
        ExpectTheFormatsHoldStill(options);
        Click(*options.GetDlgItem(1110));        // A new analysis
        ChooseRow(*options.GetDlgItem(1108), 1); // Tab Delimited
        if (!PressButton(sheet, u"&Next >")) return false;
        CWnd& filePage = *sheet.GetPage(1);
        {
            FileDialogAnswer pick(table, true, 30000);
            Click(*filePage.GetDlgItem(117)); // Browse...
            if (!pick.Wait()) {
                ADD_FAILURE() << "no Open dialog";
                return false;
            }
        }
        for (int answer : answers) {
            auto asked = std::make_shared<bool>(false);
            AnswerWhenAsked(question, answer, asked);
            if (!PressButton(sheet, u"Finish") || !WaitUntil([&] { return *asked; }, 30000)) {
                ADD_FAILURE() << "no save question";
                return false;
            }
            if (answer == IDCANCEL) {
                EXPECT_EQ(sheet.GetActiveIndex(), 1) << "Cancel stays on the file";
                EXPECT_EQ(std::u16string(theAnalysis->a(0)->name()), u"Renamed by the user");
                EXPECT_TRUE(theCurrentDoc->IsModified());
                EXPECT_EQ(theCurrentDoc->GetPathName(), base::fromUtf8(copy.string()));
            }
        }
        return true;
    }

    // Each mode shows its description, whole, and the list of formats under it stays where it
    // was: a click aimed at a format lands on it whichever mode was chosen first.
    void ExpectTheFormatsHoldStill(CWnd& options) {
        CWnd& formats = *options.GetDlgItem(IDC_IMPORT_FORMATS);
        const CRect first = ShownScreenRect(formats);
        for (int mode : QZImportDlg::kModeButtons) {
            Click(*options.GetDlgItem(mode));
            Settle();
            const std::u16string description = options.GetDlgItemText(IDC_IMPORT_DESCRIPTION);
            const CRect now = ShownScreenRect(formats);
            EXPECT_TRUE(now == first) << "the formats went to rows " << now.top << "-" << now.bottom
                                      << " from " << first.top << "-" << first.bottom << " for \""
                                      << base::toUtf8(description) << "\"";
            EXPECT_TRUE(platform::qt::ClippedTexts(options).empty())
                << "cut on \"" << base::toUtf8(description) << "\"";
        }
    }

    // The imported analysis holds the table and is nobody's file: Save asks for a name.
    void ExpectUntitledImport() {
        ASSERT_EQ(theAnalysis->numalts(), 2);
        EXPECT_EQ(std::u16string(theAnalysis->a(0)->name()), u"Truck");
        EXPECT_EQ(theCurrentDoc->GetPathName(), u"");
        EXPECT_EQ(theCurrentDoc->GetTitle().rfind(u"Untitled", 0), 0u)
            << base::toUtf8(theCurrentDoc->GetTitle());
        EXPECT_TRUE(theCurrentDoc->IsModified());
        const fs::path named = folder / "imported.qzn";
        {
            FileDialogAnswer saveAs(named, false, 30000);
            ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&File"), u"&Save\tCtrl+S"));
            ASSERT_TRUE(saveAs.Wait()) << "Save did not ask for a name";
        }
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(named); }, 30000)) << "not saved";
        EXPECT_EQ(theCurrentDoc->GetPathName(), base::fromUtf8(named.string()));
        analysis reread;
        ASSERT_TRUE(reread.readqz(base::fromUtf8(named.string()).c_str()));
        EXPECT_EQ(reread.numalts(), 2);
    }

    const fs::path table = folder / "fleet.tab";
    fs::path copy;
    std::u16string question;
};

// Cancel keeps everything; No then imports, and the changes and the file stay as they were.
TEST_F(ImportProgram, CancelKeepsTheAnalysisAndNoLeavesItsFileAlone) {
    copy = StartWithCopyOf("site-selection.qzn");
    if (HasFatalFailure()) return;
    question = u"Save changes to site-selection.qzn?";
    const std::string before = Bytes(copy);
    Change();
    ASSERT_TRUE(ImportTable({IDCANCEL, IDNO}));
    ExpectUntitledImport();
    EXPECT_TRUE(Bytes(copy) == before) << "the original file was written";
}

// Yes saves the changes into the file first; the file then keeps them, not the import.
TEST_F(ImportProgram, YesSavesTheChangesBeforeTheImport) {
    copy = StartWithCopyOf("site-selection.qzn");
    if (HasFatalFailure()) return;
    question = u"Save changes to site-selection.qzn?";
    Change();
    ASSERT_TRUE(ImportTable({IDYES}));
    analysis saved;
    ASSERT_TRUE(saved.readqz(base::fromUtf8(copy.string()).c_str()));
    EXPECT_EQ(std::u16string(saved.a(0)->name()), u"Renamed by the user");
    const std::string kept = Bytes(copy);
    ExpectUntitledImport();
    EXPECT_TRUE(Bytes(copy) == kept) << "the import was written over the file";
}

} // namespace
