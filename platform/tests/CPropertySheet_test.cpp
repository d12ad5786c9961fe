/*
 * Runs property sheets and a wizard with a scripted user and checks which pages get made, which
 * may be left or applied, and what closing returns. The fixture registers four dialog templates
 * and owns a page for each, so the pages outlive the sheets that point to them. A test adds the
 * pages, hands its script to user.RunSheet and then calls DoModal, which plays the script while
 * the sheet is open. The page hooks write their template ids into the sheet, where the order of
 * calls can be read after it has closed.
 */
#include "platform/core/CPropertySheet.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/core/CEdit.h"

using platform::ControlKind;

namespace {

class HookSheet;

// A page in the manner of the program's page base: OK and Cancel go to the sheet's hooks.
class HookPage : public CPropertyPage {
public:
    explicit HookPage(int templateId) : CPropertyPage(templateId) {}
    bool initialised = false;
    bool allowLeave = true;
    bool inputValid = true;
    // Answer to Next: 0 goes to the following page, -1 stays, and another value is the template id
    // of the page to jump to.
    LRESULT next = 0;
    bool OnInitDialog() override {
        initialised = true;
        return CPropertyPage::OnInitDialog();
    }
    void OnOK() override;
    void OnCancel() override;
    bool OnKillActive() override { return allowLeave; }
    // With wrong input the base class is not called, so OnOK is not reached and a refusing page
    // leaves no entry in okCalls.
    bool OnApply() override { return inputValid && CPropertyPage::OnApply(); }
    LRESULT OnWizardNext() override { return next; }
};

class HookSheet : public CPropertySheet {
public:
    using CPropertySheet::CPropertySheet;
    std::vector<int> okCalls, cancelCalls;
    bool swallowEscape = true;
    bool PreTranslateMessage(MSG* msg) override {
        // Returning true marks the message as handled, so the base class never gets to close the
        // sheet on Escape. Other messages go on to it.
        if (swallowEscape && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return true;
        return CPropertySheet::PreTranslateMessage(msg);
    }
};

// Defined down here because okCalls needs the complete HookSheet. The cast is unchecked, so a page
// whose OK or Cancel hook can run must sit in a HookSheet.
void HookPage::OnOK() {
    static_cast<HookSheet*>(GetSheet())->okCalls.push_back(GetTemplateId());
}

void HookPage::OnCancel() {
    static_cast<HookSheet*>(GetSheet())->cancelCalls.push_back(GetTemplateId());
}

class Sheets : public platform::testing::Headless {
protected:
    void SetUp() override {
        auto& r = platform::Resources();
        // The resources are shared by the whole process, so they are emptied before the templates
        // go in and again in TearDown.
        r.Clear();
        r.AddDialog({329, u"Name", {{1001, ControlKind::Edit, u""}}});
        r.AddDialog({369, u"Status", {{1009, ControlKind::CheckBox, u"All SUFs"}}});
        r.AddDialog(
            {328, u"Structure", {{1012, ControlKind::ListBox, u"", LBS_SORT | LBS_MULTIPLESEL}}});
        r.AddDialog({370, u"Group", {{1019, ControlKind::PushButton, u"Define Group"}}});
        for (int id : {329, 369, 328, 370})
            pages.push_back(std::make_unique<HookPage>(id));
    }
    void TearDown() override { platform::Resources().Clear(); }
    void AddAll(CPropertySheet& sheet) {
        for (auto& p : pages)
            sheet.AddPage(p.get());
    }
    std::vector<std::unique_ptr<HookPage>> pages;
};

} // namespace

// A user who looked at three of four pages: OK reaches the hook once per page made.
TEST_F(Sheets, OkCallsTheHookOncePerPageShown) {
    HookSheet sheet(u"Preference Set Properties");
    // Without an Apply button, pressing it below must report false and apply nothing.
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    AddAll(sheet);
    user.RunSheet(u"Preference Set Properties", [&](CPropertySheet& s) {
        EXPECT_TRUE(pages[0]->initialised);
        EXPECT_FALSE(pages[1]->initialised);
        EXPECT_TRUE(s.SetActivePage(1));
        EXPECT_TRUE(s.SetActivePage(2));
        EXPECT_TRUE(s.SetActivePage(0));
        EXPECT_EQ(pages[0]->GetCaption(), u"Name");
        EXPECT_FALSE(s.PressButton(PSBTN_APPLYNOW));
        EXPECT_TRUE(s.PressButton(PSBTN_OK));
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // Page 0 was active twice but is listed once, and 370 is missing because its page was never
    // opened and so never made.
    EXPECT_EQ(sheet.okCalls, (std::vector<int>{329, 369, 328}));
    EXPECT_FALSE(pages[3]->initialised);
    EXPECT_TRUE(sheet.cancelCalls.empty());
    for (auto& p : pages)
        EXPECT_FALSE(p->IsWindow());
}

TEST_F(Sheets, CancelCallsTheCancelHookOfEveryPageShown) {
    // The last argument is the index of the starting page. Pages 0 and 1 are therefore never made,
    // and Cancel reaches just 328 and 370.
    HookSheet sheet(u"Sheet", nullptr, 2);
    AddAll(sheet);
    user.RunSheet(u"Sheet", [&](CPropertySheet& s) {
        EXPECT_EQ(s.GetActiveIndex(), 2); // the page asked to be shown first
        s.SetActivePage(3);
        s.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(sheet.cancelCalls, (std::vector<int>{328, 370}));
    EXPECT_TRUE(sheet.okCalls.empty());
}

// Escape never reaches a sheet that swallows it; the sheet closes only with its buttons.
TEST_F(Sheets, EscapeIsSwallowed) {
    HookSheet sheet(u"Sheet");
    AddAll(sheet);
    user.RunSheet(u"Sheet", [&](CPropertySheet& s) {
        // The key goes to a control inside the page, not to the sheet, so this also checks that
        // the sheet sees its descendants' keys first.
        CWnd* edit = pages[0]->GetDlgItem(1001);
        platform::SendKeyDown(*edit, VK_ESCAPE);
        EXPECT_FALSE(s.IsEnded());
        static_cast<HookSheet&>(s).swallowEscape = false;
        platform::SendKeyDown(*edit, VK_ESCAPE);
        EXPECT_TRUE(s.IsEnded());
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST_F(Sheets, PagesCanRefuseToBeLeftOrApplied) {
    HookSheet sheet(u"Sheet");
    AddAll(sheet);
    user.RunSheet(u"Sheet", [&](CPropertySheet& s) {
        // OK asks the active page for leave just as a page change does, so one refusal blocks
        // both.
        pages[0]->allowLeave = false;
        EXPECT_FALSE(s.SetActivePage(1));
        EXPECT_FALSE(s.PressButton(PSBTN_OK));
        pages[0]->allowLeave = true;
        s.SetActivePage(1);
        s.SetActivePage(3);
        // Page 1 is not the active one here: OK has to ask the other pages made as well, and bring
        // the refusing one forward.
        pages[1]->inputValid = false;
        EXPECT_FALSE(s.PressButton(PSBTN_OK));
        EXPECT_EQ(s.GetActiveIndex(), 1); // the page with the wrong input comes forward
        pages[1]->inputValid = true;
        EXPECT_TRUE(s.PressButton(PSBTN_OK));
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // Page 0 applied before page 1 refused, then all three again.
    EXPECT_EQ(sheet.okCalls, (std::vector<int>{329, 329, 369, 370}));
}

TEST_F(Sheets, WizardStepsThroughItsPages) {
    CPropertySheet wizard(u"Import data into Corvane");
    AddAll(wizard);
    wizard.SetWizardMode();
    // The value is a template id, not an index: 370 belongs to the page at index 3.
    pages[1]->next = 370; // jumps over the third page
    user.RunSheet(u"Import data into Corvane", [&](CPropertySheet& s) {
        EXPECT_FALSE(s.PressButton(PSBTN_OK));
        EXPECT_FALSE(s.PressButton(PSBTN_FINISH)); // not offered yet
        EXPECT_TRUE(s.PressButton(PSBTN_NEXT));
        EXPECT_EQ(s.GetActiveIndex(), 1);
        EXPECT_TRUE(s.PressButton(PSBTN_NEXT));
        EXPECT_EQ(s.GetActiveIndex(), 3);
        EXPECT_FALSE(pages[2]->initialised);
        // Back goes by position and not by the pages visited: from index 3 it leads to 2, which
        // Next had jumped over and which is made now.
        EXPECT_TRUE(s.PressButton(PSBTN_BACK));
        EXPECT_EQ(s.GetActiveIndex(), 2);
        pages[2]->next = -1;
        EXPECT_FALSE(s.PressButton(PSBTN_NEXT));
        // Finish has to be offered before Enter is sent, since an earlier press of it was refused
        // for want of the button.
        s.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        platform::SendKeyDown(*pages[2]->GetDlgItem(1012), VK_RETURN); // Enter finishes
    });
    EXPECT_EQ(wizard.DoModal(), ID_WIZFINISH);
}
