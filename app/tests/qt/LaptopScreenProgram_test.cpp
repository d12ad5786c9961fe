// The main window on a laptop's screen (on X the test's run has a 1366 x 768 Xvfb screen with
// openbox; offscreen the window is given that size): with many windows open every tab keeps a
// title that can be read and the strip scrolls, windows of one title that show other
// preference sets are told apart by their tabs, and the toolbar shows every button of the
// active window. At the widths of common screens the toolbar keeps its rows, and the windows
// below it their place, as the matrix and the hierarchy take turns as the active window.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/tests/qt/ProgramTest.h"
#include "base/text.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CFrameWnd.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtTesting.h"
#include "platform/qt/TabGroups.h"

namespace {

using namespace platform::qt::testing;
using namespace programtest;

constexpr int kLaptopWidth = 1366, kLaptopHeight = 768;
constexpr int kHierarchyWindow = 117, kMatrixWindow = 108;

class LaptopScreen : public ProgramTest {
protected:
    LaptopScreen() : ProgramTest("qzn60-laptop-qt") {}

    // The program on the example, its main window as large as the laptop's screen.
    void StartOn(const char* example) {
        StartWithCopyOf(example);
        QWidget* window = platform::qt::PeerOf(frame())->Widget()->window();
        window->showNormal();
        window->setGeometry(0, 0, kLaptopWidth, kLaptopHeight);
        Settle();
    }

    std::vector<QTabBar*> Strips() {
        std::vector<QTabBar*> out;
        QWidget* window = platform::qt::PeerOf(frame())->Widget()->window();
        for (QMdiArea* area : window->findChildren<QMdiArea*>())
            if (QTabBar* strip = platform::qt::TabGroups::StripOf(area);
                strip && strip->isVisible())
                out.push_back(strip);
        return out;
    }
};

// Sixteen windows in one group: no tab narrows below the width a title is read in, the strip
// scrolls to the tabs that do not fit, and the hierarchy windows of the three preference sets
// have three captions, each naming its set.
TEST_F(LaptopScreen, ManyWindowsKeepReadableDistinctTabsAndTheStripScrolls) {
    StartOn("site-selection.qzn");
    ASSERT_EQ(theAnalysis->numtradesets(), 3);
    for (int i = 0; i < 14; ++i) {
        theAnalysis->setcurtrades(i % 3, true);
        ASSERT_NE(frame().OpenWindow(i % 2 ? kMatrixWindow : kHierarchyWindow), nullptr) << i;
    }
    theAnalysis->setcurtrades(0, true);
    Settle();
    const std::vector<std::u16string> tabs = ShownTabTexts(frame());
    ASSERT_GE(tabs.size(), 16u);

    const std::vector<QTabBar*> strips = Strips();
    ASSERT_EQ(strips.size(), 1u);
    QTabBar* strip = strips.front();
    const int least = platform::qt::TabGroups::LeastTabWidth(strip->fontMetrics());
    for (int i = 0; i < strip->count(); ++i) {
        if (strip->isTabVisible(i)) {
            EXPECT_GE(strip->tabRect(i).width(), least) << strip->tabText(i).toStdString();
        }
    }
    bool arrows = false;
    for (const QToolButton* arrow : strip->findChildren<QToolButton*>())
        arrows = arrows || arrow->isVisible();
    EXPECT_TRUE(arrows) << "sixteen readable tabs do not fit: the strip scrolls";
    EXPECT_EQ(CutTabTitles(frame()), std::vector<std::u16string>{});

    // Windows of one set are told apart by their number.
    std::set<std::u16string> hierarchies;
    for (const std::u16string& tab : tabs)
        if (tab.starts_with(u"Goals Hierarchy for"))
            hierarchies.insert(tab.substr(0, tab.rfind(u')') + 1));
    EXPECT_EQ(std::set<std::u16string>(tabs.begin(), tabs.end()).size(), tabs.size())
        << "two tabs read the same";
    const std::u16string title = u"Goals Hierarchy for OVERALL Goal";
    EXPECT_EQ(hierarchies, (std::set<std::u16string>{title + u" (Board)", title + u" (Community)",
                                                     title + u" (Finance)"}));
    Shoot("many-windows.png");
}

// The data matrix active beside the facilitator pane: every button the matrix shows is on the
// screen, in a second row when one is not enough, none behind the bar's extension menu.
TEST_F(LaptopScreen, TheToolbarShowsEveryButtonOfTheActiveWindow) {
    StartOn("site-selection.qzn");
    ASSERT_NE(frame().OpenWindow(kMatrixWindow), nullptr);
    Settle();
    const std::vector<int> buttons = ToolbarCommands(frame());
    ASSERT_NE(std::find(buttons.begin(), buttons.end(), ID_EDIT_DELETE), buttons.end());
    for (int command : buttons)
        EXPECT_TRUE(ToolbarButtonShown(frame(), command)) << "command " << command;
    Shoot("matrix-toolbar.png");
}

// The main window as wide as a laptop's, a desktop's and a wide screen; at each, the matrix and
// the hierarchy made the active window in turn, twice, by a click on their tabs: the toolbar is
// as high each time, and the active window's top stays where it was.
TEST_F(LaptopScreen, TheToolbarKeepsItsRowsWhicheverWindowIsActive) {
    StartOn("site-selection.qzn");
    CFrameWnd* matrix = frame().OpenWindow(kMatrixWindow);
    CFrameWnd* hierarchy = frame().OpenWindow(kHierarchyWindow);
    ASSERT_TRUE(matrix && hierarchy);
    QWidget* window = platform::qt::PeerOf(frame())->Widget()->window();
    for (int width : {1366, 1600, 1920}) {
        window->setGeometry(0, 0, width, kLaptopHeight);
        Settle();
        std::vector<std::string> seen;
        for (CFrameWnd* active : {matrix, hierarchy, matrix, hierarchy}) {
            ClickMdiTitle(*active);
            Settle();
            ASSERT_EQ(frame().MDIGetActive(), active);
            seen.push_back("toolbar " + std::to_string(ShownRect(frame().m_wndToolBar).Height()) +
                           " high, window top at " + std::to_string(ShownScreenRect(*active).top));
        }
        for (std::size_t i = 1; i < seen.size(); ++i)
            EXPECT_EQ(seen[i], seen[0]) << "at " << width << " pixels wide, "
                                        << (i % 2 ? "the hierarchy" : "the matrix") << " active";
    }
}

} // namespace
