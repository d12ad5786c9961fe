// File Export and the File Import wizard, driven by a scripted user through the program's
// commands.
#include <gtest/gtest.h>

#include "app/io/ExportFormats.h"
#include "app/io/ImportSheet.h"
#include "app/io/QZTab.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CQzn60Doc.h"
#include "app/tests/io/IoTestSupport.h"
#include "app/tests/shell/ShellTestSupport.h"
#include "model/prefs/muf.h"
#include "platform/core/CEdit.h"
#include "platform/core/CListBox.h"
#include "platform/core/CRichEditCtrl.h"

namespace {

using namespace iotest;

class FileCommandsTest : public shelltest::ShellTest {
protected:
    FileCommandsTest() {
        Start();
        BuildRiskCost(a());
        a().fullpath = base::fromUtf8((configDir / "sites.QZN").string());
        a().filename = u"sites.QZN";
    }
    qznanalysis& a() { return *theAnalysis; }
    void Command(int id) { frame().SendMessage(WM_COMMAND, id); }
    static CListBox& List(CWnd& w, int id) { return *w.GetDlgItemAs<CListBox>(id); }
    static std::vector<std::u16string> Rows(CListBox& list) {
        std::vector<std::u16string> rows;
        for (int i = 0; i < list.GetCount(); ++i)
            rows.push_back(list.GetText(i));
        return rows;
    }
    // Exports the measure levels as tab-delimited text to the file.
    void ExportLevels(const std::u16string& path) {
        user.RunDialog(IDD_EXPORT_OPTIONS, [](CDialog& d) {
                List(d, 1108).SetCurSel(1);
                d.ClickButton(IDOK);
            })
            .ChooseFile(path);
        Command(ID_FILE_EXPORT);
    }
    // The wizard's first two pages: the mode's button, the format row and the file.
    static void ChooseModeAndFile(CPropertySheet& s, int modeButton, int formatRow,
                                  const std::u16string& path) {
        auto* options = static_cast<CDialog*>(s.GetPage(0));
        options->ClickButton(modeButton);
        List(*options, 1108).SetCurSel(formatRow);
        s.PressButton(PSBTN_NEXT);
        s.GetPage(1)->SetDlgItemText(1109, path);
    }
    static std::u16string Report(CPropertySheet& s) {
        return s.GetPage(4)->GetDlgItemText(5018);
    }
    const std::u16string file = base::fromUtf8((configDir / "levels.tab").string());
};

TEST_F(FileCommandsTest, ExportOffersTextFormatsOnlyForMatrices) {
    user.RunDialog(IDD_EXPORT_OPTIONS, [](CDialog& d) {
        CListBox& formats = List(d, 1108);
        EXPECT_EQ(Rows(formats), (std::vector<std::u16string>{u"Excel Spreadsheet",
                                                              u"Tab Delimited", u"Comma Delimited"}));
        formats.SetCurSel(1);
        d.ClickButton(1111); // Structure
        EXPECT_EQ(Rows(formats), std::vector<std::u16string>{u"Excel Spreadsheet"});
        d.ClickButton(1104); // Utilities
        EXPECT_EQ(formats.GetCount(), 3);
        EXPECT_EQ(formats.GetCurSel(), 0);
        d.ClickButton(IDCANCEL);
    });
    Command(ID_FILE_EXPORT);
    EXPECT_TRUE(user.Done());
}

// The export writes the file, and the analysis keeps its own path and title.
TEST_F(FileCommandsTest, ExportWritesTheFileAndKeepsTheAnalysisPath) {
    ExportLevels(file);
    EXPECT_EQ(ExportFormatCode, io::kTabFormat);
    EXPECT_EQ(ExportKind, 0);
    EXPECT_EQ(ReadBytes(configDir / "levels.tab").substr(0, 20), "ALTERNATIVE LEVELS\r\n");
    EXPECT_EQ(a().fullpath, base::fromUtf8((configDir / "sites.QZN").string()));
    EXPECT_EQ(a().filename, u"sites.QZN");
    EXPECT_EQ(a().datafile, a().fullpath);
}

// Weights exported to a workbook and imported again into a copy of their set: two weights
// and the category's multiplier are read, and the copy has the weights exported.
TEST_F(FileCommandsTest, WeightsTravelThroughAWorkbookIntoACopiedSet) {
    const std::u16string book = base::fromUtf8((configDir / "weights.xlsx").string());
    user.RunDialog(IDD_EXPORT_OPTIONS, [](CDialog& d) {
            d.ClickButton(1106); // Weights: Excel only
            d.ClickButton(IDOK);
        })
        .ChooseFile(book);
    Command(ID_FILE_EXPORT);
    ASSERT_TRUE(user.Done());
    tradeset* original = a().curtrades();
    const int sets = a().numtradesets();
    muf* before = original->mufs.mu(0);
    std::vector<double> exported;
    for (int i = 0; i < before->members.GetItemsInContainer(); ++i)
        exported.push_back(before->weights.d(i));
    user.RunSheet(u"Import data into Corvane", [&](CPropertySheet& s) {
            ChooseModeAndFile(s, 1107, 0, book); // Weights
            s.PressButton(PSBTN_FINISH);
            EXPECT_EQ(s.GetActiveIndex(), 4);
            EXPECT_NE(Report(s).find(u"3 weights read"), std::u16string::npos) << base::toUtf8(Report(s));
            s.PressButton(PSBTN_FINISH);
        })
        .ExpectMessageBox(std::u16string(original->name()) +
                              u" preference already exists. Replace existing weights?",
                          IDNO)
        .AnswerMessageBox(IDOK);
    Command(ID_FILE_IMPORT);
    EXPECT_TRUE(user.Done());
    ASSERT_EQ(a().numtradesets(), sets + 1);
    tradeset* copy = a().tset(sets);
    EXPECT_EQ(user.Asked().back().text,
              u"Weights will be imported to " + std::u16string(copy->name()) + u" preference set");
    muf* after = copy->mufs.mu(0);
    ASSERT_EQ(after->members.GetItemsInContainer(), int(exported.size()));
    for (int i = 0; i < int(exported.size()); ++i)
        EXPECT_NEAR(after->weights.d(i), exported[std::size_t(i)], 1e-12);
}

// Mode 0 runs options, file and results; the report names the file and the counts.
TEST_F(FileCommandsTest, NewAnalysisImportShowsItsResults) {
    ExportLevels(file);
    user.RunSheet(u"Import data into Corvane", [this](CPropertySheet& s) {
        ChooseModeAndFile(s, 1110, 1, file);
        EXPECT_EQ(s.GetWizardButtons(), unsigned(PSWIZB_BACK | PSWIZB_FINISH));
        s.PressButton(PSBTN_FINISH);
        EXPECT_FALSE(s.IsEnded());
        EXPECT_EQ(s.GetActiveIndex(), 4);
        EXPECT_EQ(s.GetFinishText(), u"Done");
        EXPECT_TRUE(s.IsCancelToClose());
        EXPECT_EQ(Report(s), u"Imported from " + file + u"\r\nImport type = Create QZN file\r\n"
                             u"2 Alternatives added\r\n3 Measures added\r\n");
        s.PressButton(PSBTN_FINISH);
    });
    Command(ID_FILE_IMPORT);
    EXPECT_TRUE(user.Done());
    ASSERT_EQ(a().numalts(), 2);
    EXPECT_EQ(std::u16string(a().a(1)->name()), u"B");
    EXPECT_EQ(a().a(1)->getlev(a().m(1)), 310.0);
}

// The imports that replace the analysis ask first, as File New does, whether to save the
// changes (Cancel keeps everything, the user still on the file page), and leave an untitled
// analysis: Save asks for a name and never writes the import over the file. An import that
// adds to the analysis asks nothing.
TEST_F(FileCommandsTest, ReplacingImportsAskToSaveFirstAndLeaveTheAnalysisUntitled) {
    ExportLevels(file);
    const std::u16string book = base::fromUtf8((configDir / "structure.xlsx").string());
    user.RunDialog(IDD_EXPORT_OPTIONS,
                   [](CDialog& d) {
                       d.ClickButton(1111); // Structure: Excel only
                       d.ClickButton(IDOK);
                   })
        .ChooseFile(book);
    Command(ID_FILE_EXPORT);
    const std::u16string plan = base::fromUtf8((configDir / "plan.qzn").string());
    struct Case {
        int button, format;
        std::u16string path;
        int answer;
    };
    const Case cases[] = {{1106, 1, file, IDNO}, {1111, 0, book, IDYES}}; // structure, data table
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        user.ChooseFile(plan);
        ASSERT_TRUE(theCurrentDoc->DoSave({}));
        a().a(0)->setname(u"Changed");
        frame().AnalysisChanged(3, nullptr);
        const std::string saved = ReadBytes(configDir / "plan.qzn");
        user.RunSheet(u"Import data into Corvane",
                      [&](CPropertySheet& s) {
                          ChooseModeAndFile(s, c.button, c.format, c.path);
                          s.PressButton(PSBTN_FINISH);
                          EXPECT_EQ(s.GetActiveIndex(), 1) << "Cancel stays on the file page";
                          EXPECT_EQ(std::u16string(a().a(0)->name()), u"Changed");
                          EXPECT_TRUE(theCurrentDoc->IsModified());
                          EXPECT_EQ(theCurrentDoc->GetPathName(), plan);
                          s.PressButton(PSBTN_FINISH);
                          EXPECT_EQ(s.GetActiveIndex(), 4);
                          s.PressButton(PSBTN_FINISH);
                      })
            .ExpectMessageBox(u"Save changes to plan.qzn?", IDCANCEL)
            .ExpectMessageBox(u"Save changes to plan.qzn?", c.answer);
        Command(ID_FILE_IMPORT);
        EXPECT_TRUE(user.Done());
        EXPECT_EQ(theCurrentDoc->GetPathName(), u"");
        EXPECT_EQ(theCurrentDoc->GetTitle().rfind(u"Untitled", 0), 0u);
        EXPECT_TRUE(theCurrentDoc->IsModified());
        EXPECT_EQ(theCurrentDoc->filePath, u"");
        const std::string after = ReadBytes(configDir / "plan.qzn");
        if (c.answer == IDNO) {
            EXPECT_TRUE(after == saved) << "the changes were not to be saved";
        }
        if (c.answer == IDYES) {
            EXPECT_FALSE(after == saved) << "the changes were to be saved";
        }
        // Save asks for a name: cancelled, nothing is written.
        user.CancelFileDialog();
        EXPECT_FALSE(theCurrentDoc->DoFileSave());
        EXPECT_TRUE(ReadBytes(configDir / "plan.qzn") == after);
        EXPECT_TRUE(user.Done());
    }
    // Adding alternatives replaces nothing: no question.
    user.ChooseFile(plan);
    ASSERT_TRUE(theCurrentDoc->DoSave({}));
    frame().AnalysisChanged(3, nullptr);
    user.RunSheet(u"Import data into Corvane", [&](CPropertySheet& s) {
        ChooseModeAndFile(s, 1104, 1, file);
        s.PressButton(PSBTN_NEXT);
        s.PressButton(PSBTN_NEXT);
        s.PressButton(PSBTN_FINISH);
        EXPECT_EQ(s.GetActiveIndex(), 4);
        s.PressButton(PSBTN_FINISH);
    });
    Command(ID_FILE_IMPORT);
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(theCurrentDoc->GetPathName(), plan);
}

