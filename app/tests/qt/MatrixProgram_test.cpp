// The data matrix of the real program on the Qt backend, offscreen, used as a person would: an
// example opened through File > Open shows the matrix; View > Matrix... with Show Categories
// ticked shows the categories and their multipliers; a level typed into a cell reaches the
// model and Edit > Undo puts it back; File > Save as Spreadsheet writes a workbook. Typing on
// after Tab, from any cell editor, goes to the next cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <QtWidgets/QApplication>

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/CSplashWnd.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/qt/KeyboardThroughX.h"
#include "app/tests/qt/ProgramTest.h"
#include "app/views/QZSpread.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/measure.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/ScriptedResponder.h"
#include "platform/core/Services.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"
#include "platform/qt/XInput.h"
#include "platform/qt/XStacking.h"
#include "platform/tests/QtTestSupport.h"
#include "platform/tests/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;
using namespace programtest;

class MatrixProgram : public ProgramTest {
protected:
    MatrixProgram() : ProgramTest("qzn60-matrix-qt") {}
    CMDIChildWnd* AnyMatrix() {
        for (CMDIChildWnd* child : frame().MDIChildren())
            if (dynamic_cast<QZSpread*>(child->GetActiveView())) return child;
        return nullptr;
    }
    QZSpread* ActiveMatrix() {
        CMDIChildWnd* child = frame().MDIGetActive();
        return child ? dynamic_cast<QZSpread*>(child->GetActiveView()) : nullptr;
    }
};

TEST_F(MatrixProgram, OpensShowsCategoriesTakesALevelUndoesAndSaves) {
    Start();
    {
        FileDialogAnswer open(fs::path(QZN_EXAMPLES_DIR) / "site-selection.qzn", true);
        ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&File"), u"&Open...\tCtrl+O"));
        ASSERT_TRUE(open.Wait()) << "no Open dialog";
    }
    // The file may show other windows too: the user brings its matrix to the front.
    ASSERT_TRUE(WaitUntil([&] { return AnyMatrix() != nullptr; })) << "no data matrix";
    frame().MDIActivate(AnyMatrix());
    Settle();
    QZSpread* first = ActiveMatrix();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->grid.GetNumberRows(), theAnalysis->numalts() + 1);

    // View > Matrix... with Show Categories ticked.
    {
        platform::ScriptedResponder user{platform::testing::FailTest()};
        platform::ServiceScope answering{{.dialogs = &user}};
        user.RunDialog(IDD_MATRIX_OPTIONS, [](CDialog& d) {
            d.CheckDlgButton(128, BST_CHECKED);
            d.ClickButton(IDOK);
        });
        ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&View"), u"&Matrix..."));
        Settle();
        EXPECT_TRUE(user.Done());
    }
    ASSERT_TRUE(WaitUntil([&] { return ActiveMatrix() && ActiveMatrix() != first; }));
    QZSpread& matrix = *ActiveMatrix();
    EXPECT_TRUE(matrix.showCategories);
    int categoryColumn = -1;
    for (int c = 0; c < static_cast<int>(matrix.columnObjects.size()); ++c)
        if (dynamic_cast<category*>(matrix.columnObjects[c])) {
            categoryColumn = c;
            break;
        }
    ASSERT_GE(categoryColumn, 0) << "the example has categories";
    EXPECT_GT(matrix.grid.GetColWidth(categoryColumn), 0);
    EXPECT_GT(matrix.grid.GetRowHeight(0), 0);
    EXPECT_FALSE(matrix.grid.CellText(categoryColumn, 0).empty()) << "its multiplier";

    // A level typed into the first editable cell of a measure column.
    int col = -1, row = 1;
    for (int c = 0; c < static_cast<int>(matrix.columnObjects.size()) && col < 0; ++c) {
        auto* m = dynamic_cast<measure*>(matrix.columnObjects[c]);
        if (m && !m->labelled && m->numcats() == 0 && !matrix.grid.IsCellReadOnly(c, row))
            col = c;
    }
    ASSERT_GE(col, 0);
    alter* x = matrix.rowObjects[row - 1];
    namedclass* o = matrix.columnObjects[col];
    const double before = x->getlev(o);
    const double typed = before + 7;
    matrix.grid.SetFocus();
    matrix.grid.GotoCell(col, row);
    Settle();
    matrix.grid.StartEditWithKey(u'1');
    ASSERT_TRUE(matrix.grid.IsEditing());
    CWnd* editor = matrix.grid.Editor();
    editor->SetWindowText(base::format(u"%g", typed));
    platform::SendKeyDown(*editor, VK_RETURN);
    Settle();
    EXPECT_DOUBLE_EQ(x->getlev(o), typed);
    EXPECT_EQ(matrix.grid.GetCurrentRow(), row + 1) << "Enter moves down";

    // The Undo item names what it takes back.
    const std::vector<std::u16string> editItems = MenuItems(frame(), PopupOf(u"&Edit"));
    const auto undo = std::find_if(editItems.begin(), editItems.end(),
                                   [](const auto& t) { return t.rfind(u"&Undo", 0) == 0; });
    ASSERT_NE(undo, editItems.end());
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Edit"), *undo));
    Settle();
    EXPECT_DOUBLE_EQ(x->getlev(o), before);
    EXPECT_EQ(matrix.grid.CellText(col, row), base::format(u"%g", before));

    // File > Save as Spreadsheet, the name typed without extension.
    {
        FileDialogAnswer save(folder / "matrix", false);
        ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&File"), u"Save as Spreads&heet..."));
        ASSERT_TRUE(save.Wait()) << "no Save As dialog";
    }
    Settle();
    std::ifstream in(folder / "matrix.xlsx", std::ios::binary);
    std::string magic(2, '\0');
    in.read(magic.data(), 2);
    EXPECT_EQ(magic, "PK");

    const fs::path shot = folder / "matrix.png";
    ASSERT_TRUE(platform::qt::SaveScreenshot(frame(), shot));
    if (const char* keep = std::getenv("QZN_KEEP_MATRIX_SCREENSHOT"))
        fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
}

