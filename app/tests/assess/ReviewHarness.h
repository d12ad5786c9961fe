// Opening the review windows and dialogs through their menu commands, as the main frame runs
// them (the window-opening commands have no update handler of their own).
#pragma once

#include <stdexcept>

#include "app/shell/CMainFrame.h"
#include "app/tests/views/ViewHarness.h"
#include "platform/core/CFrameWnd.h"

namespace assesstest {

class ReviewHarness : public viewtest::ViewHarness {
protected:
    void RunOpener(int command) {
        frame().SendMessage(WM_COMMAND, command);
        platform::PumpMessages();
    }
    // The window the command opened, made the harness's view.
    template <class W> W& OpenByCommand(int command) {
        RunOpener(command);
        auto* w = dynamic_cast<W*>(frame().lastView);
        if (!w) throw std::runtime_error("the command opened no window of the kind");
        view = w;
        frameWnd = w->GetParentFrame();
        return *w;
    }
};

} // namespace assesstest
