// Tests of the direct-entry MUF.
#include "model/prefs/directmuf.h"

#include <gtest/gtest.h>

#include "model/core/classids.h"
#include "model/tests/prefsmodel.h"

namespace {

TEST(DirectmufTest, EnteredWeightsAndConstants) {
    prefsmodel pm;
    pm.addmeasure();
    directmuf m(pm.top(), pm.set());
    EXPECT_EQ(m.isA(), cid::directmuf);
    EXPECT_EQ(std::u16string(m.mufname()), u"direct entry");
    EXPECT_TRUE(m.additive);
    EXPECT_FALSE(m.isNonAdditive());
    m.status = 2;
    // In additive form the entries are only relative, and solvek scales them to a sum of 1: 3 and
    // 1 become 3/4 and 1/4, with k = 0.
    setweights(&m, {3, 1});
    m.solvek();
    EXPECT_EQ(weightsof(&m), (std::vector<double>{0.75, 0.25}));
    EXPECT_EQ(m.k, 0.0);
    // Scaling constants 0.3 and 0.3: 1 + k = (1 + 0.3 k)^2 gives k = 40/9, constants kept.
    m.additive = false;
    EXPECT_TRUE(m.isNonAdditive());
    setweights(&m, {0.3, 0.3});
    m.solvek();
    // Both sides of the equation come to 49/9 at k = 40/9. The result is compared with a
    // tolerance, the constants exactly, because solvek must not rescale them in this form.
    EXPECT_NEAR(m.k, 40.0 / 9, 1e-3);
    EXPECT_EQ(weightsof(&m), (std::vector<double>{0.3, 0.3}));
    EXPECT_EQ(m.solved, 1);
    // Not assessed: defaults.
    m.status = 0;
    // Status 0 makes solvek replace the entered 0.3 and 0.3 by equal weights, 1/2 for each of the
    // two members.
    m.solvek();
    EXPECT_EQ(weightsof(&m), (std::vector<double>{0.5, 0.5}));
}

TEST(DirectmufTest, CopiesAndRecords) {
    prefsmodel pm;
    pm.addmeasure();
    directmuf m(pm.top(), pm.set());
    addmuf source(pm.top(), pm.set());
    setweights(&source, {0.6, 0.4});
    m.copydata(&source); // an unassessed source gives nothing
    EXPECT_EQ(m.status, 0);
    // Status 1 in the source is enough for its weights to be taken, and the copy then counts as
    // entered directly, with status 2.
    source.status = 1;
    m.copydata(&source);
    EXPECT_EQ(m.status, 2);
    EXPECT_EQ(weightsof(&m), (std::vector<double>{0.6, 0.4}));
    // A new MUF is additive, so the flag is turned off to show that both the duplicate and the
    // record carry it.
    m.additive = false;
    std::unique_ptr<muf> d(m.dup());
    EXPECT_FALSE(static_cast<directmuf*>(d.get())->additive);
    directmuf back(nullptr, pm.set());
    roundtrip(pm.a, m, back);
    EXPECT_FALSE(back.additive);
}

TEST(DirectmufTest, OlderTypes) {
    prefsmodel pm;
    // A MUF record of a file of type 22 (2-byte ints) over measure 0.
    bytes head = rec()
                     .i16(0)
                     .f64(0)
                     .i16(0)
                     .i16(0)
                     .u16(cid::qzarray)
                     .i16(1)
                     .u16(cid::measure)
                     .i16(0)
                     .u16(cid::nvect)
                     .i16(1)
                     .u16(cid::number)
                     .f64(1)
                     .i16(2)
                     .u16(cid::interact)
                     .i16(2);
    struct row {
        int type;
        bytes flag;
        bool additive;
    } rows[] = {{22, rec().i16(1), true}, {22, rec().i16(0), false}};
    // The two records differ in the last field alone. A MUF starts out additive, so the row with 0
    // is the one that proves the flag is read.
    for (const row& r : rows) {
        bytes b = head;
        b.insert(b.end(), r.flag.begin(), r.flag.end());
        directmuf m(nullptr, pm.set());
        ASSERT_TRUE(pm.a.readrecord(m, b, r.type));
        EXPECT_EQ(m.additive, r.additive);
    }
}

} // namespace
