// The dialog manager's keys: Alt with a letter as a mnemonic, the arrows within a group, Tab
// into and out of a group of options, and where the keyboard starts.
#include "platform/core/CDialog.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "base/text.h"
#include "platform/core/Beep.h"
#include "platform/core/CButton.h"
#include "platform/core/CEdit.h"
#include "platform/core/CPropertySheet.h"
#include "platform/core/Controls.h"

// A namespace of its own: the test sources are built together, and their helpers share names.
namespace dialogkeys {

using platform::ControlKind;

namespace {

constexpr int kFruit = 510, kOptionsFirst = 511, kSetsFocus = 512;
constexpr int kName = 1102, kApple = 1104, kBanana = 1105, kCherry = 1106, kDamson = 1107,
              kRipe = 1108, kCopy = 1109, kClear = 1110, kPepper = 1111;

void RegisterTemplates() {
    auto& r = platform::Resources();
    r.Clear();
    r.AddDialog({kFruit,
                 u"Fruit",
                 {
                     {1101, ControlKind::Static, u"&Name:"},
                     {kName, ControlKind::Edit, u""},
                     {1103, ControlKind::GroupBox, u"&Kind"},
                     {kApple, ControlKind::RadioButton, u"&apple", WS_GROUP},
                     {kBanana, ControlKind::RadioButton, u"&Banana"},
                     {kCherry, ControlKind::RadioButton, u"Cherry"},
                     {kDamson, ControlKind::RadioButton, u"&Damson", WS_DISABLED},
                     {kRipe, ControlKind::CheckBox, u"&Ripe", WS_GROUP},
                     {kCopy, ControlKind::PushButton, u"&Copy"},
                     {kClear, ControlKind::PushButton, u"&Clear"},
                     {kPepper, ControlKind::PushButton, u"Salt && &Pepper"},
                     {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON | WS_GROUP},
                     {IDCANCEL, ControlKind::PushButton, u"Cancel"},
                 }});
    r.AddDialog({kOptionsFirst,
                 u"Options first",
                 {
                     {1201, ControlKind::RadioButton, u"Up", WS_GROUP},
                     {1202, ControlKind::RadioButton, u"Down"},
                     {1203, ControlKind::Edit, u"", WS_GROUP},
                     {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON | WS_GROUP},
                 }});
    r.AddDialog({kSetsFocus,
                 u"Sets its focus",
                 {
                     {1301, ControlKind::Edit, u""},
                     {1302, ControlKind::Edit, u""},
                     {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON},
                 }});
}

// Hears the keys that reach it, and the clicks of every button of the dialog.
class KeyedEdit : public CEdit {
public:
    std::vector<int> keys;

protected:
    void OnKeyDown(int key, int repeat, unsigned flags) override {
        keys.push_back(key);
        CEdit::OnKeyDown(key, repeat, flags);
    }
};

class FruitDlg : public CDialog {
public:
    FruitDlg() : CDialog(kFruit) {}
    KeyedEdit name;
    std::vector<int> clicked;

    bool OnInitDialog() override {
        name.SubclassDlgItem(kName, this);
        CheckRadioButton(kApple, kDamson, kBanana);
        return CDialog::OnInitDialog();
    }

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (HIWORD(wParam) == BN_CLICKED) clicked.push_back(LOWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }
};

void Alt(int key, bool control = false) {
    platform::SendKeyDown(*CWnd::GetFocus(), key, {.control = control, .alt = true});
}

void Press(int key, bool shift = false) {
    platform::SendKeyDown(*CWnd::GetFocus(), key, {.shift = shift});
}

int FocusId() {
    return CWnd::GetFocus() ? CWnd::GetFocus()->GetDlgCtrlID() : 0;
}

class DialogKeys : public platform::testing::Headless {
protected:
    void SetUp() override { RegisterTemplates(); }
    void TearDown() override { platform::Resources().Clear(); }

