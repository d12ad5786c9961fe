// Test scaffolding of the group-input devices: the program started headless with a group
// preference set, and stand-ins for the group question and its window as the devices see
// them.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/program/ProgramParts.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/group/HeldFile.h"
#include "app/tests/group/StandIns.h"
#include "model/prefs/groupsets.h"
#include "platform/core/ScriptedResponder.h"
#include "platform/tests/TestSupport.h"

namespace grouptest {

// A list's entries as a vector, for comparing in one expectation.
inline std::vector<int> intsOf(const qzint& list) {
    std::vector<int> out;
    for (int i = 0; i < list.GetItemsInContainer(); ++i)
        out.push_back(list.i(i));
    return out;
}

// Answers message boxes through the script, after letting the test act while the box is up
// (a real box runs the program's loop, so timers keep firing).
class BoxHost : public platform::ScriptedResponder {
public:
    using ScriptedResponder::ScriptedResponder;
    int MessageBox(const platform::MessageBoxRequest& r) override {
        if (whileShown) whileShown();
        return ScriptedResponder::MessageBox(r);
    }
    std::function<void()> whileShown;
};

// The program started headless, its settings in a folder of their own.
class GroupTest : public platform::testing::Headless {
protected:
    GroupTest() {
        configDir = std::filesystem::temp_directory_path() /
                    ("qzn60-group-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(configDir);
        std::filesystem::create_directories(configDir);
        ::setenv("XDG_CONFIG_HOME", configDir.c_str(), 1);
        if (!app.InitInstance()) ADD_FAILURE() << "the program did not start";
        platform::PumpMessages();
    }
    ~GroupTest() override {
        if (CWnd* main = app.m_pMainWnd) {
            app.exiting = true;
            main->DestroyWindow();
        }
        platform::DiscardPendingMessages();
        std::filesystem::remove_all(configDir);
    }

    // A named group of the respondents, made current, with its device list.
    namedgroup* NamedGroup(const std::vector<std::u16string>& names,
                           const std::vector<int>& devmap) {
        auto* g = new namedgroup(theAnalysis->numtradesets(), theAnalysis);
        for (const std::u16string& n : names)
            g->respnames.add(n.c_str());
        SetDevices(g->devmap, devmap);
        return MakeCurrent(g);
    }
    anongroup* AnonGroup(int respondents, const std::vector<int>& devmap) {
        auto* g = new anongroup(theAnalysis->numtradesets(), respondents, theAnalysis);
        SetDevices(g->devmap, devmap);
        return MakeCurrent(g);
    }
    template <class T> T* MakeCurrent(T* g) {
        theAnalysis->addtradeset(g);
        theAnalysis->setcurtset(theAnalysis->numtradesets() - 1);
        return g;
    }
    static void SetDevices(qzint& list, const std::vector<int>& devmap) {
        list.Flush();
        for (int r : devmap)
            list.add(r);
    }

    // Lets the program's clock run on, delivering the timers that fall due.
    void Run(int ms) {
        clock.Advance(ms);
        platform::PumpMessages();
    }
    bool TimerRuns(int id) const {
        for (const platform::TimerInfo& t : platform::Timers())
            if (t.id == id && t.hwnd == theMainFrame->GetSafeHwnd()) return true;
        return false;
    }
    unsigned TimerPeriod(int id) const {
        for (const platform::TimerInfo& t : platform::Timers())
            if (t.id == id) return t.periodMs;
        return 0;
    }
    std::u16string Status() { return theMainFrame->m_wndStatusBar.GetPaneText(0); }

    std::filesystem::path configDir;
    CQzn60App app{ProgramComposition()};
};

} // namespace grouptest
