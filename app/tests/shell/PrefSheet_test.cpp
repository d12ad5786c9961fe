/*
 * Exercises the property sheet of a preference set: its name, status, structure and group pages,
 * and what OK or Cancel makes of them. Run queues the sheet, then the questions and dialogs that
 * the test put in expect, and opens it through the frame as the program would. The results are
 * read from the current set and from the update hints that a recording window received.
 * Conversions on the group page replace the set object while the sheet is open, so the tests fetch
 * the set again through set() instead of keeping a pointer to it.
 */
#include "app/shell/PrefSheet.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "app/resources/PreferenceDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "model/core/classids.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/directmuf.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/muf.h"
#include "model/prefs/smartmuf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CComboBox.h"
#include "platform/core/CEdit.h"
#include "platform/core/CListBox.h"
#include "platform/core/CPropertySheet.h"

using shelltest::TestView;

namespace {

// Positions of the pages in the sheet, as SetActivePage takes them; they must follow the order in
// which the sheet adds its pages.
constexpr int kNamePage = 0, kStatusPage = 1, kStructurePage = 2, kGroupPage = 3;

// An analysis with goals "Cost" and "Cost" (alike on purpose) and "Quality" under the overall
// goal, a measure under each, and one window that records the updates it is told of.
class PrefSheetTest : public shelltest::ShellTest {
protected:
    // After this the goals are g(0) overall, g(1) and g(2) both "Cost", and g(3) "Quality"; the
    // tests rely on these indexes. The window is opened last, so it is the active one when the
    // view is fetched.
    PrefSheetTest() {
        app.SetWindowKinds(shelltest::KindsAllWithViews());
        Start();
        for (const char16_t* name : {u"Cost", u"Cost", u"Quality"}) {
            goal* g = makegoal(a().numgoals(), &a(), a().g(0));
            a().addgoal(g);
            g->setname(name);
            a().addmeas(makemeasure(a().nummeas(), &a(), g));
        }
        frame().OpenWindow(108);
        view = shelltest::ActiveTestView(frame());
    }

    qznanalysis& a() { return *theAnalysis; }
    // Asked anew at each use, because a conversion puts another object in the place of the current
    // set.
    tradeset* set() { return a().curtrades(); }

    // Runs the sheet on the current set; the script acts on it and presses OK. The questions
    // it asks, the dialogs it opens are answered by what Expect queues after the sheet.
    int Run(std::function<void(CPropertySheet&)> script, bool editable = true) {
        // The sheet is queued before anything in expect, since it opens first and its questions
        // come up while it is running.
        user.RunSheet(u"Preference Set Properties", [script](CPropertySheet& s) {
            script(s);
            s.PressButton(PSBTN_OK);
        });
        if (expect) expect();
        // Cleared so that one test's answers serve a single Run; a second Run in the same test has
        // to set its own.
        expect = nullptr;
        // Opening the window and building the data may already have sent updates. Emptying the
        // list here makes Hints() tell of this run alone.
        view->updates.clear();
        return frame().EditObjectProperties(set(), editable);
    }
    std::function<void()> expect;

    static CPropertyPage& Page(CPropertySheet& s, int index) {
        // A page has to be shown before its controls can be used. The reference stays good after
        // another page is shown, which the tests of the headings rely on.
        s.SetActivePage(index);
        return *s.GetActivePage();
    }

    // The hints in the order they arrived, so a test checks their number and sequence as well as
    // their values.
    std::vector<LPARAM> Hints() const {
        std::vector<LPARAM> hints;
        for (const TestView::Update& u : view->updates)
            hints.push_back(u.hint);
        return hints;
    }

    std::vector<std::u16string> Questions() const {
        std::vector<std::u16string> texts;
        for (const auto& q : user.Asked())
            if (q.kind == platform::ScriptedResponder::Kind::MessageBox) texts.push_back(q.text);
        return texts;
    }

    TestView* view = nullptr;
};

} // namespace

