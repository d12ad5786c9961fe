// The constraint sheet on the example portfolio analysis: what each page builds, the commit
// on OK, Cancel's question, and the presses refused.
#include <gtest/gtest.h>

#include "app/portfolio/ConstraintSheet.h"
#include "app/resources/PortfolioDialogIds.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/portfolio/ExampleFixture.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/member.h"
#include "model/prefs/Constraint.h"
#include "model/prefs/Group.h"
#include "model/prefs/Scenario.h"
#include "platform/core/CListBox.h"
#include "platform/core/CPropertySheet.h"

namespace {

using Script = std::function<void(CPropertySheet&)>;

// A test queues a script for the sheet, then the answers to its message boxes, and calls Go, which
// runs the sheet modally on the scenario. What OK commits is appended, so Added(0) is the first
// new constraint and the example's own constraints don't disturb the numbering.
class ConstraintSheetTest : public portfoliotest::ExampleProgram {
protected:
    void SetUp() override {
        ExampleProgram::SetUp();
        // The group exists before any sheet opens, so the pages can list it. It holds two
        // alternatives, and the tests use that size as the limit for a count.
        group = new Group(theAnalysis->groups.GetItemsInContainer(), theAnalysis);
        group->setname(u"Pair");
        group->alts.Add(theAnalysis->a(0));
        group->alts.Add(theAnalysis->a(1));
        theAnalysis->groups.add(group);
        before = scenario->getNumConstraints();
    }
    void Queue(Script script) {
        // The script is copied because the sheet runs it later, from Go.
        user.RunSheet(u"Add Constraints", [script](CPropertySheet& s) {
            script(s);
            // A script that cancelled has already ended the sheet, and OK is pressed just for
            // those that haven't.
            if (!s.IsEnded()) s.PressButton(PSBTN_OK);
        });
    }
    // The sheet is built directly, not through a menu command. Its title has to match the one in
    // Queue, and DoModal returns once the script has ended it.
    void Go() {
        ConstraintSheet sheet(u"Add Constraints", scenario, nullptr, 0);
        sheet.DoModal();
    }
    // The page is activated first, because GetActivePage returns whichever page is in front.
    static CDialog& Page(CPropertySheet& s, int index) {
        s.SetActivePage(index);
        return *s.GetActivePage();
    }
    // Searching from -1 covers the list from its top, and the exact match keeps a name from
    // hitting a longer one that begins the same way.
    static void Choose(CDialog& page, int listId, std::u16string_view text) {
        auto* list = page.GetDlgItemAs<CListBox>(listId);
        list->SetCurSel(list->FindStringExact(-1, text));
    }
    // The id alone as WPARAM leaves the notification code 0, which is BN_CLICKED, so the page sees
    // an ordinary press of the button.
    static void Add(CDialog& page) { page.SendMessage(WM_COMMAND, IDC_CONSTRAINT_ADD, 0); }
    // Confirmations of whatever is added: the tests read the scenario, not the texts.
    void Confirm(int n) {
        for (int i = 0; i < n; ++i)
            user.AnswerMessageBox(IDOK);
    }
    // Valid after Go has returned with OK, since the scenario doesn't hold the additions while the
    // sheet is open.
    Constraint* Added(int k) { return scenario->getConstraint(before + k); }

