// Scaffolding of the property dialogs' tests: the program started headless with a scripted
// user, a window that records the hints it is sent, and model objects made as commands make
// them.
#pragma once

#include <string>
#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/tests/shell/ShellTestSupport.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CEdit.h"
#include "platform/tests/TestSupport.h"

namespace editingtest {

class EditingTest : public shelltest::ShellTest {
protected:
    EditingTest() {
        app.SetWindowKinds(shelltest::KindsAllWithViews());
        Start();
        // The first key press only dismisses the splash screen.
        platform::SendKeyDown(frame(), VK_SHIFT);
        CFrameWnd* window = frame().OpenWindow(IDR_GOALS_HIERARCHY);
        view = window ? dynamic_cast<shelltest::TestView*>(window->GetActiveView()) : nullptr;
        if (view) view->updates.clear();
        if (theCurrentDoc) theCurrentDoc->SetModifiedFlag(false);
    }

    qznanalysis& a() { return *theAnalysis; }
    std::vector<LPARAM> Hints() const {
        std::vector<LPARAM> out;
        if (view)
            for (auto& u : view->updates)
                out.push_back(u.hint);
        return out;
    }
    bool DocumentModified() const { return theCurrentDoc && theCurrentDoc->IsModified(); }
    // Types into the page's or dialog's control (replacing its text).
    static void Type(CWnd& dialog, int id, std::u16string_view text) {
        CWnd* w = dialog.GetDlgItem(id);
        ASSERT_NE(w, nullptr) << "no control " << id;
        platform::testing::TypeOver(*w, text);
    }
    static std::u16string Text(CWnd& dialog, int id) {
        CWnd* w = dialog.GetDlgItem(id);
        return w ? w->GetWindowText() : u"<no control>";
    }

    shelltest::TestView* view = nullptr;
};

} // namespace editingtest
