// The consistency road: the check's review, the start window and the assessment window in
// consistency mode, and the consistency window's sets and revisions.
#include "app/assess/ConsistWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "graphics/TGColor.h"
#include "graphics/TGEllipse.h"
#include "graphics/TGPen.h"
#include "graphics/TLabel.h"
#include "graphics/TMathRect.h"
#include "graphics/TPicture.h"

#include "app/tests/assess/TradeoffFixture.h"

namespace {

using tradetest::TradeoffFixture;

class Consistency : public TradeoffFixture {
protected:
    // Consistency Checks on measures first and second (indices in the offered list).
    ConsistReview& Check(int first, int second) {
        user.RunDialog(IDD_GET2, [=](CDialog& d) {
            d.GetDlgItemAs<CListBox>(IDC_PICK_LIST)->SetCurSel(first);
            d.GetDlgItemAs<CListBox>(IDC_PICK_LIST2)->SetCurSel(second);
            d.ClickButton(IDOK);
        });
        theMainFrame->SendMessage(WM_COMMAND, ID_CONSISTENCY_CHECKS, 0);
        return Window<ConsistReview>();
    }
    // A chain m1 - m2 - m3 (m2 worth twice m1, m3 as much as m2).
    void Chain() {
        Begin(3);
        Tradeoff(0, 1, 0, 100, 100, 50, true);
        Tradeoff(1, 2, 0, 100, 100, 0, true);
    }
    // m1 against m3 answered No, B of the implied tradeoff lowered to 20, the first linking
    // tradeoff chosen for revision and not replaced: the consistency window.
    ConsistWin& AdjustOnChain() {
        PressButton(Check(0, 2), 7);
        PressButton(Window<TradeBegin>(), 1001);
        ConsistAss& assess = Window<ConsistAss>();
        DragPoint(assess.pointBX, assess.pointBY, assess.pointBX, 300);
        user.RunDialog(IDD_GETNAME, [](CDialog& d) {
            d.GetDlgItemAs<CListBox>(IDC_PICK_LIST)->SetCurSel(0);
            d.ClickButton(IDOK);
        });
        user.AnswerMessageBox(IDNO); // "Replace ... with ...?"
        PressButton(assess, ID_TRADEOFF_EQUAL);
        return Window<ConsistWin>();
    }
    std::vector<double> StoredLevels() {
        std::vector<double> levels;
        for (int i = 0; i < Muf()->trades.GetItemsInContainer(); ++i) {
            trade* t = Muf()->trades.tr(i);
            levels.insert(levels.end(), {t->levA1, t->levA2, t->levB1, t->levB2});
        }
        return levels;
    }
};

TEST_F(Consistency, DirectTradeoffAcceptedEndsUnchanged) {
    Begin(2);
    Tradeoff(0, 1, 0, 100, 100, 50, true);
    const std::vector<double> before = StoredLevels();
    ConsistReview& review = Check(0, 1);
    EXPECT_TRUE(theAnalysis->assessing);
    EXPECT_TRUE(Painted(u"Tradeoff OK?"));
    EXPECT_DOUBLE_EQ(review.tradeoff->levB2, 50) << "the stored tradeoff's own levels";
    PressButton(review, 6);
    EXPECT_FALSE(theAnalysis->assessing);
    EXPECT_EQ(StoredLevels(), before);
    EXPECT_EQ(theHeldTradeoff, nullptr);
}

TEST_F(Consistency, ChainLeadsThroughTheStartWindowToTheAssessmentWindow) {
    Chain();
    ConsistReview& review = Check(0, 2);
    EXPECT_FALSE(review.tradeoff == Muf()->trades.tr(0));
    PressButton(review, 7);
    TradeBegin& begin = Window<TradeBegin>();
    EXPECT_TRUE(begin.consistencyMark);
    PressButton(begin, 1001);
    ConsistAss& assess = Window<ConsistAss>();
    EXPECT_TRUE(Painted(u"Please Improve B until it is equally preferred to A"));
    PressButton(assess, ID_TRADEOFF_CANCEL);
    EXPECT_FALSE(theAnalysis->assessing);
    EXPECT_EQ(theConsistencyCopy, nullptr);
    EXPECT_EQ(theHeldTradeoff, nullptr);
}

TEST_F(Consistency, StartWindowEqualAndReviewCancelEndTheCheck) {
    Chain();
    const std::vector<double> before = StoredLevels();
    PressButton(Check(0, 2), 7);
    PressButton(Window<TradeBegin>(), 575);
    EXPECT_FALSE(theAnalysis->assessing);
    EXPECT_EQ(theConsistencyCopy, nullptr);
    ConsistReview& again = Check(0, 2);
    again.GetParentFrame()->SendMessage(WM_CLOSE);
    platform::PumpMessages();
    EXPECT_FALSE(theAnalysis->assessing);
    EXPECT_EQ(StoredLevels(), before);
}

// The adjusted tradeoff reaches the consistency window; declining the revision of O changes
// nothing and closes it.
TEST_F(Consistency, WindowShowsTheSetsAndADeclinedRevisionChangesNothing) {
    Chain();
    const std::vector<double> before = StoredLevels();
    ConsistWin& w = AdjustOnChain();
    ASSERT_TRUE(w.linked);
    EXPECT_GT(w.counts[1], 0);
    EXPECT_GT(w.counts[2], 0);
    EXPECT_TRUE(Painted(u"Please choose what to do:"));
    user.ExpectMessageBox(u"Keep the revised tradeoff?", IDNO);
    PressButton(w, ConsistWin::kAllSets);
    EXPECT_FALSE(theAnalysis->assessing);
    EXPECT_EQ(StoredLevels(), before);
    EXPECT_EQ(theConsistencyCopy, nullptr) << "the window freed N";
}

TEST_F(Consistency, KeptRevisionShowsTheWeightsBeforeAndAfter) {
    Chain();
    const std::vector<double> before = StoredLevels();
    ConsistWin& w = AdjustOnChain();
    user.ExpectMessageBox(u"Keep the revised tradeoff?", IDYES);
    PressButton(w, ConsistWin::kAllSets);
    EXPECT_TRUE(w.kept);
    EXPECT_TRUE(Painted(u"have been adjusted to:"));
    EXPECT_NE(StoredLevels(), before);
    watcher->updates.clear();
    PressButton(w, ConsistWin::kOk);
    EXPECT_FALSE(theAnalysis->assessing);
    EXPECT_EQ(Hints(), std::vector<int>{2});
}

// The share of white light of a colour (sRGB's relative luminance), for the contrast of two.
double Luminance(const pxg::TMavColor& c) {
    auto linear = [](int v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    const uint32_t p = c.Physical(); // red, green, blue from the low byte up
    return 0.2126 * linear(static_cast<int>(p & 0xFF)) +
           0.7152 * linear(static_cast<int>((p >> 8) & 0xFF)) +
           0.0722 * linear(static_cast<int>((p >> 16) & 0xFF));
}
double Contrast(const pxg::TMavColor& a, const pxg::TMavColor& b) {
    const double x = Luminance(a), y = Luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The weight written in each set's circle stands out from the circle's fill, whatever colour
// the set is given (at least 4.5 to 1, what small text needs).
TEST_F(Consistency, TheWeightsInTheCirclesCanBeReadOnTheirFills) {
    Chain();
    ConsistWin& w = AdjustOnChain();
    int circles = 0;
    for (int i = 0; i < w.picture->Count(); ++i) {
        auto* circle = dynamic_cast<pxg::TGEllipse*>(w.picture->At(i));
        if (!circle) continue;
        ++circles;
        pxg::TMathRect round;
        circle->GetBoundsRect(&round);
        int written = 0;
        for (int j = 0; j < w.picture->Count(); ++j) {
            auto* label = dynamic_cast<pxg::TLabel*>(w.picture->At(j));
            if (!label) continue;
            pxg::TMathRect box;
            label->GetBoundsRect(&box);
            const int cx = (box.Left() + box.Right()) / 2, cy = (box.Top() + box.Bottom()) / 2;
            if (cx <= round.Left() || cx >= round.Right() || cy <= round.Top() ||
                cy >= round.Bottom())
                continue;
            ++written;
            const double contrast =
                Contrast(*label->GetTextPen()->GetColor(), *circle->GetBrush()->GetColor());
            EXPECT_GE(contrast, 4.5) << base::toUtf8(label->TextView()) << " on set " << circles;
        }
        EXPECT_EQ(written, 1) << "set " << circles;
    }
    EXPECT_GE(circles, 2);
    user.ExpectMessageBox(u"Keep the revised tradeoff?", IDNO);
    PressButton(w, ConsistWin::kAllSets);
}

TEST(ConsistWinSets, RadiusShowsTheWeightAsArea) {
    EXPECT_EQ(ConsistWin::RadiusFor(1.0), 112);
    EXPECT_EQ(ConsistWin::RadiusFor(0.25), 56);
    EXPECT_EQ(ConsistWin::RadiusFor(0.0), 0);
}

} // namespace