    Group* group = nullptr;
    int before = 0;
};

TEST_F(ConstraintSheetTest, EachPageBuildsItsKindAndOkCommitsOnceInOrder) {
    alter* a = theAnalysis->a(0);
    alter* b = theAnalysis->a(1);
    // Budget 1 is the second budget. The budget list has one row ahead of the budgets, so it is
    // found in row 2, the row chosen on the allocation page below.
    member* budgetMember = scenario->getBudget(1)->member;
    Queue([&](CPropertySheet& s) {
        CDialog& alt = Page(s, 0);
        Choose(alt, IDC_CONSTRAINT_ALTERNATIVES, a->name());
        alt.CheckRadioButton(IDC_CONSTRAINT_FORCE_IN, IDC_CONSTRAINT_FORCE_OUT,
                             IDC_CONSTRAINT_FORCE_OUT);
        Add(alt);
        // No group is chosen here, so the page's initial choice is used. The allocation page needs
        // an explicit choice, as the refusals test shows.
        CDialog& grp = Page(s, 1);
        grp.CheckRadioButton(IDC_CONSTRAINT_ALL_IN, IDC_CONSTRAINT_AT_LEAST_N,
                             IDC_CONSTRAINT_EXACTLY_N);
        grp.GetDlgItem(IDC_CONSTRAINT_N)->SetWindowText(u"2");
        Add(grp);
        CDialog& ifThen = Page(s, 2);
        Choose(ifThen, IDC_CONSTRAINT_IF_LIST, a->name());
        Choose(ifThen, IDC_CONSTRAINT_THEN_LIST, b->name());
        Add(ifThen);
        CDialog& res = Page(s, 3);
        res.GetDlgItem(IDC_CONSTRAINT_AMOUNT)->SetWindowText(u"7.5");
        res.CheckRadioButton(IDC_CONSTRAINT_AT_MOST, IDC_CONSTRAINT_AT_LEAST,
                             IDC_CONSTRAINT_AT_LEAST);
        Add(res);
        // The radio buttons of this page are left alone, and the constraint expected from it is of
        // the at-most type.
        CDialog& alloc = Page(s, 4);
        Choose(alloc, IDC_CONSTRAINT_ALLOC_GROUPS, u"Pair");
        alloc.GetDlgItemAs<CListBox>(IDC_CONSTRAINT_BUDGETS)->SetCurSel(2);
        alloc.GetDlgItem(IDC_CONSTRAINT_PERCENT)->SetWindowText(u"40");
        Add(alloc);
    });
    // One confirmation for each of the five additions above.
    Confirm(5);
    Go();
    ASSERT_EQ(scenario->getNumConstraints(), before + 5);
    // The expected kinds are read from constraints made on the spot, so the table holds no type
    // numbers of its own.
    struct Expected {
        std::uint16_t kind;
        int type;
    } expected[] = {{altConstraint(theAnalysis).isA(), ctype::exclude},
                    {grpConstraint(theAnalysis).isA(), ctype::exactly},
                    {ifThenConstraint(theAnalysis).isA(), ctype::ifthen},
                    {resConstraint(theAnalysis).isA(), ctype::atleastamount},
                    {pctConstraint(theAnalysis).isA(), ctype::atmostamount}};
    // The sheet itself is entry 0 of Asked, so the message for addition k is entry k + 1: the
    // first addition's text is entry 1.
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Added(k)->isA(), expected[k].kind);
        EXPECT_EQ(Added(k)->type, expected[k].type);
        EXPECT_EQ(Added(k)->scenario, scenario);
        // Each addition was confirmed with its description.
        EXPECT_EQ(user.Asked()[static_cast<std::size_t>(k) + 1].text,
                  base::format(u"Added %s", ConstraintText(Added(k))));
    }
    EXPECT_EQ(Added(0)->altfor(), a);
    EXPECT_EQ(static_cast<grpConstraint*>(Added(1))->count, 2);
    EXPECT_EQ(Added(2)->thenaltfor(), b);
    EXPECT_DOUBLE_EQ(static_cast<resConstraint*>(Added(3))->amount, 7.5);
    EXPECT_EQ(Added(4)->memfor(), budgetMember) << "row 2 is the second budget";
    EXPECT_DOUBLE_EQ(static_cast<pctConstraint*>(Added(4))->pct, 40);
}

TEST_F(ConstraintSheetTest, CancelAsksBeforeDroppingWhatWasAdded) {
    Queue([&](CPropertySheet& s) {
        // The same choice is added twice. Both are kept, which is why the question speaks of 2
        // constraints.
        CDialog& alt = Page(s, 0);
        Add(alt);
        Add(alt);
        // PressButton tells whether the sheet ended: false after the IDNO answer, true after
        // IDYES.
        EXPECT_FALSE(s.PressButton(PSBTN_CANCEL)) << "No keeps the sheet";
        EXPECT_TRUE(s.PressButton(PSBTN_CANCEL));
    });
    Confirm(2);
    user.ExpectMessageBox(u"Discard the 2 constraints added?", IDNO);
    user.ExpectMessageBox(u"Discard the 2 constraints added?", IDYES);
    Go();
    EXPECT_EQ(scenario->getNumConstraints(), before);
}

