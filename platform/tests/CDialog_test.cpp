/*
 * Runs modal dialogs without a real user and checks how they are built, driven by keys and clicks,
 * and ended. Each fixture setup fills the shared resource table with two templates, from which
 * DoModal builds its controls. A test queues a script with user.RunDialog before calling DoModal;
 * the script receives the running dialog, acts on it and ends it, and the test then checks the
 * return code and what the dialog object kept. The small dialog classes exist to show at which
 * point text is copied into and out of the controls.
 */
#include "platform/core/CDialog.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/core/CButton.h"
#include "platform/core/CEdit.h"
#include "platform/core/CListBox.h"
#include "platform/core/Controls.h"

using platform::ControlKind;

namespace {

constexpr int kInput = 366, kChoices = 400, kMissing = 999;

void RegisterTemplates() {
    auto& r = platform::Resources();
    // The table is shared by the whole process, so it is emptied before the templates go in and
    // again in TearDown.
    r.Clear();
    r.AddDialog({kInput,
                 u"",
                 {
                     {4091, ControlKind::Static, u""},
                     {4090, ControlKind::Edit, u"", ES_AUTOHSCROLL},
                     {IDOK, ControlKind::PushButton, u"&OK", BS_DEFPUSHBUTTON},
                     {IDCANCEL, ControlKind::PushButton, u"&Cancel"},
                 }});
    // The order of the entries is the tab order. WS_GROUP on 1001 opens the radio group and
    // WS_GROUP on 1004 closes it, so checking one of 1001 to 1003 clears the other two but leaves
    // the check box alone.
    r.AddDialog({kChoices,
                 u"Choices",
                 {
                     {1001, ControlKind::RadioButton, u"One", WS_GROUP},
                     {1002, ControlKind::RadioButton, u"Two"},
                     {1003, ControlKind::RadioButton, u"Three"},
                     {1004, ControlKind::CheckBox, u"Check", WS_GROUP},
                     {1005, ControlKind::Edit, u"", ES_MULTILINE | ES_WANTRETURN},
                     {1006, ControlKind::PushButton, u"Hidden", 0, true},
                     {1007, ControlKind::PushButton, u"Define"},
                     {1008, ControlKind::Custom, u"", 0, false, u"TestSwatch"},
                     {1009, ControlKind::ListBox, u"", LBS_SORT},
                     {IDOK, ControlKind::PushButton, u"OK"},
                     {IDCANCEL, ControlKind::PushButton, u"Cancel"},
                 }});
}

// The one-line input dialog: a title, a prompt and one edit field.
class InputDlg : public CDialog {
public:
    InputDlg(std::u16string caption, std::u16string prompt, int capacity, bool prefill)
        : CDialog(kInput), caption_(std::move(caption)), prompt_(std::move(prompt)),
          capacity_(capacity), prefill_(prefill) {}
    std::u16string text;

    // The template texts are empty, so the prompt, the caption and, with prefill, the starting
    // text are put in here, before the base class finishes the setup.
    bool OnInitDialog() override {
        SetDlgItemText(4091, prompt_);
        SetWindowText(caption_);
        if (prefill_) SetDlgItemText(4090, text);
        return CDialog::OnInitDialog();
    }
    // The edit must be read before CDialog::OnOK ends the dialog, because its window is gone once
    // DoModal has returned. Cancel does not come through here, so text then keeps its old value.
    void OnOK() override {
        text = GetDlgItemAs<CEdit>(4090)->GetWindowText(capacity_);
        CDialog::OnOK();
    }

private:
    std::u16string caption_, prompt_;
    int capacity_;
    bool prefill_;
};

// Ends itself in OnInitDialog when there is nothing to choose.
class PickDlg : public CDialog {
public:
    explicit PickDlg(int items) : CDialog(kChoices), items_(items) {}
    int defined = 0;
    bool OnInitDialog() override {
        if (items_ <= 1) {
            // The end code shows which count led here: one item gives 1 - 1 + 100 = 100, none
            // gives 99. Neither can be mistaken for the -1 of a dialog without a template.
            EndDialog(items_ - 1 + 100);
            return false;
        }
        return CDialog::OnInitDialog();
    }
    void OnDefine() { ++defined; }
    const CommandMap& GetCommandMap() const override {
        using M = CommandMap;
        // Built on the first call and then shared by all PickDlg objects. Passing the base map
        // keeps the commands that CDialog handles itself.
        static const M map(CDialog::GetCommandMap(), {M::On(1007, &PickDlg::OnDefine)});
        return map;
    }

private:
    int items_;
};

class UpperEdit : public CEdit {
protected:
    // Only typed characters pass through here, so text set by the program keeps its case. For 'c',
    // 99 - 32 = 67 gives 'C'; characters outside a to z are typed as they are.
    void OnChar(int ch, int repeat, unsigned flags) override {
        if (ch >= 'a' && ch <= 'z') ch -= 32;
        TypeChar(static_cast<char16_t>(ch));
    }
};

class Swatch : public CWnd {};

class Dialogs : public platform::testing::Headless {
protected:
    void SetUp() override {
        RegisterTemplates();
        // Control 1008 names this class in its template, so the factory has to be registered
        // before a kChoices dialog is built.
        platform::RegisterControlClass(u"TestSwatch", [] { return std::make_unique<Swatch>(); });
    }
    void TearDown() override { platform::Resources().Clear(); }
};

} // namespace

