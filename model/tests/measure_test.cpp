// Measures: utilities through the set's SUF, preferred levels and texts, labels, categories,
// copies and the measure record.
#include "model/core/measure.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/level.h"
#include "model/core/makeobject.h"
#include "model/core/number.h"
#include "model/core/qzutil.h"
#include "model/core/strvect.h"
#include "model/prefs/directsuf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "model/tests/invariants.h"
#include "model/tests/recordinganalysis.h"

namespace {

// The caller keeps ownership and passes get() to the measure. Order matters: the first text is
// level 1, the second level 2, and so on.
std::unique_ptr<strvect> labelsof(std::initializer_list<const char16_t*> texts) {
    auto v = std::make_unique<strvect>();
    for (const char16_t* t : texts)
        v->add(t);
    return v;
}

} // namespace

// Default names and IDs depend on what the analysis already holds: the second measure gets a
// number after its name and the next place under the overall goal, 1.2.
TEST(Measure, Defaults) {
    recordinganalysis a;
    a.initqz(true);
    measure* m = a.m(0);
    EXPECT_EQ(m->namestr(), u"NEW MEASURE");
    EXPECT_EQ(m->idstr(), u"1.1");
    EXPECT_EQ(m->units, u"new units");
    EXPECT_EQ(m->rangelow, 0.0);
    EXPECT_EQ(m->rangehigh, 1.0);
    EXPECT_TRUE(m->morebetter);
    EXPECT_EQ(m->colwidth, -1.0f);
    // A new measure has no cutoff in effect, so even levels as extreme as 1e300 and -1e300 do not
    // count as beyond one.
    EXPECT_FALSE(m->overcut(1e300));
    EXPECT_FALSE(m->overcut(-1e300));
    measure* next = newmeasure(a, a.g(0));
    EXPECT_EQ(next->namestr(), u"NEW MEASURE1");
    EXPECT_EQ(next->idstr(), u"1.2");
}

TEST(Measure, UtilitiesWithoutASuf) {
    recordinganalysis a;
    a.initqz(true);
    measure* m = a.m(0);
    m->rangehigh = 10.0;
    // With no SUF left in the set, each call takes its own fallback: u returns 1, ualt returns 0,
    // and invu hands the utility back as it came, without scaling it to the 0 to 10 range.
    a.tset(0)->sufs.Flush();
    EXPECT_EQ(m->u(0.3, nullptr), 1.0);
    EXPECT_EQ(m->ualt(a.a(0), nullptr), 0.0);
    EXPECT_EQ(m->invu(0.25, nullptr), 0.25);
    EXPECT_EQ(m->u(u"High", nullptr), 0.0); // no labels
    // Without SUFs the preferred levels are the range ends.
    EXPECT_EQ(m->measpref(0), 0.0);
    EXPECT_EQ(m->measpref(1), 10.0);
    // Argument 1 asks for the most preferred level, 0 for the least preferred and 2 for the
    // middle, here (0 + 10) / 2 = 5. Any other value tried here, such as 3, gives -1e99 as the
    // mark for no level.
    EXPECT_EQ(m->measpref(2), 5.0);
    EXPECT_EQ(m->measpref(3), -1e99);
    // When less is better the two ends swap, so the least preferred level is now the high end, 10.
    m->morebetter = false;
    EXPECT_EQ(m->measpref(0), 10.0);
    EXPECT_EQ(m->measpref(1), 0.0);
}

TEST(Measure, UtilitiesThroughTheSuf) {
    recordinganalysis a;
    a.initqz(true);
    measure* m = a.m(0);
    alter* x = a.a(0);
    // The range is still 0 to 1 and the SUF is a straight line over it, so a utility equals its
    // level: 0.25 must come back from every overload that reaches this alternative.
    x->setlev(m, 0.25);
    EXPECT_NEAR(m->u(0.6, nullptr), 0.6, 1e-12);
    EXPECT_NEAR(m->ualt(x, nullptr), 0.25, 1e-12);
    EXPECT_NEAR(m->u(x, nullptr, nullptr), 0.25, 1e-12);
    EXPECT_NEAR(m->pu(x, nullptr, nullptr), 0.25, 1e-12);
    EXPECT_EQ(m->u(a.g(0), nullptr, nullptr), 0.0); // not an item
    EXPECT_NEAR(m->u(x->getlevel(m), nullptr), 0.25, 1e-12);
    // invu runs the SUF backwards, and measpref(2) is the level whose utility is halfway, 0.5 on
    // this line.
    EXPECT_NEAR(m->invu(0.4, nullptr), 0.4, 1e-12);
    EXPECT_NEAR(m->measpref(2), 0.5, 1e-12);
    // A utility of 3e-11 is no utility.
    x->setlev(m, 3e-11);
    EXPECT_EQ(m->ualt(x, nullptr), 0.0);
    // A range of no width has nothing to divide by. invu then returns the low end, 0, whatever the
    // utility, and measpct returns 1 for any level tried, here 0.3.
    m->rangehigh = m->rangelow;
    EXPECT_EQ(m->invu(0.7, nullptr), 0.0);
    EXPECT_EQ(m->measpct(0.3), 1.0);
    // A measure does not count as lying under itself.
    EXPECT_FALSE(m->isunder(m, false, nullptr));
}

