// The keyboard focus among windows as the core keeps it: a window that is destroyed or hidden
// while it, or one of its children, holds the focus hands it once to its nearest parent that
// stays, with WM_KILLFOCUS and WM_SETFOCUS in the order Windows sends them; a disabled window
// gives it up; and the backend hears once, where the focus ended, however the handlers move it.
#include "platform/core/CWnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Clipboard.h"
#include "platform/core/Clock.h"
#include "platform/core/HeadlessWindows.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/ScriptedResponder.h"
#include "platform/core/Services.h"

namespace {

std::vector<std::string> journal;
std::map<std::uint32_t, std::string> names;

std::string NameOf(WPARAM handle) {
    if (handle == 0) return "none";
    auto it = names.find(static_cast<std::uint32_t>(handle));
    return it == names.end() ? "?" : it->second;
}

// A window that writes the focus messages it hears, and its destruction, into the journal.
class Logged : public CWnd {
public:
    std::function<void()> onKillFocus;
    std::function<void()> onSetFocus;

    bool Make(const std::string& name, CWnd* parent, unsigned style = WS_VISIBLE) {
        if (!Create(u"", style | (parent ? WS_CHILD : 0u), CRect(0, 0, 50, 50), parent, 1))
            return false;
        names[GetSafeHwnd().value] = name;
        name_ = name;
        return true;
    }

protected:
    bool OnWndMsg(unsigned msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        if (msg == WM_KILLFOCUS) journal.push_back(name_ + " kill focus, to " + NameOf(wParam));
        if (msg == WM_SETFOCUS) journal.push_back(name_ + " set focus, from " + NameOf(wParam));
        if (msg == WM_DESTROY) journal.push_back(name_ + " destroy");
        const bool handled = CWnd::OnWndMsg(msg, wParam, lParam, result);
        if (msg == WM_KILLFOCUS && onKillFocus) onKillFocus();
        if (msg == WM_SETFOCUS && onSetFocus) onSetFocus();
        return handled;
    }

private:
    std::string name_;
};

// The backend: what it is told of the focus.
class FocusWatch : public platform::HeadlessWindows {
public:
    std::vector<CWnd*> told;
    void Changed(CWnd& wnd, platform::WindowChange what) override {
        if (what == platform::WindowChange::Focus) told.push_back(&wnd);
    }
};

// A top-level window with a child that holds a grandchild beside another child:
//   top ─┬─ pane ── box
//        └─ other
class FocusRules : public ::testing::Test {
protected:
    FocusRules() { platform::DiscardPendingMessages(); }
    ~FocusRules() override { platform::DiscardPendingMessages(); }
    void SetUp() override {
        journal.clear();
        names.clear();
        ASSERT_TRUE(top.Make("top", nullptr));
        ASSERT_TRUE(pane.Make("pane", &top));
        ASSERT_TRUE(box.Make("box", &pane));
        ASSERT_TRUE(other.Make("other", &top));
    }
    // Puts the focus in the window and starts the journal and the backend's notes afresh.
    void FocusOn(CWnd& wnd) {
        wnd.SetFocus();
        ASSERT_EQ(CWnd::GetFocus(), &wnd);
        journal.clear();
        windows.told.clear();
    }

public:
    platform::ManualClock clock{1000};
    FocusWatch windows;
    platform::MemoryClipboard clipboard;
    platform::ScriptedResponder user{[](const std::string& problem) { ADD_FAILURE() << problem; }};
    platform::ServiceScope scope{
        {.windows = &windows, .dialogs = &user, .clock = &clock, .clipboard = &clipboard}};
    Logged top, pane, box, other;
};

using Journal = std::vector<std::string>;

// Going with the focus inside: destroyed or hidden, the window itself or its parent.
TEST_F(FocusRules, AWindowGoingWithTheFocusHandsItOnceToItsNearestParent) {
    struct Case {
        const char* what;
        Logged FocusRules::*holder;
        Logged FocusRules::*going;
        bool destroy;
        Logged FocusRules::*heir;
        Journal expected;
    };
    const Case cases[] = {
        {"the box destroyed", &FocusRules::box, &FocusRules::box, true, &FocusRules::pane,
         {"box kill focus, to pane", "pane set focus, from box", "box destroy"}},
        {"the box hidden", &FocusRules::box, &FocusRules::box, false, &FocusRules::pane,
         {"box kill focus, to pane", "pane set focus, from box"}},
        // The pane goes with the focus in its child: the focus skips it for the top window.
        {"the box's parent destroyed", &FocusRules::box, &FocusRules::pane, true, &FocusRules::top,
         {"box kill focus, to top", "top set focus, from box", "pane destroy", "box destroy"}},
        {"the box's parent hidden", &FocusRules::box, &FocusRules::pane, false, &FocusRules::top,
         {"box kill focus, to top", "top set focus, from box"}},
        // A top-level window has no parent to take the focus: nobody has it.
        {"the top window destroyed", &FocusRules::box, &FocusRules::top, true, nullptr,
         {"box kill focus, to none", "top destroy", "pane destroy", "box destroy",
          "other destroy"}},
        // Nothing happens to a focus held outside the window that goes.
        {"a sibling destroyed", &FocusRules::other, &FocusRules::pane, true, &FocusRules::other,
         {"pane destroy", "box destroy"}},
        {"a sibling hidden", &FocusRules::other, &FocusRules::pane, false, &FocusRules::other,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        top.DestroyWindow();
        SetUp();
        FocusOn(this->*c.holder);
        CWnd* heir = c.heir ? &(this->*c.heir) : nullptr;
        if (c.destroy)
            (this->*c.going).DestroyWindow();
        else
            (this->*c.going).ShowWindow(SW_HIDE);
        EXPECT_EQ(CWnd::GetFocus(), heir);
        EXPECT_EQ(journal, c.expected);
        // The backend hears where the focus went when it went somewhere.
        if (heir && heir != &(this->*c.holder)) {
            EXPECT_EQ(windows.told, std::vector<CWnd*>{heir});
        } else {
            EXPECT_TRUE(windows.told.empty());
        }
    }
}

// The heir's handler moves the focus on at once, as a frame passes it to its view: the
// going window hears WM_KILLFOCUS once, and the backend hears once, of the last holder.
TEST_F(FocusRules, AnHeirThatPassesTheFocusOnIsToldOnceAndTheBackendOnce) {
    pane.onSetFocus = [this] { other.SetFocus(); };
    FocusOn(box);
    box.DestroyWindow();
    EXPECT_EQ(CWnd::GetFocus(), &other);
    EXPECT_EQ(journal, (Journal{"box kill focus, to pane", "pane set focus, from box",
                                "pane kill focus, to other", "other set focus, from pane",
                                "box destroy"}));
    EXPECT_EQ(windows.told, std::vector<CWnd*>{&other});
}

// A window that loses the focus and destroys itself in its WM_KILLFOCUS handler (an edit box
// on a drawing ends its edit so): the new holder keeps the focus and nobody hears twice.
TEST_F(FocusRules, AWindowDestroyedAsItLosesTheFocusLeavesItWithTheNewHolder) {
    box.onKillFocus = [this] { box.DestroyWindow(); };
    FocusOn(box);
    other.SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), &other);
    EXPECT_EQ(journal, (Journal{"box kill focus, to other", "box destroy",
                                "other set focus, from box"}));
    EXPECT_EQ(windows.told, std::vector<CWnd*>{&other});
}

