// A group question as a facilitator puts it in the real program: Begin Group Assessment in the
// Assess menu of the asking window, Start, and one answer typed into each respondent's box.
#pragma once

#include <initializer_list>

#include <gtest/gtest.h>

#include "app/group/QDlg.h"
#include "app/group/QWin.h"
#include "app/shell/CMainFrame.h"
#include "app/views/WtEdit.h"
#include "platform/core/ScriptedResponder.h"
#include "platform/core/WinConst.h"
#include "platform/qt/QtTesting.h"
#include "platform/tests/QtTestSupport.h"

namespace programtest {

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
        box->SetWindowText(answer);
        box->SendMessage(WM_KEYDOWN, VK_TAB, 0);
        settle();
    }
    return window;
}

} // namespace programtest
