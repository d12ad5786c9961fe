#include "app/shell/DialogRegistry.h"

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "app/resources/ResourceIds.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CListBox.h"

using shelltest::Answer;
using shelltest::StandIn;

namespace {

class DialogRegistryTest : public shelltest::ShellTest {
protected:
    DialogRegistryTest() { Start(); }
    qznanalysis& a() { return *theAnalysis; }
};

TEST_F(DialogRegistryTest, AScopedRegistrationRestoresWhatStoodThere) {
    // The empty functions make both ids count as unregistered for this test, whatever stood there
    // before.
    ScopedDialog absentAdd(kAddDlg, {}), absentInsert(kInsDlg, {});
    EXPECT_TRUE(IsDialogRegistered(kPrefSetMatrixDlg)) << "the shell's own";
    EXPECT_FALSE(IsDialogRegistered(kAddDlg));
    {
        ScopedDialog outer(kAddDlg, StandIn(Answer(IDOK)));
        {
            ScopedDialog inner(kAddDlg, StandIn(Answer(IDCANCEL)));
            EXPECT_EQ(RunDialog(kAddDlg, {}), IDCANCEL);
        }
        EXPECT_EQ(RunDialog(kAddDlg, {}), IDOK);
    }
    EXPECT_FALSE(IsDialogRegistered(kAddDlg));
    user.ExpectMessageBox(u"The Insert dialog is not available yet.", IDOK);
    EXPECT_EQ(RunDialog(kInsDlg, {}), std::nullopt);
}

// "Add Another Alternative" names the next alternative: its dialog runs again for it.
TEST_F(DialogRegistryTest, TheAlternativeDialogRunsAgainForTheNextAlternative) {
    std::vector<namedclass*> shown;
    // The second member of the result names the object to edit next. The first run returns a new
    // alternative, so the dialog runs again; the second returns null, which ends the loop.
    ScopedPropertyDialog dialog(cid::alter, [&](namedclass* o, bool) {
        shown.push_back(o);
        if (shown.size() > 1) return PropertyResult{IDOK, nullptr};
        alter* next = makealter(a().numalts(), &a());
        a().addalt(next);
        return PropertyResult{IDOK, next};
    });
    EXPECT_EQ(frame().EditObjectProperties(a().a(0), true), IDOK);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], a().a(1));
}

TEST_F(DialogRegistryTest, GroupSetsShareThePreferenceSetSheetAndOthersHaveNone) {
    user.ExpectMessageBox(u"The Preference Set Properties dialog is not available yet.", IDOK);
    EXPECT_EQ(frame().EditObjectProperties(a().curtrades(), true), IDCANCEL);
    // With no object there is nothing to edit, and the answer is IDCANCEL without a message.
    EXPECT_EQ(frame().EditObjectProperties(nullptr, true), IDCANCEL);
}

TEST_F(DialogRegistryTest, RepresentativesOfMeasuresAndGoals) {
    measure* m = a().m(0);
    EXPECT_EQ(frame().ChooseRepresentative(m, nullptr), m);
    goal* empty = makegoal(a().numgoals(), &a(), a().g(0));
    a().addgoal(empty);
    EXPECT_EQ(frame().ChooseRepresentative(empty, nullptr), empty) << "without asking";
    // An alternative is neither measure nor goal, so the current choice m comes back.
    EXPECT_EQ(frame().ChooseRepresentative(a().a(0), m), m);

    m->setname(u"Price");
    user.RunDialog(IDD_GETNAME,
                   [](CDialog& d) {
                       auto* list = d.GetDlgItemAs<CListBox>(IDC_PICK_LIST);
                       EXPECT_EQ(d.GetWindowText(), u"Select representative for OVERALL");
                       list->SetCurSel(list->FindStringExact(-1, u"Price Measure"));
                       d.ClickButton(IDOK);
                   })
        .RunDialog(IDD_GETNAME, [](CDialog& d) { d.ClickButton(IDCANCEL); });
    // OVERALL holds a measure, so the user is asked: OK gives the selected measure, Cancel gives
    // null.
    EXPECT_EQ(frame().ChooseRepresentative(a().g(0), nullptr), m);
    EXPECT_EQ(frame().ChooseRepresentative(a().g(0), nullptr), nullptr);
}

} // namespace