    // Runs the act inside the fruit dialog, which it leaves open for the act to end.
    void InFruit(const std::function<void(FruitDlg&)>& act) {
        FruitDlg dlg;
        user.RunDialog(kFruit, [&](CDialog&) {
            act(dlg);
            if (!dlg.IsEnded()) dlg.EndDialog(IDCANCEL);
        });
        dlg.DoModal();
    }
};

} // namespace

TEST(Mnemonics, TheLetterAfterTheAmpersand) {
    struct Case {
        const char16_t* text;
        char16_t mnemonic;
    } cases[] = {
        {u"&OK", u'O'},
        {u"Copy &weights", u'W'},
        {u"Salt && &Pepper", u'P'},
        {u"Salt && Pepper", 0},
        {u"a&&b", 0},
        {u"ends in &", 0},
        {u"&&", 0},
        {u"&1 line", u'1'},
        {u"", 0},
        {u"Fish &&&Chips", u'C'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::MnemonicOf(c.text), c.mnemonic) << base::toUtf8(c.text);
}

// Alt and a letter nothing carries beeps and changes nothing; the box never hears it.
TEST_F(DialogKeys, AltWithALetterNothingCarriesOnlyBeeps) {
    InFruit([](FruitDlg& d) {
        d.name.SetWindowText(u"pear");
        d.name.SetFocus();
        d.name.SetSel(0, -1);
        const int beeps = platform::BeepCount();
        for (int key : {'F', 'X', '7', 'Q'})
            Alt(key);
        EXPECT_EQ(platform::BeepCount(), beeps + 4);
        EXPECT_EQ(d.name.GetWindowText(), u"pear");
        EXPECT_TRUE(d.name.keys.empty());
        EXPECT_EQ(FocusId(), kName);
        EXPECT_TRUE(d.clicked.empty());
        EXPECT_FALSE(d.IsEnded());
        // Ctrl+Alt is no mnemonic (it types characters on some keyboards): the box has it.
        Alt('B', true);
        EXPECT_EQ(d.name.keys, std::vector<int>{'B'});
        EXPECT_EQ(d.IsDlgButtonChecked(kBanana), BST_CHECKED);
    });
}

// A label's mnemonic gives the keyboard to what it names: the next tab stop after it, a box with
// its text selected, a group of options at its checked option.
TEST_F(DialogKeys, ALabelsMnemonicMovesToTheControlAfterIt) {
    InFruit([](FruitDlg& d) {
        d.name.SetWindowText(u"pear");
        d.GetDlgItem(IDOK)->SetFocus();
        Alt('N');
        EXPECT_EQ(FocusId(), kName);
        int start = -1, end = -1;
        d.name.GetSel(start, end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 4);
        Alt('K');
        EXPECT_EQ(FocusId(), kBanana);
        EXPECT_TRUE(d.clicked.empty());
    });
}

// A button that alone carries the letter takes the keyboard and is clicked: an option checked,
// a check box toggled, a push button pressed. Case does not matter; a disabled control is
// passed by.
TEST_F(DialogKeys, AButtonThatAloneCarriesTheLetterIsClicked) {
    InFruit([](FruitDlg& d) {
        d.name.SetFocus();
        Alt('A');
        EXPECT_EQ(FocusId(), kApple);
        EXPECT_EQ(d.GetCheckedRadioButton(kApple, kDamson), kApple);
        Alt('R');
        EXPECT_EQ(FocusId(), kRipe);
        EXPECT_EQ(d.IsDlgButtonChecked(kRipe), BST_CHECKED);
        Alt('P');
        EXPECT_EQ(FocusId(), kPepper);
        EXPECT_EQ(d.clicked, (std::vector<int>{kApple, kRipe, kPepper}));
        const int beeps = platform::BeepCount();
        Alt('D');
        EXPECT_EQ(platform::BeepCount(), beeps + 1);
        EXPECT_EQ(d.GetCheckedRadioButton(kApple, kDamson), kApple);
    });
}

// With the keyboard on a button, a letter alone is the mnemonic; in a box it is text.
TEST_F(DialogKeys, ALetterAloneOnAButtonIsItsMnemonic) {
    InFruit([](FruitDlg& d) {
        d.GetDlgItem(kCopy)->SetFocus();
        platform::SendChar(*CWnd::GetFocus(), u'p');
        EXPECT_EQ(FocusId(), kPepper);
        platform::SendChar(*CWnd::GetFocus(), u'r');
        EXPECT_EQ(d.IsDlgButtonChecked(kRipe), BST_CHECKED);
        platform::SendChar(*CWnd::GetFocus(), u'z');
        EXPECT_EQ(FocusId(), kRipe);
        EXPECT_EQ(d.clicked, (std::vector<int>{kPepper, kRipe}));
        d.name.SetFocus();
        platform::SendChar(*CWnd::GetFocus(), u'p');
        EXPECT_EQ(d.name.GetWindowText(), u"p");
        EXPECT_EQ(FocusId(), kName);
    });
}

// Controls that share a letter take the keyboard in turn from where it is, and none acts.
TEST_F(DialogKeys, ControlsThatShareALetterTakeTheKeyboardInTurn) {
    InFruit([](FruitDlg& d) {
        d.name.SetFocus();
        Alt('C');
        EXPECT_EQ(FocusId(), kCopy);
        Alt('C');
        EXPECT_EQ(FocusId(), kClear);
        Alt('C');
        EXPECT_EQ(FocusId(), kCopy);
        EXPECT_TRUE(d.clicked.empty());
        d.GetDlgItem(kClear)->EnableWindow(false);
        Alt('C');
        EXPECT_EQ(d.clicked, std::vector<int>{kCopy}); // alone now: pressed
    });
}

// The arrows move within the group and check the option they reach, past a disabled one and
// round; on buttons they stay in the button's group and click nothing; a box keeps them.
TEST_F(DialogKeys, ArrowsMoveWithinTheGroupAndCheckTheOptionReached) {
    InFruit([](FruitDlg& d) {
        d.GetDlgItem(kBanana)->SetFocus();
        struct Step {
            int key;
            int focus;
        } steps[] = {{VK_DOWN, kCherry}, {VK_RIGHT, kApple}, {VK_UP, kCherry}, {VK_LEFT, kBanana}};
        for (const Step& s : steps) {
            Press(s.key);
            EXPECT_EQ(FocusId(), s.focus);
            EXPECT_EQ(d.GetCheckedRadioButton(kApple, kDamson), s.focus);
        }
        EXPECT_EQ(d.clicked, (std::vector<int>{kCherry, kApple, kCherry, kBanana}));
        d.clicked.clear();
        d.GetDlgItem(kRipe)->SetFocus();
        Press(VK_DOWN);
        EXPECT_EQ(FocusId(), kCopy);
        Press(VK_UP);
        Press(VK_UP);
        EXPECT_EQ(FocusId(), kPepper);
        d.GetDlgItem(IDOK)->SetFocus();
        Press(VK_DOWN);
        EXPECT_EQ(FocusId(), IDCANCEL);
        Press(VK_DOWN);
        EXPECT_EQ(FocusId(), IDOK);
        EXPECT_TRUE(d.clicked.empty());
        EXPECT_EQ(d.IsDlgButtonChecked(kRipe), BST_UNCHECKED);
        EXPECT_FALSE(d.IsEnded());
        d.name.SetFocus();
        Press(VK_DOWN);
        EXPECT_EQ(FocusId(), kName);
        EXPECT_EQ(d.name.keys, std::vector<int>{VK_DOWN});
    });
}

// Tab enters a group of options at its checked one and leaves it for the next stop; with none
// checked, at its first.
TEST_F(DialogKeys, TabEntersAGroupAtItsCheckedOption) {
    InFruit([](FruitDlg& d) {
        d.name.SetFocus();
        Press(VK_TAB);
        EXPECT_EQ(FocusId(), kBanana);
        Press(VK_TAB);
        EXPECT_EQ(FocusId(), kRipe);
        Press(VK_TAB, true);
        EXPECT_EQ(FocusId(), kBanana);
        Press(VK_TAB, true);
        EXPECT_EQ(FocusId(), kName);
        // Leaving from an option that is not the checked one (a shared letter put it there).
        d.GetDlgItem(kApple)->SetFocus();
        Press(VK_TAB);
        EXPECT_EQ(FocusId(), kRipe);
        d.CheckRadioButton(kApple, kDamson, 0);
        d.name.SetFocus();
        Press(VK_TAB);
        EXPECT_EQ(FocusId(), kApple);
        EXPECT_EQ(d.GetCheckedRadioButton(kApple, kDamson), 0);
        // Enter on an option runs the default button.
        d.CheckRadioButton(kApple, kDamson, kCherry);
        Press(VK_RETURN);
        EXPECT_TRUE(d.IsEnded());
        EXPECT_EQ(d.GetResult(), IDOK);
    });
}

// The keyboard starts at the template's first control that takes it (a group of options at its
// checked one), unless the dialog's initialisation puts it elsewhere and says so.
TEST_F(DialogKeys, TheKeyboardStartsAtTheFirstControlThatTakesIt) {
    class OptionsDlg : public CDialog {
    public:
        OptionsDlg() : CDialog(kOptionsFirst) {}
        bool OnInitDialog() override {
            CheckRadioButton(1201, 1202, 1202);
            return CDialog::OnInitDialog();
        }
    } options;
    int focus = 0;
    user.RunDialog(kOptionsFirst, [&](CDialog& d) {
        focus = FocusId();
        d.EndDialog(IDOK);
    });
    options.DoModal();
    EXPECT_EQ(focus, 1202);

    class OwnFocusDlg : public CDialog {
    public:
        OwnFocusDlg() : CDialog(kSetsFocus) {}
        bool OnInitDialog() override {
            CDialog::OnInitDialog();
            GetDlgItem(1302)->SetFocus();
            return false;
        }
    } own;
    user.RunDialog(kSetsFocus, [&](CDialog& d) {
        focus = FocusId();
        d.EndDialog(IDOK);
    });
    own.DoModal();
    EXPECT_EQ(focus, 1302);
}

// A property sheet's page takes Alt and a letter as a dialog does.
TEST_F(DialogKeys, APagesMnemonicsAreTheSheets) {
    CPropertySheet sheet(u"Sheet");
    CPropertyPage page(kFruit);
    sheet.AddPage(&page);
    user.RunSheet(u"Sheet", [&](CPropertySheet&) {
        auto* name = page.GetDlgItem(kName);
        ASSERT_NE(name, nullptr);
        name->SetFocus();
        Alt('A');
        EXPECT_EQ(FocusId(), kApple);
        EXPECT_EQ(page.GetCheckedRadioButton(kApple, kDamson), kApple);
        const int beeps = platform::BeepCount();
        Alt('F');
        EXPECT_EQ(platform::BeepCount(), beeps + 1);
        sheet.EndDialog(IDCANCEL);
    });
    sheet.DoModal();
}

} // namespace dialogkeys
