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
#include "app/shell/CQzn60Doc.h"
#include "app/tests/qt/ProgramTest.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;
using namespace programtest;

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Answers the message box with the text once it shows (tried every 20 ms for ten seconds);
// asked tells whether it did.
void AnswerWhenAsked(std::u16string text, int answer, std::shared_ptr<bool> asked,
                     int triesLeft = 500) {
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
                CWnd& options = *sheet.GetPage(0);
                Click(*options.GetDlgItem(1110)); // A new analysis
                ChooseRow(*options.GetDlgItem(1108), 1); // Tab Delimited
                ASSERT_TRUE(PressButton(sheet, u"&Next >"));
                CWnd& filePage = *sheet.GetPage(1);
                {
                    FileDialogAnswer pick(table, true);
                    Click(*filePage.GetDlgItem(117)); // Browse...
                    ASSERT_TRUE(pick.Wait()) << "no Open dialog";
                }
                for (int answer : answers) {
                    auto asked = std::make_shared<bool>(false);
                    AnswerWhenAsked(question, answer, asked);
                    ASSERT_TRUE(PressButton(sheet, u"Finish"));
                    ASSERT_TRUE(WaitUntil([&] { return *asked; })) << "no save question";
                    if (answer == IDCANCEL) {
                        EXPECT_EQ(sheet.GetActiveIndex(), 1) << "Cancel stays on the file";
                        EXPECT_EQ(std::u16string(theAnalysis->a(0)->name()), u"Renamed by the user");
                        EXPECT_TRUE(theCurrentDoc->IsModified());
                        EXPECT_EQ(theCurrentDoc->GetPathName(), base::fromUtf8(copy.string()));
                    }
                }
                reported = sheet.GetActiveIndex() == 4;
                EXPECT_TRUE(PressButton(sheet, reported ? u"Done" : u"Cancel"));
            },
            &shown);
        EXPECT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&File"), u"&Import..."));
        EXPECT_TRUE(WaitUntil([&] { return shown; }, 20000)) << "the wizard did not show";
        Settle();
        return reported;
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
            FileDialogAnswer saveAs(named, false);
            ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&File"), u"&Save\tCtrl+S"));
            ASSERT_TRUE(saveAs.Wait()) << "Save did not ask for a name";
        }
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(named); })) << "not saved";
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
