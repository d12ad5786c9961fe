// Label distributions: construction, draws, the shown label, certainty equivalents, records
// and the carrying over of probabilities when a measure's labels change.
#include "model/core/lprob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "model/core/classids.h"
#include "model/core/makeobject.h"
#include "model/core/strvect.h"
#include "model/tests/prefsmodel.h"

namespace {

std::vector<double> probsof(const lprob& l) {
    std::vector<double> out;
    for (int i = 0; i < l.probs.GetItemsInContainer(); ++i)
        out.push_back(l.probs.d(i));
    return out;
}

void setprobs(lprob& l, const std::vector<double>& p) {
    l.probs.Flush();
    for (double v : p)
        l.probs.add(v);
}

// Measure 0 labelled "High", "Medium", "Low" (utilities 1, 0.5 and 0); alternative 0.
class LprobTest : public ::testing::Test {
protected:
    LprobTest() : m(a.m(0)), x(a.a(0)) { m->addLabels(&a); }

    prefsmodel pm;
    recordinganalysis& a = pm.a;
    measure* m;
    alter* x;
};

} // namespace

TEST_F(LprobTest, MadeForOneLabel) {
    lprob l(m, x, u"Medium");
    EXPECT_EQ(l.kind, 9);
    EXPECT_TRUE(l.entered);
    EXPECT_TRUE(l.isprob());
    EXPECT_EQ(probsof(l), (std::vector<double>{0, 1, 0}));
    EXPECT_EQ(l.label, u"Medium");
    EXPECT_EQ(take(l.strlev()), u"Medium");
    lprob none(m, x, u"Other");
    EXPECT_EQ(probsof(none), (std::vector<double>{0, 0, 0}));
    lprob empty;
    EXPECT_EQ(empty.kind, 9);
    EXPECT_TRUE(empty.entered);
    EXPECT_EQ(empty.probs.GetItemsInContainer(), 0);
}

TEST_F(LprobTest, DrawsAndTheShownLabel) {
    lprob l(m, x, u"High");
    setprobs(l, {0.2, 0.5, 0.3});
    struct row {
        double p;
        const char16_t* want;
    };
    for (row r : {row{0.0, u"High"}, row{0.2, u"High"}, row{0.21, u"Medium"}, row{0.7, u"Medium"},
                  row{0.71, u"Low"}, row{1.0, u"Low"}})
        EXPECT_EQ(std::u16string(l.invstr(r.p)), r.want) << r.p;
    EXPECT_EQ(l.invstr(0.5), m->labels->str(1)); // the measure's own text
    EXPECT_EQ(l.invp(0.5), 0.5);                 // the utility of "Medium"
    l.setlabel();
    EXPECT_EQ(l.label, u"Medium");
    setprobs(l, {0.4, 0.4, 0.2});
    l.setlabel();
    EXPECT_EQ(l.label, u"High"); // a tie goes to the earlier label

    // All probabilities 0: any p above 0 draws the last label, 0 the first.
    setprobs(l, {0, 0, 0});
    EXPECT_EQ(std::u16string(l.invstr(0.3)), u"Low");
    EXPECT_EQ(std::u16string(l.invstr(0.0)), u"High");
    l.setlabel();
    EXPECT_EQ(l.label, u"High");
    // A vector shorter than the labels gives the missing labels 0.
    setprobs(l, {0.5});
    EXPECT_EQ(std::u16string(l.invstr(0.9)), u"Low");

    lprob orphan;
    EXPECT_EQ(orphan.invstr(0.5), nullptr);
    EXPECT_EQ(orphan.invp(0.5), 0);
}

TEST_F(LprobTest, CertaintyEquivalentAndUnits) {
    lprob l(m, x, u"High");
    setprobs(l, {0.2, 0.5, 0.3});
    l.calcce(pm.set());
    // Expected utility 0.2 + 0.25 = 0.45; the labels' straight SUF from 1 (utility 1) to 3.
    EXPECT_NEAR(l.cv(), 3 - 2 * 0.45, 1e-12);
    l.xform(10, 5);
    EXPECT_NEAR(l.cv(), 2.1, 1e-12);
    EXPECT_EQ(probsof(l), (std::vector<double>{0.2, 0.5, 0.3}));
}

TEST_F(LprobTest, RecordAndCopy) {
    lprob l(m, x, u"Low");
    setprobs(l, {0.25, 0.25, 0.5});
    lprob fresh;
    bytes b = roundtrip(a, l, fresh);
    EXPECT_EQ(probsof(fresh), (std::vector<double>{0.25, 0.25, 0.5}));
    EXPECT_EQ(fresh.label, u"Low");
    EXPECT_EQ(fresh.owner, m);
    // The level record, the vector's record (270, count, 269 and each value) and the label.
    bytes tail = rec()
                     .u16(cid::qzarray)
                     .i32(3)
                     .u16(cid::doubleelem)
                     .f64(0.25)
                     .u16(cid::doubleelem)
                     .f64(0.25)
                     .u16(cid::doubleelem)
                     .f64(0.5)
                     .str(u"Low");
    ASSERT_GT(b.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), b.end() - tail.size()));
    // Reading empties the vector first.
    a.readrecord(fresh, b);
    EXPECT_EQ(fresh.probs.GetItemsInContainer(), 3);

    std::unique_ptr<level> copy(l.dup());
    auto* c = static_cast<lprob*>(copy.get());
    setprobs(l, {1, 0, 0});
    EXPECT_EQ(probsof(*c), (std::vector<double>{0.25, 0.25, 0.5}));
    EXPECT_EQ(c->label, u"Low");
    std::unique_ptr<QZObject> built(makeobject(cid::lprob, &a));
    EXPECT_EQ(built->isA(), cid::lprob);
}

TEST_F(LprobTest, ChangedLabelsCarryTheProbabilities) {
    auto* l = makelprob(m, x, u"High");
    setprobs(*l, {0.2, 0.5, 0.3});
    x->setlevel(m, l);
    strvect reordered;
    for (const char16_t* t : {u"Low", u"High", u"Medium"})
        reordered.add(t);
    m->updLabels(&a, &reordered, false);
    ASSERT_EQ(x->getlevel(m), l);
    EXPECT_EQ(probsof(*l), (std::vector<double>{0.3, 0.2, 0.5}));
    EXPECT_EQ(l->label, u"Medium");

    // One text renamed in a list of the same length keeps its place's probability.
    strvect renamed;
    for (const char16_t* t : {u"Low", u"High", u"Mid"})
        renamed.add(t);
    m->updLabels(&a, &renamed, false);
    EXPECT_EQ(probsof(*l), (std::vector<double>{0.3, 0.2, 0.5}));
    EXPECT_EQ(l->label, u"Mid");

    // A longer list: new texts start at 0.
    strvect longer;
    for (const char16_t* t : {u"Top", u"High", u"Mid", u"Low"})
        longer.add(t);
    m->updLabels(&a, &longer, false);
    EXPECT_EQ(probsof(*l), (std::vector<double>{0, 0.2, 0.5, 0.3}));

    // With the replace flag the distribution becomes a label level of its label.
    strvect again;
    for (const char16_t* t : {u"Mid", u"Low"})
        again.add(t);
    m->updLabels(&a, &again, true);
    level* now = x->getlevel(m);
    ASSERT_EQ(now->isA(), cid::labellevel);
    EXPECT_EQ(static_cast<labellevel*>(now)->label, u"Mid");
}
