// The Qt backend's tests: one offscreen session for the whole test program, made before the
// first test and ended after the last, with the core's message queue emptied between tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/core/MessageQueue.h"
#include "platform/qt/QtApplication.h"

namespace platform::qt::testing {

class SessionEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Run by hand rather than by CTest, the tests still run offscreen unless told otherwise.
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "platform_qt_tests";
        static char* argv[] = {name, nullptr};
        session_ = std::make_unique<Session>(argc, argv);
    }
    void TearDown() override { session_.reset(); }
    static Session& Current() { return *session_; }

private:
    static inline std::unique_ptr<Session> session_;
};

inline const bool kSessionRegistered =
    (::testing::AddGlobalTestEnvironment(new SessionEnvironment), true);

inline Session& CurrentSession() {
    return SessionEnvironment::Current();
}

class QtTest : public ::testing::Test {
protected:
    QtTest() { DiscardPendingMessages(); }
    ~QtTest() override {
        CurrentSession().ProcessEvents();
        DiscardPendingMessages();
    }
    void Settle() { CurrentSession().ProcessEvents(); }
};

} // namespace platform::qt::testing
