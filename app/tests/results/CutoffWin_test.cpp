// The cutoff summary as "Cut&off Summary" opens it: which alternatives are listed, the line of
// each failing measure in the picture and in the text.
#include <gtest/gtest.h>

#include <memory>

#include "app/resources/ResourceIds.h"
#include "app/results/CutoffWin.h"
#include "app/tests/results/RankingTestSupport.h"
#include "base/format.h"
#include "model/core/level.h"

namespace {

using namespace ranktest;

// Each test changes levels and cutoffs in the model first and opens the window afterwards, so that
// the summary is built from the changed values. The same failures are then checked twice, as
// labels in the picture and as lines of text.
class Cutoffs : public RankingHarness {
protected:
    void SetUp() override {
        Start();
        OpenExample("car-purchase.qzn");
    }
    analysis& a() { return *theAnalysis; }
    // The cast is unchecked, so the name must be that of a measure and not of a goal.
    measure* M(const char16_t* name) { return static_cast<measure*>(MemberNamed(a(), name)); }
    CutoffWin& OpenCutoffs() {
        EXPECT_TRUE(MenuCommand(ID_CUTOFF_SUMMARY));
        return Opened<CutoffWin>();
    }
    std::vector<std::u16string> Text(CutoffWin& win) {
        // The caller owns the returned lines, hence the unique_ptr. Null becomes an empty vector,
        // which then fails the comparison instead of crashing.
        std::unique_ptr<strvect> lines(win.GetTextLines());
        return lines ? Lines(*lines) : std::vector<std::u16string>{};
    }
};

// Relies on the example as stored having no alternative outside a cutoff.
TEST_F(Cutoffs, NothingFailsShowsOnlyTheUnderlinedTitle) {
    CutoffWin& win = OpenCutoffs();
    EXPECT_EQ(frameWnd->GetWindowText(), u"Alternatives failing cutoffs");
    const auto all = Contents(win);
    ASSERT_EQ(Only(all, Kind::Label).size(), 1u);
    const Drawn title = LabelOf(all, u"Alternatives failing one or more cutoffs");
    EXPECT_EQ(std::make_pair(title.left, title.top), std::make_pair(100, 30));
    // The underline is a line three units thick that runs exactly as far as the title's right
    // edge.
    const auto rule = Only(all, Kind::Line);
    ASSERT_EQ(rule.size(), 1u);
    EXPECT_EQ(rule[0].penWidth, 3);
    EXPECT_EQ(rule[0].left, 100);
    EXPECT_EQ(rule[0].right, title.right);
    EXPECT_EQ(Text(win),
              (std::vector<std::u16string>{u"Alternatives failing one or more cutoffs", u" ", u" "}));
}

// One failure, two failures, a level exactly on a cutoff; listed in the stored default order.
TEST_F(Cutoffs, FailuresAreCountedAndExplained) {
    measure* price = M(u"Price");
    measure* safety = M(u"Safety");
    alter* first = a().a(0);
    alter* second = a().a(1);
    // Both cutoffs are set one unit to the wrong side of the first alternative's own level, so it
    // fails both whatever the example's numbers are.
    price->uppercut = first->getlev(price) - 1;   // first fails on price ...
    safety->lowercut = first->getlev(safety) + 1; // ... and safety
    // The second sits exactly on the price cutoff: it passes it.
    if (second->getlev(price) > price->uppercut) second->setlev(price, price->uppercut);
    // Levels beyond a cutoff are moved onto it, not past it. The comparison is strict, so equality
    // passes and the first alternative remains the one that fails.
    for (int i = 2; i < a().numalts(); ++i)
        if (a().a(i)->getlev(price) > price->uppercut) a().a(i)->setlev(price, price->uppercut);
    for (int i = 1; i < a().numalts(); ++i)
        if (a().a(i)->getlev(safety) < safety->lowercut) a().a(i)->setlev(safety, safety->lowercut);
    CutoffWin& win = OpenCutoffs();
    const auto all = Contents(win);
    const std::u16string heading = first->name() + std::u16string(u" failed 2 cutoffs");
    // The heading starts at the title's left edge; its reasons are indented by 25 units and begin
    // 25 lower. Each label also carries the model object it speaks of: the alternative for a
    // heading, the measure for a reason.
    const Drawn h = LabelOf(all, heading);
    EXPECT_EQ(std::make_pair(h.left, h.top), std::make_pair(100, 110));
    EXPECT_EQ(h.model, static_cast<void*>(first));
    const std::u16string priceLine =
        base::format(u"%g %s is above the upper cutoff of %g for %s", first->getlev(price),
                     price->units, price->uppercut, price->name());
    const Drawn p = LabelOf(all, priceLine);
    EXPECT_EQ(std::make_pair(p.left, p.top), std::make_pair(125, 135));
    EXPECT_EQ(p.model, static_cast<void*>(price));
    EXPECT_TRUE(HasLabel(all, base::format(u"%g %s is below the lower cutoff of %g for %s",
                                           first->getlev(safety), safety->units,
                                           safety->lowercut, safety->name())));
    for (int i = 1; i < a().numalts(); ++i)
        EXPECT_FALSE(a().a(i)->checkcut()) << i;
    // The title, one heading and two reasons: a fourth label at most means that no passing
    // alternative is listed.
    EXPECT_EQ(Only(all, Kind::Label).size(), 4u);
    const auto text = Text(win);
    // The text puts a tab before each reason and closes the alternative's block with a line
    // holding a single space.
    EXPECT_EQ(text, (std::vector<std::u16string>{u"Alternatives failing one or more cutoffs", u" ",
                                                 u" ", heading, u"\t" + priceLine,
                                                 u"\t" + base::format(
                                                             u"%g %s is below the lower cutoff of %g for %s",
                                                             first->getlev(safety), safety->units,
                                                             safety->lowercut, safety->name()),
                                                 u" "}));

    // One failure: no "s".
    safety->lowercut = -1e99;
    // The lower cutoff now lies far below the level, so just the price failure is left. The
    // picture has to be built again and read afresh, since the labels gathered earlier describe
    // the old state.
    win.Rebuild();
    EXPECT_TRUE(HasLabel(Contents(win), first->name() + std::u16string(u" failed 1 cutoff")));
}

// Labels: a label above the cutoff is named in the picture, a label no longer in the list is
// reported in both.
TEST_F(Cutoffs, LabelMeasuresNameTheirLabels) {
    measure* comfort = M(u"Comfort");
    // Label index 2 is used below, so the test stops here unless there are three labels.
    ASSERT_TRUE(comfort->labelled && comfort->numlabels() >= 3);
    alter* x = a().a(0);
    alter* y = a().a(1);
    // Labels are indexed from 0 but their levels count from 1: str(2) is level 3, which is above
    // the cutoff of 2, and that cutoff stands for str(1).
    x->setlevel(comfort, makelabellevel(comfort, x, comfort->labels->str(2)));
    y->setlevel(comfort, makelabellevel(comfort, y, u"Luxurious"));
    comfort->uppercut = 2;
    // The first label is level 1, below the cutoff of 2, so the remaining alternatives pass on
    // Comfort.
    for (int i = 2; i < a().numalts(); ++i)
        a().a(i)->setlevel(comfort, makelabellevel(comfort, a().a(i), comfort->labels->str(0)));
    CutoffWin& win = OpenCutoffs();
    const auto all = Contents(win);
    EXPECT_TRUE(HasLabel(all, base::format(u"%s is above the upper cutoff of %s for %s",
                                           comfort->labels->str(2), comfort->labels->str(1),
                                           comfort->name())));
    const std::u16string missing = u"Luxurious not found in list of labels for Comfort";
    EXPECT_TRUE(HasLabel(all, missing));
    const auto text = Text(win);
    EXPECT_NE(std::find(text.begin(), text.end(), u"\t" + missing), text.end());
    // The text differs from the picture here: it gives the numbers 3 and 2 with the measure's
    // units where the picture names the two labels.
    EXPECT_NE(std::find(text.begin(), text.end(),
                        u"\t" + base::format(u"%g %s is above the upper cutoff of %g for %s", 3.0,
                                             comfort->units, 2.0, comfort->name())),
              text.end());
}

} // namespace
