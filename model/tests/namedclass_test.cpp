/*
 * Exercises the named base object: its defaults, its text setters, the name it displays, the
 * search for free names and IDs, copying, the generation counter of its texts and its file record.
 * Uniqueness tests work through a family, whose members each point back at one shared array; the
 * object is added first, possibly under a taken name, and uname, uniquename or copynamed then
 * looks for a free text among its neighbours. Record tests compare written bytes with hand-built
 * ones and feed bytes back through the test analysis. The last tests check the search against a
 * plain reference walk on pseudo-random families.
 */
#include "model/core/namedclass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "model/core/classids.h"
#include "model/core/namedarr.h"
#include "model/tests/modeltest.h"

namespace {

// A named object whose names must be unique within a shared array.
class member_in : public namedclass {
public:
    member_in(analysis* a, namedarr* arr, const char16_t* name, const char16_t* ident = u"")
        : namedclass(a), within(arr) {
        // Nothing is checked for clashes here, so a test can add a member under a taken name and
        // resolve it afterwards.
        setnamestr(name);
        setidstr(ident);
    }
    // The base class answers null, which means no array to be unique in; this override is what
    // brings the object's neighbours into the search.
    namedarr* getnamarr() override { return within; }
    namedarr* within;
};

// A non-owning array of objects made unique against each other.
struct family {
    // The unique_ptrs in all own the members; an owning array would delete them a second time.
    explicit family(analysis* a) : an(a) { arr.SetOwnsElements(false); }
    // The returned reference stays valid while more members are added: the vector may move its
    // pointers, but the objects stay where they are on the heap.
    member_in& add(const char16_t* name, const char16_t* ident = u"") {
        all.push_back(std::make_unique<member_in>(an, &arr, name, ident));
        arr.Add(all.back().get());
        return *all.back();
    }
    analysis* an;
    namedarr arr;
    // Declared after arr, so the members are destroyed first, while the array that within points
    // to still exists.
    std::vector<std::unique_ptr<member_in>> all;
};

} // namespace

TEST(Namedclass, Defaults) {
    testanalysis a;
    namedclass n(&a);
    EXPECT_EQ(n.isA(), 272);
    EXPECT_EQ(n.xpos, 10);
    EXPECT_EQ(n.ypos, 10);
    EXPECT_EQ(n.fontweight, 400);
    EXPECT_EQ(n.fontheight, 0);
    EXPECT_FALSE(n.fontitalic);
    EXPECT_EQ(n.owner, &a);
    EXPECT_EQ(n.getstatus(), 2);
    EXPECT_EQ(n.getnamarr(), nullptr);
    EXPECT_EQ(n.newcut(true, true), nullptr);
    EXPECT_TRUE(n.destroy());
    EXPECT_FALSE(n.isGoal() || n.isMeas() || n.isCat() || n.isAlt());
}

TEST(Namedclass, SettingTexts) {
    testanalysis a;
    namedclass n(&a);
    n.setname(u"Cost");
    // Null and empty are both ignored for a name, and empty is ignored for an ID, so the earlier
    // text survives.
    n.setname(u"");
    n.setname(nullptr);
    EXPECT_EQ(n.namestr(), u"Cost");
    n.setid(u"C1");
    n.setid(u"");
    EXPECT_EQ(n.idstr(), u"C1");
    n.setcomments(u"note");
    // Comments differ from names: null leaves them alone, but an empty text clears them.
    n.setcomments(nullptr);
    EXPECT_EQ(n.comments, u"note");
    n.setcomments(u"");
    EXPECT_EQ(n.comments, u"");
    n.setlastupd(u"today");
    n.setlastupd(nullptr);
    EXPECT_EQ(std::u16string(n.getlastupd()), u"today");

    // A name holds at most 255 characters, so 45 of these 300 are cut. savename cuts the name in
    // the same way but keeps the whole text in the comments.
    std::u16string longname(300, u'n');
    n.setname(longname.c_str());
    EXPECT_EQ(n.namestr(), longname.substr(0, 255));
    n.savename(longname.c_str());
    EXPECT_EQ(n.comments, longname);
    EXPECT_EQ(n.namestr(), longname.substr(0, 255));
}

