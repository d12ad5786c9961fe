// The scenario sheet on the example portfolio analysis: OK keeps the scenario object and its
// portfolio unless the problem changed, read-only while an assessment window is open, the
// budget list's rows, the benefit scaling entries and the constraints page.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/portfolio/ScenarioSheet.h"
#include "app/portfolio/SelScenDlg.h"
#include "app/resources/PortfolioDialogIds.h"
#include "app/resources/PropertyDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/portfolio/ExampleFixture.h"
#include "base/format.h"
#include "model/core/member.h"
#include "model/core/qzutil.h"
#include "model/prefs/Constraint.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"
#include "platform/core/CDialog.h"
#include "platform/core/CListBox.h"
#include "platform/core/CPropertySheet.h"
#include "platform/tests/TestSupport.h"

namespace {

using portfoliotest::FirstBudget;

using Script = std::function<void(CPropertySheet&)>;

// The tests queue scripts for the sheet and its message boxes first, then open the sheet, which
// plays them while it is modal. Run does both steps at once. A test whose sheet raises questions
// calls Queue, adds the expected answers in the order they will come, and then opens the sheet.
// Checks after that read the scenario itself, to tell what OK stored.
class ScenarioSheetTest : public portfoliotest::ExampleProgram {
protected:
    // The sheet's script: it ends the sheet, or OK is pressed after it. The questions the
    // sheet asks are queued after it.
    void Queue(Script script) {
        // The script is captured by value because it runs only when the sheet opens, after Queue
        // has returned. Locals that a test's script captures by reference must still be alive
        // then.
        user.RunSheet(u"Scenario Properties", [script](CPropertySheet& s) {
            script(s);
            // A script that has pressed Cancel has already ended the sheet, so OK is pressed only
            // on one that is still open.
            if (!s.IsEnded()) s.PressButton(PSBTN_OK);
        });
    }
    // Opens the sheet on the scenario through the property factory.
    int Go(bool editable = true) { return theMainFrame->EditObjectProperties(scenario, editable); }
    int Run(Script script) {
        Queue(std::move(script));
        return Go();
    }
    // Switching pages is also what makes the page being left check its entries, so a call can
    // bring up a message box. Page 0 holds the name, comments, limit and method, 1 the budgets, 2
    // the benefit scaling and 3 the constraints.
    static CDialog& Page(CPropertySheet& s, int index) {
        s.SetActivePage(index);
        return *s.GetActivePage();
    }
    static void Type(CWnd& page, int id, std::u16string_view text) {
        platform::testing::TypeOver(*page.GetDlgItem(id), text);
    }
    static std::u16string Text(CWnd& page, int id) { return page.GetDlgItem(id)->GetWindowText(); }
};

TEST_F(ScenarioSheetTest, OkKeepsTheScenarioAndDropsThePortfolioOnlyForANewProblem) {
    // Each case gives an edit and whether the stored portfolio survives it. Comments change the
    // document but not the problem; a budget amount or the method changes what can be selected, so
    // the old result must go.
    struct Case {
        const char* what;
        Script edit;
        bool portfolioKept;
        bool modified;
    } cases[] = {
        {"nothing", [](CPropertySheet&) {}, true, false},
        {"comments", [](CPropertySheet& s) { Type(Page(s, 0), IDC_OBJECT_COMMENTS, u"why"); }, true,
         true},
        {"a budget amount",
         [](CPropertySheet& s) { Type(Page(s, 1), IDC_SCENARIO_BUDGET_AMOUNT, u"1234"); }, false,
         true},
        {"the method",
         [](CPropertySheet& s) {
             Page(s, 0).CheckRadioButton(IDC_SCENARIO_METHOD_NO_CONSTRAINTS,
                                         IDC_SCENARIO_METHOD_OPTIMIZE,
                                         IDC_SCENARIO_METHOD_NO_CONSTRAINTS);
         },
         false, true},
    };
    const int count = theAnalysis->scenarios.GetItemsInContainer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stored anew in each pass, since the case before may have dropped it.
        StorePortfolio({0});
        portfolio* stored = scenario->portfolio;
        theCurrentDoc->SetModifiedFlag(false);
        Run(c.edit);
        EXPECT_EQ(theAnalysis->scen(theAnalysis->curscen), scenario) << "the same object";
        EXPECT_EQ(theAnalysis->scenarios.GetItemsInContainer(), count);
        // Only the pointers are compared. The old portfolio may be gone by now, so `stored` must
        // not be dereferenced.
        EXPECT_EQ(scenario->portfolio == stored, c.portfolioKept);
        EXPECT_EQ(theCurrentDoc->IsModified(), c.modified);
    }
    // The cases edit one scenario in turn, so all three changes must still be there at the end.
    EXPECT_EQ(scenario->comments, u"why");
    EXPECT_EQ(FirstBudget(scenario)->amount, 1234);
    EXPECT_EQ(scenario->method, 1);
}

