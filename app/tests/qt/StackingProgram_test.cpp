// Windows above the window they came from, on a real display under a window manager (openbox in
// the xvfb runs; offscreen nothing stacks windows, and the tests are skipped): the progress
// window of every kind of long work (portfolio, frontier, simulation, import, workbook read,
// save), dialogs, property sheets and message boxes opened from dialogs, and the help window
// asked from a sheet or the main window, stand above their owner in the window manager's
// stacking order, as its transients, and take the keyboard; their owner activated through the
// window manager (Alt+Tab) does not come up over them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/io/ImportSheet.h"
#include "app/portfolio/ConstraintSheet.h"
#include "app/portfolio/FrontierDlg.h"
#include "app/portfolio/FrontierWin.h"
#include "app/portfolio/PortfolioWin.h"
#include "app/portfolio/ScenarioSheet.h"
#include "app/portfolio/SelScenDlg.h"
#include "app/resources/PortfolioDialogIds.h"
#include "app/results/CUncSumWin.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/HelpWindow.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/qt/ProgramTest.h"
#include "base/format.h"
#include "base/text.h"
#include "model/prefs/Scenario.h"
#include "platform/core/CDialog.h"
#include "platform/core/CPropertySheet.h"
#include "platform/core/CWinApp.h"
#include "platform/core/Progress.h"
#include "platform/qt/QtTesting.h"
#include "platform/qt/XStacking.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;
using namespace programtest;

constexpr int kWindowManagerMs = 10000;
// How long the window manager is given to answer a request to activate a window.
constexpr int kAskedMs = 1500;
constexpr int kMeasureLevels = 1110; // the export's and the import's kind of table

// What is wrong with where the window stands: above its owner (and the main window) in the
// window manager's stacking order, its owner's transient, the active window. Empty when all is
// well.
std::string Misplaced(std::uint32_t window, std::uint32_t owner) {
    if (!window || !owner) return " not shown";
    std::string faults;
    const std::uint32_t main = NativeWindowOf(*AfxGetMainWnd());
    if (!WaitUntilAbove(window, owner, kWindowManagerMs)) faults += " below its owner;";
    if (owner != main && !WaitUntilAbove(window, main, kWindowManagerMs))
        faults += " below the main window;";
    if (TransientFor(window) != owner) faults += " not its owner's transient;";
    if (!WaitUntil([&] { return ActiveNativeWindow() == window; }, kWindowManagerMs))
        faults += " not the active window;";
    // The owner activated through the window manager (Alt+Tab) does not come up over it.
    AskToActivate(owner);
    if (!StaysAbove(window, owner, kAskedMs)) faults += " under its owner once that was activated;";
    return faults;
}

// Looks at the window of every progress run that starts while it lives (each opens at once,
// however short the work): once it shows, where it stands against the owner the test names.
class ProgressWatch {
public:
    explicit ProgressWatch(std::function<CWnd*()> owner)
        : owner_(std::move(owner)), hook_([this](platform::ProgressRun& run) { Look(run); }, true) {
    }

    std::vector<std::u16string> looked; // the runs' titles
    std::string faults;

private:
    void Look(platform::ProgressRun& run) {
        auto* view = dynamic_cast<CWnd*>(run.View());
        if (!run.ViewOpen() || !view || view->GetSafeHwnd() == last_) return;
        last_ = view->GetSafeHwnd();
        const std::u16string title = run.Options().title;
        looked.push_back(title);
        CWnd* owner = owner_();
        if (!WaitUntil([&] { return ShownVisible(*view); }, kWindowManagerMs)) {
            faults += " " + base::toUtf8(title) + ": never shown;";
            return;
        }
        const std::string wrong =
            Misplaced(NativeWindowOf(*view), owner ? NativeWindowOf(*owner) : 0);
        if (!wrong.empty()) faults += " " + base::toUtf8(title) + ":" + wrong;
    }

    std::function<CWnd*()> owner_;
    HWND last_{};
    platform::ProgressHookScope hook_;
};

class StackingProgram : public ProgramTest {
protected:
    StackingProgram() : ProgramTest("qzn60-stacking-qt") {}
    void SetUp() override {
        if (!UnderWindowManager())
            GTEST_SKIP() << "no window manager here (offscreen): nothing stacks the windows";
    }
    CWnd* Main() { return &frame(); }
    // File > Import... of the file in the format of the row as a new analysis.
    void Import(int formatRow, const fs::path& file) {
        // An import that replaces a changed analysis first asks whether to save it; that
        // question is the import's own test, here only the progress windows count.
        theCurrentDoc->SetModifiedFlag(false);
        bool imported = false;
        WhenModal<ImportSheet>(
            [&](ImportSheet& sheet) {
                CWnd& options = *sheet.GetPage(0);
                Click(*options.GetDlgItem(kMeasureLevels)); // as a new analysis
                ChooseRow(*options.GetDlgItem(1108), formatRow);
                ASSERT_TRUE(PressButton(sheet, u"&Next >"));
                sheet.GetPage(1)->SetDlgItemText(1109, base::fromUtf8(file.string()));
                ASSERT_TRUE(PressButton(sheet, u"Finish"));
                EXPECT_TRUE(PressButton(sheet, u"Done"));
            },
            &imported);
        ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&File"), u"&Import..."));
        ASSERT_TRUE(WaitUntil([&] { return imported; }, 20000)) << "the wizard did not show";
        Settle();
    }
};

