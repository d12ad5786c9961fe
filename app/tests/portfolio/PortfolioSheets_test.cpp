// The portfolio details and portfolio model spreadsheets on the example portfolio analysis, and
// the scenario selection dialog that opens the model and deletes scenarios.
#include <gtest/gtest.h>

#include "app/portfolio/PortfolioDetails.h"
#include "app/portfolio/PortfolioModel.h"
#include "app/portfolio/PortfolioWin.h"
#include "app/portfolio/SelScenDlg.h"
#include "app/resources/PortfolioDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/portfolio/ExampleFixture.h"
#include "model/core/alter.h"
#include "model/core/classids.h"
#include "model/core/member.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"
#include "platform/core/CListBox.h"

namespace {

// Opens the spreadsheets through the main frame, as the program does, and compares their cells
// with values computed from the scenario and its portfolio. A test stores a portfolio first when
// the sheet should show one, opens the sheet, then finds rows by their text, because row positions
// depend on how many projects are listed. The scenario dialog tests build on the same helpers and
// script the dialog's answers before sending the command that opens it.
class PortfolioSheets : public portfoliotest::ExampleProgram {
protected:
    // The template id only picks the command to send; the sheet itself is taken from the frame's
    // lastSpreadView. The result is null when that view is not a Sheet, so callers assert on it
    // before reading cells.
    template <class Sheet> Sheet* OpenSheet(int templateId) {
        if (templateId == PortfolioDetails::kTemplateId) theMainFrame->OpenPortfolioDetails();
        else theMainFrame->OpenPortfolioModel();
        platform::PumpMessages();
        return dynamic_cast<Sheet*>(theMainFrame->lastSpreadView);
    }
    // The row whose first text column holds the text; -1 when none.
    static int RowOf(MavCUGSpread& sheet, int column, std::u16string_view text) {
        // The match is exact and the topmost row wins: a search for "Total" passes over "Total
        // budget" in row 2.
        for (int r = 0; r < sheet.grid.GetNumberRows(); ++r)
            if (sheet.grid.CellText(column, r) == text) return r;
        return -1;
    }
    // Takes the column before the row, while ReadCellDouble and ReadCellInt take the row first:
    // Cell(sheet, 0, 2) and ReadCellDouble(2, 0) mean the same cell.
    static std::u16string Cell(MavCUGSpread& sheet, int column, int row) {
        return std::u16string(sheet.grid.CellText(column, row));
    }
    int OpenChildren() { return shelltest::ChildWindows(frame()); }
};

TEST_F(PortfolioSheets, DetailsReportSelectionBudgetsAndRatios) {
    alter* first = theAnalysis->a(0);
    alter* second = theAnalysis->a(1);
    // Alternatives 0 and 1 are selected, so alternative 2 has to turn up below the second heading.
    StorePortfolio({0, 1});
    auto* sheet = OpenSheet<PortfolioDetails>(PortfolioDetails::kTemplateId);
    ASSERT_NE(sheet, nullptr);
    const double total = scenario->getTotalBudget();
    const double allocated = scenario->portfolio->totalCost(scenario);
    EXPECT_EQ(Cell(*sheet, 0, 2), u"Total budget");
    EXPECT_DOUBLE_EQ(sheet->ReadCellDouble(2, 1), total);
    EXPECT_DOUBLE_EQ(sheet->ReadCellDouble(2, 3), allocated);
    EXPECT_NEAR(sheet->ReadCellDouble(2, 5), allocated / total, 1e-5);

    const int selected = RowOf(*sheet, 0, u"Selected Projects");
    const int others = RowOf(*sheet, 0, u"Projects not selected");
    ASSERT_GE(selected, 0);
    ASSERT_GT(others, selected);
    // Names are located relative to the two block headings, so the test does not depend on the
    // order of projects inside a block.
    const int firstRow = RowOf(*sheet, 0, first->name());
    EXPECT_GT(firstRow, selected);
    EXPECT_LT(firstRow, others);
    EXPECT_GT(RowOf(*sheet, 0, second->name()), selected);
    EXPECT_GT(RowOf(*sheet, 0, theAnalysis->a(2)->name()), others);
    const int total_row = RowOf(*sheet, 0, u"Total");
    ASSERT_GT(total_row, selected);
    // Column 1 of the total row adds up the benefits of the two selected projects only.
    EXPECT_NEAR(sheet->ReadCellDouble(total_row, 1),
                scenario->benefit(first) + scenario->benefit(second), 1e-5);

    const int budgets = RowOf(*sheet, 0, u"Budget details");
    ASSERT_GT(budgets, 0);
    for (int i = 0; i < scenario->getNumBudgets(); ++i) {
        scenarioBudget* b = scenario->getBudget(i);
        // Each budget row is found by the name of the budget's member and must lie below the
        // budget heading.
        const int row = RowOf(*sheet, 0, b->member->name());
        ASSERT_GT(row, budgets);
        EXPECT_DOUBLE_EQ(sheet->ReadCellDouble(row, 1), b->amount);
        EXPECT_NEAR(sheet->ReadCellDouble(row, 2),
                    scenario->portfolio->cost(b->member, scenario), 1e-6);
    }
}

TEST_F(PortfolioSheets, DetailsOfAnEmptySelectionAndANullBudget) {
    StorePortfolio({});
    // The zeros go into the amounts kept by the stored portfolio, not into the scenario's budgets.
    // Both percentages checked below would then divide by 0, and the sheet has to show 0 instead.
    scenario->portfolio->budgetAmts.set(0.0, 0);
    scenario->portfolio->budgetAmts.set(0.0, 1);
    auto* sheet = OpenSheet<PortfolioDetails>(PortfolioDetails::kTemplateId);
    ASSERT_NE(sheet, nullptr);
    const int selected = RowOf(*sheet, 0, u"Selected Projects");
    const int others = RowOf(*sheet, 0, u"Projects not selected");
    // Only the headings in the selected block; every project in the other.
    EXPECT_EQ(Cell(*sheet, 0, selected + 2), u"");
    for (int i = 0; i < theAnalysis->numalts(); ++i)
        EXPECT_GT(RowOf(*sheet, 0, theAnalysis->a(i)->name()), others);
    EXPECT_EQ(sheet->ReadCellDouble(2, 5), 0.0) << "percent of a total budget of 0";
    const int budgets = RowOf(*sheet, 0, u"Budget details");
    EXPECT_EQ(sheet->ReadCellDouble(budgets + 2, 3), 0.0) << "percent of a limit of 0";
}

TEST_F(PortfolioSheets, ModelListsItemsCostsAndSelection) {
    auto* sheet = OpenSheet<PortfolioModel>(PortfolioModel::kTemplateId);
    ASSERT_NE(sheet, nullptr);
    const int budgets = scenario->getNumBudgets();
    // The column numbers below rest on this count: costs start at column 3, so with 2 budgets
    // Total Cost is in column 5 and Selected in column 6. Headings are in row 2 and alternative i
    // is in row 4 + i.
    ASSERT_EQ(budgets, 2);
    EXPECT_EQ(Cell(*sheet, budgets + 3, 2), u"Total Cost");
    EXPECT_EQ(Cell(*sheet, budgets + 4, 2), u"") << "no Selected column without a portfolio";
    for (int i = 0; i < theAnalysis->numalts(); ++i) {
        alter* x = theAnalysis->a(i);
        EXPECT_EQ(Cell(*sheet, 1, 4 + i), x->name());
        EXPECT_NEAR(sheet->ReadCellDouble(4 + i, 3), scenario->cost(x, 0), 1e-6);
    }
    StorePortfolio({2});
    // The sheet is already open, so the Selected column can appear only if this notice makes it
    // rebuild. Alternative 2 then reads 1 in row 6 and alternative 1 reads 0 in row 5.
    theMainFrame->AnalysisChanged(18, nullptr);
    EXPECT_EQ(Cell(*sheet, budgets + 4, 2), u"Selected");
    EXPECT_EQ(sheet->ReadCellInt(4 + 2, budgets + 4), 1);
    EXPECT_EQ(sheet->ReadCellInt(4 + 1, budgets + 4), 0);
}

// The scenario editor stands in: the scenario dialog's tests only need its answer.
class ScenarioSelection : public PortfolioSheets {
protected:
    // Answers requests to edit a Scenario with IDOK and records the object. The lambda reaches
    // edited through this, which works although edited is constructed later, because it runs only
    // when an editor is requested.
    ScopedPropertyDialog editor{cid::Scenario, [this](namedclass* o, bool editable) {
                                           edited.push_back(o);
                                           return PropertyResult{IDOK};
                                       }};
    // Scenarios handed to the editor, in order and not owned here; empty means the editor was
    // never requested.
    std::vector<namedclass*> edited;
};

TEST_F(ScenarioSelection, DeletingTheScenarioClosesItsWindows) {
    StorePortfolio({0});
    OpenSheet<PortfolioDetails>(PortfolioDetails::kTemplateId);
    OpenSheet<PortfolioModel>(PortfolioModel::kTemplateId);
    ASSERT_TRUE(Command(ID_PORTFOLIO_WINDOW));
    // Counted with the details, the model and the portfolio window open, hence the difference of 3
    // after the deletion.
    const int before = OpenChildren();
    const int scenarios = theAnalysis->scenarios.GetItemsInContainer();
    // A copy of the text, because the scenario is deleted before the last check needs its name.
    const std::u16string name = scenario->name();
    // The dialog and message box are answered while SendMessage below is still running, so both
    // answers must be registered before it.
    user.RunDialog(SelScenDlg::kTemplateId, [&](CDialog& d) {
        auto* list = d.GetDlgItemAs<CListBox>(IDC_SCENARIOS_LIST);
        list->SetCurSel(list->FindStringExact(-1, name));
        d.SendMessage(WM_COMMAND, IDC_SCENARIOS_DELETE, 0);
        // Cancel closes the dialog but does not undo the deletion, which has already been
        // confirmed.
        d.ClickButton(IDCANCEL);
    });
    user.ExpectMessageBox(u"OK to delete " + name + u"?", IDOK);
    theMainFrame->SendMessage(WM_COMMAND, ID_SELECT_SCENARIOS, 0);
    platform::PumpMessages();
    EXPECT_EQ(OpenChildren(), before - 3);
    EXPECT_EQ(theAnalysis->scenarios.GetItemsInContainer(), scenarios - 1);
    // The current scenario went: the first of the list (or none) is current now.
    EXPECT_EQ(theAnalysis->curscen, scenarios > 1 ? 0 : -1);
    EXPECT_EQ(theAnalysis->scenarios.getstrindex(name.c_str()), -1);
}

TEST_F(ScenarioSelection, AddCopiesAndSelectMakesCurrent) {
    StorePortfolio({0});
    const int scenarios = theAnalysis->scenarios.GetItemsInContainer();
    const int current = theAnalysis->curscen;
    user.RunDialog(SelScenDlg::kTemplateId, [&](CDialog& d) {
        d.SendMessage(WM_COMMAND, IDC_SCENARIOS_ADD, 0);
        auto* list = d.GetDlgItemAs<CListBox>(IDC_SCENARIOS_LIST);
        // The count can be checked at once, because the question, the choice of a source and the
        // editor are finished when the Add command returns.
        EXPECT_EQ(list->GetCount(), scenarios + 1);
        // The first scenario again: it stays the one chosen when selected.
        list->SetCurSel(list->FindStringExact(-1, scenario->name()));
        d.ClickButton(IDOK);
    });
    user.ExpectMessageBox(u"Copy from an existing Scenario?", IDYES);
    // With a single scenario there is nothing to choose from, so the name list is expected only
    // when there are more.
    if (scenarios > 1) user.RunDialog(IDD_GETNAME, [&](CDialog& d) {
        auto* list = d.GetDlgItemAs<CListBox>(IDC_PICK_LIST);
        list->SetCurSel(list->FindStringExact(-1, scenario->name()));
        d.ClickButton(IDOK);
    });
    theMainFrame->SendMessage(WM_COMMAND, ID_SELECT_SCENARIOS, 0);
    platform::PumpMessages();
    ASSERT_EQ(theAnalysis->scenarios.GetItemsInContainer(), scenarios + 1);
    // The new scenario is appended, so its index is the old count.
    Scenario* copy = theAnalysis->scen(scenarios);
    EXPECT_NE(copy->name(), std::u16string(scenario->name())) << "names stay unique";
    EXPECT_EQ(copy->getNumBudgets(), scenario->getNumBudgets());
    EXPECT_EQ(copy->portfolio, nullptr) << "a copy has no portfolio of its own";
    // The editor must be opened once, and on the copy rather than on its source.
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0], copy);
    EXPECT_EQ(theAnalysis->curscen, current);
}