// A window whose WM_KILLFOCUS handler takes the focus back (a number box that refuses its
// text): as on Windows, the focus was the new window's already, so that window loses it again
// without having heard that it had it, the box hears that it has it, and the backend hears once,
// of the box.
TEST_F(FocusRules, AKillFocusHandlerThatTakesTheFocusBackKeepsIt) {
    box.onKillFocus = [this] { box.SetFocus(); };
    FocusOn(box);
    other.SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), &box);
    EXPECT_EQ(journal, (Journal{"box kill focus, to other", "other kill focus, to box",
                                "box set focus, from other"}));
    EXPECT_EQ(windows.told, std::vector<CWnd*>{&box});
}

// Disabled with the focus, a window gives it up to nobody; disabling its parent, or another
// window, leaves it where it is, and a disabled window can take it back once enabled.
TEST_F(FocusRules, AWindowDisabledWithTheFocusGivesItUp) {
    FocusOn(box);
    pane.EnableWindow(false);
    other.EnableWindow(false);
    EXPECT_EQ(CWnd::GetFocus(), &box);
    EXPECT_TRUE(journal.empty());
    box.EnableWindow(false);
    EXPECT_EQ(CWnd::GetFocus(), nullptr);
    EXPECT_EQ(journal, Journal{"box kill focus, to none"});
    box.EnableWindow(true);
    box.SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), &box);
}

// A window that is being destroyed takes no focus, though its own WM_DESTROY handler asks for
// it; nor does one that is gone.
class Greedy : public Logged {
protected:
    bool OnWndMsg(unsigned msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        if (msg == WM_DESTROY) SetFocus();
        return Logged::OnWndMsg(msg, wParam, lParam, result);
    }
};

TEST_F(FocusRules, AWindowThatIsGoingTakesNoFocus) {
    Greedy greedy;
    ASSERT_TRUE(greedy.Make("greedy", &top));
    FocusOn(other);
    greedy.DestroyWindow();
    EXPECT_EQ(CWnd::GetFocus(), &other);
    EXPECT_EQ(greedy.SetFocus(), &other);
    EXPECT_EQ(CWnd::GetFocus(), &other);
    EXPECT_EQ(journal, Journal{"greedy destroy"});
    EXPECT_TRUE(windows.told.empty());
}

} // namespace
