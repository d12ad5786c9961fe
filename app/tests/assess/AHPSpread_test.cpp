// The AHP window on the overall goal's members and on Comfort's labels: typed ratios and their
// mirror, the ratio's bounds, the pairwise dialog with Next, the statistics' toggles, the
// priorities of a known matrix, outliers, Save as Text, Done and Cancel.
#include "app/assess/AHPSpread.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/tests/assess/WeightWindows.h"
#include "base/format.h"
#include "base/text.h"
#include "model/core/classids.h"
#include "model/core/measure.h"
#include "model/prefs/ahparray.h"
#include "model/prefs/ahpmuf.h"
#include "model/prefs/ahpsuf.h"
#include "platform/core/CDialog.h"

namespace {

using assesstest::WeightWindows;

// Opens the AHP window the way the program does. OpenGoal and OpenLabels prepare the analysis and
// let the main frame open the window; both finish in Opened, which finds the new view and records
// it for the commands the tests send.
class Ahp : public WeightWindows {
protected:
    AHPSpread& OpenGoal(const char16_t* name) {
        // A test may open the window a second time, and beginning again would throw away what it
        // has done so far.
        if (!begun) Begin();
        begun = true;
        shown = Goal(name);
        auto* m = static_cast<ahpmuf*>(MufOfKind(shown, cid::ahpmuf));
        m->allowreps = 0;
        // Kept so that a test can tell, after the window has closed, whether the MUF still holds
        // the very same matrix object.
        model = m->ahpmat;
        frame().HideWeightsPane();
        theAnalysis->setcurgoal(shown->index);
        // ContinueWeightAssessment takes no arguments: the goal and the step reach it through the
        // analysis, so both must be set before the call.
        theAnalysis->assessstate = 6;
        frame().ContinueWeightAssessment();
        return Opened();
    }
    // Begins without consulting begun, so it is meant to be called once, at the start of a test.
    AHPSpread& OpenLabels() {
        Begin();
        measure* comfort = theAnalysis->m(theAnalysis->measures.getstrindex(u"Comfort"));
        // A new SUF is put in the current set at the measure's index, so the test does not depend
        // on the kind of SUF the measure had.
        auto* s = makeahplabsuf(comfort);
        theAnalysis->curtrades()->sufs.set(s, comfort->index);
        model = s->ahpmat;
        theAnalysis->setcurmeas(comfort->index);
        theUserChoice = 3;
        theAnalysis->assessstate = 8;
        frame().AssessCurrentSuf();
        return Opened();
    }
    AHPSpread& Opened() {
        platform::PumpMessages();
        auto* w = dynamic_cast<AHPSpread*>(frame().lastView);
        // Throws because a function that returns a reference cannot use the fatal assertions of
        // GoogleTest, which need a void return.
        if (!w) throw std::runtime_error("no AHP window");
        view = w;
        frameWnd = w->GetParentFrame();
        Resize(1000, 700);
        return *w;
    }
    // Takes the column first, as the grid does. A missing cell answers 0, the same value as black.
    static COLORREF Back(AHPSpread& w, int col, int row) {
        const grid::GridCell* cell = w.grid.GetCell(col, row);
        return cell ? cell->BackColor() : 0;
    }
    bool begun = false;
    goal* shown = nullptr;
    ahparray* model = nullptr; // the model's matrix when the window opened
};

TEST_F(Ahp, ATypedRatioIsMirroredAndBothCellsMarked) {
    AHPSpread& w = OpenGoal(u"OVERALL");
    ASSERT_EQ(w.n, 4);
    // The grid takes column then row, PairValue and the matrix row then column: the grid's cell
    // (1, 0) is the pair (0, 1). Its mirror must then read 1 / 4 = 0.25.
    ASSERT_TRUE(w.grid.EditCellText(1, 0, u"4"));
    EXPECT_DOUBLE_EQ(w.PairValue(0, 1), 4);
    EXPECT_DOUBLE_EQ(w.PairValue(1, 0), 0.25);
    EXPECT_EQ(Back(w, 1, 0), AHPSpread::kAssessed);
    EXPECT_EQ(Back(w, 0, 1), AHPSpread::kAssessed);
    // Below the diagonal the reciprocal goes into the upper half.
    ASSERT_TRUE(w.grid.EditCellText(0, 2, u"2"));
    // The 2 was typed for the pair (2, 0), so the pair (0, 2) in the upper half holds 1 / 2 = 0.5.
    EXPECT_DOUBLE_EQ(w.matrix->cell(0, 2), 0.5);
    EXPECT_TRUE(w.matrix->assessed(0, 2));
}

TEST_F(Ahp, BadRatiosAreRefusedAndTheCellKeepsItsValue) {
    AHPSpread& w = OpenGoal(u"OVERALL");
    const double before = w.PairValue(0, 2);
    // The answer has to be lined up before the edit, as the box appears while the edit is running.
    user.ExpectMessageBox(u"Max AHP ratio is 1000", IDOK);
    w.grid.EditCellText(2, 0, u"1001");
    EXPECT_DOUBLE_EQ(w.PairValue(0, 2), before);
    // The bound itself is accepted: 1000 passes where 1001 was refused.
    ASSERT_TRUE(w.grid.EditCellText(2, 0, u"1000"));
    EXPECT_DOUBLE_EQ(w.PairValue(0, 2), 1000);
    // The displayed text is compared as well, since a refused entry must not stay visible in the
    // cell.
    const std::u16string shown(w.grid.CellText(2, 0));
    user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
    w.grid.EditCellText(2, 0, u"abc");
    EXPECT_EQ(std::u16string(w.grid.CellText(2, 0)), shown);
    // No box is lined up for zero and negative ratios; what counts is that the 1000 from above
    // survives them.
    for (const char16_t* text : {u"0", u"-3"}) {
        w.grid.EditCellText(2, 0, text);
        EXPECT_DOUBLE_EQ(w.PairValue(0, 2), 1000) << base::toUtf8(text);
    }
}

TEST_F(Ahp, PrioritiesOfAKnownMatrix) {
    AHPSpread& w = OpenGoal(u"OVERALL");
    // The six pairs above the diagonal of a four-item matrix. They contradict each other slightly:
    // 0 to 1 is 1 and 1 to 2 is 3, which would make 0 to 2 equal 3, yet it is 5. That is why the
    // consistency ratio must come out above zero.
    struct Ratio {
        int a, b;
        double x;
    } ratios[] = {{0, 1, 1}, {0, 2, 5}, {0, 3, 2}, {1, 2, 3}, {1, 3, 4}, {2, 3, 0.75}};
    for (const Ratio& r : ratios)
        ASSERT_TRUE(w.SetRatio(r.x, r.a, r.b, true));
    // The ratios were set without going through the grid, so the test asks for the computation
    // itself before it reads the priorities.
    w.Recompute();
    const double expected[] = {.3742, .3917, .0991, .1349};
    // The tolerance is half a unit of the fourth decimal, tight enough to tell methods apart:
    // normalised geometric means of the rows would give about .0995 for the third item instead of
    // .0991.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(w.matrix->priority(i), expected[i], 5e-5) << i;
    EXPECT_GT(w.cr, 0);
}

// A consistent matrix has no inconsistency to show: its statistics, zero give or take the
// rounding of their computation, show as zeros, never as "-0.000" or a power of ten.
TEST_F(Ahp, AConsistentMatrixShowsZeroStatistics) {
    AHPSpread& w = OpenGoal(u"OVERALL");
    ASSERT_EQ(w.n, 4);
    // Ratios taken from one list of weights agree with each other by construction: 8/4 times 4/2
    // is 8/2. The lists vary the numbers so that rounding can fall differently. Each ratio also
    // fits the six digits of %g exactly, for instance 3/2 as 1.5, so the typed text adds no error.
    const double weights[][4] = {
        {8, 4, 2, 1}, {27, 9, 3, 1}, {5, 5, 5, 5}, {6, 3, 2, 1}, {10, 5, 2, 1}};
    for (const auto& v : weights) {
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b)
                ASSERT_TRUE(w.grid.EditCellText(b, a, base::format(u"%g", v[a] / v[b])));
        const std::u16string corner(w.grid.CellText(-1, -1));
        EXPECT_NE(corner.find(u"C.I. = 0.000\r\n"), std::u16string::npos) << base::toUtf8(corner);
        // Testing the end of the text rules out any digits after the zero, such as "0.000".
        EXPECT_TRUE(corner.ends_with(u"C.R. = 0")) << base::toUtf8(corner);
    }
}

