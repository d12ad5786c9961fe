#include "platform/grid/GridCtrl.h"

#include <gtest/gtest.h>

#include <functional>

#include "TestSupport.h"
#include "base/format.h"
#include "base/text.h"
#include "platform/core/CComboBox.h"
#include "platform/core/CDC.h"
#include "platform/core/CEdit.h"

namespace {

using grid::GridCell;
using platform::SendChar;
using platform::SendKeyDown;
using platform::SendMouse;

constexpr int kF2 = VK_F1 + 1;

std::string U8(std::u16string_view s) {
    return base::toUtf8(s);
}

// A grid that writes down its events and answers them as a test sets it to.
class RecordingGrid : public grid::GridCtrl {
public:
    std::vector<std::string> events;
    bool mayEdit = true;
    bool acceptEdit = true;
    bool acceptChoice = true;
    bool acceptSideHeading = true;
    std::pair<int, int> refuseCell{-9, -9}; // GridEditFinished refuses this cell only

    void Log(std::string e) { events.push_back(std::move(e)); }

protected:
    void GridCellChanged(int oc, int nc, int orow, int nr) override {
        Log("changed " + std::to_string(oc) + "," + std::to_string(orow) + "->" +
            std::to_string(nc) + "," + std::to_string(nr));
    }
    bool MayEditCell(int c, int r, int key) override {
        Log("may " + std::to_string(c) + "," + std::to_string(r) + " key " + std::to_string(key));
        return mayEdit;
    }
    int GridEditStarting(int c, int r, CWnd* editor) override {
        Log("starting " + std::to_string(c) + "," + std::to_string(r) +
            (editor ? " editor" : " no editor"));
        return 0;
    }
    bool GridEditFinished(int c, int r, CWnd*, std::u16string_view text, bool cancelled) override {
        Log("finished " + std::to_string(c) + "," + std::to_string(r) + " '" + U8(text) + "'" +
            (cancelled ? " cancelled" : ""));
        return acceptEdit && std::make_pair(c, r) != refuseCell;
    }
    bool GridEditContinue(int c, int r, int nc, int nr) override {
        Log("continue " + std::to_string(c) + "," + std::to_string(r) + "->" + std::to_string(nc) +
            "," + std::to_string(nr));
        return true;
    }
    bool GridCellTypeNotify(int id, int c, int r, int message, std::u16string_view text) override {
        Log("type " + std::to_string(id) + " " + std::to_string(message) + " '" + U8(text) + "'");
        return message != grid::kDropListSelect || acceptChoice;
    }
    void GridReadOnlyChanged(int c, int r) override {
        Log("readonly " + std::to_string(c) + "," + std::to_string(r));
    }
    void GridColumnSized(int c, int w) override {
        Log("column sized " + std::to_string(c) + " " + std::to_string(w));
    }
    bool GridSideHeadingSized(int w) override {
        Log("side heading sized " + std::to_string(w));
        return acceptSideHeading;
    }
    void GridLeftClick(int c, int r, bool down, const CRect&, CPoint, bool) override {
        Log("left " + std::to_string(c) + "," + std::to_string(r) + (down ? " down" : " up"));
    }
    std::optional<std::u16string> GridHint(int c, int r) override {
        return base::format(u"Col:%d Row:%ld", c, r);
    }

public:
    // Rows on demand: the rows asked for, in order; each gets "p<col>,<row>" in columns 0
    // to 2.
    std::vector<int> provided;

protected:
    void GridProvideRow(int r) override {
        provided.push_back(r);
        for (int c = 0; c < 3; ++c)
            SetCellText(c, r, base::format(u"p%d,%d", c, r));
    }
};

class Grids : public platform::testing::Headless {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent.Create(u"", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(grid.CreateGrid(0, CRect(0, 0, 400, 300), &parent, 200));
        grid.SetNumberCols(3);
        grid.SetNumberRows(3);
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                grid.SetCellText(c, r, base::format(u"%c%d", static_cast<char16_t>(u'a' + c), r));
        grid.SetFocus();
        grid.events.clear();
    }
    void TearDown() override {
        grid.DestroyWindow();
        parent.DestroyWindow();
    }
    CEdit* Edit() { return dynamic_cast<CEdit*>(grid.Editor()); }
    CPoint CenterOf(int c, int r) {
        CRect rect;
        EXPECT_TRUE(grid.GetCellRect(c, r, &rect));
        return rect.CenterPoint();
    }

    CWnd parent;
    RecordingGrid grid;
};

} // namespace

