// The comments summary as "C&omments Summary" opens it: every object's caption row, the
// comments under them, level comments, the hidden keys a double click reads, the sort, and a
// grid tall enough for many preference sets.
#include "app/results/CommentsSummary.h"

#include <gtest/gtest.h>

#include "app/resources/ResourceIds.h"
#include "app/shell/DialogRegistry.h"
#include "app/tests/views/ViewHarness.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/prefs/directsuf.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/tradeset.h"

namespace {

// Compared whole, so a text in the wrong row or column fails just as a wrong wording does. Row
// comes first here, while the grid's own calls take the column first.
struct Text {
    int row, col;
    std::u16string text;
    bool operator==(const Text&) const = default;
};

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of Text. It turns a failed list comparison into readable positions and UTF-8 text.
void PrintTo(const Text& t, std::ostream* os) {
    *os << "(" << t.row << ", " << t.col << ") " << base::toUtf8(t.text);
}

// The tests below use fixed row numbers that follow from this setup. Adding an object or a comment
// here shifts them: a caption or section title takes two rows, and a comment under it one more.
class Comments : public viewtest::ViewHarness {
protected:
    // Van and Bus on Cost (categories Fuel and Tyres) and Speed; sets First, Second, Third.
    void SetUp() override {
        Start();
        analysis& a = *theAnalysis;
        a.title = u"Fleet";
        a.setcomments(u"Whole analysis");
        cost = a.m(0);
        cost->setname(u"Cost");
        cost->setid(u"1");
        cost->setcomments(u"In euros");
        speed = shelltest::AddMeasure(a, u"Speed");
        speed->setid(u"2");
        van = a.a(0);
        van->setname(u"Van");
        // Van is made first but gets the higher id, so index order and id order differ. The
        // summary opens with Bus before Van, which shows that it doesn't simply list by index.
        van->setid(u"2");
        bus = shelltest::AddAlternative(a, u"Bus");
        bus->setid(u"1");
        bus->setcomments(u"Too big");
        // Categories belong to the measure but are added through the analysis. The ASSERT can
        // stand here because SetUp returns void; on failure it leaves SetUp at once.
        for (const char16_t* name : {u"Fuel", u"Tyres"}) {
            category* c = makecategory(cost, &a);
            c->setname(name);
            ASSERT_TRUE(a.addcat(c));
        }
        a.tset(0)->setname(u"First");
        for (const char16_t* name : {u"Second", u"Third"})
            AddSet(name);
        // Two level comments long enough to be listed, one on the measure itself and one on its
        // first category, both for Bus. They make up the Levels section at rows 35 to 39.
        bus->getlevel(cost)->setcomments(u"Checked");
        bus->getlevel(cost->categories.c(0))->setcomments(u"Est.");
        van->getlevel(speed)->setcomments(u"x"); // one character: left out
    }
    tradeset* AddSet(const char16_t* name) {
        // The count before adding serves as the new set's index: with First alone present, Second
        // gets 1. Reading it after addtset would give a number one too high.
        tradeset* set = maketradeset(theAnalysis->numtradesets(), theAnalysis);
        set->setname(name);
        theAnalysis->addtset(set);
        return set;
    }
    CommentsSummary& OpenSummary() {
        // SendMessage returns after the command is handled; the pump then works off what the
        // opening has posted, before the view is looked at.
        theMainFrame->SendMessage(WM_COMMAND, ID_COMMENTS_SUMMARY);
        platform::PumpMessages();
        // The cast gives null both when no view was opened and when the last view is of another
        // kind. A function that returns a reference can't use ASSERT, so it throws and ends the
        // test there.
        auto* opened = dynamic_cast<CommentsSummary*>(theMainFrame->lastView);
        if (!opened) throw std::runtime_error("no comments summary opened");
        view = opened;
        frameWnd = opened->GetParentFrame();
        return *opened;
    }
    // Every text of the visible columns, row by row.
    static std::vector<Text> Texts(CommentsSummary& s) {
        std::vector<Text> out;
        // Reads ten rows past the grid's end on purpose: text written below the last row is then
        // collected too, and the test with many sets can notice it. Columns start at 0, which
        // leaves the hidden key columns -1 and -2 out.
        for (int r = 0; r < s.grid.GetNumberRows() + 10; ++r)
            for (int c = 0; c < 10; ++c)
                if (auto t = s.grid.CellText(c, r); !t.empty()) out.push_back({r, c, std::u16string(t)});
        return out;
    }
    // Fits objects' captions. Those of level comments read "<long name> for Bus:" and are spelled
    // out where they are expected.
    static std::u16string Caption(namedclass* o) { return std::u16string(o->longname()) + u":"; }
    // Column -1 holds the object's index. Column -2 holds a negative code for its kind or, for a
    // category, the index of its measure, which is never negative, so the two can't be confused.
    static std::pair<std::u16string, std::u16string> Keys(CommentsSummary& s, int row) {
        return {std::u16string(s.grid.CellText(-1, row)), std::u16string(s.grid.CellText(-2, row))};
    }

