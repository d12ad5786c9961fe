// The uncertainty summary, opened through its command, against the model's own simulation.
#include "app/results/CUncSumWin.h"

#include <gtest/gtest.h>

#include "UncertaintyFixture.h"
#include "app/resources/ResourceIds.h"
#include "app/resources/UncertaintyDialogIds.h"
#include "app/results/SimulationRun.h"
#include "app/tests/views/ViewHarness.h"
#include "base/format.h"
#include "model/core/qzvect.h"
#include "model/core/strvect.h"
#include "platform/core/CListBox.h"
#include "platform/core/Progress.h"

namespace {

class CUncSumWinTest : public viewtest::ViewHarness {
protected:
    CUncSumWinTest() {
        Start();
        model = resultstest::BuildUncertaintyModel(*theAnalysis);
    }

    // Opens the summary on Cost through "Uncertainty Summary".
    CUncSumWin& OpenSummary(bool levels) {
        user.RunDialog(IDD_UNCERTAINTY_SUMMARY_OPTIONS, [levels](CDialog& d) {
            d.GetDlgItemAs<CListBox>(IDC_UNC_MEMBERS)->SelectString(-1, u"Cost");
            d.CheckDlgButton(IDC_UNC_UTILITIES, !levels);
            d.CheckDlgButton(IDC_UNC_LEVELS, levels);
            d.ClickButton(IDOK);
        });
        frame().SendMessage(WM_COMMAND, ID_UNCERTAINTY_SUMMARY);
        platform::PumpMessages();
        auto* summary = dynamic_cast<CUncSumWin*>(theMainFrame->lastView);
        if (!summary) throw std::runtime_error("no uncertainty summary opened");
        view = summary;
        frameWnd = summary->GetParentFrame();
        Resize(1000, 600);
        return *summary;
    }

    // Risky's row, sorted by name: Risky comes before Steady.
    CUncSumWin::Row RiskyRow(CUncSumWin& summary) {
        std::vector<CUncSumWin::Row> rows;
        std::u16string note;
        EXPECT_TRUE(summary.ComputeStatistics(rows, note)) << base::toUtf8(note);
        for (const CUncSumWin::Row& row : rows)
            if (row.alternative == model.risky) return row;
        ADD_FAILURE() << "no row for Risky";
        return {};
    }

    // The model's own simulation of Risky's level on Cost, in order.
    std::vector<double> ModelResults() {
        model.risky->simulate(model.cost, false, nullptr);
        std::vector<double> r;
        for (int k = 0; k < model.risky->results->GetItemsInContainer(); ++k)
            r.push_back(model.risky->results->d(k));
        return r;
    }

    static std::u16string G(double v) { return base::format(u"%g", v); }

    resultstest::UncertaintyModel model;
};

// 100 trials: median r[50], 5%P r[5], 95%P r[95], the extremes r[0] and r[99].
TEST_F(CUncSumWinTest, FiguresAreTheModelsOwnOrderStatistics) {
    CUncSumWin& summary = OpenSummary(true);
    EXPECT_EQ(summary.GetViewTitle(), u"Uncertainty Summary for Cost Measure");
    std::vector<double> r = ModelResults();
    ASSERT_EQ(r.size(), 100u);
    CUncSumWin::Row row = RiskyRow(summary);
    ASSERT_TRUE(row.uncertain);
    EXPECT_EQ(row.figures[0], G(model.risky->calcmean()));
    EXPECT_EQ(row.figures[1], G(model.risky->calcstddev(model.risky->calcmean())));
    EXPECT_EQ(row.figures[2], G(r[50]));
    EXPECT_EQ(row.figures[3], G(r[0]));
    EXPECT_EQ(row.figures[4], G(r[5]));
    EXPECT_EQ(row.figures[5], G(r[95]));
    EXPECT_EQ(row.figures[6], G(r[99]));
}

// Two trials: the larger is the median and the 95th percentile.
TEST_F(CUncSumWinTest, TwoTrialsTakeTheLargerAsMedian) {
    theAnalysis->simruns = 2;
    CUncSumWin& summary = OpenSummary(true);
    std::vector<double> r = ModelResults();
    ASSERT_EQ(r.size(), 2u);
    ASSERT_LT(r[0], r[1]);
    CUncSumWin::Row row = RiskyRow(summary);
    EXPECT_EQ(row.figures[2], G(r[1]));
    EXPECT_EQ(row.figures[3], G(r[0]));
    EXPECT_EQ(row.figures[4], G(r[0]));
    EXPECT_EQ(row.figures[5], G(r[1]));
    EXPECT_EQ(row.figures[6], G(r[1]));
}

// On a 0 to 100 scale the deviation is 100 times the one on 0 to 1; the mean moves with the
// scale's low end, the deviation does not.
TEST_F(CUncSumWinTest, DeviationFollowsTheScalesWidthOnly) {
    CUncSumWin& summary = OpenSummary(false);
    double plain = std::stod(base::toUtf8(RiskyRow(summary).figures[1]));
    ASSERT_GT(plain, 0);
    theAnalysis->uscalelow = 50;
    theAnalysis->uscalehigh = 150;
    double wide = std::stod(base::toUtf8(RiskyRow(summary).figures[1]));
    EXPECT_NEAR(wide, 100 * plain, 0.0051 + 1e-9); // both rounded to 3 decimals
}

// A certain alternative: its level and "No uncertainties"; the text line starts with its name.
TEST_F(CUncSumWinTest, CertainAlternativesSayNoUncertainties) {
    CUncSumWin& summary = OpenSummary(true);
    std::vector<std::u16string> texts = PaintedTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"No uncertainties"), texts.end());
    std::unique_ptr<strvect> lines(summary.GetTextLines());
    ASSERT_GE(lines->GetItemsInContainer(), 5);
    EXPECT_EQ(std::u16string(lines->str(0)), u"Level uncertainty summary for Cost Measure");
    EXPECT_EQ(std::u16string(lines->str(1)), u"");
    EXPECT_EQ(std::u16string(lines->str(2)),
              u"Alternative\tMean\tStd. Dev.\tMedian\tMin.\t5%P\t95%P\tMax.");
    std::u16string risky = lines->str(3);
    EXPECT_EQ(risky.rfind(u"Risky\t", 0), 0u);
    EXPECT_EQ(std::count(risky.begin(), risky.end(), u'\t'), 7);
    EXPECT_EQ(std::u16string(lines->str(4)), u"Steady\t7\tNo Uncertainties");
}

// The summary's simulation reports its alternatives as steps; Cancel leaves a note and no
// figures.
TEST_F(CUncSumWinTest, CancelShowsNoFigures) {
    std::int64_t total = -1;
    platform::ProgressHookScope hook([&](platform::ProgressRun& run) {
        total = run.Snapshot().total;
        run.Cancel();
    });
    CUncSumWin& summary = OpenSummary(true);
    EXPECT_EQ(total, 2);
    std::vector<std::u16string> texts = PaintedTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        u"The simulation was cancelled; no figures are shown."),
              texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), u"No uncertainties"), texts.end());
    std::unique_ptr<strvect> lines(summary.GetTextLines());
    EXPECT_EQ(std::u16string(lines->str(3)),
              u"The simulation was cancelled; no figures are shown.");
}

} // namespace