// Typing starts an edit: the table may refuse it, is told it starts, and hears the text when
// Enter ends it; the edit then continues to the cell below.
TEST_F(Grids, EditEventsComeInOrder) {
    SendChar(grid, u'x');
    ASSERT_NE(Edit(), nullptr);
    EXPECT_EQ(Edit()->GetWindowText(), u"x");
    EXPECT_EQ(CWnd::GetFocus(), Edit());
    platform::SendText(*Edit(), u"yz");
    SendKeyDown(*Edit(), VK_RETURN);
    EXPECT_EQ(grid.Editor(), nullptr);
    EXPECT_EQ(grid.CellText(0, 0), u"xyz");
    EXPECT_EQ(grid.events, (std::vector<std::string>{"may 0,0 key 120", "starting 0,0 editor",
                                                     "finished 0,0 'xyz'", "continue 0,0->0,1",
                                                     "changed 0,0->0,1"}));
    EXPECT_EQ(CWnd::GetFocus(), &grid);
}

// F2 edits the text as it is; Escape cancels and the cell keeps it.
TEST_F(Grids, EscapeCancelsAnEdit) {
    SendKeyDown(grid, kF2);
    ASSERT_NE(Edit(), nullptr);
    EXPECT_EQ(Edit()->GetWindowText(), u"a0");
    platform::SendText(*Edit(), u"99");
    SendKeyDown(*Edit(), VK_ESCAPE);
    EXPECT_EQ(grid.Editor(), nullptr);
    EXPECT_EQ(grid.CellText(0, 0), u"a0");
    EXPECT_EQ(grid.events.back(), "finished 0,0 'a099' cancelled");
    EXPECT_EQ(grid.GetCurrentRow(), 0);
}

// No editor opens where the table says no or the cell is read-only (the current cell still
// moves there).
TEST_F(Grids, RefusedAndReadOnlyCellsStartNoEdit) {
    grid.mayEdit = false;
    SendChar(grid, u'5');
    EXPECT_EQ(grid.Editor(), nullptr);
    EXPECT_EQ(grid.events, (std::vector<std::string>{"may 0,0 key 53"}));

    grid.mayEdit = true;
    grid.SetCellReadOnly(2, 1, true);
    grid.events.clear();
    EXPECT_FALSE(grid.StartEdit(2, 1, u'5'));
    EXPECT_EQ(grid.Editor(), nullptr);
    EXPECT_EQ(grid.GetCurrentCol(), 2);
    EXPECT_EQ(grid.GetCurrentRow(), 1);
    EXPECT_EQ(grid.events, (std::vector<std::string>{"changed 0,0->2,1", "may 2,1 key 53"}));
    EXPECT_EQ(grid.CellText(2, 1), u"c1");
}

// A refused text leaves the cell as it was, text or none; the editor closes all the same.
TEST_F(Grids, ARefusedEditKeepsTheOldText) {
    grid.acceptEdit = false;
    grid.StartEdit(1, 1, u'7');
    SendKeyDown(*Edit(), VK_RETURN);
    EXPECT_EQ(grid.CellText(1, 1), u"b1");
    EXPECT_EQ(grid.GetCurrentRow(), 1); // a refused edit does not move on
    grid.DeleteCell(1, 2);
    grid.StartEdit(1, 2, u'7');
    SendKeyDown(*Edit(), VK_TAB);
    EXPECT_EQ(grid.CellText(1, 2), u"");
    EXPECT_EQ(grid.Editor(), nullptr);
}

// Tab and Shift+Tab move along the row and wrap within it, over hidden columns; in an editor
// they end the edit and move the same way.
TEST_F(Grids, TabWrapsWithinTheRow) {
    struct Case {
        int from;
        bool back;
        int to;
    };
    const Case cases[] = {{0, false, 1}, {2, false, 0}, {0, true, 2}, {1, true, 0}, {-1, false, 0}};
    for (const Case& c : cases) {
        grid.GotoCell(c.from, 1);
        SendKeyDown(grid, VK_TAB, {.shift = c.back});
        EXPECT_EQ(grid.GetCurrentCol(), c.to) << c.from << (c.back ? " back" : "");
        EXPECT_EQ(grid.GetCurrentRow(), 1);
    }
    grid.SetColWidth(0, 0);
    grid.GotoCell(2, 1);
    SendKeyDown(grid, VK_TAB);
    EXPECT_EQ(grid.GetCurrentCol(), 1);
    grid.StartEdit(1, 1, u'q');
    SendKeyDown(*Edit(), VK_TAB);
    EXPECT_EQ(grid.CellText(1, 1), u"q");
    EXPECT_EQ(grid.GetCurrentCol(), 2);
}