    measure* cost = nullptr;
    measure* speed = nullptr;
    alter* van = nullptr;
    alter* bus = nullptr;
};

// The full list is compared, so it also proves what is absent: Van's one-character comment on
// Speed gives no row between 39 and 41.
TEST_F(Comments, EveryObjectTwoRowsApartWithItsCommentBelow) {
    CommentsSummary& s = OpenSummary();
    analysis& a = *theAnalysis;
    EXPECT_EQ(frameWnd->GetWindowText(), u"Corvane Comments for Fleet");
    category* fuel = cost->categories.c(0);
    category* tyres = cost->categories.c(1);
    // Tracing the rows: Bus at 5 has its comment at 6, so Van follows at 8; Van has none, so the
    // next title comes at 10. For a level comment, column 3 repeats the row's own number and
    // column 4 holds -9.
    const std::vector<Text> expected = {
        {0, 0, u"Comment for entire Fleet analysis"},
        {1, 2, u"Whole analysis"},
        {3, 0, u"Comments for Alternatives"},
        {5, 1, Caption(bus)},
        {6, 2, u"Too big"},
        {8, 1, Caption(van)},
        {10, 0, u"Comments for Preference Sets"},
        {12, 1, Caption(a.tset(0))},
        {14, 1, Caption(a.tset(1))},
        {16, 1, Caption(a.tset(2))},
        {18, 0, u"Comments for Goals"},
        {20, 1, Caption(a.g(0))},
        {22, 0, u"Comments for Measures"},
        {24, 1, Caption(cost)},
        {25, 2, u"In euros"},
        {27, 1, Caption(fuel)},
        {29, 1, Caption(tyres)},
        {31, 1, Caption(speed)},
        {33, 0, u"Comments for Levels"},
        {35, 1, std::u16string(cost->longname()) + u" for Bus:"},
        {36, 2, u"Checked"},
        {36, 3, u"36"},
        {36, 4, u"-9"},
        {38, 1, std::u16string(fuel->longname()) + u" for Bus:"},
        {39, 2, u"Est."},
        {39, 3, u"39"},
        {39, 4, u"-9"},
        {41, 0, u"Comments for groups"}, // the program's analysis always takes group input
    };
    EXPECT_EQ(Texts(s), expected);
    using Key = std::pair<std::u16string, std::u16string>;
    EXPECT_EQ(Keys(s, 5), (Key{u"1", u"-2"}));   // Bus, alternative 1
    EXPECT_EQ(Keys(s, 14), (Key{u"1", u"-6"}));  // Second, preference set 1
    EXPECT_EQ(Keys(s, 20), (Key{u"0", u"-3"}));  // the overall goal
    EXPECT_EQ(Keys(s, 31), (Key{u"1", u"-1"}));  // Speed, measure 1
    EXPECT_EQ(Keys(s, 29), (Key{u"1", u"0"}));   // Tyres: its index and its measure's
    // A comment row carries no keys, which fits the double-click test, where row 6 opens nothing.
    EXPECT_EQ(Keys(s, 6), (Key{}));
    // Three rows for each object, level comment and set, and 25.
    EXPECT_EQ(s.grid.GetNumberRows(), (1 + 2 + 2 + 2 + 3 + 2) * 3 + 25);
    EXPECT_GE(s.grid.GetColWidth(2), 500);
    EXPECT_GE(s.grid.GetColWidth(0), s.grid.MeasureColumn(0).cx) << "section titles readable";
    // Arguments are column, then row: this is Bus's comment "Too big".
    const grid::GridCell comment = s.grid.EffectiveCell(2, 6);
    EXPECT_TRUE(comment.TypeStyle() & grid::kStyleMultiLine);
    EXPECT_TRUE(comment.ReadOnly());
}

// Preference sets take rows too: with many of them the last rows still fit in the grid.
TEST_F(Comments, ManyPreferenceSetsKeepTheLastRowsInTheGrid) {
    // With 33 sets the closing title moves from row 41 down by 2 x 30 rows to 101. A row count
    // that left the sets out would end before it.
    for (int i = 0; i < 30; ++i)
        AddSet(base::format(u"Set %d", i).c_str());
    CommentsSummary& s = OpenSummary();
    const std::vector<Text> all = Texts(s);
    // back() on an empty vector is undefined, so the test has to stop here if no text was found.
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back().text, u"Comments for groups");
    EXPECT_LT(all.back().row, s.grid.GetNumberRows());
}

