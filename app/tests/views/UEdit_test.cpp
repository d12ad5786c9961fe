// The utility calculator's two boxes: Enter, Up and Down turn a level into its utility and a
// utility into its level; Up and Down then go to the other box; a text that is not a number
// does nothing.
#include "app/views/UEdit.h"

#include <gtest/gtest.h>

#include "app/resources/AssessDialogIds.h"
#include "app/shell/CSplashWnd.h"
#include "app/tests/views/ViewHarness.h"
#include "model/core/measure.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/MessageQueue.h"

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
        box.SetWindowText(std::u16string(text));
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

} // namespace