// Arrows, Page keys and Enter move the current cell and stop at the edges; Shift extends the
// selection when several cells may be selected.
TEST_F(Grids, KeysMoveTheCurrentCell) {
    grid.SetNumberRows(100);
    struct Case {
        int key;
        bool shift;
        int col, row;
    };
    const Case steps[] = {{VK_RIGHT, false, 1, 0}, {VK_DOWN, false, 1, 1}, {VK_RETURN, false, 1, 2},
                          {VK_LEFT, false, 0, 2},  {VK_LEFT, false, 0, 2}, {VK_UP, false, 0, 1},
                          {VK_NEXT, false, 0, 0},  {VK_END, false, 2, 0},  {VK_HOME, false, 0, 0}};
    grid.GotoCell(0, 0);
    int page = grid.ScrollInfo(true).page;
    for (const Case& s : steps) {
        SendKeyDown(grid, s.key, {.shift = s.shift});
        int row = s.key == VK_NEXT ? 1 + page : s.row;
        EXPECT_EQ(grid.GetCurrentCol(), s.col) << s.key;
        EXPECT_EQ(grid.GetCurrentRow(), row) << s.key;
        if (s.key == VK_NEXT) grid.GotoCell(0, 0);
    }
    SendKeyDown(grid, VK_END, {.control = true});
    EXPECT_EQ(grid.GetCurrentRow(), 99);
    EXPECT_GT(grid.GetTopRow(), 0); // scrolled into view
    grid.EnableMultiSelect(true);
    grid.GotoCell(0, 0);
    SendKeyDown(grid, VK_RIGHT, {.shift = true});
    SendKeyDown(grid, VK_DOWN, {.shift = true});
    EXPECT_EQ(grid.SelectionBounds(), (grid::GridRange{0, 0, 1, 1}));
}

// Cells live anywhere, beyond the counts too; there they are kept but neither drawn nor
// copied, until the grid grows over them.
TEST_F(Grids, CellsBeyondTheCountsAreKept) {
    grid.SetCellText(5, 12, u"key");
    grid.SetCellText(3, 0, u"beyond");
    EXPECT_EQ(grid.CellText(5, 12), u"key");
    EXPECT_FALSE(grid.GetCellRect(5, 12, nullptr));
    EXPECT_FALSE(grid.GotoCell(5, 12));
    grid.GotoCell(2, 2);
    grid.SetNumberCols(2);
    EXPECT_EQ(grid.GetCurrentCol(), 1); // the current cell stays inside the grid
    grid.SetNumberCols(3);
    EXPECT_EQ(grid.CellText(2, 0), u"c0"); // shrinking the counts loses nothing
    auto device = std::make_shared<platform::RecordingDevice>();
    device->SetBounds(CRect(0, 0, 400, 300));
    CDC dc(device);
    grid.Paint(dc, CRect(0, 0, 400, 300));
    for (const auto& call : device->Calls())
        EXPECT_TRUE(call.text != u"key" && call.text != u"beyond");
    grid.SetNumberCols(6);
    grid.SetNumberRows(13);
    EXPECT_TRUE(grid.GotoCell(5, 12));
}

// A row of texts set at once is what setting each text is: other properties of the cells stay,
// new cells may start at the side heading and reach beyond the count, other rows are untouched.
TEST_F(Grids, RowTextsSetAtOnce) {
    grid.SetCellColors(1, 1, RGB(1, 2, 3), RGB(4, 5, 6));
    grid.DeleteCell(2, 1);
    const std::vector<std::u16string> texts{u"side", u"x", u"", u"z", u"far"};
    grid.SetRowTexts(1, -1, texts);
    const std::vector<std::u16string> none;
    grid.SetRowTexts(2, 0, none);
    for (int c = -1; c <= 3; ++c) {
        const grid::GridCell* cell = grid.GetCell(c, 1);
        ASSERT_NE(cell, nullptr) << c;
        EXPECT_EQ(cell->Text(), texts[c + 1]) << c;
        EXPECT_TRUE(cell->Has(grid::GridCell::kText)) << c;
    }
    EXPECT_EQ(grid.GetCell(1, 1)->BackColor(), RGB(1, 2, 3));
    EXPECT_EQ(grid.CellText(2, 1), u"z");
    EXPECT_EQ(grid.CellText(1, 0), u"b0");
    EXPECT_EQ(grid.CellText(2, 2), u"c2");
    EXPECT_EQ(grid.GetCell(4, 1), nullptr);
}

