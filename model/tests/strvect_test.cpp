#include "model/core/strvect.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/core/qzutil.h"
#include "model/tests/modeltest.h"

namespace {
std::vector<std::u16string> texts(const strvect& v) {
    std::vector<std::u16string> out;
    for (int i = 0; i < v.GetItemsInContainer(); ++i)
        out.push_back(v.str(i));
    return out;
}
} // namespace

TEST(Strvect, Texts) {
    std::unique_ptr<strvect> v(makestrvect());
    EXPECT_EQ(v->isA(), 314);
    v->add(u"low");
    v->add(u"mid");
    v->add(u"mid");
    EXPECT_EQ(v->getidx(u"mid"), 1); // the first of two equal texts
    EXPECT_EQ(v->getidx(u"Low"), -1);
    EXPECT_EQ(v->getidx(nullptr), -1);
    v->set(u"high", 2);
    v->set(u"none", 3); // at the count: nothing stored
    EXPECT_EQ(texts(*v), (std::vector<std::u16string>{u"low", u"mid", u"high"}));

    char16_t* copy = v->dupstr(0);
    std::unique_ptr<strvect> d(v->dup());
    v.reset();
    EXPECT_EQ(std::u16string(copy), u"low"); // valid after the vector is gone
    dllfree(copy);
    EXPECT_EQ(texts(*d), (std::vector<std::u16string>{u"low", u"mid", u"high"}));
    EXPECT_EQ(d->dupstr(5), nullptr);
}

// A text handed out before set replaced it stays readable while the vector lives (the
// sanitizer build catches a read of a released text).
TEST(Strvect, ATextHandedOutSurvivesItsReplacement) {
    strvect v;
    v.add(u"before");
    const char16_t* held = v.str(0);
    v.set(u"after", 0);
    EXPECT_EQ(std::u16string(held), u"before");
    EXPECT_EQ(std::u16string(v.str(0)), u"after");
    // A vector that does not own its texts leaves the replaced one to its maker.
    strobj kept(u"kept");
    strvect borrowed;
    borrowed.SetOwnsElements(false);
    borrowed.add(&kept);
    borrowed.set(u"other", 0);
    EXPECT_EQ(std::u16string(kept.text()), u"kept");
    borrowed.SetOwnsElements(true); // the replacement is the vector's own
}

TEST(Strvect, Record) {
    testanalysis an;
    strvect v;
    v.add(u"ab");
    v.add(u"");
    bytes b = an.written([&](iostr&) { v.write(&an); });
    EXPECT_EQ(b, bytes(rec().u16(270).i32(2).i32(2).u16('a').u16('b').u16(0).i32(0).u16(0)));

    strvect back;
    back.add(u"first");
    an.feed(bytes(b.begin() + 2, b.end()));
    back.read(&an);
    EXPECT_EQ(texts(back), (std::vector<std::u16string>{u"first", u"ab", u""}));

    // The same texts from an 8-bit file of type 25.
    an.filetype = 25;
    an.widefile = false;
    strvect old;
    an.feed(rec().i16(2).i16(2).u8('a').u8(0xE9).u8(0).i16(0).u8(0));
    old.read(&an);
    EXPECT_TRUE(an.atend());
    EXPECT_EQ(texts(old), (std::vector<std::u16string>{u"a\u00e9", u""}));
}

TEST(Strsort, KeepsTextsInOrder) {
    strsort s;
    for (const char16_t* t : {u"b", u"a", u"b", u"c"})
        s.add(t);
    s.add(static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(texts(s), (std::vector<std::u16string>{u"a", u"b", u"b", u"c"}));
    // A text equal to others goes after them; null elements stay after every text.
    strobj* secondb = s.sto(2);
    s.Add(nullptr);
    s.add(u"b");
    EXPECT_EQ(s.sto(2), secondb);
    EXPECT_EQ(std::u16string(s.str(3)), u"b");
    EXPECT_EQ(s.sto(5), nullptr);
    s.add(u"d");
    EXPECT_EQ(std::u16string(s.str(5)), u"d");
    EXPECT_EQ(s.sto(6), nullptr);
}

TEST(Strarr, RowsOfTexts) {
    strarr m;
    EXPECT_EQ(m.isA(), 377);
    auto* row = new strvect();
    row->add(u"x");
    m.Add(row);
    Obj plain;
    EXPECT_FALSE(m.classok(&plain));
    EXPECT_EQ(m.sv(0), row);
    EXPECT_EQ(m.sv(1), nullptr);
    EXPECT_EQ(std::u16string(m.str(0, 0)), u"x");
    EXPECT_EQ(std::u16string(m.str(1, 0)), u"");
}
