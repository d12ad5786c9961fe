// Looking at a group's results in the real program changes nothing, as a facilitator meets it
// on a fresh copy of the team example: Assess > Weights, Direct Entry, Assess; the Price box,
// Begin Group Assessment, Start; Ann 0.5, Ben 0.4, Cleo 0.6 and Dev 0.45 typed; the question
// window closed, OK, Done, OK. Ranking Results shows the consensus; Results > Group Summary,
// Select shows each member's column; Ranking Results again still shows the consensus, and the
// next weight question starts from the consensus weight.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/assess/DirectAssWin.h"
#include "app/assess/MUFSheet.h"
#include "app/group/QDlg.h"
#include "app/group/QWin.h"
#include "app/resources/RankingDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/results/CQZRankWin.h"
#include "app/tests/qt/GroupQuestionSteps.h"
#include "app/tests/qt/ProgramTest.h"
#include "app/views/PrefSetMatrix.h"
#include "app/views/WtEdit.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "model/core/member.h"
#include "model/prefs/muf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/CListBox.h"
#include "platform/core/ScriptedResponder.h"
#include "platform/core/Services.h"
#include "platform/tests/TestSupport.h"

namespace {

using namespace platform::qt::testing;
using namespace programtest;

using Utilities = std::map<std::u16string, double>;

class LookingProgram : public ProgramTest {
protected:
    LookingProgram() : ProgramTest("qzn60-looking-qt") {}

    int Menu(std::u16string_view title) {
        const int at = PopupOf(title);
        EXPECT_GE(at, 0) << base::toUtf8(title);
        return at;
    }
    // The row of the window's member, by name; -1 when none.
    static int RowOf(DirectAssWin& w, std::u16string_view name) {
        for (int r = 0; r < w.Rows(); ++r)
            if (w.assessedMuf->members.mem(w.MemberOfRow(r))->name() == name) return r;
        return -1;
    }

    DirectAssWin* DirectEntry() {
        return AssessOverallWeights<DirectAssWin>(u"Direct Entry (additive)", 1100, 700);
    }

    // Ranking Results on the overall goal: each alternative's utility as the window shows it.
    Utilities RankingResults() {
        user.RunDialog(IDD_RANKING_SELECTION, [](CDialog& d) {
            auto* list = d.GetDlgItemAs<CListBox>(IDC_RANK_MEMBERS);
            if (list) list->SelectString(-1, theAnalysis->g(0)->longname());
            d.ClickButton(IDOK);
        });
        frame().lastView = nullptr;
        EXPECT_TRUE(ChooseMenuItem(frame(), Menu(u"Re&sults"), u"Ra&nking Results"));
        CQZRankWin* w = WaitForView<CQZRankWin>();
        Utilities shown;
        if (!w) {
            ADD_FAILURE() << "no ranking window; " << base::toUtf8(ModalText());
            return shown;
        }
        for (int x = 0; x < theAnalysis->numalts(); ++x)
            shown[theAnalysis->a(x)->name()] = w->ranking.utilities.at(x);
        w->GetParentFrame()->SendMessage(WM_CLOSE);
        Settle();
        return shown;
    }

    platform::ScriptedResponder user{platform::testing::FailTest()};
    platform::ServiceScope answering{{.dialogs = &user}};
};

void ExpectUtilities(const Utilities& shown, const Utilities& expected, const char* when) {
    for (const auto& [name, u] : expected) {
        ASSERT_TRUE(shown.contains(name)) << when << ": " << base::toUtf8(name);
        EXPECT_NEAR(shown.at(name), u, 0.0005) << when << ": " << base::toUtf8(name);
    }
}

TEST_F(LookingProgram, GroupSummaryLeavesTheConsensusTheRankingShows) {
    StartWithCopyOf("team-choice.qzn");
    DirectAssWin* direct = DirectEntry();
    ASSERT_NE(direct, nullptr) << base::toUtf8(ModalText());
    const int price = RowOf(*direct, u"Price");
    ASSERT_GE(price, 0);
    direct->edits[static_cast<std::size_t>(price)]->SetFocus();
    Settle();
    ASSERT_EQ(direct->activeRow, price);

    QWin* window = AskTheGroup(frame(), user, {u"0.5", u"0.4", u"0.6", u"0.45"});
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->EditCount(), 4);
    user.RunDialog(kQEndDlgTemplate, [](CDialog& d) { d.ClickButton(IDOK); });
    window->GetParentFrame()->PostMessage(WM_CLOSE);
    ASSERT_TRUE(WaitUntil([&] { return QWin::OpenWindow() == nullptr && user.Done(); }))
        << "the question did not end; " << base::toUtf8(ModalText());
    Settle();
    ASSERT_TRUE(PressButton(*direct, u"Done"));
    Settle();
    ASSERT_TRUE(PressButton(*direct, u"OK"));
    ASSERT_TRUE(WaitUntil([&] { return !dynamic_cast<DirectAssWin*>(frame().lastView); }));
    Settle();

    // The consensus (Price 0.4875 among the facilitator's other weights), worked out apart.
    const Utilities consensus = {
        {u"Family estate", 0.602}, {u"Compact hatchback", 0.573}, {u"Hybrid saloon", 0.471}};
    ExpectUtilities(RankingResults(), consensus, "before Group Summary");

    user.RunDialog(IDD_PREFSET_MATRIX, [](CDialog& d) { d.ClickButton(IDOK); });
    ASSERT_TRUE(ChooseMenuItem(frame(), Menu(u"Re&sults"), u"&Group Summary"));
    PrefSetMatrix* summary = WaitForView<PrefSetMatrix>();
    ASSERT_NE(summary, nullptr) << base::toUtf8(ModalText());
    Settle();
    int dev = -1;
    for (int c = 0; c < summary->grid.GetNumberCols(); ++c)
        if (summary->grid.CellText(c, -1) == u"Dev") dev = c;
    ASSERT_GE(dev, 0) << "no column for Dev";
    Utilities devShown;
    for (int r = 0; r < summary->grid.GetNumberRows(); ++r)
        devShown[std::u16string(summary->grid.CellText(-1, r))] =
            std::stod(base::toUtf8(summary->grid.CellText(dev, r)));
    ExpectUtilities(
        devShown,
        {{u"Family estate", 0.612}, {u"Compact hatchback", 0.563}, {u"Hybrid saloon", 0.484}},
        "Dev's column");
    Shoot("group-summary.png");
    summary->GetParentFrame()->SendMessage(WM_CLOSE);
    Settle();

    ExpectUtilities(RankingResults(), consensus, "after Group Summary");
    // The next weight question starts from the consensus: Price's box holds its normalised
    // weight, 0.4875 among the others.
    direct = DirectEntry();
    ASSERT_NE(direct, nullptr) << base::toUtf8(ModalText());
    const int again = RowOf(*direct, u"Price");
    ASSERT_GE(again, 0);
    auto* box = dynamic_cast<WtEdit*>(direct->edits[static_cast<std::size_t>(again)].get());
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->GetValue(), 0.494, 0.0005);
    ASSERT_TRUE(PressButton(*direct, u"Cancel"));
    Settle();
}

} // namespace
