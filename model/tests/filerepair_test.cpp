// Repairing damaged analysis files: each kind of damage the writer can be made to store loads
// with its repair named, computes as the intact file where the repair restores it, and saves a
// file that reads back unrepaired; damage with no sound repair is refused.
#include "model/core/filerepair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/tests/filefixture.h"
#include "model/tests/invariants.h"

namespace {


// The fixture's members: goals 0 Overall, 1 Cost, 2 Quality; measures 0 Price (Overall),
// 1 Running cost (Cost), 2 Comfort and 3 Safety (Quality). Set 0 gives Cost a MUF of its own.
using damage = std::function<void(analysis&)>;

// Saves the fixture after the damage: the writer stores the damaged model record by record.
bytes damagedfile(const damage& d) {
    // A fresh fixture is built on each call, so one row's damage can't reach the next. The damage
    // is done to the model in memory and then stored by the ordinary writer, so a row needs no
    // knowledge of the byte layout.
    recordinganalysis a;
    buildfixture(a);
    d(a);
    return savedbytes(a);
}

// The utility of every alternative on the overall goal under every set, weights recomputed.
std::vector<double> utilities(analysis& a) {
    // Recomputing first puts the intact and the repaired analysis on the same footing: a weight
    // the reader filled in with a stand-by value, such as the 0 given to an added member, is
    // replaced before the utilities are compared.
    a.recalctrades();
    std::vector<double> out;
    // Sets run outermost, so with the fixture's four alternatives value 5 belongs to set 1 and
    // alternative 1, the Estate. That is the index a failed comparison prints.
    for (int s = 0; s < a.numtradesets(); ++s)
        for (int j = 0; j < a.numalts(); ++j)
            out.push_back(a.g(0)->u(a.a(j), a.tset(s), nullptr));
    return out;
}

// Each text ends in a newline, the last one too, so an empty list gives an empty string and a
// single repair gives its text plus one newline. The expected side has to add that last newline
// itself.
std::string joined(const std::vector<std::u16string>& texts) {
    std::string out;
    for (const std::u16string& t : texts)
        out += base::toUtf8(t) + "\n";
    return out;
}

// Ownership is switched off while the object is out of the array, so that erase takes it out
// without destroying it, and is then put back as it was. The target position counts in the
// shortened array: moving 0 to 2 in a list of four gives the old elements 1, 2, 0, 3.
void moveto(qzarray& arr, int from, int to) {
    Obj* o = arr.getobj(from);
    bool owns = arr.GetOwnsElements();
    arr.SetOwnsElements(false);
    arr.erase(from);
    arr.AddAt(o, static_cast<unsigned>(to));
    arr.SetOwnsElements(owns);
}

// The set keeps this MUF, so a row that wants a second one for the goal adds a dup of it and not
// the same pointer again.
muf* costmuf(analysis& a) {
    return a.g(1)->muffor(a.tset(0));
}

// One row of the table: a damage, the exact report expected for it, and whether the lost data can
// be worked out again from the rest of the file.
struct repairable {
    const char* what;
    damage hurt;
    const char16_t* repair; // the repairs the reader names, one a line
    // False where the file no longer holds what was lost, such as a level or the shape of a SUF:
    // the repair then only makes the model whole, and its utilities are not compared.
    bool restores;          // the repaired model computes what the intact one does
};

// The first row is also used alone by a later test, which counts on it giving exactly one repair.
// Counts in the texts follow from the fixture: 3 MUF flags for three goals, 4 measure flags for
// four measures, and 4 weights in the overall MUF for Price, Cost, Comfort and Safety, since
// Quality has no MUF and its measures stand there directly.
const repairable kRepairable[] = {
    // The hierarchy.
    {"a member missing from its goal's list", [](analysis& a) { a.g(2)->members.Detach(a.m(2)); },
     u"Goal \"Quality\": members rebuilt from their parents", true},
    {"a member listed under another goal", [](analysis& a) { a.g(1)->members.Add(a.m(3)); },
     u"Goal \"Cost\": members rebuilt from their parents", true},
    {"a member listed twice", [](analysis& a) { a.g(0)->members.Add(a.g(1)); },
     u"Goal \"OVERALL\": members rebuilt from their parents", true},
    {"the overall goal listed as a member", [](analysis& a) { a.g(2)->members.Add(a.g(0)); },
     u"Goal \"Quality\": members rebuilt from their parents", true},
    {"the member list short", [](analysis& a) { a.members.Detach(0); },
     u"The list of goals and measures was rebuilt", true},
    {"the member list repeating a member", [](analysis& a) { a.members.Add(a.m(1)); },
     u"The list of goals and measures was rebuilt", true},
    // Levels.
    {"an alternative without its last level", [](analysis& a) { a.a(3)->levels.erase(3); },
     u"Alternative \"Saloon\": 1 missing level added", false},
    {"a category without its last level",
     [](analysis& a) { a.m(0)->categories.c(1)->levels.erase(3); },
     u"Category \"Extras\" of measure \"Price\": 1 missing level added", false},
    // Flags and category values.
    {"the MUF flags lost", [](analysis& a) { a.tset(0)->mufflags.Flush(); },
     u"Preference set \"NEW PREF. SET\": 3 missing MUF flags added", true},
    {"a surplus MUF flag", [](analysis& a) { a.tset(0)->mufflags.add(1); },
     u"Preference set \"NEW PREF. SET\": 1 surplus MUF flag dropped", true},
    {"the overall goal's flag clear", [](analysis& a) { a.tset(0)->mufflags.set(0, 0); },
     u"Preference set \"NEW PREF. SET\": the overall goal's MUF flag set", true},
    {"the measure flags lost", [](analysis& a) { a.tset(1)->measflags.Flush(); },
     u"Preference set \"Second opinion\": 4 missing measure flags added", true},
    {"a category value missing", [](analysis& a) { a.tset(0)->catvals.nv(0)->erase(1); },
     u"Preference set \"NEW PREF. SET\": 1 missing category value added on measure \"Price\"",
     true},
    {"a row of category values missing", [](analysis& a) { a.tset(0)->catvals.erase(3); },
     u"Preference set \"NEW PREF. SET\": 1 missing category value row added", true},
    // SUFs.
    {"SUFs out of order", [](analysis& a) { moveto(a.tset(0)->sufs, 0, 2); },
     u"Preference set \"NEW PREF. SET\": SUFs put in measure order", true},
    {"a SUF missing", [](analysis& a) { a.tset(1)->sufs.erase(2); },
     u"Preference set \"Second opinion\": SUF made for measure \"Comfort\"", false},
    {"a SUF of another measure", [](analysis& a) { a.tset(0)->sufs.s(0)->meas = a.m(3); },
     u"Preference set \"NEW PREF. SET\": second SUF of measure \"Safety\" dropped\n"
     u"Preference set \"NEW PREF. SET\": SUF made for measure \"Price\"",
     false},
    // MUFs.
    {"the overall goal's MUF not first", [](analysis& a) { moveto(a.tset(0)->mufs, 0, 1); },
     u"Preference set \"NEW PREF. SET\": the overall goal's MUF put first", true},
    {"two MUFs of one goal", [](analysis& a) { a.tset(0)->mufs.Add(costmuf(a)->dup()); },
     u"Preference set \"NEW PREF. SET\": second MUF of goal \"Cost\" dropped", true},
    {"a flagged goal's MUF missing where its goal stands",
     [](analysis& a) { a.tset(0)->mufs.Remove(costmuf(a)); },
     u"Preference set \"NEW PREF. SET\": MUF made for goal \"Cost\"", false},
    {"a flag without a MUF where the goal's members stand",
     [](analysis& a) { a.tset(1)->mufflags.set(1, 2); },
     u"Preference set \"Second opinion\": MUF flag of goal \"Quality\" cleared: the goal has no "
     u"MUF",
     true},
    {"the overall goal's MUF missing", [](analysis& a) { a.tset(1)->mufs.erase(0); },
     u"Preference set \"Second opinion\": MUF made for goal \"OVERALL\"", false},
    {"MUF weights missing", [](analysis& a) { a.tset(0)->mufs.mu(0)->weights.Flush(); },
     u"Preference set \"NEW PREF. SET\", MUF of goal \"OVERALL\": 4 missing weights added", true},
    {"a surplus MUF weight", [](analysis& a) { costmuf(a)->weights.add(0.5); },
     u"Preference set \"NEW PREF. SET\", MUF of goal \"Cost\": 1 surplus weight dropped", true},
    {"a MUF member missing",
     [](analysis& a) {
         // Weights and members run in parallel, so both entries go and the remaining pairs still
         // match. The weight must go first, because its position is looked up through the member.
         muf* m = a.tset(0)->mufs.mu(0);
         m->weights.Detach(m->position(a.m(0)));
         m->members.Detach(a.m(0));
     },
     u"Preference set \"NEW PREF. SET\", MUF of goal \"OVERALL\": member \"Price\" added with "
     u"weight 0",
     true},
    {"a MUF member outside its goal",
     [](analysis& a) {
         // Safety belongs to Quality, so it has no place in Cost's MUF. It gets a weight of its
         // own to keep the two lists equally long; otherwise a missing weight would be damage as
         // well.
         costmuf(a)->members.Add(a.m(3));
         costmuf(a)->weights.add(0.1);
     },
     u"Preference set \"NEW PREF. SET\", MUF of goal \"Cost\": member \"Safety\" dropped", true},
    {"a MUF member repeated",
     [](analysis& a) {
         // Price, the first member, is added again at the end with a different weight. Dropping
         // the later pair leaves the original one in place.
         muf* m = a.tset(1)->mufs.mu(0);
         m->members.Add(m->members.mem(0));
         m->weights.add(0.9);
     },
     u"Preference set \"Second opinion\", MUF of goal \"OVERALL\": repeated member \"Price\" "
     u"dropped",
     true},
};

} // namespace

