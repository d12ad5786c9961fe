// The ranking and stacked-bar ranking windows lay out only the rows on the screen; what they
// print, save as a picture and save as text is the same as when every row is laid out at once,
// on the examples and on an analysis of 1,000 alternatives. A window built again after a
// change shows what a new window shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/tests/results/RankingOutputFixture.h"

namespace {

using namespace rankoutput;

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
     [](analysis& a) { a.a(7)->setidstr(u"A8, wider than the header"); }, Shown::inBoth,
     [](analysis& a) { GiveIds(a, IDC_NAMES_BY_ID); }},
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
