// Levels and label levels: values, texts, label positions, copies and their records.
#include "model/core/level.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/makeobject.h"
#include "model/core/number.h"
#include "model/core/qzutil.h"
#include "model/core/strvect.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "model/tests/recordinganalysis.h"

namespace {

// An analysis whose first measure is labelled with the given texts.
measure* labelled(recordinganalysis& a, std::initializer_list<const char16_t*> texts) {
    a.initqz(true);
    measure* m = a.m(0);
    strvect v;
    for (const char16_t* t : texts)
        v.add(t);
    m->setlabels(&v);
    return m;
}

} // namespace

TEST(Level, PlainLevel) {
    recordinganalysis a;
    a.initqz(true);
    measure* m = a.m(0);
    m->morebetter = false;
    m->rangehigh = 5;
    a.tset(0)->sufs.Flush();
    level made(m, a.a(0));
    EXPECT_EQ(made.cv(), 5.0); // the least preferred level, without a SUF for the range
    EXPECT_EQ(made.kind, 0);
    EXPECT_FALSE(made.entered);
    level l;
    EXPECT_TRUE(l.isalevel());
    EXPECT_FALSE(l.isprob());
    EXPECT_FALSE(l.isgrp());
    l.setlev(3e-11);
    EXPECT_EQ(take(l.strlev()), u"0");
    l.setlev(2.5);
    EXPECT_EQ(take(l.strlev()), u"2.5");
    EXPECT_EQ(l.invp(0.0), 2.5);
    EXPECT_EQ(l.invp(0.73), 2.5);
    EXPECT_EQ(l.probRange(true), 2.5);
    EXPECT_EQ(l.probRange(false), 2.5);
    l.xform(2.0, 1.0);
    EXPECT_EQ(l.cv(), 6.0);
    l.setnum(0, 0);
    EXPECT_EQ(l.value->isA(), cid::number);
    EXPECT_EQ(l.cv(), 6.0);
    l.setlev(static_cast<number*>(nullptr));
    EXPECT_EQ(l.cv(), 6.0);
    l.setcomments(u"note");
    l.setcomments(nullptr);
    EXPECT_EQ(l.comments, u"note");
    category c(nullptr, &a);
    EXPECT_EQ(level(&c, nullptr).cv(), 0.0);
}

TEST(Level, DupGivesOwnCopies) {
    recordinganalysis a;
    a.initqz(true);
    labellevel l(a.m(0), a.a(0), u"High");
    l.setcomments(u"c");
    l.entered = true;
    std::unique_ptr<level> copy(l.dup());
    ASSERT_EQ(copy->isA(), cid::labellevel);
    EXPECT_EQ(static_cast<labellevel*>(copy.get())->label, u"High");
    EXPECT_NE(copy->value, l.value);
    EXPECT_EQ(copy->owner, l.owner);
    EXPECT_EQ(copy->alt, l.alt);
    EXPECT_TRUE(copy->entered);
    EXPECT_EQ(copy->comments, u"c");
    level target;
    l.dup1(&target);
    EXPECT_EQ(target.owner, l.owner);
    EXPECT_NE(target.value, l.value);
}

// The value a level holds itself and the numbers it is given change places without a leak or
// a double release (the sanitizers watch), and copies never share a number.
TEST(Level, ValuesGivenAndMadeChangePlaces) {
    recordinganalysis a(true);
    a.initqz(true);
    level l;
    auto* g = new grpnum(4.0, 0, &a);
    l.setlev(g);
    EXPECT_EQ(l.value, g);
    EXPECT_TRUE(l.isgrp());
    EXPECT_EQ(l.cv(), 4.0);
    std::unique_ptr<level> copy(l.dup());
    EXPECT_TRUE(copy->isgrp());
    EXPECT_NE(copy->value, g);
    EXPECT_EQ(copy->cv(), 4.0);
    l.setnum(0, 0); // the group number gives way to a plain value
    EXPECT_FALSE(l.isgrp());
    EXPECT_EQ(l.cv(), 4.0);
    l.setlev(new number(8.0)); // taken into the level's own value
    EXPECT_EQ(l.cv(), 8.0);
    level target;
    l.dup1(&target);
    EXPECT_NE(target.value, l.value);
    EXPECT_EQ(target.cv(), 8.0);
    l.setlev(9.0);
    EXPECT_EQ(l.cv(), 9.0);
    EXPECT_EQ(l.value->isA(), cid::number);
    copy->dup1(&target); // a group number replaces the plain value
    EXPECT_TRUE(target.isgrp());
    l.dup1(&target);
    EXPECT_FALSE(target.isgrp());
    EXPECT_EQ(target.cv(), 9.0);
}

