// The utility calculator on a measure whose SUF runs straight from 0 (utility 0) to 10
// (utility 1), shown on a 0 to 100 utility scale.
#include <gtest/gtest.h>

#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CSplashWnd.h"
#include "app/shell/ShellGlobals.h"
#include "app/tests/assess/ReviewHarness.h"
#include "app/tests/shell/ShellTestSupport.h"
#include "model/core/measure.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CComboBox.h"
#include "platform/core/MessageQueue.h"
#include "platform/tests/TestSupport.h"

namespace {

class Calculator : public assesstest::ReviewHarness {
protected:
    void SetUp() override {
        Start();
        theAnalysis->uscalelow = 0;
        theAnalysis->uscalehigh = 100;
        theAnalysis->udecimals = 1;
        levels = theAnalysis->m(0);
        levels->rangelow = 0;
        levels->rangehigh = 10;
        theAnalysis->curtrades()->sufs.s(levels->index)->initsuf();
        other = shelltest::AddMeasure(*theAnalysis, u"Other");
        theAnalysis->setcurmeas(levels->index);
        // The start-up picture would take the first key.
        if (CSplashWnd* splash = CSplashWnd::Current()) splash->HideSplashScreen();
    }
    static std::u16string Text(CDialog& d, int id) { return d.GetDlgItemText(id); }
    static void Key(CDialog& d, int id, int key) {
        d.GetDlgItem(id)->SendMessage(WM_KEYDOWN, static_cast<WPARAM>(key), 0);
    }
    measure* levels = nullptr;
    measure* other = nullptr;
};

TEST_F(Calculator, LevelsAndUtilitiesBothWays) {
    user.RunDialog(IDD_COMPUTE_UTILITIES, [](CDialog& d) {
        EXPECT_EQ(Text(d, IDC_CALC_LEVEL), u"10"); // the most preferred level
        EXPECT_EQ(Text(d, IDC_CALC_UTILITY), u"100");
        platform::testing::TypeOver(*d.GetDlgItem(IDC_CALC_LEVEL), u"7.5");
        Key(d, IDC_CALC_LEVEL, VK_RETURN);
        EXPECT_EQ(Text(d, IDC_CALC_UTILITY), u" 75.0"); // the scale's decimals
        platform::testing::TypeOver(*d.GetDlgItem(IDC_CALC_UTILITY), u"25");
        d.ClickButton(IDC_CALC_UPDATE_UTILITY);
        EXPECT_EQ(Text(d, IDC_CALC_LEVEL), u"2.5");
        // Keys ignore what is not wholly a number; the button refuses it with a message.
        platform::testing::TypeOver(*d.GetDlgItem(IDC_CALC_LEVEL), u"7,5");
        Key(d, IDC_CALC_LEVEL, VK_RETURN);
        platform::testing::TypeOver(*d.GetDlgItem(IDC_CALC_LEVEL), u"inf");
        Key(d, IDC_CALC_LEVEL, VK_DOWN);
        d.ClickButton(IDC_CALC_UPDATE_LEVEL);
        EXPECT_EQ(Text(d, IDC_CALC_UTILITY), u"25");
        // Escape and the close box (the cancel command) press Update Level: the calculator
        // computes and stays open; Done closes it.
        d.SetDlgItemText(IDC_CALC_LEVEL, u"5");
        platform::SendKeyDown(*d.GetDlgItem(IDC_CALC_LEVEL), VK_ESCAPE);
        EXPECT_EQ(Text(d, IDC_CALC_UTILITY), u" 50.0");
        d.SetDlgItemText(IDC_CALC_LEVEL, u"2");
        d.SendMessage(WM_COMMAND, IDCANCEL, 0);
        EXPECT_EQ(Text(d, IDC_CALC_UTILITY), u" 20.0");
        EXPECT_FALSE(d.IsEnded());
        d.ClickButton(IDOK);
    });
    user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
    RunOpener(ID_COMPUTE_UTILITIES);
    EXPECT_TRUE(user.Done());
}

TEST_F(Calculator, ChoosingAMeasureMakesItCurrent) {
    user.RunDialog(IDD_COMPUTE_UTILITIES, [this](CDialog& d) {
        auto* list = d.GetDlgItemAs<CComboBox>(IDC_CALC_MEASURE);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetCount(), theAnalysis->nummeas());
        list->UserSelect(other->index);
        EXPECT_EQ(Text(d, IDC_CALC_LEVEL), u"1");
        d.ClickButton(IDOK);
    });
    RunOpener(ID_COMPUTE_UTILITIES);
    EXPECT_EQ(theAnalysis->curmeas(), other);
}

} // namespace
