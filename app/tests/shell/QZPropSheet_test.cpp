/*
 * Checks the property sheet class, its pages and the helper that copies a window's text into an
 * object's comments. The fixture adds four pages made from one template to a sheet that counts its
 * OK and Cancel hooks. The modal tests queue a script that switches pages and presses buttons,
 * then read the counts after DoModal returns.
 */
#include "app/shell/QZPropSheet.h"

#include <gtest/gtest.h>

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Resources.h"
#include "platform/tests/TestSupport.h"

namespace {

constexpr int kPage = 9201;

class CountingSheet : public QZPropSheet {
public:
    using QZPropSheet::QZPropSheet;
    void OnSheetOK() override { ++oks; }
    void OnSheetCancel() override { ++cancels; }
    int oks = 0;
    int cancels = 0;
};

class PropSheetTest : public platform::testing::Headless {
protected:
    PropSheetTest() {
        platform::Resources().AddDialog(
            {kPage, u"Page", {{1001, platform::ControlKind::Edit, u"notes"}}});
        // The sheet is handed the addresses of the fixture's own pages, which therefore have to
        // outlive any run of it.
        for (QZPropPage& p : pages)
            sheet.AddSheetPage(&p);
    }
    CountingSheet sheet{u"Measure Properties", nullptr, 0};
    QZPropPage pages[4] = {QZPropPage(kPage), QZPropPage(kPage), QZPropPage(kPage),
                           QZPropPage(kPage)};
};

} // namespace

TEST_F(PropSheetTest, TheSheetHasNoApplyButtonAndOwnsItsPages) {
    EXPECT_NE(sheet.m_psh.dwFlags & PSH_NOAPPLYNOW, 0u);
    for (QZPropPage& p : pages) {
        EXPECT_EQ(p.sheet, &sheet);
        // Adding a page sets its sheet pointer at once, but no page is initialised before the
        // sheet has been run.
        EXPECT_FALSE(p.initialised);
    }
}

// The first page is shown when the sheet opens and the script visits pages 1 and 2, so the hook
// runs three times. Page 3 is never shown and adds no call. A hook must therefore bear being
// called several times for one OK.
TEST_F(PropSheetTest, OkReachesTheHookOncePerPageShown) {
    user.RunSheet(u"Measure Properties", [](CPropertySheet& s) {
        s.SetActivePage(1);
        s.SetActivePage(2);
        s.PressButton(PSBTN_OK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(sheet.oks, 3);
    EXPECT_EQ(sheet.cancels, 0);
}

TEST_F(PropSheetTest, CancelReachesTheHookOncePerPageShown) {
    user.RunSheet(u"Measure Properties", [](CPropertySheet& s) {
        s.SetActivePage(3);
        s.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // Page 0, shown at the start, and page 3 make two calls.
    EXPECT_EQ(sheet.cancels, 2);
    EXPECT_EQ(sheet.oks, 0);
}

TEST_F(PropSheetTest, EscapeDoesNothing) {
    user.RunSheet(u"Measure Properties", [](CPropertySheet& s) {
        CWnd* edit = s.GetActivePage()->GetDlgItem(1001);
        ASSERT_NE(edit, nullptr);
        edit->SetFocus();
        // The key goes to the focused edit box, as it would when a user is typing. The sheet has
        // to stay open for the OK press that ends it.
        platform::SendKeyDown(*edit, VK_ESCAPE);
        EXPECT_FALSE(s.IsEnded());
        s.PressButton(PSBTN_OK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
}

TEST_F(PropSheetTest, CommentsComeFromTheWindowText) {
    analysis a;
    a.initqz(true);
    CWnd window;
    ASSERT_TRUE(window.Create(u"Line one\r\nline two", WS_OVERLAPPEDWINDOW, CRect(), nullptr, 0));
    SetCommentsFromWindow(a.a(0), &window);
    EXPECT_EQ(a.a(0)->comments, u"Line one\r\nline two");
    // An empty window text must clear the earlier comments, not leave them in place.
    window.SetWindowText(u"");
    SetCommentsFromWindow(a.a(0), &window);
    EXPECT_EQ(a.a(0)->comments, u"");
}
