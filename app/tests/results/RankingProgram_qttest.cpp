// The ranking windows in the real program on the Qt backend, offscreen, tried as a new user
// would: an example opened, "&Rank Alternatives..." run from the Results menu with the
// dialog's defaults, the bars' order and colours checked on screen, "Cut&off Summary" opened,
// "Ranking Results" chosen by keyboard, and pictures of the program saved
// (QZN_KEEP_SCREENSHOT and QZN_KEEP_RANKING_SCREENSHOT name copies to keep).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/results/CQZRankWin.h"
#include "app/results/CQZStackWin.h"
#include "app/results/CutoffWin.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/tests/qt/ProgramTest.h"
#include "app/shell/CSplashWnd.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "base/tests/Scratch.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "graphics/TGColor.h"
#include "graphics/TGPen.h"
#include "graphics/TPicture.h"
#include "model/core/goal.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"
#include "platform/tests/QtTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;
using namespace programtest;

class RankingProgram : public ProgramTest {
protected:
    RankingProgram() : ProgramTest("qzn60-ranking-qt") {}
};

TEST_F(RankingProgram, RankAlternativesWithTheDefaultsThenTheCutoffSummary) {
    StartWithCopyOf("car-purchase.qzn");
    ASSERT_GT(theAnalysis->numalts(), 1);

    // The defaults taken with Enter, as a user in a hurry would.
    std::u16string asked;
    bool entered = false;
    WhenModalShown([&] {
        asked = ModalTitle();
                if (CWnd* focus = CWnd::GetFocus()) {
            PressKey(*focus, VK_RETURN);
            entered = true;
        }
    });
    const int results = PopupOf(u"Re&sults");
    ASSERT_GE(results, 0);
    ASSERT_TRUE(ChooseMenuItem(frame(), results, u"&Rank Alternatives..."));
    CQZStackWin* win = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        win = dynamic_cast<CQZStackWin*>(theMainFrame->lastView);
        return win != nullptr;
    })) << "no stacked-bar ranking opened";
    Settle();
    EXPECT_EQ(asked, u"Ranking Results Graph Options");
    EXPECT_TRUE(entered);

    // Best first, by the overall goal's utility alternative by alternative.
    analysis& a = *theAnalysis;
    std::vector<int> expected(a.numalts());
    for (int i = 0; i < a.numalts(); ++i)
        expected[i] = i;
    auto u = [&](int i) { return a.g(0)->u(a.a(i), nullptr, nullptr); };
    std::stable_sort(expected.begin(), expected.end(), [&](int x, int y) { return u(x) > u(y); });
    EXPECT_EQ(win->ranking.order, expected);

    // The segments' colours as the screen shows them, in the first row.
    auto client = [&](int x, int y) { return CPoint(x * 96 / win->zoom, y * 96 / win->zoom); };
    const pxg::TPicture& p = *win->picture;
    int checked = 0;
    for (int i = 0; i < p.Count(); ++i) {
        const pxg::TGraphic* g = p.At(i);
        if (g->Top() != 127 || g->Bottom() != 145 || g->Right() - g->Left() < 6) continue;
        const COLORREF want = g->GetBrush()->GetColor()->Physical();
        EXPECT_EQ(ShownPixel(*win, client((g->Left() + g->Right()) / 2, 136)), want) << i;
        ++checked;
    }
    EXPECT_GE(checked, 2);

    const fs::path shot = folder / "stacked-ranking.png";
    ASSERT_TRUE(platform::qt::SaveScreenshot(frame(), shot));
    if (const char* keep = std::getenv("QZN_KEEP_SCREENSHOT"))
        fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);

    const int shown = MdiWindowCount(frame()); // the ranking and what the file opened with
    // The menu bar follows the active window: the Results menu is looked up again.
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"Re&sults"), u"Cut&off Summary"));
    ASSERT_TRUE(WaitUntil([&] { return dynamic_cast<CutoffWin*>(theMainFrame->lastView); }))
        << "no cutoff summary opened";
    Settle();
    EXPECT_EQ(MdiWindowCount(frame()), shown + 1);

    // "Ranking Results": "S" typed in the sorted list picks Safety, Enter takes it.
    WhenModalShown([&] {
        if (CWnd* focus = CWnd::GetFocus()) {
            Type(*focus, u"S");
            PressKey(*focus, VK_RETURN);
        }
    });
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"Re&sults"), u"Ra&nking Results"));
    CQZRankWin* ranking = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        ranking = dynamic_cast<CQZRankWin*>(theMainFrame->lastView);
        return ranking != nullptr;
    })) << "no ranking window opened";
    EXPECT_EQ(std::u16string(ranking->rankMember->name()), u"Safety");
    Settle();
    const fs::path second = folder / "ranking.png";
    ASSERT_TRUE(platform::qt::SaveScreenshot(frame(), second));
    if (const char* keep = std::getenv("QZN_KEEP_RANKING_SCREENSHOT"))
        fs::copy_file(second, keep, fs::copy_options::overwrite_existing);
}

} // namespace