TEST_F(Ahp, TwoItemsAreAlwaysConsistent) {
    AHPSpread& w = OpenGoal(u"Costs");
    ASSERT_EQ(w.n, 2);
    ASSERT_TRUE(w.grid.EditCellText(1, 0, u"7"));
    // With a single ratio there is nothing it could contradict, so exact zeros are expected here,
    // without a tolerance.
    EXPECT_EQ(w.ci, 0);
    EXPECT_EQ(w.cr, 0);
}

TEST_F(Ahp, ThePairwiseDialogStoresTheStrengthAndNextWraps) {
    AHPSpread& w = OpenGoal(u"OVERALL");
    // Next stays in the half of the matrix it started in. Above the diagonal (0, 3) goes on to (1,
    // 2), and the last pair (2, 3) wraps to (0, 1); below it (2, 1) goes on to (3, 0), and (3, 2)
    // wraps to (1, 0).
    struct Step {
        int row, col, nextRow, nextCol;
    } steps[] = {{2, 3, 0, 1}, {3, 2, 1, 0}, {0, 1, 0, 2}, {2, 1, 3, 0}, {0, 3, 1, 2}};
    for (const Step& s : steps)
        EXPECT_EQ(w.NextPair(s.row, s.col), std::make_pair(s.nextRow, s.nextCol)) << s.row << s.col;
    const double before = w.PairValue(0, 2);
    // The second item more important, strength 9; then Next asks about (0, 2) and is cancelled.
    user.RunDialog(IDD_AHP_PAIR, [](CDialog& d) {
        d.CheckRadioButton(IDC_AHP_FIRST_MORE, IDC_AHP_SECOND_MORE, IDC_AHP_SECOND_MORE);
        d.CheckRadioButton(IDC_AHP_STRENGTH_FIRST, IDC_AHP_STRENGTH_LAST, IDC_AHP_STRENGTH_LAST);
        d.ClickButton(IDC_AHP_NEXT);
    });
    // Answers the dialog that Next brings up for the following pair; without it that second dialog
    // would have no one to close it.
    user.RunDialog(IDD_AHP_PAIR, [](CDialog& d) { d.ClickButton(IDCANCEL); });
    w.GridDoubleClick(1, 0, CRect(), CPoint(), false);
    // Strength 9 in favour of the second item is stored for the pair (0, 1) as 1 / 9, while the
    // cancelled pair (0, 2) keeps its old value.
    EXPECT_NEAR(w.PairValue(0, 1), 1.0 / 9, 1e-12);
    EXPECT_EQ(w.PairValue(0, 2), before);
}