TEST_F(ScenarioSheetTest, WithAnAssessmentWindowOpenTheSheetIsReadOnly) {
    // The flag is set directly and no window is open, so the message names no window to close,
    // unlike the one in the next test.
    theAnalysis->assessing = true;
    const std::u16string name = scenario->namestr();
    const double amount = FirstBudget(scenario)->amount;
    // Queued before Run queues the sheet, because this message appears before the sheet does.
    user.ExpectMessageBox(u"Scenario changes cannot be stored while an assessment window is "
                          u"open.  The scenario is shown read-only.",
                          IDOK);
    Run([](CPropertySheet& s) {
        CDialog& names = Page(s, 0);
        EXPECT_FALSE(names.GetDlgItem(IDC_OBJECT_NAME)->IsWindowEnabled());
        // The comments can be read and copied, not typed into.
        CWnd* comments = names.GetDlgItem(IDC_OBJECT_COMMENTS);
        EXPECT_TRUE(comments->IsWindowEnabled());
        EXPECT_TRUE(comments->GetStyle() & ES_READONLY);
        // Text is put into the disabled box on purpose: pressing OK must store nothing even if a
        // control's content has changed.
        Type(names, IDC_OBJECT_NAME, u"Changed");
        CDialog& budgets = Page(s, 1);
        EXPECT_FALSE(budgets.GetDlgItem(IDC_SCENARIO_BUDGET_AMOUNT)->IsWindowEnabled());
        Type(budgets, IDC_SCENARIO_BUDGET_AMOUNT, u"1");
    });
    // No window set this flag, so the test clears it itself.
    theAnalysis->assessing = false;
    EXPECT_EQ(scenario->namestr(), name);
    EXPECT_EQ(FirstBudget(scenario)->amount, amount);
    EXPECT_FALSE(theCurrentDoc->IsModified());
}

// Select/Change Scenarios > Properties beside an open portfolio window says why the sheet only
// shows the scenario, as Add does, names the window to close, and stores nothing.
TEST_F(ScenarioSheetTest, PropertiesBesideAnAssessmentWindowSayWhyTheSheetIsReadOnly) {
    ASSERT_TRUE(Command(ID_PORTFOLIO_WINDOW));
    ASSERT_TRUE(theAnalysis->assessing);
    CMDIChildWnd* portfolioWindow = theMainFrame->MDIGetActive();
    ASSERT_NE(portfolioWindow, nullptr);
    // The caption is read from the window itself because the expected message quotes it word for
    // word.
    const std::u16string caption = portfolioWindow->GetWindowText();
    ASSERT_FALSE(caption.empty());
    const std::u16string comments = scenario->comments;
    user.RunDialog(SelScenDlg::kTemplateId,
                   [this](CDialog& d) {
                       auto* list = d.GetDlgItemAs<CListBox>(IDC_SCENARIOS_LIST);
                       list->SetCurSel(list->FindStringExact(-1, scenario->name()));
                       // SendMessage returns only when the command is done, so the message box and
                       // the sheet both run inside this script, and Cancel is clicked after they
                       // have closed. They are therefore queued after the dialog, in that order.
                       d.SendMessage(WM_COMMAND, ID_PROPERTIES, 0);
                       d.ClickButton(IDCANCEL);
                   })
        .ExpectMessageBox(u"Scenario changes cannot be stored while an assessment window is "
                          u"open.  The scenario is shown read-only.\nClose the window \"" +
                              caption + u"\" to make changes.",
                          IDOK);
    Queue([](CPropertySheet& s) {
        CDialog& names = Page(s, 0);
        EXPECT_FALSE(names.GetDlgItem(IDC_OBJECT_NAME)->IsWindowEnabled());
        Type(names, IDC_OBJECT_COMMENTS, u"typed anyway");
    });
    theMainFrame->SendMessage(WM_COMMAND, ID_SELECT_SCENARIOS, 0);
    platform::PumpMessages();
    EXPECT_TRUE(user.Done());
    // Text was typed into the read-only comments, so equal comments show that the sheet's OK did
    // not store them.
    EXPECT_EQ(scenario->comments, comments);
}