TEST(Measure, LevelsAsFractionsAndTexts) {
    recordinganalysis a;
    a.initqz(true);
    measure* m = a.m(0);
    m->rangelow = 10;
    m->rangehigh = 30;
    // The fraction is measured from the low end: (15 - 10) / (30 - 10) = 0.25.
    EXPECT_EQ(m->measpct(15), 0.25);
    EXPECT_EQ(take(m->strfor(0.0)), u"0");
    // Levels this close to zero print as plain 0 rather than in exponent form.
    EXPECT_EQ(take(m->strfor(3e-11)), u"0");
    EXPECT_EQ(take(m->strfor(2.5)), u"2.5");
    m->uppercut = 20;
    m->lowercut = 12;
    // The cutoffs leave a band from 12 to 20. Both 21 and 11 fall outside it, while a level equal
    // to the upper cutoff is still within.
    EXPECT_TRUE(m->overcut(21));
    EXPECT_TRUE(m->overcut(11));
    EXPECT_FALSE(m->overcut(20));
    auto labels = labelsof({u"Good", u"Fair", u"Poor"});
    m->setlabels(labels.get());
    // Labels run from best to worst and their levels count up from 1, so labelling turns
    // morebetter off: a lower level is now the better one.
    EXPECT_TRUE(m->labelled);
    EXPECT_FALSE(m->morebetter);
    // The fraction is cut off, not rounded, so 2.9 becomes level 2, the second label. Level 4 lies
    // past the three labels and prints as a number.
    EXPECT_EQ(take(m->strfor(2.9)), u"Fair");
    EXPECT_EQ(take(m->strfor(4)), u"4");
    EXPECT_EQ(take(m->strpref(1)), u"Good");
    EXPECT_EQ(take(m->strpref(0)), u"Poor");
    // The middle preferred level has no label of its own here, so the text is the null marker.
    EXPECT_EQ(take(m->strpref(2)), u"<null>");
    EXPECT_TRUE(m->badlabel(u"Bad"));
    EXPECT_FALSE(m->badlabel(u"Fair"));
    EXPECT_EQ(m->rnglev(1), 2.0);
    EXPECT_EQ(m->numlabels(), 3);
}

TEST(Measure, AddingAndRemovingLabels) {
    recordinganalysis a;
    a.initqz(true);
    measure* m = a.m(0);
    alter* x = a.a(0);
    // The category and the comment are put in place before labelling to show what is lost and what
    // is carried over: addLabels drops the categories but keeps each level's comments.
    a.addcat(makecategory(m, &a));
    x->getlevel(m)->setcomments(u"kept");
    m->addLabels(&a);
    EXPECT_TRUE(m->labelled);
    EXPECT_EQ(m->numcats(), 0);
    EXPECT_EQ(m->numlabels(), 3);
    EXPECT_EQ(std::u16string(m->labels->str(0)), u"High");
    EXPECT_EQ(m->rangelow, 1.0);
    EXPECT_EQ(m->rangehigh, 3.0);
    EXPECT_EQ(m->units, u"labels");
    // Labelling also replaces the measure's SUF in the set with a directsuf, which holds utilities
    // label by label. A SUF pointer taken before the call must be fetched again.
    EXPECT_EQ(a.tset(0)->sufs.s(0)->isA(), cid::directsuf);
    // The level object itself changes class, so it is fetched afresh after addLabels and again
    // after delLabels. Its number is the label's place counted from 1: "Low" is third, hence 3.
    level* l = x->getlevel(m);
    ASSERT_EQ(l->isA(), cid::labellevel);
    EXPECT_EQ(static_cast<labellevel*>(l)->label, u"Low");
    EXPECT_EQ(l->comments, u"kept");
    EXPECT_EQ(x->getlev(m), 3.0);
    checkinvariants(a);

    // Removing the labels leaves the numeric level 3 behind together with its comments, while the
    // units and the kind of SUF return to those of a plain measure.
    m->delLabels(&a);
    EXPECT_FALSE(m->labelled);
    EXPECT_EQ(m->labels, nullptr);
    EXPECT_EQ(m->units, u"new units");
    l = x->getlevel(m);
    EXPECT_EQ(l->isA(), cid::level);
    EXPECT_EQ(l->cv(), 3.0);
    EXPECT_EQ(l->comments, u"kept");
    EXPECT_EQ(a.tset(0)->sufs.s(0)->isA(), cid::suf);
    checkinvariants(a);
}

