/*
 * Drives the dialog that selects, adds, deletes, copies and edits preference sets, and checks the
 * analysis afterwards. Each test prepares sets in the shared global analysis, queues the user's
 * actions and the expected message boxes, and then runs the dialog modally, which plays them.
 * Nested dialogs and boxes are queued in the order in which they will appear. Changes made by the
 * dialog's buttons take effect at once, so several tests close it with Cancel and still expect
 * them to remain.
 */
#include "app/shell/SelPrefDlg.h"

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "app/resources/PreferenceDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/DialogRegistry.h"
#include "model/core/classids.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CListBox.h"
#include "platform/core/CPropertySheet.h"

namespace {

class SelPrefDlgTest : public shelltest::ShellTest {
protected:
    // Start has to come first, because a() dereferences the global analysis. Set 0 already exists
    // then and gets a name that sorts before those the tests add.
    SelPrefDlgTest() {
        Start();
        a().tset(0)->setname(u"Alpha");
    }

    qznanalysis& a() { return *theAnalysis; }

    // The new set is made with the present count as its index, so it lands at the end. Sets are
    // therefore numbered in the order of the calls, whatever their names.
    tradeset* AddSet(const char16_t* name) {
        tradeset* t = maketradeset(a().numtradesets(), &a());
        t->setname(name);
        a().addtset(t);
        return t;
    }

    // Tests call this while they build the expected messages, before the dialog runs, so it gives
    // the names as they are before any deletion.
    std::u16string Long(int i) { return a().tset(i)->longname(); }

    static CListBox& Sets(CDialog& d) { return *d.GetDlgItemAs<CListBox>(IDC_PREFSETS_LIST); }
    // Picks by exact name because the list is sorted and a row number need not be the set's index.
    static void SelectSet(CDialog& d, std::u16string_view name) {
        Sets(d).UserSelect(Sets(d).FindStringExact(-1, name));
    }

