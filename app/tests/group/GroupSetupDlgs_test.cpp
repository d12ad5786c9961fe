// The set-up dialogs of group input: the method list, the device assignment and a named
// group's respondent names, run by a scripted user through the main frame's commands.
#include "app/group/GroupSetupDlgs.h"

#include <gtest/gtest.h>

#include "app/group/GroupDevices.h"
#include "app/group/grpinput.h"
#include "app/resources/PreferenceDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/ShellGlobals.h"
#include "app/tests/group/GroupTestSupport.h"
#include "app/tests/views/ViewHarness.h"
#include "model/core/alter.h"
#include "model/core/level.h"
#include "model/core/strvect.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/mavgrpinput.h"
#include "platform/core/CListBox.h"
#include "platform/core/CPropertySheet.h"
#include "platform/core/WinConst.h"

namespace {

using grouptest::intsOf;

// Drives the group set-up dialogs from start to finish and checks what they leave in the analysis.
// Each test builds a preference set and a device, queues what the user will do and which message
// boxes will appear, and only then issues the command that opens the dialog, because the script
// has to be waiting when the dialog runs. The tests share the current analysis and document, whose
// flags they clear first where a change of flag is the thing tested. List rows are compared as
// text, including the leading star or space that shows whether a row is assigned.
std::vector<std::u16string> rowsOf(CDialog& d, int id) {
    std::vector<std::u16string> out;
    CListBox* list = d.GetDlgItemAs<CListBox>(id);
    for (int i = 0; i < list->GetCount(); ++i) out.push_back(list->GetText(i));
    return out;
}

class GroupSetup : public viewtest::ViewHarness {
protected:
    void SetUp() override { Start(); }

    // The analysis owns its device record: the old one is deleted here and the new one belongs to
    // the analysis from then on, so a test must not delete it.
    void UseDevice(mavgrpinput* device) {
        delete theAnalysis->grpsettings;
        theAnalysis->grpsettings = device;
    }
    // A set just added is the last one, so its index is the count minus one; the add must
    // therefore come before the selection. The pointer keeps its own type so that tests can go on
    // filling in the set.
    template <class T> T* MakeCurrent(T* g) {
        theAnalysis->addtradeset(g);
        theAnalysis->setcurtset(theAnalysis->numtradesets() - 1);
        return g;
    }
    namedgroup* Named(std::initializer_list<const char16_t*> names) {
        auto* g = new namedgroup(theAnalysis->numtradesets(), theAnalysis);
        // The names follow two entries the group already has, Consensus and Average, so respondent
        // r is at index r + 2 of respnames.
        for (const char16_t* n : names) g->respnames.add(n);
        return MakeCurrent(g);
    }
};

TEST_F(GroupSetup, MethodListReplacesTheDeviceOnlyWhenConfirmed) {
    Named({u"P"});
    UseDevice(new mavgrpinput);
    user.RunDialog(IDD_GROUP_INPUT_METHOD, [](CDialog& d) {
        auto* list = d.GetDlgItemAs<CListBox>(141);
        // A bare record shows as row 3, the row whose device is direct entry.
        EXPECT_EQ(list->GetCurSel(), 3);
        list->UserSelect(3); // the current row asks nothing
        // Two boxes are expected for three selections: the change to row 0 is declined and the
        // change to row 1 accepted.
        list->UserSelect(0);
        list->UserSelect(1);
        d.ClickButton(IDCANCEL);
    })
        .ExpectMessageBox(u"Replace current Input Method?", IDNO)
        .ExpectMessageBox(u"Replace current Input Method?", IDYES);
    ASSERT_TRUE(Command(ID_GROUP_INPUT_METHOD));
    // Cancel undoes nothing: the bare record became direct entry, then the keypad receiver.
    EXPECT_EQ(theAnalysis->grpsettings->isA(), grpid::replyps);
}

// The analysis file keeps the method: choosing another marks the analysis changed, so that
// Exit asks to save it; declining the change leaves it unchanged.
TEST_F(GroupSetup, AnotherMethodMarksTheAnalysisChangedAndTravelsWithTheFile) {
    Named({u"P"});
    UseDevice(MakeMethodDevice(3));
    theCurrentDoc->SetModifiedFlag(false);
    // Declining has to come first. It leaves row 3 in force and the document unmodified, so the
    // second round starts from the same state; after an accepted change the flag would already be
    // set.
    for (int answer : {IDNO, IDYES}) {
        user.RunDialog(IDD_GROUP_INPUT_METHOD,
                       [](CDialog& d) {
                           d.GetDlgItemAs<CListBox>(141)->UserSelect(0);
                           d.ClickButton(IDOK);
                       })
            .ExpectMessageBox(u"Replace current Input Method?", answer);
        ASSERT_TRUE(Command(ID_GROUP_INPUT_METHOD));
        EXPECT_EQ(theCurrentDoc->IsModified(), answer == IDYES);
    }
    EXPECT_EQ(theAnalysis->grpsettings->isA(), grpid::fleetwood);
    const std::u16string file = scratch.file("method.qzn");
    ASSERT_TRUE(theAnalysis->saveqz(file.c_str()));
    qznanalysis reread;
    // The second analysis is initialised before reading, and it shares nothing with the first, so
    // the method found in it can only have come from the file.
    reread.initqz(true);
    ASSERT_TRUE(reread.readqz(file.c_str()));
    ASSERT_NE(reread.grpsettings, nullptr);
    // The record read back becomes the same method's device, as the document makes it.
    std::unique_ptr<mavgrpinput> device(MakeGroupDevice(*reread.grpsettings));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->isA(), grpid::fleetwood);
}

