// The analysis file: the header and sections the writer produces, reading back what it wrote,
// the group-input record, failures on both sides, and reading damaged files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "model/core/classids.h"
#include "model/prefs/mavgrpinput.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/tests/filefixture.h"
#include "model/tests/invariants.h"

namespace {


// Takes the first 20 bytes and needs at least that many, so a caller must know the size
// beforehand. Building from iterators keeps the two NUL bytes at the end, which is why the
// expected texts are built with an explicit length of 20.
std::string headerof(const bytes& b) {
    return std::string(b.begin(), b.begin() + 20);
}

// What a read must leave behind when it fails: a fresh analysis.
void expectfresh(recordinganalysis& a) {
    // The values here are those of an analysis that was just started: one each of goal, measure,
    // alternative, tradeoff set and scenario. The fixture has 3 goals, 4 measures, 4 alternatives
    // and 2 sets, so anything left over from a half-read fixture file shows up as a wrong count.
    EXPECT_EQ(a.numgoals(), 1);
    EXPECT_EQ(a.nummeas(), 1);
    EXPECT_EQ(a.numalts(), 1);
    EXPECT_EQ(a.numtradesets(), 1);
    EXPECT_EQ(a.scenarios.GetItemsInContainer(), 1);
    EXPECT_EQ(a.curscen, 0);
    EXPECT_EQ(a.title, u"NEW ANALYSIS");
    EXPECT_EQ(a.viewprefs, nullptr);
    EXPECT_FALSE(a.grpread);
    checkinvariants(a);
}

// Counts the direct entries of the folder, hidden ones included. Tests use it to notice a
// temporary file that a save left behind, whatever its name.
std::ptrdiff_t entriesin(const scratchdir& dir) {
    return std::distance(std::filesystem::directory_iterator(dir.path),
                         std::filesystem::directory_iterator());
}

} // namespace

// ---- writing ----

TEST(AnalysisFile, HeaderIsTheSingleUserSignatureWithType54) {
    recordinganalysis a;
    buildfixture(a);
    bytes b = savedbytes(a);
    ASSERT_GE(b.size(), 20u);
    // The 20 bytes are 14 characters of signature, the type text "54.0" at offsets 14 to 17 and
    // two NULs. Later tests overwrite the type at &b[14], so they depend on this layout.
    EXPECT_EQ(headerof(b), std::string("KVTPREFERENCEU54.0\0\0", 20));
    EXPECT_TRUE(a.errors().empty());
}

TEST(AnalysisFile, SavingHandsOverTheViewPreferencesAndStoresTheCurrentSet) {
    recordinganalysis a;
    buildfixture(a);
    a.setcurtrades(1, false);
    // 7 is deliberately not the position of the current set. The save must replace it with the
    // real position, 1, rather than write the field as it stands.
    a.cursetidx = 7;
    savedbytes(a);
    EXPECT_EQ(a.viewprefs, nullptr);
    EXPECT_EQ(a.cursetidx, 1);
}

TEST(AnalysisFile, WithoutViewPreferencesAnEmptyListIsWritten) {
    recordinganalysis a;
    // Only initqz runs here, not buildfixture, so no view preferences are set up by the test. The
    // read must still hand back a list object, empty but not null.
    a.initqz(true);
    scratchdir dir;
    ASSERT_TRUE(loadbytes(a, savedbytes(a), dir));
    ASSERT_NE(a.viewprefs, nullptr);
    EXPECT_EQ(a.viewprefs->GetItemsInContainer(), 0);
}

// The form that tells whether anything changed is what a save writes, and taking it keeps the
// view preferences handed over for the save.
TEST(AnalysisFile, TheCurrentFormIsWhatASaveWritesAndKeepsTheViewPreferences) {
    recordinganalysis a;
    buildfixture(a);
    viewpreferencearr* handed = a.viewprefs;
    ASSERT_NE(handed, nullptr);
    const int entries = handed->GetItemsInContainer();
    const std::string form = a.currentform();
    // Comparing the pointer and not just the count shows that the very same list is still in
    // place, not a copy of it.
    EXPECT_EQ(a.viewprefs, handed);
    EXPECT_EQ(a.viewprefs->GetItemsInContainer(), entries);
    EXPECT_EQ(a.currentform(), form);
    // The save has to come after the checks on viewprefs, because saving leaves that pointer null.
    const bytes saved = savedbytes(a);
    EXPECT_EQ(form, std::string(saved.begin(), saved.end()));
    a.title = u"Another title";
    EXPECT_NE(a.currentform(), form);
}

// ---- reading back ----

