/*
 * Runs the utility options dialog from scripts and checks what it shows, stores or refuses. A
 * script queued with user.RunDialog types into the boxes and presses buttons once DoModal runs, so
 * scripts and expected message boxes are queued before that call. Results are read back from
 * theAnalysis: udecimals, wdecimals, uscalelow and uscalehigh. The modified flag of theCurrentDoc
 * tells whether a run counted as a change.
 */
#include "app/shell/UOptsDlg.h"

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "app/resources/PreferenceDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "base/text.h"
#include "platform/tests/TestSupport.h"

namespace {

class UOptsDlgTest : public shelltest::ShellTest {
protected:
    // The tests use theAnalysis and the frame without setting them up, so Start has to run before
    // any test body.
    UOptsDlgTest() { Start(); }

    // Queues the script before the dialog is built and returns what DoModal gave. Tests that also
    // expect a message box queue their script themselves.
    int Run(std::function<void(CDialog&)> script) {
        user.RunDialog(IDD_UTILITY_OPTIONS, std::move(script));
        UOptsDlg dialog(&frame());
        return dialog.DoModal();
    }

    qznanalysis& a() { return *theAnalysis; }
};

TEST_F(UOptsDlgTest, ShowsTheSettings) {
    a().udecimals = 4;
    a().uscalelow = -0.5;
    a().uscalehigh = 100;
    Run([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_UTILITY_DISPLAY_DECIMALS), u"4");
        EXPECT_EQ(d.GetDlgItemText(IDC_UTILITY_DISPLAY_WORST), u"-0.5");
        EXPECT_EQ(d.GetDlgItemText(IDC_UTILITY_DISPLAY_BEST), u"100");
        d.ClickButton(IDCANCEL);
    });
    // 2 is the value of IDCANCEL. Closing that way must leave the document unmodified.
    EXPECT_EQ(theDialogResult, 2);
    EXPECT_FALSE(theCurrentDoc->IsModified());
}

// Decimals are kept within 0 to 10; the second value is at least 2. Text that is no number,
// or none, keeps the decimals shown before, after the data-entry message.
TEST_F(UOptsDlgTest, DecimalPlacesAreKeptWithinTheirRange) {
    // Here told marks the rows whose text is refused with a message; the others must pass
    // silently.
    struct Case {
        std::u16string typed;
        int decimals, second;
        bool told = false;
    };
    // The second number is the first raised to at least 2: typing 1 gives 1 and 2, typing 9 gives
    // 9 and 9. A fraction is cut off rather than rounded, so 4.9 gives 4.
    for (const Case& c : std::vector<Case>{{u"25", 10, 10},
                                           {u"11", 10, 10},
                                           {u"10", 10, 10},
                                           {u"9", 9, 9},
                                           {u"5", 5, 5},
                                           {u"1", 1, 2},
                                           {u"0", 0, 2},
                                           {u"-3", 0, 2},
                                           {u"abc", 6, 6, true},
                                           {u"", 6, 6, true},
                                           {u"4.9", 4, 4}}) {
        // Set again for each row, so that a refused text falls back to 6 and not to the result of
        // the row before.
        a().udecimals = 6;
        user.RunDialog(IDD_UTILITY_OPTIONS, [&](CDialog& d) {
            platform::testing::TypeOver(*d.GetDlgItem(IDC_UTILITY_DISPLAY_DECIMALS), c.typed);
            d.ClickButton(IDOK);
        });
        if (c.told) user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
        UOptsDlg dialog(&frame());
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(a().udecimals, c.decimals) << base::toUtf8(c.typed);
        EXPECT_EQ(a().wdecimals, c.second) << base::toUtf8(c.typed);
        EXPECT_TRUE(user.Done());
    }
    EXPECT_TRUE(theCurrentDoc->IsModified());
}

TEST_F(UOptsDlgTest, OkStoresTheEndsOfTheScale) {
    Run([](CDialog& d) {
        // The leading blank is accepted, and the exponent form 1e2 below is stored as 100.
        platform::testing::TypeOver(*d.GetDlgItem(IDC_UTILITY_DISPLAY_WORST), u" -10");
        platform::testing::TypeOver(*d.GetDlgItem(IDC_UTILITY_DISPLAY_BEST), u"1e2");
        d.ClickButton(IDOK);
    });
    EXPECT_EQ(a().uscalelow, -10);
    EXPECT_EQ(a().uscalehigh, 100);
}

