// The keys of dialogs on the Qt backend, as the widgets take them: Alt with a letter types
// nothing into a box of any kind, a button's mnemonic is the dialog manager's alone (pressed at
// once, with no shortcut of Qt's own beside it), the arrows check the option they reach, on a
// property sheet's own buttons they stay among those buttons, and Tab leaves a box's open list.
#include "platform/qt/InputRouter.h"

#include <string>
#include <vector>

#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>

#include "QtTestSupport.h"
#include "platform/core/CButton.h"
#include "platform/core/CComboBox.h"
#include "platform/core/CEdit.h"
#include "platform/core/CPropertySheet.h"
#include "platform/core/Resources.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtTesting.h"

// A namespace of its own: the test sources are built together, and their helpers share names.
namespace inputrouter {
namespace {

using namespace platform::qt::testing;
using platform::ControlKind;
using platform::ControlTemplate;

constexpr int kBoxes = 420, kPage = 421;
constexpr int kLine = 10, kLines = 11, kCombo = 12, kFirst = 13, kSecond = 14, kThird = 15;

void RegisterTemplates() {
    auto& r = platform::Resources();
    r.AddDialog(
        {kBoxes,
         u"Boxes",
         {ControlTemplate(-1, ControlKind::Static, u"Name:"),
          ControlTemplate(kLine, ControlKind::Edit),
          ControlTemplate(kLines, ControlKind::Edit, {}, ES_MULTILINE | ES_WANTRETURN),
          ControlTemplate(kCombo, ControlKind::ComboBox, {}, CBS_DROPDOWN),
          ControlTemplate(kFirst, ControlKind::RadioButton, u"First", WS_GROUP),
          ControlTemplate(kSecond, ControlKind::RadioButton, u"Second"),
          ControlTemplate(kThird, ControlKind::RadioButton, u"Third"),
          ControlTemplate(IDOK, ControlKind::PushButton, u"&OK", BS_DEFPUSHBUTTON | WS_GROUP),
          ControlTemplate(IDCANCEL, ControlKind::PushButton, u"Cancel")}});
    r.AddDialog({kPage, u"Page", {ControlTemplate(kLine, ControlKind::Edit)}});
}

class BoxesDlg : public CDialog {
public:
    BoxesDlg() : CDialog(kBoxes) {}
    bool OnInitDialog() override {
        SetDlgItemText(kLine, u"pear");
        SetDlgItemText(kLines, u"one\r\ntwo");
        if (auto* combo = GetDlgItemAs<CComboBox>(kCombo))
            for (const char16_t* fruit : {u"apple", u"plum", u"pear"})
                combo->AddString(fruit);
        SetDlgItemText(kCombo, u"plum");
        CheckRadioButton(kFirst, kThird, kFirst);
        return CDialog::OnInitDialog();
    }
    void OnOK() override {
        chosen = GetCheckedRadioButton(kFirst, kThird);
        CDialog::OnOK();
    }
    int chosen = 0;
};

class Keys : public QtTest {
protected:
    void SetUp() override { RegisterTemplates(); }
};

// Alt with a letter, the keyboard in a box of each kind with its text selected: the box keeps its
// text, and the dialog stays.
TEST_F(Keys, AltWithALetterTypesIntoNoBox) {
    BoxesDlg dialog;
    platform::qt::RunLater([&] {
        ASSERT_TRUE(WaitUntilActive(dialog, 5000));
        for (int id : {kLine, kLines, kCombo}) {
            CWnd* box = dialog.GetDlgItem(id);
            ASSERT_NE(box, nullptr);
            box->SetFocus();
            if (auto* edit = dynamic_cast<CEdit*>(box)) edit->SetSel(0, -1);
            const std::u16string shown = ShownText(*box), kept = dialog.GetDlgItemText(id);
            for (int key : {'F', 'Q', '7'})
                PressAltKeyWhereFocused(key);
            EXPECT_EQ(ShownText(*box), shown) << "box " << id;
            EXPECT_EQ(dialog.GetDlgItemText(id), kept) << "box " << id;
            EXPECT_TRUE(ShownFocused(*box)) << "box " << id;
        }
        EXPECT_FALSE(dialog.IsEnded());
        dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
}

// Alt+O presses OK at once; Down from the checked option checks the next one, as the widgets
// show; Tab leaves the group for OK.
TEST_F(Keys, AMnemonicPressesItsButtonAndTheArrowsCheckAnOption) {
    BoxesDlg dialog;
    platform::qt::RunLater([&] {
        ASSERT_TRUE(WaitUntilActive(dialog, 5000));
        CWnd* first = dialog.GetDlgItem(kFirst);
        CWnd* second = dialog.GetDlgItem(kSecond);
        ASSERT_TRUE(first && second);
        first->SetFocus();
        PressKeyWhereFocused(VK_DOWN);
        EXPECT_TRUE(ShownFocused(*second));
        EXPECT_TRUE(ShownChecked(*second));
        EXPECT_FALSE(ShownChecked(*first));
        PressKeyWhereFocused(VK_TAB);
        EXPECT_EQ(KeyboardStop(), u"OK");
        PressAltKeyWhereFocused('O');
        if (!dialog.IsEnded()) {
            ADD_FAILURE() << "Alt+O left the dialog open";
            dialog.EndDialog(IDCANCEL);
        }
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.chosen, kSecond);
}

// Tab and Shift+Tab in a box's open list take the item the list shows and go on to the next
// control or the one before, as from the box itself, where the list would keep them.
TEST_F(Keys, TabInAnOpenListTakesTheItemShownAndGoesOn) {
    BoxesDlg dialog;
    platform::qt::RunLater([&] {
        ASSERT_TRUE(WaitUntilActive(dialog, 5000));
        auto* combo = dialog.GetDlgItemAs<CComboBox>(kCombo);
        ASSERT_NE(combo, nullptr);
        auto* widget = qobject_cast<QComboBox*>(platform::qt::PeerOf(*combo)->Widget());
        ASSERT_NE(widget, nullptr);
        struct Case {
            bool back;
            int next;
        };
        for (const Case c : {Case{false, kFirst}, Case{true, kLines}}) {
            combo->SetCurSel(1);
            combo->SetFocus();
            Settle();
            widget->showPopup();
            ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
            PressKeyWhereFocused(VK_DOWN);
            PressKeyWhereFocused(VK_TAB, c.back);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the list stayed open";
            EXPECT_EQ(combo->GetCurSel(), 2) << "back: " << c.back;
            EXPECT_EQ(dialog.GetDlgItemText(kCombo), u"pear");
            // The window's own focus: offscreen, a popup that closed may leave no window active.
            CWnd* next = dialog.GetDlgItem(c.next);
            EXPECT_EQ(CWnd::GetFocus(), next) << "back: " << c.back;
            QWidget* shown = platform::qt::PeerOf(*next)->FocusWidget();
            EXPECT_EQ(shown->window()->focusWidget(), shown) << "back: " << c.back;
        }
        dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
}

// The arrows on a sheet's own buttons move among them, round the row, and not on into its page.
TEST_F(Keys, TheArrowsOnASheetsButtonsStayAmongThem) {
    CPropertyPage page(kPage);
    CPropertySheet sheet(u"Sheet");
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    sheet.AddPage(&page);
    platform::qt::RunLater([&] {
        ASSERT_TRUE(WaitUntilActive(sheet, 5000));
        for (int i = 0; i < 6 && KeyboardStop() != u"OK"; ++i)
            PressKeyWhereFocused(VK_TAB);
        ASSERT_EQ(KeyboardStop(), u"OK");
        std::vector<std::u16string> stops;
        for (int key : {VK_DOWN, VK_RIGHT, VK_UP, VK_LEFT}) {
            PressKeyWhereFocused(key);
            stops.push_back(KeyboardStop());
        }
        EXPECT_EQ(stops, (std::vector<std::u16string>{u"Cancel", u"OK", u"Cancel", u"OK"}));
        EXPECT_FALSE(sheet.IsEnded());
        sheet.EndDialog(IDCANCEL);
    });
    sheet.DoModal();
}

} // namespace
} // namespace inputrouter