TEST(AnalysisFile, ReadingBackGivesTheSameModelAndTheSameFile) {
    recordinganalysis a;
    buildfixture(a);
    // The rankings are taken before the save so that the model read back can be compared by what
    // it computes, not only by its stored fields.
    std::vector<double> before = rankings(a);
    bytes first = savedbytes(a);

    recordinganalysis b;
    b.initqz(true);
    // Both values are stale on purpose: a successful read must reset the current scenario to 0 and
    // clear the modified flag, whatever they were.
    b.curscen = 3;
    b.modified = true;
    scratchdir dir;
    ASSERT_TRUE(loadbytes(b, first, dir));
    EXPECT_TRUE(b.errors().empty());
    checkinvariants(b);
    EXPECT_FALSE(b.modified);
    EXPECT_EQ(b.curscen, 0);
    EXPECT_EQ(b.title, u"Fixture analysis");
    EXPECT_EQ(b.word(vocab::alternative), u"Car");
    EXPECT_EQ(b.nummeas(), 4);
    EXPECT_EQ(b.numgoals(), 3);
    EXPECT_EQ(b.numalts(), 4);
    EXPECT_EQ(b.numtradesets(), 2);
    EXPECT_EQ(b.m(0)->numcats(), 2);
    EXPECT_TRUE(b.m(2)->labelled);
    EXPECT_EQ(b.m(2)->flagmode, 1);
    EXPECT_EQ(b.m(3)->colwidth, 72.5f);
    EXPECT_EQ(b.a(1)->levels.l(1)->comments, u"dealer estimate");
    EXPECT_EQ(b.a(2)->championInd, u"Fleet office");
    EXPECT_EQ(b.tset(1)->namestr(), u"Second opinion");
    EXPECT_EQ(b.tset(1)->sufkind, 4);
    EXPECT_EQ(b.tset(0)->settrades.GetItemsInContainer(), 1);
    EXPECT_EQ(b.brainstorm.GetItemsInContainer(), 2);
    EXPECT_EQ(b.brainstorm.nc(1)->ypos, 90);
    // This compares addresses: the group's entry must be the reader's own alternative at position
    // 3. A separate object with equal contents would fail, and so would a pointer that was never
    // resolved. The budget's member below is checked the same way.
    EXPECT_EQ(b.groups.g(0)->alts.a(1), b.a(3));
    EXPECT_EQ(b.scen(0)->getBudget(b.m(0))->amount, 50000.0);
    EXPECT_EQ(b.scen(0)->getBudget(b.m(0))->member, b.m(0));
    ASSERT_NE(b.viewprefs, nullptr);
    ASSERT_EQ(b.viewprefs->GetItemsInContainer(), 2);
    EXPECT_EQ(b.viewprefs->vp(1)->getColor(u"Text"), 1u);
    EXPECT_TRUE(b.viewprefs->vp(1)->modified);
    EXPECT_EQ(b.vertical, false);
    EXPECT_EQ(b.backupmins, 15);
    EXPECT_EQ(b.matrixscalex, 1.25f);
    EXPECT_EQ(b.wdecimals, 2);
    EXPECT_EQ(b.curtrades(), b.tset(0));

    std::vector<double> after = rankings(b);
    // The sizes must agree before the loop, which indexes both vectors by the length of the first.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(after[i], before[i], 1e-12) << i;

    // The view preferences went to the reader's caller; hand them back for the second save.
    EXPECT_EQ(savedbytes(b), first);
}

TEST(AnalysisFile, ReadingReplacesTheModelButKeepsNothingOfIt) {
    recordinganalysis a;
    buildfixture(a);
    bytes b = savedbytes(a);
    scratchdir dir;
    ASSERT_TRUE(loadbytes(a, b, dir));
    // The second read goes into an analysis that already holds the same model. If reading added to
    // it instead of replacing it, the counts would be 8 alternatives and 4 brainstorming items
    // rather than 4 and 2.
    ASSERT_TRUE(loadbytes(a, b, dir));
    EXPECT_EQ(a.numalts(), 4);
    EXPECT_EQ(a.brainstorm.GetItemsInContainer(), 2);
    checkinvariants(a);
}

TEST(AnalysisFile, ByPathSavesAndReads) {
    recordinganalysis a;
    buildfixture(a);
    scratchdir dir;
    std::u16string path = dir.file("cars.qzn");
    ASSERT_TRUE(a.saveqz(path.c_str()));
    recordinganalysis b;
    ASSERT_TRUE(b.readqz(path.c_str()));
    EXPECT_EQ(b.numalts(), 4);
    EXPECT_TRUE(b.errors().empty());
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(entriesin(dir), 1);
}