TEST(Level, LabelPositions) {
    recordinganalysis a;
    measure* m = labelled(a, {u"A", u"B", u"C", u"D"});
    labellevel l(m, a.a(0), u"B");
    EXPECT_EQ(l.kind, 8);
    EXPECT_EQ(l.cv(), 0.0);
    EXPECT_EQ(take(l.strlev()), u"B");
    struct row {
        double value;
        const char16_t* label;
    };
    const row rows[] = {{0.4, u"A"}, {1.4, u"A"}, {1.5, u"B"}, {2.5, u"C"}, {99, u"D"}, {-3, u"A"}};
    for (const row& r : rows) {
        l.setlev(r.value);
        EXPECT_EQ(l.label, r.label) << r.value;
        EXPECT_EQ(l.cv(), r.value);
    }
    // A text's position in the labels plus one; 0 for a text that is no label.
    l.setstrlev(u"C");
    EXPECT_EQ(l.cv(), 3.0);
    EXPECT_TRUE(l.entered);
    l.setstrlev(u"Z");
    EXPECT_EQ(l.cv(), 0.0);
    EXPECT_EQ(l.label, u"Z");
    std::u16string longtext(300, u'x');
    l.setstrlev(longtext.c_str());
    EXPECT_EQ(l.label.size(), 255u);
    EXPECT_EQ(l.cv(), 0.0);
}

TEST(Level, LabelLevelOnAMeasureWithoutLabelsKeepsNoLabel) {
    recordinganalysis a;
    measure* m = labelled(a, {});
    labellevel l(m, a.a(0), u"Old");
    l.setlev(2.0);
    EXPECT_EQ(l.label, u"");
    EXPECT_EQ(l.cv(), 2.0);
    labellevel orphan(nullptr, nullptr, nullptr);
    orphan.setlev(1.0);
    EXPECT_EQ(orphan.label, u"");
}

TEST(Level, Records) {
    recordinganalysis a;
    a.initqz(true);
    measure* m = a.m(0);
    level l(m, a.a(0));
    l.setlev(4.25);
    l.entered = true;
    l.setcomments(u"ok");
    level fresh;
    bytes b = roundtrip(a, l, fresh);
    // The record laid out value by value.
    bytes expected =
        rec().u16(cid::number).f64(4.25).u8(1).str(u"ok").i32(0).u16(cid::measure).i32(0);
    EXPECT_EQ(b, expected);
    EXPECT_EQ(fresh.owner, m);
    EXPECT_EQ(fresh.alt, nullptr);
    EXPECT_EQ(fresh.cv(), 4.25);

    labellevel ll(m, a.a(0), u"High");
    labellevel freshlabel;
    roundtrip(a, ll, freshlabel);
    EXPECT_EQ(freshlabel.label, u"High");
    EXPECT_EQ(freshlabel.kind, 8);

    // A category's level comes back without an owner until the file reader sets it.
    category c(m, &a);
    level cl(&c, a.a(0));
    level freshcat;
    a.readrecord(freshcat, a.record(cl));
    EXPECT_EQ(freshcat.owner, nullptr);

    // The factory builds both kinds for the reader.
    std::unique_ptr<QZObject> built(makeobject(cid::labellevel, &a));
    EXPECT_EQ(built->isA(), cid::labellevel);
}

TEST(Level, SetcutPutsAnOwnerlessCopyOnTheClipboard) {
    recordinganalysis a;
    a.initqz(true);
    level* l = a.a(0)->getlevel(a.m(0));
    l->setlev(0.5);
    l->setcut();
    auto* copy = dynamic_cast<level*>(a.clipboard);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, l);
    EXPECT_EQ(copy->owner, nullptr);
    EXPECT_EQ(copy->alt, nullptr);
    EXPECT_EQ(copy->cv(), 0.5);
}

TEST(Level, IntegratedCertaintyEquivalent) {
    // A plain level answers its value at every percentile, so under a straight SUF the
    // integration gives the value back.
    recordinganalysis a;
    a.initqz(true);
    measure* m = a.m(0);
    m->rangehigh = 10;
    a.tset(0)->sufs.s(0)->initsuf();
    level l(m, a.a(0));
    l.setlev(3.5);
    EXPECT_NEAR(l.cehard(nullptr), 3.5, 1e-12);
    // Owners other than measures and categories give 0.
    level orphan;
    orphan.setlev(2.0);
    EXPECT_EQ(orphan.cehard(nullptr), 0);
}