    // Queues the script before DoModal, which returns only once the script has closed the dialog.
    int Run(std::function<void(CDialog&)> script) {
        user.RunDialog(IDD_SELECT_PREFSETS, std::move(script));
        SelPrefDlg dialog(&frame());
        return dialog.DoModal();
    }
};

TEST_F(SelPrefDlgTest, ListsTheSetsSortedWithTheCurrentOneSelected) {
    AddSet(u"Gamma");
    AddSet(u"Beta");
    // Index 2 is Beta, the last one added, but the sorted list shows it in row 1. The dialog has
    // to translate between the two numberings, and the check of the selected row would fail if it
    // used the index directly.
    a().setcurtrades(2, true);
    Run([](CDialog& d) {
        CListBox& list = Sets(d);
        ASSERT_EQ(list.GetCount(), 3);
        EXPECT_EQ(list.GetText(0), u"Alpha");
        EXPECT_EQ(list.GetText(1), u"Beta");
        EXPECT_EQ(list.GetText(2), u"Gamma");
        EXPECT_EQ(list.GetCurSel(), 1);
        // No group set: the member list stays empty and disabled.
        EXPECT_EQ(d.GetDlgItemAs<CListBox>(IDC_PREFSETS_MEMBERS)->GetCount(), 0);
        EXPECT_FALSE(d.GetDlgItem(IDC_PREFSETS_MEMBERS)->IsWindowEnabled());
        d.ClickButton(IDCANCEL);
    });
    EXPECT_EQ(a().curtrades(), a().tset(2));
}

TEST_F(SelPrefDlgTest, SelectMakesTheChosenSetCurrent) {
    AddSet(u"Beta");
    EXPECT_EQ(Run([](CDialog& d) {
                  SelectSet(d, u"Beta");
                  d.ClickButton(IDOK);
              }),
              IDOK);
    EXPECT_EQ(a().curtrades(), a().tset(1));
    EXPECT_TRUE(theCurrentDoc->IsModified());

    // A double click selects too; the current set again changes nothing.
    theCurrentDoc->SetModifiedFlag(false);
    // The double click alone must close the dialog, as the script presses no button. Beta is
    // already current, so the document has to stay unmodified.
    Run([](CDialog& d) { Sets(d).UserDoubleClick(Sets(d).FindStringExact(-1, u"Beta")); });
    EXPECT_FALSE(theCurrentDoc->IsModified());
}

TEST_F(SelPrefDlgTest, TheLastSetCannotBeDeleted) {
    user.RunDialog(IDD_SELECT_PREFSETS,
                   [](CDialog& d) {
                       // The refusal is only a message box: the dialog stays open, and the script
                       // still has to cancel it.
                       d.ClickButton(IDC_PREFSETS_DELETE);
                       d.ClickButton(IDCANCEL);
                   })
        .ExpectMessageBox(u"Can't delete last preference set", IDOK, u"Error");
    SelPrefDlg dialog(&frame());
    dialog.DoModal();
    EXPECT_EQ(a().numtradesets(), 1);
}

// Deleting the current set 0 makes set 1 current; any other current set makes set 0 current.
TEST_F(SelPrefDlgTest, DeletingTheCurrentSetMakesAnotherCurrent) {
    AddSet(u"Beta");
    AddSet(u"Gamma");
    user.RunDialog(IDD_SELECT_PREFSETS,
                   [](CDialog& d) {
                       SelectSet(d, u"Alpha");
                       d.ClickButton(IDC_PREFSETS_DELETE);
                       EXPECT_EQ(Sets(d).GetCount(), 2);
                       // Cancel does not bring the deleted set back: two sets are expected after
                       // the dialog has closed.
                       d.ClickButton(IDCANCEL);
                   })
        .ExpectMessageBox(u"OK to delete " + Long(0) + u"?", IDOK, u"Confirm");
    SelPrefDlg first(&frame());
    first.DoModal();
    ASSERT_EQ(a().numtradesets(), 2);
    EXPECT_EQ(std::u16string(a().curtrades()->name()), u"Beta");

    // The sets are now Beta at 0 and Gamma at 1. Gamma is made current, and the script deletes
    // without selecting anything, so the dialog must start on the current set. Beta at 0 then
    // becomes current.
    a().setcurtrades(1, true);
    user.RunDialog(IDD_SELECT_PREFSETS,
                   [](CDialog& d) {
                       d.ClickButton(IDC_PREFSETS_DELETE);
                       d.ClickButton(IDCANCEL);
                   })
        .ExpectMessageBox(u"OK to delete " + Long(1) + u"?", IDOK);
    SelPrefDlg second(&frame());
    second.DoModal();
    ASSERT_EQ(a().numtradesets(), 1);
    EXPECT_EQ(std::u16string(a().curtrades()->name()), u"Beta");
}

// The three Add clicks take the three answers in turn. No makes an empty set 1, Yes asks for a
// source and makes set 2 as a copy of Alpha, and Cancel adds nothing. That gives three sets, with
// set 2 current.
TEST_F(SelPrefDlgTest, AddMakesANewSetOrACopyCurrent) {
    int picks = 0;
    std::vector<namedclass*> edited;
    // Stands in for the property sheet and answers OK, recording each set it is opened for. The
    // record later shows that the sheet opened once for each new set, in the order they were made,
    // and not for the cancelled Add.
    ScopedPropertyDialog sheet(cid::tradeset, [&](namedclass* o, bool editable) {
        edited.push_back(o);
        EXPECT_TRUE(editable);
        return PropertyResult{IDOK, nullptr};
    });
    // A marker in the source set: set 2 must carry the 7 because it was copied, and set 1 must
    // not.
    a().tset(0)->sufs.s(0)->status = 7;
    user.RunDialog(IDD_SELECT_PREFSETS,
                   [](CDialog& d) {
                       d.ClickButton(IDC_PREFSETS_ADD);
                       d.ClickButton(IDC_PREFSETS_ADD);
                       d.ClickButton(IDC_PREFSETS_ADD);
                       EXPECT_EQ(Sets(d).GetCount(), 3);
                       d.ClickButton(IDCANCEL);
                   })
        .ExpectMessageBox(u"Copy from an existing preference set?", IDNO, u"")
        .ExpectMessageBox(u"Copy from an existing preference set?", IDYES)
        .RunDialog(IDD_GETNAME,
                   [&](CDialog& d) {
                       ++picks;
                       // No prompt: the list's own title.
                       EXPECT_EQ(d.GetWindowText(), u"Please select a Preference Set");
                       auto* list = d.GetDlgItemAs<CListBox>(IDC_PICK_LIST);
                       list->SetCurSel(list->FindStringExact(-1, u"Alpha"));
                       d.ClickButton(IDOK);
                   })
        .ExpectMessageBox(u"Copy from an existing preference set?", IDCANCEL);
    SelPrefDlg dialog(&frame());
    dialog.DoModal();
    ASSERT_EQ(a().numtradesets(), 3);
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(a().curtrades(), a().tset(2));
    EXPECT_EQ(a().tset(2)->sufs.s(0)->status, 7);
    EXPECT_NE(a().tset(1)->sufs.s(0)->status, 7);
    EXPECT_EQ(edited, (std::vector<namedclass*>{a().tset(1), a().tset(2)}));
}

// With one set, both copy buttons must answer with the error at once, without asking whether to
// copy.
TEST_F(SelPrefDlgTest, CopyingNeedsASecondSet) {
    user.RunDialog(IDD_SELECT_PREFSETS,
                   [](CDialog& d) {
                       d.ClickButton(IDC_PREFSETS_COPY_WEIGHTS);
                       d.ClickButton(IDC_PREFSETS_COPY_SUFS);
                       d.ClickButton(IDCANCEL);
                   })
        .ExpectMessageBox(u"Nowhere to copy", IDOK, u"Error")
        .ExpectMessageBox(u"Nowhere to copy", IDOK, u"Error");
    SelPrefDlg dialog(&frame());
    dialog.DoModal();
}

// With two sets only the copy question is asked, and the other set receives the copy.
TEST_F(SelPrefDlgTest, CopyBetweenTwoSets) {
    AddSet(u"Beta");
    a().tset(0)->sufs.s(0)->status = 5;
    user.RunDialog(IDD_SELECT_PREFSETS,
                   [](CDialog& d) {
                       // The same button is pressed twice because the first question is answered
                       // No and the second Yes.
                       d.ClickButton(IDC_PREFSETS_COPY_SUFS);
                       d.ClickButton(IDC_PREFSETS_COPY_SUFS);
                       d.ClickButton(IDCANCEL);
                   })
        .ExpectMessageBox(u"Copy all SUF assessments from " + Long(0) + u" to " + Long(1) + u"?",
                          IDNO)
        .ExpectMessageBox(u"Copy all SUF assessments from " + Long(0) + u" to " + Long(1) + u"?",
                          IDYES);
    SelPrefDlg dialog(&frame());
    dialog.DoModal();
    EXPECT_EQ(a().tset(1)->sufs.s(0)->status, 5);
    // The status must match but the objects must differ: the target needs its own copy, or a later
    // change to one set would show up in the other.
    EXPECT_NE(a().tset(1)->sufs.s(0), a().tset(0)->sufs.s(0));
    EXPECT_TRUE(theCurrentDoc->IsModified());
}

// With three sets: copy to all, or to a picked set that is not the source.
TEST_F(SelPrefDlgTest, CopyAmongThreeSets) {
    AddSet(u"Beta");
    AddSet(u"Gamma");
    // Rows for the two picks: 0 is Alpha, the source itself, which must be refused, and 2 is
    // Gamma. Each pick removes the front entry, so an empty vector at the end proves that both
    // pick dialogs were shown.
    std::vector<int> picks = {0, 2};
    auto pick = [&](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"Select a preference set to copy to");
        d.GetDlgItemAs<CListBox>(IDC_PICK_LIST)->SetCurSel(picks.front());
        picks.erase(picks.begin());
        d.ClickButton(IDOK);
    };
    // The first click copies to all sets without a further question. The second declines that and
    // picks the source, which ends in the error. The third declines again, picks Gamma and
    // confirms.
    user.RunDialog(IDD_SELECT_PREFSETS,
                   [](CDialog& d) {
                       d.ClickButton(IDC_PREFSETS_COPY_WEIGHTS);
                       d.ClickButton(IDC_PREFSETS_COPY_WEIGHTS);
                       d.ClickButton(IDC_PREFSETS_COPY_WEIGHTS);
                       d.ClickButton(IDCANCEL);
                   })
        .ExpectMessageBox(u"Copy to all preference sets?", IDYES)
        .ExpectMessageBox(u"Copy to all preference sets?", IDNO)
        .RunDialog(IDD_GETNAME, pick)
        .ExpectMessageBox(u"Can't copy from " + Long(0) + u" onto itself", IDOK, u"Error")
        .ExpectMessageBox(u"Copy to all preference sets?", IDNO)
        .RunDialog(IDD_GETNAME, pick)
        .ExpectMessageBox(u"Copy all weight assessments from " + Long(0) + u" to " + Long(2) + u"?",
                          IDYES);
    SelPrefDlg dialog(&frame());
    dialog.DoModal();
    for (int i = 1; i < 3; ++i) {
        ASSERT_EQ(a().tset(i)->mufs.GetItemsInContainer(), a().tset(0)->mufs.GetItemsInContainer());
        // A copied entry must point to the set it now belongs to; a plain member copy would leave
        // it pointing at set 0.
        EXPECT_EQ(a().tset(i)->mufs.mu(0)->prefset, a().tset(i));
    }
    EXPECT_TRUE(picks.empty());
}

