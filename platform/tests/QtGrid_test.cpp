// The grid on screen: its surface between scroll bars, typing into its line edit, choosing in
// its drop-down list, and the hints of cells.
#include "QtTestSupport.h"
#include "base/format.h"
#include "platform/core/CComboBox.h"
#include "platform/grid/GridCtrl.h"
#include "platform/qt/QtTesting.h"

namespace platform::qt {
namespace {

using namespace testing;

class HintingGrid : public grid::GridCtrl {
protected:
    // The column comes first and the row second, in a fixed wording, so the hints test can match
    // "Col:" and " Row:" without knowing which cell the tip belongs to.
    std::optional<std::u16string> GridHint(int col, int row) override {
        return base::format(u"Col:%d Row:%ld", col, row);
    }
};

class QtGrid : public QtTest {
protected:
    // The host must exist first, as the grid is created as its child and fills its whole area.
    void SetUp() override {
        ASSERT_TRUE(host.Create(u"Grid", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 300), nullptr, 0));
        ASSERT_TRUE(grid.CreateGrid(0, CRect(0, 0, 500, 300), &host, 200));
        grid.SetNumberCols(10);
        grid.SetNumberRows(200);
        // Texts read row first although SetCellText takes the column first: column 1, row 2 holds
        // "2.1", which the Escape check relies on.
        for (int r = 0; r < 200; ++r)
            for (int c = 0; c < 10; ++c)
                grid.SetCellText(c, r, base::format(u"%d.%d", r, c));
        Settle();
    }
    void TearDown() override {
        grid.DestroyWindow();
        host.DestroyWindow();
    }
    CWnd host;
    HintingGrid grid;
};

TEST_F(QtGrid, ScrollBarsFollowTheRowsInView) {
    ASSERT_TRUE(WaitUntil([&] { return ShownScrollPosition(grid).y == 0; }))
        << "the vertical bar does not show";
    StepScrollBar(grid, true);
    EXPECT_EQ(grid.GetTopRow(), 1);
    // Row 150 lies far below the view, so going there has to scroll. A top row above 100 leaves
    // room for at most 49 rows over it.
    grid.GotoCell(0, 150);
    Settle();
    EXPECT_EQ(ShownScrollPosition(grid).y, grid.GetTopRow());
    EXPECT_GT(grid.GetTopRow(), 100);
}

TEST_F(QtGrid, TypingEditsInALineEditAndEnterStoresIt) {
    grid.GotoCell(1, 1);
    // The first character opens the editor, which takes the keys from then on.
    Type(grid, u"4");
    CWnd* editor = grid.Editor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return ShownText(*editor) == u"4"; })) << "the editor shows nothing";
    // These keys go to the editor, not the grid, and must add to the first character: "4" and "25"
    // give "425", with nothing left of the cell's old "1.1".
    Type(*editor, u"25");
    EXPECT_EQ(ShownText(*editor), u"425");
    PressKey(*editor, VK_RETURN);
    EXPECT_EQ(grid.Editor(), nullptr);
    EXPECT_EQ(grid.CellText(1, 1), u"425");
    // Enter also moves down from row 1 to row 2, so the Escape part below works on column 1, row 2
    // without another GotoCell.
    EXPECT_EQ(grid.GetCurrentRow(), 2);
    // Escape cancels.
    PressKey(grid, VK_F1 + 1);
    // The editor is fetched anew because the earlier pointer belongs to the one that Enter closed.
    ASSERT_NE(grid.Editor(), nullptr);
    Type(*grid.Editor(), u"x");
    PressKey(*grid.Editor(), VK_ESCAPE);
    EXPECT_EQ(grid.Editor(), nullptr);
    EXPECT_EQ(grid.CellText(1, 2), u"2.1");
}

TEST_F(QtGrid, DropListCellsChooseFromTheirList) {
    grid.SetCellType(2, 0, grid::kCellDropList);
    // The newline after the last entry ends it and must not add an empty fourth item.
    grid.SetCellLabelText(2, 0, u"Low\nMedium\nHigh\n");
    grid.GotoCell(2, 0);
    PressKey(grid, VK_F1 + 1);
    CWnd* editor = grid.Editor();
    ASSERT_NE(dynamic_cast<CComboBox*>(editor), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return ShownItems(*editor).size() == 3; }));
    EXPECT_EQ(ShownItems(*editor), (std::vector<std::u16string>{u"Low", u"Medium", u"High"}));
    // Rows count from zero, so 2 is "High"; the choice alone stores the text and closes the
    // editor, without Enter.
    ChooseRow(*editor, 2);
    EXPECT_EQ(grid.Editor(), nullptr);
    EXPECT_EQ(grid.CellText(2, 0), u"High");
}

TEST_F(QtGrid, CellsShowTheirColoursAndHintsNameThem) {
    // With no text, the pixel at the cell's centre is plain background; moving the current cell to
    // 3, 3 keeps its marking off this one.
    grid.SetCellText(0, 0, u"");
    grid.SetCellColors(0, 0, RGB(255, 128, 128), RGB(0, 0, 0));
    grid.GotoCell(3, 3);
    Settle();
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(0, 0, &cell));
    EXPECT_EQ(ShownPixel(grid, cell.CenterPoint()), RGB(255, 128, 128));
    EXPECT_EQ(ToolTipOf(grid), u"");
    grid.EnableHints(true);
    std::u16string tip = ToolTipOf(grid);
    EXPECT_EQ(tip.rfind(u"Col:", 0), 0u) << std::string(tip.begin(), tip.end());
    EXPECT_NE(tip.find(u" Row:"), std::u16string::npos);
}

} // namespace
} // namespace platform::qt