// A bad file is reported on the file page; nothing is imported and the user stays there.
TEST_F(FileCommandsTest, ABadFileKeepsTheUserOnTheFilePage) {
    WriteBytes(configDir / "bad.tab", "ALTERNATIVES\r\nNAME\tNUMBER\r\nNAME\tM\r\nA\r\n");
    user.RunSheet(u"Import data into Corvane", [this](CPropertySheet& s) {
            ChooseModeAndFile(s, 1110, 1, base::fromUtf8((configDir / "bad.tab").string()));
            s.PressButton(PSBTN_FINISH);
            EXPECT_EQ(s.GetActiveIndex(), 1);
            s.PressButton(PSBTN_CANCEL);
        })
        .ExpectMessageBox(u"Too few fields in record, processing abandoned (line 4)", IDOK);
    Command(ID_FILE_IMPORT);
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(a().numalts(), 2);
    EXPECT_EQ(a().nummeas(), 2);
}

// Update and append: fields pair with the measures they were exported from, the report
// counts per mode.
TEST_F(FileCommandsTest, UpdateAndAppendPairsRemembersAndReports) {
    ExportLevels(file);
    WriteBytes(configDir / "levels.tab", ReadBytes(configDir / "levels.tab") + "C\tLow\t1\t7\r\n");
    user.RunSheet(u"Import data into Corvane", [this](CPropertySheet& s) {
        ChooseModeAndFile(s, 1105, 1, file);
        s.PressButton(PSBTN_NEXT);
        ASSERT_EQ(s.GetActiveIndex(), 2);
        CWnd& pairing = *s.GetPage(2);
        EXPECT_EQ(Rows(List(pairing, 1011)), (std::vector<std::u16string>{u"*Parts Category", u"*Risk Measure"}));
        EXPECT_EQ(Rows(List(pairing, 1012)),
                  (std::vector<std::u16string>{u"Don't Update", u" Cost", u"*Parts", u"*Risk"}));
        s.PressButton(PSBTN_NEXT);
        CWnd& options = *s.GetPage(3);
        EXPECT_EQ(options.GetDlgItemText(1116), u"9999");
        EXPECT_TRUE(options.IsDlgButtonChecked(1114));
        EXPECT_FALSE(options.GetDlgItem(1115)->IsWindowEnabled());
        s.PressButton(PSBTN_FINISH);
        EXPECT_EQ(Report(s), u"Imported from " + file +
                                 u"\r\nImport type = Update and append alternatives\r\n"
                                 u"3 records reviewed\r\n0 records screened out\r\n"
                                 u"2 Alternatives updated\r\n2 variables updated\r\n"
                                 u"1 Alternatives added\r\n");
        s.PressButton(PSBTN_FINISH);
    });
    Command(ID_FILE_IMPORT);
    EXPECT_TRUE(user.Done());
    ASSERT_EQ(a().numalts(), 3);
    EXPECT_EQ(a().a(2)->getlev(a().m(1)->categories.c(0)), 7.0);
}

