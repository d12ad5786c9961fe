// The sensitivity table, the uncertainty summary, the ranking details and the comments summary
// lay out only the rows on the screen; what they print, save as a picture, as text or as a
// spreadsheet and copy is the same as when every row is laid out at once, on the examples and
// on an analysis of 1,000 alternatives (the comments summary: of 300 more, about 1,000 rows).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/resources/RankingDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/resources/UncertaintyDialogIds.h"
#include "app/results/CQZSensWin.h"
#include "app/results/CUncSumWin.h"
#include "app/results/CommentsSummary.h"
#include "app/results/RankBars.h"
#include "app/results/RankingDetails.h"
#include "app/tests/results/OutputIdentity.h"
#include "base/text.h"
#include "model/core/level.h"
#include "model/core/problevel.h"
#include "platform/core/CListBox.h"
#include "platform/core/Clipboard.h"
#include "platform/core/ImageFiles.h"

namespace {

using namespace ranktest;
using namespace outputtest;

constexpr const char* kExamples[] = {"car-purchase.qzn", "site-selection.qzn",
                                     "supplier-choice.qzn", "team-choice.qzn",
                                     "project-portfolio.qzn"};

class RowWindowsOutput : public OutputHarness {
public:
    // ---- the sensitivity table and the uncertainty summary: pictures ----

    CMavQZNView& OpenTable() {
        member* m = theAnalysis->m(0);
        user.RunDialog(IDD_RANKING_SELECTION, [m](CDialog& d) {
            d.GetDlgItemAs<CListBox>(IDC_RANK_MEMBERS)->SelectString(-1, m->longname());
            d.SetDlgItemText(IDC_RANK_PERCENT, u"30");
            d.ClickButton(IDOK);
        });
        EXPECT_TRUE(MenuCommand(ID_SENSITIVITY_TABLE));
        return Opened<CQZSensWin>();
    }

    // On the overall goal's utilities.
    CMavQZNView& OpenSummary() {
        const std::u16string name = theAnalysis->g(0)->name();
        user.RunDialog(IDD_UNCERTAINTY_SUMMARY_OPTIONS, [name](CDialog& d) {
            d.GetDlgItemAs<CListBox>(IDC_UNC_MEMBERS)->SelectString(-1, name);
            d.CheckDlgButton(IDC_UNC_UTILITIES, 1);
            d.CheckDlgButton(IDC_UNC_LEVELS, 0);
            d.ClickButton(IDOK);
        });
        EXPECT_TRUE(MenuCommand(ID_UNCERTAINTY_SUMMARY));
        return Opened<CUncSumWin>();
    }

    Outputs TakePicture(const std::string& name) {
        Outputs out;
        out.picture = Save(ID_SAVE_AS_GRAPHIC, name + ".bmp", 1);
        out.text = Save(ID_SAVE_AS_TEXT, name + ".txt", 2);
        out.pages = PrintedPages();
        return out;
    }

    // The window as a user leaves it, then the same window tall enough for every row,
    // rebuilt: every row is laid out at once.
    void ExpectTheSameAsAWholeBuild(CMavQZNView& win, const std::string& name, bool mustWait) {
        LeaveAsAUser(win, name, mustWait);
        const int alternatives = theAnalysis->numalts();
        const Outputs shown = TakePicture(name + "-shown");
        EXPECT_EQ(NameLabels(*view), alternatives) << name << ": the output left rows out";

        Resize(700, rankbars::RowY(alternatives) + 400);
        win.Rebuild();
        ASSERT_EQ(NameLabels(*view), alternatives) << name << ": the reference left rows out";
        const Outputs whole = TakePicture(name + "-whole");
        ExpectTheSamePictureOutputs(shown, whole, name);
    }

    // ---- the ranking details: a grid ----

    RankingDetails& OpenDetails() {
        user.RunDialog(IDD_STACKED_RANKING_OPTIONS, [](CDialog& d) {
            d.CheckDlgButton(IDC_STACK_DETAILS, 1);       // as a spreadsheet
            d.CheckDlgButton(IDC_STACK_UNCERTAINTIES, 1); // with the simulated percentiles
            d.ClickButton(IDOK);
        });
        EXPECT_TRUE(MenuCommand(ID_RANK_ALTERNATIVES));
        return Opened<RankingDetails>();
    }

    // The saved text and spreadsheet, and every cell selected and copied.
    Outputs TakeGrid(MavCUGSpread& win, const std::string& name) {
        Outputs out;
        out.text = Save(ID_SAVE_AS_TEXT, name + ".csv", 1);
        out.sheet = Save(ID_SAVE_AS_SPREADSHEET, name + ".xlsx", 1);
        win.grid.SelectRange(0, 0, win.grid.GetNumberCols() - 1, win.grid.GetNumberRows() - 1);
        EXPECT_TRUE(Command(ID_EDIT_COPY)) << name;
        if (auto copied = GetClipboardData(platform::kTextFormat))
            out.copied = base::toUtf8(std::get<std::u16string>(*copied));
        return out;
    }

