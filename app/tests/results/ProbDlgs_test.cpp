// The three distribution dialogs, driven as a user would through their templates.
#include <gtest/gtest.h>

#include <memory>

#include "ShellTestSupport.h"
#include "app/editing/Prob1Dlg.h"
#include "app/editing/Prob2Dlg.h"
#include "app/editing/Prob3Dlg.h"
#include "app/resources/UncertaintyDialogIds.h"
#include "base/format.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/measure.h"
#include "model/core/problevel.h"
#include "platform/tests/TestSupport.h"

namespace {

using shelltest::kDataError;

// Expected when the count is a number but outside the permitted range; text that is no number
// brings kDataError instead.
constexpr char16_t kBadCount[] = u"Invalid number of levels";

class ProbDlgsTest : public shelltest::ShellTest {
protected:
    // The names and the 0 to 10 range set here are what the dialogs show and start from, so the
    // tests compare against "Price" and "Sedan".
    ProbDlgsTest() {
        Start();
        meas = shelltest::AddMeasure(*theAnalysis, u"Price");
        meas->rangelow = 0;
        meas->rangehigh = 10;
        alt = shelltest::AddAlternative(*theAnalysis, u"Sedan");
    }

    // messages: the error boxes the script's clicks bring, in order.
    template <class Dialog>
    int Run(level* lev, std::function<void(CDialog&)> script,
            std::vector<std::u16string> messages = {}) {
        // The script and the expected boxes must be queued before DoModal, which does not return
        // until the script has closed the dialog.
        user.RunDialog(Dialog::kTemplate, std::move(script));
        for (const std::u16string& m : messages)
            user.ExpectMessageBox(m, IDOK);
        // The caption passed here must not reach the window: the scripts expect a title that names
        // the distribution, such as "Define a Normal Distribution".
        Dialog dialog(&frame(), u"ignored", lev);
        return dialog.DoModal();
    }

    // Runs the count dialog with its change handler on, so that typing a count rebuilds the rows,
    // or refuses the count, at once and not only at OK. The switch is a global, so it is set again
    // before each run.
    int RunCounts(level* lev, std::function<void(CDialog&)> script,
                  std::vector<std::u16string> messages = {}) {
        theProbCountActive = true;
        return Run<Prob3Dlg>(lev, std::move(script), std::move(messages));
    }

    measure* meas = nullptr;
    alter* alt = nullptr;
};

TEST_F(ProbDlgsTest, NormalShowsItsFieldsAndKeepsTheMeanOnABadEntry) {
    std::unique_ptr<norm> lev(makenorm(meas, alt));
    lev->mean = 4;
    lev->stddev = 1.5;
    Run<Prob1Dlg>(lev.get(),
                  [](CDialog& d) {
                      EXPECT_EQ(d.GetWindowText(), u"Define a Normal Distribution");
                      EXPECT_EQ(d.GetDlgItemText(IDC_DIST_ALTERNATIVE), u"Sedan");
                      EXPECT_EQ(d.GetDlgItemText(IDC_DIST_MEASURE), u"Price");
                      EXPECT_EQ(d.GetDlgItemText(IDC_DIST_FIRST), u"4");
                      EXPECT_EQ(d.GetDlgItemText(IDC_DIST_SECOND), u"1.5");
                      platform::testing::TypeOver(*d.GetDlgItem(IDC_DIST_FIRST), u"abc");
                      platform::testing::TypeOver(*d.GetDlgItem(IDC_DIST_SECOND), u"2");
                      d.ClickButton(IDOK);
                  },
                  {kDataError});
    // Fields are taken one by one: "abc" is refused and the mean stays 4, yet the 2 typed in the
    // other field is still stored.
    EXPECT_EQ(lev->mean, 4);
    EXPECT_EQ(lev->stddev, 2);
}

TEST_F(ProbDlgsTest, UniformShowsTheUpperBoundFirst) {
    std::unique_ptr<unif> lev(makeunif(meas, alt));
    lev->low = 1;
    lev->high = 9;
    Run<Prob1Dlg>(lev.get(), [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"Define a Uniform Distribution");
        EXPECT_EQ(d.GetDlgItemText(IDC_DIST_FIRST_LABEL), u"Upper Bound:");
        EXPECT_EQ(d.GetDlgItemText(IDC_DIST_SECOND_LABEL), u"Lower Bound:");
        EXPECT_EQ(d.GetDlgItemText(IDC_DIST_FIRST), u"9");
        EXPECT_EQ(d.GetDlgItemText(IDC_DIST_SECOND), u"1");
        // The first field belongs to high and the second to low, the reverse of the triangle
        // dialog, where the first field is the minimum. Swapping them would store 2 as the upper
        // bound.
        platform::testing::TypeOver(*d.GetDlgItem(IDC_DIST_FIRST), u"8");
        platform::testing::TypeOver(*d.GetDlgItem(IDC_DIST_SECOND), u"2");
        d.ClickButton(IDOK);
    });
    EXPECT_EQ(lev->high, 8);
    EXPECT_EQ(lev->low, 2);
}