TEST(AnalysisFile, SavingOverAFileKeepsItsPermissionsAndFollowsALink) {
    recordinganalysis a;
    buildfixture(a);
    scratchdir dir;
    std::u16string path = dir.file("cars.qzn");
    std::u16string link = dir.file("link.qzn");
    // The file exists with other content and the mode 0640 before the save, so the test can tell
    // kept permissions from those a newly created file would get.
    spit(path, bytes{1, 2, 3});
    ASSERT_EQ(::chmod(base::toUtf8(path).c_str(), 0640), 0);
    ASSERT_EQ(::symlink(base::toUtf8(path).c_str(), base::toUtf8(link).c_str()), 0);
    ASSERT_TRUE(a.saveqz(link.c_str()));
    struct stat st;
    // lstat looks at the link itself, while stat further down follows it. Together they show that
    // the link is still a link and that the new content went into the file it points to.
    ASSERT_EQ(::lstat(base::toUtf8(link).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(base::toUtf8(path).c_str(), &st), 0);
    // The mask drops the file-type bits from st_mode and leaves the permission bits, including
    // set-user-id, set-group-id and sticky.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(headerof(slurp(path)), std::string("KVTPREFERENCEU54.0\0\0", 20));
}

// ---- group files ----

TEST(AnalysisFile, AGroupSetMakesAGroupFileWithTheSettingsRecord) {
    recordinganalysis a(true);
    buildfixture(a);
    // A grpkind on the second set alone is enough to turn the header into the group signature.
    a.tset(1)->grpkind = 1;
    auto* settings = static_cast<mavfleetwood*>(a.grpsettings);
    // static_cast checks nothing at run time, so the class id is confirmed before members that
    // exist only in mavfleetwood are touched.
    ASSERT_EQ(settings->isA(), cid::mavfleetwood);
    settings->members = 12;
    settings->port = 3;
    bytes b = savedbytes(a);
    EXPECT_EQ(headerof(b), std::string("GRPPREFERENCEU54.0\0\0", 20));

    recordinganalysis r(true);
    r.initqz(true);
    scratchdir dir;
    ASSERT_TRUE(loadbytes(r, b, dir));
    EXPECT_FALSE(r.grpread);
    ASSERT_EQ(r.grpsettings->isA(), cid::mavfleetwood);
    EXPECT_EQ(r.grpsettings->members, 12);
    EXPECT_EQ(static_cast<mavfleetwood*>(r.grpsettings)->port, 3);
    EXPECT_EQ(r.vertical, false); // the sections after the record are in step
    checkinvariants(r);
}

// Each kind of stored settings reads its own record, so the sections after it stay in step.
TEST(AnalysisFile, EverySettingsKindReadsItsOwnRecord) {
    // Pairs a factory for one settings class with the class id the reader must create from its
    // record. The factories are lambdas without captures, so they convert to plain function
    // pointers, and the spelled-out return type gives them all the same signature.
    struct kind {
        mavgrpinput* (*make)();
        std::uint16_t readas;
    };
    const kind kinds[] = {
        {[]() -> mavgrpinput* { return new mavgrpinput(); }, cid::mavgrpinput},
        {[]() -> mavgrpinput* { return new mavfleetwood(); }, cid::mavfleetwood},
        {[]() -> mavgrpinput* {
             auto* n = new mavnetworkentry();
             n->folder = u"/srv/share";
             n->pollSecs = 9;
             return n;
         },
         cid::mavnetworkentry},
        {[]() -> mavgrpinput* { return new mavdirectentry(); }, cid::mavdirectentry},
        {[]() -> mavgrpinput* {
             auto* r = new mavreplyps();
             r->baudCode = 2;
             return r;
         },
         cid::mavreplyps},
    };
    scratchdir dir;
    for (const kind& k : kinds) {
        recordinganalysis a;
        buildfixture(a);
        // The analysis is built without the group argument, so it is this grpkind that gets the
        // settings record into the file.
        a.tset(0)->grpkind = 2;
        a.delgrpinput();
        a.grpsettings = k.make();
        // members belongs to the base class, so the same value can be checked for all five kinds.
        // The fields of a single kind are checked separately at the end of the loop.
        a.grpsettings->members = 33;
        bytes b = savedbytes(a);
        recordinganalysis r;
        ASSERT_TRUE(loadbytes(r, b, dir)) << k.readas;
        ASSERT_EQ(r.grpsettings->isA(), k.readas);
        EXPECT_EQ(r.grpsettings->members, 33);
        EXPECT_EQ(r.othertext, u"Draft");
        EXPECT_EQ(r.vertical, false);
        if (k.readas == cid::mavnetworkentry) {
            auto* n = static_cast<mavnetworkentry*>(r.grpsettings);
            EXPECT_EQ(n->folder, u"/srv/share");
            EXPECT_EQ(n->pollSecs, 9);
        }
        if (k.readas == cid::mavreplyps) {
            EXPECT_EQ(static_cast<mavreplyps*>(r.grpsettings)->baudCode, 2);
        }
    }
}

// A single-user file read after a group header has set the flag reads no settings section.
TEST(AnalysisFile, ASingleUserHeaderClearsTheGroupReadFlag) {
    recordinganalysis a;
    buildfixture(a);
    bytes b = savedbytes(a);
    recordinganalysis r;
    // Setting the flag by hand stands for an earlier group header. If it survived this read, the
    // reader would look for a settings record that a single-user file does not hold.
    r.grpread = true;
    scratchdir dir;
    ASSERT_TRUE(loadbytes(r, b, dir));
    EXPECT_FALSE(r.grpread);
    EXPECT_EQ(r.grpsettings->isA(), cid::mavfleetwood);
    EXPECT_TRUE(r.errors().empty());
}

// ---- header ----

TEST(AnalysisFile, AWrongSignatureIsNotOurs) {
    recordinganalysis a;
    buildfixture(a);
    scratchdir dir;
    bytes b = savedbytes(a);
    b[0] = 'X';
    recordinganalysis r;
    r.initqz(true);
    // The flag starts out true so that the check below proves the refusal clears it, not that it
    // was false all along.
    r.grpread = true;
    EXPECT_FALSE(loadbytes(r, b, dir));
    EXPECT_EQ(r.errors(), std::vector<std::u16string>{u"Not a Corvane File"});
    EXPECT_FALSE(r.grpread);
    // The analysis is untouched.
    EXPECT_EQ(r.nummeas(), 1);
    // readqzfp closes the file it refused; the analysis' own file is cleared with it.
    std::u16string path = dir.file("load.qzn");
    // This second attempt calls readqzfp directly on the analysis' own open file. A null readfp
    // afterwards matters because the file is already closed, and a pointer kept to it could be
    // closed or read again.
    r.openreadfp(path.c_str(), u"rb", 0x40);
    ASSERT_NE(r.readfp, nullptr);
    EXPECT_FALSE(r.readqzfp(r.readfp));
    EXPECT_EQ(r.readfp, nullptr);
}

TEST(AnalysisFile, ANewerTypeWarnsAndReadsAsTheCurrentOne) {
    recordinganalysis a;
    buildfixture(a);
    bytes b = savedbytes(a);
    // Replaces "54.0" with "55.5" and leaves the signature alone. The fraction is dropped, so both
    // the message and filetype show 55, and the rest is read in the layout of type 54.
    std::memcpy(&b[14], "55.5", 4);
    recordinganalysis r;
    scratchdir dir;
    ASSERT_TRUE(loadbytes(r, b, dir));
    EXPECT_EQ(r.errors(),
              std::vector<std::u16string>{
                  u"QZN file type 55 is greater than this version's type of 54.  May cause "
                  u"read errors"});
    EXPECT_EQ(r.filetype, 55);
    EXPECT_EQ(r.numalts(), 4);
}

// Types 1 to 7 have a layout of their own (oldanalysisfile_test.cpp).
TEST(AnalysisFile, TypesBelowOneAreRefused) {
    recordinganalysis a;
    buildfixture(a);
    bytes b = savedbytes(a);
    // Each text fills the same four bytes that held "54.0", so one buffer serves all rounds. They
    // cover zero, a negative number and text that is no number.
    const char* texts[] = {"0.0\0", "-3.\0", "abc\0"};
    scratchdir dir;
    for (const char* t : texts) {
        std::memcpy(&b[14], t, 4);
        recordinganalysis r;
        EXPECT_FALSE(loadbytes(r, b, dir)) << t;
        EXPECT_EQ(r.errors(), std::vector<std::u16string>{kIoError});
        // Unlike a wrong signature, which leaves the analysis as it was, a refused type starts it
        // over.
        expectfresh(r);
    }
}

// ---- a failed read ----

TEST(AnalysisFile, AFailedReadStartsOverWithTheSettingsItHad) {
    recordinganalysis a;
    buildfixture(a);
    bytes b = savedbytes(a);
    b.erase(b.end() - 40, b.end()); // ends inside the brainstorming items
    recordinganalysis r;
    buildfixture(r);
    // This word differs from what the file's own fixture holds, so finding it after the failure
    // shows that the reader's setting was kept and not one taken from the file.
    r.words[static_cast<int>(vocab::weight)] = u"Importance weight";
    r.brainstorm.flush();
    r.viewprefs->SetOwnsElements(true);
    delete r.viewprefs;
    // The pointer must be null after the delete, since the read starts with it and expectfresh
    // later requires it to be null.
    r.viewprefs = nullptr;
    scratchdir dir;
    EXPECT_FALSE(loadbytes(r, b, dir));
    EXPECT_EQ(r.errors(), std::vector<std::u16string>{kIoError});
    expectfresh(r);
    EXPECT_EQ(r.word(vocab::weight), u"Importance weight");
    EXPECT_EQ(r.word(vocab::alternative), u"Car");
    EXPECT_EQ(r.othertext, u"Draft");
    EXPECT_EQ(r.brainstorm.GetItemsInContainer(), 0);
    // The read stops partway, so these two must be emptied on the failure path as well, not only
    // when a read finishes.
    EXPECT_EQ(r.readingset, nullptr);
    EXPECT_EQ(r.measparents.GetItemsInContainer(), 0);
}

// ---- what the reader checks ----

namespace {

// A goal that is stored under the measure class id, as a damaged file might have it.
class measurelike : public goal {
public:
    using goal::goal;
    // The object keeps the content of a goal but answers with the measure's id. The stored
    // reference therefore has a valid index and the wrong class.
    std::uint16_t isA() const override { return cid::measure; }
};

// Saves the fixture after the damage and reads it back.
template <typename Damage> bool readdamaged(recordinganalysis& r, Damage damage) {
    // The damage is done to the model before the save, so the writer still produces well-formed
    // records around the bad value. The result goes into the caller's analysis, which can be
    // examined after this one is gone.
    recordinganalysis a;
    buildfixture(a);
    damage(a);
    bytes b = savedbytes(a);
    scratchdir dir;
    return loadbytes(r, b, dir);
}

} // namespace

// Damage without a sound repair (filerepair_test.cpp has what is repaired).
TEST(AnalysisFile, ReferencesThatNameNothingOrTheWrongKindAreRefused) {
    struct testcase {
        const char* what;
        void (*damage)(recordinganalysis&);
    };
    // These are static so that the lambdas can use them without a capture; a capturing lambda
    // would not convert to the function pointer in testcase. Indices 7 and 99 lie beyond the
    // fixture's 3 goals and 4 measures, while posing has the valid index 0, so that only its class
    // is wrong.
    static goal stranger(7, nullptr, nullptr);
    static measure strayed(99, nullptr, nullptr);
    static measurelike posing(0, nullptr, nullptr);
    const testcase cases[] = {
        {"measure parent out of range", [](recordinganalysis& a) { a.m(1)->parent = &stranger; }},
        {"goal parent out of range", [](recordinganalysis& a) { a.g(2)->parent = &stranger; }},
        {"cyclic parents",
         [](recordinganalysis& a) {
             // Both parents are goals that exist, so a range check on each would pass. Only
             // following the chain from 1 to 2 and back to 1 reveals the loop.
             a.g(1)->parent = a.g(2);
             a.g(2)->parent = a.g(1);
         }},
        {"a goal its own parent", [](recordinganalysis& a) { a.g(1)->parent = a.g(1); }},
        {"member out of range", [](recordinganalysis& a) { a.g(1)->members.Add(&strayed); }},
        {"tradeoff goal of the measure class",
         [](recordinganalysis& a) { a.tset(0)->settrades.tr(0)->tgoal = &posing; }},
        {"tradeoff member out of range",
         [](recordinganalysis& a) { a.tset(0)->settrades.tr(0)->mem2 = &strayed; }},
        {"group level of no alternative",
         [](recordinganalysis& a) {
             // The level is made and added with a real alternative, and only then loses it, so the
             // file holds a group level that refers to none.
             level* l = makelevel(a.m(0), a.a(0));
             a.tset(0)->grplevs.add(l);
             l->alt = nullptr;
         }},
    };
    for (const testcase& c : cases) {
        recordinganalysis r;
        EXPECT_FALSE(readdamaged(r, c.damage)) << c.what;
        EXPECT_EQ(r.errors(), std::vector<std::u16string>{kIoError}) << c.what;
        expectfresh(r);
    }
}

TEST(AnalysisFile, SettingsOutOfRangeTakeTheirDefaults) {
    recordinganalysis r;
    ASSERT_TRUE(readdamaged(r, [](recordinganalysis& a) {
        a.simruns = 0;
        a.backupmins = 0;
        a.tset(1)->sufkind = 9;
    }));
    EXPECT_EQ(r.simruns, 100);
    EXPECT_EQ(r.backupmins, 5);
    recordinganalysis n;
    // The first round tried zero for both settings. This one takes a negative count and a value
    // above the range for backupmins, and expects the same defaults of 100 and 5.
    ASSERT_TRUE(readdamaged(n, [](recordinganalysis& a) {
        a.simruns = -4;
        a.backupmins = 61;
        a.tset(1)->sufkind = -1;
    }));
    EXPECT_EQ(n.simruns, 100);
    EXPECT_EQ(n.backupmins, 5);
    EXPECT_EQ(n.tset(1)->sufkind, 0);
}

TEST(AnalysisFile, AScenarioNamingNothingTakesItsDefaults) {
    static measure strayed(99, nullptr, nullptr);
    static tradeset strayset(5, nullptr);
    recordinganalysis r;
    ASSERT_TRUE(readdamaged(r, [](recordinganalysis& a) {
        // Making the second set current tells the possible defaults apart: the scenario must fall
        // back to the current set, tset(1), and not simply to the first. The benefit member falls
        // back to the first goal.
        a.setcurtrades(1, false);
        a.scen(0)->prefSet = &strayset;
        a.scen(0)->benefitMember = &strayed;
    }));
    EXPECT_EQ(r.scen(0)->benefitMember, r.g(0));
    EXPECT_EQ(r.scen(0)->prefSet, r.tset(1));
    checkinvariants(r);
}

TEST(AnalysisFile, IndicesBecomePositionsAndSurplusLevelsAreDropped) {
    recordinganalysis r;
    ASSERT_TRUE(readdamaged(r, [](recordinganalysis& a) {
        // The alternative at position 2 is stored with index 17, and the reader must number it by
        // its position again. The two added levels are second ones for pairs that already have a
        // level; finding them is left to checkinvariants.
        a.a(2)->index = 17;
        a.a(1)->levels.Add(makelevel(a.m(0), a.a(1)));
        a.m(0)->categories.c(0)->levels.Add(makelevel(a.m(0)->categories.c(0), a.a(0)));
    }));
    EXPECT_EQ(r.a(2)->index, 2);
    checkinvariants(r);
}

TEST(AnalysisFile, AStoredCurrentSetOutOfRangeIsTheFirst) {
    recordinganalysis a;
    buildfixture(a);
    a.setcurtrades(1, false);
    bytes b = savedbytes(a);
    // The current set's index follows the analysis comments.
    rec comments;
    comments.str(a.comments);
    // The comments are encoded the way the file stores them and searched for, so the test needs no
    // fixed offset. The byte right after the match is the start of the set's index.
    auto at = std::search(b.begin(), b.end(), comments.b.begin(), comments.b.end());
    ASSERT_NE(at, b.end());
    std::size_t index = static_cast<std::size_t>(at - b.begin()) + comments.b.size();
    // Confirms that the byte found really is the stored index, 1. If the layout changes, the test
    // stops here instead of damaging some other field. The 7 written next is beyond the fixture's
    // two sets.
    ASSERT_EQ(b[index], 1);
    b[index] = 7;
    recordinganalysis r;
    scratchdir dir;
    ASSERT_TRUE(loadbytes(r, b, dir));
    EXPECT_EQ(r.cursetidx, 0);
    EXPECT_EQ(r.curtrades(), r.tset(0));
}

TEST(AnalysisFile, FgetstrReadsWideTextsWithinTheBuffer) {
    std::FILE* f = std::tmpfile();
    // Each character is written as two bytes. Two zero bytes then end the text, and the 'x' after
    // them marks where reading should resume.
    for (char16_t c : std::u16string(u"Portfolio"))
        std::fwrite(&c, 2, 1, f);
    std::fputc(0, f);
    std::fputc(0, f);
    std::fputc('x', f);
    std::rewind(f);
    // Room for five units means four characters and the terminator, so "Portfolio" comes back as
    // "Port".
    char16_t buffer[5];
    EXPECT_EQ(std::u16string(analysis::fgetstr(buffer, 5, f)), u"Port");
    EXPECT_EQ(std::fgetc(f), 'x'); // the rest of the text was read past
    // The 'x' was the last byte, so nothing is left to read, and reaching the end of the file must
    // throw instead of giving back an empty text.
    EXPECT_THROW(analysis::fgetstr(buffer, 5, f), qzioerror);
    std::fclose(f);
}

// ---- failures while saving ----

TEST(AnalysisFile, AFullDeviceIsReportedNotSaved) {
    recordinganalysis a;
    buildfixture(a);
    // This device can be opened for writing, but writes to it fail as on a full disk. As stdio
    // buffers output, the failure may appear only at a flush, which has to happen before saveqz
    // reports its result.
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    EXPECT_FALSE(a.saveqz(full));
    // The overload that takes an open stream leaves closing it to the caller. It has no path to
    // name either, so its message has none.
    std::fclose(full);
    EXPECT_EQ(a.errors(), std::vector<std::u16string>{u"Couldn't write file: the disk is full"});
}

TEST(AnalysisFile, AFolderThatCannotTakeTheFileIsReported) {
    recordinganalysis a;
    buildfixture(a);
    scratchdir dir;
    std::u16string path = dir.file("missing/cars.qzn");
    EXPECT_FALSE(a.saveqz(path.c_str()));
    EXPECT_EQ(a.errors(), std::vector<std::u16string>{u"Couldn't open " + path +
                                                      u": the folder does not exist"});
}

TEST(AnalysisFile, AReadOnlyFolderLeavesThePreviousFile) {
    // The superuser can write to the folder whatever its mode, so the save would succeed and there
    // would be nothing to test.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    recordinganalysis a;
    buildfixture(a);
    scratchdir dir;
    std::u16string path = dir.file("cars.qzn");
    spit(path, bytes{'o', 'l', 'd'});
    // Without write permission on the folder no new file can be created in it, although the old
    // file itself could still be opened for writing. The save fails before it touches that file.
    ASSERT_EQ(::chmod(dir.path.c_str(), 0555), 0);
    EXPECT_FALSE(a.saveqz(path.c_str()));
    ::chmod(dir.path.c_str(), 0755);
    // The extra parentheses keep the commas inside the braces from being taken as separators
    // between macro arguments.
    EXPECT_EQ(slurp(path), (bytes{'o', 'l', 'd'}));
    EXPECT_EQ(a.errors(),
              std::vector<std::u16string>{u"Couldn't open " + path + u": permission was denied"});
}

// A file-size limit makes the system refuse writes past it as a full disk does, also for the
// superuser.
TEST(AnalysisFile, AFullFileSystemLeavesThePreviousFile) {
    recordinganalysis a;
    buildfixture(a);
    scratchdir dir;
    std::u16string path = dir.file("cars.qzn");
    bytes old(600, 'o');
    spit(path, old);
    {
        // The limit lasts only for this block, so the checks after it run without it. At 1000
        // bytes it lies above the 600 of the old file but below what the fixture needs.
        const testsupport::FileSizeLimit limit(1000);
        // If the limit could not be set, the save would succeed for a reason unrelated to the code
        // under test, so the test stops here.
        ASSERT_TRUE(limit.active());
        EXPECT_FALSE(a.saveqz(path.c_str()));
    }
    EXPECT_EQ(a.errors(),
              std::vector<std::u16string>{u"Couldn't write " + path +
                                          u": the file would be larger than the system allows"});
    EXPECT_EQ(slurp(path), old);
    EXPECT_EQ(entriesin(dir), 1); // the temporary file is gone
}

namespace {

// Settings whose record spoils the file's stream without any error number, as a device or a
// library may: the failure carries no reason of its own.
class spoilingsettings : public mavgrpinput {
public:
    void write(analysis* a) override {
        mavgrpinput::write(a);
        // The failed read would set errno. Putting the old value back leaves the stream's error
        // indicator as the only sign of failure, so the save must check the stream itself.
        const int before = errno;
        std::fgetc(a->writestream.file); // reading a stream opened for writing marks it failed
        errno = before;
    }
};

} // namespace

// Making a new file leaves error numbers behind from the checks before it (the file did not
// exist yet); a later failure must not take them for its reason.
TEST(AnalysisFile, AWriteThatFailsWithoutAReasonShowsNone) {
    recordinganalysis a;
    buildfixture(a);
    // The settings record is written only to group files. Without this line
    // spoilingsettings::write would not run and the save would succeed.
    a.tset(1)->grpkind = 1;
    delete a.grpsettings;
    a.grpsettings = new spoilingsettings();
    scratchdir dir;
    std::u16string path = dir.file("cars.qzn");
    EXPECT_FALSE(a.saveqz(path.c_str()));
    // The message ends with the path. A colon and a reason after it would mean that a stale error
    // number had been used.
    EXPECT_EQ(a.errors(), std::vector<std::u16string>{u"Couldn't write " + path});
    // Neither the target nor a temporary file may remain, as there was no earlier file to keep.
    EXPECT_EQ(entriesin(dir), 0);
}

// ---- damaged files ----

namespace {

// Reads the bytes through readqzfp from memory.
bool loadmemory(recordinganalysis& a, const bytes& b) {
    // fmemopen takes a buffer that is not const, and the stream reads straight from it, so the
    // copy has to live until the file is closed.
    bytes copy = b;
    copy.push_back(0); // a memory file needs room for at least one byte
    // Some libraries refuse a length of zero, so an empty input is opened with the one padding
    // byte, which the next line then reads away.
    std::FILE* f = ::fmemopen(copy.data(), b.size() == 0 ? 1 : b.size(), "rb");
    if (b.empty()) std::fgetc(f); // an empty file: at its end from the start
    bool ok = a.readqzfp(f);
    // readqzfp closes a file that is not an analysis file itself.
    std::vector<std::u16string> said = a.errors();
    // The last message decides who closes the file; a second fclose on the same stream would be
    // undefined. This relies on a log that holds only messages from this read, so a caller that
    // reuses an analysis must clear the log first.
    if (said.empty() || said.back() != u"Not a Corvane File") std::fclose(f);
    return ok;
}

// A small file that still holds every kind of record.
bytes smallfile() {
    recordinganalysis a;
    buildfixture(a);
    return savedbytes(a);
}

// A read that succeeded must leave a model the library can compute with and save again.
void expectusable(recordinganalysis& r, const char* what, std::size_t where) {
    // Adds the kind of damage and its position to any failure reported below, also from inside the
    // helpers, which do not know them.
    SCOPED_TRACE(testing::Message() << what << " at " << where);
    checkinvariants(r);
    // Recalculating, ranking and saving make the library follow the references in the model, so a
    // bad one that the invariants overlooked can still come to light.
    r.recalctrades();
    rankings(r);
    std::FILE* f = std::tmpfile();
    EXPECT_TRUE(r.saveqz(f));
    std::fclose(f);
}

} // namespace

TEST(AnalysisFile, AFileCutAnywhereIsRefusedCleanly) {
    bytes whole = smallfile();
    recordinganalysis r;
    r.initqz(true);
    // Runs from the empty file to one byte short of the whole. The full length is left out because
    // that file would load.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        // The same analysis serves all rounds, so the log is emptied each time. Otherwise the
        // count of one message would fail in the second round, and loadmemory would judge by an
        // old message.
        r.clearlog();
        ASSERT_FALSE(loadmemory(r, bytes(whole.begin(), whole.begin() + static_cast<long>(n))))
            << n;
        ASSERT_EQ(r.errors().size(), 1u) << n;
        // The signature is recognised once its first 13 bytes, "KVTPREFERENCE", are there. A cut
        // at 12 is therefore not an analysis file, while a cut at 13 is one that ends too early.
        EXPECT_EQ(r.errors()[0], n >= 13 ? kIoError : u"Not a Corvane File") << n;
        expectfresh(r);
    }
}

