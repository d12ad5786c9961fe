/*
 * Exercises vectors of numbers and the matrices built from them: access in and out of range,
 * editing, copying, group numbers and stored records. A fake group number with one value per
 * respondent stands in wherever a vector must treat groups differently from plain numbers. Small
 * matrices come from square, whose values reveal their original row and column, and row flattens a
 * vector for comparison. Record tests feed hand-built bytes and vary the analysis' group setting
 * or file type, which change what is read.
 */
#include "model/core/nvect.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/core/classids.h"
#include "model/core/doublearray.h"
#include "model/core/number.h"
#include "model/core/qzvect.h"
#include "model/tests/modeltest.h"

namespace {

// A group number stand-in: one value per respondent, a record of a count and the values.
class fakegrp : public number {
public:
    explicit fakegrp(std::vector<double> v = {}) : values(std::move(v)) {}
    std::uint16_t isA() const override { return cid::grpnum; }
    double v(int r) override { return values.at(r); }
    double cv() override { return values.at(0); }
    // Only notes the code, so a test can see that the vector passed the call on.
    void setnum(int slot, int code) override { edits.push_back(code); }
    number* dup() override { return new fakegrp(values); }
    void write(analysis* a) override {
        a->writestream << isA() << static_cast<std::int32_t>(values.size());
        for (double x : values)
            a->writestream << x;
    }
    // Starts at the count: the class ID written first has been consumed by the vector, which needs
    // it to choose the object to make.
    void read(analysis* a) override {
        std::int32_t n = a->readstream.readint();
        values.resize(n);
        for (double& x : values)
            a->readstream >> x;
    }
    std::vector<double> values;
    std::vector<int> edits;
};

// A group number contributes its first respondent's value only.
std::vector<double> row(const nvect& v) {
    std::vector<double> out;
    for (int i = 0; i < v.GetItemsInContainer(); ++i)
        out.push_back(v.d(i));
    return out;
}

// A matrix whose value at row r, column c is 10 r + c.
std::unique_ptr<narray> square(int rows, int cols) {
    auto m = std::make_unique<narray>();
    for (int r = 0; r < rows; ++r) {
        auto* v = new nvect();
        for (int c = 0; c < cols; ++c)
            v->add(10.0 * r + c);
        m->Add(v);
    }
    return m;
}

} // namespace

TEST(Nvect, Values) {
    std::unique_ptr<nvect> v(makenvect());
    EXPECT_EQ(v->isA(), 320);
    v->add(1.0);
    v->add(2.0);
    v->insert(0.5, 0);
    v->insert(new fakegrp({7.0, 8.0}), 3);
    EXPECT_EQ(v->d(1), 1.0);
    // An index past the end gives -1 rather than failing.
    EXPECT_EQ(v->d(9), -1.0);
    EXPECT_EQ(v->d(3, 1), 8.0);
    EXPECT_TRUE(v->isgrp(3));
    EXPECT_FALSE(v->isgrp(0));
    v->set(4.0, 0);
    v->set(5.0, 1, 2);
    EXPECT_EQ(row(*v), (std::vector<double>{4.0, 5.0, 2.0, 7.0}));
    v->set(new number(9.0), 2);
    // A stack object works here because the vector refuses it and so never owns it.
    number spare(9.5);
    v->set(&spare, 4); // beyond the count: not taken
    EXPECT_EQ(v->GetItemsInContainer(), 4);
    EXPECT_EQ(v->d(2), 9.0);
    Obj plain;
    EXPECT_FALSE(v->classok(&plain));

    std::unique_ptr<nvect> d(v->dup());
    EXPECT_EQ(d->d(3, 1), 8.0);
    // The copy holds its own number objects, not shared pointers to these.
    EXPECT_NE(d->n(0), v->n(0));

    qzvect q;
    q.add(3.0);
    v->copy(&q);
    EXPECT_EQ(row(*v), std::vector<double>{3.0});
}

TEST(Nvect, SetnumCodeZeroTurnsGroupNumbersPlain) {
    nvect v;
    v.add(1.0);
    auto* g = new fakegrp({0.3, 0.6});
    v.Add(g);
    v.setnum(2, 136);
    // Checked before code 0 is sent, since that call may replace the object g points to.
    EXPECT_EQ(g->edits, std::vector<int>{136});
    v.setnum(0, 0);
    EXPECT_FALSE(v.isgrp(1));
    // The plain number keeps the group's first value, 0.3.
    EXPECT_EQ(v.d(1), 0.3);
    EXPECT_EQ(v.d(0), 1.0);
}

