// The groups dialog on the example portfolio analysis, run through the Portfolio menu's
// Define Groups: adding, renaming, deleting, members, and groups made in one step.
#include <gtest/gtest.h>

#include "app/portfolio/AltGroupDlg.h"
#include "app/resources/PortfolioDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/portfolio/ExampleFixture.h"
#include "model/core/alter.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"
#include "model/prefs/Group.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"
#include "platform/core/CListBox.h"

namespace {

using AltGroupScript = std::function<void(AltGroupDlg&)>;

// A test queues the dialog script first, then the answers to what that script will ask, and last
// calls Go, which sends the menu command and so uses them up. SetUp notes how many groups the
// example holds, and the tests compare with that count instead of a fixed number.
class GroupsDialog : public portfoliotest::ExampleProgram {
protected:
    void SetUp() override {
        // The base goes first because it opens the example, and theAnalysis is read on the next
        // line.
        ExampleProgram::SetUp();
        groups = theAnalysis->groups.GetItemsInContainer();
    }
    // Define Groups with the script, which ends the dialog itself; the answers to what the
    // script asks are queued after it, then Go runs the command.
    void Queue(AltGroupScript script) {
        // The script is captured by value since it runs after Queue has returned. The cast to a
        // reference throws when the dialog is of another class, so a script can't run on the wrong
        // one.
        user.RunDialog(AltGroupDlg::kTemplateId,
                       [script](CDialog& d) { script(dynamic_cast<AltGroupDlg&>(d)); });
    }
    void Go() {
        // The dialog runs inside this call. Pumping afterwards lets posted messages be handled
        // before the test looks at the result.
        theMainFrame->SendMessage(WM_COMMAND, ID_DEFINE_GROUPS, 0);
        platform::PumpMessages();
    }
    void Run(AltGroupScript script) {
        Queue(std::move(script));
        Go();
    }
    // Answers one name prompt. Prompts take these in the order queued, so a script that adds two
    // groups needs two calls; the text is copied because it is used later.
    void Name(std::u16string text) {
        user.RunDialog(IDD_INPUT, [text](CDialog& d) {
            d.SetDlgItemText(IDC_INPUT_EDIT, text);
            d.ClickButton(IDOK);
        });
    }
    static CListBox* List(CDialog& d, int id) { return d.GetDlgItemAs<CListBox>(id); }
    // A negative index means no group has that name, which comes back as null so that tests can
    // check for absence too.
    Group* GroupNamed(const char16_t* name) {
        const int i = theAnalysis->groups.getstrindex(name);
        return i < 0 ? nullptr : theAnalysis->groups.g(i);
    }
    int groups = 0;
};

TEST_F(GroupsDialog, AddedGroupsTakeTheirNameAndMembers) {
    // Each OnAddGroup asks for a name and takes the next queued one: the first gets the empty
    // name, the second "Pilots". The edits after them land on Pilots, the group added last.
    Queue([&](AltGroupDlg& d) {
        d.OnAddGroup();
        d.OnAddGroup();
        // Rows are found by name, so the test doesn't rest on the order in which the list shows
        // the alternatives.
        CListBox* alts = List(d, IDC_ALT_GROUPS_MEMBERS);
        alts->SetSel(alts->FindStringExact(-1, theAnalysis->a(0)->name()), true);
        alts->SetSel(alts->FindStringExact(-1, theAnalysis->a(3)->name()), true);
        d.CheckDlgButton(IDC_ALT_GROUPS_HIDDEN, BST_CHECKED);
        d.SetDlgItemText(IDC_ALT_GROUPS_ID, u"P7");
        d.ClickButton(IDOK);
    });
    Name(u"");
    Name(u"Pilots");
    Go();
    ASSERT_EQ(theAnalysis->groups.GetItemsInContainer(), groups + 2);
    EXPECT_NE(GroupNamed(u"New Group"), nullptr) << "an empty name keeps the default";
    Group* pilots = GroupNamed(u"Pilots");
    ASSERT_NE(pilots, nullptr);
    ASSERT_EQ(pilots->alts.GetItemsInContainer(), 2);
    EXPECT_TRUE(pilots->inGroup(theAnalysis->a(0)));
    EXPECT_TRUE(pilots->inGroup(theAnalysis->a(3)));
    EXPECT_TRUE(pilots->hidden);
    EXPECT_EQ(std::u16string(pilots->id()), u"P7");
    EXPECT_TRUE(theCurrentDoc->IsModified());
}

TEST_F(GroupsDialog, CancelDropsOnlyTheEditsOfTheGroupShown) {
    Group* first = theAnalysis->groups.g(0);
    const int members = first->alts.GetItemsInContainer();
    Run([&](AltGroupDlg& d) {
        // A failed ASSERT leaves just this lambda, not the test, and the dialog would then not be
        // ended by the script.
        ASSERT_EQ(d.CurrentGroup(), first);
        // Row -1 stands for all rows, so this clears the whole membership on screen before Cancel
        // drops it.
        List(d, IDC_ALT_GROUPS_MEMBERS)->SetSel(-1, false);
        d.ClickButton(IDCANCEL);
    });
    EXPECT_EQ(first->alts.GetItemsInContainer(), members);
    EXPECT_FALSE(theCurrentDoc->IsModified());
}

TEST_F(GroupsDialog, DeleteAsksAndDropsTheScenariosPortfolio) {
    // A portfolio must be stored beforehand, otherwise the check that deleting a group drops it
    // would pass without proving anything.
    StorePortfolio({0});
    Group* first = theAnalysis->groups.g(0);
    // Copied as a string so that the expected messages and the later lookup don't need the deleted
    // group.
    const std::u16string name = first->name();
    Queue([&](AltGroupDlg& d) {
        // The two calls meet the two message boxes queued below in order: IDCANCEL keeps the
        // group, IDOK deletes it.
        d.OnDeleteGroup();
        EXPECT_EQ(theAnalysis->groups.GetItemsInContainer(), groups) << "Cancel keeps it";
        d.OnDeleteGroup();
        d.ClickButton(IDOK);
    });
    user.ExpectMessageBox(u"OK to delete " + name + u"?", IDCANCEL);
    user.ExpectMessageBox(u"OK to delete " + name + u"?", IDOK);
    Go();
    EXPECT_EQ(theAnalysis->groups.GetItemsInContainer(), groups - 1);
    EXPECT_EQ(GroupNamed(name.c_str()), nullptr);
    EXPECT_EQ(scenario->portfolio, nullptr) << "item numbers of a changed model are not kept";
    // Group 0 was removed, so the rest moved down one place: the group that had index 1 must now
    // have index 0.
    for (int k = 0; k < theAnalysis->groups.GetItemsInContainer(); ++k)
        EXPECT_EQ(theAnalysis->groups.g(k)->index, k);
}

TEST_F(GroupsDialog, GroupFromThePortfolio) {
    // The rows run in one dialog and build on each other. {1, 4} makes "Current Selection" with
    // two members, then {2} refills it and leaves one, so the two names add two groups in all, not
    // three.
    struct Case {
        bool selected;
        std::vector<int> picks;
        const char16_t* message; // null: a group is made
    } cases[] = {
        {true, {}, u"No alternatives selected for group"},
        {true, {1, 4}, nullptr},
        {true, {2}, nullptr}, // made again: the one group holds the new selection
        {false, {1, 4}, nullptr},
    };
    Run([&](AltGroupDlg& d) {
        // Nothing is stored yet at this point. That is a different refusal from the first row,
        // where a portfolio exists but selects nothing.
        user.ExpectMessageBox(u"No current portfolio found", IDOK);
        d.OnFromSelected();
        for (const Case& c : cases) {
            StorePortfolio(c.picks);
            if (c.message) user.ExpectMessageBox(c.message, IDOK);
            c.selected ? d.OnFromSelected() : d.OnFromUnselected();
            if (c.message) continue;
            Group* g = GroupNamed(c.selected ? u"Current Selection" : u"Current UnSelection");
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(d.CurrentGroup(), g);
            // For the unselected group the picks are what is left out, so {1, 4} gives the number
            // of alternatives less two.
            const int expected =
                c.selected ? static_cast<int>(c.picks.size())
                           : theAnalysis->numalts() - static_cast<int>(c.picks.size());
            EXPECT_EQ(g->alts.GetItemsInContainer(), expected);
            // The count alone could hide wrong members. A pick has to be inside the selected group
            // and outside the unselected one, which is the value of c.selected both times.
            for (int i : c.picks)
                EXPECT_EQ(g->inGroup(theAnalysis->a(i)), c.selected);
        }
        d.ClickButton(IDOK);
    });
    EXPECT_EQ(theAnalysis->groups.GetItemsInContainer(), groups + 2);
}

TEST_F(GroupsDialog, GroupsFromLabelsRefillGroupsOfTheSameName) {
    // Remembers the first measure with labels and counts them all, because the count decides below
    // whether the program will ask which one to use.
    measure* labelled = nullptr;
    int labelMeasures = 0;
    for (int i = 0; i < theAnalysis->nummeas(); ++i) {
        if (!theAnalysis->m(i)->labels) continue;
        ++labelMeasures;
        if (!labelled) labelled = theAnalysis->m(i);
    }
    ASSERT_NE(labelled, nullptr);
    // A hand-made "High" group with a member that is not High.
    alter* notHigh = nullptr;
    for (int i = 0; i < theAnalysis->numalts() && !notHigh; ++i) {
        // strlev hands over a string that the caller frees with dllfree, so it is compared before
        // it is released.
        char16_t* level = theAnalysis->a(i)->strlev(labelled);
        if (std::u16string(level) != u"High") notHigh = theAnalysis->a(i);
        dllfree(level);
    }
    ASSERT_NE(notHigh, nullptr);
    // The index given is the current count, which is the position the group takes when it is added
    // at the end.
    auto* high = new Group(theAnalysis->groups.GetItemsInContainer(), theAnalysis);
    high->setname(u"High");
    high->alts.Add(notHigh);
    theAnalysis->groups.add(high);
    // A single label measure is taken without asking.
    Queue([&](AltGroupDlg& d) {
        d.OnGroupsFromLabels();
        d.ClickButton(IDOK);
    });
    // This prompt opens while the groups dialog is still up, so its answer is queued after that
    // dialog's script, and just when there is a choice to make.
    if (labelMeasures > 1) user.RunDialog(IDD_GETNAME, [&](CDialog& p) {
        auto* list = p.GetDlgItemAs<CListBox>(IDC_PICK_LIST);
        list->SetCurSel(list->FindStringExact(-1, labelled->name()));
        p.ClickButton(IDOK);
    });
    Go();
    // The check goes through the pointer made above: the same group object was refilled, with its
    // old member taken out, and not replaced by a second "High".
    EXPECT_FALSE(high->inGroup(notHigh));
    for (int i = 0; i < theAnalysis->numalts(); ++i) {
        alter* x = theAnalysis->a(i);
        char16_t* level = x->strlev(labelled);
        Group* g = GroupNamed(level);
        ASSERT_NE(g, nullptr) << base::toUtf8(level);
        EXPECT_TRUE(g->inGroup(x));
        dllfree(level);
    }
}

} // namespace
