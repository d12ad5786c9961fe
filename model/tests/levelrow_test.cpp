// An alternative's levels kept compactly: whatever form a level is kept in, the file, the
// values, the texts and the utilities are those of the level objects.
#include "model/core/levelrow.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/format.h"
#include "model/core/classids.h"
#include "model/core/lprob.h"
#include "model/core/problevel.h"
#include "model/core/strvect.h"
#include "model/prefs/altutilities.h"
#include "model/prefs/suf.h"
#include "model/tests/filefixture.h"

namespace {

// Every cell of every alternative as a level object.
void materializeall(analysis& a) {
    // The pointer l(i) returns is dropped on purpose. Asking for a level is what turns a compact
    // cell into an object, and the row keeps that object from then on.
    for (int j = 0; j < a.numalts(); ++j)
        for (int i = 0; i < a.a(j)->levels.GetItemsInContainer(); ++i)
            a.a(j)->levels.l(i);
}

// Counts the cells kept as objects. stored() answers null for a compact cell and creates nothing,
// whereas l() would turn each cell it visits into an object and spoil the count.
int objects(analysis& a) {
    int n = 0;
    for (int j = 0; j < a.numalts(); ++j)
        for (int i = 0; i < a.a(j)->levels.GetItemsInContainer(); ++i)
            n += a.a(j)->levels.stored(i) != nullptr;
    return n;
}

// The file fixture with two uncertain levels, a level no measure's list holds and a plain level
// with a comment that was never entered.
void buildmixed(analysis& a) {
    buildfixture(a);
    measure* safety = a.m(3);
    measure* comfort = a.m(2);
    // The row holds the very object given to setlevel, so the norm is not deleted here. Its stddev
    // is set while the local pointer is at hand.
    norm* n = makenorm(safety, a.a(3));
    n->stddev = 0.5;
    a.a(3)->setlevel(safety, n);
    a.a(2)->setlevel(comfort, makelprob(comfort, a.a(2), u"High"));
    // "Rough" is not in the measure's list, so no label position can stand for it. The row has to
    // keep the text itself through saving and loading.
    a.a(0)->setlevel(comfort, makelabellevel(comfort, a.a(0), u"Rough"));
    a.a(3)->levels.setcomments(safety->index, u"unused");
    a.a(0)->levels.setcomments(a.m(1)->index, u"quoted");
}

} // namespace

// The bytes of the built analysis are the yardstick for two analyses loaded from them: one saved
// with its cells as loaded, one saved after every cell has been made an object. A difference in
// either would mean the form of a level leaks into the file.
TEST(LevelRow, CompactAndObjectLevelsWriteTheSameFile) {
    recordinganalysis a;
    buildmixed(a);
    bytes asbuilt = savedbytes(a);
    scratchdir dir;
    // Read back, only the uncertain levels are objects; the file is the same. (Saving hands
    // the view preferences over, so each analysis is saved once.)
    recordinganalysis compact;
    ASSERT_TRUE(loadbytes(compact, asbuilt, dir));
    // The two objects are the norm and the label distribution. The "Rough" level and the commented
    // levels without uncertainty come back compact, although they hold more than a number.
    EXPECT_EQ(objects(compact), 2);
    EXPECT_EQ(savedbytes(compact), asbuilt);
    recordinganalysis made;
    ASSERT_TRUE(loadbytes(made, asbuilt, dir));
    materializeall(made);
    EXPECT_EQ(objects(made), made.numalts() * made.nummeas());
    EXPECT_EQ(savedbytes(made), asbuilt);
}

