// The units dialog: a linear conversion of everything in the measure's units, and the
// refusals that leave the dialog open with nothing changed.
#include "app/editing/ChgUnitsDlg.h"

#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "app/resources/PropertyDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/DialogRegistry.h"
#include "model/prefs/suf.h"

namespace {

using shelltest::AddAlternative;
using shelltest::AddMeasure;

// Fixture with one measure in Celsius, from 0 to 100 with an upper cutoff at 40, and two
// alternatives at 25 and 35, below that cutoff. Tests queue the dialog script and its message
// boxes and then call Run, where they are played.
class ChgUnitsTest : public editingtest::EditingTest {
protected:
    ChgUnitsTest() {
        temp = AddMeasure(a(), u"Temperature");
        temp->rangelow = 0;
        temp->rangehigh = 100;
        temp->units = u"C";
        temp->uppercut = 40;
        // The utility function is initialised after the range and the cutoff are set, so that
        // anything it takes from the measure is already there.
        a().curtrades()->sufs.s(temp->index)->initsuf();
        spring = AddAlternative(a(), u"Spring");
        summer = AddAlternative(a(), u"Summer");
        spring->setlev(temp, 25);
        summer->setlev(temp, 35);
        // Building the model may announce changes. They are dropped so that Hints holds only what
        // the dialog sends.
        if (view) view->updates.clear();
    }
    // Opens the dialog through the registry with the measure as its subject. An empty result
    // equals neither IDOK nor IDCANCEL, so a dialog that did not run fails the comparison.
    std::optional<int> Run() {
        DialogRequest r;
        r.subject = temp;
        return RunDialog(kChgUnitsDlg, r);
    }
    double Utility(alter* x) { return temp->ualt(x, a().curtrades()); }
    measure* temp = nullptr;
    alter* spring = nullptr;
    alter* summer = nullptr;
};

TEST_F(ChgUnitsTest, CelsiusToFahrenheitKeepsEveryUtility) {
    // The utilities are taken before the conversion. The function has to be rescaled together with
    // the levels, or the same temperature would be valued differently afterwards.
    double u0 = Utility(spring), u1 = Utility(summer);
    user.RunDialog(IDD_CHANGE_UNITS, [](CDialog& d) {
        EXPECT_EQ(Text(d, IDC_UNITS_MULTIPLIER), u"1.0");
        Type(d, IDC_UNITS_NEW, u"F");
        Type(d, IDC_UNITS_MULTIPLIER, u"1.8");
        Type(d, IDC_UNITS_ADDEND, u"32");
        d.ClickButton(IDOK);
    });
    user.ExpectMessageBox(u"Are you sure you want to change units?", IDYES);
    EXPECT_EQ(Run(), IDOK);
    // New value = old value * 1.8 + 32: the range 0 to 100 becomes 32 to 212, Spring's 25 becomes
    // 77 and the cutoff 40 becomes 104.
    EXPECT_DOUBLE_EQ(temp->rangelow, 32);
    EXPECT_DOUBLE_EQ(temp->rangehigh, 212);
    EXPECT_DOUBLE_EQ(spring->getlev(temp), 77);
    EXPECT_DOUBLE_EQ(temp->uppercut, 104);
    EXPECT_EQ(temp->units, u"F");
    EXPECT_NEAR(Utility(spring), u0, 1e-9);
    EXPECT_NEAR(Utility(summer), u1, 1e-9);
    EXPECT_EQ(Hints(), (std::vector<LPARAM>{16}));
}

TEST_F(ChgUnitsTest, ANegativeMultiplierTurnsTheScaleOver) {
    // A cutoff of -1e99 below, or 1e99 above, means that there is none.
    temp->lowercut = -1e99; // only an upper cutoff
    user.RunDialog(IDD_CHANGE_UNITS, [](CDialog& d) {
        Type(d, IDC_UNITS_MULTIPLIER, u"-1");
        d.ClickButton(IDOK);
    });
    user.ExpectMessageBox(u"Are you sure you want to change units?", IDYES);
    Run();
    // Times -1 the ends of the range trade places: 0 to 100 becomes -100 to 0. The upper cutoff 40
    // turns into a lower one at -40, the upper side is left without a cutoff, and more is no
    // longer better.
    EXPECT_FALSE(temp->morebetter);
    EXPECT_DOUBLE_EQ(temp->rangelow, -100);
    EXPECT_DOUBLE_EQ(temp->rangehigh, 0);
    EXPECT_EQ(temp->uppercut, 1e99);
    EXPECT_DOUBLE_EQ(temp->lowercut, -40);
}

// Each refusal keeps the dialog open and changes nothing; the user then cancels.
TEST_F(ChgUnitsTest, BadNumbersAreRefusedWithTheDialogOpen) {
    struct Case {
        std::u16string multiplier, addend, message;
    } cases[] = {
        {u"0", u"0", u"Can't have a zero multiplier"},
        {u"abc", u"0", u"Data entry error.  Old value kept"},
        {u"2", u"x", u"Data entry error.  Old value kept"},
        {u"1e300", u"0", u"These units would give numbers too large to hold. Nothing was changed."},
    };
    // With this range the multiplier 1e300 would give 1e310, beyond the largest double of about
    // 1.8e308. The other three cases fail on what was typed.
    temp->rangehigh = 1e10;
    for (const Case& c : cases) {
        user.RunDialog(IDD_CHANGE_UNITS, [&](CDialog& d) {
            Type(d, IDC_UNITS_NEW, u"K");
            Type(d, IDC_UNITS_MULTIPLIER, c.multiplier);
            Type(d, IDC_UNITS_ADDEND, c.addend);
            d.ClickButton(IDOK);
            // The message box is answered inside ClickButton, so the dialog can be checked right
            // after it. The Cancel that follows is needed for Run to return.
            EXPECT_FALSE(d.IsEnded());
            d.ClickButton(IDCANCEL);
        });
        user.ExpectMessageBox(c.message, IDOK);
        EXPECT_EQ(Run(), IDCANCEL);
        EXPECT_EQ(temp->units, u"C");
        EXPECT_DOUBLE_EQ(temp->rangehigh, 1e10);
    }
    // A declined question ends with Cancel too.
    user.RunDialog(IDD_CHANGE_UNITS, [](CDialog& d) { d.ClickButton(IDOK); });
    user.ExpectMessageBox(u"Are you sure you want to change units?", IDNO);
    EXPECT_EQ(Run(), IDCANCEL);
    // Neither the four refusals nor the declined question announced anything to the other windows.
    EXPECT_TRUE(Hints().empty());
}

} // namespace