TEST(AnalysisFile, FlippedBytesGiveARefusalOrAUsableModel) {
    bytes whole = smallfile();
    // A fixed seed repeats the same damage on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 rng(20240611);
    // Positions start at 20 to spare the header, whose damage has tests of its own. Both ends of
    // the range are included, hence size minus one.
    std::uniform_int_distribution<std::size_t> where(20, whole.size() - 1);
    std::uniform_int_distribution<int> value(0, 255);
    int loaded = 0;
    for (int round = 0; round < 1500; ++round) {
        bytes damaged = whole;
        std::size_t first = where(rng);
        // Rounds 0, 1 and 2 damage one, two and three bytes, and then the pattern repeats, giving
        // 500 rounds of each. A position may be drawn twice, and a new value may equal the old
        // one.
        int flips = 1 + round % 3;
        for (int k = 0; k < flips; ++k)
            damaged[k == 0 ? first : where(rng)] = static_cast<std::uint8_t>(value(rng));
        // A new analysis in each round keeps one round's outcome from affecting the next.
        recordinganalysis r;
        if (loadmemory(r, damaged)) {
            ++loaded;
            expectusable(r, "flip", first);
        } else {
            expectfresh(r);
        }
        // Stops at the first failing round, so the output shows one case and not hundreds like it.
        if (HasFailure()) break;
    }
    // Most single flips land in texts and numbers, which read as other texts and numbers.
    EXPECT_GT(loaded, 100);
}
