// Analysis files of older types, assembled byte by byte from the stored layouts: every type
// reads with its own conversions, and what a type does not store takes its default or keeps
// the value the analysis had.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/core/classids.h"
#include "model/prefs/directsuf.h"
#include "model/prefs/interact.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/tests/filefixture.h"
#include "model/tests/invariants.h"

namespace {

// The bytes of a file of one type: ints in 2 bytes up to type 25, texts in 1-byte or 2-byte
// characters by the header's marker.
class oldwriter {
public:
    oldwriter(int type, bool wide) : t(type), wide(wide) {}

    // Each writer returns the writer itself, so a record can be put down as one chain of calls
    // whose order is the order of the bytes.
    oldwriter& u8(std::uint8_t v) {
        b.push_back(v);
        return *this;
    }
    oldwriter& u16(std::uint16_t v) { return le(v, 2); }
    oldwriter& i16(std::int16_t v) { return le(static_cast<std::uint16_t>(v), 2); }
    oldwriter& i32(std::int32_t v) { return le(static_cast<std::uint32_t>(v), 4); }
    // An int by the type's width.
    oldwriter& in(std::int32_t v) { return t > 25 ? i32(v) : i16(static_cast<std::int16_t>(v)); }
    // The bit pattern of the value is written, not a rounded number, so a test may compare what it
    // reads back with EXPECT_EQ.
    oldwriter& f32(float v) { return le(std::bit_cast<std::uint32_t>(v), 4); }
    oldwriter& f64(double v) { return le(std::bit_cast<std::uint64_t>(v), 8); }
    oldwriter& boolean(bool v) { return u8(v ? 1 : 0); }
    // A text: its length as an int, then the characters and a 0.
    oldwriter& str(std::u16string_view s) {
        // The length counts characters, not bytes, and leaves out the closing 0. So "ab" is 02 00
        // 61 62 00 in a 1-byte file of type 25, and 02 00 00 00 61 00 62 00 00 00 in a 2-byte file
        // of type 26.
        in(static_cast<std::int32_t>(s.size()));
        for (char16_t c : s)
            wide ? u16(c) : u8(static_cast<std::uint8_t>(c));
        return wide ? u16(0) : u8(0);
    }
    // The header is 1-byte characters even in a wide file, since it holds the marker that tells
    // the two apart. It is padded with zeros to a fixed 20 bytes: "KVTPREFERENCEU26.0" has 18
    // characters and gets two. A longer text would be cut by the resize.
    oldwriter& header(const char* signature) {
        std::string text = std::string(signature) + (wide ? "U" : "S") + std::to_string(t) + ".0";
        text.resize(20, '\0');
        for (char c : text)
            u8(static_cast<std::uint8_t>(c));
        return *this;
    }