// Add beside an open portfolio window adds as it does without one, here a copy of the
// scenario: the list shows it, the message says it was added and names the window to close
// before its properties can be changed, and the editor then only shows it.
TEST_F(ScenarioSheetTest, AddBesideAnAssessmentWindowAddsTheCopyAndSaysSo) {
    ASSERT_TRUE(Command(ID_PORTFOLIO_WINDOW));
    ASSERT_TRUE(theAnalysis->assessing);
    CMDIChildWnd* portfolioWindow = theMainFrame->MDIGetActive();
    const std::u16string caption = portfolioWindow->GetWindowText();
    // The count before the addition is also the index the copy will get, which is how it is found
    // below.
    const int count = theAnalysis->scenarios.GetItemsInContainer();
    theCurrentDoc->SetModifiedFlag(false);
    int rows = -1;
    std::u16string selected;
    user.RunDialog(SelScenDlg::kTemplateId, [&](CDialog& d) {
        // The whole addition, with its questions and the sheet, runs within this call, so the row
        // count and the selection read next are those after it. The row count starts at -1 so that
        // a script that never ran cannot pass.
        d.SendMessage(WM_COMMAND, IDC_SCENARIOS_ADD, 0);
        auto* list = d.GetDlgItemAs<CListBox>(IDC_SCENARIOS_LIST);
        rows = list->GetCount();
        if (list->GetCurSel() >= 0) selected = list->GetText(list->GetCurSel());
        d.ClickButton(IDCANCEL);
    });
    user.ExpectMessageBox(u"Copy from an existing Scenario?", IDYES);
    // With a single scenario there is nothing to choose from, so the pick list is expected only
    // when there are several.
    if (count > 1)
        user.RunDialog(IDD_GETNAME, [this](CDialog& d) {
            auto* list = d.GetDlgItemAs<CListBox>(IDC_PICK_LIST);
            list->SetCurSel(list->FindStringExact(-1, scenario->name()));
            d.ClickButton(IDOK);
        });
    // Answered without naming the text, because the message contains the copy's name, which is not
    // known until the copy exists. The wording is checked at the end from the log of questions
    // asked.
    user.AnswerMessageBox(IDOK);
    bool readOnly = false;
    Queue([&](CPropertySheet& s) {
        CDialog& names = Page(s, 0);
        readOnly = !names.GetDlgItem(IDC_OBJECT_NAME)->IsWindowEnabled();
        Type(names, IDC_OBJECT_NAME, u"Typed anyway");
    });
    theMainFrame->SendMessage(WM_COMMAND, ID_SELECT_SCENARIOS, 0);
    platform::PumpMessages();
    EXPECT_TRUE(user.Done());
    ASSERT_EQ(theAnalysis->scenarios.GetItemsInContainer(), count + 1);
    Scenario* copy = theAnalysis->scen(count);
    EXPECT_EQ(theAnalysis->curscen, count);
    EXPECT_EQ(rows, count + 1);
    EXPECT_EQ(selected, copy->name());
    EXPECT_EQ(copy->getNumBudgets(), scenario->getNumBudgets());
    // The sheet's script typed this name into the disabled box, and OK must not have stored it.
    EXPECT_NE(copy->namestr(), u"Typed anyway");
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(theCurrentDoc->IsModified());
    // Adding leaves the open portfolio window in front.
    EXPECT_EQ(theMainFrame->MDIGetActive(), portfolioWindow);
    const auto& asked = user.Asked();
    const auto said = std::find_if(asked.begin(), asked.end(), [](const auto& q) {
        return q.kind == platform::ScriptedResponder::Kind::MessageBox &&
               q.text.find(u"was added") != std::u16string::npos;
    });
    // Stops the test when the message was never shown, since the next line dereferences the
    // iterator.
    ASSERT_NE(said, asked.end());
    EXPECT_EQ(said->text, u"The scenario \"" + std::u16string(copy->name()) +
                              u"\" was added.  Its properties cannot be changed while an "
                              u"assessment window is open.\nClose the window \"" +
                              caption + u"\" to make changes.");
}