TEST_F(SelPrefDlgTest, PropertiesOpensTheTargetSetAndRelistsIt) {
    AddSet(u"Beta");
    ScopedPropertyDialog sheet(cid::tradeset, [&](namedclass* o, bool) {
        // No set was selected in the list, so Properties must open the current one, set 0.
        EXPECT_EQ(o, a().tset(0));
        o->setname(u"Renamed");
        return PropertyResult{IDOK, nullptr};
    });
    Run([](CDialog& d) {
        d.ClickButton(ID_PROPERTIES);
        // The list has to be filled again after the sheet closes: the old name is gone and the
        // selection is on the renamed set.
        EXPECT_EQ(Sets(d).FindStringExact(-1, u"Alpha"), LB_ERR);
        EXPECT_EQ(Sets(d).GetText(Sets(d).GetCurSel()), u"Renamed");
        d.ClickButton(IDCANCEL);
    });
}

// Properties that make the set a group replace the set's object, with the real sheet: the
// dialog lists the set, still by its name, and the group's members at once (it used to read the
// freed set), and the windows name the set as before.
class PropertiesMakeAGroup : public SelPrefDlgTest {
protected:
    // Runs the dialog, presses the given button on the sheet's page 3 and accepts the question,
    // then checks what the dialog listed. The class id tells which kind of group the set must have
    // become.
    void MakeGroup(int button, const char16_t* question, std::uint16_t classId) {
        a().group = true;
        frame().OpenWindow(108);
        std::vector<std::u16string> sets, members;
        user.RunDialog(IDD_SELECT_PREFSETS,
                       [&](CDialog& d) {
                           // The sheet and its questions run inside this click. When it returns
                           // the set's object has been replaced, so the two loops read the lists
                           // as the dialog refreshed them.
                           d.ClickButton(ID_PROPERTIES);
                           for (int i = 0; i < Sets(d).GetCount(); ++i)
                               sets.push_back(Sets(d).GetText(i));
                           auto& list = *d.GetDlgItemAs<CListBox>(IDC_PREFSETS_MEMBERS);
                           for (int i = 0; i < list.GetCount(); ++i)
                               members.push_back(list.GetText(i));
                           d.ClickButton(IDOK);
                       })
            .RunSheet(u"Preference Set Properties",
                      [&](CPropertySheet& s) {
                          s.SetActivePage(3);
                          s.GetActivePage()->ClickButton(button);
                          s.PressButton(PSBTN_OK);
                      })
            .ExpectMessageBox(question, IDYES);
        // Only the anonymous kind asks for a number as well, answered here with 4. It is queued
        // last because it appears after the question has been accepted.
        if (classId == cid::anongroup)
            user.RunDialog(IDD_INPUT, [](CDialog& d) {
                d.GetDlgItem(IDC_INPUT_EDIT)->SetWindowText(u"4");
                d.ClickButton(IDOK);
            });
        SelPrefDlg dialog(&frame());
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(user.Done());
        EXPECT_EQ(sets, std::vector<std::u16string>{u"Alpha"});
        // The members are the same two for both kinds of group, in this order.
        EXPECT_EQ(members, (std::vector<std::u16string>{u"Consensus", u"Average"}));
        // The set is fetched again by its index, because a pointer taken before the dialog ran
        // would refer to the replaced object.
        ASSERT_EQ(a().tset(0)->isA(), classId);
        EXPECT_EQ(std::u16string(a().tset(0)->name()), u"Alpha") << "the set keeps its name";
    }
};

TEST_F(PropertiesMakeAGroup, Named) {
    MakeGroup(IDC_PREFSET_NAMED, u"Make Alpha a named group preference set?", cid::namedgroup);
}

TEST_F(PropertiesMakeAGroup, Anonymous) {
    MakeGroup(IDC_PREFSET_ANONYMOUS, u"Make Alpha an anonymous group preference set?",
              cid::anongroup);
}

TEST_F(SelPrefDlgTest, TheMainFrameCommandOpensTheDialog) {
    user.RunDialog(IDD_SELECT_PREFSETS, [](CDialog& d) { d.ClickButton(IDCANCEL); });
    // SendMessage returns only after the command has been handled, and with it the modal dialog,
    // so the script must be queued before and can be checked directly after.
    frame().SendMessage(WM_COMMAND, ID_SELECT_PREFSETS);
    EXPECT_TRUE(user.Done());
}

} // namespace
