#include "platform/core/MessageQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "TestSupport.h"
#include "platform/core/CDocTemplate.h"
#include "platform/core/CDocument.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/CWinApp.h"

namespace {

std::vector<std::string>* gQueueTrace = nullptr;
void QueueLog(const std::string& s) {
    gQueueTrace->push_back(s);
}

enum : int { kStart = 300, kFirst = 301, kSecond = 302, kCloseMe = 303, kAfterClose = 304 };

// A window that logs what reaches it.
class Logger : public CWnd {
public:
    explicit Logger(std::string name) : name_(std::move(name)) {}
    CWnd* other = nullptr;
    void OnStart() {
        QueueLog(name_ + " start begins");
        PostMessage(WM_COMMAND, MAKEWPARAM(kFirst, 0), 0);
        other->PostMessage(WM_CLOSE);
        PostMessage(WM_COMMAND, MAKEWPARAM(kSecond, 0), 0);
        SendMessage(WM_COMMAND, MAKEWPARAM(kAfterClose, 0), 0);
        QueueLog(name_ + " start ends");
    }
    void OnFirst() { QueueLog(name_ + " first"); }
    void OnSecond() { QueueLog(name_ + " second"); }
    void OnInline() { QueueLog(name_ + " sent"); }
    const CommandMap& GetCommandMap() const override {
        using M = CommandMap;
        static const M map(CWnd::GetCommandMap(), {
                                                      M::On(kStart, &Logger::OnStart),
                                                      M::On(kFirst, &Logger::OnFirst),
                                                      M::On(kSecond, &Logger::OnSecond),
                                                      M::On(kAfterClose, &Logger::OnInline),
                                                  });
        return map;
    }

protected:
    void OnDestroy() override { QueueLog(name_ + " destroyed"); }
    void OnTimer(int id) override { QueueLog(name_ + " timer " + std::to_string(id)); }
    void OnPaint() override {
        QueueLog(name_ + " paint");
        Default();
    }

private:
    std::string name_;
};

class Queue : public platform::testing::Headless {
protected:
    Queue() { gQueueTrace = &trace; }
    ~Queue() override { gQueueTrace = nullptr; }
    std::vector<std::string> trace;
};

} // namespace

// Posted messages wait for the handler to return and then run in the order they were posted,
// a posted close among them; SendMessage runs at once.
TEST_F(Queue, PostedMessagesRunAfterTheHandlerInOrder) {
    Logger a("a"), b("b");
    ASSERT_TRUE(a.Create(u"", 0, CRect(), nullptr, 1));
    ASSERT_TRUE(b.Create(u"", 0, CRect(), nullptr, 2));
    a.other = &b;
    a.SendMessage(WM_COMMAND, MAKEWPARAM(kStart, 0), 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"a start begins", "a sent", "a start ends"}));
    EXPECT_EQ(platform::PendingMessages(), 3u);
    platform::PumpMessages();
    EXPECT_EQ(trace, (std::vector<std::string>{"a start begins", "a sent", "a start ends",
                                               "a first", "b destroyed", "a second"}));
    EXPECT_FALSE(b.IsWindow());
    a.DestroyWindow();
}

TEST_F(Queue, MessagesForAWindowThatWentAreDropped) {
    Logger a("a");
    ASSERT_TRUE(a.Create(u"", 0, CRect(), nullptr, 1));
    a.PostMessage(WM_COMMAND, MAKEWPARAM(kFirst, 0), 0);
    a.DestroyWindow();
    trace.clear();
    EXPECT_EQ(platform::PumpMessages(), 0);
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(a.PostMessage(WM_COMMAND, MAKEWPARAM(kFirst, 0), 0));
}