TEST_F(Ahp, StatisticToggleExcludeEachOtherAndHideWeightsBlanksTheDiagonal) {
    AHPSpread& w = OpenGoal(u"OVERALL");
    EXPECT_NE(std::u16string(w.grid.CellText(-1, -1)).find(u"l-max"), std::u16string::npos);
    ASSERT_TRUE(Command(ID_AHP_CR_ONLY));
    EXPECT_EQ(std::u16string(w.grid.CellText(-1, -1)).substr(0, 7), u"C.R. = ");
    ASSERT_TRUE(Command(ID_AHP_HIDE_STATISTICS));
    // Each of the two commands switches the other's flag off: hiding the statistics ends the C.R.
    // display, and asking for C.R. below brings the statistics back.
    EXPECT_FALSE(w.crOnly);
    EXPECT_EQ(std::u16string(w.grid.CellText(-1, -1)), u"");
    ASSERT_TRUE(Command(ID_AHP_CR_ONLY));
    EXPECT_FALSE(w.hideStatistics);
    ASSERT_TRUE(Command(ID_AHP_HIDE_WEIGHTS));
    // A hidden weight shows as one space, not as an empty text.
    EXPECT_EQ(std::u16string(w.grid.CellText(1, 1)), u" ");
}

TEST_F(Ahp, OutliersAreColouredUntilTheNextEdit) {
    AHPSpread& w = OpenGoal(u"OVERALL");
    // Strongly contradictory on purpose: 0 to 1 is 9 and 1 to 2 is 1, so 0 to 2 ought to be 9, but
    // it is set to 1.
    w.SetRatio(9, 0, 1, true);
    w.SetRatio(1, 1, 2, true);
    w.SetRatio(1, 0, 2, true);
    w.Recompute();
    w.ShowOutliers(0);
    EXPECT_TRUE(w.outlierCells.empty()) << "a count below 1 does nothing";
    w.ShowOutliers(1);
    ASSERT_EQ(w.outlierCells.size(), 1u);
    // The set holds the row first while Back wants the column first, hence the swapped arguments
    // below.
    auto [row, col] = *w.outlierCells.begin();
    EXPECT_EQ(Back(w, col, row), AHPSpread::kOutlier);
    // Editing the pair (0, 3) drops the marking as a whole, both the recorded cells and their
    // colour.
    ASSERT_TRUE(w.grid.EditCellText(3, 0, u"2"));
    EXPECT_TRUE(w.outlierCells.empty());
    EXPECT_NE(Back(w, col, row), AHPSpread::kOutlier);
}

