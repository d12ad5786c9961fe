// The ranking and stacked-bar ranking windows lay out only the rows on the screen; what they
// print, save as a picture and save as text is the same as when every row is laid out at once,
// on the examples and on an analysis of 1,000 alternatives. A window built again after a
// change shows what a new window shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/resources/RankingDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/results/CQZRankWin.h"
#include "app/results/RankBars.h"
#include "app/tests/results/OutputIdentity.h"
#include "base/format.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/namestyles.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/ImageFiles.h"
#include "platform/core/RecordingPrinter.h"

namespace {

using namespace ranktest;
using namespace outputtest;
namespace fs = std::filesystem;

// A window whose outputs are compared: how "Ranking..." or "Rank Alternatives..." opens it,
// and whether it saves text.
struct WindowKind {
    const char* name;
    int dialog, command;
    bool text;
};
const WindowKind kWindows[] = {
    {"ranking", 303, ID_RANKING_RESULTS, true},
    {"stacked", 304, ID_RANK_ALTERNATIVES, false},
};

class RankingOutput : public RankingHarness {
protected:
    RankingOutput() : folder(configDir / "out") { fs::create_directories(folder); }

    CMavQZNView& OpenWindow(const WindowKind& kind) {
        user.RunDialog(kind.dialog, [](CDialog& d) { d.ClickButton(IDOK); });
        EXPECT_TRUE(MenuCommand(kind.command)) << kind.name;
        return Opened<CMavQZNView>();
    }

    Outputs Take(const WindowKind& kind, const std::string& name) {
        Outputs out;
        user.ChooseFile(base::fromUtf8((folder / (name + ".bmp")).string()), 1);
        EXPECT_TRUE(Command(ID_SAVE_AS_GRAPHIC));
        out.picture = ReadAll(folder / (name + ".bmp"));
        if (kind.text) {
            user.ChooseFile(base::fromUtf8((folder / (name + ".txt")).string()), 2);
            user.ExpectMessageBox(u"Save results for all goals and measures?", IDYES);
            EXPECT_TRUE(Command(ID_SAVE_AS_TEXT));
            out.text = ReadAll(folder / (name + ".txt"));
        }
        platform::RecordingPrinters printers;
        platform::ServiceScope printing{{.printers = &printers}};
        user.AnswerPrintDialog();
        EXPECT_TRUE(Command(ID_FILE_PRINT));
        EXPECT_TRUE(user.Done());
        out.pages = SortedPages(printers);
        return out;
    }

    // The window as a user leaves it (scrolled to its end and back when long), then a new
    // window tall enough for every row: every row is laid out at once, as before, and nothing
    // is taken over from an earlier build.
    void ExpectTheSameAsAWholeBuild(const WindowKind& kind, const std::string& example,
                                    bool mustWait) {
        const std::string name = example + "-" + kind.name;
        CMavQZNView& win = OpenWindow(kind);
        Resize(700, 400);
        win.Rebuild();
        const int alternatives = theAnalysis->numalts();
        if (mustWait) {
            EXPECT_LT(NameLabels(*view), alternatives) << name << ": every row was laid out";
            win.ScrollToDevicePosition(CPoint(0, win.GetScrollLimit(SB_VERT)));
            Paint();
            win.ScrollToDevicePosition(CPoint(0, 0));
        }
        Paint();
        const Outputs shown = Take(kind, name + "-shown");
        EXPECT_EQ(NameLabels(*view), alternatives) << name << ": the output left rows out";

        OpenWindow(kind);
        Resize(700, rankbars::RowY(alternatives) + 400);
        view->Rebuild();
        ASSERT_EQ(NameLabels(*view), alternatives) << name << ": the reference left rows out";
        const Outputs whole = Take(kind, name + "-whole");
        ExpectTheSamePictureOutputs(shown, whole, name);
    }

