/*
 * Checks text objects and arrays of them: comparison, lookup, ownership and their binary records.
 * The record tests write an object through a testanalysis, compare the bytes with a record built
 * by hand, and feed them back to a second object. Writing puts a two-byte class id first, while
 * read and arrread start after it, so the tests skip two bytes before feeding. Malformed records
 * must end in a qzioerror.
 */
#include "model/core/strobj.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/core/classids.h"
#include "model/tests/modeltest.h"

TEST(Strobj, TextAndOrder) {
    std::unique_ptr<strobj> s(makestrobj(u"b"));
    EXPECT_EQ(s->isA(), 290);
    EXPECT_EQ(std::u16string(s->text()), u"b");
    strobj a(u"a"), upper(u"B"), none(nullptr);
    EXPECT_TRUE(a < s.get());
    // Checks the reverse order too, so that the comparison cannot hold both ways.
    EXPECT_FALSE(*s < &a);
    EXPECT_TRUE(upper < s.get()); // by 16-bit values: B (0x42) before b (0x62)
    EXPECT_EQ(std::u16string(none.text()), u"");
    // Copies have their own text.
    strobj copy(*s);
    s->settext(u"z");
    EXPECT_EQ(copy.str, u"b");
}

TEST(Strobj, Record) {
    testanalysis an;
    strobj s(u"ab");
    bytes b = an.written([&](iostr&) { s.write(&an); });
    EXPECT_EQ(b, bytes(rec().u16(290).i32(2).i32(2).u16('a').u16('b').u16(0)));

    strobj back(u"old");
    an.feed(bytes(b.begin() + 2, b.end()));
    back.read(&an);
    EXPECT_EQ(back.str, u"ab");
    EXPECT_TRUE(an.atend());
}

TEST(Strobj, TextLongerThanItsRecordIsMalformed) {
    testanalysis an;
    strobj s(u"keep");
    // The record says length 1, but the text that follows has its own length of 3. The read must
    // throw before it touches the old text.
    an.feed(rec().i32(1).str(u"abc"));
    EXPECT_THROW(s.read(&an), qzioerror);
    EXPECT_EQ(s.str, u"keep");
    an.feed(rec().i32(-1).str(u""));
    EXPECT_THROW(s.read(&an), qzioerror);
    // A shorter text than the first length is read as stored.
    an.feed(rec().i32(5).str(u"ab"));
    s.read(&an);
    EXPECT_EQ(s.str, u"ab");
}

TEST(Strobjarr, LookupsAndRecord) {
    testanalysis an;
    strobjarr arr;
    EXPECT_FALSE(arr.GetOwnsElements());
    // The array does not own its elements by default; without this the objects allocated below
    // would not be released with it.
    arr.SetOwnsElements(true);
    auto* low = new strobj(u"low");
    arr.add(low);
    arr.add(new strobj(u"Low"));
    arr.add(new strobj(u"low"));
    Obj plain;
    EXPECT_FALSE(arr.classok(&plain));
    // Of equal texts the lowest index is returned, and case counts.
    EXPECT_EQ(arr.getstrindex(u"low"), 0);
    EXPECT_EQ(arr.getstrindex(u"Low"), 1);
    EXPECT_EQ(arr.getstrindex(u"LOW"), -1);
    EXPECT_EQ(arr.getstrindex(nullptr), -1);
    EXPECT_EQ(arr.getindex(low), 0);
    EXPECT_EQ(arr.sto(3), nullptr);
    EXPECT_EQ(std::u16string(arr.so(1)), u"Low");
    arr.setcurind(2);
    EXPECT_EQ(arr.getcurso(), arr.sto(2));

    arr.Add(nullptr); // written as the empty text
    bytes b = an.written([&](iostr&) { arr.arrwrite(1, &an); });
    bytes expected = rec()
                         .u16(270)
                         .i32(4)
                         .u16(290)
                         .i32(3)
                         .str(u"low")
                         .u16(290)
                         .i32(3)
                         .str(u"Low")
                         .u16(290)
                         .i32(3)
                         .str(u"low")
                         .u16(290)
                         .i32(0)
                         .str(u"");
    EXPECT_EQ(b, expected);
    // Called with 3, arrwrite stores only the id and the count, without the elements.
    EXPECT_EQ(an.written([&](iostr&) { arr.arrwrite(3, &an); }), bytes(rec().u16(270).i32(4)));

    strobjarr back;
    back.SetOwnsElements(true);
    an.feed(bytes(b.begin() + 2, b.end()));
    back.arrread(1, &an);
    ASSERT_EQ(back.GetItemsInContainer(), 4);
    EXPECT_EQ(std::u16string(back.so(3)), u"");
    EXPECT_TRUE(an.atend());
}

TEST(Strobjarr, ElementOfTheWrongClassEndsTheReading) {
    testanalysis an;
    bytes named = an.written([&](iostr& s) {
        namedclass n(&an);
        s << cid::namedclass;
        n.write(&an);
    });
    rec r;
    // The count promises two elements: a valid text, then the record of a namedclass, which the
    // array does not accept.
    r.i32(2).u16(290).i32(1).str(u"x");
    r.b.insert(r.b.end(), named.begin(), named.end());
    strobjarr arr;
    arr.SetOwnsElements(true);
    an.feed(r);
    EXPECT_THROW(arr.arrread(1, &an), qzioerror);
    // The element read before the error stays in the array, which owns and releases it.
    EXPECT_EQ(arr.GetItemsInContainer(), 1);
}