// Headings are cells at -1: the heading default applies to them, a click makes one the
// current cell, the corner takes no single click, and the arrows lead back into the cells.
TEST_F(Grids, HeadingCells) {
    grid.SetCellText(-1, -1, u"corner");
    grid.SetCellText(1, -1, u"Cost");
    grid.SetCellText(-1, 2, u"Site C");
    EXPECT_EQ(grid.EffectiveCell(1, -1).BackColor(), RGB(240, 240, 240));
    EXPECT_EQ(grid.EffectiveCell(1, 1).BackColor(), RGB(255, 255, 255));
    SendMouse(grid, WM_LBUTTONDOWN, CenterOf(1, -1));
    SendMouse(grid, WM_LBUTTONUP, CenterOf(1, -1));
    EXPECT_EQ(grid.GetCurrentCol(), 1);
    EXPECT_EQ(grid.GetCurrentRow(), -1);
    EXPECT_EQ(grid.SelectionBounds(), (grid::GridRange{1, -1, 1, -1}));
    EXPECT_EQ(grid.events, (std::vector<std::string>{"left 1,-1 down", "changed 0,0->1,-1",
                                                     "left 1,-1 up"}));
    grid.events.clear();
    SendMouse(grid, WM_LBUTTONDOWN, CenterOf(-1, -1));
    SendMouse(grid, WM_LBUTTONUP, CenterOf(-1, -1));
    EXPECT_TRUE(grid.events.empty());
    SendKeyDown(grid, VK_DOWN);
    EXPECT_EQ(grid.GetCurrentRow(), 0);
    grid.GotoCell(-1, 2);
    SendKeyDown(grid, VK_RIGHT);
    EXPECT_EQ(grid.GetCurrentCol(), 0);
    EXPECT_EQ(grid.GetCurrentRow(), 2);
}

// A row of height 0 is hidden: not drawn, passed over by the arrows, and shown again at the
// default height.
TEST_F(Grids, HiddenRows) {
    grid.SetDefRowHeight(25);
    grid.ShowRow(1, false);
    EXPECT_EQ(grid.GetRowHeight(1), 0);
    EXPECT_FALSE(grid.GetCellRect(0, 1, nullptr));
    grid.GotoCell(0, 0);
    SendKeyDown(grid, VK_DOWN);
    EXPECT_EQ(grid.GetCurrentRow(), 2);
    SendKeyDown(grid, VK_UP);
    EXPECT_EQ(grid.GetCurrentRow(), 0);
    grid.ShowRow(1, true);
    EXPECT_EQ(grid.GetRowHeight(1), 25);
    grid.ShowColumn(2, false);
    EXPECT_EQ(grid.GetColWidth(2), 0);
    grid.ShowColumn(2, true);
    EXPECT_GE(grid.GetColWidth(2), 20);
}

// 10 and 9 sort 9 first as numbers (data types 2, 3, 5) and 10 first as texts (1, 4), the
// other way round descending; a row without a cell goes last either way.
TEST_F(Grids, SortComparesByDataType) {
    struct Case {
        int dataType;
        unsigned flags;
        std::u16string first;
    };
    const Case cases[] = {
        {grid::kDataNumber, grid::kSortAscending, u"9"},
        {grid::kDataBool, grid::kSortAscending, u"9"},
        {grid::kDataCurrency, grid::kSortAscending, u"9"},
        {grid::kDataText, grid::kSortAscending, u"10"},
        {grid::kDataTime, grid::kSortAscending, u"10"},
        {grid::kDataNumber, grid::kSortDescending, u"10"},
        {grid::kDataText, grid::kSortDescending, u"9"},
    };
    for (const Case& c : cases) {
        grid.DeleteCell(0, 0);
        grid.SetCellText(0, 1, u"10");
        grid.SetCellText(0, 2, u"9");
        grid.SetCellDataType(0, 1, c.dataType);
        grid.SetCellDataType(0, 2, c.dataType);
        grid.SortRows(0, c.flags);
        EXPECT_EQ(grid.CellText(0, 0), c.first) << c.dataType << " " << c.flags;
        EXPECT_EQ(grid.GetCell(0, 2), nullptr) << c.dataType << " " << c.flags;
    }
}

// Sorting moves whole rows: every column, cells beyond the column count (the hidden keys), the
// heading cell of the row and its height.
TEST_F(Grids, SortKeepsRowsWhole) {
    grid.SetCellText(0, 0, u"pear");
    grid.SetCellText(0, 1, u"apple");
    grid.SetCellText(0, 2, u"fig");
    for (int r = 0; r < 3; ++r) {
        grid.SetCellText(-1, r, grid.CellText(0, r));
        grid.SetCellText(5, r, base::format(u"key%d", r));
    }
    grid.SetRowHeight(1, 40);
    grid.SortRows(0, grid::kSortAscending);
    const char16_t* order[] = {u"apple", u"fig", u"pear"};
    const char16_t* keys[] = {u"key1", u"key2", u"key0"};
    const char16_t* seconds[] = {u"b1", u"b2", u"b0"};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(grid.CellText(0, r), order[r]);
        EXPECT_EQ(grid.CellText(-1, r), order[r]);
        EXPECT_EQ(grid.CellText(1, r), seconds[r]);
        EXPECT_EQ(grid.CellText(5, r), keys[r]);
    }
    EXPECT_EQ(grid.GetRowHeight(0), 40);
}

