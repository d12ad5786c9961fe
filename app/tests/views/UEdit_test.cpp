// The utility calculator's two boxes: Enter, Up and Down turn a level into its utility and a
// utility into its level; Up and Down then go to the other box; a text that is not a number
// does nothing, and a box the user did not type into converts nothing.
#include "app/views/UEdit.h"

#include <gtest/gtest.h>

#include "app/resources/AssessDialogIds.h"
#include "app/shell/CSplashWnd.h"
#include "app/tests/views/ViewHarness.h"
#include "model/core/measure.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/MessageQueue.h"
#include "platform/tests/TestSupport.h"

namespace {

class Calculator : public CWnd, public UtilityCalculator {
public:
    measure* CalculatorMeasure() override { return shown; }
    measure* shown = nullptr;
};

class UtilityBoxes : public shelltest::ShellTest {
protected:
    void SetUp() override {
        Start();
        // The start-up splash takes the first key the program gets.
        if (CSplashWnd* splash = CSplashWnd::Current()) splash->HideSplashScreen();
        m = theAnalysis->m(0);
        m->rangehigh = 100; // 0 to 100, more is better: u = level / 100
        theAnalysis->curtrades()->sufs.s(m->index)->initsuf();
        theAnalysis->uscalelow = 0;
        theAnalysis->uscalehigh = 10;
        theAnalysis->udecimals = 1;
        calculator.shown = m;
        calculator.Create(u"", WS_VISIBLE, CRect(0, 0, 300, 100), nullptr, 0);
        level.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &calculator, IDC_CALC_LEVEL);
        utility.Create(WS_CHILD | WS_VISIBLE, CRect(0, 30, 100, 50), &calculator, IDC_CALC_UTILITY);
    }
    void TearDown() override { calculator.DestroyWindow(); }
    void Press(UEdit& box, std::u16string_view text, int key) {
        box.SetFocus();
        platform::testing::TypeOver(box, text);
        platform::SendKeyDown(box, key);
        platform::PumpMessages();
    }

    measure* m = nullptr;
    Calculator calculator;
    UEdit level, utility;
};

TEST_F(UtilityBoxes, ConvertBothWaysAndMoveWithTheArrows) {
    Press(level, u"25", VK_RETURN);
    EXPECT_EQ(utility.GetWindowText(), u" 2.5");
    EXPECT_EQ(CWnd::GetFocus(), &level) << "Enter stays";
    Press(utility, u"5", VK_UP);
    EXPECT_EQ(level.GetWindowText(), u"50");
    EXPECT_EQ(CWnd::GetFocus(), &level);
    // Not a number: nothing at all.
    Press(level, u"7x", VK_DOWN);
    EXPECT_EQ(utility.GetWindowText(), u"5");
    EXPECT_EQ(CWnd::GetFocus(), &level);
}

TEST_F(UtilityBoxes, ABoxOnlyPassedThroughConvertsNothing) {
    // The utility shows one decimal: converted back, it would be a level of 33.
    Press(level, u"33.3333", VK_DOWN);
    EXPECT_EQ(utility.GetWindowText(), u" 3.3");
    ASSERT_EQ(CWnd::GetFocus(), &utility);
    platform::SendKeyDown(utility, VK_UP);
    platform::PumpMessages();
    EXPECT_EQ(level.GetWindowText(), u"33.3333") << "the typed level stays";
    EXPECT_EQ(CWnd::GetFocus(), &level) << "the key still moves";
    platform::SendKeyDown(level, VK_RETURN);
    EXPECT_EQ(utility.GetWindowText(), u" 3.3") << "Enter in the typed box converts it again";
}

} // namespace