TEST_F(Comments, SortingByIdDescendingOrdersTheSectionsButNotTheLevels) {
    CommentsSummary& s = OpenSummary();
    // Set up before the command is sent, because the dialog is answered while SendMessage is still
    // running.
    user.RunDialog(IDD_SORT, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"Select a Sort Method");
        d.CheckRadioButton(IDC_SORT_NAME, IDC_SORT_NOMINAL, IDC_SORT_ID);
        d.CheckRadioButton(IDC_SORT_ASCENDING, IDC_SORT_DESCENDING, IDC_SORT_DESCENDING);
        d.ClickButton(IDOK);
    });
    theMainFrame->SendMessage(WM_COMMAND, ID_SORT);
    platform::PumpMessages();
    // Van, id 2, now leads and has no comment, so Bus follows two rows later at 7 with its comment
    // at 8. The sections keep their lengths, so the levels stay at rows 36 and 39, still in their
    // former order.
    EXPECT_EQ(s.grid.CellText(1, 5), Caption(van));
    EXPECT_EQ(s.grid.CellText(1, 7), Caption(bus));
    EXPECT_EQ(s.grid.CellText(2, 8), u"Too big");
    EXPECT_EQ(s.grid.CellText(1, 24), Caption(speed));
    EXPECT_EQ(s.grid.CellText(1, 26), Caption(cost));
    EXPECT_EQ(s.grid.CellText(2, 36), u"Checked");
    EXPECT_EQ(s.grid.CellText(2, 39), u"Est.");
}

TEST_F(Comments, DoubleClicksOpenAnObjectsPropertiesOrNothing) {
    CommentsSummary& s = OpenSummary();
    Resize(900, 700);
    std::vector<std::pair<namedclass*, bool>> opened;
    // Takes the place of the property dialogs: it notes the object and the editable flag and
    // answers OK at once, so no dialog waits for input.
    auto runner = [&](namedclass* o, bool editable) {
        opened.emplace_back(o, editable);
        return PropertyResult{IDOK, nullptr};
    };
    ScopedPropertyDialog alternatives(cid::alter, runner);
    ScopedPropertyDialog measures(cid::measure, runner);
    // Registered although no call is expected: if a category's caption did open something, the
    // count of opened objects would show it.
    ScopedPropertyDialog categories(cid::category, runner);
    ScopedPropertyDialog sets(cid::tradeset, runner);
    // Through the grid itself, as the mouse does.
    CRect cell;
    // The mouse message carries client coordinates, so the click is aimed at the middle of the
    // rectangle the grid reports for Bus's caption.
    ASSERT_TRUE(s.grid.GetCellRect(1, 5, &cell));
    s.grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON,
                       MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y));
    platform::PumpMessages();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, static_cast<namedclass*>(bus));
    EXPECT_FALSE(opened[0].second);
    // A category's caption, a section title, a comment row and an empty row open nothing.
    for (int row : {27, 3, 6, 2})
        s.GridDoubleClick(1, row, CRect(), CPoint(), false);
    EXPECT_EQ(opened.size(), 1u);
    // The row decides, not the column: a click in the section title's column or in a hidden one
    // still opens the object whose caption stands in that row.
    s.GridDoubleClick(0, 14, CRect(), CPoint(), false);
    s.GridDoubleClick(-1, 31, CRect(), CPoint(), false);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[1].first, static_cast<namedclass*>(theAnalysis->tset(1)));
    EXPECT_EQ(opened[2].first, static_cast<namedclass*>(speed));
}

// A group set's answers follow the groups' title, their comments as multi-line cells.
TEST_F(Comments, GroupAnswersFollowTheGroupsSection) {
    analysis& a = *theAnalysis;
    auto* panel = new anongroup(1, 3, &a);
    panel->setname(u"Panel");
    a.addtradeset(panel);
    auto* direct = new directsuf(cost);
    // An answer is found by two indexes: the measure's picks the entry in sufs, the alternative's
    // the number within utils. Here that is Van's answer on Cost.
    panel->sufs.set(direct, cost->index);
    auto* answers = new grpnum(0.5, 0, &a);
    answers->setcomments(u"Too high\nfor us");
    direct->utils.set(answers, van->index);
    CommentsSummary& s = OpenSummary();
    // The panel's caption row takes two rows more than the three sets before.
    EXPECT_EQ(s.grid.CellText(0, 43), u"Comments for groups");
    EXPECT_EQ(s.grid.CellText(1, 45), u"Group comments for " + std::u16string(panel->longname()));
    // The answer has its own line two rows below the panel's caption, and its comment comes
    // directly under it at 48.
    EXPECT_NE(s.grid.CellText(2, 47), u"");
    EXPECT_EQ(s.grid.CellText(2, 48), u"Too high\nfor us");
    EXPECT_TRUE(s.grid.EffectiveCell(2, 48).TypeStyle() & grid::kStyleMultiLine);
    EXPECT_GT(s.grid.GetRowHeight(48), s.grid.GetRowHeight(47)) << "fitted to its two lines";
    EXPECT_LT(48, s.grid.GetNumberRows());
}

} // namespace
