// The weight graph, the tradeoff summary graph and the balance beam in the real program,
// offscreen, as a new user meets them on car-purchase.qzn: Review > Graph Weights; Review >
// Tradeoff Summary Graph from "Price"; Assess > Weights, the overall goal, "Balance Beam",
// Assess, an item moved up, bundles clicked and a ratio typed, Done.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/assess/BBAssess.h"
#include "app/assess/BubbleDiagram.h"
#include "app/assess/MUFSheet.h"
#include "app/assess/WeightGr.h"
#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/SelectionDialogs.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/qt/ProgramTest.h"
#include "app/views/MFCPort.h"
#include "base/text.h"
#include "graphics/TGPoint.h"
#include "graphics/TPicture.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/member.h"
#include "model/prefs/BoundSet.h"
#include "model/prefs/muf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CDC.h"
#include "platform/core/CListBox.h"
#include "platform/core/CSliderCtrl.h"
#include "platform/qt/QtTesting.h"
#include "platform/tests/QtTestSupport.h"
#include "platform/tests/TestSupport.h"

namespace {

using namespace platform::qt::testing;
using namespace programtest;

class ReviewProgram : public ProgramTest {
protected:
    ReviewProgram() : ProgramTest("qzn60-review-qt") {}
    // A click in a column of the balance beam (0 names, 1 lower bounds, 3 upper bounds).
    void ClickAt(BBAssess& w, int column, int position) {
        w.ScrollToDrawingPoint(pxg::TGPoint(0, 0));
        Settle();
        CClientDC dc(&w);
        w.OnPrepareDC(&dc);
        CPoint p(column == 0 ? 33 : w.lowerColumnX + 150 * (column - 1) + 50,
                 w.RowTop(position) + 20);
        dc.LPtoDP(&p);
        w.port->dc = nullptr;
        w.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        w.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        Settle();
    }
    // Puts the item at `other` into the selected item's bundle, as a user would who sees it is
    // not there yet (a balance beam made from weights starts with bundles of its own).
    void Bundle(BBAssess& w, int other, bool lower) {
        if (!w.InBundle(w.selected, w.ItemAt(other), lower)) ClickAt(w, lower ? 1 : 3, other);
        ASSERT_TRUE(w.InBundle(w.selected, w.ItemAt(other), lower)) << other;
    }
};

TEST_F(ReviewProgram, WeightGraphTradeoffGraphAndBalanceBeam) {
    StartWithCopyOf("car-purchase.qzn");
    const int review = PopupOf(u"&Review");
    ASSERT_GE(review, 0);

    WhenModal<WtGrDlg>([](WtGrDlg& d) { d.ClickButton(IDOK); });
    ASSERT_TRUE(ChooseMenuItem(*theMainFrame, review, u"&Graph Weights"));
    auto* graph = WaitForView<WeightGr>();
    ASSERT_NE(graph, nullptr) << base::toUtf8(ModalText());
    graph->GetParentFrame()->MoveWindow(0, 0, 900, 500);
    Settle();
    ASSERT_GT(graph->Rows(), 2);
    for (int row = 2; row < graph->Rows(); ++row)
        EXPECT_LE(graph->ItemAt(row)->overallweight, graph->ItemAt(row - 1)->overallweight);
    Shoot("weight-graph.png");

    WhenModal<BubbleDlg>([](BubbleDlg& d) {
        auto* list = d.GetDlgItemAs<CListBox>(IDC_TRADEOFF_SUMMARY_START);
        list->UserSelect(list->FindStringExact(-1, u"Price"));
        d.ClickButton(IDOK);
    });
    // The menu bar follows the active window: find the Review menu again.
    ASSERT_TRUE(ChooseMenuItem(*theMainFrame, PopupOf(u"&Review"), u"&Tradeoff Summary Graph"));
    auto* bubbles = WaitForView<BubbleDiagram>();
    ASSERT_NE(bubbles, nullptr) << base::toUtf8(ModalText());
    Settle();
    ASSERT_FALSE(bubbles->elements.empty());
    EXPECT_EQ(std::u16string(bubbles->elements.front().meas->name()), u"Price");

    const int assess = PopupOf(u"&Assess");
    ASSERT_TRUE(ChooseMenuItem(*theMainFrame, assess, u"&Weights..."));
    auto* sheet = dynamic_cast<MUFSheet*>(&theMainFrame->m_wndWeightsPane);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return ShownVisible(*sheet); }));
    ChooseTab(*sheet, 0);
    Settle();
    auto* goals = sheet->weights.GetDlgItemAs<CListBox>(IDC_MUF_GOALS);
    goals->UserSelect(goals->FindStringExact(-1, u"OVERALL"));
    Settle();
    auto* methods = sheet->weights.GetDlgItemAs<CListBox>(IDC_WEIGHTS_METHODS);
    methods->UserSelect(methods->FindStringExact(-1, u"Balance Beam"));
    Settle();
    sheet->weights.ClickButton(IDC_WEIGHTS_ASSESS);
    auto* beam = WaitForView<BBAssess>();
    ASSERT_NE(beam, nullptr) << base::toUtf8(ModalText());
    beam->GetParentFrame()->MoveWindow(0, 0, 1200, 700);
    Settle();
    const int n = beam->ItemCount();
    ASSERT_GE(n, 3);
    // The second item moves to the top through its up arrow.
    namedclass* second = beam->ItemAt(1);
    ClickAt(*beam, 0, 1);
    ASSERT_TRUE(beam->orderControl);
    beam->orderControl->UserClick(true);
    Settle();
    EXPECT_EQ(beam->ItemAt(0), second);
    // Each item weighs its lower neighbour; the one above the last has a ratio of 2.
    ClickAt(*beam, 0, n - 2);
    Bundle(*beam, n - 1, true);
    WhenModal<CInputDlg>([](CInputDlg& d) {
        platform::testing::TypeOver(*d.GetDlgItem(IDC_INPUT_EDIT), u"2");
        d.ClickButton(IDOK);
    });
    ASSERT_TRUE(PressButton(*beam, u"Ratio"));
    Settle();
    for (int p = n - 3; p >= 0; --p) {
        ClickAt(*beam, 0, p);
        Bundle(*beam, p + 1, true);
        Bundle(*beam, p + 1, false);
        Bundle(*beam, p + 2, false);
    }
    Settle();
    Shoot("balance-beam.png");
    std::vector<double> scores;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        scores.push_back(beam->bounds->getScore(i));
        ASSERT_GT(scores.back(), 0) << i;
        sum += scores.back();
    }
    ASSERT_TRUE(PressButton(*beam, u"Done"));
    ASSERT_TRUE(WaitUntil([&] { return !dynamic_cast<BBAssess*>(theMainFrame->lastView); }));
    Settle();
    muf* stored = theAnalysis->g(0)->muffor(theAnalysis->curtrades());
    ASSERT_EQ(stored->members.GetItemsInContainer(), n);
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(stored->weights.d(i), scores[static_cast<std::size_t>(i)] / sum, 1e-9) << i;
}