TEST_F(PrefSheetTest, TheStatusComesFromTheLowestAndHighestMufStatus) {
    set()->addmuffor(a().g(1));
    set()->addmuffor(a().g(3));
    // The set has three MUFs, the overall goal's and the two added here. Statuses 2, 0, 2 have
    // lowest 0 and highest 2, hence partial; 1, 1, 1 is partial too, because the lowest has not
    // reached 2. Complete needs a lowest of 2, and defaults a highest of 0.
    struct Row {
        std::vector<int> statuses;
        std::u16string text;
    } rows[] = {{{2, 0, 2}, u"Partial Assessment"},
                {{1, 1, 1}, u"Partial Assessment"},
                {{2, 2, 2}, u"Assessments Complete"},
                {{0, 0, 0}, u"Defaults Used"}};
    for (const Row& row : rows) {
        for (int i = 0; i < 3; ++i)
            set()->mufs.mu(i)->status = row.statuses[static_cast<std::size_t>(i)];
        EXPECT_EQ(PrefStatPage::StatusText(set()), row.text);
    }
    tradeset empty(&a()); // a set without MUFs
    EXPECT_EQ(PrefStatPage::StatusText(&empty), u"Defaults Used");
}

TEST_F(PrefSheetTest, TheNamePageAloneWritesNamesBackUniqueWithoutTellingTheWindows) {
    set()->setname(u"Beta");
    // This set takes the name "Alpha" first, so typing the same name for the current set forces
    // the sheet to make it unique.
    tradeset* other = maketradeset(a().numtradesets(), &a());
    a().tsets.add(other);
    other->setname(u"Alpha");
    EXPECT_EQ(Run([](CPropertySheet& s) {
                  CPropertyPage& name = Page(s, kNamePage);
                  name.SetDlgItemText(IDC_PREFSET_NAME, u"Alpha");
                  name.SetDlgItemText(IDC_PREFSET_ID, u"A-7");
                  name.SetDlgItemText(IDC_PREFSET_COMMENTS, u"Our first view");
              }),
              IDOK);
    // "Alpha" is taken, so a 1 is appended. The ID and the comments are stored as typed.
    EXPECT_EQ(set()->namestr(), u"Alpha1");
    EXPECT_EQ(set()->idstr(), u"A-7");
    EXPECT_EQ(set()->comments, u"Our first view");
    // New names alone send no update, unlike changes of methods, MUFs or group kind, which the
    // tests below see announced.
    EXPECT_TRUE(Hints().empty());
    EXPECT_EQ(a().assessstate, -1);
}

// The pages' headings show the name as it is typed on the Name page, before OK applies it: a
// page made before follows at once and when shown again, one made after starts with it.
// Cancelled, the set keeps its name.
TEST_F(PrefSheetTest, TheHeadingsFollowTheNameAsItIsTyped) {
    set()->setname(u"NEW PREF. SET");
    // Readings are collected in the script and compared after the sheet has closed, so one
    // comparison shows the whole sequence.
    std::vector<std::u16string> seen;
    user.RunSheet(u"Preference Set Properties", [&](CPropertySheet& s) {
        CPropertyPage& group = Page(s, kGroupPage);
        seen.push_back(group.GetDlgItemText(IDC_PREFSET_HEADING));
        auto* name = Page(s, kNamePage).GetDlgItemAs<CEdit>(IDC_PREFSET_NAME);
        // Selecting the whole text makes the first typed character replace the old name; otherwise
        // "Boar" would be added to it.
        name->SetSel(0, -1);
        for (char16_t c : std::u16string_view(u"Boar"))
            name->TypeChar(c);
        // Read while the Name page is still the active one, so the heading must have followed the
        // typing without its page being shown again.
        seen.push_back(group.GetDlgItemText(IDC_PREFSET_HEADING));
        name->TypeChar(u'd');
        seen.push_back(Page(s, kGroupPage).GetDlgItemText(IDC_PREFSET_HEADING));
        // The status and structure pages are shown here for the first time, after the typing, and
        // so have to start with "Board" instead of the set's stored name.
        seen.push_back(Page(s, kStatusPage).GetDlgItemText(IDC_PREFSET_HEADING));
        seen.push_back(Page(s, kStructurePage).GetDlgItemText(IDC_PREFSET_HEADING));
        s.PressButton(PSBTN_CANCEL);
    });
    // Called directly and not through Run, which would press OK and apply the name.
    frame().EditObjectProperties(set(), true);
    EXPECT_EQ(seen,
              (std::vector<std::u16string>{u"NEW PREF. SET Preference Set", u"Boar Preference Set",
                                           u"Board Preference Set", u"Board Preference Set",
                                           u"Board Preference Set"}));
    EXPECT_EQ(set()->namestr(), u"NEW PREF. SET");
}