TEST(Measure, UpdatingLabels) {
    recordinganalysis a;
    a.initqz(true);
    measure* m = a.m(0);
    alter* x = a.a(0);
    alter* y = newalt(a);
    m->addLabels(&a);
    auto* f = static_cast<directsuf*>(a.tset(0)->sufs.s(0));
    // f is used across all the updates below, which change its utilities in place. They stand in
    // label order: High 1, Medium 0.6, Low 0.
    f->status = 1;
    f->utils.Flush();
    for (double u : {1.0, 0.6, 0.0})
        f->utils.add(u);
    x->setlevel(m, makelabellevel(m, x, u"Medium"));
    y->setlevel(m, makelabellevel(m, y, u"High"));

    // An identical list changes nothing, not even the range.
    m->rangehigh = 7;
    // The 7 set above is a probe: an update that did its work would reset the range to the label
    // count, as the next one does when it puts back 3.
    auto same = labelsof({u"High", u"Medium", u"Low"});
    m->updLabels(&a, same.get(), false);
    EXPECT_EQ(m->rangehigh, 7.0);

    // One text changed: the others keep their utilities, the changed one the utility at its
    // position; an alternative on the changed label takes the new text at that position.
    auto renamed = labelsof({u"High", u"Average", u"Low"});
    m->updLabels(&a, renamed.get(), false);
    EXPECT_EQ(m->rangehigh, 3.0);
    ASSERT_EQ(f->utils.GetItemsInContainer(), 3);
    EXPECT_EQ(f->utils.d(0), 1.0);
    EXPECT_EQ(f->utils.d(1), 0.6);
    EXPECT_EQ(f->utils.d(2), 0.0);
    EXPECT_EQ(static_cast<labellevel*>(x->getlevel(m))->label, u"Average");
    EXPECT_EQ(x->getlev(m), 2.0);
    EXPECT_EQ(y->getlev(m), 1.0);

    // A shorter list: a label past its end becomes the last one.
    auto shorter = labelsof({u"Top", u"High"});
    // The text is matched before the position. "High" is still in the list, so y follows it from
    // level 1 to level 2. "Average" is gone, so x takes the text now standing at its old place,
    // the second, which is also "High".
    m->updLabels(&a, shorter.get(), false);
    ASSERT_EQ(f->utils.GetItemsInContainer(), 2);
    EXPECT_EQ(f->utils.d(0), 0.0); // "Top" is new and the count changed
    EXPECT_EQ(f->utils.d(1), 1.0); // "High" keeps its utility
    EXPECT_EQ(static_cast<labellevel*>(x->getlevel(m))->label, u"High");
    EXPECT_EQ(x->getlev(m), 2.0);
    EXPECT_EQ(y->getlev(m), 2.0);
    checkinvariants(a);
}

TEST(Measure, CategoriesMakeTheLevels) {
    recordinganalysis a;
    a.initqz(true);
    measure* m = a.m(0);
    alter* x = a.a(0);
    category* c1 = makecategory(m, &a);
    a.addcat(c1);
    category* c2 = makecategory(m, &a);
    a.addcat(c2);
    // A category's ID is its measure's ID followed by its place among that measure's categories,
    // counted from 1.
    EXPECT_EQ(c1->idstr(), u"1.1.1");
    EXPECT_EQ(c2->idstr(), u"1.1.2");
    EXPECT_EQ(c2->namestr(), u"NEW CATEGORY1");
    x->setlev(c1, 3.0);
    x->setlev(c2, 4.0);
    // Only the second category's value is changed to 2; the first keeps its starting value of 1.
    a.tset(0)->catvals.set(2.0, m->index, 1, 0);
    // calccats sets each alternative's level to the sum of category level times category value,
    // here 3 * 1 + 4 * 2 = 11.
    m->calccats();
    EXPECT_EQ(x->getlev(m), 3.0 * 1.0 + 4.0 * 2.0);
    m->initcats();
    EXPECT_EQ(m->numcats(), 0);
    EXPECT_TRUE(a.modified);
    checkinvariants(a);
}