// How the keys come: on a display with a window manager, through the X server as a hand types
// them (to the window with the keyboard, a drop list's open list included); offscreen, to the
// widget with the focus.
struct Keyboard {
    bool byHand = UnderWindowManager() && CanFakeInput();
    void Key(int virtualKey, bool shift = false) const {
        if (!byHand) {
            PressKeyWhereFocused(virtualKey, shift);
            return;
        }
        const unsigned sym = virtualKey == VK_TAB      ? typedinput::kTab
                             : virtualKey == VK_ESCAPE ? typedinput::kEscape
                             : virtualKey == VK_RETURN ? typedinput::kReturn
                                                       : static_cast<unsigned>(virtualKey);
        if (shift)
            typedinput::Chord({typedinput::kShift, sym});
        else
            typedinput::Chord({sym});
    }
    void Type(std::u16string_view text) const {
        if (!byHand) {
            TypeWhereFocused(text);
            return;
        }
        for (char16_t c : text)
            typedinput::Chord({static_cast<unsigned>(c)});
    }
};

// Every kind of cell editor the matrix has, left with Tab or Shift+Tab (a label list open, or
// closed by Escape or by a choice with Return first) and at once typed on: what is typed after
// the key lands in the next cell, and the cell left keeps what it was given (a level typed, the
// label the list showed).
TEST_F(MatrixProgram, WhatIsTypedAfterTabLandsInTheNextCellFromEveryEditor) {
    StartWithCopyOf("car-purchase.qzn");
    ASSERT_TRUE(WaitUntil([&] { return AnyMatrix() != nullptr; })) << "no data matrix";
    frame().MDIActivate(AnyMatrix());
    Settle();
    QZSpread& matrix = *ActiveMatrix();
    const Keyboard keys;
    if (keys.byHand) {
        const std::uint32_t main = NativeWindowOf(frame());
        AskToActivate(main);
        ASSERT_TRUE(
            WaitUntil([main] { return typedinput::HasKeyboard(main); }, typedinput::kHandOverMs))
            << typedinput::KeyboardState();
    }
    auto column = [&](std::u16string_view name) {
        for (int c = 0; c < static_cast<int>(matrix.columnObjects.size()); ++c)
            if (matrix.columnObjects[c]->name() == name) return c;
        return -1;
    };
    struct Press {
        int key;
        bool shift = false;
    };
    struct Case {
        const char* editor; // and how it is left
        int row;
        std::u16string_view measure; // a labelled one's editor is its list, open once typed to
        std::u16string_view typed;
        std::vector<Press> leaving; // given at once, and the digits after them
        std::u16string_view typedAfter;
        std::u16string_view kept;
        std::u16string_view next;
    };
    const Case cases[] = {
        {"line edit", 1, u"Price", u"35", {{VK_TAB}}, u"123", u"35", u"Running cost"},
        {"open list", 2, u"Comfort", u"fa", {{VK_TAB}}, u"456", u"Fair", u"Price"},
        {"list, back", 3, u"Comfort", u"e", {{VK_TAB, true}}, u"789", u"Excellent", u"Boot space"},
        {"list closed", 4, u"Comfort", u"p", {{VK_ESCAPE}, {VK_TAB}}, u"321", u"Poor", u"Price"},
        {"list chosen", 5, u"Comfort", u"g", {{VK_RETURN}, {VK_TAB}}, u"654", u"Good", u"Price"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor);
        const int col = column(c.measure), next = column(c.next);
        ASSERT_GE(col, 0);
        ASSERT_GE(next, 0);
        matrix.grid.SetFocus();
        matrix.grid.GotoCell(col, c.row);
        Settle();
        keys.Type(c.typed);
        if (static_cast<measure*>(matrix.columnObjects[col])->labelled)
            ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }))
                << "the label list did not open";
        for (const Press& p : c.leaving)
            keys.Key(p.key, p.shift);
        keys.Type(c.typedAfter);
        keys.Key(VK_RETURN);
        EXPECT_TRUE(WaitUntil([&] { return matrix.grid.CellText(next, c.row) == c.typedAfter; }))
            << "the next cell shows \"" << base::toUtf8(matrix.grid.CellText(next, c.row)) << "\"";
        EXPECT_EQ(base::toUtf8(matrix.grid.CellText(col, c.row)), base::toUtf8(c.kept));
        EXPECT_EQ(base::toUtf8(matrix.LevelCellText(col, c.row).value_or(u"")),
                  base::toUtf8(c.kept));
        EXPECT_EQ(base::toUtf8(matrix.LevelCellText(next, c.row).value_or(u"")),
                  base::toUtf8(c.typedAfter));
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        if (matrix.grid.IsEditing()) matrix.grid.EndEdit(true);
    }
}

} // namespace