TEST_F(PrefSheetTest, AReadOnlySheetKeepsOnlyTheComments) {
    std::u16string name = set()->namestr();
    Run(
        [](CPropertySheet& s) {
            CPropertyPage& page = Page(s, kNamePage);
            EXPECT_FALSE(page.GetDlgItem(IDC_PREFSET_NAME)->IsWindowEnabled());
            // Text can be set from code even in a disabled control. The name must therefore be
            // held back when OK applies the page, not merely by the control being disabled.
            page.SetDlgItemText(IDC_PREFSET_NAME, u"Renamed");
            page.SetDlgItemText(IDC_PREFSET_COMMENTS, u"noted");
        },
        false);
    EXPECT_EQ(set()->namestr(), name);
    EXPECT_EQ(set()->comments, u"noted");
}

TEST_F(PrefSheetTest, DefaultMethodsChangeOnlyWhatIsNotAssessed) {
    set()->addmuffor(a().g(1));
    set()->addmuffor(a().g(3));
    // Direct entry keeps the status it is given (tradeoff MUFs work theirs out).
    muf* assessed = makedirectmuf(a().g(0), set());
    assessed->status = 2;
    set()->mufs.set(assessed, 0);
    // One SUF is marked as assessed and one stays untouched, so the same choice of method must
    // keep the first and replace the second.
    suf* assessedSuf = set()->sufs.s(1);
    assessedSuf->status = 1;
    suf* plainSuf = set()->sufs.s(0);
    Run([](CPropertySheet& s) {
        CPropertyPage& page = Page(s, kStructurePage);
        // The row number of each combo box is what the set stores: 2 ends up in spare and 4 in
        // sufkind.
        page.GetDlgItemAs<CComboBox>(IDC_PREFSET_WEIGHTS)->SetCurSel(2);      // "Smart method"
        page.GetDlgItemAs<CComboBox>(IDC_PREFSET_COMMON_UNITS)->SetCurSel(4); // "Direct Assessment"
    });
    EXPECT_EQ(set()->spare, 2);
    EXPECT_EQ(set()->sufkind, 4);
    // The same pointer shows that the assessed MUF was left in place and not rebuilt as an equal
    // one.
    EXPECT_EQ(set()->mufs.mu(0), assessed);
    EXPECT_EQ(assessed->isA(), cid::directmuf);
    ASSERT_EQ(set()->mufs.GetItemsInContainer(), 3);
    std::vector<smartmuf*> smart;
    // The loop starts at 1 because MUF 0 is the assessed one; the other two had status 0 and were
    // exchanged for SMART MUFs.
    for (int i = 1; i < 3; ++i) {
        ASSERT_EQ(set()->mufs.mu(i)->isA(), cid::smartmuf);
        smart.push_back(static_cast<smartmuf*>(set()->mufs.mu(i)));
        EXPECT_EQ(smart.back()->smartflag, 1);
    }
    EXPECT_EQ(set()->sufs.s(1), assessedSuf);
    // plainSuf is compared as an address and not followed, since the object may be gone once it
    // has been replaced.
    EXPECT_NE(set()->sufs.s(0), plainSuf);
    EXPECT_EQ(set()->sufs.s(0)->isA(), cid::directsuf);
    // Changing both methods under one OK sends a single update, not one for each.
    EXPECT_EQ(Hints(), std::vector<LPARAM>{2});

    // SMART again, from another kind: the SMART MUFs stay and keep their flag set.
    set()->spare = 0;
    smart[0]->smartflag = 0;
    Run([](CPropertySheet& s) {
        Page(s, kStructurePage).GetDlgItemAs<CComboBox>(IDC_PREFSET_WEIGHTS)->SetCurSel(2);
    });
    EXPECT_EQ(set()->mufs.mu(1), smart[0]);
    EXPECT_EQ(smart[0]->smartflag, 1);
}

