// Columns sized by sample: a long ranking window lays out its first rows with columns as wide
// as an even sample of the rows, the rows on the screen and the names it knows need, widens them
// as wider rows are laid out, and prints and saves what a build of every row does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/tests/results/RankingOutputFixture.h"

namespace {

using namespace rankoutput;

// 1,000 alternatives whose widest name stands off the screen and (for its rank) off an even
// sample of the rows: the window lays out its first rows with narrower columns, widens them as
// that row is laid out, and prints and saves what a whole build does, ranked on the overall
// goal and on a measure with its levels column.
class SampledColumns : public RankingOutput {
protected:
    void OpenOn(const WindowKind& kind, member* m) {
        const int list = kind.text ? IDC_RANK_MEMBERS : IDC_STACK_MEMBERS;
        user.RunDialog(kind.dialog, [m, list](CDialog& d) {
            d.GetDlgItemAs<CListBox>(list)->SelectString(-1, m->longname());
            d.ClickButton(IDOK);
        });
        ASSERT_TRUE(MenuCommand(kind.command));
        Opened<CMavQZNView>();
    }
    // Where the list columns after the names start: the headers of utilities and levels.
    std::vector<int> ColumnsAfterNames() {
        std::vector<int> x;
        const std::vector<Drawn> all = Contents(*view);
        for (vocab word : {vocab::utility, vocab::level})
            if (HasLabel(all, theAnalysis->word(word)))
                x.push_back(LabelOf(all, theAnalysis->word(word)).left);
        return x;
    }
    // 1,000 alternatives more, and the widest name given to the alternative at a rank on m
    // that is off the first screen, off the even sample of the rows and not the last.
    static void MakeWideOffSample(analysis& a, member* m) {
        AddAlternatives(a, 1000);
        const std::vector<double> u = SlowUtilities(a, m);
        std::vector<int> order(u.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return u[x] > u[y]; });
        const std::size_t n = order.size(), taken = rankbars::kSampledRows;
        std::vector<bool> sampled(n, false);
        for (std::size_t i = 0; i < taken; ++i)
            sampled[i * n / taken] = true;
        // The middle of the ranking, or the first row after it that the sample skips.
        std::size_t rank = n / 2;
        while (sampled[rank])
            ++rank;
        a.a(order[rank])->setname(u"Alternative of the widest name by far, wider than any other");
    }
};

TEST_F(SampledColumns, WidenAsWiderRowsAreLaidOutAndGiveOutWhatAWholeBuildDoes) {
    Start();
    // Each window on the goal and on a measure, each of them once scrolled through its rows and
    // once not: every pair of two of the three choices is met, at half the cost of all eight.
    struct Case {
        const WindowKind& kind;
        bool onMeasure, scrolled;
    };
    const Case cases[] = {{kWindows[0], false, false},
                          {kWindows[0], true, true},
                          {kWindows[1], false, true},
                          {kWindows[1], true, false}};
    for (const auto& [kind, onMeasure, scrolled] : cases) {
        const std::string name =
            std::string(kind.name) + (onMeasure ? "-measure" : "") + (scrolled ? "-scrolled" : "");
        SCOPED_TRACE(name);
        OpenExample("car-purchase.qzn");
        member* m = onMeasure ? static_cast<member*>(theAnalysis->m(0))
                              : static_cast<member*>(theAnalysis->g(0));
        MakeWideOffSample(*theAnalysis, m);
        const int alternatives = theAnalysis->numalts();

        OpenOn(kind, m);
        Resize(700, rankbars::RowY(alternatives) + 400);
        view->Rebuild();
        ASSERT_EQ(NameLabels(*view), alternatives);
        const std::vector<int> wholeColumns = ColumnsAfterNames();
        const int wholeWidth = view->GetTotalSize().cx;
        const Outputs whole = Take(kind, name + "-whole");

        OpenOn(kind, m);
        CMavQZNView& win = *view;
        Resize(700, 400);
        win.Rebuild();
        ASSERT_LT(NameLabels(win), alternatives);
        const std::vector<int> firstColumns = ColumnsAfterNames();
        ASSERT_EQ(firstColumns.size(), wholeColumns.size());
        // The sample missed the widest name: this build's columns stand further left.
        for (std::size_t c = 0; c < firstColumns.size(); ++c)
            EXPECT_LT(firstColumns[c], wholeColumns[c]) << "column " << c;
        if (scrolled) { // through the middle, where the widest name ranks
            win.ScrollToDevicePosition(CPoint(0, win.GetScrollLimit(SB_VERT) / 2));
            Paint();
            EXPECT_EQ(ColumnsAfterNames(), wholeColumns) << "not widened as rows came";
            EXPECT_EQ(win.GetTotalSize().cx, wholeWidth) << "the widened bars cannot be reached";
            win.ScrollToDevicePosition(CPoint(0, win.GetScrollLimit(SB_VERT)));
            Paint();
            win.ScrollToDevicePosition(CPoint(0, 0));
            Paint();
        }
        ExpectTheSamePictureOutputs(Take(kind, name + "-shown"), whole, name);
        EXPECT_EQ(ColumnsAfterNames(), wholeColumns);
    }
}

// A window rebuilt keeps the names it measured: the widest name it laid out keeps the names
// column wide with that row off the screen, until the name changes.
TEST_F(SampledColumns, TheWidestNameKnownKeepsInStepWithTheNames) {
    Start();
    const WindowKind& kind = kWindows[0];
    OpenExample("car-purchase.qzn");
    MakeWideOffSample(*theAnalysis, theAnalysis->g(0));
    OpenOn(kind, theAnalysis->g(0));
    CMavQZNView& win = *view;
    Resize(700, 400);
    win.Rebuild();
    const std::vector<int> sampled = ColumnsAfterNames();
    win.CompletePicture(); // every row laid out, every name measured
    const std::vector<int> whole = ColumnsAfterNames();
    ASSERT_LT(sampled, whole);
    win.Rebuild();
    EXPECT_EQ(ColumnsAfterNames(), whole) << "the widest name known was forgotten";
    for (int x = 0; x < theAnalysis->numalts(); ++x)
        if (std::u16string_view(theAnalysis->a(x)->name()).find(u"widest") !=
            std::u16string_view::npos)
            theAnalysis->a(x)->setname(u"Alternative 1");
    win.Rebuild();
    EXPECT_LT(ColumnsAfterNames(), whole) << "a name no longer shown still widens the column";
    // Every other name is still known: the column is as wide as a whole build's.
    Resize(700, rankbars::RowY(theAnalysis->numalts()) + 400);
    const std::vector<int> knownNow = ColumnsAfterNames();
    OpenOn(kind, theAnalysis->g(0));
    Resize(700, rankbars::RowY(theAnalysis->numalts()) + 400);
    view->Rebuild();
    EXPECT_EQ(knownNow, ColumnsAfterNames());
}

} // namespace