// Both snapshots come from the same loaded analysis, with materializeall between them, so a
// difference can only come from the form. The compact snapshot and the utilities must be taken
// first, since nothing here turns objects back into compact cells.
TEST(LevelRow, ValuesTextsAndUtilitiesDoNotDependOnTheForm) {
    recordinganalysis a;
    buildmixed(a);
    scratchdir dir;
    recordinganalysis b;
    ASSERT_TRUE(loadbytes(b, savedbytes(a), dir));
    struct cell {
        double value;
        std::u16string text, comments;
        bool entered;
        std::uint16_t id;
    };
    // Reads each cell through the alternative and the row by measure or position. Using l(i) here
    // would create the objects before the compact values had been read.
    auto cells = [&b] {
        std::vector<cell> out;
        for (int j = 0; j < b.numalts(); ++j)
            for (int i = 0; i < b.nummeas(); ++i) {
                alter* x = b.a(j);
                out.push_back({x->getlev(b.m(i)), take(x->strlev(b.m(i))),
                               x->levels.comments(i), x->levels.entered(i),
                               x->levels.classid(i)});
            }
        return out;
    };
    std::vector<cell> compact = cells();
    std::vector<double> before = altutilities(&b, b.g(0));
    materializeall(b);
    std::vector<cell> made = cells();
    // An assertion that stops the test, because the loop below indexes both vectors by the size of
    // one.
    ASSERT_EQ(made.size(), compact.size());
    for (std::size_t k = 0; k < made.size(); ++k) {
        EXPECT_EQ(made[k].value, compact[k].value) << k;
        EXPECT_EQ(made[k].text, compact[k].text) << k;
        EXPECT_EQ(made[k].comments, compact[k].comments) << k;
        EXPECT_EQ(made[k].entered, compact[k].entered) << k;
        EXPECT_EQ(made[k].id, compact[k].id) << k;
    }
    // The utilities are compared exactly, without a tolerance: both forms must feed the same
    // numbers into the same sums.
    EXPECT_EQ(altutilities(&b, b.g(0)), before);
    // The comparison above would also pass if both forms had lost these texts, so they are checked
    // against fixed values too.
    EXPECT_EQ(take(b.a(0)->strlev(b.m(2))), u"Rough");
    EXPECT_EQ(b.a(0)->levels.comments(1), u"quoted");
    EXPECT_EQ(b.a(3)->levels.comments(3), u"unused");
}

// Once a cell has an object, that object is the only holder of its value and comment. Writes
// through the level must show in the row, and writes through the alternative must reach the level,
// so a pointer from getlevel stays usable across setlev.
TEST(LevelRow, ALevelAskedForStaysTheCellsLevel) {
    recordinganalysis a;
    a.initqz(true);
    measure* m = a.m(0);
    alter* x = a.a(0);
    x->setlev(m, 3.0);
    // Setting a plain number leaves the cell compact; it is getlevel below that makes the object,
    // filled from the cell and tied to its measure and alternative.
    EXPECT_EQ(x->levels.stored(0), nullptr);
    level* l = x->getlevel(m);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(x->getlevel(m), l);
    EXPECT_EQ(x->levels.stored(0), l);
    EXPECT_EQ(l->owner, m);
    EXPECT_EQ(l->alt, x);
    EXPECT_TRUE(l->entered);
    EXPECT_EQ(l->cv(), 3.0);
    l->setcomments(u"checked");
    // Changes the number directly, without calling the row or the alternative. getlev sees 5 only
    // if it reads the object rather than a number kept beside it.
    l->value->set(5.0);
    EXPECT_EQ(x->getlev(m), 5.0);
    EXPECT_EQ(x->levels.comments(0), u"checked");
    x->setlev(m, 6.0);
    EXPECT_EQ(l->cv(), 6.0);
}

TEST(LevelRow, CommentsAndLevelsMoveWithTheirMeasures) {
    recordinganalysis a;
    a.initqz(true);
    // Starts at 1 because initqz has already made measure 0. The four cells then hold 1, 2, 3 and
    // 4, so each value tells which measure a cell came from.
    for (int i = 1; i < 4; ++i)
        newmeasure(a, a.g(0));
    alter* x = a.a(0);
    for (int i = 0; i < 4; ++i)
        x->setlev(a.m(i), i + 1.0);
    x->levels.setcomments(0, u"first");
    x->levels.setcomments(3, u"last");
    norm* n = makenorm(a.m(2), x);
    x->setlevel(a.m(2), n);
    EXPECT_EQ(x->levels.uncertain(), 1);
    // Taken before the deletion, which moves this measure from position 3 to 2. Looking its level
    // up by pointer afterwards shows that the measure's index and the row shifted together.
    measure* last = a.m(3);
    ASSERT_TRUE(a.delmeas(a.m(1), false));
    ASSERT_EQ(x->levels.GetItemsInContainer(), 3);
    EXPECT_EQ(x->levels.comments(0), u"first");
    EXPECT_EQ(x->levels.comments(1), u"");
    EXPECT_EQ(x->levels.comments(2), u"last");
    EXPECT_EQ(x->levels.stored(1), n);
    EXPECT_EQ(x->getlev(last), 4.0);
    // Erases a cell of the row alone, while the measures stay as they are. Row and measures no
    // longer match in number, so from here on cells are read by position and not by measure.
    x->levels.erase(1);
    EXPECT_EQ(x->levels.uncertain(), 0);
    EXPECT_EQ(x->levels.comments(1), u"last");
    EXPECT_EQ(x->levels.value(1), 4.0);
    x->levels.setcomments(1, u"");
    EXPECT_EQ(x->levels.comments(1), u"");
    EXPECT_EQ(x->levels.value(1), 4.0);
}