    fs::path folder;
    platform::BmpImageWriter bmp;
    platform::ServiceScope imageScope{{.images = &bmp}};
};

TEST_F(RankingOutput, ExamplesPrintAndSaveAsWhenEveryRowIsLaidOut) {
    Start();
    for (const char* example : {"car-purchase.qzn", "site-selection.qzn", "supplier-choice.qzn",
                                "team-choice.qzn", "project-portfolio.qzn"}) {
        for (const WindowKind& kind : kWindows) {
            OpenExample(example);
            ExpectTheSameAsAWholeBuild(kind, example, false);
        }
    }
}

// 1,000 alternatives on car-purchase's measures, with levels across each measure's range and
// names of different widths.
TEST_F(RankingOutput, AThousandAlternativesPrintAndSaveAsWhenEveryRowIsLaidOut) {
    Start();
    for (const WindowKind& kind : kWindows) {
        OpenExample("car-purchase.qzn");
        AddAlternatives(*theAnalysis, 1000);
        ExpectTheSameAsAWholeBuild(kind, "thousand", true);
    }
}

// ---- columns sized by sample ----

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
    for (const WindowKind& kind : kWindows)
        for (bool onMeasure : {false, true})
            for (bool scrolled : {false, true}) {
                const std::string name = std::string(kind.name) + (onMeasure ? "-measure" : "") +
                                         (scrolled ? "-scrolled" : "");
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
        if (std::u16string_view(theAnalysis->a(x)->name()).find(u"widest") != std::u16string_view::npos)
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

// ---- a rebuild after a change ----

// What a window drew, item by item in a stable order.
std::vector<std::string> Described(const CMavQZNView& win) {
    std::vector<std::string> out;
    for (const Drawn& d : Contents(win)) {
        std::string line;
        for (long long v : {static_cast<long long>(d.kind), static_cast<long long>(d.left),
                            static_cast<long long>(d.top), static_cast<long long>(d.right),
                            static_cast<long long>(d.bottom), static_cast<long long>(d.fill),
                            static_cast<long long>(d.pen)})
            line += std::to_string(v) + " ";
        out.push_back(line + base::toUtf8(d.text));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Gives every alternative an ID ("A1" to "A60"), shown after the setting.
void GiveIds(analysis& a, int display) {
    for (int x = 0; x < a.numalts(); ++x)
        a.a(x)->setid(base::format(u"A%d", x + 1).c_str());
    a.namedisplay = display;
}

// Which windows show a change: every change is shown as a new window shows it, but some leave
// a window as it was.
enum class Shown { inBoth, inTheRankingOnly, inNeither };

struct Change {
    const char* name;
    std::function<void(analysis&)> make;
    Shown shown = Shown::inBoth;
    std::function<void(analysis&)> before = [](analysis&) {}; // before the window opens
};
const Change kChanges[] = {
    {"a level", [](analysis& a) { a.a(7)->setlev(a.m(0), 100); }},
    {"a SUF",
     [](analysis& a) {
         sufrng* r = a.curtrades()->sufs.s(0)->ranges.sr(0);
         r->midu->set(0.8);
         r->calcsuf();
     }},
    {"a measure's direction",
     [](analysis& a) {
         a.m(0)->morebetter = false;
         a.curtrades()->sufs.s(0)->initsuf();
     }},
    {"the widest name wider",
     [](analysis& a) { a.a(59)->setname(u"Choice 60 (wider than before)"); }},
    {"the widest name narrower", [](analysis& a) { a.a(59)->setname(u"C"); }},
    {"a name in the order",
     [](analysis& a) {
         a.a(0)->setname(u"Choice 3");
         a.a(2)->setname(u"Choice 1");
     }},
    {"the widest name written raw", [](analysis& a) { a.a(59)->setnamestr(u"C"); }},
    {"an ID, with IDs shown", [](analysis& a) { a.a(7)->setid(u"A8 (now the widest)"); },
     Shown::inBoth, [](analysis& a) { GiveIds(a, IDC_NAMES_BY_ID); }},
    {"an ID written raw, with IDs shown",
     [](analysis& a) { a.a(7)->setidstr(u"A8, wider than the header"); },
     Shown::inBoth, [](analysis& a) { GiveIds(a, IDC_NAMES_BY_ID); }},
    {"the name display setting", [](analysis& a) { a.namedisplay = IDC_NAMES_BY_ID_AND_NAME; },
     Shown::inBoth, [](analysis& a) { GiveIds(a, IDC_NAMES_BY_NAME); }},
    {"the utilities' scale",
     [](analysis& a) {
         a.uscalehigh = 10;
         a.udecimals = 5;
     },
     Shown::inTheRankingOnly},
    {"an alternative added",
     [](analysis& a) { shelltest::AddAlternative(a, u"Choice 61")->setlev(a.m(1), 0); }},
    {"an alternative deleted", [](analysis& a) { a.delalt(a.a(4), false); }},
    {"the widest deleted and another added in its place",
     [](analysis& a) {
         a.delalt(a.a(59), false);
         shelltest::AddAlternative(a, u"Choice 60");
     }},
    // The first becomes the last: another order of the same names.
    {"an alternative cut and pasted",
     [](analysis& a) {
         a.a(0)->cut(true);
         a.pastealt();
     },
     Shown::inNeither},
    {"the widest cut and pasted twice",
     [](analysis& a) {
         a.a(59)->cut(true);
         a.pastealt();
         a.pastealt();
     }},
};

// A window built again after a change made straight in the model shows what a new window
// shows: nothing kept from the build before outlives a change of what it was worked out from.
TEST_F(RankingOutput, ARebuildAfterAChangeShowsWhatANewWindowShows) {
    Start();
    for (const WindowKind& kind : kWindows) {
        for (const Change& change : kChanges) {
            SCOPED_TRACE(std::string(kind.name) + ", " + change.name);
            if (theMainFrame) theMainFrame->CloseAllChildWindows();
            platform::PumpMessages();
            MakePlainAnalysis(*theAnalysis);
            change.before(*theAnalysis);
            CMavQZNView& win = OpenWindow(kind);
            Resize(700, 2400);
            win.Rebuild();
            const std::vector<std::string> before = Described(win);
            win.Rebuild();
            ASSERT_EQ(Described(win), before);
            change.make(*theAnalysis);
            win.Rebuild();
            const std::vector<std::string> after = Described(win);
            if (change.shown == Shown::inBoth ||
                (kind.text && change.shown == Shown::inTheRankingOnly)) {
                EXPECT_NE(after, before);
            }
            OpenWindow(kind);
            Resize(700, 2400);
            view->Rebuild();
            EXPECT_EQ(after, Described(*view));
        }
    }
}

// A window that lays out the rows on the screen only, rebuilt after a level takes an
// alternative far below its measure's range and back: it lays out the rows a new window does
// (the stacked-bar ranking every row while a bar reaches left of the axis) and finds the rows
// not laid out reaching as far.
TEST_F(RankingOutput, ARebuildAfterABarReachesLeftAndBackLaysOutWhatANewWindowDoes) {
    Start();
    struct Step {
        const char* name;
        double level;
        bool stackedWhole;
    };
    const Step steps[] = {{"far below the range", -1000, true}, {"back in the range", 50, false}};
    for (const WindowKind& kind : kWindows) {
        if (theMainFrame) theMainFrame->CloseAllChildWindows();
        platform::PumpMessages();
        MakePlainAnalysis(*theAnalysis);
        CMavQZNView& win = OpenWindow(kind);
        Resize(700, 400);
        win.Rebuild();
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(kind.name) + ", " + step.name);
            theAnalysis->a(7)->setlev(theAnalysis->m(0), step.level);
            win.Rebuild();
            const int alternatives = theAnalysis->numalts();
            if (!kind.text && step.stackedWhole) {
                EXPECT_EQ(NameLabels(win), alternatives);
            } else {
                EXPECT_LT(NameLabels(win), alternatives);
            }
            const std::vector<std::string> shown = Described(win);
            const CPoint reach = win.laterCorner;
            CMavQZNView& fresh = OpenWindow(kind);
            Resize(700, 400);
            fresh.Rebuild();
            EXPECT_EQ(shown, Described(fresh));
            EXPECT_EQ(reach.x, fresh.laterCorner.x);
            EXPECT_EQ(reach.y, fresh.laterCorner.y);
            view = &win;
            frameWnd = win.GetParentFrame();
        }
    }
}

} // namespace