    // These are public because the record functions below choose their fields by the type.
    int t;
    bool wide;
    bytes b;

private:
    // Writes the low n bytes of v, lowest first, whatever the byte order of the machine: 0x1234 in
    // 2 bytes gives 34 12. Higher bytes are dropped.
    oldwriter& le(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
};

// ---- records (each after the class id its container writes) ----

void namedrec(oldwriter& f, int index, std::u16string_view name) {
    f.in(index).str(name).str(u"id-" + std::u16string(name)).str(u"about " + std::u16string(name));
    if (f.t >= 14) f.str(u"stamp");
    // Font face, height, italic and weight, in that order.
    if (f.t >= 35) f.str(u"Arial").in(14).in(1).in(700);
    // The index goes into the y position, so the second alternative has 41 and a reader that mixes
    // up two objects is noticed.
    if (f.t >= 51) f.in(30).in(40 + index);
}

// A flag that took 2 bytes up to type 25 and takes 1 byte after it. It can't go through in(),
// which would grow to 4 bytes at type 26.
void flag16(oldwriter& f, bool v) {
    if (f.t <= 25)
        f.i16(v ? 1 : 0);
    else
        f.boolean(v);
}

// The part that measures and goals share. The parent is a goal's index in the file; the measures
// are written before the goals, so at this point a measure names a goal whose record comes later.
void memberrec(oldwriter& f, int index, std::u16string_view name, int parent) {
    namedrec(f, index, name);
    f.str(u"units").str(u"ab");
    flag16(f, true); // marked
    f.f64(0.5).u16(cid::goal).in(parent);
}

// A single number has its class id in front from type 21 on. The numbers in vectors and utility
// pieces have it from type 20, so in a type 20 file the two forms stand side by side; don't merge
// the two limits.
void numberrec(oldwriter& f, double v) {
    if (f.t >= 21)
        f.u16(cid::number).f64(v);
    else
        f.f64(v);
}

// The owner is stored as a class id and an index, because a level belongs either to a measure (in
// an alternative) or to a category.
void levelrec(oldwriter& f, double v, std::uint16_t ownerid, int owner, std::u16string_view comment) {
    numberrec(f, v);
    if (f.t >= 32) f.boolean(true);
    if (f.t >= 24) f.str(comment);
    f.in(0).u16(ownerid).in(owner);
}

void categoryrec(oldwriter& f, int nalts) {
    namedrec(f, 0, u"Base");
    if (f.t >= 10) f.str(u"EUR");
    // Containers follow one pattern: the id of the array, the count, then for each object its
    // class id and its record. The record functions therefore start after the id, and the caller
    // must write it.
    f.u16(cid::qzarray).in(nalts);
    for (int j = 0; j < nalts; ++j) {
        f.u16(cid::level);
        // Values are 10, 20 and so on by alternative, so a level that lands in the wrong place
        // shows.
        levelrec(f, 10.0 * (j + 1), cid::category, 0, u"");
    }
    if (f.t >= 27) f.f32(50.0f);
}

// The one limit for labels. Measure 1, its levels in the alternatives and its utility function all
// ask here, and must agree: a labelled level for a numeric measure would not make a consistent
// file.
bool labelsstored(int t) {
    return t >= 13;
}

// Measure 0: numeric, less is better, with one category; measure 1: labelled from type 13
// on, numeric (more is better) before.
void measure0(oldwriter& f, int nalts) {
    memberrec(f, 0, u"Price", 1);
    f.f64(0).f64(100);
    flag16(f, false);
    f.in(2);
    // Up to type 12 there is a single cutoff with no side given. As less is better here, the tests
    // expect 90 as the upper cutoff and -1e99, no limit, as the lower.
    if (f.t <= 12) {
        f.f64(90);
    } else {
        // Upper cutoff, then lower. The labelled flag after them shrinks to 1 byte at type 25, one
        // type before the flags of flag16, so a type 25 file has both widths in one measure.
        f.f64(90).f64(-1e99);
        if (f.t <= 24)
            f.in(0);
        else
            f.boolean(false);
    }
    f.u16(cid::qzarray).in(1).u16(cid::category);
    categoryrec(f, nalts);
    if (f.t >= 27) f.f32(80.0f);
    // These flag settings are stored as true although the measure has no labels; the reader is
    // expected to leave its flagmode at 0.
    if (f.t >= 50) {
        f.boolean(true);
        if (f.t >= 53) f.boolean(true);
        f.u16(cid::qzarray).in(0);
    }
}

void measure1(oldwriter& f) {
    memberrec(f, 1, u"Style", 0);
    bool labelled = labelsstored(f.t);
    // With labels the range is that of the label numbers, 1 for "Good" and 2 for "Poor". The
    // better label has the lower number, which is why more-is-better is then false.
    f.f64(labelled ? 1 : 0).f64(labelled ? 2 : 10);
    flag16(f, !labelled);
    f.in(0);
    if (f.t <= 12) {
        f.f64(5);
    } else {
        f.f64(1e99).f64(-1e99);
        if (f.t <= 24)
            f.in(labelled ? 1 : 0);
        else
            f.boolean(labelled);
    }
    f.u16(cid::qzarray).in(0);
    // The labels are bare texts with no class id before each, unlike the objects in other arrays.
    if (labelled) f.u16(cid::qzarray).in(2).str(u"Good").str(u"Poor");
    if (f.t >= 27) f.f32(80.0f);
    if (f.t >= 50) {
        f.boolean(true);
        if (f.t >= 53) f.boolean(true);
        f.u16(cid::qzarray).in(2).u16(cid::intelem).in(0xFF).u16(cid::intelem).in(0xFF00);
    }
}

// Members are listed by class id and index, and must match the parents written in the members' own
// records: goal 1 and measure 1 both name goal 0. Goal 0 names itself, which marks the top of the
// tree.
void goal0(oldwriter& f) {
    memberrec(f, 0, u"Overall", 0);
    f.f64(1.0).u16(cid::qzarray).in(2).u16(cid::goal).in(1).u16(cid::measure).in(1);
}

void goal1(oldwriter& f) {
    memberrec(f, 1, u"Cost", 0);
    f.f64(0.75).u16(cid::qzarray).in(1).u16(cid::measure).in(0);
}

void altrec(oldwriter& f, int j) {
    namedrec(f, j, j == 0 ? u"Alpha" : u"Beta");
    // A number that types before 12 store and the reader must step over. It must not end up in
    // altnumber, which the tests expect to be 100 in these types.
    if (f.t < 12) f.f64(123.0);
    // Three levels: one more than the measures, which the reader drops.
    f.u16(cid::qzarray).in(3);
    f.u16(cid::level);
    levelrec(f, 20.0 + j, cid::measure, 0, u"checked");
    if (labelsstored(f.t)) {
        f.u16(cid::labellevel);
        // The stored value is 0 on purpose: the label text decides the level, so "Poor" has to
        // read as 2.
        levelrec(f, 0, cid::measure, 1, u"");
        f.str(j == 0 ? u"Good" : u"Poor");
    } else {
        f.u16(cid::level);
        levelrec(f, 3.0 + j, cid::measure, 1, u"");
    }
    f.u16(cid::level);
    // The owner index 5 lies beyond the two measures, so the surplus level can't be tied to one of
    // them.
    levelrec(f, 0, cid::measure, 5, u"");
    if (f.t >= 27) f.f32(30.0f);
    if (f.t < 36) return;
    // Budgets stand inside the alternative in types 36 to 40 alone; the texts and the number after
    // them stay in later types.
    if (f.t <= 40) f.u16(cid::qzarray).in(1).u16(cid::budget).in(1).f64(2).f64(3);
    f.str(u"champion").str(u"company").f64(42.0);
}

void numbers(oldwriter& f, std::initializer_list<double> values) {
    f.u16(f.t >= 20 ? cid::nvect : cid::qzarray).in(static_cast<std::int32_t>(values.size()));
    for (double v : values) {
        if (f.t >= 20)
            f.u16(cid::number).f64(v);
        else
            f.u16(cid::doubleelem).f64(v);
    }
}

void piece(oldwriter& f, double xlo, double xhi, double a, double b, double midlev, double midu) {
    // The upper end is stored before the lower, the reverse of the parameters.
    f.u16(cid::sufrng).f64(xhi).f64(xlo);
    if (f.t >= 20) {
        f.u16(cid::number).f64(midlev).u16(cid::number).f64(midu);
    } else {
        f.f64(midlev).f64(midu);
    }
    f.f64(a).f64(b).f64(0);
}

// The SUF of measure 0: utility 1 - x / 100, its midpoint utility stored out of range.
void suf0(oldwriter& f) {
    f.u16(cid::suf).in(0).in(2).u16(cid::qzarray).in(1);
    // The utility at the middle level 50 is 1 - 0.01 * 50 = 0.5, which is what the stored 1.5 must
    // be replaced with.
    piece(f, 0, 100, 1.0, -0.01, 50, 1.5);
}

// Follows the form of measure 1: a line from 0 to 1 over 0 ... 10 while it is numeric, and one
// utility per label, 1 for "Good" and 0 for "Poor", once it is labelled.
void suf1(oldwriter& f) {
    if (!labelsstored(f.t)) {
        f.u16(cid::suf).in(1).in(0).u16(cid::qzarray).in(1);
        piece(f, 0, 10, 0, 0.1, 5, 0.5);
        return;
    }
    f.u16(cid::directsuf).in(1).in(2).u16(cid::qzarray).in(1);
    piece(f, 1, 2, 1, -1, 1.5, 0.5);
    f.in(1).in(2);
    numbers(f, {1.0, 0.0});
}

// Refers to its goal and measures by index. The same record is written twice, in the set's own
// list and inside the overall MUF.
void traderec(oldwriter& f) {
    namedrec(f, 0, u"Price vs. Style");
    f.u16(cid::goal).in(0); // the goal
    f.u16(cid::measure).in(0).u16(cid::measure).in(1);
    f.u16(cid::measure).in(0).u16(cid::measure).in(1);
    f.f64(100).f64(2).f64(0).f64(1);
}

bool rulestored(int t) {
    return t >= 52;
}

void mufrec(oldwriter& f, int goal, bool overall) {
    f.u16(cid::addmuf).in(1).f64(0).in(7).in(goal).u16(cid::qzarray);
    if (overall) {
        // Members and weights are parallel lists: 0.4 belongs to measure 0 and 0.6 to measure 1.
        f.in(2).u16(cid::measure).in(0).u16(cid::measure).in(1);
        numbers(f, {0.4, 0.6});
    } else {
        f.in(1).u16(cid::measure).in(0);
        numbers(f, {1.0});
    }
    f.in(2);
    // The class of the interaction changes at type 41, but its rule is stored from type 52 on. For
    // the types between, the tests expect rule 1.
    if (f.t >= 41) {
        f.u16(cid::multiact).in(2);
        if (rulestored(f.t)) f.in(3);
    } else {
        f.u16(cid::interact).in(2);
    }
    f.u16(cid::qzarray).in(overall ? 1 : 0);
    if (overall) {
        f.u16(cid::trade);
        traderec(f);
    }
}

void setrec(oldwriter& f) {
    namedrec(f, 0, u"Mine");
    f.in(1).in(4).in(9); // nonadd, sufkind, spare
    if (f.t >= 20) f.in(0);
    // One flag per goal. Goal 1 has 0, and that is why its MUF further down must be dropped on
    // reading.
    f.u16(cid::qzarray).in(2).u16(cid::intelem).in(1).u16(cid::intelem).in(0);
    if (f.t >= 46) f.u16(cid::qzarray).in(2).u16(cid::intelem).in(6).u16(cid::intelem).in(0);
    f.u16(cid::qzarray).in(2);
    suf0(f);
    suf1(f);
    f.u16(cid::qzarray).in(1).u16(cid::trade);
    traderec(f);
    if (f.t >= 20) {
        f.u16(cid::narray);
        if (f.t >= 24) f.in(1);
        // One row per measure: 0.8 for the single category of measure 0, and an empty row for
        // measure 1, which has none.
        f.in(2).u16(cid::nvect).in(1).u16(cid::number).f64(0.8).u16(cid::nvect).in(0);
    } else {
        f.u16(cid::doublearray).in(2);
        f.u16(cid::qzarray).in(1).u16(cid::doubleelem).f64(0.8);
        f.u16(cid::qzarray).in(0);
    }
    // The overall goal's MUF, and one of goal 1, which the set does not flag.
    f.u16(cid::qzarray).in(2);
    mufrec(f, 0, true);
    mufrec(f, 1, false);
    if (f.t >= 22) f.u16(cid::qzarray).in(0);
}

void grouprec(oldwriter& f) {
    namedrec(f, 0, u"Pair");
    f.u16(cid::qzarray).in(2).u16(cid::alter).in(0).u16(cid::alter).in(1);
    if (f.t >= 48) f.in(1);
}

void scenariorec(oldwriter& f) {
    namedrec(f, 0, u"Base case");
    f.u16(cid::qzarray).in(1).u16(cid::scenarioBudget).in(0);
    // The budget's member is written as an index first and, from type 45, its class id after it,
    // the other way round from other references. A type 41 file gives the index alone, and it must
    // still lead to measure 0.
    if (f.t >= 45) f.u16(cid::measure);
    f.f64(500).in(1);
    f.u16(cid::qzarray).in(0).u16(cid::qzarray).in(0);
    if (f.t >= 48) f.in(5000);
    f.f64(0.25).u16(cid::measure).in(1).in(0).in(-1);
    if (f.t >= 42) f.in(1).in(0);
    if (f.t >= 43) f.u16(cid::qzarray).in(0);
}

void viewprefrec(oldwriter& f) {
    f.in(2).in(1).in(130);
    // A table of 100 colours with one slot filled. The test asks for the colour of "Bars", the
    // second name below, and expects the value of slot 1.
    for (int i = 0; i < 100; ++i)
        f.i32(i == 1 ? 0x123456 : 0);
    f.u16(cid::strvect).in(2).u16(cid::strobj).in(2).str(u"Bg");
    f.u16(cid::strobj).in(4).str(u"Bars");
}

// The whole file of type t, as the stored layouts give it for that type.
bytes buildfile(int t, bool wide) {
    oldwriter f(t, wide);
    f.header("KVTPREFERENCE");
    f.u16(cid::qzarray).in(2).u16(cid::measure);
    // The count of category levels has to equal the number of alternatives written below.
    measure0(f, 2);
    f.u16(cid::measure);
    measure1(f);
    f.u16(cid::qzarray).in(2).u16(cid::goal);
    goal0(f);
    f.u16(cid::goal);
    goal1(f);
    f.u16(cid::qzarray).in(2);
    for (int j = 0; j < 2; ++j) {
        f.u16(cid::alter);
        altrec(f, j);
    }
    f.u16(cid::qzarray).in(1).u16(cid::tradeset);
    setrec(f);
    f.u16(cid::qzarray).in(4).u16(cid::goal).in(0).u16(cid::goal).in(1);
    f.u16(cid::measure).in(0).u16(cid::measure).in(1);
    f.str(u"Old analysis");
    if (t >= 11) {
        for (const char16_t* w : {u"Criterion", u"Objective", u"Option", u"Viewpoint", u"Value",
                                  u"Score", u"Importance"})
            f.str(w);
        f.f64(0).f64(10);
    }
    if (t >= 14) f.str(u"data.csv");
    // This text goes to vocab::importance. The "Importance" in the list above goes to
    // vocab::weight, so the two are easily swapped.
    if (t >= 16) f.str(u"Priority");
    if (t >= 41) f.str(u"Cluster");
    if (t >= 16) f.in(1).in(500).in(77).in(112).in(117).in(121).in(126);
    f.str(u"Some notes");
    if (t >= 23) f.in(0);
    if (t >= 27) f.f32(2.0f).f32(3.0f);
    if (t >= 28) f.in(531);
    if (t >= 33) f.in(4);
    if (t >= 34) f.in(113);
    if (t >= 36) {
        f.u16(cid::qzarray);
        if (t <= 40) {
            // The older form of this section. It must be read to its end to keep the following
            // bytes in step, though no group comes out of it.
            f.in(1).in(1).u16(cid::alter).in(1);
        } else {
            f.in(1).u16(cid::Group);
            grouprec(f);
            f.in(9); // curscen, not used
        }
        // Type 36 stores no scenario, which the reader makes up for.
        f.u16(cid::qzarray).in(t == 36 ? 0 : 1);
        if (t != 36) {
            f.u16(cid::Scenario);
            scenariorec(f);
        }
    }
    if (t >= 39) {
        f.u16(cid::qzarray).in(1).u16(cid::ViewPreference);
        viewprefrec(f);
    }
    // Sections do not stand in the order of the types that brought them: this one dates from type
    // 38 but follows the one of type 39.
    if (t >= 38) f.boolean(false).in(30).boolean(false);
    if (t >= 47)
        f.boolean(false).boolean(true).boolean(true).str(u"other").str(u"Set").str(u"Curve");
    if (t >= 51) {
        f.u16(cid::qzarray).in(1).u16(cid::namedclass);
        namedrec(f, 0, u"Idea");
    }
    if (t >= 53) f.boolean(false);
    return f.b;
}

// An analysis whose settings differ from every value the files store and from the defaults, so
// that a setting a file does not hold shows as kept.
void presetsentinels(recordinganalysis& a) {
    a.initqz(true);
    for (auto& w : a.words)
        w = u"kept";
    a.uscalelow = -7;
    a.datafile = u"kept.csv";
    a.udecimals = 6;
    a.wdecimals = 6;
    a.simruns = 33;
    a.msortkey = 114;
    a.matrixscalex = 9.0f;
    a.hierbox = 533;
    a.hierlevels = 9;
    a.namedisplay = 114;
    a.cursetidx = 0;
    auto* item = new namedclass(&a);
    item->setname(u"previous idea");
    // The list must hold one item after any load: "Idea" replaces this one from type 51, and
    // before that this one stays.
    a.brainstorm.add(item);
}

struct filecase {
    int type;
    bool wide;
};

// The marker is part of the name because type 53 is run in both character widths, and googletest
// needs a different name for each case.
std::string casename(const testing::TestParamInfo<filecase>& info) {
    return "Type" + std::to_string(info.param.type) + (info.param.wide ? "U" : "S");
}

class OlderTypes : public testing::TestWithParam<filecase> {
protected:
    void SetUp() override {
        // The sentinels have to be in place before the load, or they would overwrite what the file
        // brought. A failed load is only noted in ok, which each test asserts first.
        presetsentinels(a);
        a.clearlog();
        ok = loadbytes(a, buildfile(GetParam().type, GetParam().wide), dir);
    }