// Bad fields are reported high, middle, low; each keeps its old value.
TEST_F(ProbDlgsTest, TriangleReadsHighMiddleLow) {
    std::unique_ptr<Triangle> lev(makeTriangle(meas, alt));
    lev->low = 1, lev->mode = 5, lev->high = 9;
    user.RunDialog(Prob2Dlg::kTemplate, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"Define a Triangle Distribution");
        EXPECT_EQ(d.GetDlgItemText(IDC_DIST_FIRST_LABEL), u"Min:");
        EXPECT_EQ(d.GetDlgItemText(IDC_DIST_THIRD_LABEL), u"Max:");
        EXPECT_EQ(d.GetDlgItemText(IDC_DIST_SECOND), u"5");
        platform::testing::TypeOver(*d.GetDlgItem(IDC_DIST_FIRST), u"0.5x");
        platform::testing::TypeOver(*d.GetDlgItem(IDC_DIST_SECOND), u"6");
        // The trailing space alone makes this a bad entry, which together with "0.5x" accounts for
        // the two messages below. The stored high is 9 either way, so only the message shows the
        // refusal.
        platform::testing::TypeOver(*d.GetDlgItem(IDC_DIST_THIRD), u"9 ");
        d.ClickButton(IDOK);
    });
    user.ExpectMessageBox(kDataError, IDOK).ExpectMessageBox(kDataError, IDOK);
    // A null caption is accepted, as the title the script sees does not come from this argument.
    Prob2Dlg dialog(&frame(), nullptr, lev.get());
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(lev->low, 1);
    EXPECT_EQ(lev->mode, 6);
    EXPECT_EQ(lev->high, 9);
    EXPECT_TRUE(user.Done());
}

// Shares Prob2Dlg with the triangle, but the level's kind changes the title and the labels, and
// the middle field goes to mid instead of mode.
TEST_F(ProbDlgsTest, ThreePointKeepsItsCaption) {
    std::unique_ptr<threept> lev(makethreept(meas, alt));
    Run<Prob2Dlg>(lev.get(), [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"Define a Three Point Distribution");
        EXPECT_EQ(d.GetDlgItemText(IDC_DIST_FIRST_LABEL), u"Min (5 percent):");
        platform::testing::TypeOver(*d.GetDlgItem(IDC_DIST_FIRST), u"1");
        platform::testing::TypeOver(*d.GetDlgItem(IDC_DIST_SECOND), u"2");
        platform::testing::TypeOver(*d.GetDlgItem(IDC_DIST_THIRD), u"3");
        d.ClickButton(IDOK);
    });
    EXPECT_EQ(lev->low, 1);
    EXPECT_EQ(lev->mid, 2);
    EXPECT_EQ(lev->high, 3);
}

// A default discrete level typed to four points: 0.25 each at the most preferred level.
TEST_F(ProbDlgsTest, DiscreteCountRebuildsTheRows) {
    std::unique_ptr<disc> lev(makedisc(meas, alt));
    // The later steps rely on the default of two points: 4 differs from it and so causes a
    // rebuild, and the third row starts out blank.
    ASSERT_EQ(lev->count, 2);
    double best = meas->measpref(1);
    RunCounts(lev.get(), [&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_DISCRETE_COUNT), u"2");
        EXPECT_EQ(d.GetDlgItemText(IDC_DISCRETE_PROBS[2]), u"");
        // No button is clicked before the rows are checked; the change handler alone fills them,
        // with 1 / 4 = 0.25 in each.
        platform::testing::TypeOver(*d.GetDlgItem(IDC_DISCRETE_COUNT), u"4");
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(d.GetDlgItemText(IDC_DISCRETE_PROBS[i]), u"0.25") << i;
            EXPECT_EQ(d.GetDlgItemText(IDC_DISCRETE_LEVELS[i]), base::format(u"%g", best)) << i;
        }
        EXPECT_EQ(d.GetDlgItemText(IDC_DISCRETE_PROBS[4]), u"");
        d.ClickButton(IDOK);
    });
    EXPECT_EQ(lev->count, 4);
    for (int i = 0; i < 4; ++i) {
        // Exact comparison works because 0.25 is shown in full, so reading the text back loses
        // nothing.
        EXPECT_EQ(lev->probs[i], 0.25);
        EXPECT_EQ(lev->values[i], best);
    }
}

