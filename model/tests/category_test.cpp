// Categories: names and IDs, copies, units, multipliers and the category record.
#include "model/core/category.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/core/classids.h"
#include "model/core/level.h"
#include "model/core/makeobject.h"
#include "model/prefs/tradeset.h"
#include "model/tests/invariants.h"
#include "model/tests/recordinganalysis.h"

// Both ways of ending a category's life appear here: c passes to the analysis with addcat, while
// second and loose are never added and have to be freed by the test.
TEST(Category, NamesIdsAndLevels) {
    recordinganalysis a;
    a.initqz(true);
    newalt(a);
    measure* m = a.m(0);
    category* c = makecategory(m, &a);
    EXPECT_EQ(c->namestr(), u"NEW CATEGORY");
    EXPECT_EQ(c->idstr(), u"1.1.1");
    EXPECT_EQ(c->units, u"NEW CAT UNITS");
    EXPECT_EQ(c->colwidth, -1.0f);
    ASSERT_EQ(c->levels.GetItemsInContainer(), 2);
    // The list of levels runs parallel to the alternatives, so position 1 belongs to the
    // alternative that newalt added, and the level points back to both its category and that
    // alternative.
    EXPECT_EQ(c->levels.l(1)->owner, c);
    EXPECT_EQ(c->levels.l(1)->alt, a.a(1));
    a.addcat(c);
    category* second = makecategory(m, &a);
    EXPECT_EQ(second->idstr(), u"1.1.2"); // 1.1.1 is taken
    delete second;
    std::unique_ptr<category> loose(makecategory(nullptr, &a));
    EXPECT_EQ(loose->idstr(), u"1");
}

// With false the copy takes over name and ID as they stand. With true both must differ from those
// in use, and since c is still under the measure the results are NEW CATEGORY1 and 1.1.2.
TEST(Category, CopiesKeepOrMakeUniqueNames) {
    recordinganalysis a;
    a.initqz(true);
    measure* m = a.m(0);
    category* c = makecategory(m, &a);
    a.addcat(c);
    c->comments = u"why";
    c->setunits(u"kg");
    a.a(0)->setlev(c, 5);
    std::unique_ptr<category> same(copycategory(c, false));
    EXPECT_EQ(same->namestr(), c->namestr());
    EXPECT_EQ(same->idstr(), c->idstr());
    EXPECT_EQ(same->units, u"kg");
    EXPECT_EQ(same->comments, u"why");
    EXPECT_EQ(same->levels.l(0)->cv(), 5.0);
    // The copied levels must name the copy as owner. An owner left at c would lead from the copy's
    // levels back into the original.
    EXPECT_EQ(same->levels.l(0)->owner, same.get());
    std::unique_ptr<category> unique(copycategory(c, true));
    EXPECT_EQ(unique->namestr(), u"NEW CATEGORY1");
    EXPECT_EQ(unique->idstr(), u"1.1.2");
}

TEST(Category, UnitsAndMultiplier) {
    recordinganalysis a;
    a.initqz(true);
    category* c = makecategory(a.m(0), &a);
    a.addcat(c);
    // Empty units are replaced by the default text, and overlong ones are cut: 300 characters
    // become 255.
    c->setunits(u"");
    EXPECT_EQ(c->units, u"NEW CAT UNITS");
    std::u16string longunits(300, u'u');
    c->setunits(longunits.c_str());
    EXPECT_EQ(c->units.size(), 255u);
    EXPECT_EQ(c->getunits(), a.namebuf);
    EXPECT_EQ(c->curmult(), 1.0);
    // The multiplier is kept in the preference set and not in the category, so curmult follows a
    // change of catvals without any call on c.
    a.tset(0)->catvals.set(2.5, 0, 0, 0);
    EXPECT_EQ(c->curmult(), 2.5);
    EXPECT_EQ(c->getnamarr(), &a.m(0)->categories);
}

TEST(Category, CutDeletesAndRecomputesTheMeasure) {
    recordinganalysis a;
    a.initqz(true);
    measure* m = a.m(0);
    category* c1 = makecategory(m, &a);
    category* c2 = makecategory(m, &a);
    a.addcat(c1);
    a.addcat(c2);
    a.a(0)->setlev(c1, 2);
    a.a(0)->setlev(c2, 3);
    // The measure's level is the sum over its categories, 2 + 3 = 5. After the cut it must be 3
    // with no further call to calccats, so cut does that recomputation itself.
    m->calccats();
    EXPECT_EQ(a.a(0)->getlev(m), 5.0);
    c1->cut(false);
    EXPECT_EQ(m->numcats(), 1);
    EXPECT_EQ(a.a(0)->getlev(m), 3.0);
    checkinvariants(a);
}

TEST(Category, Record) {
    recordinganalysis a;
    a.initqz(true);
    newalt(a);
    category* c = makecategory(a.m(0), &a);
    a.addcat(c);
    c->setunits(u"kg");
    c->colwidth = 0.75f;
    a.a(1)->setlev(c, 9);
    std::unique_ptr<category> fresh(static_cast<category*>(makeobject(cid::category, &a)));
    roundtrip(a, *c, *fresh, [](category& x) {
        for (int j = 0; j < x.levels.GetItemsInContainer(); ++j)
            x.levels.l(j)->owner = &x;
    });
    // The expected values all differ from what a new category holds (NEW CAT UNITS, width -1), so
    // a field lost in the record would show.
    EXPECT_EQ(fresh->units, u"kg");
    EXPECT_EQ(fresh->colwidth, 0.75f);
    EXPECT_EQ(fresh->levels.l(1)->cv(), 9.0);
    // Older files keep no column width.
    std::unique_ptr<category> old(makecategory(nullptr, &a));
    // The record is written from c, whose width is 0.75, but read as type 53. The width then stays
    // at the -1 that makecategory gave.
    a.readrecord(*old, a.record(*c), 53);
    EXPECT_EQ(old->colwidth, -1.0f);
}