    int t() const { return GetParam().type; }

    recordinganalysis a;
    scratchdir dir;
    bool ok = false;
};

} // namespace

TEST_P(OlderTypes, LoadsAConsistentModel) {
    ASSERT_TRUE(ok) << (a.errors().empty() ? "" : base::toUtf8(a.errors().back()));
    // A newer type is read with a warning, not refused. The builder has no field that starts after
    // type 53, so the files of types 54 and 55 share that layout and differ in the header.
    if (t() > 54) {
        EXPECT_EQ(a.errors(),
                  std::vector<std::u16string>{u"QZN file type 55 is greater than this version's "
                                              u"type of 54.  May cause read errors"});
    } else {
        EXPECT_TRUE(a.errors().empty());
    }
    checkinvariants(a);
    EXPECT_EQ(a.filetype, t());
    EXPECT_EQ(a.widefile, GetParam().wide);
    ASSERT_EQ(a.nummeas(), 2);
    ASSERT_EQ(a.numgoals(), 2);
    ASSERT_EQ(a.numalts(), 2);
    ASSERT_EQ(a.numtradesets(), 1);
    EXPECT_EQ(a.m(0)->parent, a.g(1));
    EXPECT_EQ(a.m(1)->parent, a.g(0));
    EXPECT_EQ(a.g(1)->parent, a.g(0));
    EXPECT_EQ(a.g(0)->parent, a.g(0));
    EXPECT_EQ(a.g(0)->members.mem(1), a.m(1));
    EXPECT_EQ(a.title, u"Old analysis");
    EXPECT_EQ(a.comments, u"Some notes");
    EXPECT_FALSE(a.modified);
    // The alternatives keep one level per measure, the categories one per alternative.
    EXPECT_EQ(a.a(1)->levels.l(0)->value->v(0), 21.0);
    EXPECT_EQ(a.m(0)->categories.c(0)->levels.l(1)->value->v(0), 20.0);
    EXPECT_EQ(a.m(0)->categories.c(0)->catmeasure, a.m(0));
}

TEST_P(OlderTypes, NamedObjectsTakeWhatTheTypeStores) {
    ASSERT_TRUE(ok);
    namedclass* x = a.a(0);
    EXPECT_EQ(x->namestr(), u"Alpha");
    EXPECT_EQ(x->idstr(), u"id-Alpha");
    EXPECT_EQ(x->comments, u"about Alpha");
    EXPECT_EQ(x->lastupd, t() >= 14 ? u"stamp" : u"");
    EXPECT_EQ(x->fontface, t() >= 35 ? u"Arial" : u"");
    EXPECT_EQ(x->fontheight, t() >= 35 ? 14 : 0);
    EXPECT_EQ(x->fontweight, t() >= 35 ? 700 : 400);
    EXPECT_EQ(x->fontitalic, t() >= 35);
    EXPECT_EQ(x->xpos, t() >= 51 ? 30 : 10);
    EXPECT_EQ(a.a(1)->ypos, t() >= 51 ? 41 : 10);
    EXPECT_TRUE(a.m(0)->marked);
    EXPECT_EQ(std::u16string(a.m(0)->shorttext), u"ab");
}

TEST_P(OlderTypes, MeasuresTakeTheirOlderForms) {
    ASSERT_TRUE(ok);
    measure* price = a.m(0);
    measure* style = a.m(1);
    EXPECT_FALSE(price->morebetter);
    EXPECT_EQ(price->measopt, 2);
    if (t() <= 12) {
        // One cutoff, on the less preferred side.
        EXPECT_EQ(price->uppercut, 90.0);
        EXPECT_EQ(price->lowercut, -1e99);
        EXPECT_TRUE(style->morebetter);
        EXPECT_EQ(style->lowercut, 5.0);
        EXPECT_EQ(style->uppercut, 1e99);
    } else {
        EXPECT_EQ(price->uppercut, 90.0);
        EXPECT_EQ(price->lowercut, -1e99);
    }
    EXPECT_EQ(style->labelled, t() >= 13);
    if (t() >= 13) {
        ASSERT_NE(style->labels, nullptr);
        EXPECT_EQ(std::u16string(style->labels->str(1)), u"Poor");
        EXPECT_EQ(a.a(1)->getlev(style), 2.0);
    }
    // Stored widths are the old views' own: every older type starts from the default.
    EXPECT_EQ(price->colwidth, t() >= 54 ? 80.0f : -1.0f);
    // The bytes hold 50 from type 27 on, but the value counts from type 54.
    EXPECT_EQ(price->categories.c(0)->colwidth, t() >= 54 ? 50.0f : -1.0f);
    EXPECT_EQ(price->categories.c(0)->units, t() >= 10 ? u"EUR" : u"NEW CAT UNITS");
    EXPECT_EQ(price->flagmode, 0); // not labelled
    // One stored flag gives mode 1, both give mode 2.
    int flags = t() >= 53 ? 2 : t() >= 50 ? 1 : 0;
    EXPECT_EQ(style->flagmode, t() >= 13 ? flags : 0);
    EXPECT_EQ(style->flagcolors.GetItemsInContainer(), t() >= 50 ? 2 : 0);
}

TEST_P(OlderTypes, LevelsAndAlternativesTakeTheirOlderForms) {
    ASSERT_TRUE(ok);
    level* l = a.a(0)->levels.l(0);
    EXPECT_EQ(l->value->v(0), 20.0);
    EXPECT_EQ(l->entered, t() >= 32);
    EXPECT_EQ(l->comments, t() >= 24 ? u"checked" : u"");
    EXPECT_EQ(l->alt, a.a(0));
    EXPECT_EQ(l->owner, a.m(0));
    alter* x = a.a(0);
    EXPECT_EQ(x->rowheight, t() >= 54 ? 30.0f : -1.0f);
    EXPECT_EQ(x->championInd, t() >= 36 ? u"champion" : u"");
    EXPECT_EQ(x->championCo, t() >= 36 ? u"company" : u"");
    EXPECT_EQ(x->altnumber, t() >= 36 ? 42.0 : 100.0);
}

TEST_P(OlderTypes, PreferenceSetsTakeTheirOlderForms) {
    ASSERT_TRUE(ok);
    tradeset* s = a.tset(0);
    EXPECT_EQ(s->nonadd, 1);
    EXPECT_EQ(s->sufkind, 4);
    EXPECT_EQ(s->spare, 9);
    EXPECT_EQ(s->grpkind, 0);
    EXPECT_EQ(s->measflags.i(0), t() >= 46 ? 6 : 0);
    EXPECT_EQ(s->catvals.cd(0, 0), 0.8);
    // The MUF of the goal the set does not flag is dropped.
    ASSERT_EQ(s->mufs.GetItemsInContainer(), 1);
    muf* top = s->mufs.mu(0);
    EXPECT_EQ(top->mgoal, a.g(0));
    EXPECT_EQ(top->oldtype, 7);
    EXPECT_EQ(top->weights.d(1), 0.6);
    EXPECT_EQ(top->members.mem(0), a.m(0));
    if (t() >= 41) {
        ASSERT_EQ(top->iact->isA(), cid::multiact);
        EXPECT_EQ(static_cast<multiact*>(top->iact)->rule, rulestored(t()) ? 3 : 1);
    } else {
        EXPECT_EQ(top->iact->isA(), cid::interact);
    }
    ASSERT_EQ(s->settrades.GetItemsInContainer(), 1);
    EXPECT_EQ(s->settrades.tr(0)->mem2, a.m(1));
    EXPECT_EQ(s->settrades.tr(0)->tgoal, a.g(0));
    // A midpoint utility outside 0 ... 1 becomes the piece's own utility at its level.
    sufrng* p = s->sufs.s(0)->ranges.sr(0);
    EXPECT_EQ(p->midlev->v(0), 50.0);
    // Compared with a tolerance because this utility is calculated, while the values around it
    // come straight from the file.
    EXPECT_NEAR(p->midu->v(0), 0.5, 1e-12);
    if (t() >= 13) {
        auto* d = dynamic_cast<directsuf*>(s->sufs.s(1));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->utils.d(0), 1.0);
        EXPECT_EQ(d->utils.GetItemsInContainer(), 2);
    }
    EXPECT_EQ(a.curtrades(), s);
}