// Model Summary and Select on the scenario that is current already change nothing: the
// document is not marked; another scenario becomes current and is.
TEST_F(ScenarioSelection, OnlyAnotherScenarioMarksTheAnalysisChanged) {
    ASSERT_GE(theAnalysis->scenarios.GetItemsInContainer(), 2);
    const int current = theAnalysis->curscen;
    // Cleared first, so that a set flag afterwards can come only from the dialog.
    theCurrentDoc->SetModifiedFlag(false);
    for (int button : {static_cast<int>(IDC_SCENARIOS_MODEL_SUMMARY), static_cast<int>(IDOK)}) {
        // Nothing is picked in the list, so the dialog itself has to start on the current
        // scenario. Model Summary leaves the dialog open and needs Cancel to end it, while IDOK
        // closes it.
        user.RunDialog(SelScenDlg::kTemplateId, [button](CDialog& d) {
            d.ClickButton(button);
            if (button != IDOK) d.ClickButton(IDCANCEL);
        });
        theMainFrame->SendMessage(WM_COMMAND, ID_SELECT_SCENARIOS, 0);
        platform::PumpMessages();
        EXPECT_EQ(theAnalysis->curscen, current);
        EXPECT_FALSE(theCurrentDoc->IsModified()) << "button " << button;
    }
    // Index 1 when the current scenario is 0, otherwise index 0; the assertion on two scenarios
    // makes both valid.
    const std::u16string other = theAnalysis->scen(current == 0 ? 1 : 0)->name();
    user.RunDialog(SelScenDlg::kTemplateId, [&](CDialog& d) {
        auto* list = d.GetDlgItemAs<CListBox>(IDC_SCENARIOS_LIST);
        list->SetCurSel(list->FindStringExact(-1, other));
        d.ClickButton(IDOK);
    });
    theMainFrame->SendMessage(WM_COMMAND, ID_SELECT_SCENARIOS, 0);
    platform::PumpMessages();
    EXPECT_EQ(std::u16string(theAnalysis->scen(theAnalysis->curscen)->name()), other);
    EXPECT_TRUE(theCurrentDoc->IsModified());
}

TEST_F(ScenarioSelection, CancelAtTheCopyQuestionAddsNothing) {
    const int scenarios = theAnalysis->scenarios.GetItemsInContainer();
    user.RunDialog(SelScenDlg::kTemplateId, [&](CDialog& d) {
        d.SendMessage(WM_COMMAND, IDC_SCENARIOS_ADD, 0);
        d.ClickButton(IDCANCEL);
    });
    // Cancel here stops the whole addition: no name list is scripted, and the editor must not be
    // requested either. The dialog stays open after it, so the script still has to close it.
    user.ExpectMessageBox(u"Copy from an existing Scenario?", IDCANCEL);
    theMainFrame->SendMessage(WM_COMMAND, ID_SELECT_SCENARIOS, 0);
    platform::PumpMessages();
    EXPECT_EQ(theAnalysis->scenarios.GetItemsInContainer(), scenarios);
    EXPECT_TRUE(edited.empty());
}

} // namespace