// The append limit's box: a number limits the alternatives added (0 ends the import before it
// reads a record); an empty box or a text is refused like any number box's, where it was read
// as 0, and the import goes on under the limit it had, updating the alternative that matches
// and adding the others.
TEST_F(FileCommandsTest, TheAppendLimitBoxRefusesWhatIsNoNumber) {
    struct Case {
        std::u16string typed;
        bool refused;
        int added;
        bool updated;
    } cases[] = {{u"0", false, 0, false},
                 {u"1", false, 1, true},
                 {u"", true, 1, true},
                 {u"many", true, 1, true},
                 {u"2x", true, 1, true}};
    ExportLevels(file);
    WriteBytes(configDir / "levels.tab", ReadBytes(configDir / "levels.tab") + "C\tLow\t1\t7\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
        a().a(0)->setlev(a().m(1)->categories.c(0), -1234.0);
        while (a().numalts() > 2)
            a().delalt(a().a(2), false);
        user.RunSheet(u"Import data into Corvane", [&](CPropertySheet& s) {
            ChooseModeAndFile(s, 1105, 1, file);
            s.PressButton(PSBTN_NEXT);
            s.PressButton(PSBTN_NEXT);
            s.GetPage(3)->SetDlgItemText(1116, c.typed);
            s.PressButton(PSBTN_FINISH);
            if (c.refused) EXPECT_EQ(s.GetPage(3)->GetDlgItemText(1116), u"9999");
            EXPECT_EQ(s.GetActiveIndex(), 4);
            s.PressButton(PSBTN_FINISH);
        });
        if (c.refused) user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
        Command(ID_FILE_IMPORT);
        EXPECT_TRUE(user.Done());
        EXPECT_EQ(a().numalts(), 2 + c.added);
        EXPECT_EQ(a().a(0)->getlev(a().m(1)->categories.c(0)) != -1234.0, c.updated)
            << "the alternative that matches";
    }
}

