// The SUF graph window: points of straight and curved ranges, the alternatives' ticks, the
// histogram question, and a measure whose range ends are equal.
#include <gtest/gtest.h>

#include "app/assess/SUFWin.h"
#include "app/shell/CMainFrame.h"
#include "app/tests/shell/ShellTestSupport.h"
#include "app/tests/views/ViewHarness.h"
#include "model/core/alter.h"
#include "model/core/measure.h"
#include "model/core/strvect.h"
#include "model/prefs/directsuf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CFrameWnd.h"

namespace {

// Opens the graph window on a measure running from 0 to 10 and checks the points, ticks and bars
// it works out. The tests prepare the model first and open the window afterwards; when they change
// the model behind an open window, they call Rebuild before reading the results again. The SUF is
// looked up through the fixture's measure, so that measure has to be set first.
class SufGraph : public viewtest::ViewHarness {
protected:
    void SetUp() override {
        Start();
        m = theAnalysis->m(0);
        m->rangelow = 0;
        m->rangehigh = 10;
        Suf()->initsuf();
    }
    suf* Suf() { return theAnalysis->curtrades()->sufs.s(m->index); }
    // The window takes no measure as an argument: the index left in assessstate tells it which one
    // to draw, so this must be set before Open.
    SUFWin& OpenFor(measure* shown) {
        theAnalysis->assessstate = shown->index;
        return Open<SUFWin>(SUFWin::kTemplate);
    }
    measure* m = nullptr;
};

TEST_F(SufGraph, StraightRangeTwoPointsCurvedAtMostFifty) {
    SUFWin& w = OpenFor(m);
    EXPECT_EQ(w.xs.size(), 2u);
    EXPECT_EQ(w.xs.front(), 150);
    EXPECT_EQ(w.xs.back(), 600);
    EXPECT_EQ(w.ys.back(), 400 - 325);
    // A c of 3 bends the range, so its two end points no longer describe it. Rebuild then gives
    // more than 2 points and at most 50.
    Suf()->ranges.sr(0)->c = 3;
    w.Rebuild();
    EXPECT_GT(w.xs.size(), 2u);
    EXPECT_LE(w.xs.size(), 50u);
    EXPECT_EQ(w.GetViewTitle(), u"SUF graph for " + std::u16string(m->longname()));
}

TEST_F(SufGraph, TicksOnlyForFewerThanSixteenAlternatives) {
    // A new analysis has one alternative: fifteen in all.
    for (int i = 0; i < 14; ++i)
        shelltest::AddAlternative(*theAnalysis, u"Alt")->setlev(m, i % 11);
    // 1 alternative plus 14 added makes 15, the largest number still ticked. Their levels i % 11
    // stay within 0 to 10, with i = 11 starting again at 0.
    SUFWin& w = OpenFor(m);
    EXPECT_EQ(w.tickCount, 15);
    shelltest::AddAlternative(*theAnalysis, u"One more")->setlev(m, 5);
    w.Rebuild();
    // The sixteenth alternative removes the ticks altogether instead of leaving the first fifteen.
    EXPECT_EQ(w.tickCount, 0);
}

TEST_F(SufGraph, EqualRangeEndsDrawAFlatLine) {
    // The range has no width to scale a level by, yet the line must still span the full x from 150
    // to 600.
    m->rangehigh = m->rangelow = 4;
    SUFWin& w = OpenFor(m);
    ASSERT_EQ(w.ys.size(), 2u);
    EXPECT_EQ(w.ys[0], w.ys[1]);
    EXPECT_EQ(w.xs[0], 150);
    EXPECT_EQ(w.xs[1], 600);
}

TEST_F(SufGraph, HistogramAskedOnlyForDirectLabelSufsAndCancelCloses) {
    strvect labels;
    for (const char16_t* t : {u"Low", u"High"})
        labels.add(t);
    measure* named = shelltest::AddMeasure(*theAnalysis, u"Looks");
    named->setlabels(&labels);
    // A label measure with another SUF kind is never asked about.
    OpenFor(named);
    EXPECT_TRUE(user.Done());
    theAnalysis->curtrades()->sufs.set(makedirectsuf(named), named->index);
    user.ExpectMessageBox(u"Draw Histogram for Looks?", IDYES);
    SUFWin& w = OpenFor(named);
    EXPECT_TRUE(w.histogram);
    EXPECT_GT(w.barOrigin, 0);
    user.ExpectMessageBox(u"Draw Histogram for Looks?", IDCANCEL);
    theAnalysis->assessstate = named->index;
    CFrameWnd* opened = theMainFrame->OpenWindow(SUFWin::kTemplate, false);
    // The handle is kept because Cancel closes the window while messages are pumped; looking the
    // handle up afterwards doesn't touch a window object that may be gone.
    const HWND handle = opened ? opened->GetSafeHwnd() : HWND{};
    platform::PumpMessages();
    EXPECT_EQ(CWnd::FromHandle(handle), nullptr);
    EXPECT_TRUE(user.Done());
}

} // namespace