TEST_F(Dialogs, ModalDialogIsBuiltFromItsTemplateAndReturnsTheEndCode) {
    InputDlg dlg(u"Zoom", u"Enter zoom percentage:", 5, true);
    dlg.text = u"100";
    user.RunDialog(kInput, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"Zoom");
        EXPECT_EQ(d.GetDlgItemText(4091), u"Enter zoom percentage:");
        auto* edit = d.GetDlgItemAs<CEdit>(4090);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->GetWindowText(), u"100");
        EXPECT_EQ(CWnd::GetFocus(), edit); // the first tab stop
        edit->SetWindowText(u"250000");
        d.ClickButton(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.text, u"2500"); // read with a capacity of 5
    EXPECT_FALSE(dlg.IsWindow());
    EXPECT_EQ(user.Asked().back().answer, IDOK);

    // The same object can run again: OnInitDialog fills the edit with the "2500" left by the first
    // run, and Cancel leaves that value as it is.
    user.RunDialog(kInput, [](CDialog& d) { d.ClickButton(IDCANCEL); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.text, u"2500");
}

TEST_F(Dialogs, EndingInOnInitDialogShowsNothing) {
    PickDlg one(1);
    EXPECT_EQ(one.DoModal(), 100);
    PickDlg none(0);
    EXPECT_EQ(none.DoModal(), 99);
    EXPECT_TRUE(user.Asked().empty()); // nobody was asked
    // No template has this id, so DoModal has nothing to build and returns -1.
    CDialog missing(kMissing);
    EXPECT_EQ(missing.DoModal(), -1);
}

