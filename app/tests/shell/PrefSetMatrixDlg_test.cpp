/*
 * Drives the dialog that chooses the entries and the member for a preference set matrix, in its
 * set mode and its member mode. A test builds the dialog, may fill in its entries, queues a script
 * that toggles list rows, and reads entries and memberShown back after DoModal. Entries are row
 * indexes, so the expected values follow from the order of the lists.
 */
#include "app/shell/PrefSetMatrixDlg.h"

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "app/resources/PreferenceDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/groupsets.h"
#include "platform/core/CListBox.h"

namespace {

class PrefSetMatrixDlgTest : public shelltest::ShellTest {
protected:
    // The sets stand as Alpha, Gamma, Beta, deliberately not in alphabetical order, so a list that
    // sorted its rows would fail the check of row 1.
    PrefSetMatrixDlgTest() {
        Start();
        a().tset(0)->setname(u"Alpha");
        for (const char16_t* name : {u"Gamma", u"Beta"}) {
            tradeset* t = maketradeset(a().numtradesets(), &a());
            t->setname(name);
            a().addtset(t);
        }
        a().m(0)->setname(u"Cost");
    }

    qznanalysis& a() { return *theAnalysis; }
    static CListBox& Entries(CDialog& d) {
        return *d.GetDlgItemAs<CListBox>(IDC_PREFSET_MATRIX_ENTRIES);
    }
    static CListBox& Members(CDialog& d) {
        return *d.GetDlgItemAs<CListBox>(IDC_PREFSET_MATRIX_MEMBERS);
    }
};

TEST_F(PrefSetMatrixDlgTest, SetModeListsEverySetAndTheMembers) {
    PrefSetMatrixDlg dialog(false, &frame());
    EXPECT_EQ(dialog.memberShown, static_cast<member*>(a().g(0)));
    user.RunDialog(IDD_PREFSET_MATRIX, [&](CDialog& d) {
        // Every set, in the analysis's order, each preselected while no entry is chosen.
        ASSERT_EQ(Entries(d).GetCount(), 3);
        EXPECT_EQ(Entries(d).GetText(1), u"Gamma");
        EXPECT_EQ(Entries(d).GetSelCount(), 3);
        ASSERT_EQ(Members(d).GetCount(), a().nummembers());
        EXPECT_EQ(Members(d).GetText(Members(d).GetCurSel()), a().g(0)->name());
        // A click toggles a row: with 0, 1 and 2 preselected, turning 1 off leaves {0, 2}.
        Entries(d).UserSelect(1); // Gamma off
        Members(d).UserSelect(Members(d).FindStringExact(-1, u"Cost"));
        d.ClickButton(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.entries, (std::vector<int>{0, 2}));
    EXPECT_EQ(dialog.memberShown, static_cast<member*>(a().m(0)));
}

TEST_F(PrefSetMatrixDlgTest, ChosenEntriesArePreselected) {
    PrefSetMatrixDlg dialog(false, &frame());
    // Entries given before DoModal replace the preselection of all rows, and Cancel hands them
    // back unchanged.
    dialog.entries = {2};
    user.RunDialog(IDD_PREFSET_MATRIX, [](CDialog& d) {
        EXPECT_EQ(Entries(d).GetSelItems(), std::vector<int>{2});
        d.ClickButton(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.entries, std::vector<int>{2});
}

// The combined first two members of a group set are listed but never preselected.
TEST_F(PrefSetMatrixDlgTest, MemberModeListsTheGroupMembers) {
    auto* team = new namedgroup(a().numtradesets(), &a());
    for (const char16_t* name : {u"Ann", u"Bob", u"Cy"})
        team->respnames.add(name);
    a().addtset(team);
    // Member mode lists the members of the current set, so the new group, last in the analysis, is
    // made current before the dialog is built.
    a().setcurtrades(a().numtradesets() - 1, false);
    PrefSetMatrixDlg dialog(true, &frame());
    ASSERT_TRUE(dialog.memberMode);
    user.RunDialog(IDD_PREFSET_MATRIX, [](CDialog& d) {
        // Three names give five rows: the two combined entries at 0 and 1, then Ann, Bob and Cy at
        // 2 to 4.
        ASSERT_EQ(Entries(d).GetCount(), 5);
        EXPECT_EQ(Entries(d).GetSelItems(), (std::vector<int>{2, 3, 4}));
        // Row 0 goes on and row 3 goes off, so {2, 3, 4} becomes {0, 2, 4}.
        Entries(d).UserSelect(0);
        Entries(d).UserSelect(3);
        d.ClickButton(IDOK);
    });
    dialog.DoModal();
    EXPECT_EQ(dialog.entries, (std::vector<int>{0, 2, 4}));
}

TEST_F(PrefSetMatrixDlgTest, MemberModeNeedsAGroupAnalysis) {
    // Asking for member mode is not enough: without the group flag the constructor falls back to
    // set mode.
    a().group = false;
    PrefSetMatrixDlg dialog(true, &frame());
    EXPECT_FALSE(dialog.memberMode);
    a().group = true;
}

} // namespace