TEST(Namedclass, DisplayedNameFollowsTheSetting) {
    testanalysis a;
    fakenamed cost(&a, cid::measure, u"Cost", u"M1");
    fakenamed noid(&a, cid::measure, u"Size");
    struct row {
        int display;
        const char16_t* withid;
        const char16_t* withoutid;
    };
    // Setting 112 shows the name, 113 the ID and 114 the ID, a space and the name. Without an ID,
    // 113 gives an empty text and 114 drops the space as well.
    const row rows[] = {
        {112, u"Cost", u"Size"},
        {113, u"M1", u""},
        {114, u"M1 Cost", u"Size"},
        {999, u"Cost", u"Size"}, // an unknown setting shows the name
    };
    for (const row& r : rows) {
        a.namedisplay = r.display;
        // Wrapping the result in a string compares characters; two bare pointers would be compared
        // by address.
        EXPECT_EQ(std::u16string(cost.name()), r.withid) << r.display;
        EXPECT_EQ(std::u16string(noid.name()), r.withoutid) << r.display;
    }
    // The texts live in the analysis' shared buffers.
    EXPECT_EQ(cost.getname(), a.namebuf);
    EXPECT_EQ(std::u16string(cost.id()), u"M1");
    a.namedisplay = 112;
    EXPECT_EQ(std::u16string(cost.longname()), u"Cost Measure");
    EXPECT_EQ(cost.longname(), a.longbuf);
    // The class word is looked up on each call, so changing the vocabulary shows at once in the
    // next long name.
    a.words[static_cast<int>(vocab::measure)] = u"Criterion";
    EXPECT_EQ(std::u16string(cost.longname()), u"Cost Criterion");
    namedclass plain(&a);
    plain.setnamestr(u"Idea");
    // A plain named object has no class word, yet the separating space remains.
    EXPECT_EQ(std::u16string(plain.longname()), u"Idea ");
}

TEST(Namedclass, UniqueNames) {
    testanalysis a;
    struct row {
        std::vector<const char16_t*> others;
        const char16_t* name;
        const char16_t* expected;
    };
    // Twelve nines exceed a 32-bit int. The string must outlive rows, which keeps only pointers to
    // its characters.
    const std::u16string nines = u"X" + std::u16string(12, u'9');
    // A taken name without a trailing number gets 1, otherwise its number goes up by one, until
    // the result is free: Alt gives Alt1, which is taken, then Alt2. Leading zeros are lost on the
    // way, so Item007 becomes Item8.
    const row rows[] = {
        {{u"Alt", u"Alt1"}, u"Alt", u"Alt2"},
        {{u"A9"}, u"A9", u"A10"},
        {{u"A10", u"A9"}, u"A9", u"A11"},
        {{u"Item007"}, u"Item007", u"Item8"},
        {{u"Cost2"}, u"Cost2", u"Cost3"},
        {{u"B"}, u"C", u"C"},
        {{u"low"}, u"Low", u"Low"}, // case-sensitive
        // A long trailing number is raised as text, without overflow.
        {{nines.c_str()}, nines.c_str(), u"X1000000000000"},
    };
    for (const row& r : rows) {
        family f(&a);
        for (const char16_t* o : r.others)
            f.add(o);
        // The member is already in the array when it is named, so the search must not count the
        // object itself as a clash; otherwise C could not stay C.
        member_in& m = f.add(r.name);
        m.uname(true);
        EXPECT_EQ(m.namestr(), r.expected) << std::u16string(r.name).size();
    }
}

TEST(Namedclass, UniqueNamesAtTheLengthLimit) {
    testanalysis a;
    family f(&a);
    std::u16string full(255, u'a');
    f.add(full.c_str());
    member_in& m = f.add(full.c_str());
    m.uname(true);
    // At 255 characters there is no room to append a digit, so the last character is raised
    // instead and the length stays the same.
    EXPECT_EQ(m.namestr(), std::u16string(254, u'a') + u"b");
}

TEST(Namedclass, EmptyIdsStayEmpty) {
    testanalysis a;
    family f(&a);
    f.add(u"A", u"");
    member_in& b = f.add(u"A", u"");
    member_in& c = f.add(u"C", u"7");
    member_in& d = f.add(u"D", u"7");
    // Both members have an empty ID, but that is no clash: only the name moves, from A to A1.
    b.uniquename();
    EXPECT_EQ(b.namestr(), u"A1");
    EXPECT_EQ(b.idstr(), u"");
    // Only the object called on changes: d goes from 7 to 8 while c keeps 7.
    d.uniquename();
    EXPECT_EQ(c.idstr(), u"7");
    EXPECT_EQ(d.idstr(), u"8");
}