TEST_F(PrefSheetTest, GoalsOfOneNameResolveToTheFirst) {
    Run([](CPropertySheet& s) {
        // The list knows goals by their text, so both "Cost" rows are selected and both lead to
        // g(1). g(2) gets no MUF although its row was chosen, and g(3) was not chosen.
        auto* goals = Page(s, kStructurePage).GetDlgItemAs<CListBox>(IDC_PREFSET_MUF_GOALS);
        for (int i = 0; i < goals->GetCount(); ++i)
            if (goals->GetText(i) == u"Cost") goals->SetSel(i, true);
    });
    EXPECT_TRUE(set()->hasmuf(a().g(1)));
    EXPECT_FALSE(set()->hasmuf(a().g(2)));
    EXPECT_FALSE(set()->hasmuf(a().g(3)));
    EXPECT_EQ(Hints(), std::vector<LPARAM>{2});
}

TEST_F(PrefSheetTest, TheOverallGoalKeepsItsMuf) {
    expect = [this] { user.ExpectMessageBox(u"Overall goal must have a MUF", IDOK); };
    Run([](CPropertySheet& s) {
        auto* goals = Page(s, kStructurePage).GetDlgItemAs<CListBox>(IDC_PREFSET_MUF_GOALS);
        // Clears every row, the overall goal's among them, and then picks "Quality" alone. The
        // sheet must object to the first change and still carry out the second.
        goals->SetSel(-1, false);
        goals->SetSel(goals->FindStringExact(-1, u"Quality"), true);
    });
    EXPECT_TRUE(set()->hasmuf(a().g(0)));
    EXPECT_TRUE(set()->hasmuf(a().g(3)));
}

TEST_F(PrefSheetTest, ResetQuestionsComeInOrderAndOnlyYesActs) {
    set()->sufs.s(0)->status = 1;
    // The set's one MUF gets status 2, so lowest and highest are both 2 and the status page reads
    // "Assessments Complete".
    muf* kept = makedirectmuf(a().g(0), set());
    kept->status = 2;
    set()->mufs.set(kept, 0);
    std::u16string name = set()->name();
    expect = [this, name] {
        // One answer of each sort: Yes has to reset, while No and Cancel both have to leave things
        // alone. The order of the queue is the order in which the questions must come.
        user.ExpectMessageBox(u"Reset all SUFs for " + name + u"?", IDYES)
            .ExpectMessageBox(u"Reset all MUFs for " + name + u"?", IDNO)
            .ExpectMessageBox(u"Reset all category multipliers for " + name + u"?", IDCANCEL);
    };
    Run([](CPropertySheet& s) {
        CPropertyPage& page = Page(s, kStatusPage);
        EXPECT_EQ(page.GetDlgItemText(IDC_PREFSET_STATUS), u"Assessments Complete");
        // Checking the boxes asks nothing yet; the questions follow when Run presses OK.
        for (int box :
             {IDC_PREFSET_RESET_SUFS, IDC_PREFSET_RESET_MUFS, IDC_PREFSET_RESET_MULTIPLIERS})
            page.CheckDlgButton(box, BST_CHECKED);
    });
    EXPECT_EQ(set()->sufs.s(0)->status, 0);
    EXPECT_EQ(set()->mufs.mu(0), kept); // No: the MUFs are not reset
    // With the SUF reset as the one accepted, the window gets two updates, 12 before 2.
    EXPECT_EQ(Hints(), (std::vector<LPARAM>{12, 2}));
}

TEST_F(PrefSheetTest, NoKeepsBothBoxesAsTheyWere) {
    std::u16string name = set()->name();
    expect = [this, name] {
        user.ExpectMessageBox(u"Make " + name + u" an anonymous group preference set?", IDNO)
            .ExpectMessageBox(u"Make " + name + u" a named group preference set?", IDCANCEL);
    };
    // Remembered to show that a refused conversion keeps the very same object, not just a set of
    // the same kind.
    tradeset* shown = set();
    Run([](CPropertySheet& s) {
        CPropertyPage& page = Page(s, kGroupPage);
        // The click turns the box on, the answer is No, and the box must be off again at once. The
        // second box does the same for Cancel.
        page.ClickButton(IDC_PREFSET_ANONYMOUS);
        EXPECT_EQ(page.IsDlgButtonChecked(IDC_PREFSET_ANONYMOUS), BST_UNCHECKED);
        page.ClickButton(IDC_PREFSET_NAMED);
        EXPECT_EQ(page.IsDlgButtonChecked(IDC_PREFSET_NAMED), BST_UNCHECKED);
    });
    EXPECT_EQ(set(), shown);
    EXPECT_EQ(set()->grpkind, 0);
}

