// The SMARTER window: renumbering with ties and zeros, Improve, Up with its question, the
// minimum weight and its limit, the zoom's bounds, and the weights OK stores, which the
// model's own calculation repeats.
#include "app/assess/SmarterAss.h"

#include <gtest/gtest.h>

#include "app/resources/ResourceIds.h"
#include "app/tests/assess/WeightWindows.h"
#include "model/core/classids.h"
#include "model/core/qzvect.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/smartmuf.h"
#include "platform/core/CDC.h"
#include "platform/core/CDialog.h"
#include "platform/tests/TestSupport.h"

namespace {

using assesstest::WeightWindows;

class Smarter : public WeightWindows {
protected:
    SmarterAss& OpenSmarter(bool fiveMembers = false) {
        Begin();
        if (fiveMembers) {
            // A fresh group set's overall MUF holds the five measures.
            auto* group = new anongroup(theAnalysis->numtradesets(), 2, theAnalysis);
            theAnalysis->addtset(group);
            theAnalysis->setcurtrades(group->index, true);
        }
        overall = Goal(u"OVERALL");
        MufOfKind(overall, cid::smartermuf);
        return OpenWeights<SmarterAss>(overall, 1);
    }
    static std::vector<double> OrderNumbers(SmarterAss& w) {
        std::vector<double> numbers;
        for (int r = 0; r < w.n; ++r)
            numbers.push_back(w.OrderNumber(r));
        return numbers;
    }
    goal* overall = nullptr;
};

TEST_F(Smarter, RenumberingRepeatsTiesAndZeroesUnimportantRows) {
    SmarterAss& w = OpenSmarter(true);
    ASSERT_EQ(w.n, 5);
    EXPECT_EQ(w.grid.GetNumberRows(), 6) << "the last row holds the minimum weight";
    w.marks[2].tied = true;
    w.marks[4].zero = true;
    w.Renumber();
    EXPECT_EQ(OrderNumbers(w), (std::vector<double>{1, 2, 2, 4, 0}));
}

TEST_F(Smarter, ImproveLandsBelowTheImprovedRowsAndUpAsksFirst) {
    SmarterAss& w = OpenSmarter();
    ASSERT_EQ(w.n, 4);
    const int member = w.MemberOfRow(3);
    w.marks[0].improved = w.marks[1].improved = true;
    w.SelectRow(3);
    ASSERT_TRUE(Command(SmarterAss::kImprove));
    EXPECT_EQ(w.MemberOfRow(2), member);
    EXPECT_TRUE(w.marks[2].improved);
    EXPECT_EQ(w.selectedRow, 2);
    // Up on an unimproved row below an improved one asks; No leaves it.
    w.SelectRow(3);
    const int last = w.MemberOfRow(3);
    user.AnswerMessageBox(IDNO);
    Command(SmarterAss::kUp);
    EXPECT_EQ(w.MemberOfRow(3), last);
    user.AnswerMessageBox(IDYES);
    Command(SmarterAss::kUp);
    EXPECT_EQ(w.MemberOfRow(2), last);
    EXPECT_TRUE(w.marks[2].improved);
    // Tie with above on the first row does nothing.
    w.SelectRow(0);
    Command(SmarterAss::kTie);
    EXPECT_FALSE(w.marks[0].tied);
}

TEST_F(Smarter, TheMinimumWeightStaysBelowOneOverTheMembers) {
    SmarterAss& w = OpenSmarter();
    user.ExpectMessageBox(u"Weight must be between 0.0 and 0.25", IDOK);
    EXPECT_FALSE(w.SetMinimumWeight(u"0.25"));
    user.ExpectMessageBox(u"Weight must be between 0.0 and 0.25", IDOK);
    EXPECT_FALSE(w.SetMinimumWeight(u"-0.1"));
    EXPECT_EQ(w.minWeight, 0.0);
    // The click on the last row asks for it.
    user.RunDialog(IDD_INPUT, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"Enter Minimum Weight");
        platform::testing::TypeOver(*d.GetDlgItem(IDC_INPUT_EDIT), u"0.1");
        d.ClickButton(IDOK);
    });
    w.OnGridLeftClick(0, w.n, true, CRect(), CPoint(), false);
    EXPECT_EQ(w.minWeight, 0.1);
    EXPECT_EQ(std::u16string(w.grid.CellText(-1, w.n)), u"0.1");
    // Nothing typed is no minimum of 0.
    user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
    w.SetMinimumWeight(u"");
    EXPECT_EQ(w.minWeight, 0.1);
}

TEST_F(Smarter, ZoomOutsideOneTo999IsIgnored) {
    SmarterAss& w = OpenSmarter();
    for (const char16_t* text : {u"0", u"1000", u"abc", u"150"}) {
        user.RunDialog(IDD_INPUT, [text](CDialog& d) {
            platform::testing::TypeOver(*d.GetDlgItem(IDC_INPUT_EDIT), text);
            d.ClickButton(IDOK);
        });
        Command(ID_ZOOM);
    }
    EXPECT_EQ(w.gridZoom, 150);
    EXPECT_EQ(w.zoom, 100) << "the drawing keeps its zoom";
}

