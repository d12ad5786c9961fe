// Group-input settings: the kinds' defaults, their records by file type, and the kind made for
// each stored class id.
#include "model/prefs/mavgrpinput.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/core/classids.h"
#include "model/tests/modeltest.h"

TEST(Mavgrpinput, Defaults) {
    mavfleetwood f;
    EXPECT_EQ(f.isA(), cid::mavfleetwood);
    EXPECT_EQ(f.port, 1);
    EXPECT_EQ(f.members, 20);
    // The length is given explicitly, so all 50 characters are compared without relying on a
    // terminating zero. An unused place is a dash for this kind, but a space for the two kinds
    // below that hold such an array.
    EXPECT_EQ(std::string(f.keypads, 50), std::string(50, '-'));
    mavnetworkentry n;
    EXPECT_EQ(n.folder, u"C:\\");
    EXPECT_EQ(n.pollSecs, 5);
    EXPECT_EQ(n.members, 20);
    EXPECT_FALSE(n.flag1 || n.flag2);
    EXPECT_EQ(std::u16string(n.stations, 50), std::u16string(50, u' '));
    mavreplyps r;
    EXPECT_EQ(r.port, 1);
    EXPECT_EQ(r.baudCode, 5);
    EXPECT_EQ(r.members, 20);
    EXPECT_EQ(std::string(r.keypads, 50), std::string(50, ' '));
    mavdirectentry d;
    EXPECT_EQ(d.isA(), cid::mavdirectentry);
    // The base class can be created by itself, and makegrpinput returns it for ids without a
    // device of their own. Its methods therefore have to give neutral answers, even for null
    // arguments.
    mavgrpinput base;
    EXPECT_EQ(base.isA(), cid::mavgrpinput);
    EXPECT_EQ(std::u16string(base.devname()), u"noname");
    EXPECT_FALSE(base.commentsok());
    EXPECT_EQ(base.beginass(nullptr, 40), 0);
    EXPECT_EQ(base.FindEdit(nullptr), 0);
    EXPECT_EQ(base.getedit(3), nullptr);
}

TEST(Mavgrpinput, CopiesCarryEveryField) {
    mavnetworkentry n;
    n.folder = u"/srv/q";
    n.pollSecs = 8;
    // Changes one character inside a nested array, so the copy is checked for array contents as
    // well as for the string and the number.
    n.devtext[3][0] = 'x';
    mavnetworkentry copy(n);
    EXPECT_EQ(copy.folder, u"/srv/q");
    EXPECT_EQ(copy.pollSecs, 8);
    EXPECT_EQ(copy.devtext[3][0], 'x');
}

TEST(Mavgrpinput, Records) {
    testanalysis a;
    mavreplyps r;
    r.members = 12;
    r.port = 2;
    r.baudCode = 3;
    // A record starts with the member count, followed by the kind's own fields in a fixed order,
    // here port and then baud code. The keypad and station arrays are not part of it.
    EXPECT_EQ(a.written([&](iostr&) { r.write(&a); }), bytes(rec().i32(12).i32(2).i32(3)));
    mavnetworkentry n;
    n.members = 4;
    n.folder = u"D";
    n.pollSecs = 9;
    EXPECT_EQ(a.written([&](iostr&) { n.write(&a); }), bytes(rec().i32(4).str(u"D").i32(9)));
    mavfleetwood f;
    EXPECT_EQ(a.written([&](iostr&) { f.write(&a); }), bytes(rec().i32(20).i32(1)));
    mavdirectentry d;
    d.members = 6;
    EXPECT_EQ(a.written([&](iostr&) { d.write(&a); }), bytes(rec().i32(6)));
}

TEST(Mavgrpinput, OlderFilesLackTheFolderAndTheBaudRate) {
    testanalysis a;
    a.filetype = 30;
    mavnetworkentry n;
    // Set away from the default beforehand: finding 5 after the read shows that the reader
    // restores the default for a field the file lacks, instead of leaving the old value.
    n.pollSecs = 11;
    a.feed(rec().i32(7));
    n.read(&a);
    EXPECT_TRUE(a.atend());
    EXPECT_EQ(n.members, 7);
    EXPECT_EQ(n.folder, u"C:\\");
    EXPECT_EQ(n.pollSecs, 5);
    // 31 is the first type whose record holds the folder and the polling interval. For the baud
    // code below, the step lies between types 28 and 29.
    a.filetype = 31;
    a.feed(rec().i32(7).str(u"E:\\share").i32(12));
    n.read(&a);
    EXPECT_TRUE(a.atend());
    EXPECT_EQ(n.folder, u"E:\\share");
    EXPECT_EQ(n.pollSecs, 12);

    mavreplyps r;
    r.baudCode = 9;
    a.filetype = 28;
    a.feed(rec().i32(3).i32(4));
    r.read(&a);
    EXPECT_TRUE(a.atend());
    EXPECT_EQ(r.port, 4);
    EXPECT_EQ(r.baudCode, 5);
    a.filetype = 29;
    a.feed(rec().i32(3).i32(4).i32(1));
    r.read(&a);
    EXPECT_EQ(r.baudCode, 1);
    // Files up to type 25 store ints in two bytes.
    a.filetype = 25;
    mavfleetwood f;
    a.feed(rec().i16(9).i16(3));
    f.read(&a);
    EXPECT_TRUE(a.atend());
    EXPECT_EQ(f.members, 9);
    EXPECT_EQ(f.port, 3);
}