// This is the baseline for the table: if the reader reported anything on an undamaged file, that
// text would turn up in the rows' reports too.
TEST(FileRepair, AnIntactFileNeedsNoRepair) {
    recordinganalysis a;
    buildfixture(a);
    scratchdir dir;
    recordinganalysis r;
    ASSERT_TRUE(loadbytes(r, savedbytes(a), dir));
    EXPECT_EQ(joined(r.lastreadrepairs()), "");
}

// Each row goes through damage, save, read, check, save and read again. The second read shows that
// a repair is complete, since anything left half mended would be reported once more.
TEST(FileRepair, EachDamageLoadsWithItsRepairAndSavesTheRepairedForm) {
    recordinganalysis intact;
    buildfixture(intact);
    std::vector<double> expected = utilities(intact);
    scratchdir dir;
    for (const repairable& c : kRepairable) {
        SCOPED_TRACE(c.what);
        recordinganalysis r;
        ASSERT_TRUE(loadbytes(r, damagedfile(c.hurt), dir));
        // A repaired file is a successful read, so the repairs are found in their own list and not
        // among the errors.
        EXPECT_TRUE(r.errors().empty());
        EXPECT_EQ(joined(r.lastreadrepairs()), base::toUtf8(c.repair) + "\n");
        checkinvariants(r);
        // The repairs alone don't mark the analysis as changed.
        EXPECT_FALSE(r.modified);
        // Computed for every row, also where the values are not compared, so that a model with
        // made-up levels or SUFs is still run through the weights and utilities.
        std::vector<double> got = utilities(r);
        if (c.restores) {
            // The sizes must agree before the loop indexes both lists, hence an assertion that
            // ends the test.
            ASSERT_EQ(got.size(), expected.size());
            for (std::size_t k = 0; k < got.size(); ++k)
                EXPECT_NEAR(got[k], expected[k], 1e-12) << k;
        }
        // The repaired form is what the next save writes: it reads as stored.
        bytes repaired = savedbytes(r);
        // The repaired bytes were saved after the weights were recomputed, so they hold the
        // recomputed model. Reading them must give no repairs, and saving that result must give
        // the same bytes again.
        recordinganalysis again;
        ASSERT_TRUE(loadbytes(again, repaired, dir));
        EXPECT_EQ(joined(again.lastreadrepairs()), "");
        EXPECT_EQ(savedbytes(again), repaired);
    }
}