TEST(Namedclass, CopynamedTakesIdentityAndTexts) {
    testanalysis a, b;
    family f(&a);
    member_in& src = f.add(u"Cost", u"M1");
    src.index = 4;
    src.unique = 17;
    src.comments = u"c";
    src.xpos = 30;
    src.ypos = 40;
    src.lastupd = u"then";
    src.fontface = u"Arial";
    // Built on analysis b with an empty name, so that the owner and the name seen afterwards can
    // only come from the source.
    member_in copy(&b, &f.arr, u"");
    f.arr.Add(&copy);
    // With false the ID is not taken. The name is, and since Cost is in use by the source it
    // becomes Cost1; the update stamp and the font face stay behind.
    copy.copynamed(src, false);
    EXPECT_EQ(copy.owner, &a);
    EXPECT_EQ(copy.index, 4);
    EXPECT_EQ(copy.unique, 17);
    EXPECT_EQ(copy.namestr(), u"Cost1");
    EXPECT_EQ(copy.idstr(), u"");
    EXPECT_EQ(copy.comments, u"c");
    EXPECT_EQ(copy.xpos, 30);
    EXPECT_EQ(copy.ypos, 40);
    EXPECT_EQ(copy.lastupd, u"");
    EXPECT_EQ(copy.fontface, u"");
    // With true the ID is copied too and made unique, M1 giving M2.
    copy.copynamed(src, true);
    EXPECT_EQ(copy.idstr(), u"M2");
}

// Texts read from a file may hold a NUL: a copy takes them whole, and a name made unique keeps
// everything before its new number, rather than ending where a C string would.
TEST(Namedclass, CopiesKeepTextsThatHoldANul) {
    using namespace std::string_literals;
    testanalysis a;
    family f(&a);
    member_in& src = f.add(u"");
    // The s suffix keeps the full length; a plain literal would be cut at the NUL on conversion to
    // a string.
    src.setnamestr(u"Bra\0vo"s);
    src.setidstr(u"M\0"s);
    src.comments = u"one\0two"s;
    member_in copy(&a, &f.arr, u"");
    f.arr.Add(&copy);
    copy.copynamed(src, true);
    EXPECT_EQ(copy.namestr(), u"Bra\0vo1"s);
    // Joined from two parts because \01 in one literal would be read as a single octal escape, not
    // as a NUL followed by the digit 1.
    EXPECT_EQ(copy.idstr(), u"M\0"s + u"1");
    EXPECT_EQ(copy.comments, u"one\0two"s);
}

// Windows keep what they measured of the names while the texts' generation stays: every way
// a name or ID is written moves it on, and so does every named object made, copied or
// destroyed (another object may take a destroyed one's address); reading leaves it.
TEST(Namedclass, TextsGenerationMovesWithEveryWriteAndEveryObject) {
    testanalysis a;
    namedclass other(&a);
    other.setnamestr(u"Other");
    other.setidstr(u"O1");
    const bytes record = a.written([&](iostr&) { other.write(&a); });
    // Holds an object made by a step until after the check, so that its destruction is not
    // mistaken for the effect of its making.
    std::unique_ptr<namedclass> kept;
    struct step {
        const char* name;
        // before prepares the object ahead of the reading of the counter; act is the single
        // operation under test.
        std::function<void(member_in&)> before, act;
    };
    const auto nothing = [](member_in&) {};
    const step steps[] = {
        {"setname", nothing, [](member_in& n) { n.setname(u"Price"); }},
        {"setid", nothing, [](member_in& n) { n.setid(u"P1"); }},
        {"setnamestr", nothing, [](member_in& n) { n.setnamestr(u""); }},
        {"setidstr", nothing, [](member_in& n) { n.setidstr(u"x"); }},
        {"savename", nothing, [](member_in& n) { n.savename(u"Saved"); }},
        {"uname", [](member_in& n) { n.setnamestr(u"Taken"); }, [](member_in& n) { n.uname(true); }},
        {"copynamed", nothing, [&](member_in& n) { n.copynamed(other, true); }},
        {"assignment", nothing, [&](member_in& n) { static_cast<namedclass&>(n) = other; }},
        {"read",
         [&](member_in&) { a.feed(record); },
         [&](member_in& n) { n.read(&a); }},
        {"made", nothing, [&](member_in&) { kept = std::make_unique<namedclass>(&a); }},
        {"copied", nothing, [&](member_in&) { kept = std::make_unique<namedclass>(other); }},
        {"destroyed",
         [&](member_in&) { kept = std::make_unique<namedclass>(&a); },
         [&](member_in&) { kept.reset(); }},
    };
    for (const step& s : steps) {
        family f(&a);
        member_in& n = f.add(u"Cost", u"C1");
        // Gives the uname step a real clash, so that it has to write a new name.
        f.add(u"Taken", u"T1");
        s.before(n);
        // Noted only after the preparation, which may itself move the generation.
        const std::uint64_t was = namedclass::textsgeneration();
        n.name();
        n.getname();
        n.id();
        n.longname();
        EXPECT_EQ(namedclass::textsgeneration(), was) << s.name << ": reading moved it";
        s.act(n);
        EXPECT_NE(namedclass::textsgeneration(), was) << s.name;
        // Empties the holder between steps; a leftover object replaced in the next act would move
        // the generation by its destruction and hide a making that did not.
        kept.reset();
    }
}

