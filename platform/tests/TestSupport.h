// Headless test scaffolding: a manual clock, recorded windows, an in-memory clipboard and a
// scripted user whose surprises fail the test.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/CEdit.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/CView.h"
#include "platform/core/CWnd.h"
#include "platform/core/Clipboard.h"
#include "platform/core/Clock.h"
#include "platform/core/HeadlessWindows.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/ScriptedResponder.h"

namespace platform::testing {

inline ScriptedResponder::Reporter FailTest() {
    return [](const std::string& problem) { ADD_FAILURE() << problem; };
}

// The text typed over the whole text of the control, as the user leaves it: in place and, in
// an edit box, marked as the user's, so that it is read back as an entry (a text the program
// put there is not).
inline void TypeOver(CWnd& control, std::u16string_view text) {
    control.SetWindowText(text);
    if (auto* edit = dynamic_cast<CEdit*>(&control)) edit->SetModify(true);
}

// A parent window that keeps the notification codes its controls send it.
class NotifyRecorder : public CWnd {
public:
    std::vector<int> codes;

protected:
    bool OnCommand(WPARAM wParam, LPARAM) override {
        codes.push_back(HIWORD(wParam));
        return true;
    }
};

// A top-level frame of the size with one view of the class in it, as a document template opens
// them; the frame's DestroyWindow deletes both. Null when either cannot be made.
template <typename View>
View* OpenView(CFrameWnd*& frame, const CRect& rect, std::u16string_view caption = {}) {
    frame = new CFrameWnd;
    if (!frame->Create(caption, WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect, nullptr, 0)) return nullptr;
    View* view = nullptr;
    CCreateContext context;
    context.newView = [&view] {
        view = new View;
        return static_cast<CView*>(view);
    };
    return frame->CreateView(&context) ? view : nullptr;
}

class Headless : public ::testing::Test {
protected:
    Headless() { DiscardPendingMessages(); }
    ~Headless() override { DiscardPendingMessages(); }

    ManualClock clock{1000};
    HeadlessWindows windows{true};
    MemoryClipboard clipboard;
    ScriptedResponder user{FailTest()};
    ServiceScope scope{
        {.windows = &windows, .dialogs = &user, .clock = &clock, .clipboard = &clipboard}};
};

} // namespace platform::testing