// Review > Common Units for a measure with labels asks "Draw Histogram for Comfort?" while its
// window is being made: the area shows no tab for that window (it would read "(Untitled)")
// until the window shows with its title.
TEST_F(ReviewProgram, AWindowAskingWhileItIsMadeHasNoTabUntilItShows) {
    StartWithCopyOf("car-purchase.qzn");
    Settle();
    auto untitled = [](const std::vector<std::u16string>& tabs) {
        return std::count_if(tabs.begin(), tabs.end(), [](const std::u16string& t) {
            return t.empty() || t.find(u"Untitled") != std::u16string::npos;
        });
    };
    auto comfort = [this] {
        for (const std::u16string& t : ShownTabTexts(frame()))
            if (t.find(u"Comfort") != std::u16string::npos) return true;
        return false;
    };
    ASSERT_FALSE(comfort());
    std::vector<std::u16string> whileAsked;
    bool asked = false;
    WhenModal<QZGetName>([](QZGetName& pick) {
        auto* list = pick.GetDlgItemAs<CListBox>(IDC_PICK_LIST);
        ASSERT_NE(list, nullptr);
        const int row = RowStarting(*list, u"Comfort");
        ASSERT_GE(row, 0);
        ChooseRow(*list, row);
        pick.ClickButton(IDOK);
    });
    // The question's caption is the program's name; the picker before it has its own.
    WhenModalShown(std::u16string(AfxGetApp()->m_pszAppName), [&] {
        asked = ModalText() == u"Draw Histogram for Comfort?";
        whileAsked = ShownTabTexts(frame());
        AnswerModal(IDYES);
    });
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Review"), u"&Common Units"));
    ASSERT_TRUE(WaitUntil(comfort)) << "no window for Comfort came";
    ASSERT_TRUE(asked) << "the question was not asked";
    EXPECT_FALSE(whileAsked.empty());
    EXPECT_EQ(untitled(whileAsked), 0);
    EXPECT_EQ(untitled(ShownTabTexts(frame())), 0);
}

} // namespace