TEST_F(Ahp, SaveAsTextWritesUtf16BlocksOrSaysWhyNot) {
    AHPSpread& w = OpenGoal(u"OVERALL");
    const auto dir = std::filesystem::temp_directory_path() / "qzn-ahp-text";
    std::filesystem::create_directories(dir);
    const auto path = dir / "matrix.txt";
    ASSERT_TRUE(w.WriteText(base::fromUtf8(path.string())));
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::u16string text;
    // Joins the bytes low one first. The casts to unsigned char keep a byte of 128 or more from
    // being extended with ones over the other half.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             static_cast<unsigned char>(bytes[i + 1]) << 8));
    // The title's 22 characters start at the first byte pair, so the file has no byte order mark
    // in front of them.
    EXPECT_EQ(text.substr(0, 22), u"AHP matrix for OVERALL");
    EXPECT_NE(text.find(u"Measure/Goal"), std::u16string::npos);
    EXPECT_NE(text.find(u"\r\nNote: Numbers on diagonal represent computed Importance\r\n"),
              std::u16string::npos);
    // The folder does not exist, which makes opening the file fail; the test then checks that
    // nothing was created on the way.
    const auto missing = dir / "no-such-folder" / "matrix.txt";
    user.ExpectMessageBox(u"Could not open file for writing", IDOK);
    EXPECT_FALSE(w.WriteText(base::fromUtf8(missing.string())));
    EXPECT_FALSE(std::filesystem::exists(missing));
    std::filesystem::remove_all(dir);
}