    // The grid as a user leaves it (scrolled to its end and back when long), then the same
    // grid tall enough for every row, refilled: every row is written at once.
    void ExpectTheGridAsAWholeFill(MavCUGSpread& win, const std::string& name, bool mustWait) {
        Resize(700, 400);
        win.Rebuild();
        grid::GridCtrl& grid = win.grid;
        const int last = grid.GetNumberRows() - 1;
        if (mustWait) {
            int written = 0;
            for (int row = 0; row <= last; ++row)
                written += grid.RowProvided(row) ? 1 : 0;
            EXPECT_LT(written, (last + 1) / 2) << name << ": the rows were written at once";
            grid.SetTopRow(last);
            grid.UpdateWindow();
            grid.SetTopRow(0);
        }
        grid.UpdateWindow();
        const Outputs shown = TakeGrid(win, name + "-shown");

        Resize(700, win.grid.GetRowHeight(4) * (last + 1) + 400);
        win.Rebuild();
        ASSERT_FALSE(grid.RowsOnDemand()) << name << ": the reference left rows waiting";
        const Outputs whole = TakeGrid(win, name + "-whole");
        ASSERT_GT(whole.text.size(), 100u) << name;
        EXPECT_EQ(shown.text, whole.text) << name;
        EXPECT_TRUE(shown.sheet == whole.sheet) << name << ": the spreadsheets differ";
        // A grid without multiple selection copies its current cell only.
        ASSERT_FALSE(whole.copied.empty()) << name << ": nothing copied";
        EXPECT_EQ(shown.copied, whole.copied) << name << ": the copies differ";
    }

    // ---- the comments summary: a grid ----

    // Every third alternative commented on two lines, and its level on the first measure.
    void CheckComments(const std::string& name, bool wait) {
        analysis& a = *theAnalysis;
        for (int x = 0; x < a.numalts(); x += 3) {
            a.a(x)->setcomments(base::format(u"Noted %d\nsecond line", x).c_str());
            a.a(x)->getlevel(a.m(0))->setcomments(base::format(u"Checked %d", x).c_str());
        }
        EXPECT_TRUE(MenuCommand(ID_COMMENTS_SUMMARY));
        ExpectTheGridAsAWholeFill(Opened<CommentsSummary>(), name, wait);
    }

    void OnExamples(const std::function<void(const std::string&, bool)>& check) {
        Start();
        for (const char* example : kExamples) {
            OpenExample(example);
            check(example, false);
        }
    }
    // car-purchase with the alternatives more.
    void OnALongOne(int added, const std::function<void(const std::string&, bool)>& check) {
        Start();
        OpenExample("car-purchase.qzn");
        AddAlternatives(*theAnalysis, added);
        check("long", true);
    }

    void CheckTable(const std::string& name, bool wait) {
        ExpectTheSameAsAWholeBuild(OpenTable(), name, wait);
    }
    // Every third alternative uncertain on the first plain measure, simulated 50 times.
    void CheckSummary(const std::string& name, bool wait) {
        analysis& a = *theAnalysis;
        a.simruns = 50;
        measure* m = nullptr;
        for (int i = 0; i < a.nummeas() && !m; ++i)
            if (!a.m(i)->labelled && a.m(i)->numcats() == 0) m = a.m(i);
        ASSERT_NE(m, nullptr) << name;
        for (int x = 0; x < a.numalts(); x += 3) {
            norm* level = makenorm(m, a.a(x));
            level->mean = (m->rangelow + m->rangehigh) / 2;
            level->stddev = (m->rangehigh - m->rangelow) / 10;
            a.a(x)->setlevel(m, level);
        }
        ExpectTheSameAsAWholeBuild(OpenSummary(), name, wait);
    }
    void CheckDetails(const std::string& name, bool wait) {
        ExpectTheGridAsAWholeFill(OpenDetails(), name, wait);
    }
};

// A window and the analyses it is tried on.
struct Case {
    const char* name;
    void (RowWindowsOutput::*check)(const std::string&, bool);
    int added; // car-purchase with as many alternatives more, or each example (0)
};

class RowWindowsOutputOf : public RowWindowsOutput, public ::testing::WithParamInterface<Case> {};

// What the window prints and saves when laid out as scrolled is what a build of every row at
// once gives.
TEST_P(RowWindowsOutputOf, TheSameAsEveryRowAtOnce) {
    const Case c = GetParam();
    auto check = [this, c](const std::string& name, bool wait) { (this->*c.check)(name, wait); };
    if (c.added > 0)
        OnALongOne(c.added, check);
    else
        OnExamples(check);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, RowWindowsOutputOf,
    ::testing::Values(Case{"SensitivityTableOnTheExamples", &RowWindowsOutput::CheckTable, 0},
                      Case{"SensitivityTableOnAThousand", &RowWindowsOutput::CheckTable, 1000},
                      Case{"UncertaintySummaryOnTheExamples", &RowWindowsOutput::CheckSummary, 0},
                      Case{"UncertaintySummaryOnAThousand", &RowWindowsOutput::CheckSummary, 1000},
                      Case{"RankingDetailsOnTheExamples", &RowWindowsOutput::CheckDetails, 0},
                      Case{"RankingDetailsOnAThousand", &RowWindowsOutput::CheckDetails, 1000},
                      Case{"CommentsSummaryOnTheExamples", &RowWindowsOutput::CheckComments, 0},
                      Case{"CommentsSummaryOnALongOne", &RowWindowsOutput::CheckComments, 300}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