namespace {

enum : int { kViewPostsAndCloses = 310, kMainCommand = 311 };

class MainFrame : public CMDIFrameWnd {
public:
    void OnPosted() { QueueLog("main runs the posted command"); }
    const CommandMap& GetCommandMap() const override {
        using M = CommandMap;
        static const M map(CMDIFrameWnd::GetCommandMap(),
                           {M::On(kMainCommand, &MainFrame::OnPosted)});
        return map;
    }
};

class ClosingView : public CView {
public:
    ~ClosingView() override { QueueLog("view destructor"); }
    void OnDraw(CDC*) override {}
    void OnPostAndClose() {
        AfxGetMainWnd()->PostMessage(WM_COMMAND, MAKEWPARAM(kMainCommand, 0), 0);
        QueueLog("view posted");
        // Closing the frame destroys this view at once: nothing of it may be used after.
        GetParentFrame()->SendMessage(WM_CLOSE);
        QueueLog("close returned");
    }
    const CommandMap& GetCommandMap() const override {
        using M = CommandMap;
        static const M map(CView::GetCommandMap(),
                           {M::On(kViewPostsAndCloses, &ClosingView::OnPostAndClose)});
        return map;
    }
};

} // namespace

TEST_F(Queue, AClosedViewIsGoneBeforeWhatItPostedRuns) {
    CWinApp app(u"Test");
    auto* main = new MainFrame;
    ASSERT_TRUE(main->LoadFrame(1));
    app.m_pMainWnd = main;
    auto docTemplate = CDocTemplate::Make<CDocument, CMDIChildWnd, ClosingView>(2);
    app.AddDocTemplate(docTemplate.get());
    ASSERT_NE(docTemplate->OpenDocumentFile({}), nullptr);
    main->SendMessage(WM_COMMAND, MAKEWPARAM(kViewPostsAndCloses, 0), 0);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"view posted", "view destructor", "close returned"}));
    EXPECT_EQ(main->MDIGetActive(), nullptr);
    EXPECT_TRUE(docTemplate->GetDocuments().empty()); // its last view gone, the document closed
    platform::PumpMessages();
    EXPECT_EQ(trace.back(), "main runs the posted command");
    main->DestroyWindow();
}

// Setting a timer id again replaces its period; the manual clock makes it fall due.
TEST_F(Queue, TimersRunOnTheClock) {
    Logger frame("frame");
    ASSERT_TRUE(frame.Create(u"", 0, CRect(), nullptr, 1));
    frame.SetTimer(200, 60000);
    frame.SetTimer(200, 120000);
    frame.SetTimer(100, 750);
    auto timers = platform::Timers();
    ASSERT_EQ(timers.size(), 2u);
    EXPECT_EQ(timers[0].id, 200);
    EXPECT_EQ(timers[0].periodMs, 120000u);
    EXPECT_EQ(platform::NextTimerDue(), 1000 + 750);
    frame.KillTimer(100);

    clock.Advance(119999);
    platform::PumpMessages();
    EXPECT_TRUE(trace.empty());
    clock.Advance(1);
    platform::PumpMessages();
    EXPECT_EQ(trace, std::vector<std::string>{"frame timer 200"});
    // A loop that is late delivers a timer once, not once per missed period.
    clock.Advance(5 * 120000);
    platform::PumpMessages();
    EXPECT_EQ(trace.size(), 2u);
    clock.Advance(120000);
    platform::PumpMessages();
    EXPECT_EQ(trace.size(), 3u);
    // Timers go with their window.
    frame.DestroyWindow();
    EXPECT_TRUE(platform::Timers().empty());
}

TEST_F(Queue, PostedMessagesComeBeforePaintsAndPaintsBeforeTimers) {
    Logger w("w");
    ASSERT_TRUE(w.Create(u"", WS_VISIBLE, CRect(0, 0, 10, 10), nullptr, 1));
    platform::PumpMessages();
    trace.clear();
    w.SetTimer(1, 10);
    clock.Advance(10);
    w.Invalidate();
    w.PostMessage(WM_COMMAND, MAKEWPARAM(kFirst, 0), 0);
    platform::PumpMessages();
    EXPECT_EQ(trace, (std::vector<std::string>{"w first", "w paint", "w timer 1"}));
    // A hidden window is not painted.
    trace.clear();
    w.ShowWindow(SW_HIDE);
    w.Invalidate();
    w.KillTimer(1);
    platform::PumpMessages();
    EXPECT_TRUE(trace.empty());
    w.DestroyWindow();
}