TEST(Measure, DefaultLevelsAndTheirRange) {
    recordinganalysis a;
    a.initqz(true);
    measure* m = a.m(0);
    m->rangelow = 2;
    m->rangehigh = 8;
    // The SUF is set up again because the range was changed from 0 to 1 into 2 to 8 after it was
    // made.
    a.tset(0)->sufs.s(0)->initsuf();
    newalt(a);
    // Every alternative starts at the least preferred level, which is the low end, 2, because more
    // is better.
    m->initAlts();
    EXPECT_NEAR(a.a(0)->getlev(m), 2.0, 1e-12);
    EXPECT_NEAR(a.a(1)->getlev(m), 2.0, 1e-12);
    a.a(1)->setlev(m, 6.0);
    // probRange looks at the levels the alternatives hold, not at the measure's range: the highest
    // is 6 although the range runs to 8.
    EXPECT_NEAR(m->probRange(true), 6.0, 1e-12);
    EXPECT_NEAR(m->probRange(false), 2.0, 1e-12);
}

TEST(Measure, DupCopiesEverythingButTheColumnWidth) {
    recordinganalysis a;
    a.initqz(true);
    measure* m = a.m(0);
    a.addcat(makecategory(m, &a));
    m->measopt = 4;
    m->uppercut = 9;
    m->colwidth = 2.5f;
    m->flagcolors.add(0xFFFFFF);
    m->setlastupd(u"today");
    // The copy belongs to the test and is not added to the analysis, yet its index, ID and name
    // are already those of the next measure in line.
    std::unique_ptr<measure> copy(m->dup(true));
    EXPECT_EQ(copy->index, 1);
    EXPECT_EQ(copy->idstr(), u"1.2");
    EXPECT_EQ(copy->namestr(), u"NEW MEASURE1");
    EXPECT_EQ(copy->measopt, 4);
    EXPECT_EQ(copy->uppercut, 9.0);
    EXPECT_EQ(copy->colwidth, -1.0f);
    EXPECT_EQ(copy->flagcolors.i(0), 0xFFFFFF);
    EXPECT_EQ(copy->lastupd, u"today");
    ASSERT_EQ(copy->numcats(), 1);
    // Categories are copied deeply. Each copy points back to the new measure and has level objects
    // of its own, so a change to one measure's category levels does not reach the other's.
    EXPECT_EQ(copy->categories.c(0)->catmeasure, copy.get());
    EXPECT_NE(copy->categories.c(0)->levels.l(0), m->categories.c(0)->levels.l(0));
}

TEST(Measure, Record) {
    recordinganalysis a;
    a.initqz(true);
    measure* m = newmeasure(a, a.g(0));
    a.addcat(makecategory(m, &a));
    m->rangelow = -2;
    m->rangehigh = 40;
    m->morebetter = false;
    m->measopt = 3;
    m->uppercut = 35;
    m->lowercut = -1;
    m->colwidth = 1.5f;
    m->comments = u"why";
    std::unique_ptr<measure> fresh(static_cast<measure*>(makeobject(cid::measure, &a)));
    // What the file reader does afterwards: the parent, and the owners of category levels.
    auto parentfix = [&](measure& x) {
        // The record gives the parent as an index, which reading leaves in a.measparents; entry 0
        // therefore has to be the one from the latest read.
        x.parent = a.g(a.measparents.tn(0)->index);
        for (int c = 0; c < x.numcats(); ++c)
            for (int j = 0; j < x.categories.c(c)->levels.GetItemsInContainer(); ++j)
                x.categories.c(c)->levels.l(j)->owner = x.categories.c(c);
    };
    roundtrip(a, *m, *fresh, parentfix);
    EXPECT_EQ(fresh->rangehigh, 40.0);
    EXPECT_FALSE(fresh->morebetter);
    EXPECT_EQ(fresh->colwidth, 1.5f);
    ASSERT_EQ(fresh->numcats(), 1);
    EXPECT_EQ(fresh->categories.c(0)->catmeasure, fresh.get());

    // Labelled with flags shown: the label list and both flag bools.
    measure* labelled = a.m(0);
    labelled->addLabels(&a);
    labelled->flagmode = 2;
    labelled->flagcolors.add(0x00FF00);
    std::unique_ptr<measure> second(static_cast<measure*>(makeobject(cid::measure, &a)));
    // The entry left by the first round trip is removed, otherwise parentfix would take entry 0
    // from the earlier measure.
    a.measparents.Flush();
    roundtrip(a, *labelled, *second, parentfix);
    EXPECT_EQ(second->flagmode, 2);
    EXPECT_EQ(second->numlabels(), 3);
    EXPECT_EQ(second->flagcolors.i(0), 0x00FF00);
    // Flags on an unlabelled measure read as none.
    m->flagmode = 1;
    // Here the value read differs from the one written, 0 against 1, so the field is checked
    // directly after a single read.
    std::unique_ptr<measure> third(static_cast<measure*>(makeobject(cid::measure, &a)));
    a.readrecord(*third, a.record(*m));
    EXPECT_EQ(third->flagmode, 0);
}