// Two stored ids lead to each kind; 324 and 385, for example, both make a mavfleetwood. Ids
// without a kind, such as 0 and 999, give the base class and not null, so the caller always gets
// an object.
TEST(Mavgrpinput, StoredClassIdsChooseTheKind) {
    struct row {
        std::uint16_t stored;
        std::uint16_t made;
    };
    const row rows[] = {
        {324, cid::mavfleetwood},   {385, cid::mavfleetwood},    {327, cid::mavdirectentry},
        {387, cid::mavdirectentry}, {328, cid::mavnetworkentry}, {386, cid::mavnetworkentry},
        {376, cid::mavreplyps},     {388, cid::mavreplyps},      {323, cid::mavgrpinput},
        {384, cid::mavgrpinput},    {0, cid::mavgrpinput},       {999, cid::mavgrpinput},
    };
    for (const row& r : rows) {
        std::unique_ptr<mavgrpinput> g(makegrpinput(r.stored));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->isA(), r.made) << r.stored;
    }
}

TEST(Mavgrpinput, TheAnalysisReadsItsSettingsOnlyAfterAGroupHeader) {
    testanalysis a;
    ASSERT_NE(a.grpsettings, nullptr);
    EXPECT_EQ(a.grpsettings->isA(), cid::mavfleetwood); // a new analysis' device
    // The record is fed before the call that must ignore it. That call has to leave the stream
    // untouched, because the second call reads the same bytes from the start.
    a.feed(rec().u16(cid::mavreplyps).i32(14).i32(2).i32(6));
    a.readgrpinput(); // grpread is clear: nothing read
    EXPECT_EQ(a.grpsettings->isA(), cid::mavfleetwood);
    a.grpread = true;
    a.readgrpinput();
    EXPECT_TRUE(a.atend());
    // The flag is used up by the read, so one group header allows one settings record. The kind is
    // asserted next because the cast below depends on it.
    EXPECT_FALSE(a.grpread);
    ASSERT_EQ(a.grpsettings->isA(), cid::mavreplyps);
    EXPECT_EQ(a.grpsettings->members, 14);
    EXPECT_EQ(static_cast<mavreplyps*>(a.grpsettings)->baudCode, 6);
    // Replaces the settings that were read with the default device, while delgrpinput below leaves
    // a null pointer behind.
    a.setgrpinput();
    EXPECT_EQ(a.grpsettings->isA(), cid::mavfleetwood);
    a.delgrpinput();
    EXPECT_EQ(a.grpsettings, nullptr);
}

// A damaged or hostile file's member count is brought within what a device serves, so no
// device sizes its per-member state or loops by a count no group has.
TEST(Mavgrpinput, StoredMemberCountsStayWithinTheStationLimit) {
    struct row {
        std::int32_t stored;
        std::int32_t read;
    };
    // Counts are held to the range 0 to 200: 200 passes, 201 becomes 200 and -1 becomes 0. The
    // last row is the smallest 32-bit integer, written as a subtraction because 2147483648 does
    // not fit an int before the minus applies.
    const row rows[] = {{0, 0}, {20, 20}, {200, 200}, {201, 200}, {2000000000, 200},
                        {-1, 0}, {-2147483647 - 1, 0}};
    for (const row& r : rows) {
        testanalysis a;
        a.filetype = 31;
        a.feed(rec().i32(r.stored).str(u"D").i32(5));
        mavnetworkentry n;
        n.read(&a);
        EXPECT_TRUE(a.atend()) << r.stored;
        EXPECT_EQ(n.members, r.read) << r.stored;
        EXPECT_EQ(n.folder, u"D") << r.stored; // the rest of the record is read as stored
        // This kind's record is the count alone, so the limit is shown to hold for a second kind
        // and not just for the network entry.
        a.feed(rec().i32(r.stored));
        mavdirectentry d;
        d.read(&a);
        EXPECT_EQ(d.members, r.read) << r.stored;
    }
}
