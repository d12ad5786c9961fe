// The ranking details and the comments summary in the real program on the Qt backend,
// offscreen, tried as a new user would: "Show details as spreadsheet" ticked in "&Rank
// Alternatives...", the grid read against the model's ranking, then "C&omments Summary" from
// the Review menu; pictures of both saved (QZN_KEEP_DETAILS_SCREENSHOT and
// QZN_KEEP_COMMENTS_SCREENSHOT name copies to keep).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/results/CommentsSummary.h"
#include "app/results/RankingDetails.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/tests/qt/ProgramTest.h"
#include "app/shell/CSplashWnd.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "base/tests/Scratch.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"
#include "platform/tests/QtTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;
using namespace programtest;

class ResultsGrids : public ProgramTest {
protected:
    ResultsGrids() : ProgramTest("qzn60-grids-qt") {}
    void Keep(const fs::path& shot, const char* variable) {
        if (const char* keep = std::getenv(variable))
            fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
    }
};

TEST_F(ResultsGrids, RankingDetailsThenTheCommentsSummary) {
    StartWithCopyOf("car-purchase.qzn");
    ASSERT_GT(theAnalysis->numalts(), 1);

    // The box ticked with a click, then OK.
    bool ticked = false;
    WhenModalShown([&] {
        CWnd* focus = CWnd::GetFocus();
        CWnd* dialog = focus ? focus->GetParent() : nullptr;
        CWnd* box = dialog ? dialog->GetDlgItem(107) : nullptr;
        if (!box) return;
        Click(*box);
        ticked = ShownChecked(*box);
        PressButton(*dialog, u"OK");
    });
    ASSERT_TRUE(ChooseMenuItem(frame(), MenuIndex(frame(), u"Re&sults"), u"&Rank Alternatives..."));
    RankingDetails* details = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        details = dynamic_cast<RankingDetails*>(theMainFrame->lastView);
        return details != nullptr;
    })) << "no ranking details opened";
    Settle();
    EXPECT_TRUE(ticked);

    // The first row of the nominal block is the best alternative by the overall goal.
    analysis& a = *theAnalysis;
    int best = 0;
    for (int i = 1; i < a.numalts(); ++i)
        if (a.g(0)->u(a.a(i), nullptr, nullptr) > a.g(0)->u(a.a(best), nullptr, nullptr)) best = i;
    EXPECT_EQ(details->grid.CellText(1, 4), a.a(best)->name());
    EXPECT_EQ(details->grid.CellText(1, 2), u"Alternative");
    const fs::path detailsShot = folder / "ranking-details.png";
    ASSERT_TRUE(platform::qt::SaveScreenshot(frame(), detailsShot));
    Keep(detailsShot, "QZN_KEEP_DETAILS_SCREENSHOT");

    ASSERT_TRUE(ChooseMenuItem(frame(), MenuIndex(frame(), u"&Review"), u"C&omments Summary"));
    CommentsSummary* comments = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        comments = dynamic_cast<CommentsSummary*>(theMainFrame->lastView);
        return comments != nullptr;
    })) << "no comments summary opened";
    Settle();
    EXPECT_EQ(comments->GetParentFrame()->GetWindowText(),
              u"Corvane Comments for " + a.title);
    EXPECT_EQ(comments->grid.CellText(0, 3), u"Comments for " + a.word(vocab::alternative) + u"s");
    const fs::path commentsShot = folder / "comments-summary.png";
    ASSERT_TRUE(platform::qt::SaveScreenshot(frame(), commentsShot));
    Keep(commentsShot, "QZN_KEEP_COMMENTS_SCREENSHOT");
}

} // namespace
