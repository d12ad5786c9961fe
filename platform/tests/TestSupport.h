// Headless test scaffolding: a manual clock, recorded windows, an in-memory clipboard and a
// scripted user whose surprises fail the test.
#pragma once

#include <gtest/gtest.h>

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