TEST_F(Ahp, CancelKeepsTheModelsMatrixAndDoneReplacesIt) {
    AHPSpread& w = OpenGoal(u"OVERALL");
    const double before = model->ratio(0, 1);
    // If the ratio were 3 already, finding it unchanged after Cancel would prove nothing.
    ASSERT_NE(before, 3);
    ASSERT_TRUE(w.grid.EditCellText(1, 0, u"3"));
    ASSERT_TRUE(Command(ID_AHP_CANCEL));
    platform::PumpMessages();
    auto* m = static_cast<ahpmuf*>(shown->muffor(theAnalysis->curtrades()));
    EXPECT_EQ(m->ahpmat, model);
    EXPECT_EQ(m->ahpmat->ratio(0, 1), before);
    // Opening again also renews shown and model, so the second half starts from the state that
    // Cancel left.
    AHPSpread& again = OpenGoal(u"OVERALL");
    ASSERT_TRUE(again.grid.EditCellText(1, 0, u"3"));
    ASSERT_TRUE(Command(ID_AHP_DONE));
    platform::PumpMessages();
    // Looked up afresh, because the MUF or matrix seen earlier may have been replaced by Done.
    m = static_cast<ahpmuf*>(shown->muffor(theAnalysis->curtrades()));
    EXPECT_TRUE(m->ahpmat->assessed(0, 1));
    EXPECT_DOUBLE_EQ(m->ahpmat->ratio(0, 1), 3);
}

// Done's weights are the ones every window is told of, whether the MUF was assessed before or
// still at its defaults (a MUF of a goal that has just been given one).
TEST_F(Ahp, DoneWeighsTheStoredComparisonsAtOnce) {
    Begin();
    // Set by hand so that OpenGoal does not begin again and lose the example opened in the loop.
    begun = true;
    for (const bool atDefaults : {false, true}) {
        SCOPED_TRACE(atDefaults ? "at its defaults" : "assessed");
        // Opened anew in each round, so the ratio stored in the first does not reach the second.
        OpenExample("car-purchase.qzn");
        goal* costs = Goal(u"Costs");
        tradeset* set = theAnalysis->curtrades();
        muf* m = MufOfKind(costs, cid::ahpmuf);
        if (atDefaults) set->mufinit(m);
        // Confirms the starting point: status 0 for a MUF at its defaults, 2 for an assessed one.
        // Both rounds must end at 2.
        ASSERT_EQ(costs->muffor(set)->status, atDefaults ? 0 : 2);
        AHPSpread& w = OpenGoal(u"Costs");
        ASSERT_TRUE(w.grid.EditCellText(1, 0, u"3"));
        ASSERT_TRUE(Command(ID_AHP_DONE));
        platform::PumpMessages();
        m = costs->muffor(set);
        EXPECT_EQ(m->status, 2);
        // A ratio of 3 to 1 gives 3 / (3 + 1) = 0.75 and 1 / 4 = 0.25.
        EXPECT_NEAR(m->weights.d(0), 0.75, 1e-9);
        EXPECT_NEAR(m->weights.d(1), 0.25, 1e-9);
        // The overall weight is the member's share of its goal's weight, so this fails if Done
        // stores the weights without carrying them down to the members.
        EXPECT_NEAR(m->members.mem(0)->overallweight, 0.75 * costs->overallweight, 1e-9);
    }
}

TEST_F(Ahp, LabelsOfAMeasureAreTheItemsAndDoneStoresIntoItsSuf) {
    AHPSpread& w = OpenLabels();
    EXPECT_TRUE(w.labelsMode);
    ASSERT_GE(w.n, 2);
    EXPECT_EQ(std::u16string(w.grid.CellText(0, -1)), w.ItemName(0));
    ASSERT_TRUE(w.grid.EditCellText(1, 0, u"3"));
    ASSERT_TRUE(Command(ID_AHP_DONE));
    platform::PumpMessages();
    measure* comfort = theAnalysis->m(theAnalysis->measures.getstrindex(u"Comfort"));
    // The cast gives null for a SUF of another kind, so the check below also covers the kind of
    // what Done stored.
    auto* s = dynamic_cast<mavahpsuf*>(theAnalysis->curtrades()->sufs.s(comfort->index));
    ASSERT_NE(s, nullptr);
    EXPECT_DOUBLE_EQ(s->ahpmat->ratio(0, 1), 3);
}

} // namespace
