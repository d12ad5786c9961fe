// The file formats File Export and File Import offer: text and workbooks, and no dBASE table
// anywhere a user could pick one.
#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/io/ExportFormats.h"
#include "app/io/ImportSheet.h"
#include "app/io/QZExport.h"
#include "app/resources/ResourceIds.h"
#include "app/tests/shell/ShellTestSupport.h"
#include "base/text.h"
#include "platform/core/CListBox.h"
#include "platform/core/CMenu.h"

namespace {

class FileFormatsTest : public shelltest::ShellTest {
protected:
    FileFormatsTest() { Start(); }

    static bool MentionsDbase(std::u16string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; });
        return text.find(u"dbase") != std::u16string::npos ||
               text.find(u"dbf") != std::u16string::npos;
    }
    // Every row of the dialog's format list, none of them a dBASE table.
    static void ExpectNoDbaseRow(CWnd& page, int button) {
        SCOPED_TRACE(button);
        auto* formats = page.GetDlgItemAs<CListBox>(1108);
        ASSERT_NE(formats, nullptr);
        EXPECT_GT(formats->GetCount(), 0);
        for (int row = 0; row < formats->GetCount(); ++row)
            EXPECT_FALSE(MentionsDbase(formats->GetText(row)))
                << base::toUtf8(formats->GetText(row));
    }
    static void ExpectNoDbaseItem(const CMenu& menu) {
        for (std::size_t pos = 0; pos < menu.Items().size(); ++pos) {
            const CMenu::Item& item = menu.Items()[pos];
            EXPECT_FALSE(MentionsDbase(item.text)) << base::toUtf8(item.text);
            if (item.popup) ExpectNoDbaseItem(*menu.GetSubMenu(static_cast<int>(pos)));
        }
    }
    void Command(int id) { frame().SendMessage(WM_COMMAND, id); }
};

TEST_F(FileFormatsTest, TheCheckFindsADbaseMention) {
    EXPECT_TRUE(MentionsDbase(u"dBASE Table"));
    EXPECT_TRUE(MentionsDbase(u"Tables|*.DBF||"));
    EXPECT_FALSE(MentionsDbase(u"Tab Delimited"));
}

TEST_F(FileFormatsTest, NoListMenuOrFileDialogOffersADbaseTable) {
    // Export: the list of every kind of data.
    user.RunDialog(IDD_EXPORT_OPTIONS, [](CDialog& d) {
        for (int button : {1110, 1104, 1109, 1111, 1106, 1107, 1105, 1112, 1113}) {
            d.ClickButton(button);
            ExpectNoDbaseRow(d, button);
        }
        d.ClickButton(IDCANCEL);
    });
    Command(ID_FILE_EXPORT);
    // Import: the wizard's list of every mode.
    user.RunSheet(u"Import data into Corvane", [](CPropertySheet& s) {
        auto* options = static_cast<CDialog*>(s.GetPage(0));
        for (int button : QZImportDlg::kModeButtons) {
            options->ClickButton(button);
            ExpectNoDbaseRow(*options, button);
        }
        s.PressButton(PSBTN_CANCEL);
    });
    Command(ID_FILE_IMPORT);
    EXPECT_TRUE(user.Done());
    // The file dialogs of every format there is.
    int formats = 0;
    for (int code = 0; code < 16; ++code)
        if (std::unique_ptr<QZExport> format = io::MakeExportFormat(code, theAnalysis)) {
            ++formats;
            EXPECT_FALSE(MentionsDbase(format->filter)) << code;
            EXPECT_FALSE(MentionsDbase(format->defaultExt)) << code;
        }
    EXPECT_EQ(formats, 3);
    // The menus.
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME));
    ExpectNoDbaseItem(menu);
}

} // namespace
