// The assessment summary's blocks and sections, as text lines (goldens) and as the picture.
#include "app/results/AssessmentSummary.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "app/resources/ResourceIds.h"
#include "app/results/AssessmentBlocks.h"
#include "app/results/ReportWriter.h"
#include "app/tests/views/ViewHarness.h"
#include "base/format.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/problevel.h"
#include "model/core/strvect.h"
#include "model/prefs/BalanceSUF.h"
#include "model/prefs/BoundSet.h"
#include "model/prefs/ahparray.h"
#include "model/prefs/ahpmuf.h"
#include "model/prefs/ahpsuf.h"
#include "model/prefs/directsuf.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/interact.h"
#include "model/prefs/smallkiact.h"
#include "model/prefs/smartmuf.h"
#include "model/prefs/suf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeiact.h"
#include "model/prefs/tradeset.h"

namespace {

using TextLines = std::vector<std::u16string>;

// Runs the report's block writers on a small model: the measure Price with the range 0 to 10 and
// the alternatives A1, A2 and A3. The constructor sets up the model before it opens the summary
// view, and the writers in Text and Labels are made on that view. Text returns a block as lines
// and Labels returns it as drawn labels, so one block can be checked in both forms. Tests of the
// whole report call GetTextLines on the view instead.
class AssessmentSummaryTest : public viewtest::ViewHarness {
protected:
    AssessmentSummaryTest() {
        Start();
        analysis& a = *theAnalysis;
        price = a.m(0);
        price->setname(u"Price");
        price->rangelow = 0;
        price->rangehigh = 10;
        a.a(0)->setname(u"A1");
        shelltest::AddAlternative(a, u"A2");
        shelltest::AddAlternative(a, u"A3");
        a.recalctrades();
        summary = &Open<AssessmentSummary>(AssessmentSummary::kTemplate);
        context = {theAnalysis, 111, 116};
    }

    // Gives the writer a line list as its target and returns what the passed block wrote there.
    // The lines are copied into strings because the list lives only until the return.
    template <class Write> TextLines Text(Write write) {
        strvect lines;
        ReportWriter out(*summary, &lines, 100);
        write(out);
        TextLines text;
        for (int i = 0; i < lines.GetItemsInContainer(); ++i)
            text.push_back(lines.str(i));
        return text;
    }

    // The picture's labels by position, after a block drawn from y = 100.
    template <class Write> std::map<std::pair<int, int>, std::u16string> Labels(Write write) {
        // Clears the view's picture first, so that labels already drawn there do not end up in the
        // map along with those of this block.
        summary->FreePictures();
        ReportWriter out(*summary, nullptr, 100);
        write(out);
        // The key is left, then top, so a walk through the map meets the labels of one row from
        // left to right. A second label at the same spot would replace the first, and a label
        // without text counts as an empty string.
        std::map<std::pair<int, int>, std::u16string> labels;
        for (int i = 0; i < summary->picture->Count(); ++i)
            if (auto* l = dynamic_cast<pxg::TLabel*>(summary->picture->At(i)))
                labels[{l->Left(), l->Top()}] = l->GetText() ? l->GetText() : u"";
        return labels;
    }