TEST(Namedclass, Record) {
    testanalysis a;
    namedclass n(&a);
    n.index = 2;
    n.setnamestr(u"N");
    n.setidstr(u"I");
    n.comments = u"C";
    n.lastupd = u"L";
    n.fontface = u"F";
    n.fontheight = 12;
    n.fontitalic = true;
    n.fontweight = 700;
    n.xpos = 5;
    n.ypos = 6;
    bytes b = a.written([&](iostr&) { n.write(&a); });
    // The fields follow one another without a class ID in front, and the italic flag takes a full
    // 4-byte int.
    EXPECT_EQ(b, bytes(rec()
                           .i32(2)
                           .str(u"N")
                           .str(u"I")
                           .str(u"C")
                           .str(u"L")
                           .str(u"F")
                           .i32(12)
                           .i32(1)
                           .i32(700)
                           .i32(5)
                           .i32(6)));

    namedclass back(&a);
    a.feed(b);
    back.read(&a);
    // Being at the end shows that read consumed exactly what write produced.
    EXPECT_TRUE(a.atend());
    EXPECT_EQ(back.namestr(), u"N");
    EXPECT_EQ(back.fontface, u"F");
    EXPECT_TRUE(back.fontitalic);
    EXPECT_EQ(back.ypos, 6);
}

TEST(Namedclass, OlderRecordsKeepTheDefaults) {
    testanalysis a;
    // Longer than the 31 characters a font face keeps.
    std::u16string longface(40, u'f');
    // Type 13 (2-byte ints): index and three texts; type 34 adds the stamp; type 50 the font.
    struct row {
        int type;
        bytes record;
        const char16_t* lastupd;
        int fontweight;
        int xpos;
    };
    // Fields absent from a type must keep their constructor values: weight 400 before type 50, and
    // position 10 in all three rows.
    const row rows[] = {
        {13, rec().i16(1).str2(u"n").str2(u"i").str2(u"c"), u"", 400, 10},
        {34, rec().i32(1).str(u"n").str(u"i").str(u"c").str(u"l"), u"l", 400, 10},
        {50,
         rec().i32(1).str(u"n").str(u"i").str(u"c").str(u"l").str(longface).i32(9).i32(5).i32(700),
         u"l", 700, 10},
    };
    for (const row& r : rows) {
        // The type must be set before reading, since it decides the width of the ints and which
        // fields are expected.
        a.filetype = r.type;
        namedclass n(&a);
        a.feed(r.record);
        n.read(&a);
        EXPECT_TRUE(a.atend()) << r.type;
        EXPECT_EQ(n.index, 1);
        EXPECT_EQ(n.comments, u"c");
        EXPECT_EQ(n.lastupd, r.lastupd) << r.type;
        EXPECT_EQ(n.fontweight, r.fontweight) << r.type;
        EXPECT_EQ(n.xpos, r.xpos) << r.type;
        if (r.type == 50) {
            EXPECT_EQ(n.fontface, longface.substr(0, 31));
            EXPECT_TRUE(n.fontitalic); // any nonzero value
        }
    }
}