TEST_F(ProbDlgsTest, PlcCountGivesEvenCumulativeProbabilities) {
    std::unique_ptr<plc> lev(makeplc(meas, alt));
    RunCounts(lev.get(), [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"Define a PLC Distribution");
        platform::testing::TypeOver(*d.GetDlgItem(IDC_DISCRETE_COUNT), u"4");
        // Point i of n gets i / (n - 1): for four points 0/3, 1/3, 2/3 and 3/3, shown with six
        // significant digits.
        EXPECT_EQ(d.GetDlgItemText(IDC_DISCRETE_PROBS[0]), u"0");
        EXPECT_EQ(d.GetDlgItemText(IDC_DISCRETE_PROBS[1]), u"0.333333");
        EXPECT_EQ(d.GetDlgItemText(IDC_DISCRETE_PROBS[2]), u"0.666667");
        EXPECT_EQ(d.GetDlgItemText(IDC_DISCRETE_PROBS[3]), u"1");
        d.ClickButton(IDOK);
    });
    EXPECT_EQ(lev->count, 4);
    // The text 0.333333 differs from 1/3 by about 3.3e-7, within the tolerance of 1e-6.
    EXPECT_NEAR(lev->cumprobs[1], 1.0 / 3, 1e-6); // read back from the row as shown
    EXPECT_EQ(lev->cumprobs[3], 1.0);
}

// Counts the rows cannot hold are refused and the rows stay as they were.
TEST_F(ProbDlgsTest, CountsOutOfRangeAreRefused) {
    struct Case {
        bool plcKind;
        const char16_t* typed;
    };
    // A PLC is refused even at 1, since its cumulative probabilities run from 0 to 1 and need two
    // ends.
    for (Case c : {Case{false, u"11"}, Case{false, u"0"}, Case{true, u"-3"}, Case{true, u"1"}}) {
        // Both branches are cast to level* because the conditional operator finds no common type
        // for a plc* and a disc*.
        std::unique_ptr<level> lev(c.plcKind ? static_cast<level*>(makeplc(meas, alt))
                                             : static_cast<level*>(makedisc(meas, alt)));
        RunCounts(lev.get(),
                  [&](CDialog& d) {
                      std::u16string firstLevel = d.GetDlgItemText(IDC_DISCRETE_LEVELS[0]);
                      // The message comes up during this typing, before any button is clicked, and
                      // the field is back at the stored 2 when the next line reads it.
                      platform::testing::TypeOver(*d.GetDlgItem(IDC_DISCRETE_COUNT), c.typed);
                      EXPECT_EQ(d.GetDlgItemText(IDC_DISCRETE_COUNT), u"2");
                      EXPECT_EQ(d.GetDlgItemText(IDC_DISCRETE_LEVELS[0]), firstLevel);
                      EXPECT_EQ(d.GetDlgItemText(IDC_DISCRETE_PROBS[2]), u"");
                      d.ClickButton(IDCANCEL);
                  },
                  {kBadCount});
        // Checked inside the loop so that a message that failed to appear is reported with the
        // count that should have brought it.
        EXPECT_TRUE(user.Done()) << base::toUtf8(c.typed);
    }
}