// With a question for every record, the first record goes where the user says, and Cancel at
// the second ends the pass keeping that update.
TEST_F(FileCommandsTest, CancelInThePickerKeepsEarlierUpdates) {
    WriteBytes(configDir / "u.tab", "ALTERNATIVES\r\nNAME\tNUMBER\r\nNAME\tParts\r\nZ\t9\r\nA\t8\r\n");
    QZTab tab(&a());
    tab.path = base::fromUtf8((configDir / "u.tab").string());
    ASSERT_TRUE(tab.OpenForRead() && tab.ReadHeader());
    tab.fieldCount = tab.ReadFieldNames();
    tab.BuildUpdateColumns();
    tab.fieldColumns[1] = a().m(1)->categories.c(0);
    tab.selectEachRecord = true;
    user.RunDialog(IDD_GETNAME, [](CDialog& d) {
            CListBox& list = List(d, IDC_PICK_LIST);
            list.SetCurSel(list.FindStringExact(-1, u"B"));
            d.ClickButton(IDOK);
        })
        .RunDialog(IDD_GETNAME, [](CDialog& d) { d.ClickButton(IDCANCEL); });
    ASSERT_TRUE(tab.ImportUpdate());
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(tab.alternativesUpdated, 1);
    EXPECT_EQ(a().a(1)->getlev(a().m(1)->categories.c(0)), 9.0);
    EXPECT_EQ(a().a(0)->getlev(a().m(1)->categories.c(0)), 4.0);
}

