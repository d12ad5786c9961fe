/*
 * Plays scripted user actions on the name options dialog and compares its controls and the
 * analysis with what should come of them. Run queues a script and then opens the dialog modally,
 * so what the script types and clicks has been dealt with by the time DoModal returns. The tests
 * put their starting values into the shared theAnalysis beforehand, since the dialog's constructor
 * is given no analysis. Showing the values, storing them on OK and a reference style without a
 * radio button are covered in turn.
 */
#include "app/shell/NameOptsDlg.h"

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "app/resources/PreferenceDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "base/text.h"
#include "model/core/goal.h"
#include "model/core/namestyles.h"

namespace {

class NameOptsDlgTest : public shelltest::ShellTest {
protected:
    // The added goal gives the units check something beyond the overall goal g(0) to look at.
    NameOptsDlgTest() {
        Start();
        a().addgoal(makegoal(a().numgoals(), &a(), a().g(0)));
    }

    int Run(std::function<void(CDialog&)> script) {
        // The script has to be queued before DoModal, which does not return until the script has
        // clicked OK or Cancel.
        user.RunDialog(IDD_NAME_OPTIONS, std::move(script));
        NameOptsDlg dialog(&frame());
        return dialog.DoModal();
    }

    qznanalysis& a() { return *theAnalysis; }
};

TEST_F(NameOptsDlgTest, ShowsEverySetting) {
    a().words[static_cast<int>(vocab::frontier)] = u"Frontier";
    a().title = u"Site choice";
    a().othertext = u"Draft";
    // namedisplay holds the control ID of a radio button, so the checked button can be compared
    // with it directly.
    a().namedisplay = IDC_NAMES_BY_ID;
    a().footset = false;
    a().foottitle = true;
    a().footother = true;
    Run([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_NAMES_MEASURE), u"Measure");
        EXPECT_EQ(d.GetDlgItemText(IDC_NAMES_IMPORTANCE), u"Importance");
        EXPECT_EQ(d.GetDlgItemText(IDC_NAMES_FRONTIER), u"Frontier");
        EXPECT_EQ(d.GetDlgItemText(IDC_NAMES_FOOT_TITLE_TEXT), u"Site choice");
        EXPECT_EQ(d.GetDlgItemText(IDC_NAMES_FOOT_OTHER_TEXT), u"Draft");
        EXPECT_EQ(d.GetCheckedRadioButton(IDC_NAMES_BY_NAME, IDC_NAMES_BY_ID_AND_NAME),
                  IDC_NAMES_BY_ID);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_NAMES_FOOT_SET), BST_UNCHECKED);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_NAMES_FOOT_TITLE), BST_CHECKED);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_NAMES_FOOT_OTHER), BST_CHECKED);
        d.ClickButton(IDCANCEL);
    });
    EXPECT_FALSE(theCurrentDoc->IsModified());
}

TEST_F(NameOptsDlgTest, OkStoresTheTermsCutTo19Characters) {
    const std::pair<int, vocab> terms[] = {
        {101, vocab::measure},  {102, vocab::goal},       {103, vocab::alternative},
        {104, vocab::prefset},  {105, vocab::utility},    {106, vocab::level},
        {107, vocab::weight},   {115, vocab::importance}, {108, vocab::portfolio},
        {109, vocab::scenario}, {110, vocab::group},      {116, vocab::frontier}};
    int result = Run([&](CDialog& d) {
        for (auto [id, word] : terms)
            d.SetDlgItemText(id, u"Term " + base::u16(std::to_string(id)));
        d.SetDlgItemText(105, u"A utility term longer than nineteen");
        d.SetDlgItemText(1015, std::u16string(300, u't'));
        d.SetDlgItemText(1075, u"Other text");
        d.ClickButton(IDC_NAMES_BY_ID_AND_NAME);
        d.ClickButton(1072);
        d.ClickButton(1074);
        d.ClickButton(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    for (auto [id, word] : terms) {
        // 105 got "Term 105" in the loop and then the long text over it, so it is checked apart.
        if (id == 105) continue;
        EXPECT_EQ(a().word(word), u"Term " + base::u16(std::to_string(id)));
    }
    // Counted with its spaces this is 1+1+7+1+4+1+4 = 19 characters; "er than nineteen" is
    // dropped.
    EXPECT_EQ(a().word(vocab::utility), u"A utility term long");
    // Every goal takes the utility term as its units.
    for (int i = 0; i < a().numgoals(); ++i)
        EXPECT_EQ(std::u16string(a().g(i)->getunits()), u"A utility term long");
    // The title has its own limit: of 300 typed characters 254 are stored.
    EXPECT_EQ(a().title, std::u16string(254, u't'));
    EXPECT_EQ(a().othertext, u"Other text");
    EXPECT_EQ(a().namedisplay, IDC_NAMES_BY_ID_AND_NAME);
    EXPECT_FALSE(a().footset);
    EXPECT_FALSE(a().foottitle);
    EXPECT_TRUE(a().footother);
    EXPECT_TRUE(theCurrentDoc->IsModified());
}

// A reference style the dialog cannot show stays as it is.
TEST_F(NameOptsDlgTest, NoSelectedStyleKeepsTheStyle) {
    a().namedisplay = 200;
    Run([](CDialog& d) {
        // 200 is the ID of no button in the group, so none is checked and 0 comes back. OK must
        // not store that 0, or the style would be lost.
        EXPECT_EQ(d.GetCheckedRadioButton(IDC_NAMES_BY_NAME, IDC_NAMES_BY_ID_AND_NAME), 0);
        d.ClickButton(IDOK);
    });
    EXPECT_EQ(a().namedisplay, 200);
}

} // namespace