TEST_F(ScenarioSheetTest, RenamingToATakenNameMakesItUniqueAndKeepsTheId) {
    // A second scenario takes the name first, so that the rename below runs into it.
    auto* other = new Scenario(theAnalysis->scenarios.GetItemsInContainer(), theAnalysis);
    other->setname(u"Other");
    theAnalysis->scenarios.add(other);
    const std::u16string id = scenario->idstr();
    Run([](CPropertySheet& s) { Type(Page(s, 0), IDC_OBJECT_NAME, u"Other"); });
    EXPECT_NE(scenario->namestr(), u"Other");
    // rfind with position 0 can match only at the very start, so this asks whether the unique name
    // still begins with the typed one.
    EXPECT_EQ(scenario->namestr().rfind(u"Other", 0), 0u);
    EXPECT_EQ(scenario->idstr(), id);
}

TEST_F(ScenarioSheetTest, BudgetRowsStandForTheirBudgetsPastOneWithoutMember) {
    // A budget of an old file without a member is not listed; the rows after it still name
    // their own budgets.
    scenario->budgets.AddAt(new scenarioBudget(nullptr, 5), 0);
    // The budget without a member now has index 0 and the example's own two have moved to 1 and 2.
    // List row 0 thus stands for budget 1; deleting it must leave the member-less budget at 0 and
    // this member at 1.
    member* second = scenario->getBudget(2)->member;
    Run([](CPropertySheet& s) {
        CDialog& page = Page(s, 1);
        auto* list = page.GetDlgItemAs<CListBox>(IDC_SCENARIO_BUDGETS);
        ASSERT_EQ(list->GetCount(), 2);
        list->SetCurSel(0);
        page.SendMessage(WM_COMMAND, IDC_SCENARIO_BUDGET_DELETE, 0);
        EXPECT_EQ(list->GetCount(), 1);
    });
    ASSERT_EQ(scenario->getNumBudgets(), 2);
    EXPECT_EQ(FirstBudget(scenario)->member, nullptr);
    EXPECT_EQ(scenario->getBudget(1)->member, second);
}

TEST_F(ScenarioSheetTest, EntriesRefuseWhatIsNoNumber) {
    const double amount = FirstBudget(scenario)->amount;
    const int limit = scenario->iterLimit;
    member* used = FirstBudget(scenario)->member;
    const std::u16string usedName = used->longname();
    // The wrong limit is refused on the switch to page 1, and each of the three amounts on the
    // switch back to page 0. That makes the four refusals queued below, all before the pick list
    // that the Add command opens.
    Queue([&](CPropertySheet& s) {
        Type(Page(s, 0), IDC_SCENARIO_LIMIT, u"lots");
        CDialog& page = Page(s, 1);
        for (const char16_t* text : {u"12x", u"-5", u""}) { // nothing typed is no budget of 0
            Type(page, IDC_SCENARIO_BUDGET_AMOUNT, text);
            s.SetActivePage(0);
            s.SetActivePage(1);
            // The box shows the old amount again, in %g form, so the next text starts from a valid
            // entry.
            EXPECT_EQ(Text(page, IDC_SCENARIO_BUDGET_AMOUNT), base::format(u"%g", amount));
        }
        page.SendMessage(WM_COMMAND, IDC_SCENARIO_BUDGET_ADD, 0);
    });
    for (int refused = 0; refused < 4; ++refused)
        user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
    // The script picks a member that already has a budget, which must be refused and leave the
    // number of budgets at 2.
    user.RunDialog(IDD_GETNAME, [&](CDialog& p) {
        auto* list = p.GetDlgItemAs<CListBox>(IDC_PICK_LIST);
        list->SetCurSel(list->FindStringExact(-1, usedName));
        p.ClickButton(IDOK);
    });
    user.ExpectMessageBox(base::format(u"%s already used as a budget", usedName), IDOK);
    Go();
    EXPECT_EQ(scenario->iterLimit, limit);
    EXPECT_EQ(FirstBudget(scenario)->amount, amount);
    EXPECT_EQ(scenario->getNumBudgets(), 2);
}