// A file without field names passes the pairing page by, forwards and backwards.
TEST_F(FileCommandsTest, AFileWithoutFieldNamesPassesThePairingPageBy) {
    WriteBytes(configDir / "empty.tab", "ALTERNATIVES\r\n");
    user.RunSheet(u"Import data into Corvane", [this](CPropertySheet& s) {
        ChooseModeAndFile(s, 1103, 1, base::fromUtf8((configDir / "empty.tab").string()));
        s.PressButton(PSBTN_NEXT);
        EXPECT_EQ(s.GetActiveIndex(), 3);
        s.PressButton(PSBTN_BACK);
        EXPECT_EQ(s.GetActiveIndex(), 1);
        s.PressButton(PSBTN_CANCEL);
    });
    Command(ID_FILE_IMPORT);
    EXPECT_TRUE(user.Done());
}

// Remembered fields pair first, exactly before by prefix, each field once (also among fields
// of the same name); Don't Update and Reset unpair.
TEST_F(FileCommandsTest, PairingIsExactBeforePrefixAndEachFieldOnce) {
    measure* size = AddMeasure(a(), u"Size", 0, 10);
    a().m(0)->setlastupd(u"X");
    a().m(1)->categories.c(0)->setlastupd(u"X");
    size->setlastupd(u"Cost");
    WriteBytes(configDir / "p.tab", "ALTERNATIVES\r\nNAME\tLABEL\tNUMBER\tNUMBER\tNUMBER\r\n"
                                    "NAME\tX\tCOST2\tCost\tX\r\nA\tLow\t1\t2\t3\r\n");
    user.RunSheet(u"Import data into Corvane", [&](CPropertySheet& s) {
        ChooseModeAndFile(s, 1103, 1, base::fromUtf8((configDir / "p.tab").string()));
        s.PressButton(PSBTN_NEXT);
        auto& pairing = *static_cast<GetDBMeasuresDlg*>(s.GetPage(2));
        EXPECT_EQ(Rows(List(pairing, 1012)),
                  (std::vector<std::u16string>{u"Don't Update", u" COST2", u"*Cost", u"*X", u"*X"}));
        s.PressButton(PSBTN_NEXT);
        EXPECT_EQ(static_cast<ImportSheet&>(s).formatObject->fieldColumns,
                  (std::vector<namedclass*>{nullptr, a().m(0), nullptr, size,
                                            a().m(1)->categories.c(0)}));
        s.PressButton(PSBTN_BACK);
        List(pairing, 1011).SetCurSel(0); // Parts
        pairing.OnSelchangeMeasures();
        List(pairing, 1012).SetCurSel(0);
        pairing.OnSelchangeFields();
        EXPECT_EQ(Rows(List(pairing, 1011)),
                  (std::vector<std::u16string>{u" Parts Category", u"*Risk Measure",
                                               u"*Size Measure"}));
        pairing.OnReset();
        EXPECT_EQ(Rows(List(pairing, 1011)),
                  (std::vector<std::u16string>{u" Parts Category", u" Risk Measure",
                                               u" Size Measure"}));
        s.PressButton(PSBTN_CANCEL);
    });
    Command(ID_FILE_IMPORT);
    EXPECT_TRUE(user.Done());
}

} // namespace