// Zooming the grid out again after zooming it in gives its sizes back, as they were before the
// rescaling and fitting on the way.
TEST_F(Smarter, TheGridZoomedInAndOutIsSizedAsBefore) {
    SmarterAss& w = OpenSmarter();
    const grid::GridSizes opened = w.grid.Sizes();
    for (const int command :
         {ID_ZOOM_IN, ID_ZOOM_IN, ID_ZOOM_OUT, ID_ZOOM_OUT, ID_ZOOM_OUT, ID_ZOOM_IN})
        ASSERT_TRUE(Command(command));
    EXPECT_EQ(w.gridZoom, 100);
    EXPECT_TRUE(w.grid.Sizes() == opened);
}

// "Are the computed weights OK?" shows the weights in a column wide enough for them; Redo
// gives the order numbers their own width back.
TEST_F(Smarter, TheWeightsToApproveShowWhole) {
    SmarterAss& w = OpenSmarter();
    const int orderWidth = w.grid.GetColWidth(-1);
    ASSERT_TRUE(Command(DirectAssWin::kDone));
    EXPECT_EQ(w.grid.CellText(-1, -1), u"Weight");
    CClientDC dc(&w.grid);
    for (int r = -1; r < w.n; ++r) {
        EXPECT_FALSE(w.grid.CellText(-1, r).empty()) << r;
        EXPECT_LE(w.grid.CellBestSize(dc, -1, r).cx, w.grid.GetColWidth(-1)) << r;
    }
    ASSERT_TRUE(Command(DirectAssWin::kRedo));
    EXPECT_EQ(w.grid.GetColWidth(-1), orderWidth);
    EXPECT_EQ(w.grid.CellText(-1, -1), u"Order");
}

// The selected row is shown larger; selecting, improving and leaving rows again and again
// gives every row back the height it had, and each row is high enough for its texts, in the
// larger font too.
TEST_F(Smarter, RowsKeepTheirHeightsAndShowTheirTextsWhateverIsSelected) {
    SmarterAss& w = OpenSmarter();
    ASSERT_EQ(w.n, 4);
    auto heights = [&w] {
        std::vector<int> h;
        for (int r = 0; r < w.n; ++r)
            h.push_back(w.grid.GetRowHeight(r));
        return h;
    };
    auto textsFit = [&w](const char* when) {
        CClientDC dc(&w.grid);
        for (int r = -1; r <= w.n; ++r)
            for (int c = -1; c < 4; ++c)
                EXPECT_LE(w.grid.CellTextNeeds(dc, c, r).cy, w.grid.GetRowHeight(r))
                    << when << ", row " << r << ", column " << c;
    };
    // Each row once selected: a column a larger font needs wider has widened.
    for (int r = w.n - 1; r >= 0; --r)
        w.SelectRow(r);
    const std::vector<int> first = heights();
    EXPECT_GT(first[0], first[1]) << "the selected row is the larger";
    textsFit("at first");
    for (int round = 0; round < 3; ++round)
        for (int r = 0; r < w.n; ++r) {
            w.SelectRow(r);
            Command(SmarterAss::kImprove);
        }
    Command(SmarterAss::kStartOver);
    for (int r = w.n - 1; r >= 0; --r)
        w.SelectRow(r);
    EXPECT_EQ(heights(), first);
    textsFit("after improving");
    ASSERT_TRUE(Command(DirectAssWin::kDone));
    textsFit("with the weights to approve");
}

TEST_F(Smarter, TiedRanksGiveCentroidWeightsThatTheModelRepeats) {
    SmarterAss& w = OpenSmarter();
    w.SelectRow(2);
    ASSERT_TRUE(Command(SmarterAss::kTie));
    EXPECT_EQ(OrderNumbers(w), (std::vector<double>{1, 2, 2, 4}));
    ASSERT_TRUE(Command(DirectAssWin::kDone));
    const double expected[] = {.5278, .1944, .1944, .0833};
    for (int r = 0; r < 4; ++r)
        EXPECT_NEAR(w.displayValues->d(w.MemberOfRow(r)), expected[r], 5e-5) << r;
    std::vector<int> members;
    for (int r = 0; r < 4; ++r)
        members.push_back(w.MemberOfRow(r));
    ASSERT_TRUE(Command(DirectAssWin::kOK));
    platform::PumpMessages();
    auto* stored = static_cast<smartermuf*>(overall->muffor(theAnalysis->curtrades()));
    EXPECT_EQ(stored->status, 2);
    for (int r = 0; r < 4; ++r)
        EXPECT_NEAR(Weight(stored, members[static_cast<std::size_t>(r)]), expected[r], 5e-5)
            << "the model's calculation from the stored ranks, row " << r;
}

} // namespace