// A cell moved within the row takes its number, comment and level object along, the cells
// between shifting by one; moving it back restores the row.
TEST(LevelRow, AMovedCellTakesItsCommentAndObjectAlong) {
    recordinganalysis a;
    a.initqz(true);
    for (int i = 1; i < 5; ++i)
        newmeasure(a, a.g(0));
    alter* x = a.a(0);
    for (int i = 0; i < 5; ++i)
        x->setlev(a.m(i), i + 1.0);
    x->levels.setcomments(0, u"first");
    x->levels.setcomments(3, u"fourth");
    x->levels.setcomments(4, u"fifth");
    norm* n = makenorm(a.m(2), x);
    x->setlevel(a.m(2), n);
    // Describes the row as texts. The uncertain cell is recognised by its pointer, which shows
    // that the object itself moved and not a copy; a plain cell shows its number and comment, so
    // the second one, without a comment, reads "2 " with a trailing space.
    auto row = [&] {
        std::vector<std::u16string> cells;
        for (int i = 0; i < x->levels.GetItemsInContainer(); ++i)
            cells.push_back(x->levels.stored(i) == n ? u"norm"
                                                     : base::format(u"%g %s", x->levels.value(i),
                                                                    x->levels.comments(i).c_str()));
        return cells;
    };
    const std::vector<std::u16string> before = row();
    x->levels.move(4, 1);
    EXPECT_EQ(row(),
              (std::vector<std::u16string>{u"1 first", u"5 fifth", u"2 ", u"norm", u"4 fourth"}));
    x->levels.move(1, 4);
    EXPECT_EQ(row(), before);
    // The target is the position the cell ends at, counted after its removal: from 0 to 2, "2 "
    // and the norm step left and "1 first" lands at index 2.
    x->levels.move(0, 2);
    EXPECT_EQ(row(),
              (std::vector<std::u16string>{u"2 ", u"norm", u"1 first", u"4 fourth", u"5 fifth"}));
    x->levels.move(2, 0);
    EXPECT_EQ(row(), before);
    // Five cells have the positions 0 to 4, so 5 is the first one out of range.
    x->levels.move(5, 0);
    EXPECT_EQ(row(), before) << "a position out of range moves nothing";
}

TEST(LevelRow, ALabelKeepsItsTextWhenOnlyTheListChanges) {
    recordinganalysis a;
    a.initqz(true);
    measure* m = a.m(0);
    m->addLabels(&a);
    alter* x = a.a(0);
    EXPECT_EQ(take(x->strlev(m)), u"Low");
    // A label's value is its position in the list plus one, and "Low" is the third label.
    EXPECT_EQ(x->getlev(m), 3.0);
    strvect renamed;
    renamed.add(u"Good");
    renamed.add(u"Poor");
    m->setlabels(&renamed);
    // As a label level object would: the text stays, and is no longer in the list.
    EXPECT_EQ(take(x->strlev(m)), u"Low");
    EXPECT_EQ(x->getlev(m), 0.0);
    EXPECT_TRUE(x->checkcut());
    // chkLabel brings the cell back into the list: it takes the text "Poor", whose position gives
    // 2. The whole exchange happens in the compact form, as the null stored level below confirms.
    x->chkLabel(m);
    EXPECT_EQ(take(x->strlev(m)), u"Poor");
    EXPECT_EQ(x->getlev(m), 2.0);
    EXPECT_EQ(x->levels.stored(0), nullptr);
}

TEST(LevelRow, AnAlternativeReadAloneHasLevelsWithoutItUntilClaimed) {
    recordinganalysis a;
    a.initqz(true);
    a.a(0)->setlev(a.m(0), 0.25);
    bytes record = a.record(*a.a(0));
    alter* fresh = makealter(0, nullptr);
    fresh->owner = &a;
    EXPECT_TRUE(a.readrecord(*fresh, record));
    EXPECT_EQ(fresh->levels.stored(0), nullptr);
    EXPECT_EQ(fresh->getlev(a.m(0)), 0.25);
    // Asking for the level makes an object before the alternative is claimed. It has its measure
    // already, but no alternative, and claim must then reach this existing object as well as the
    // row.
    EXPECT_EQ(fresh->levels.l(0)->alt, nullptr);
    EXPECT_EQ(fresh->levels.l(0)->owner, a.m(0));
    fresh->levels.claim(a);
    EXPECT_EQ(fresh->levels.l(0)->alt, fresh);
    EXPECT_EQ(a.record(*fresh), record);
    // The alternative was never added to the analysis, so the test deletes it.
    delete fresh;
}
