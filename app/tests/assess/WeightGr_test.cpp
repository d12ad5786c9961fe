// The weight graph of car-purchase.qzn: rows in weight order without the overall goal, bar
// lengths, the separate lists, the empty graph and Save as Text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/assess/WeightGr.h"
#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/tests/assess/ReviewHarness.h"
#include "base/parse.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/goal.h"
#include "model/core/member.h"
#include "model/core/strvect.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CButton.h"

namespace {

// Checks the weight graph against the live analysis, reading back its rows, the rectangles in its
// picture and its text lines. Each test opens the window through the scripted options dialog, then
// compares what it shows with the weights held by the members. Row 0 holds the overall goal when
// the lists are joined, so the loops over drawn or written rows start at 1.
class WeightGraph : public assesstest::ReviewHarness {
protected:
    void SetUp() override {
        Start();
        OpenExample("car-purchase.qzn");
    }
    WeightGr& OpenGraph(bool goals = true, bool measures = true, bool separate = false) {
        // The script must be set before the command below, which brings up the dialog while the
        // window is being opened.
        user.RunDialog(WtGrDlg::kTemplate, [=](CDialog& d) {
            d.CheckDlgButton(IDC_WEIGHT_GRAPH_GOALS, goals);
            d.CheckDlgButton(IDC_WEIGHT_GRAPH_MEASURES, measures);
            d.CheckDlgButton(IDC_WEIGHT_GRAPH_SEPARATE, separate);
            d.ClickButton(IDOK);
        });
        return OpenByCommand<WeightGr>(ID_GRAPH_WEIGHTS);
    }
    // The bars' lengths, top to bottom.
    static std::vector<int> Bars(WeightGr& w) {
        std::vector<int> out;
        // Rectangles are told apart by colour alone, so the two legend boxes are picked up too.
        // They come last in the picture, and callers leave off the final two entries.
        for (int i = 0; i < w.picture->Count(); ++i)
            if (pxg::TGraphic* g = w.picture->At(i); g->isA() == pxg::ClassId::TRectangle &&
                                                     (g->colorNum == 9 || g->colorNum == 11))
                out.push_back(g->Right() - g->Left());
        return out;
    }
};

TEST_F(WeightGraph, RowsInWeightOrderWithoutTheOverallGoal) {
    WeightGr& w = OpenGraph();
    ASSERT_EQ(w.Rows(), theAnalysis->members.GetItemsInContainer());
    EXPECT_EQ(w.ItemAt(0), theAnalysis->g(0)); // sorted first, never drawn
    // Starts above any weight so that row 1 passes; equal weights in neighbouring rows are
    // allowed.
    double last = 1e99;
    double largest = 0;
    for (int row = 1; row < w.Rows(); ++row) {
        EXPECT_LE(w.ItemAt(row)->overallweight, last);
        last = w.ItemAt(row)->overallweight;
        largest = std::max(largest, last);
    }
    std::vector<int> bars = Bars(w);
    // One bar per row but the overall goal, and two legend boxes (50 wide).
    ASSERT_EQ(bars.size(), static_cast<std::size_t>(w.Rows() - 1 + 2));
    // The first bar belongs to row 1, the heaviest member drawn, and takes the full length of 400.
    EXPECT_EQ(bars.front(), 400);
    // Adding 2 to the index, not subtracting it from the unsigned size, keeps the loop from
    // wrapping when there are fewer than two entries.
    for (std::size_t i = 0; i + 2 < bars.size(); ++i) EXPECT_GE(bars[i], 3);
    EXPECT_EQ(w.GetViewTitle(), u"Weights for " + std::u16string(theAnalysis->curtrades()->longname()));
}

TEST_F(WeightGraph, SeparateListsPutGoalsFirstAndNoneShowsNothing) {
    WeightGr& w = OpenGraph(true, true, true);
    EXPECT_FALSE(w.membersMode);
    const int goals = theAnalysis->numgoals();
    // With 3 goals, rows 0 to 2 must be goals and row 3 onward measures.
    for (int row = 0; row < w.Rows(); ++row)
        EXPECT_EQ(w.ItemAt(row)->isMeas(), row >= goals) << row;
    WeightGr& none = OpenGraph(false, false);
    EXPECT_EQ(none.Rows(), 0);
    // Not even the legend boxes are drawn when there are no rows.
    EXPECT_TRUE(Bars(none).empty());
}

TEST_F(WeightGraph, AllWeightsZeroGiveShortestBars) {
    WeightGr& w = OpenGraph();
    // Zeroing every member leaves no largest weight to scale by, so each bar must fall back to the
    // minimum length.
    for (int i = 0; i < theAnalysis->members.GetItemsInContainer(); ++i)
        theAnalysis->mem(i)->overallweight = 0;
    // The picture was built from the old weights, so it is dropped and built again.
    w.FreePictures();
    w.BuildPicture();
    std::vector<int> bars = Bars(w);
    // Without a bar beyond the legend's two, the loop below would check nothing.
    ASSERT_GT(bars.size(), 2u);
    for (std::size_t i = 0; i + 2 < bars.size(); ++i) EXPECT_EQ(bars[i], 3);
}

TEST_F(WeightGraph, SaveAsTextListsNameAndPercentPerRow) {
    WeightGr& w = OpenGraph();
    std::unique_ptr<strvect> lines(w.GetTextLines());
    // Five heading lines, then one per row except row 0: 4 rows give 8 lines, with row 1 at index
    // 5.
    ASSERT_EQ(lines->GetItemsInContainer(), 5 + w.Rows() - 1);
    EXPECT_EQ(std::u16string(lines->str(0)),
              u"Weight graph for " + std::u16string(theAnalysis->curtrades()->name()));
    EXPECT_EQ(std::u16string(lines->str(3)), u"Measure/Goal\tcurrent Weight");
    for (int row = 1; row < w.Rows(); ++row) {
        std::u16string line = lines->str(4 + row);
        member* m = w.ItemAt(row);
        const std::size_t tab = line.find(u'\t');
        ASSERT_NE(tab, std::u16string::npos);
        EXPECT_EQ(line.substr(0, tab), m->name());
        // The text gives percent and the member a fraction, so 0.25 must read as 25, within 0.1
        // for rounding.
        EXPECT_NEAR(base::parseDouble(line.substr(tab + 1)), 100 * m->overallweight, 0.1);
    }
}

} // namespace