TEST_F(Dialogs, RadioGroupsMayHaveNoneChecked) {
    PickDlg dlg(5);
    user.RunDialog(kChoices, [](CDialog& d) {
        EXPECT_EQ(d.GetCheckedRadioButton(1001, 1003), 0);
        d.ClickButton(1002);
        EXPECT_EQ(d.GetCheckedRadioButton(1001, 1003), 1002);
        d.ClickButton(1003);
        EXPECT_EQ(d.IsDlgButtonChecked(1002), BST_UNCHECKED);
        EXPECT_EQ(d.GetCheckedRadioButton(1001, 1003), 1003);
        d.ClickButton(1004); // a check box of its own group
        EXPECT_EQ(d.IsDlgButtonChecked(1004), BST_CHECKED);
        EXPECT_EQ(d.IsDlgButtonChecked(1003), BST_CHECKED);
        d.CheckRadioButton(1001, 1003, 1001);
        EXPECT_EQ(d.GetCheckedRadioButton(1001, 1003), 1001);
        // Clearing the button directly, rather than choosing another one, brings the group back to
        // having none checked, which is reported as 0.
        d.CheckDlgButton(1001, BST_UNCHECKED);
        EXPECT_EQ(d.GetCheckedRadioButton(1001, 1003), 0);
        d.ClickButton(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(Dialogs, ControlsCanBeDisabledHiddenAndCustom) {
    PickDlg dlg(5);
    user.RunDialog(kChoices, [&](CDialog& d) {
        EXPECT_FALSE(d.GetDlgItem(1006)->IsWindowVisible());
        // ClickButton returns false for a hidden or a disabled button and runs no command. Of the
        // three clicks in this test only the first on 1007 counts, hence defined is 1 at the end.
        EXPECT_FALSE(d.ClickButton(1006));
        EXPECT_TRUE(d.ClickButton(1007));
        d.GetDlgItem(1007)->EnableWindow(false);
        EXPECT_FALSE(d.ClickButton(1007));
        EXPECT_NE(d.GetDlgItemAs<Swatch>(1008), nullptr);
        auto* list = d.GetDlgItemAs<CListBox>(1009);
        ASSERT_NE(list, nullptr);
        list->AddString(u"b");
        // The result is the index of the new string: "a" sorts before the "b" already there and so
        // lands at 0 instead of 1.
        EXPECT_EQ(list->AddString(u"a"), 0); // the template's LBS_SORT
        d.EndDialog(IDOK);
    });
    dlg.DoModal();
    EXPECT_EQ(dlg.defined, 1);
}

// Enter presses the default button, Escape cancels, Tab moves on; a multi-line edit that
// wants Enter keeps it.
TEST_F(Dialogs, DialogKeys) {
    PickDlg dlg(5);
    user.RunDialog(kChoices, [](CDialog& d) {
        auto* notes = d.GetDlgItemAs<CEdit>(1005);
        notes->SetFocus();
        platform::SendText(*notes, u"a");
        // Enter arrives as a key-down followed by a character. With ES_WANTRETURN the key-down
        // does not press the default button, and the pair together gives a single "\r\n".
        platform::SendKeyDown(*notes, VK_RETURN);
        platform::SendChar(*notes, u'\r');
        platform::SendText(*notes, u"b");
        EXPECT_EQ(notes->GetWindowText(), u"a\r\nb");
        EXPECT_FALSE(d.IsEnded());
        platform::SendKeyDown(*notes, VK_TAB);
        EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(1007)); // the hidden button is skipped
        platform::SendKeyDown(*CWnd::GetFocus(), VK_ESCAPE);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);

    InputDlg input(u"", u"", 10, false);
    user.RunDialog(kInput, [](CDialog& d) {
        platform::SendText(*d.GetDlgItem(4090), u"7");
        // This edit has no ES_WANTRETURN, so Enter presses IDOK, and the typed "7" reaches text
        // through OnOK.
        platform::SendKeyDown(*d.GetDlgItem(4090), VK_RETURN);
    });
    EXPECT_EQ(input.DoModal(), IDOK);
    EXPECT_EQ(input.text, u"7");
}

// A dialog may put an object of its own class in place of a template control.
TEST_F(Dialogs, SubclassedControlKeepsTextPlaceAndRoutes) {
    class UpperDlg : public InputDlg {
    public:
        UpperDlg() : InputDlg(u"", u"", 20, true) { text = u"ab"; }
        UpperEdit upper;
        bool OnInitDialog() override {
            bool r = InputDlg::OnInitDialog();
            // This comes after the base call so that the control already holds "ab" when upper
            // takes it over; the text and the id carry across.
            upper.SubclassDlgItem(4090, this);
            return r;
        }
    } dlg;
    user.RunDialog(kInput, [&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItem(4090), &dlg.upper);
        EXPECT_EQ(dlg.upper.GetWindowText(), u"ab");
        // Control 4090 is the second entry of the template, and the replacement keeps index 1, and
        // with it the tab order.
        EXPECT_EQ(d.Children()[1], &dlg.upper);
        // The caret goes behind the prefilled text, so "cd" is typed at the end. It arrives as
        // "CD", while "ab" did not pass through OnChar and stays lower case.
        dlg.upper.SetSel(2, 2);
        platform::SendText(dlg.upper, u"cd");
        d.ClickButton(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.text, u"abCD");
    EXPECT_FALSE(dlg.upper.IsWindow());
}