TEST_F(ConstraintSheetTest, PressesThatDescribeNoConstraintAddNothing) {
    const std::u16string refused = u"Could not add constraint";
    const std::u16string badNumber = u"Data entry error.  Old value kept";
    // Two refusals are told apart. Text that can't be read as a number gives the data entry
    // message, while readable input that describes no valid constraint, or an empty amount, gives
    // the other.
    struct Case {
        const char* what;
        int page;
        std::function<void(CDialog&)> set;
        std::u16string message;
    } cases[] = {
        {"no group chosen for an allocation", 4, [](CDialog&) {}, refused},
        {"an if-then of an alternative on itself", 2,
         [](CDialog& p) {
             // Taking over the row of the If list makes both sides the same alternative.
             auto* then = p.GetDlgItemAs<CListBox>(IDC_CONSTRAINT_THEN_LIST);
             then->SetCurSel(p.GetDlgItemAs<CListBox>(IDC_CONSTRAINT_IF_LIST)->GetCurSel());
         },
         refused},
        {"at most more than the group holds", 1,
         [](CDialog& p) {
             // Pair has two members, so at most 3 is more than it can hold.
             Choose(p, IDC_CONSTRAINT_GROUPS, u"Pair");
             p.CheckRadioButton(IDC_CONSTRAINT_ALL_IN, IDC_CONSTRAINT_AT_LEAST_N,
                                IDC_CONSTRAINT_AT_MOST_N);
             p.GetDlgItem(IDC_CONSTRAINT_N)->SetWindowText(u"3");
         },
         refused},
        {"an N that is no number", 1,
         [](CDialog& p) { p.GetDlgItem(IDC_CONSTRAINT_N)->SetWindowText(u"two"); }, badNumber},
        {"an empty resource amount", 3, [](CDialog&) {}, refused},
        {"a resource amount that is no number", 3,
         [](CDialog& p) { p.GetDlgItem(IDC_CONSTRAINT_AMOUNT)->SetWindowText(u"5 units"); },
         badNumber},
        {"a percent that is no number", 4,
         [](CDialog& p) {
             // Group and budget are filled in properly, so the percent is the one thing left to
             // refuse; a comma is not taken as a decimal point.
             Choose(p, IDC_CONSTRAINT_ALLOC_GROUPS, u"Pair");
             p.GetDlgItemAs<CListBox>(IDC_CONSTRAINT_BUDGETS)->SetCurSel(0);
             p.GetDlgItem(IDC_CONSTRAINT_PERCENT)->SetWindowText(u"1,5");
         },
         badNumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Queue([&](CPropertySheet& s) {
            CDialog& page = Page(s, c.page);
            c.set(page);
            Add(page);
            // Looked at while the sheet is still open, because the list of pending additions
            // belongs to the sheet. The scenario's own count is checked after it closes.
            EXPECT_EQ(static_cast<ConstraintSheet&>(s).Working().GetItemsInContainer(), 0);
        });
        user.ExpectMessageBox(c.message, IDOK);
        Go();
        EXPECT_EQ(scenario->getNumConstraints(), before);
    }
}

TEST_F(ConstraintSheetTest, ACountBelowOneOrLeftEmptyIsOne) {
    Queue([&](CPropertySheet& s) {
        CDialog& grp = Page(s, 1);
        Choose(grp, IDC_CONSTRAINT_GROUPS, u"Pair");
        grp.CheckRadioButton(IDC_CONSTRAINT_ALL_IN, IDC_CONSTRAINT_AT_LEAST_N,
                             IDC_CONSTRAINT_AT_MOST_N);
        // Three presses on one page give three constraints, each with count 1. An empty field
        // counts as 1 here, unlike the text "two", which is refused.
        for (const char16_t* n : {u"0", u"-2", u""}) {
            grp.GetDlgItem(IDC_CONSTRAINT_N)->SetWindowText(n);
            Add(grp);
        }
    });
    Confirm(3);
    Go();
    ASSERT_EQ(scenario->getNumConstraints(), before + 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(static_cast<grpConstraint*>(Added(k))->count, 1);
}

} // namespace