namespace {

// The walk as written: check, then the next candidate, until the text is free.
std::u16string walkbystep(std::u16string text, const std::vector<std::u16string>& others) {
    auto taken = [&](const std::u16string& t) {
        return std::find(others.begin(), others.end(), t) != others.end();
    };
    while (taken(text)) {
        std::size_t start = text.size();
        while (start > 0 && text[start - 1] >= u'0' && text[start - 1] <= u'9')
            --start;
        // No trailing number yet: start one, then go back to check the new candidate as well.
        if (start == text.size()) {
            text += u"1";
            continue;
        }
        std::u16string digits = text.substr(start);
        // Drops leading zeros, 007 becoming 7. When all digits are zeros the search finds nothing,
        // and min limits the erase to the whole text.
        digits.erase(0, std::min(digits.find_first_not_of(u'0'), digits.size()));
        // Adds one with a carry on the digits: 129 becomes 130, while 99 turns to 00 and then
        // gains a leading 1. An emptied text also ends here and becomes 1.
        int i = static_cast<int>(digits.size()) - 1;
        for (; i >= 0 && digits[i] == u'9'; --i)
            digits[i] = u'0';
        if (i < 0)
            digits.insert(digits.begin(), u'1');
        else
            ++digits[i];
        text = text.substr(0, start) + digits;
    }
    return text;
}

} // namespace

namespace {

// Rounds of random families of fewer than `most` members (at least `least`): a new member's
// unique name must be the one the step-by-step walk gives. With `edits`, some members are
// renamed, some leave the array and some join it twice before the new member is named, so
// that a large array's index must have followed them.
void checkwalks(int least, int most, bool edits) {
    testanalysis a;
    // Only 45 combinations exist, so clashes are frequent. They include names made of digits
    // alone, digits inside a name, leading zeros and numbers too long for 64 bits.
    const std::u16string prefixes[] = {u"Alt", u"", u"Alt0", u"x9y", std::u16string(20, u'7')};
    const std::u16string tails[] = {u"", u"1", u"2", u"3", u"007", u"9", u"10", u"0", u"12"};
    // A fixed seed makes a failing round repeatable.
    unsigned seed = 12345;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    auto text = [&] { return prefixes[next(5)] + tails[next(9)]; };
    for (int round = 0; round < 300; ++round) {
        family f(&a);
        // next gives 0 to n - 1, so most must exceed least, or the remainder would divide by zero.
        int count = least + static_cast<int>(next(static_cast<unsigned>(most - least)));
        for (int i = 0; i < count; ++i)
            f.add(text().c_str());
        if (edits) {
            // With edits there must be at least one member, for all[0] here and for next(count)
            // below.
            f.all[0]->uname(true); // a large array makes its index here
            for (int i = 0; i < count / 4; ++i) {
                member_in& x = *f.all[next(count)];
                std::u16string t = text();
                if (!t.empty()) x.setname(t.c_str());
                f.arr.Remove(f.all[next(count)].get());
                f.arr.Add(f.all[next(count)].get());
            }
        }
        // Taken from the array rather than from all, because edits make the two differ, and before
        // the new member joins, whose own name must not count as taken.
        std::vector<std::u16string> others;
        for (int i = 0; i < f.arr.GetItemsInContainer(); ++i)
            others.push_back(f.arr.nc(i)->namestr());
        std::u16string name = text();
        if (name.empty()) name = u"A";
        member_in& m = f.add(name.c_str());
        m.uname(true);
        EXPECT_EQ(m.namestr(), walkbystep(name, others)) << round;
    }
}

} // namespace

TEST(Namedclass, UniqueNamesMatchTheStepByStepWalk) {
    // Families of 0 to 11 members; edits stay off because a family may be empty.
    checkwalks(0, 12, false);
}

TEST(Namedclass, UniqueNamesInLargeArraysMatchTheStepByStepWalk) {
    // Large arrays answer from their index of names.
    checkwalks(namedarr::indexfrom, namedarr::indexfrom + 60, false);
    // The same sizes again, now with renames, removals and double entries after the first search.
    checkwalks(namedarr::indexfrom, namedarr::indexfrom + 60, true);
}