// Copy gives the selected cells as tab- and line-separated text; paste puts each cell through
// the edit path, so the table hears of every cell and may refuse one, and read-only cells are
// left alone.
TEST_F(Grids, ClipboardGoesThroughTheEditPath) {
    grid.EnableMultiSelect(true);
    grid.SelectRange(0, 0, 1, 1);
    ASSERT_TRUE(grid.CopySelected());
    auto data = GetClipboardData(platform::kTextFormat);
    ASSERT_TRUE(data);
    EXPECT_EQ(std::get<std::u16string>(*data), u"a0\tb0\r\na1\tb1\r\n");

    grid.SetNumberCols(4);
    grid.SetCellReadOnly(2, 0, true);
    grid.refuseCell = {3, 1};
    grid.GotoCell(2, 0);
    grid.events.clear();
    ASSERT_TRUE(grid.Paste());
    EXPECT_EQ(grid.CellText(2, 0), u"c0"); // read-only
    EXPECT_EQ(grid.CellText(3, 0), u"b0");
    EXPECT_EQ(grid.CellText(2, 1), u"a1");
    EXPECT_EQ(grid.CellText(3, 1), u""); // refused: it had no text
    EXPECT_EQ(grid.events,
              (std::vector<std::string>{"may 3,0 key 0", "starting 3,0 no editor",
                                        "finished 3,0 'b0'", "may 2,1 key 0",
                                        "starting 2,1 no editor", "finished 2,1 'a1'",
                                        "may 3,1 key 0", "starting 3,1 no editor",
                                        "finished 3,1 'b1'"}));
}

// One copied value fills every selected cell; cut empties the cells through the edit path.
TEST_F(Grids, OneValueFillsTheSelectionAndCutEmpties) {
    grid.EnableMultiSelect(true);
    grid.GotoCell(2, 2);
    grid.CopySelected();
    grid.SelectRange(0, 0, 1, 0);
    grid.Paste();
    EXPECT_EQ(grid.CellText(0, 0), u"c2");
    EXPECT_EQ(grid.CellText(1, 0), u"c2");
    EXPECT_EQ(grid.CellText(2, 0), u"c0");
    grid.SetCellReadOnly(1, 1, true);
    grid.SelectRange(0, 1, 1, 1);
    grid.events.clear();
    grid.CutSelected();
    EXPECT_EQ(grid.CellText(0, 1), u"");
    EXPECT_EQ(grid.CellText(1, 1), u"b1");
    EXPECT_EQ(grid.events.back(), "finished 0,1 ''");
    EXPECT_EQ(std::get<std::u16string>(*GetClipboardData(platform::kTextFormat)),
              u"a1\tb1\r\n");
}

// The context menu shows Cut, Copy and Paste in the cell area only; the right click before it
// made its cell the current one.
TEST_F(Grids, ContextMenuInTheCellArea) {
    SendMouse(grid, WM_RBUTTONDOWN, CenterOf(1, 1), MK_RBUTTON);
    CPoint screen = CenterOf(1, 1);
    grid.ClientToScreen(&screen);
    user.ChooseFromMenu(grid::kMenuCopy, [](const CMenu& menu) {
        ASSERT_EQ(menu.GetMenuItemCount(), 3);
        EXPECT_EQ(menu.GetMenuItemID(0), 1000);
        EXPECT_EQ(menu.GetMenuString(0, MF_BYPOSITION), u"Cut");
        EXPECT_EQ(menu.GetMenuItemID(1), 2000);
        EXPECT_EQ(menu.GetMenuString(1, MF_BYPOSITION), u"Copy");
        EXPECT_EQ(menu.GetMenuItemID(2), 3000);
        EXPECT_EQ(menu.GetMenuString(2, MF_BYPOSITION), u"Paste");
    });
    grid.SendMessage(WM_CONTEXTMENU, grid.GetSafeHwnd().value, MAKELPARAM(screen.x, screen.y));
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(std::get<std::u16string>(*GetClipboardData(platform::kTextFormat)), u"b1\r\n");
    // On a heading no menu shows (the scripted user would report one).
    CPoint heading = CenterOf(1, -1);
    grid.ClientToScreen(&heading);
    grid.SendMessage(WM_CONTEXTMENU, grid.GetSafeHwnd().value, MAKELPARAM(heading.x, heading.y));
}

// A drop-list cell edits with a list of its choices; a choice is announced, then finishes the
// edit like typed text; a refused choice changes nothing.
TEST_F(Grids, DropListChoices) {
    grid.SetCellType(1, 1, grid::kCellDropList);
    grid.SetCellLabelText(1, 1, u"Low\nMedium\nHigh\n");
    grid.SetCellText(1, 1, u"Medium");
    grid.events.clear();
    ASSERT_TRUE(grid.StartEdit(1, 1));
    auto* list = dynamic_cast<CComboBox*>(grid.Editor());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->GetCurSel(), 1);
    list->UserSelect(2);
    EXPECT_EQ(grid.Editor(), nullptr);
    EXPECT_EQ(grid.CellText(1, 1), u"High");
    EXPECT_EQ(grid.events,
              (std::vector<std::string>{"changed 0,0->1,1", "may 1,1 key 0", "starting 1,1 editor",
                                        "type 1 100 'Medium'", "type 1 101 'High'",
                                        "finished 1,1 'High'"}));
    grid.acceptChoice = false;
    ASSERT_TRUE(grid.StartEdit(1, 1));
    dynamic_cast<CComboBox*>(grid.Editor())->UserSelect(0);
    EXPECT_EQ(grid.Editor(), nullptr);
    EXPECT_EQ(grid.CellText(1, 1), u"High");
}