TEST_F(GroupSetup, AssignmentShowsAndWritesTheDeviceList) {
    auto* anon = MakeCurrent(new anongroup(theAnalysis->numtradesets(), 3, theAnalysis));
    mavgrpinput* box = MakeMethodDevice(0);
    box->members = 3;
    UseDevice(box);
    anon->devmap.Flush();
    // The map is indexed by device and holds a zero-based respondent, or -1 for nobody. Here box 1
    // is free, box 2 belongs to member 1 and box 3 to member 3, which gives the stars expected
    // below.
    for (int r : {-1, 0, 2, 1}) anon->devmap.add(r); // the fourth device is past the count
    user.RunDialog(IDD_ASSIGN_DEVICES, [](CDialog& d) {
        EXPECT_EQ(rowsOf(d, 1011),
                  (std::vector<std::u16string>{u"*member 1", u" member 2", u"*member 3"}));
        EXPECT_EQ(rowsOf(d, 1012), (std::vector<std::u16string>{u" No Device Assigned",
                                                                 u" Box 1", u"*Box 2", u"*Box 3"}));
        d.ClickButton(IDOK);
    });
    ASSERT_TRUE(Command(ID_ASSIGN_DEVICES));
    // Confirming without a change still writes the map back, cut to the device's three members, so
    // the fourth entry is gone.
    EXPECT_EQ(intsOf(anon->devmap), (std::vector<int>{-1, 0, 2}));

    // Respondent 0's device 2 goes to respondent 1.
    user.RunDialog(IDD_ASSIGN_DEVICES, [](CDialog& d) {
        d.GetDlgItemAs<CListBox>(1011)->UserSelect(1);
        // Row 0 means no device, so row 2 is box 2, which is entry 1 of the map. That entry
        // changes from 0 to 1, and member 1 is left with no device.
        d.GetDlgItemAs<CListBox>(1012)->UserSelect(2);
        d.ClickButton(IDOK);
    });
    ASSERT_TRUE(Command(ID_ASSIGN_DEVICES));
    EXPECT_EQ(intsOf(anon->devmap), (std::vector<int>{-1, 1, 2}));

    user.RunDialog(IDD_ASSIGN_DEVICES, [](CDialog& d) {
        // Button 104 frees every device; the map keeps its three entries, all -1.
        d.ClickButton(104);
        d.ClickButton(IDOK);
    });
    ASSERT_TRUE(Command(ID_ASSIGN_DEVICES));
    EXPECT_EQ(intsOf(anon->devmap), (std::vector<int>{-1, -1, -1}));
}

TEST_F(GroupSetup, DirectEntryNeedsNoAssignment) {
    Named({u"P"});
    UseDevice(MakeMethodDevice(3));
    user.ExpectMessageBox(u"No assignment needed for direct entry", IDOK);
    ASSERT_TRUE(Command(ID_ASSIGN_DEVICES));
}

