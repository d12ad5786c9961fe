// A group question as a facilitator puts it in the real program: the group's members given their
// devices, a cell of the data matrix chosen, Begin Group Assessment in the Assess menu of the
// asking window, Start, and one answer typed into each respondent's box.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "app/group/GroupSetupDlgs.h"
#include "app/group/QDlg.h"
#include "app/group/QWin.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/views/QZSpread.h"
#include "app/views/WtEdit.h"
#include "model/core/alter.h"
#include "model/core/measure.h"
#include "platform/core/CListBox.h"
#include "platform/core/ScriptedResponder.h"
#include "platform/core/WinConst.h"
#include "platform/qt/QtTesting.h"
#include "platform/tests/QtTestSupport.h"
#include "platform/tests/TestSupport.h"

namespace programtest {

// Assess > Assign Devices: the group's first four members on devices 1 to 4, in order.
inline void AssignFourDevices(CMainFrame& frame, platform::ScriptedResponder& user) {
    using namespace platform::qt::testing;
    user.RunDialog(IDD_ASSIGN_DEVICES, [](CDialog& d) {
        for (int r = 0; r < 4; ++r) {
            d.GetDlgItemAs<CListBox>(1011)->UserSelect(r);
            d.GetDlgItemAs<CListBox>(1012)->UserSelect(r + 1);
        }
        d.ClickButton(IDOK);
    });
    ASSERT_TRUE(ChooseMenuItem(frame, MenuIndex(frame, u"&Assess"), u"&Assign Devices..."));
    ASSERT_TRUE(WaitUntil([&] { return user.Done(); })) << "no assignment";
}

// The data matrix made the active window, at the cell of the measure and the alternative.
inline void PickMatrixCell(CMainFrame& frame, std::u16string_view measureName, int alternative) {
    using namespace platform::qt::testing;
    QZSpread* matrix = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        for (CMDIChildWnd* child : frame.MDIChildren())
            if ((matrix = dynamic_cast<QZSpread*>(child->GetActiveView()))) {
                frame.MDIActivate(child);
                return true;
            }
        return false;
    })) << "no data matrix";
    int col = -1;
    for (int c = 0; c < static_cast<int>(matrix->columnObjects.size()); ++c)
        if (auto* m = dynamic_cast<measure*>(matrix->columnObjects[c]))
            if (measureName == m->name()) col = c;
    ASSERT_GE(col, 0) << "no column for the measure";
    matrix->grid.GotoCell(col, matrix->FindObjectRow(theAnalysis->a(alternative), false));
    CurrentSession().ProcessEvents();
}

// The group question window with the answers typed, each box left with Tab in respondent
// order; null, the test failed, when no window opened or it has fewer boxes than answers.
inline QWin* AskTheGroup(CMainFrame& frame, platform::ScriptedResponder& user,
                         std::initializer_list<const char16_t*> answers) {
    using namespace platform::qt::testing;
    auto settle = [] { CurrentSession().ProcessEvents(); };
    user.RunDialog(kQDlgTemplate, [](CDialog& d) { d.ClickButton(IDOK); });
    EXPECT_TRUE(ChooseMenuItem(frame, MenuIndex(frame, u"&Assess"), u"&Begin Group Assessment..."));
    QWin* window = nullptr;
    if (!WaitUntil([&] { return (window = QWin::OpenWindow()) != nullptr; })) {
        ADD_FAILURE() << "no group question window";
        return nullptr;
    }
    settle();
    if (window->EditCount() < static_cast<int>(answers.size())) {
        ADD_FAILURE() << "the window has " << window->EditCount() << " boxes";
        return nullptr;
    }
    int r = 0;
    for (const char16_t* answer : answers) {
        WtEdit* box = window->EditAt(r++);
        box->SetFocus();
        platform::testing::TypeOver(*box, answer);
        box->SendMessage(WM_KEYDOWN, VK_TAB, 0);
        settle();
    }
    return window;
}

} // namespace programtest