TEST_F(ScenarioSheetTest, ScalingEntriesFollowEachOther) {
    // On this scale entry A equals the baseline and entry B is twice the baseline less 1: 0.5
    // gives B 0, 0.8 gives 0.6, and B 0.2 gives a baseline of 0.6.
    scenario->baseline = 0.5;
    Run([](CPropertySheet& s) {
        CDialog& page = Page(s, 2);
        EXPECT_EQ(Text(page, IDC_SCENARIO_BENEFIT_A), u"0.5");
        EXPECT_EQ(Text(page, IDC_SCENARIO_BENEFIT_B), u"0");
        Type(page, IDC_SCENARIO_BENEFIT_A, u"0.8");
        EXPECT_EQ(Text(page, IDC_SCENARIO_BENEFIT_B), u"0.6");
        Type(page, IDC_SCENARIO_BENEFIT_B, u"0.2");
        EXPECT_EQ(Text(page, IDC_SCENARIO_BENEFIT_A), u"0.6");
        // Half-typed text waits: the other entry keeps its value until the page is left.
        Type(page, IDC_SCENARIO_BENEFIT_B, u"-");
        Type(page, IDC_SCENARIO_BENEFIT_B, u"-0.5");
        EXPECT_EQ(Text(page, IDC_SCENARIO_BENEFIT_A), u"0.6");
    });
    // OK takes over the waiting entry: B at -0.5 gives (1 - 0.5) / 2 = 0.25, although A still
    // showed 0.6.
    EXPECT_DOUBLE_EQ(scenario->baseline, 0.25);

    Queue([](CPropertySheet& s) {
        CDialog& page = Page(s, 2);
        // 1 is the top of the scale and is refused, so the box returns to the stored 0.25. 0.999
        // lies just below the top and is accepted.
        Type(page, IDC_SCENARIO_BENEFIT_A, u"1");
        EXPECT_EQ(Text(page, IDC_SCENARIO_BENEFIT_A), u"0.25");
        Type(page, IDC_SCENARIO_BENEFIT_A, u"0.999");
    });
    user.ExpectMessageBox(u"1 entry invalid.  Please reenter", IDOK);
    Go();
    EXPECT_DOUBLE_EQ(scenario->baseline, 0.999);
}

TEST_F(ScenarioSheetTest, DeletingAConstraintAsksAndCancelKeepsTheList) {
    scenario->constraints.Add(new altConstraint(theAnalysis, theAnalysis->a(0), 1, scenario));
    // The caller owns the text that description returns. It is freed with dllfree only after
    // format has copied it into the question.
    char16_t* text = scenario->getConstraint(0)->description();
    const std::u16string question = base::format(u"OK to delete %s?", text);
    dllfree(text);
    Queue([](CPropertySheet& s) {
        CDialog& page = Page(s, 3);
        auto* list = page.GetDlgItemAs<CListBox>(IDC_SCENARIO_CONSTRAINTS);
        // The first deletion is answered with No and leaves the row, the second with Yes and
        // empties the list. The answers are queued in that order after the sheet.
        page.SendMessage(WM_COMMAND, IDC_SCENARIO_CONSTRAINTS_DELETE, 0);
        EXPECT_EQ(list->GetCount(), 1);
        page.SendMessage(WM_COMMAND, IDC_SCENARIO_CONSTRAINTS_DELETE, 0);
        EXPECT_EQ(list->GetCount(), 0);
        s.PressButton(PSBTN_CANCEL);
    });
    user.ExpectMessageBox(question, IDNO);
    user.ExpectMessageBox(question, IDYES);
    Go();
    // The row was gone from the sheet's list when Cancel was pressed, so the deletion must not
    // reach the scenario before OK.
    EXPECT_EQ(scenario->getNumConstraints(), 1);
}

} // namespace