TEST_P(OlderTypes, SettingsTheTypeDoesNotStoreAreKept) {
    ASSERT_TRUE(ok);
    EXPECT_EQ(a.word(vocab::measure), t() >= 11 ? u"Criterion" : u"kept");
    EXPECT_EQ(a.word(vocab::weight), t() >= 11 ? u"Importance" : u"kept");
    EXPECT_EQ(a.uscalelow, t() >= 11 ? 0.0 : -7.0);
    EXPECT_EQ(a.datafile, t() >= 14 ? u"data.csv" : u"kept.csv");
    EXPECT_EQ(a.word(vocab::importance), t() >= 16 ? u"Priority" : u"kept");
    EXPECT_EQ(a.word(vocab::group), t() >= 41 ? u"Cluster" : u"kept");
    EXPECT_EQ(a.word(vocab::scenario), u"kept"); // never stored
    EXPECT_EQ(a.udecimals, t() >= 16 ? 1 : 6);
    // The builder stores no second count of decimals, yet 2 is expected instead of the sentinel 6
    // where the first one is stored.
    EXPECT_EQ(a.wdecimals, t() >= 16 ? 2 : 6);
    EXPECT_EQ(a.simruns, t() >= 16 ? 500 : 33);
    // No sentinel is set for the seed, so 10000 is the value the analysis starts with.
    EXPECT_EQ(a.simseed, t() >= 16 ? 77 : 10000);
    EXPECT_EQ(a.msortkey, t() >= 16 ? 112 : 114);
    EXPECT_EQ(a.asortorder, t() >= 16 ? 126 : 125);
    // Three outcomes: used from type 54, read but replaced by -1 from type 27, and not stored
    // before that, so the sentinel stays.
    EXPECT_EQ(a.matrixscalex, t() >= 54 ? 2.0f : t() >= 27 ? -1.0f : 9.0f);
    EXPECT_EQ(a.hierbox, t() >= 28 ? 531 : 533);
    EXPECT_EQ(a.hierlevels, t() >= 33 ? 4 : 9);
    EXPECT_EQ(a.namedisplay, t() >= 34 ? 113 : 114);
}