TEST_F(PrefSheetTest, ConversionsReplaceTheSetAndTellTheWindows) {
    auto name = [this] { return std::u16string(set()->name()); };
    // Builds the script for the number dialog, which must offer 10 before the test types its own
    // text. The text is captured by value, as the script runs after this call has returned.
    auto typeNumber = [](std::u16string text) {
        return [text](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), u"Number in Group");
            EXPECT_EQ(d.GetDlgItemText(IDC_INPUT_EDIT), u"10");
            d.SetDlgItemText(IDC_INPUT_EDIT, text);
            d.ClickButton(IDOK);
        };
    };
    std::u16string first = name();
    // Group sizes outside 2 to 99, and text that is no number, change nothing and say nothing.
    for (std::u16string wrong : {u"1", u"100", u"many", u""}) {
        // 1 and 100 lie just outside the limits; "many" and the empty text are read as 0 and fail
        // the same way. No message box is queued after the dialog, so none may appear.
        expect = [&, wrong] {
            user.ExpectMessageBox(u"Make " + first + u" an anonymous group preference set?", IDYES)
                .RunDialog(IDD_INPUT, typeNumber(wrong));
        };
        Run([](CPropertySheet& s) {
            CPropertyPage& page = Page(s, kGroupPage);
            page.ClickButton(IDC_PREFSET_ANONYMOUS);
            EXPECT_EQ(page.IsDlgButtonChecked(IDC_PREFSET_ANONYMOUS), BST_UNCHECKED);
        });
        EXPECT_EQ(set()->grpkind, 0);
        EXPECT_TRUE(Hints().empty());
    }

    // Plain -> anonymous of 10 -> named -> plain, each announced with hint 8.
    expect = [&] {
        // " 10 people" counts as 10: leading spaces are skipped and reading stops at the first
        // character that is no digit. The number is asked for once, since going on to a named
        // group keeps the size.
        user.ExpectMessageBox(u"Make " + first + u" an anonymous group preference set?", IDYES)
            .RunDialog(IDD_INPUT, typeNumber(u" 10 people"))
            .ExpectMessageBox(u"Make " + first + u" a named group preference set?", IDYES)
            .ExpectMessageBox(u"Delete group information for " + first + u"?", IDYES);
    };
    std::vector<int> kinds;
    std::vector<int> sizes;
    Run([&](CPropertySheet& sheet) {
        CPropertyPage& page = Page(sheet, kGroupPage);
        // The sheet's own set member is read after each click, to check that the sheet moves on to
        // the replacement while it is still open.
        auto* s = static_cast<PrefSheet*>(&sheet);
        page.ClickButton(IDC_PREFSET_ANONYMOUS);
        kinds.push_back(s->set->isA());
        sizes.push_back(s->set->grpsize());
        EXPECT_TRUE(page.GetDlgItem(IDC_PREFSET_DEFINE_GROUP)->IsWindowEnabled());
        page.ClickButton(IDC_PREFSET_NAMED);
        kinds.push_back(s->set->isA());
        sizes.push_back(s->set->grpsize());
        EXPECT_EQ(page.IsDlgButtonChecked(IDC_PREFSET_ANONYMOUS), BST_UNCHECKED);
        EXPECT_EQ(page.IsDlgButtonChecked(IDC_PREFSET_NAMED), BST_CHECKED);
        // The named box is checked by now, so clicking it again clears it, which asks to delete
        // the group and leads back to a plain set.
        page.ClickButton(IDC_PREFSET_NAMED);
        kinds.push_back(s->set->isA());
        EXPECT_FALSE(page.GetDlgItem(IDC_PREFSET_DEFINE_GROUP)->IsWindowEnabled());
        // The sheet and the analysis must agree on the current set before OK, or the remaining
        // pages would be applied to a set that was replaced.
        EXPECT_EQ(s->set, a().curtrades());
    });
    EXPECT_EQ(kinds, (std::vector<int>{cid::anongroup, cid::namedgroup, cid::tradeset}));
    // A group of 10 has size 12, two entries more than its people, and keeps that size when it
    // turns from anonymous to named.
    EXPECT_EQ(sizes, (std::vector<int>{12, 12}));
    EXPECT_EQ(Hints(), (std::vector<LPARAM>{8, 8, 8}));
    // Three conversions have replaced the set in position 0; none of them added a set.
    EXPECT_EQ(a().tsets.tset(0), set());
    EXPECT_EQ(a().numtradesets(), 1);
}