TEST(Nvect, Record) {
    testanalysis a;
    nvect v;
    v.add(0.5);
    bytes b = a.written([&](iostr&) { v.write(&a); });
    EXPECT_EQ(b, bytes(rec().u16(320).i32(1).u16(319).f64(0.5)));

    // While this is in scope, class ID 322 in a record makes a fakegrp.
    scopedfactory grp(cid::grpnum, [](analysis*) -> QZObject* { return new fakegrp(); });
    bytes stored = rec().i32(2).u16(319).f64(1.5).u16(322).i32(2).f64(0.2).f64(0.4);
    nvect single;
    // An analysis that is not a group one reduces the group number to its first value, 0.2; the
    // same bytes keep it whole below.
    a.feed(stored);
    single.read(&a);
    EXPECT_FALSE(single.isgrp(1));
    EXPECT_EQ(row(single), (std::vector<double>{1.5, 0.2}));

    testanalysis g(true);
    nvect group;
    g.feed(stored);
    group.read(&g);
    EXPECT_TRUE(group.isgrp(1));
}

TEST(Narray, Matrix) {
    auto owner = square(2, 2);
    narray& m = *owner;
    EXPECT_EQ(m.cd(1, 0), 10.0);
    EXPECT_EQ(m.cd(2, 0), -1.0);
    EXPECT_EQ(m.n(0, 5), nullptr);
    // The rows start as 0, 1 and 10, 11. Adding 2 and setting column 1 gives 0, 4, 2; inserting -1
    // in front moves 10 to column 1, where 6 replaces it.
    m.add(2.0, 0);
    m.insert(-1.0, 1, 0);
    m.set(new number(4.0), 0, 1);
    m.set(6.0, 1, 1, 0);
    EXPECT_EQ(row(*m.nv(0)), (std::vector<double>{0.0, 4.0, 2.0}));
    EXPECT_EQ(row(*m.nv(1)), (std::vector<double>{-1.0, 6.0, 11.0}));
    m.del(1, 0);
    EXPECT_EQ(row(*m.nv(1)), (std::vector<double>{6.0, 11.0}));
    // The empty row goes in front, so the former rows 0 and 1 are rows 1 and 2 from here on.
    m.insert(new nvect(), 0);
    EXPECT_EQ(m.nv(0)->GetItemsInContainer(), 0);
    m.add(new fakegrp({1.0, 2.0}), 0);
    EXPECT_TRUE(m.isgrp(0, 0));
    EXPECT_EQ(m.d(0, 0, 1), 2.0);
    m.setnum(0, 0);
    EXPECT_FALSE(m.isgrp(0, 0));
    std::unique_ptr<narray> d(m.dup());
    EXPECT_EQ(d->cd(2, 1), 11.0);
}

TEST(Narray, Squareit) {
    auto owner = square(3, 4);
    narray& m = *owner;
    // With -1 the size comes from the number of rows: 3 by 4 loses its last column.
    m.squareit(-1);
    ASSERT_EQ(m.GetItemsInContainer(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(m.nv(r)->GetItemsInContainer(), 3);
    m.squareit(2);
    ASSERT_EQ(m.GetItemsInContainer(), 2);
    EXPECT_EQ(row(*m.nv(1)), (std::vector<double>{10.0, 11.0}));
    m.squareit(5); // never grows
    EXPECT_EQ(m.GetItemsInContainer(), 2);
    EXPECT_EQ(m.nv(0)->GetItemsInContainer(), 2);
}

TEST(Narray, CopyFromDoubles) {
    doublearray values;
    auto* r0 = new qzvect();
    r0->add(1.0);
    r0->add(2.0);
    values.Add(r0);
    // An empty source row must still yield a row, or later rows would shift.
    values.Add(new qzvect());
    auto owner = square(1, 1);
    narray& m = *owner;
    m.copy(&values);
    ASSERT_EQ(m.GetItemsInContainer(), 2);
    EXPECT_EQ(row(*m.nv(0)), (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(m.nv(1)->GetItemsInContainer(), 0);
}

TEST(Narray, RecordAndItsFormatVersion) {
    testanalysis a;
    auto owner = square(1, 1);
    narray& m = *owner;
    bytes b = a.written([&](iostr&) { m.write(&a); });
    // After the class ID come the format version, 1, and then the row count, also 1.
    EXPECT_EQ(b, bytes(rec().u16(321).i32(1).i32(1).u16(320).i32(1).u16(319).f64(0.0)));

    // From type 24 the version (any value) precedes the rows; ints are 2 bytes up to type 25.
    a.filetype = 24;
    narray with;
    // Version 7 is read past without effect; the matrix's own class ID is not part of what read
    // expects.
    a.feed(rec().i16(7).i16(1).u16(320).i16(1).u16(319).f64(1.0));
    with.read(&a);
    EXPECT_TRUE(a.atend());
    EXPECT_EQ(with.cd(0, 0), 1.0);

    // Type 23 has none.
    a.filetype = 23;
    narray without;
    a.feed(rec().i16(1).u16(320).i16(1).u16(319).f64(2.0));
    without.read(&a);
    EXPECT_TRUE(a.atend());
    EXPECT_EQ(without.cd(0, 0), 2.0);
}