// Dragging a heading edge resizes, and the table hears the new size when the button is
// released; a side-heading size the table refuses goes back.
TEST_F(Grids, HeadingEdgesResize) {
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(0, -1, &cell));
    CPoint edge(cell.right, cell.CenterPoint().y);
    EXPECT_EQ(grid.EdgeAt(edge).kind, grid::GridEdge::Kind::Column);
    int width = grid.GetColWidth(0);
    SendMouse(grid, WM_LBUTTONDOWN, edge, MK_LBUTTON);
    SendMouse(grid, WM_MOUSEMOVE, CPoint(edge.x + 30, edge.y), MK_LBUTTON);
    SendMouse(grid, WM_LBUTTONUP, CPoint(edge.x + 30, edge.y));
    EXPECT_EQ(grid.GetColWidth(0), width + 30);
    EXPECT_EQ(grid.events.back(), "column sized 0 " + std::to_string(width + 30));

    grid.acceptSideHeading = false;
    int side = grid.GetColWidth(-1);
    CPoint sideEdge(side, cell.CenterPoint().y);
    SendMouse(grid, WM_LBUTTONDOWN, sideEdge, MK_LBUTTON);
    SendMouse(grid, WM_LBUTTONUP, CPoint(sideEdge.x + 20, sideEdge.y));
    EXPECT_EQ(grid.events.back(), "side heading sized " + std::to_string(side + 20));
    EXPECT_EQ(grid.GetColWidth(-1), side);
    grid.SetUserSizingMode(0);
    EXPECT_EQ(grid.EdgeAt(edge).kind, grid::GridEdge::Kind::None);
}

TEST_F(Grids, HintsNameTheCell) {
    grid.SetNumberCols(5);
    grid.SetNumberRows(9);
    EXPECT_FALSE(grid.HintAt(CenterOf(3, 7)));
    grid.EnableHints(true);
    EXPECT_EQ(grid.HintAt(CenterOf(3, 7)), u"Col:3 Row:7");
}

// Best fit measures the cells' texts through the device context (the headless device gives
// every character half the font's height).
TEST_F(Grids, BestFitMeasuresTheTexts) {
    int font = grid.AddFont(u"Arial", 20, FW_NORMAL);
    grid.SetDefaultFont(font);
    grid.SetCellText(0, -1, u"Heading text"); // 12 characters of 10 pixels
    grid.SetCellText(0, 1, u"a much longer one"); // 17
    grid.BestFit(0, 0, 0, 0);
    EXPECT_EQ(grid.GetColWidth(0), 17 * 10 + 6);
    grid.SetCellText(0, 1, u"x");
    grid.BestFit(0, 0, 0, grid::kFitTopHeading);
    EXPECT_EQ(grid.GetColWidth(0), 12 * 10 + 6);
    EXPECT_EQ(grid.MeasureColumn(0), CSize(12 * 10 + 6, 20 + 2));
    grid.SetCellText(2, 2, u"a wide text in the cell");
    grid.FitCell(2, 2);
    EXPECT_EQ(grid.GetColWidth(2), 23 * 10 + 6);
}