TEST_P(OlderTypes, LaterSectionsTakeTheirDefaults) {
    ASSERT_TRUE(ok);
    EXPECT_EQ(a.autobackup, t() < 38);
    EXPECT_EQ(a.backupmins, t() >= 38 ? 30 : 5);
    EXPECT_EQ(a.keepbackup, t() < 38);
    EXPECT_EQ(a.footset, t() < 47);
    EXPECT_EQ(a.foottitle, t() >= 47);
    EXPECT_EQ(a.othertext, t() >= 47 ? u"other" : u"");
    EXPECT_EQ(a.word(vocab::portfolio), t() >= 47 ? u"Set" : u"Portfolio");
    EXPECT_EQ(a.word(vocab::frontier), t() >= 47 ? u"Curve" : u"Efficient Frontier");
    ASSERT_EQ(a.brainstorm.GetItemsInContainer(), 1);
    EXPECT_EQ(a.brainstorm.nc(0)->namestr(), t() >= 51 ? u"Idea" : u"previous idea");
    EXPECT_EQ(a.vertical, t() < 53);
    if (t() < 39) {
        EXPECT_EQ(a.viewprefs, nullptr);
    } else {
        ASSERT_NE(a.viewprefs, nullptr);
        ASSERT_EQ(a.viewprefs->GetItemsInContainer(), 1);
        EXPECT_EQ(a.viewprefs->vp(0)->viewid, 130);
        EXPECT_EQ(a.viewprefs->vp(0)->getColor(u"Bars"), 0x123456u);
    }
}