TEST_F(Queue, QuitStopsThePump) {
    Logger w("w");
    ASSERT_TRUE(w.Create(u"", 0, CRect(), nullptr, 1));
    w.PostMessage(WM_COMMAND, MAKEWPARAM(kFirst, 0), 0);
    platform::PostQuitMessage(3);
    EXPECT_EQ(platform::PumpMessages(), 0);
    EXPECT_EQ(platform::QuitCode(), 3);
    w.DestroyWindow();
}

// A wait inside a handler: posted messages and timers run during it, and the manual clock
// jumps from one due timer to the next instead of anyone spinning.
TEST_F(Queue, WaitForRunsTheQueueWhileTheTimePasses) {
    Logger w("w");
    ASSERT_TRUE(w.Create(u"", 0, CRect(), nullptr, 1));
    w.SetTimer(7, 400);
    w.PostMessage(WM_COMMAND, MAKEWPARAM(kFirst, 0), 0);
    platform::WaitFor(1000);
    EXPECT_EQ(clock.NowMs(), 2000);
    EXPECT_EQ(trace, (std::vector<std::string>{"w first", "w timer 7", "w timer 7"}));
    // The quit message ends a wait early.
    platform::PostQuitMessage(0);
    platform::WaitFor(5000);
    EXPECT_EQ(clock.NowMs(), 2000);
    w.DestroyWindow();
}

namespace {

class DropTarget : public CWnd {
public:
    std::vector<std::u16string> dropped;

protected:
    void OnDropFiles(const std::vector<std::u16string>& paths) override { dropped = paths; }
};

} // namespace

TEST_F(Queue, DroppedFilesReachOnlyAWindowThatAcceptsThem) {
    DropTarget w;
    ASSERT_TRUE(w.Create(u"", 0, CRect(), nullptr, 1));
    EXPECT_FALSE(platform::DropFiles(w, {u"/tmp/a.qzn"}));
    EXPECT_TRUE(w.dropped.empty());
    w.DragAcceptFiles(true);
    EXPECT_FALSE(platform::DropFiles(w, {}));
    EXPECT_TRUE(platform::DropFiles(w, {u"/tmp/a.qzn", u"/tmp/b.qzn"}));
    EXPECT_EQ(w.dropped, (std::vector<std::u16string>{u"/tmp/a.qzn", u"/tmp/b.qzn"}));
    w.DestroyWindow();
}

