// Tests of the plain and the rule-based interaction terms.
#include "model/prefs/interact.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/core/classids.h"
#include "model/tests/prefsmodel.h"

namespace {

// Makes the comparisons work on characters, not on addresses, and turns a null name into an empty
// string, so that it fails an expectation instead of crashing the test.
std::u16string text(const char16_t* s) {
    return s ? s : u"";
}

TEST(InteractTest, NamesAndSolving) {
    interact plain;
    EXPECT_EQ(plain.isA(), cid::interact);
    EXPECT_EQ(plain.status, 2);
    EXPECT_EQ(text(plain.intername()), u"no interactions");
    EXPECT_EQ(plain.solvek(nullptr), 0);

    struct row {
        int rule;
        const char16_t* name;
    } rows[] = {
        {multiact::product, u"Product of Utilities (AND)"},
        {multiact::unionof, u"Union of Utilities (OR)"},
        {multiact::minimum, u"Minimum of Utilities"},
        {multiact::maximum, u"Maximum of Utilities"},
        {7, u"Unknown Interaction"},
    };
    // The last row, 7, is no known rule: it gets the fallback name, but solvek still answers 1 and
    // dup still carries the number over. The class id is asserted before the cast because dup
    // returns the base type.
    for (const row& r : rows) {
        multiact m(r.rule);
        EXPECT_EQ(text(m.intername()), r.name);
        EXPECT_EQ(m.solvek(nullptr), 1);
        std::unique_ptr<interact> d(m.dup(nullptr));
        ASSERT_EQ(d->isA(), cid::multiact);
        EXPECT_EQ(static_cast<multiact*>(d.get())->rule, r.rule);
    }
    std::unique_ptr<multiact> made(makemultiact());
    EXPECT_EQ(made->rule, multiact::product);
    std::unique_ptr<interact> none(makeinteract());
    EXPECT_EQ(none->isA(), cid::interact);
}

TEST(InteractTest, Records) {
    recordinganalysis a;
    multiact m(multiact::maximum);
    m.status = 0;
    bytes b = a.record(m);
    // The status comes first and the rule after it, each as a 4-byte int; maximum is stored as 4.
    EXPECT_EQ(b, bytes(rec().i32(0).i32(4)));
    multiact back;
    ASSERT_TRUE(a.readrecord(back, b));
    EXPECT_EQ(back.rule, multiact::maximum);
    EXPECT_EQ(back.status, 0);
    EXPECT_EQ(a.record(back), b);
    // Files of type 51 store no rule: the term keeps the product it is made with.
    multiact fresh;
    // These four bytes hold the status alone. Trying to read a rule as well would run past the end
    // of the record.
    ASSERT_TRUE(a.readrecord(fresh, rec().i32(2), 51));
    EXPECT_EQ(fresh.rule, multiact::product);

    interact plain;
    plain.status = 0;
    bytes p = a.record(plain);
    // A plain term has no rule, so its record ends after the status.
    EXPECT_EQ(p, bytes(rec().i32(0)));
    interact pb;
    ASSERT_TRUE(a.readrecord(pb, p));
    EXPECT_EQ(pb.status, 0);
    EXPECT_EQ(a.record(pb), p);
}

TEST(InteractTest, RuleBasedTermMakesTheSetNonAdditive) {
    prefsmodel pm;
    muf* top = pm.overallmuf();
    EXPECT_FALSE(top->isNonAdditive());
    top->setiact(makemultiact());
    EXPECT_TRUE(top->isNonAdditive());
    // The set's nonadd flag is looked at only after the weights are marked stale and calculated
    // again, whereas the MUF answers isNonAdditive as soon as it has the term.
    pm.a.wtsstale = true;
    pm.set()->calcws();
    EXPECT_EQ(pm.set()->nonadd, 1);
}

} // namespace