TEST_P(OlderTypes, PortfolioSectionsByType) {
    ASSERT_TRUE(ok);
    if (t() < 36) {
        EXPECT_EQ(a.groups.GetItemsInContainer(), 0);
        EXPECT_EQ(a.scenarios.GetItemsInContainer(), 0);
        EXPECT_EQ(a.curscen, -1);
        return;
    }
    EXPECT_EQ(a.curscen, 0);
    ASSERT_EQ(a.scenarios.GetItemsInContainer(), 1);
    if (t() == 36) {
        EXPECT_EQ(a.scen(0)->namestr(), u"New Scenario");
    } else {
        Scenario* sc = a.scen(0);
        EXPECT_EQ(sc->namestr(), u"Base case");
        EXPECT_EQ(sc->benefitMember, a.m(1));
        EXPECT_EQ(sc->baseline, 0.25);
        EXPECT_EQ(sc->iterLimit, t() >= 48 ? 5000 : 1000000);
        EXPECT_EQ(sc->method, t() >= 42 ? 1 : 0);
        ASSERT_EQ(sc->getNumBudgets(), 1);
        EXPECT_EQ(sc->budgets.sb(sc->budgets.GetItemsInContainer() - 1)->member,
                  t() >= 41 ? a.m(0) : nullptr);
    }
    if (t() <= 40) {
        EXPECT_EQ(a.groups.GetItemsInContainer(), 0);
    } else {
        ASSERT_EQ(a.groups.GetItemsInContainer(), 1);
        EXPECT_EQ(a.groups.g(0)->alts.a(1), a.a(1));
        EXPECT_EQ(a.groups.g(0)->hidden, t() >= 48);
    }
}