TEST_F(StackingProgram, FrontierAndPortfolioProgressAboveTheirOwners) {
    Start();
    OpenExample("project-portfolio.qzn");
    Scenario* scenario = theAnalysis->scen(theAnalysis->curscen);
    ASSERT_NE(scenario, nullptr);
    const double total = scenario->getTotalBudget();

    // Portfolio > Efficient Frontier, Optimize over a range: the sweep's window above the
    // frontier dialog.
    {
        ProgressWatch watch([] { return dynamic_cast<FrontierDlg*>(ModalWindow()); });
        std::string fromDialog = " not looked at";
        WhenModalShown(u"Compute Efficient Frontier", [&] {
            auto* dialog = dynamic_cast<FrontierDlg*>(ModalWindow());
            if (!dialog) return;
            Click(*dialog->GetDlgItem(IDC_SCENARIO_METHOD_OPTIMIZE));
            // A range the other way round: the message box stands above the dialog.
            Retype(*dialog->GetDlgItem(IDC_FRONTIER_START), base::format(u"%g", total));
            Retype(*dialog->GetDlgItem(IDC_FRONTIER_END), base::format(u"%g", total / 4));
            Retype(*dialog->GetDlgItem(IDC_FRONTIER_INCREMENT), base::format(u"%g", total / 8));
            const std::uint32_t owner = NativeWindowOf(*dialog);
            WhenModalShown(u"Error", [&fromDialog, owner] {
                fromDialog = Misplaced(ModalNativeWindow(), owner);
                AnswerModal(IDOK);
            });
            Click(*dialog->GetDlgItem(IDC_FRONTIER_COMPUTE));
            Retype(*dialog->GetDlgItem(IDC_FRONTIER_START), base::format(u"%g", total / 4));
            Retype(*dialog->GetDlgItem(IDC_FRONTIER_END), base::format(u"%g", total * 1.5));
            Click(*dialog->GetDlgItem(IDC_FRONTIER_COMPUTE));
        });
        ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"Por&tfolio"), u"Efficient Frontier"));
        ASSERT_TRUE(WaitUntil([&] { return dynamic_cast<FrontierWin*>(frame().lastView); }, 60000))
            << "the frontier window did not open";
        EXPECT_EQ(fromDialog, "") << "the message box from the frontier dialog";
        EXPECT_EQ(watch.looked, std::vector<std::u16string>{u"Finding Optimum Portfolio"});
        EXPECT_EQ(watch.faults, "");
    }

    // Portfolio > Portfolio Window, Compute Portfolio: the solve's window above the main window.
    {
        ProgressWatch watch([this] { return Main(); });
        ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"Por&tfolio"), u"Portfolio &Window"));
        auto* win = WaitForView<PortfolioWin>();
        ASSERT_NE(win, nullptr);
        ASSERT_TRUE(PressButton(*win, u"Compute Portfolio"));
        ASSERT_TRUE(WaitUntil([&] { return watch.looked.size() == 1; })) << "no progress window";
        EXPECT_EQ(watch.faults, "");
    }
}

TEST_F(StackingProgram, SimulationProgressAboveTheMainWindow) {
    Start();
    OpenExample("supplier-choice.qzn");
    ProgressWatch watch([this] { return Main(); });
    WhenModalShown([] {
        if (CWnd* options = ModalWindow()) PressButton(*options, u"OK");
    });
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"Re&sults"), u"&Uncertainty Summary"));
    ASSERT_NE(WaitForView<CUncSumWin>(), nullptr);
    EXPECT_EQ(watch.looked, std::vector<std::u16string>{u"Simulating"});
    EXPECT_EQ(watch.faults, "");
}

TEST_F(StackingProgram, SaveImportAndWorkbookReadProgressAboveTheirOwners) {
    Start();
    OpenExample("site-selection.qzn");
    const fs::path workbook = folder / "sites.xlsx", text = folder / "sites.tab";
    {
        ProgressWatch watch([this] { return Main(); });
        Export(kMeasureLevels, 0, workbook); // Excel Spreadsheet
        Export(kMeasureLevels, 1, text);     // Tab Delimited
        EXPECT_EQ(watch.looked, (std::vector<std::u16string>{u"Export", u"Export"}));
        EXPECT_EQ(watch.faults, "");
    }
    // The reading of the files stands above the import's wizard: the workbook, then its
    // records; the text's records.
    ProgressWatch watch([] { return dynamic_cast<ImportSheet*>(ModalWindow()); });
    Import(0, workbook);
    EXPECT_EQ(watch.looked.size(), 2u);
    Import(1, text);
    EXPECT_EQ(watch.looked, (std::vector<std::u16string>{u"Import", u"Import", u"Import"}));
    EXPECT_EQ(watch.faults, "");
}