// Cancel after a rebuild leaves the level as it was.
TEST_F(ProbDlgsTest, CancelWritesNothing) {
    std::unique_ptr<disc> lev(makedisc(meas, alt));
    // Taken before the dialog opens, to compare with the level after Cancel.
    std::unique_ptr<disc> before(static_cast<disc*>(lev->dup()));
    RunCounts(lev.get(), [](CDialog& d) {
        platform::testing::TypeOver(*d.GetDlgItem(IDC_DISCRETE_COUNT), u"5");
        d.ClickButton(IDCANCEL);
    });
    EXPECT_EQ(lev->count, before->count);
    // Compares every row and not just the first two, because a rebuild for 5 points would reach
    // entries past the stored count.
    for (int i = 0; i < Prob3Dlg::kRows; ++i) {
        EXPECT_EQ(lev->probs[i], before->probs[i]);
        EXPECT_EQ(lev->values[i], before->values[i]);
    }
}

// OK with text after the number: the message, the stored count back, the dialog stays open.
TEST_F(ProbDlgsTest, OkWithABadCountStaysOpen) {
    std::unique_ptr<disc> lev(makedisc(meas, alt));
    user.RunDialog(Prob3Dlg::kTemplate, [](CDialog& d) {
        // With the handler off, typing brings no message, so both refusals below come from OK's
        // own check. RunCounts would turn the handler on before the dialog opens, which is why
        // this test queues its script directly.
        theProbCountActive = false; // the change handler off, as before the opener sets it
        platform::testing::TypeOver(*d.GetDlgItem(IDC_DISCRETE_COUNT), u"3 points");
        d.ClickButton(IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(d.GetDlgItemText(IDC_DISCRETE_COUNT), u"2");
        platform::testing::TypeOver(*d.GetDlgItem(IDC_DISCRETE_COUNT), u"12");
        d.ClickButton(IDOK);
        EXPECT_FALSE(d.IsEnded());
        // The count is not typed again: the refusal of 12 must have put 2 back, or the last OK
        // would be refused too.
        platform::testing::TypeOver(*d.GetDlgItem(IDC_DISCRETE_PROBS[0]), u"0.3");
        platform::testing::TypeOver(*d.GetDlgItem(IDC_DISCRETE_PROBS[1]), u"0.7");
        d.ClickButton(IDOK);
    });
    // In the order of the clicks: "3 points" is no number, while 12 is a number but too large.
    user.ExpectMessageBox(kDataError, IDOK).ExpectMessageBox(kBadCount, IDOK);
    Prob3Dlg dialog(&frame(), nullptr, lev.get());
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(lev->count, 2);
    EXPECT_EQ(lev->probs[0], 0.3);
    EXPECT_EQ(lev->probs[1], 0.7);
}

// An emptied count is no count: OK refuses it with the data-entry message, shows the stored
// count again and stores nothing until the user accepts a count.
TEST_F(ProbDlgsTest, AnEmptyCountIsRefused) {
    std::unique_ptr<disc> lev(makedisc(meas, alt));
    RunCounts(lev.get(),
              [](CDialog& d) {
                  platform::testing::TypeOver(*d.GetDlgItem(IDC_DISCRETE_COUNT), u"");
                  d.ClickButton(IDOK);
                  EXPECT_FALSE(d.IsEnded());
                  EXPECT_EQ(d.GetDlgItemText(IDC_DISCRETE_COUNT), u"2");
                  // Accepts the 2 that the refusal put back, so the dialog closes with no second
                  // message.
                  d.ClickButton(IDOK);
              },
              {u"Data entry error.  Old value kept"});
    EXPECT_EQ(lev->count, 2);
}

// 2, 4, then 2 again: the last equals the stored number, so the four rows stay on view and
// OK reads the first two.
TEST_F(ProbDlgsTest, BackToTheStoredCountRewritesOnlyTheText) {
    std::unique_ptr<disc> lev(makedisc(meas, alt));
    RunCounts(lev.get(), [](CDialog& d) {
        platform::testing::TypeOver(*d.GetDlgItem(IDC_DISCRETE_COUNT), u"4");
        // The level still holds 2, as nothing is stored before OK, so this count matches it and
        // causes no rebuild.
        platform::testing::TypeOver(*d.GetDlgItem(IDC_DISCRETE_COUNT), u"2");
        EXPECT_EQ(d.GetDlgItemText(IDC_DISCRETE_PROBS[3]), u"0.25");
        d.ClickButton(IDOK);
    });
    EXPECT_EQ(lev->count, 2);
    // 0.25 is left from the rows made for four points; a rebuild for two would have given 1 / 2 =
    // 0.5.
    EXPECT_EQ(lev->probs[0], 0.25);
}

} // namespace