// Saves what was read from the old file, reads that back and saves again. Equal bytes mean that
// the conversions are complete after the first read and are not applied a second time.
TEST_P(OlderTypes, ItsOwnSaveReadsBackUnchanged) {
    ASSERT_TRUE(ok);
    bytes saved = savedbytes(a);
    recordinganalysis b;
    ASSERT_TRUE(loadbytes(b, saved, dir));
    checkinvariants(b);
    bytes again = savedbytes(b);
    if (t() < 36) {
        // Without scenarios in the file, the first read of its current-type save adds one.
        EXPECT_EQ(a.scenarios.GetItemsInContainer(), 0);
        EXPECT_EQ(b.scenarios.GetItemsInContainer(), 1);
        recordinganalysis c;
        ASSERT_TRUE(loadbytes(c, again, dir));
        saved = again;
        again = savedbytes(c);
    }
    // This form of mismatch also stops at the end of the shorter file, so both iterators must be
    // at their ends; otherwise a file that is merely cut short would pass.
    auto diff = std::mismatch(again.begin(), again.end(), saved.begin(), saved.end());
    EXPECT_TRUE(diff.first == again.end() && diff.second == saved.end())
        << "first difference at " << (diff.first - again.begin()) << " of " << saved.size();
}

// The types sit mostly on both sides of a layout change, such as 12 and 13, 20 and 21 or 53 and
// 54. Type 8 lies below every limit in the builder. A new limit needs a case on each side.
INSTANTIATE_TEST_SUITE_P(
    AnalysisFile, OlderTypes,
    testing::Values(filecase{8, false}, filecase{12, false}, filecase{13, false},
                    filecase{19, false}, filecase{20, false}, filecase{21, false},
                    filecase{23, false}, filecase{24, false}, filecase{25, false},
                    filecase{26, true}, filecase{27, true}, filecase{33, true}, filecase{34, true},
                    filecase{35, true}, filecase{36, true}, filecase{38, true}, filecase{39, true},
                    filecase{41, true}, filecase{46, true}, filecase{50, true}, filecase{51, true},
                    filecase{53, false}, filecase{53, true}, filecase{54, false},
                    filecase{55, true}),
    casename);
