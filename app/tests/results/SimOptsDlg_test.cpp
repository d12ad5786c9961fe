// The simulation parameters dialog and the simulation graph's options dialog.
#include "app/results/SimOptsDlg.h"

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "UncertaintyFixture.h"
#include "app/resources/ResourceIds.h"
#include "app/resources/UncertaintyDialogIds.h"
#include "app/results/AltUncDlg.h"
#include "base/text.h"
#include "model/core/goal.h"
#include "platform/core/CListBox.h"

namespace {

using shelltest::kDataError;


// The constructor runs Start() before each test body, so the tests can use the frame, the analysis
// and the document at once. Each dialog script is handed to user before the dialog opens, because
// DoModal returns only after the script has closed it.
class SimOptsDlgTest : public shelltest::ShellTest {
protected:
    SimOptsDlgTest() { Start(); }
};

// Typed trials and seeds are held to their ranges; text that is not a number keeps the value.
TEST_F(SimOptsDlgTest, NumbersAreHeldToTheirRanges) {
    struct Case {
        const char16_t* trials;
        const char16_t* seed;
        int storedTrials, storedSeed;
        int messages;
    };
    // A fraction is cut, not rounded: 250.7 gives 250. Text with trailing letters is refused
    // whole, so 12x keeps 10000 instead of giving 12. In the last row the one message belongs to
    // the empty trials, since seed 0 is in range and is stored.
    for (Case c : {Case{u"6000", u"-5", 5000, 0, 0}, Case{u"1", u"40000", 2, 32000, 0},
                   Case{u"250.7", u"12", 250, 12, 0}, Case{u"many", u"12x", 100, 10000, 2},
                   Case{u"", u"0", 100, 0, 1}}) { // nothing typed keeps the old trials
        // The dialog writes into the shared analysis, so both values are put back on each pass;
        // the rows with refused text expect exactly these as the old values.
        theAnalysis->simruns = 100;
        theAnalysis->simseed = 10000;
        user.RunDialog(SimOptsDlg::kTemplate, [&](CDialog& d) {
            d.SetDlgItemText(IDC_SIM_TRIALS, c.trials);
            d.SetDlgItemText(IDC_SIM_SEED, c.seed);
            d.ClickButton(IDOK);
        });
        // The messages come up while the script's click on OK is handled, so they must be expected
        // before DoModal. Two bad fields give two messages, and the dialog still ends with IDOK.
        for (int i = 0; i < c.messages; ++i)
            user.ExpectMessageBox(kDataError, IDOK);
        SimOptsDlg dialog(&frame());
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(theAnalysis->simruns, c.storedTrials) << base::toUtf8(c.trials);
        EXPECT_EQ(theAnalysis->simseed, c.storedSeed) << base::toUtf8(c.seed);
        EXPECT_TRUE(user.Done());
    }
}

// OK without a change announces nothing; a change marks the document and rebuilds windows.
TEST_F(SimOptsDlgTest, OnlyAChangeIsAnnounced) {
    user.RunDialog(SimOptsDlg::kTemplate, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_SIM_TRIALS), u"100");
        EXPECT_EQ(d.GetDlgItemText(IDC_SIM_SEED), u"10000");
        d.ClickButton(IDOK);
    });
    frame().SendMessage(WM_COMMAND, ID_SIMULATION_PREFERENCES);
    // Checked between the two runs, so that the mark found after the second can only come from the
    // new trial count.
    EXPECT_FALSE(theCurrentDoc->IsModified());
    user.RunDialog(SimOptsDlg::kTemplate, [](CDialog& d) {
        d.SetDlgItemText(IDC_SIM_TRIALS, u"1000");
        d.ClickButton(IDOK);
    });
    frame().SendMessage(WM_COMMAND, ID_SIMULATION_PREFERENCES);
    EXPECT_TRUE(theCurrentDoc->IsModified());
    EXPECT_EQ(theAnalysis->simruns, 1000);
}

// The graph's bar count: 50 is taken as 40, 0 as 1, text keeps the old count.
TEST_F(SimOptsDlgTest, BarCountsAreHeldToOneToForty) {
    // Counts out of range are corrected without a message. Each pass opens a new dialog that shows
    // 10 again, so an accepted count does not carry over.
    for (auto [typed, bars] : {std::pair{u"50", 40}, {u"0", 1}, {u"-7", 1}, {u"12", 12}}) {
        user.RunDialog(AltUncDlg::kTemplate, [&](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_SIM_GRAPH_BARS), u"10");
            d.SetDlgItemText(IDC_SIM_GRAPH_BARS, typed);
            d.ClickButton(IDOK);
        });
        AltUncDlg dialog(&frame());
        dialog.DoModal();
        EXPECT_EQ(dialog.bars, bars) << base::toUtf8(typed);
    }
    user.RunDialog(AltUncDlg::kTemplate, [](CDialog& d) {
        d.SetDlgItemText(IDC_SIM_GRAPH_BARS, u"lots");
        d.ClickButton(IDOK);
    });
    user.ExpectMessageBox(kDataError, IDOK);
    AltUncDlg dialog(&frame());
    dialog.DoModal();
    EXPECT_EQ(dialog.bars, 10);
}

// A goal allows only utilities; a measure allows levels.
TEST_F(SimOptsDlgTest, LevelsOnlyForAMeasure) {
    resultstest::BuildUncertaintyModel(*theAnalysis);
    user.RunDialog(AltUncDlg::kTemplate, [](CDialog& d) {
        auto* members = d.GetDlgItemAs<CListBox>(IDC_UNC_MEMBERS);
        // The overall goal to start with.
        EXPECT_FALSE(d.GetDlgItem(IDC_UNC_LEVELS)->IsWindowEnabled());
        members->UserSelect(members->FindString(-1, u"Cost"));
        EXPECT_TRUE(d.GetDlgItem(IDC_UNC_LEVELS)->IsWindowEnabled());
        // Levels alone is ticked while Cost is selected, so that the return to the goal in row 0
        // has a choice to undo: Levels must be cleared as well as disabled, and Utilities ticked
        // in its place.
        d.CheckDlgButton(IDC_UNC_UTILITIES, 0);
        d.CheckDlgButton(IDC_UNC_LEVELS, 1);
        members->UserSelect(0);
        EXPECT_FALSE(d.GetDlgItem(IDC_UNC_LEVELS)->IsWindowEnabled());
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_UNC_UTILITIES), 1);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_UNC_LEVELS), 0);
        d.ClickButton(IDOK);
    });
    AltUncDlg dialog(&frame());
    dialog.DoModal();
    EXPECT_TRUE(dialog.showUtilities);
    EXPECT_EQ(dialog.chosenMember, theAnalysis->g(0));
}

} // namespace