namespace {

// A window that logs the mouse input and the capture changes that reach it.
class MouseLogger : public CWnd {
public:
    explicit MouseLogger(std::string name) : name_(std::move(name)) {}

protected:
    void OnLButtonDown(unsigned, CPoint p) override { QueueLog(name_ + " down " + At(p)); }
    void OnMouseMove(unsigned, CPoint p) override { QueueLog(name_ + " move " + At(p)); }
    void OnLButtonUp(unsigned, CPoint p) override { QueueLog(name_ + " up " + At(p)); }
    bool OnSetCursor(CWnd*, int hitTest, unsigned message) override {
        QueueLog(name_ + " cursor" + (hitTest == HTCLIENT && message == WM_MOUSEMOVE ? "" : "?"));
        return true;
    }
    void OnCaptureChanged(CWnd* wnd) override {
        QueueLog(name_ + " lost capture" + (wnd ? " to another" : ""));
    }

private:
    static std::string At(CPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    std::string name_;
};

// A window that records what the backend is told about the capture.
class CaptureWindows : public platform::HeadlessWindows {
public:
    std::vector<CWnd*> told;
    void CaptureChanged(CWnd* window) override { told.push_back(window); }
};

} // namespace

// While a window holds the capture the mouse's input comes to it, in its own client
// coordinates, wherever the mouse is; without it a move first asks for the cursor.
TEST_F(Queue, TheCaptureWindowGetsTheMouseWhereverItIs) {
    CaptureWindows captureWindows;
    platform::ServiceScope told({.windows = &captureWindows});
    MouseLogger a("a"), b("b");
    ASSERT_TRUE(a.Create(u"", WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 1));
    ASSERT_TRUE(b.Create(u"", WS_VISIBLE, CRect(200, 50, 300, 150), nullptr, 2));
    platform::SendMouse(b, WM_MOUSEMOVE, {5, 5});
    EXPECT_EQ(a.SetCapture(), nullptr);
    EXPECT_EQ(CWnd::GetCapture(), &a);
    platform::SendMouse(a, WM_LBUTTONDOWN, {10, 10}, MK_LBUTTON);
    platform::SendMouse(b, WM_MOUSEMOVE, {5, 5}, MK_LBUTTON);
    // The right button stays held: the capture goes on (see NoCaptureOutlivesWhatEndsIt).
    platform::SendMouse(b, WM_LBUTTONUP, {20, 0}, MK_RBUTTON);
    EXPECT_EQ(b.SetCapture(), &a);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_FALSE(ReleaseCapture());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"b cursor", "b move 5,5", "a down 10,10",
                                               "a move 205,55", "a up 220,50",
                                               "a lost capture to another", "b lost capture"}));
    EXPECT_EQ(captureWindows.told, (std::vector<CWnd*>{&a, &b, nullptr}));
    // A window that goes lets the capture go.
    a.SetCapture();
    a.DestroyWindow();
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(captureWindows.told.back(), nullptr);
    b.DestroyWindow();
}

namespace {

// A child window that takes the capture on a press and never lets it go itself (as a window
// that forgets to release it on its button-up); it may keep it through its cancel handling, or
// take it anew while it handles a release.
class Holder : public CWnd {
public:
    bool keepOnCancel = false;
    bool retakeOnRelease = false;
    int lost = 0;

protected:
    void OnLButtonDown(unsigned, CPoint) override { SetCapture(); }
    void OnLButtonUp(unsigned, CPoint) override {
        if (retakeOnRelease) {
            ReleaseCapture();
            SetCapture();
        }
    }
    void OnCancelMode() override {
        if (!keepOnCancel) CWnd::OnCancelMode();
    }
    void OnCaptureChanged(CWnd* wnd) override {
        if (wnd != this) ++lost;
    }
};

} // namespace