// A zoom's rescale: every size times the ratio, the headings', the last column's and row's and
// the default a row shown later gets included, a hidden row still hidden; then a column whose
// text the larger font needs more room for gets it, without asking for the rows that wait.
TEST_F(Grids, RescaleScalesEverySizeAndFitsWhatTheTextsNeed) {
    grid.SetDefaultFont(grid.AddFont(u"Arial", 10, FW_NORMAL)); // 5 pixels a character
    grid.SetColWidth(-1, 40);
    grid.SetRowHeight(-1, 20);
    for (int i = 0; i < 3; ++i) {
        grid.SetColWidth(i, 50);
        grid.SetRowHeight(i, 20);
    }
    grid.SetDefRowHeight(20);
    grid.SetCellText(2, 0, u"eightchr"); // 46 pixels in the small font, 86 in the large
    grid.SetNumberRows(1000);
    grid.SetRowsOnDemand(3);
    grid.ShowRow(1, false);
    grid.provided.clear();
    grid.SetDefaultFont(grid.AddFont(u"Arial", 20, FW_NORMAL));
    grid.Rescale(1.5);
    EXPECT_EQ(grid.GetColWidth(-1), 60);
    EXPECT_EQ(grid.GetRowHeight(-1), 30);
    EXPECT_EQ(grid.GetColWidth(0), 75);
    EXPECT_EQ(grid.GetColWidth(2), 8 * 10 + 6) << "the last column, widened to its text";
    EXPECT_EQ(grid.GetRowHeight(2), 30);
    EXPECT_EQ(grid.GetRowHeight(999), 30) << "the last row";
    EXPECT_EQ(grid.GetRowHeight(1), 0) << "a hidden row stays hidden";
    EXPECT_TRUE(grid.provided.empty()) << "rows that wait are not asked for";
    grid.ShowRow(1, true);
    EXPECT_EQ(grid.GetRowHeight(1), 30) << "a row shown afterwards";
    grid.Rescale(0.5);
    EXPECT_EQ(grid.GetColWidth(2), 86) << "the large font still needs its room";
    EXPECT_EQ(grid.GetColWidth(0), 37);

    // The sizes taken before a rescale put it back whole; taken from another count of rows
    // they put nothing back.
    const grid::GridSizes before = grid.Sizes();
    grid.Rescale(1.5);
    ASSERT_NE(grid.Sizes(), before);
    grid.SetSizes(before);
    EXPECT_EQ(grid.Sizes(), before);
    grid.SetNumberRows(999);
    const grid::GridSizes fewer = grid.Sizes();
    grid.SetSizes(before);
    EXPECT_EQ(grid.Sizes(), fewer);
}

// The average fit of the side headings counts the rows on show: a hidden row's heading
// (a longer or shorter text nobody sees) would make the shown ones wrap or waste room.
TEST_F(Grids, AverageFitLeavesHiddenRowsOut) {
    int font = grid.AddFont(u"Arial", 20, FW_NORMAL);
    grid.SetDefaultFont(font);
    grid.SetNumberRows(3);
    grid.SetCellText(-1, 0, u"ab");          // hidden below
    grid.SetCellText(-1, 1, u"ten chars!");  // 10 characters of 10 pixels
    grid.SetCellText(-1, 2, u"twelve chars"); // 12
    grid.ShowRow(0, false);
    grid.BestFit(-1, -1, 0, grid::kFitAverage);
    EXPECT_EQ(grid.GetColWidth(-1), 11 * 10 + 6);
    grid.ShowRow(0, true);
    grid.BestFit(-1, -1, 0, grid::kFitAverage);
    EXPECT_EQ(grid.GetColWidth(-1), (2 * 10 + 6 + 10 * 10 + 6 + 12 * 10 + 6) / 3);
}

// Drawing touches only the cells in view, however large the grid.
TEST_F(Grids, PaintsOnlyTheCellsInView) {
    grid.SetNumberCols(100);
    grid.SetNumberRows(1000);
    for (int r = 0; r < 1000; ++r)
        for (int c = 0; c < 100; ++c)
            grid.SetCellText(c, r, base::format(u"%d,%d", r, c));
    auto texts = [&] {
        auto device = std::make_shared<platform::RecordingDevice>();
        device->SetBounds(CRect(0, 0, 400, 300));
        CDC dc(device);
        grid.Paint(dc, CRect(0, 0, 400, 300));
        std::vector<std::u16string> out;
        for (const auto& call : device->Calls())
            if (call.op == platform::DrawCall::Op::Text) out.push_back(call.text);
        return out;
    };
    std::vector<std::u16string> shown = texts();
    int cols = static_cast<int>(grid.ScrollInfo(false).page) + 1;
    int rows = static_cast<int>(grid.ScrollInfo(true).page) + 1;
    EXPECT_LE(static_cast<int>(shown.size()), cols * rows);
    EXPECT_NE(std::find(shown.begin(), shown.end(), u"0,0"), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), u"999,99"), shown.end());
    grid.SetTopRow(995);
    grid.SetLeftCol(98);
    EXPECT_EQ(grid.GetTopRow(), grid.ScrollInfo(true).maximum);
    shown = texts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), u"999,99"), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), u"0,0"), shown.end());
}