TEST_F(PrefSheetTest, AnAnonymousGroupGrowsButDoesNotShrink) {
    tradeset* group = new anongroup(set(), 5, &a());
    // The scenarios name the set as the program's own replacement has them name it.
    a().scenarios.swap(set(), group);
    // The swap above comes first, while set() still gives the old set. Making position 0 current
    // afterwards lets set() return the group.
    a().tsets.set(group, 0);
    a().setcurtrades(0, true);
    auto type = [](std::u16string expected, std::u16string text) {
        return [expected, text](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_INPUT_EDIT), expected);
            d.SetDlgItemText(IDC_INPUT_EDIT, text);
            d.ClickButton(IDOK);
        };
    };
    // 3 is below 5 and is refused with a message, 200 is out of limits and ignored silently, and 8
    // is accepted. That the dialog offers 5 each time shows that the first two attempts changed
    // nothing.
    expect = [&] {
        user.RunDialog(IDD_INPUT, type(u"5", u"3"))
            .ExpectMessageBox(u"Can't reduce number in group", IDOK)
            .RunDialog(IDD_INPUT, type(u"5", u"200"))
            .RunDialog(IDD_INPUT, type(u"5", u"8"));
    };
    Run([](CPropertySheet& s) {
        CPropertyPage& page = Page(s, kGroupPage);
        for (int i = 0; i < 3; ++i)
            page.ClickButton(IDC_PREFSET_DEFINE_GROUP);
    });
    // 8 people take 10 slots, as there are two more slots than people.
    EXPECT_EQ(static_cast<anongroup*>(set())->nslots, 10);
}

// LeadingNumber skips spaces, takes a sign and reads digits up to the first other character. Text
// without a leading number gives 0, which the group size check then rejects, and a number too
// large stops at 2147483647 instead of wrapping round.
TEST(PrefSheetNumbers, LeadingNumbers) {
    struct Row {
        std::u16string text;
        int value;
    } rows[] = {{u"10", 10},
                {u"  7 people", 7},
                {u"-3", -3},
                {u"x1", 0},
                {u"", 0},
                {u"+4", 4},
                {u"99999999999999", 2147483647}};
    for (const Row& row : rows)
        EXPECT_EQ(LeadingNumber(row.text), row.value);
}

TEST_F(PrefSheetTest, DefineGroupEditsANamedGroupsNamesThroughItsDialog) {
    tradeset* group = new namedgroup(set());
    // The scenarios name the set as the program's own replacement has them name it.
    a().scenarios.swap(set(), group);
    a().tsets.set(group, 0);
    a().setcurtrades(0, true);
    shelltest::StandInLog log;
    // For as long as names lives, the group dialog is replaced by one that answers OK and logs its
    // request, so the test can see what it was opened with.
    ScopedDialog names(kGroupDlg, shelltest::StandIn(shelltest::Answer(IDOK), &log));
    CWnd* page = nullptr;
    Run([&](CPropertySheet& s) {
        CPropertyPage& p = Page(s, kGroupPage);
        // The page's address is kept to check the dialog's parent after the sheet has closed; by
        // then it may be compared but not used.
        page = &p;
        p.ClickButton(IDC_PREFSET_DEFINE_GROUP);
    });
    EXPECT_EQ(log.made, 1);
    EXPECT_EQ(log.request.subject, group);
    EXPECT_EQ(log.request.parent, page);
    EXPECT_EQ(log.request.mode, 1) << "names may be edited";
}
