// The results matrix: every cell against a direct evaluation, the weight row, and Sort.
#include <gtest/gtest.h>

#include "app/resources/ResourceIds.h"
#include "app/results/ResMatrix.h"
#include "app/tests/results/RankingTestSupport.h"
#include "app/views/RankingShared.h"
#include "base/format.h"
#include <algorithm>
#include "model/core/qzutil.h"

namespace {

using namespace ranktest;

// Opens the results matrix on an example analysis and checks the grid text against values taken
// straight from the model. Both tests identify a column by its header, so the checks hold in
// whatever order the columns stand. Rows are matched by the alternative's name, one below the
// weight row.
class Matrix : public RankingHarness {
protected:
    void SetUp() override {
        Start();
        OpenExample("site-selection.qzn");
    }
    analysis& a() { return *theAnalysis; }
    ResMatrix& OpenMatrix() {
        EXPECT_TRUE(MenuCommand(ID_RESULTS_MATRIX));
        return *dynamic_cast<ResMatrix*>(theMainFrame->lastView);
    }
    // Row -1 is the header row, and its text is compared with longname(), not name(). A header
    // that matches no member fails the test and gives nullptr.
    member* ColumnMember(ResMatrix& m, int column) {
        const std::u16string name(m.grid.CellText(column, -1));
        for (int i = 0; i < a().nummembers(); ++i)
            if (name == a().mem(i)->longname()) return a().mem(i);
        ADD_FAILURE() << "no member " << base::toUtf8(name);
        return nullptr;
    }
};

TEST_F(Matrix, CellsAreTheMembersUtilities) {
    ResMatrix& m = OpenMatrix();
    ASSERT_EQ(m.grid.GetNumberCols(), a().nummembers());
    ASSERT_EQ(m.grid.GetNumberRows(), a().numalts() + 1);
    EXPECT_EQ(m.grid.CellText(-1, 0), u"Weight");
    EXPECT_EQ(m.title, u"Results Matrix for Board Preference Set");
    const auto order = ExpectedOrder(a(), a().g(0));
    // Row 0 holds the weights, so alternatives start at row 1 and row j shows order[j - 1]: row 3
    // is the third best.
    for (int j = 1; j <= a().numalts(); ++j) {
        EXPECT_EQ(m.grid.CellText(-1, j), order[j - 1]);
        alter* x = a().a(a().alts.getstrindex(order[j - 1].c_str()));
        for (int i = 0; i < a().nummembers(); ++i) {
            member* mem = ColumnMember(m, i);
            EXPECT_EQ(m.grid.CellText(i, j), TakeText(stru(mem->u(x, nullptr, nullptr), &a())));
        }
    }
    // Columns by weight, largest first; the weight row says so.
    for (int i = 0; i + 1 < a().nummembers(); ++i)
        EXPECT_GE(ColumnMember(m, i)->overallweight, ColumnMember(m, i + 1)->overallweight);
}

// Sorting the columns by name: the weight row moves with its columns.
TEST_F(Matrix, TheWeightRowMovesWithItsColumns) {
    ResMatrix& m = OpenMatrix();
    // The dialog's answers are set up before the command that opens it.
    user.RunDialog(IDD_SORT_BOTH, [](CDialog& d) {
        d.CheckRadioButton(IDC_SORT_NAME, IDC_SORT_NOMINAL, IDC_SORT_NAME);
        d.CheckRadioButton(IDC_SORT_ASCENDING, IDC_SORT_DESCENDING, IDC_SORT_ASCENDING);
        d.ClickButton(IDOK);
    });
    ASSERT_TRUE(MenuCommand(ID_SORT));
    std::vector<std::u16string> names;
    for (int i = 0; i < a().nummembers(); ++i) {
        member* mem = ColumnMember(m, i);
        names.push_back(mem->name());
        // The expected weight comes from the member the header names, so weights left in the old
        // column order would not match.
        EXPECT_EQ(m.grid.CellText(i, 0), TakeText(strw(mem->overallweight, false, &a())));
    }
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

} // namespace
