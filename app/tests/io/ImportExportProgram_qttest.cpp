// The real program on the Qt backend, offscreen, used as a new user would: an example analysis
// exported through File > Export... as tab-delimited measure levels and read back through
// File > Import... as a new analysis, with a picture of the wizard's results page.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/io/ImportSheet.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/CSplashWnd.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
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

// The top-level window that holds the focus, as the given kind.
template <class Window> Window* FocusedWindow() {
    CWnd* focus = CWnd::GetFocus();
    return focus ? dynamic_cast<Window*>(focus->GetTopLevelParent()) : nullptr;
}

// Acts on a window of the kind once it shows (tried every 20 ms for ten seconds).
template <class Window>
void WhenShown(std::function<void(Window&)> act, bool* acted, int triesLeft = 500) {
    platform::qt::RunLater(
        [act, acted, triesLeft] {
            if (Window* w = FocusedWindow<Window>()) {
                act(*w);
                *acted = true;
            } else if (triesLeft > 0) {
                WhenShown(act, acted, triesLeft - 1);
            }
        },
        20);
}

class ImportExportProgram : public QtTest {
protected:
    ImportExportProgram()
        : folder(fs::temp_directory_path() / ("qzn60-io-qt-" + std::to_string(::getpid()))) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    ~ImportExportProgram() override {
        if (CWnd* main = app.m_pMainWnd) {
            app.exiting = true;
            main->DestroyWindow();
        }
        Settle();
        fs::remove_all(folder);
    }
    CMainFrame& frame() { return *theMainFrame; }
    int File() {
        std::vector<std::u16string> titles = MenuTitles(frame());
        for (std::size_t i = 0; i < titles.size(); ++i)
            if (titles[i] == u"&File") return static_cast<int>(i);
        return -1;
    }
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

    fs::path folder;
    CQzn60App app;
};

TEST_F(ImportExportProgram, SitesGoOutAsTabTextAndComeBackAsANewAnalysis) {
    ASSERT_TRUE(CurrentSession().Start(app));
    Settle();
    if (CSplashWnd* splash = CSplashWnd::Current()) splash->HideSplashScreen();
    Settle();
    {
        FileDialogAnswer open(fs::path(QZN_EXAMPLES_DIR) / "site-selection.qzn", true);
        ASSERT_TRUE(ChooseMenuItem(frame(), File(), u"&Open...\tCtrl+O"));
        ASSERT_TRUE(open.Wait()) << "no Open dialog";
    }
    ASSERT_TRUE(WaitUntil([] { return theAnalysis->numalts() > 1; })) << "the example did not open";
    const std::vector<std::u16string> before = Table();
    const fs::path file = folder / "sites.tab";

    bool exported = false;
    WhenShown<CDialog>(
        [](CDialog& options) {
            Click(*options.GetDlgItem(1110)); // Measure Levels
            ChooseRow(*options.GetDlgItem(1108), 1);
            EXPECT_EQ(ShownItems(*options.GetDlgItem(1108)).size(), 3u);
            EXPECT_TRUE(PressButton(options, u"OK"));
        },
        &exported);
    {
        FileDialogAnswer save(file, false);
        ASSERT_TRUE(ChooseMenuItem(frame(), File(), u"&Export..."));
        ASSERT_TRUE(save.Wait()) << "no Save As dialog";
    }
    ASSERT_TRUE(exported);
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(file); })) << "nothing exported";

    bool imported = false;
    std::u16string report;
    const fs::path picture = folder / "results.png";
    WhenShown<ImportSheet>(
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
    ASSERT_TRUE(ChooseMenuItem(frame(), File(), u"&Import..."));
    ASSERT_TRUE(WaitUntil([&] { return imported; }, 20000)) << "the wizard did not show";
    Settle();
    EXPECT_NE(report.find(u"Create QZN file"), std::u16string::npos) << base::toUtf8(report);
    EXPECT_NE(report.find(base::format(u"%d", int(before.size()))), std::u16string::npos);
    EXPECT_EQ(Table(), before);
    EXPECT_TRUE(fs::exists(picture));
    if (const char* keep = std::getenv("QZN_IO_SCREENSHOT")) fs::copy_file(picture, keep,
                                                                           fs::copy_options::overwrite_existing);
}

} // namespace