    measure* price = nullptr;
    AssessmentSummary* summary = nullptr;
    BlockContext context;
};

// A 3 x 3 AHP matrix: stored ratios above the diagonal, reciprocals below, in the picture and
// in the saved text alike; a stored 0 reads 1e+99 where it is reciprocated.
TEST_F(AssessmentSummaryTest, AhpMatrixReadsTheSameInPictureAndText) {
    auto* f = new ahpsuf(price);
    ASSERT_EQ(f->ahpmat->items(), 3);
    // The arguments start with value, row and column. The 2 in row A1, column A2 makes row A2 read
    // 1/2 = 0.5 under A1, and the 4 makes row A3 read 1/4 = 0.25. The 0 in row A2, column A3 is
    // the one whose reciprocal has no finite value.
    f->ahpmat->set(2, 0, 1, 0);
    f->ahpmat->set(4, 0, 2, 0);
    f->ahpmat->set(0, 1, 2, 0);
    std::unique_ptr<suf> owner(f);
    TextLines text = Text([&](ReportWriter& out) { WriteSufBlock(out, f, context); });
    ASSERT_GE(text.size(), 6u);
    EXPECT_EQ(text[0], u"\tPrice: a Utility function assessed using an AHP SUF:");
    EXPECT_EQ(text[1], u"\tA1\tA2\tA3\t ");
    // The diagonal shows what the matrix stores there.
    auto diagonal = [&](int i) { return G(f->ahpmat->cell(i, i)); };
    EXPECT_EQ(text[2], u"\tA1\t" + diagonal(0) + u"\t2\t4\t ");
    EXPECT_EQ(text[3], u"\tA2\t0.5\t" + diagonal(1) + u"\t0\t ");
    EXPECT_EQ(text[4], u"\tA3\t0.25\t1e+99\t" + diagonal(2) + u"\t ");
    // Only the start of the line is compared, because the ratio itself depends on the matrix and
    // is not worked out here.
    EXPECT_EQ(text[5].rfind(u"\tConsistency Ratio = ", 0), 0u);

    auto labels = Labels([&](ReportWriter& out) { WriteSufBlock(out, f, context); });
    // The header row 25 below the head line's next y (150), rows 25 apart below it.
    std::vector<std::u16string> header, rowA2, rowA3;
    // The second half of the key is the y position, so 150 picks the header and 200 and 225 the
    // rows of A2 and A3; the row of A1 at 175 is left out. The blank last cell of the text lines
    // has no label in these rows.
    for (auto& [at, textAt] : labels) {
        if (at.second == 150) header.push_back(textAt);
        if (at.second == 200) rowA2.push_back(textAt);
        if (at.second == 225) rowA3.push_back(textAt);
    }
    EXPECT_EQ(header, (std::vector<std::u16string>{u"A1", u"A2", u"A3"}));
    EXPECT_EQ(rowA2, (std::vector<std::u16string>{u"A2", u"0.5", diagonal(1), u"0"}));
    EXPECT_EQ(rowA3, (std::vector<std::u16string>{u"A3", u"0.25", u"1e+99", diagonal(2)}));
}

// Shows how each part of a bound prints when it is set and when it is not. The first bound lacks
// score, factor and lower bound, the second lacks only the upper bound, so each of the four
// columns is seen both ways.
TEST_F(AssessmentSummaryTest, BalanceBeamBoundsSayWhatIsMissing) {
    auto* f = new BalanceSUF(price, theAnalysis);
    std::unique_ptr<suf> owner(f);
    ASSERT_EQ(f->bset->bounds.GetItemsInContainer(), 3);
    Bound* first = f->bset->bounds.b(0);
    // A score of -1 prints as Unknown and a factor of -1 as None. The lower bound of 0 has nothing
    // added to its list and prints as missing too.
    first->score = -1;
    first->factor = -1;
    first->lbound = 0;
    first->ubound = 0.75;
    // The lists hold zero-based alternative indexes, so 1 and 2 under the upper bound 0.75 print
    // as "0.75 = A2 + A3".
    first->upper.add(1);
    first->upper.add(2);
    Bound* second = f->bset->bounds.b(1);
    second->score = 2;
    second->factor = 0.5;
    second->lbound = 0.25;
    second->lower.add(2);
    second->ubound = -1;
    TextLines text = Text([&](ReportWriter& out) { WriteSufBlock(out, f, context); });
    // A minimum and not an exact count, because the third bound keeps its initial values and its
    // line is not checked.
    ASSERT_GE(text.size(), 4u);
    EXPECT_EQ(text[0], u"\tPrice: a Utility function assessed using balance beam:");
    EXPECT_EQ(text[1], u"\tName, Score, Ratio, Lower Bound, Upper Bound");
    EXPECT_EQ(text[2], u"\tA1: Unknown, None, Unkown, 0.75 = A2 + A3");
    EXPECT_EQ(text[3], u"\tA2: 2, 0.5, 0.25 = A3, Unkown");
}

// A continuous SUF of one piece: three header rows and the row numbered 0.
TEST_F(AssessmentSummaryTest, RangeTableOfOnePiece) {
    suf* f = theAnalysis->getcursuf(price);
    ASSERT_NE(f, nullptr);
    // The class code and the single range are checked first, so that a different default function
    // for Price fails here and not in the wording below.
    ASSERT_EQ(f->isA(), 266);
    ASSERT_EQ(f->ranges.GetItemsInContainer(), 1);
    TextLines text = Text([&](ReportWriter& out) { WriteSufBlock(out, f, context); });
    // One head line, three header rows and one row for the single range make five lines. The last
    // is compared only up to its number, since its levels and utilities are the function's
    // defaults.
    ASSERT_EQ(text.size(), 5u);
    EXPECT_EQ(text[0],
              u"\tPrice: A continuous single-measure utility function with the following ranges:");
    EXPECT_EQ(text[1], u"\tleast\tleast\tmost\tmost\tmid-\tmid-");
    EXPECT_EQ(text[2], u"\tpreferred\tpreferred\tpreferred\tpreferred\tpreference\tpreference");
    EXPECT_EQ(text[3], u"\trange\tLevel\tUtility\tLevel\tUtility\tLevel\tUtility");
    EXPECT_EQ(text[4].rfind(u"\t0\t", 0), 0u);
}

// The Sort command orders the report: by ID, descending, the measures' blocks follow the IDs,
// apart from the names and the analysis order, in the picture and in the text alike.
TEST_F(AssessmentSummaryTest, SortByIdDescendingOrdersPictureAndText) {
    analysis& a = *theAnalysis;
    measure* zeta = shelltest::AddMeasure(a, u"Zeta");
    measure* alpha = shelltest::AddMeasure(a, u"Alpha");
    // The IDs are chosen so that only one sort gives the expected result. Descending IDs C, B, A
    // give Price, Alpha, Zeta, while the analysis order is Price, Zeta, Alpha and the names give
    // Alpha, Price, Zeta or its reverse.
    price->setid(u"C");
    alpha->setid(u"B");
    zeta->setid(u"A");
    a.recalctrades();
    // The script is registered before the command is sent, because the dialog runs inside the
    // command and has to find its answers ready.
    user.RunDialog(IDD_SORT, [](CDialog& d) {
        d.CheckRadioButton(IDC_SORT_NAME, IDC_SORT_NOMINAL, IDC_SORT_ID);
        d.CheckRadioButton(IDC_SORT_ASCENDING, IDC_SORT_DESCENDING, IDC_SORT_DESCENDING);
        d.ClickButton(IDOK);
    });
    ASSERT_TRUE(Command(ID_SORT));

    const TextLines names = {u"Price", u"Alpha", u"Zeta"};
    // The measures whose blocks the lines head ("Price: ..."), in line order.
    auto order = [&](const TextLines& lines) {
        // A line counts when it starts with a measure's name, a colon and a blank. A measure whose
        // block appeared twice would be found twice and fail the comparison, as would a missing
        // one.
        TextLines found;
        for (const std::u16string& line : lines)
            for (const std::u16string& name : names)
                if (line.rfind(name + u": ", 0) == 0) found.push_back(name);
        return found;
    };
    std::unique_ptr<strvect> lines(summary->GetTextLines());
    TextLines text;
    for (int i = 0; i < lines->GetItemsInContainer(); ++i) {
        // Takes off one leading tab, so that the prefix test in order works on text lines as it
        // does on labels.
        std::u16string line = lines->str(i);
        text.push_back(line.empty() || line[0] != u'\t' ? line : line.substr(1));
    }
    // Sorts the labels into reading order with one number per position: top 150 and left 25 give
    // 150025, which comes before top 175 and left 0. This holds while left stays below 1000. A
    // multimap keeps labels that share a position.
    std::multimap<int, std::u16string> byY;
    for (int i = 0; i < summary->picture->Count(); ++i)
        if (auto* l = dynamic_cast<pxg::TLabel*>(summary->picture->At(i)); l && l->GetText())
            byY.insert({l->Top() * 1000 + l->Left(), l->GetText()});
    TextLines picture;
    for (auto& [at, label] : byY)
        picture.push_back(label);
    EXPECT_EQ(order(text), names) << "the measures' blocks in the text";
    EXPECT_EQ(order(picture), names) << "the measures' blocks in the picture";
}

// Every interaction class prints its own lines.
TEST_F(AssessmentSummaryTest, InteractionLines) {
    goal* top = theAnalysis->g(0);
    muf* f = top->muffor(theAnalysis->curtrades());
    ASSERT_NE(f, nullptr);
    // The terms keep copies of the tradeoffs they are given.
    trade question(theAnalysis), unset(theAnalysis);
    // The same measure stands on both sides of the question, so the expected line names it twice.
    // The 0.4 is the figure printed after "answered".
    question.mufmem1 = price;
    question.mufmem2 = price;
    question.levA1 = 0.4;
    auto* answered = new probiact(&question, theAnalysis);
    // The status decides between the two wordings of a probability question: 2 prints the members
    // and the answer, 0 prints that it is not yet assessed.
    answered->status = 2;
    struct Case {
        interact* term;
        TextLines expected;
    };
    std::vector<Case> cases = {
        {new interact, {u"\tNo interactions assessed"}},
        {new multiact(multiact::minimum), {u"\tInteractions assessed with Minimum of Utilities"}},
        {new smallkiact(price, 0.3),
         {u"\tInteractions assessed with a directly entered small k:",
          base::format(u"\tsmall k entered for %s: 0.3", price->longname())}},
        {new tradeiact(&unset, theAnalysis),
         {u"\tInteractions assessed with a second tradeoff:", u"\ttradeoff not assessed yet"}},
        {answered,
         {u"\tInteractions assessed with probability question involving",
          base::format(u"\t%s and %s -- answered 0.4", price->longname(), price->longname())}},
    };
    // All terms go through the same function one after the other, each setiact putting the next
    // term in place before its lines are written. A failure names the term by its class code.
    for (Case& c : cases) {
        f->setiact(c.term);
        EXPECT_EQ(Text([&](ReportWriter& out) { WriteInteraction(out, f); }), c.expected)
            << c.term->isA();
    }
    // Built from the same filled-in question as the answered term, so that only the status can
    // make the difference in the output.
    auto* unanswered = new probiact(&question, theAnalysis);
    unanswered->status = 0;
    f->setiact(unanswered);
    EXPECT_EQ(Text([&](ReportWriter& out) { WriteInteraction(out, f); }),
              (TextLines{u"\tInteractions not yet assessed with probability question"}));
}

// SMARTER of three members: three ranks, the minimum weight row and a blank line.
TEST_F(AssessmentSummaryTest, SmarterListsRanksAndTheMinimumWeight) {
    shelltest::AddMeasure(*theAnalysis, u"Speed");
    shelltest::AddMeasure(*theAnalysis, u"Comfort");
    theAnalysis->recalctrades();
    goal* top = theAnalysis->g(0);
    tradeset* set = theAnalysis->curtrades();
    // Made directly for the top goal and held by this test; it goes to WriteMufBlock as an
    // argument instead of being set in the preference set.
    auto* f = new smartermuf(top, set);
    ASSERT_EQ(f->members.GetItemsInContainer(), 3);
    for (int i = 0; i < 3; ++i)
        f->ranks.n(i)->set(i + 1.0, 0);
    f->minweight = 0.1;
    std::unique_ptr<muf> owner(f);
    TextLines text = Text([&](ReportWriter& out) { WriteMufBlock(out, f, top, context); });
    ASSERT_GE(text.size(), 7u);
    EXPECT_EQ(text[1], u"\tMember\tImportance Order");
    EXPECT_EQ(text[5], u"\tMinimum Weight\t0.1");
    EXPECT_EQ(text[6], u" ");
}

// Gives A2 a triangle and A3 a discrete distribution and leaves A1 as it is, so A1 must not appear
// in the section.
TEST_F(AssessmentSummaryTest, ProbabilityDetailsPerKind) {
    alter* a2 = theAnalysis->a(1);
    auto* t = makeTriangle(price, a2);
    t->low = 1, t->mode = 2, t->high = 4;
    a2->setlevel(price, t);
    alter* a3 = theAnalysis->a(2);
    auto* d = makedisc(price, a3);
    a3->setlevel(price, d);
    std::unique_ptr<strvect> lines(summary->GetTextLines());
    TextLines text;
    for (int i = 0; i < lines->GetItemsInContainer(); ++i)
        text.push_back(lines->str(i));
    auto at = std::find(text.begin(), text.end(), u"Probability Details");
    ASSERT_NE(at, text.end());
    // Takes everything after the heading to the end of the report. The comparison therefore also
    // fails if the section is no longer the last one or holds an extra line.
    TextLines details(at + 1, text.end());
    TextLines expected = {
        base::format(u"\tA2 Alternative for %s", price->longname()),
        u"\tTriangle Distribution, Low = 1, Mid = 2, High = 4",
        base::format(u"\tA3 Alternative for %s", price->longname()),
        u"\tDiscrete probability distribution with 2 points",
        base::format(u"\tLevel: %g, Probability = 0.5", d->values[0]),
        base::format(u"\tLevel: %g, Probability = 0.5", d->values[1]),
    };
    EXPECT_EQ(details, expected);
}

// An anonymous group of three: consensus, average, members 2 and 3, then member 4; an
// unassessed slot shows "----". Every set gets its line; only the group set has blocks.
TEST_F(AssessmentSummaryTest, GroupDetailsListEverySlot) {
    analysis& a = *theAnalysis;
    a.group = true;
    auto* group = new anongroup(1, 3, &a);
    group->setname(u"Panel");
    a.addtradeset(group);
    // Index 1 is the new set, as the analysis already has one at index 0. The check below makes
    // sure that the group is really the current set before the report is read.
    a.setcurtrades(1, true);
    ASSERT_EQ(a.curtrades(), group);
    auto* direct = new directsuf(price);
    group->sufs.set(direct, 0);
    auto* answers = new grpnum(0.5, 0, &a);
    // Fills slots 0 to 3 and marks them as assessed; slot 4 stays untouched and must print as
    // dashes. The average in slot 1 is entered by hand as 0.45, which matches (0.7 + 0.2) / 2 for
    // the two members who answered.
    for (auto [slot, value] : {std::pair{0, 0.5}, {1, 0.45}, {2, 0.7}, {3, 0.2}}) {
        answers->slotvals.set(value, slot);
        answers->setass(true, slot);
    }
    direct->utils.set(answers, 0);
    // Opens a second view now that the group is current, and reads the report from that one
    // instead of the view opened by the constructor.
    summary = &Open<AssessmentSummary>(AssessmentSummary::kTemplate);
    std::unique_ptr<strvect> lines(summary->GetTextLines());
    TextLines text;
    for (int i = 0; i < lines->GetItemsInContainer(); ++i)
        text.push_back(lines->str(i));
    auto at = std::find(text.begin(), text.end(), u"Group Assessment Details");
    ASSERT_NE(at, text.end());
    TextLines expected = {
        base::format(u"\tGroup assessments for %s", a.tset(0)->name()),
        u"\tGroup assessments for Panel",
        u"\tDirectly entered Utilitys for Price for A1",
        u"\tConsensus: 0.5\tAverage: 0.45\tMember 2: 0.7\tMember 3: 0.2    ",
        u"\tMember 4: ----    ",
    };
    EXPECT_EQ(TextLines(at + 1, text.end()), expected);
}

} // namespace