TEST_F(GroupSetup, RemovedNamesTakeTheirSlotsAndDevicesAlong) {
    namedgroup* g = Named({u"P", u"Q", u"S"});
    g->devmap.Flush();
    for (int r : {1, 2, 0, -1}) g->devmap.add(r); // Q on device 1, S on device 2, P on 3
    // A second set with its own map shows that removing a respondent renumbers the other sets of
    // the analysis too.
    auto* other = MakeCurrent(new anongroup(theAnalysis->numtradesets(), 3, theAnalysis));
    other->devmap.Flush();
    for (int r : {2, 1}) other->devmap.add(r);
    // The anonymous group was added last, so the named group is one before it and becomes current
    // again.
    theAnalysis->setcurtset(theAnalysis->numtradesets() - 2);
    level* l = theAnalysis->a(0)->getlevel(theAnalysis->m(0));
    grpnum* answers = makegrpnum(0, 0, theAnalysis);
    for (int r = 0; r < 3; ++r) {
        // Answers use the same offset of two as the names: P has 10 in slot 2, Q has 11 in slot 3
        // and S has 12 in slot 4.
        answers->set(10.0 + r, r + 2);
        answers->setass(true, r + 2);
    }
    l->setlev(answers);

    user.RunDialog(IDD_GROUP_NAMES, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(1015), u"P\r\nQ\r\nS");
        // The typed text holds a blank line and R twice. The blank is dropped, R is taken once,
        // and the kept names stay in their old order ahead of the new one, whatever order was
        // typed.
        d.SetDlgItemText(1015, u"R\r\n\r\nP\r\nS\r\nR");
        d.ClickButton(IDOK);
    });
    DialogRequest request;
    request.subject = g;
    request.mode = 1;
    // Cleared first, so that finding it set afterwards proves the dialog did it.
    theAnalysis->wtsstale = false;
    ASSERT_EQ(RunDialog(IDD_GROUP_NAMES, request), IDOK);
    EXPECT_TRUE(theAnalysis->wtsstale) << "consensus and averages follow the respondents left";
    std::vector<std::u16string> names;
    for (int i = 0; i < g->respnames.GetItemsInContainer(); ++i) names.push_back(g->respnames.str(i));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Consensus", u"Average", u"P", u"S", u"R"}));
    // Q (respondent 1) left: its device answers for nobody, S moves down to respondent 1.
    EXPECT_EQ(intsOf(g->devmap), (std::vector<int>{-1, 1, 0, -1}));
    // The same renumbering applied to {2, 1}: respondent 2 becomes 1, and the device of removed
    // respondent 1 becomes -1.
    EXPECT_EQ(intsOf(other->devmap), (std::vector<int>{1, -1}));
    EXPECT_EQ(answers->getsize(), 4);
    // Q's slot was taken out of this same object, so S's 12 moved from slot 4 to slot 3. Four
    // slots remain: the two leading ones, P and S.
    EXPECT_EQ(answers->getv(3), 12);
}

TEST_F(GroupSetup, TheSheetsGroupPageEditsTheNamesAtOnceAndMarksTheAnalysis) {
    namedgroup* g = Named({u"P", u"Q", u"S"});
    ASSERT_NE(theCurrentDoc, nullptr);
    theCurrentDoc->SetModifiedFlag(false);
    user.RunSheet(u"Preference Set Properties", [](CPropertySheet& s) {
        // The group page has to be made active first, since GetActivePage returns whichever page
        // is showing.
        s.SetActivePage(3);
        CPropertyPage* page = s.GetActivePage();
        ASSERT_TRUE(page->GetDlgItem(IDC_PREFSET_DEFINE_GROUP)->IsWindowEnabled());
        page->ClickButton(IDC_PREFSET_DEFINE_GROUP);
        // The names stay changed when the sheet itself is cancelled.
        s.PressButton(PSBTN_CANCEL);
    });
    // This dialog is opened by the button clicked inside the sheet's script, so both scripts must
    // be queued before EditObjectProperties starts the sheet.
    user.RunDialog(IDD_GROUP_NAMES, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(1015), u"P\r\nQ\r\nS");
        EXPECT_TRUE(d.GetDlgItem(1015)->IsWindowEnabled());
        d.SetDlgItemText(1015, u"P\r\nS\r\nT");
        d.ClickButton(IDOK);
    });
    frame().EditObjectProperties(g, true);
    std::vector<std::u16string> names;
    for (int i = 0; i < g->respnames.GetItemsInContainer(); ++i)
        names.push_back(g->respnames.str(i));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Consensus", u"Average", u"P", u"S", u"T"}));
    EXPECT_TRUE(theCurrentDoc->IsModified());
}

TEST_F(GroupSetup, NamesDialogAsksForASetThatIsNoNamedGroupOpensNothing) {
    Named({u"P"});
    auto* anon = MakeCurrent(new anongroup(theAnalysis->numtradesets(), 3, theAnalysis));
    user.ExpectMessageBox(u"The Define Group Names dialog is not available yet.", IDOK);
    DialogRequest request;
    request.subject = anon;
    request.mode = 1;
    // An empty result means no dialog ran at all, which is different from one that ran and was
    // cancelled.
    EXPECT_FALSE(RunDialog(IDD_GROUP_NAMES, request).has_value());
}

} // namespace