// A number with trailing characters keeps the old value, with the parser's message.
TEST_F(UOptsDlgTest, ABadNumberKeepsTheOldEnd) {
    a().uscalehigh = 1;
    user.RunDialog(
            IDD_UTILITY_OPTIONS,
            [](CDialog& d) {
                // One bad box does not discard the others: 0.25 is stored although the other end
                // is refused and stays 1. The dialog still ends with IDOK.
                platform::testing::TypeOver(*d.GetDlgItem(IDC_UTILITY_DISPLAY_WORST), u"0.25");
                platform::testing::TypeOver(*d.GetDlgItem(IDC_UTILITY_DISPLAY_BEST), u"5 points");
                d.ClickButton(IDOK);
            })
        .ExpectMessageBox(u"Data entry error.  Old value kept", IDOK, u"Error");
    UOptsDlg dialog(&frame());
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(a().uscalelow, 0.25);
    EXPECT_EQ(a().uscalehigh, 1);
}

// Equal ends would divide by zero wherever utilities are shown: refused, the dialog stays.
TEST_F(UOptsDlgTest, EqualBestAndWorstAreRefused) {
    a().udecimals = 3;
    a().uscalelow = 0;
    a().uscalehigh = 1;
    user.RunDialog(
            IDD_UTILITY_OPTIONS,
            [&](CDialog& d) {
                platform::testing::TypeOver(*d.GetDlgItem(IDC_UTILITY_DISPLAY_DECIMALS), u"5");
                platform::testing::TypeOver(*d.GetDlgItem(IDC_UTILITY_DISPLAY_WORST), u"0.5");
                platform::testing::TypeOver(*d.GetDlgItem(IDC_UTILITY_DISPLAY_BEST), u"0.5");
                // The ends are compared before anything is stored. Even the valid 5 for the
                // decimals must not reach the analysis yet, which the checks below confirm from
                // inside the open dialog.
                d.ClickButton(IDOK);
                EXPECT_FALSE(d.IsEnded());
                EXPECT_EQ(a().udecimals, 3);
                EXPECT_EQ(a().uscalelow, 0);
                EXPECT_EQ(a().uscalehigh, 1);
                EXPECT_FALSE(theCurrentDoc->IsModified());
                // With 0.5 and 2 the ends differ, so the second OK stores all three boxes,
                // including the decimals typed before the refusal.
                platform::testing::TypeOver(*d.GetDlgItem(IDC_UTILITY_DISPLAY_BEST), u"2");
                d.ClickButton(IDOK);
            })
        .ExpectMessageBox(u"The best and the worst utility must be two different numbers.", IDOK,
                          u"Error");
    UOptsDlg dialog(&frame());
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(a().udecimals, 5);
    EXPECT_EQ(a().uscalelow, 0.5);
    EXPECT_EQ(a().uscalehigh, 2);
}

// Ends whose distance is too large for a number divide no better.
TEST_F(UOptsDlgTest, AScaleTooWideIsRefused) {
    user.RunDialog(
            IDD_UTILITY_OPTIONS,
            [](CDialog& d) {
                // Each end is a valid double, but 1.7e308 - (-1.7e308) = 3.4e308 lies above the
                // largest double, about 1.8e308, and becomes infinite.
                platform::testing::TypeOver(*d.GetDlgItem(IDC_UTILITY_DISPLAY_WORST), u"-1.7e308");
                platform::testing::TypeOver(*d.GetDlgItem(IDC_UTILITY_DISPLAY_BEST), u"1.7e308");
                d.ClickButton(IDOK);
                // The refused OK leaves the dialog open, so the script has to close it for DoModal
                // to return.
                d.ClickButton(IDCANCEL);
            })
        .ExpectMessageBox(u"The best and the worst utility must be two different numbers.", IDOK);
    UOptsDlg dialog(&frame());
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The test never sets the scale, so 0 and 1 are the values the analysis started with.
    EXPECT_EQ(a().uscalelow, 0);
    EXPECT_EQ(a().uscalehigh, 1);
}

} // namespace