// A text that fits its cell is drawn inside it, centred vertically; one that does not is cut
// at the cell's edges instead of running into the next cell.
TEST_F(Grids, TextsStayInsideTheirCells) {
    grid.SetDefaultFont(grid.AddFont(u"Arial", 10, FW_NORMAL)); // 5 pixels a character
    grid.SetColWidth(0, 40);
    grid.SetCellText(0, 1, u"a very long text indeed");
    auto device = std::make_shared<platform::RecordingDevice>();
    device->SetBounds(CRect(0, 0, 400, 300));
    CDC dc(device);
    grid.Paint(dc, CRect(0, 0, 400, 300));
    CRect shortCell, longCell;
    ASSERT_TRUE(grid.GetCellRect(1, 1, &shortCell));
    ASSERT_TRUE(grid.GetCellRect(0, 1, &longCell));
    bool sawShort = false, sawLong = false;
    for (const auto& call : device->Calls()) {
        if (call.op != platform::DrawCall::Op::Text) continue;
        if (call.text == u"b1") {
            sawShort = true;
            EXPECT_EQ(call.points.front(), CPoint(shortCell.left + 3, shortCell.top + 7));
        }
        if (call.text == u"a very long text indeed") {
            sawLong = true;
            ASSERT_TRUE(call.state.clip);
            CRect clip = call.state.clip->Bounds();
            EXPECT_GE(clip.left, longCell.left);
            EXPECT_LE(clip.right, longCell.right);
        }
    }
    EXPECT_TRUE(sawShort);
    EXPECT_TRUE(sawLong);
}

// Rows on demand are asked for once, the first time anything needs one of their cells: the
// cells in view when drawn, a cell read, edited, copied or sorted; what is set afterwards
// stays. Rows before the first on demand, and rows added later, behave as they should.
TEST_F(Grids, RowsOnDemandAreAskedForOnceWhenNeeded) {
    grid.SetNumberRows(1000);
    grid.SetRowsOnDemand(1);
    EXPECT_TRUE(grid.provided.empty());
    EXPECT_TRUE(grid.RowProvided(0));
    EXPECT_FALSE(grid.RowProvided(1));
    EXPECT_EQ(grid.CellText(0, 0), u"a0");

    // Drawing asks for the rows in view only.
    auto device = std::make_shared<platform::RecordingDevice>();
    device->SetBounds(CRect(0, 0, 400, 300));
    CDC dc(device);
    grid.Paint(dc, CRect(0, 0, 400, 300));
    const int inView = static_cast<int>(grid.provided.size());
    ASSERT_GT(inView, 0);
    EXPECT_LE(inView, grid.ScrollInfo(true).page + 1);
    EXPECT_EQ(grid.provided.front(), 1);
    bool drawn = false;
    for (const auto& call : device->Calls())
        drawn = drawn || (call.op == platform::DrawCall::Op::Text && call.text == u"p0,1");
    EXPECT_TRUE(drawn);

    struct Case {
        const char* what;
        std::function<void()> act;
        int row;
        std::u16string text; // of column 0 afterwards
    } cases[] = {
        {"read", [&] { (void)grid.CellText(2, 900); }, 900, u"p0,900"},
        {"edited", [&] { grid.EditCellText(0, 901, u"typed"); }, 901, u"typed"},
        {"coloured", [&] { grid.SetCellColors(0, 902, RGB(1, 2, 3), 0); }, 902, u"p0,902"},
        {"copied", [&] {
             grid.EnableMultiSelect(true);
             grid.SelectRange(0, 903, 0, 903);
             grid.CopySelected();
         }, 903, u"p0,903"},
    };
    for (const Case& c : cases) {
        grid.provided.clear();
        c.act();
        EXPECT_EQ(grid.provided, std::vector<int>{c.row}) << c.what;
        EXPECT_EQ(grid.CellText(0, c.row), c.text) << c.what;
        EXPECT_TRUE(grid.provided.size() == 1) << c.what << ": asked for twice";
    }
    EXPECT_EQ(grid.EffectiveCell(0, 902).BackColor(), RGB(1, 2, 3));
    EXPECT_EQ(std::get<std::u16string>(*GetClipboardData(platform::kTextFormat)),
              u"p0,903\r\n");

    // Measuring takes a sample of the waiting rows, the first of them included.
    grid.provided.clear();
    grid.SetNumberRows(5000);
    grid.BestFit(1, 1, 0, 0);
    EXPECT_LE(grid.provided.size(), 256u);
    EXPECT_FALSE(grid.RowProvided(4999)) << "rows added later wait too";
    grid.SetCellText(1, 1, u"the widest text of the column");
    grid.BestFit(1, 1, 0, 0);
    const int widest = grid.GetColWidth(1);
    grid.SetCellText(1, 1, u"x");
    grid.BestFit(1, 1, 0, 0);
    EXPECT_LT(grid.GetColWidth(1), widest);

    // Sorting moves whole rows: every row is asked for first.
    grid.provided.clear();
    grid.SortRows(0, grid::kSortDescending, 1);
    for (int r = 1; r < 5000; ++r)
        EXPECT_TRUE(grid.RowProvided(r)) << r;
    EXPECT_EQ(grid.CellText(0, 1), u"typed");
    EXPECT_EQ(grid.CellText(0, 2), u"p0,999");

    // Clearing the cells ends it.
    grid.ClearCells();
    grid.provided.clear();
    EXPECT_TRUE(grid.CellText(0, 10).empty());
    EXPECT_TRUE(grid.provided.empty());
    EXPECT_FALSE(grid.RowsOnDemand());
}