// No capture outlives what ends it: the release of the last button held, wherever it goes and
// though the window that holds the capture never lets go; the window, or a parent, hiding,
// minimised or disabled; the window moved wholly out of its parent's client area (scrolled
// away); a modal window opening (modes cancelled) though the window's own cancel keeps it.
// The window hears it lost the capture, so its drag ends. A button still held, a capture
// taken anew while the release is handled, a window still partly in sight and another window
// hiding end nothing.
TEST_F(Queue, NoCaptureOutlivesWhatEndsIt) {
    struct Case {
        const char* what;
        std::function<void(Holder& child, CWnd& parent, CWnd& other)> act;
        bool ends;
    };
    auto release = [](unsigned flags) {
        return [flags](Holder& child, CWnd&, CWnd&) {
            platform::SendMouse(child, WM_LBUTTONUP, {5, 5}, flags);
        };
    };
    const Case cases[] = {
        {"the last button goes up", release(0), true},
        {"the last button goes up over another window",
         [](Holder&, CWnd&, CWnd& other) {
             platform::SendMouse(other, WM_LBUTTONUP, {5, 5});
         },
         true},
        {"the right button goes up last",
         [](Holder& child, CWnd&, CWnd&) {
             platform::SendMouse(child, WM_LBUTTONUP, {5, 5}, MK_RBUTTON);
             platform::SendMouse(child, WM_RBUTTONUP, {5, 5});
         },
         true},
        {"the backend took the release elsewhere",
         [](Holder&, CWnd&, CWnd&) { platform::EndCaptureAtRelease(); }, true},
        {"the window hides", [](Holder& child, CWnd&, CWnd&) { child.ShowWindow(SW_HIDE); }, true},
        {"its parent hides", [](Holder&, CWnd& parent, CWnd&) { parent.ShowWindow(SW_HIDE); },
         true},
        {"its parent is minimised",
         [](Holder&, CWnd& parent, CWnd&) { parent.ShowWindow(SW_MINIMIZE); }, true},
        {"the window is disabled", [](Holder& child, CWnd&, CWnd&) { child.EnableWindow(false); },
         true},
        {"its parent is disabled", [](Holder&, CWnd& parent, CWnd&) { parent.EnableWindow(false); },
         true},
        {"the window is scrolled wholly out of its parent",
         [](Holder& child, CWnd&, CWnd&) { child.MoveWindow(CRect(10, -80, 110, -30)); }, true},
        {"modes are cancelled though the window keeps it",
         [](Holder& child, CWnd&, CWnd&) {
             child.keepOnCancel = true;
             platform::CancelModes();
         },
         true},
        {"another button stays held", release(MK_RBUTTON), false},
        {"the window takes it anew at the release",
         [](Holder& child, CWnd&, CWnd&) {
             child.retakeOnRelease = true;
             platform::SendMouse(child, WM_LBUTTONUP, {5, 5});
         },
         false},
        {"the window is scrolled partly out of its parent",
         [](Holder& child, CWnd&, CWnd&) { child.MoveWindow(CRect(10, -30, 110, 20)); }, false},
        {"another window hides", [](Holder&, CWnd&, CWnd& other) { other.ShowWindow(SW_HIDE); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CWnd parent, other;
        Holder child;
        ASSERT_TRUE(parent.Create(u"", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 1));
        ASSERT_TRUE(other.Create(u"", WS_VISIBLE, CRect(500, 0, 700, 300), nullptr, 2));
        ASSERT_TRUE(child.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 60), &parent, 3));
        platform::SendMouse(child, WM_LBUTTONDOWN, {5, 5}, MK_LBUTTON);
        ASSERT_EQ(CWnd::GetCapture(), &child);
        c.act(child, parent, other);
        EXPECT_EQ(CWnd::GetCapture() == nullptr, c.ends);
        if (c.ends) {
            EXPECT_EQ(child.lost, 1) << "the window was not told it lost the capture";
        }
        ReleaseCapture();
        child.DestroyWindow();
        parent.DestroyWindow();
        other.DestroyWindow();
    }
}

// A task posted from another thread rings the loop's bell on that thread, once per task, and
// runs on the thread that pumps, in the order posted; a bell taken away is not rung again.
TEST_F(Queue, TasksFromAnotherThreadRingTheBell) {
    std::atomic<int> rung{0};
    std::atomic<bool> rungElsewhere{false};
    const std::thread::id pumping = std::this_thread::get_id();
    platform::SetTaskBell([&] {
        ++rung;
        if (std::this_thread::get_id() != pumping) rungElsewhere = true;
    });
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            platform::PostTask([&ran, i, pumping] {
                EXPECT_EQ(std::this_thread::get_id(), pumping);
                ran.push_back(i);
            });
    });
    worker.join();
    EXPECT_EQ(rung.load(), 3);
    EXPECT_TRUE(rungElsewhere.load());
    EXPECT_TRUE(ran.empty()) << "tasks wait for the pump";
    EXPECT_EQ(platform::RunPostedTasks(), 3);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    platform::SetTaskBell(nullptr);
    platform::PostTask([] {});
    EXPECT_EQ(rung.load(), 3);
    EXPECT_EQ(platform::RunPostedTasks(), 1);
}