// A read starts from no repairs: a refused read after a repaired one names none.
TEST(FileRepair, EveryReadStartsWithoutRepairs) {
    // The same analysis takes all four reads, because the point is what one read leaves behind for
    // the next.
    scratchdir dir;
    recordinganalysis r;
    ASSERT_TRUE(loadbytes(r, damagedfile(kRepairable[0].hurt), dir));
    ASSERT_EQ(r.lastreadrepairs().size(), 1u);
    // Three bytes are refused as an analysis file. The list still held one repair from the read
    // before, so finding it empty shows that it was cleared.
    EXPECT_FALSE(loadbytes(r, bytes{'K', 'V', 'T'}, dir));
    EXPECT_TRUE(r.lastreadrepairs().empty());
    ASSERT_TRUE(loadbytes(r, damagedfile(kRepairable[0].hurt), dir));
    // Cost becomes its own parent, so its chain of parents never reaches the overall goal. Member
    // lists are rebuilt from the parents, which leaves nothing to rebuild from here, and the file
    // is refused. The repaired read just before fills the list again, so that this refusal has
    // something to clear.
    EXPECT_FALSE(loadbytes(r, damagedfile([](analysis& a) { a.g(1)->parent = a.g(1); }), dir));
    // The log is not emptied between reads, so only its latest message is looked at.
    EXPECT_EQ(r.errors().back(), kIoError);
    EXPECT_TRUE(r.lastreadrepairs().empty());
}