TEST_F(StackingProgram, SheetsAndDialogsOpenedFromDialogsAboveThem) {
    Start();
    OpenExample("project-portfolio.qzn");
    const std::string unseen = " never looked at";
    std::string scenarios = unseen, properties = unseen, constraints = unseen;
    WhenModal<SelScenDlg>([&](SelScenDlg& dialog) {
        scenarios = Misplaced(NativeWindowOf(dialog), NativeWindowOf(frame()));
        const std::uint32_t dialogWindow = NativeWindowOf(dialog);
        // The scenario's sheet, from the dialog's Properties button.
        WhenModal<ScenarioSheet>([&, dialogWindow](ScenarioSheet& sheet) {
            properties = Misplaced(NativeWindowOf(sheet), dialogWindow);
            const std::uint32_t sheetWindow = NativeWindowOf(sheet);
            // Add Constraints, a sheet the page opens without naming its parent.
            WhenModal<ConstraintSheet>([&, sheetWindow](ConstraintSheet& added) {
                constraints = Misplaced(NativeWindowOf(added), sheetWindow);
                EXPECT_TRUE(PressButton(added, u"Cancel"));
            });
            ChooseTab(sheet, 3);
            Settle();
            Click(*sheet.GetActivePage()->GetDlgItem(IDC_SCENARIO_CONSTRAINTS_ADD));
            EXPECT_TRUE(PressButton(sheet, u"Cancel"));
        });
        EXPECT_TRUE(PressButton(dialog, u"&Properties"));
        EXPECT_TRUE(PressButton(dialog, u"&Close"));
    });
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"Por&tfolio"), u"Select/&Change Scenarios"));
    ASSERT_TRUE(WaitUntil([&] { return constraints != unseen && !ModalWindow(); }, 30000))
        << "the dialogs were not all opened and closed";
    EXPECT_EQ(scenarios, "") << "the scenarios dialog";
    EXPECT_EQ(properties, "") << "the scenario's sheet";
    EXPECT_EQ(constraints, "") << "Add Constraints";
}

// Help asked with F1 from the goal's sheet stands on the sheet, and stays above it when the
// user activates the sheet; Escape puts it away and leaves the sheet (which ignores Escape
// itself) open. Asked from the main window it stands on the main window likewise.
TEST_F(StackingProgram, HelpAboveTheWindowItWasAskedFrom) {
    StartWithCopyOf("car-purchase.qzn");
    const std::string unseen = " never looked at";
    std::string fromSheet = unseen, afterEscape = unseen;
    WhenModal<CPropertySheet>([&](CPropertySheet& sheet) {
        PressKey(*sheet.GetActivePage(), VK_F1);
        HelpWindow* help = nullptr;
        if (!WaitUntil([&] { return (help = HelpWindow::Current()) && ShownVisible(*help); },
                       kWindowManagerMs)) {
            fromSheet = " no help shown";
        } else {
            fromSheet = Misplaced(NativeWindowOf(*help), NativeWindowOf(sheet));
            PressKey(help->Browser(), VK_ESCAPE);
            afterEscape = WaitUntil([] { return !HelpWindow::Current(); }, kWindowManagerMs)
                              ? ""
                              : " the help stayed open;";
            if (sheet.IsEnded()) afterEscape += " the sheet closed;";
        }
        EXPECT_TRUE(PressButton(sheet, u"Cancel"));
    });
    // Edit > Properties, however the item is spelt.
    std::u16string properties;
    for (const std::u16string& item : MenuItems(frame(), PopupOf(u"&Edit"))) {
        std::u16string plain = item;
        std::erase(plain, u'&');
        if (plain.starts_with(u"Properties")) properties = item;
    }
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Edit"), properties)) << "no Properties";
    ASSERT_TRUE(WaitUntil([&] { return afterEscape != unseen && !ModalWindow(); }, 30000))
        << "the sheet and its help were not opened and closed; on top: "
        << base::toUtf8(ModalTitle());
    EXPECT_EQ(fromSheet, "") << "the help from the sheet";
    EXPECT_EQ(afterEscape, "");

    PressKey(frame(), VK_F1);
    HelpWindow* help = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (help = HelpWindow::Current()) && ShownVisible(*help); },
                          kWindowManagerMs))
        << "no help from the main window";
    EXPECT_EQ(Misplaced(NativeWindowOf(*help), NativeWindowOf(frame())), "")
        << "the help from the main window";
    PressKey(help->Browser(), VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([] { return !HelpWindow::Current(); }, kWindowManagerMs));
}

} // namespace
