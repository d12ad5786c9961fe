// Dynamic sensitivity in the real program on the Qt backend, offscreen, tried as a new user
// would: an example opened, "D&ynamic Sensitivity" run from the Results menu with the
// options' defaults, a measure's bar end dragged with the mouse, the weight and the ranking
// checked, Restore Weights from the Sensitivity menu, and a picture of the program saved
// (QZN_SCREENSHOT_DIR keeps it).
#include <gtest/gtest.h>

#include <algorithm>

#include "app/results/DynamicSens.h"
#include "app/shell/CSplitterFrame.h"
#include "app/tests/qt/ProgramTest.h"
#include "app/views/RankingShared.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"
#include "model/prefs/tradeset.h"

namespace {

using namespace platform::qt::testing;
using namespace programtest;

// Whether the view's picture holds a label with the text.
bool HasLabel(const CMavQZNView& view, std::u16string_view text) {
    for (int i = 0; i < view.picture->Count(); ++i)
        if (auto* label = dynamic_cast<pxg::TLabel*>(view.picture->At(i));
            label && label->GetText() && text == label->GetText())
            return true;
    return false;
}

class DynamicSensProgram : public ProgramTest {
protected:
    DynamicSensProgram() : ProgramTest("qzn60-dynsens-qt") {}

    // The alternatives best first under the measures' given weights.
    std::vector<int> OrderUnder(const std::vector<double>& weights) {
        analysis& a = *theAnalysis;
        std::vector<double> u(a.numalts(), 0.0);
        for (int x = 0; x < a.numalts(); ++x)
            for (int m = 0; m < a.nummeas(); ++m)
                u[x] += weights[m] * a.m(m)->u(a.a(x), nullptr, nullptr);
        std::vector<int> order(a.numalts());
        for (int i = 0; i < a.numalts(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](int p, int q) { return u[p] > u[q]; });
        return order;
    }
};

TEST_F(DynamicSensProgram, DragAMeasuresWeightWatchTheRankingThenRestore) {
    StartWithCopyOf("car-purchase.qzn");
    analysis& a = *theAnalysis;
    ASSERT_GT(a.numalts(), 1);
    std::vector<double> assessed;
    a.wtsstale = true;
    a.curtrades()->calcws();
    for (int m = 0; m < a.nummeas(); ++m)
        assessed.push_back(a.m(m)->overallweight);

    // The options' defaults taken with Enter.
    bool entered = false;
    WhenModalShown([&] {
        if (CWnd* focus = CWnd::GetFocus()) {
            PressKey(*focus, VK_RETURN);
            entered = true;
        }
    });
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"Re&sults"), u"D&ynamic Sensitivity"));
    DynamicSensTop* top = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        top = dynamic_cast<DynamicSensTop*>(theMainFrame->lastView);
        return top != nullptr && top->RankingPane() != nullptr;
    })) << "no dynamic sensitivity opened";
    Settle();
    DynamicSensBottom* ranking = top->RankingPane();
    EXPECT_EQ(ranking->ranking.order, OrderUnder(assessed));

    // The first measure's row: its bar's end dragged to half the scale.
    int row = -1;
    for (int i = 0; i < top->bars.GetItemsInContainer() && row < 0; ++i)
        if (!top->bars.wb(i)->mem->isGoal()) row = i;
    ASSERT_GE(row, 0);
    member* m = top->bars.wb(row)->mem;
    const pxg::TRectangle& bar = *top->bars.wb(row)->bar;
    auto client = [&](int x, int y) { return CPoint(x * 96 / top->zoom, y * 96 / top->zoom); };
    const int y = (bar.Top() + bar.Bottom()) / 2;
    // Two units past half: a pixel is about one unit, and 200 to 203 units all give 50 %.
    DragAt(*top, client(bar.Right(), y), client(bar.Left() + 202, y));
    Settle();
    EXPECT_NEAR(top->WorkingWeight(m), 0.5, 1e-9);

    // The weight label shows the new weight; the ranking is the model's under it.
    std::u16string label;
    for (int i = 0; i < top->bars.GetItemsInContainer(); ++i)
        if (top->bars.wb(i)->mem == m) label = top->bars.wb(i)->label->GetText();
    EXPECT_EQ(label, TakeText(strw(0.5, true, &a)));
    std::vector<double> changed;
    for (int k = 0; k < a.nummeas(); ++k)
        changed.push_back(top->WorkingWeight(a.m(k)));
    EXPECT_EQ(ranking->ranking.order, OrderUnder(changed));
    // The ranking's caption names the working set it is built under.
    EXPECT_TRUE(HasLabel(*ranking, u"Preference Set = Sensitivity"));
    EXPECT_FALSE(HasLabel(*ranking, u"Preference Set = " + std::u16string(a.curtrades()->name())));

    // The bar between the panes dragged 60 pixels up: the ranking pane gives them to the
    // weights pane, on screen too.
    CSplitterFrame* split = ranking->splitter;
    ASSERT_NE(split, nullptr);
    CSplitterWnd& splitter = split->Splitter();
    int upperBefore = 0, lowerBefore = 0, minimum = 0;
    splitter.GetRowInfo(0, upperBefore, minimum);
    splitter.GetRowInfo(1, lowerBefore, minimum);
    ASSERT_GT(upperBefore, 100);
    CRect area;
    splitter.GetClientRect(&area);
    const CPoint onBar(area.Width() / 2, upperBefore + CSplitterWnd::kBarSize / 2);
    ASSERT_EQ(splitter.RowBarAt(onBar), 0);
    DragAt(splitter, onBar, CPoint(onBar.x, onBar.y - 60));
    Settle();
    int upperAfter = 0, lowerAfter = 0;
    splitter.GetRowInfo(0, upperAfter, minimum);
    splitter.GetRowInfo(1, lowerAfter, minimum);
    EXPECT_EQ(upperAfter, upperBefore - 60);
    EXPECT_EQ(lowerAfter, lowerBefore + 60);
    EXPECT_EQ(ShownRect(*ranking).Height(), upperAfter);
    EXPECT_EQ(ShownRect(*top).Height(), lowerAfter);
    EXPECT_EQ(ShownRect(*top).top - ShownRect(*ranking).bottom, CSplitterWnd::kBarSize);
    Shoot("dynamic-sensitivity.png");

    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"Sensitivity"), u"&Restore Weights"));
    Settle();
    EXPECT_NEAR(top->WorkingWeight(m), assessed[static_cast<std::size_t>(m->index)], 1e-9);
    EXPECT_EQ(ranking->ranking.order, OrderUnder(assessed));
}

} // namespace
