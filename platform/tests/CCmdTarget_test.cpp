/*
 * Checks how a command finds its handler on the way from the active view over document, child
 * frame and main frame to the application, and how menus, toolbar buttons, accelerators and posted
 * messages follow the same route. The test classes chain their command maps to those of their
 * bases, and their handlers write to a trace that the tests compare. The Routing fixture builds a
 * frame with an open document for each test and points the trace at its own list. Control
 * notifications and private messages are tested on a separate window.
 */
#include "platform/core/CCmdTarget.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/core/CControlBars.h"
#include "platform/core/CDocTemplate.h"
#include "platform/core/CDocument.h"
#include "platform/core/CEdit.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/CWinApp.h"

namespace {

// Log writes through this without a check, so it must be set before a handler runs; Routing sets
// it in SetUp and resets it in TearDown.
std::vector<std::string>* gTrace = nullptr;
// Whether the view greys kMainOnly, as a window may grey a command another window offers.
bool gViewGreysMainOnly = false;
void Log(const std::string& s) {
    gTrace->push_back(s);
}

// kViewAndFrame has entries in both view classes, the document and the main frame, so the trace
// shows who comes first. The range 110 to 119 is claimed by view and application, and kUnhandled
// by none of the test classes.
enum : int {
    kViewOnly = 100,
    kViewAndFrame = 101,
    kDocOnly = 102,
    kMainOnly = 103,
    kAppOnly = 104,
    kChildOnly = 105,
    kGuarded = 106,
    kBaseView = 107,
    kRangeFirst = 110,
    kRangeLast = 119,
    kUnhandled = 199,
};

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp(u"Test") {}
    void OnApp() { Log("app"); }
    // The true it returns marks the command as handled; the view's handler for the same range
    // returns false.
    bool OnRange(int id) {
        Log("app range " + std::to_string(id));
        return true;
    }
    const CommandMap& GetCommandMap() const override {
        using M = CommandMap;
        // Built on the first call, shared by all objects of the class and linked to the base's
        // map, where ids without an entry here are looked up.
        static const M map(CWinApp::GetCommandMap(),
                           {
                               M::On(kAppOnly, &TestApp::OnApp),
                               M::OnRangeEx(kRangeFirst, kRangeLast, &TestApp::OnRange),
                           });
        return map;
    }
};

class TestDoc : public CDocument {
public:
    void OnDoc() { Log("doc"); }
    // Shares its command with the view and the main frame. If the view's entry did not win, this
    // text would turn up in the trace.
    void OnDocShadowed() { Log("doc " + std::to_string(kViewAndFrame)); }
    const CommandMap& GetCommandMap() const override {
        using M = CommandMap;
        static const M map(CDocument::GetCommandMap(),
                           {
                               M::On(kDocOnly, &TestDoc::OnDoc),
                               M::On(kViewAndFrame, &TestDoc::OnDocShadowed),
                           });
        return map;
    }
};

class BaseView : public CView {
public:
    void OnDraw(CDC*) override {}
    void OnBase() { Log("base view"); }
    // Covered by TestView's entry for the same id; seeing this text would mean that the base's map
    // was searched first.
    void OnBoth() { Log("base view both"); }
    const CommandMap& GetCommandMap() const override {
        using M = CommandMap;
        static const M map(CView::GetCommandMap(), {
                                                       M::On(kBaseView, &BaseView::OnBase),
                                                       M::On(kViewAndFrame, &BaseView::OnBoth),
                                                   });
        return map;
    }
};

// A derived view's table comes first and chains to its base's.
class TestView : public BaseView {
public:
    void OnView() { Log("view"); }
    void OnBoth() { Log("view both"); }
    // Declines the range so that routing goes on to the application.
    bool OnRange(int id) {
        Log("view declines " + std::to_string(id));
        return false;
    }
    // Says nothing unless it greys the command.
    void OnUpdateMainOnly(CCmdUI* ui) {
        if (gViewGreysMainOnly) ui->Enable(false);
    }
    const CommandMap& GetCommandMap() const override {
        using M = CommandMap;
        static const M map(BaseView::GetCommandMap(),
                           {
                               M::OnUpdate(kMainOnly, &TestView::OnUpdateMainOnly),
                               M::On(kViewOnly, &TestView::OnView),
                               M::On(kViewAndFrame, &TestView::OnBoth),
                               M::OnRangeEx(kRangeFirst, kRangeLast, &TestView::OnRange),
                           });
        return map;
    }
};

class TestChild : public CMDIChildWnd {
public:
    void OnChild() { Log("child"); }
    const CommandMap& GetCommandMap() const override {
        using M = CommandMap;
        static const M map(CMDIChildWnd::GetCommandMap(), {M::On(kChildOnly, &TestChild::OnChild)});
        return map;
    }
};

class TestMain : public CMDIFrameWnd {
public:
    bool guardEnabled = false;
    void OnMain() { Log("main"); }
    void OnBoth() { Log("main both"); }
    void OnGuarded() { Log("guarded"); }
    // One flag drives enabling, check mark and text, so a test can tell that all three reached the
    // menu item.
    void OnUpdateGuarded(CCmdUI* ui) {
        ui->Enable(guardEnabled);
        ui->SetCheck(guardEnabled ? 1 : 0);
        ui->SetText(guardEnabled ? u"&On" : u"&Off");
    }
    const CommandMap& GetCommandMap() const override {
        using M = CommandMap;
        static const M map(CMDIFrameWnd::GetCommandMap(),
                           {
                               M::On(kMainOnly, &TestMain::OnMain),
                               M::On(kViewAndFrame, &TestMain::OnBoth),
                               M::On(kGuarded, &TestMain::OnGuarded),
                               M::OnUpdate(kGuarded, &TestMain::OnUpdateGuarded),
                           });
        return map;
    }
};

// Registers the menu, accelerators and toolbar under id 1 before the frame that loads them is
// created, then opens a document, which brings the child frame and view that commands pass
// through.
class Routing : public platform::testing::Headless {
protected:
    void SetUp() override {
        gTrace = &trace;
        platform::Resources().Clear();
        platform::Resources().AddMenu(
            {1,
             {platform::MenuItemTemplate::Popup(
                 u"&File", {
                               platform::MenuItemTemplate::Item(u"&Guarded", kGuarded),
                               platform::MenuItemTemplate::Separator(),
                               platform::MenuItemTemplate::Popup(
                                   u"More",
                                   {
                                       platform::MenuItemTemplate::Item(u"Main", kMainOnly),
                                       platform::MenuItemTemplate::Item(u"Nobody", kUnhandled),
                                   }),
                           })}});
        // Ctrl+V and Shift+Insert are also editing keys of a text box, while plain Insert is not;
        // all three lead to kMainOnly, so a test can tell which of them the box kept.
        platform::Resources().AddAccelerators({1,
                                               {{FVIRTKEY | FCONTROL, 'G', kGuarded},
                                                {FVIRTKEY | FCONTROL, 'V', kMainOnly},
                                                {FVIRTKEY | FSHIFT, VK_INSERT, kMainOnly},
                                                {FVIRTKEY, VK_INSERT, kMainOnly}}});
        // The 0 takes up an index of its own: kGuarded is button 0, kMainOnly button 2 and
        // kUnhandled button 3.
        platform::Resources().AddToolbar({1, {kGuarded, 0, kMainOnly, kUnhandled}});
        main = new TestMain;
        ASSERT_TRUE(main->LoadFrame(1));
        app.m_pMainWnd = main;
        docTemplate = CDocTemplate::Make<TestDoc, TestChild, TestView, CMultiDocTemplate>(2);
        doc = docTemplate->OpenDocumentFile({});
        ASSERT_NE(doc, nullptr);
    }
    void TearDown() override {
        // The window goes before the trace pointer is reset, so a handler that runs during
        // destruction still has somewhere to write.
        if (app.m_pMainWnd) main->DestroyWindow();
        platform::Resources().Clear();
        gTrace = nullptr;
        gViewGreysMainOnly = false;
    }
    // Enters the routing at the main frame directly, without a message or a key press.
    bool Route(int id) {
        CmdArgs args;
        return main->OnCmdMsg(id, CN_COMMAND, args);
    }

    std::vector<std::string> trace;
    TestApp app;
    TestMain* main = nullptr;
    std::unique_ptr<CMultiDocTemplate> docTemplate;
    CDocument* doc = nullptr;
};

} // namespace

// Active view, then document, then child frame, then main frame, then application.
TEST_F(Routing, CommandsReachTheFirstTargetThatHandlesThem) {
    struct Case {
        int id;
        const char* handler;
    } cases[] = {{kViewOnly, "view"},     {kViewAndFrame, "view both"}, {kDocOnly, "doc"},
                 {kChildOnly, "child"},   {kMainOnly, "main"},          {kAppOnly, "app"},
                 {kBaseView, "base view"}};
    for (const Case& c : cases) {
        trace.clear();
        EXPECT_TRUE(Route(c.id)) << c.id;
        // Comparing the whole trace also proves that routing stopped there: kViewAndFrame must
        // give "view both" alone, though document and main frame have entries for it too.
        EXPECT_EQ(trace, std::vector<std::string>{c.handler}) << c.id;
    }
    trace.clear();
    EXPECT_FALSE(Route(kUnhandled));
    EXPECT_TRUE(trace.empty());
}

TEST_F(Routing, AHandlerThatDeclinesLetsRoutingGoOn) {
    EXPECT_TRUE(Route(kRangeFirst + 3));
    // 110 + 3 is 113: the view is asked first and returns false, then the application takes it.
    // The command counts as handled because the last one asked accepted it.
    EXPECT_EQ(trace, (std::vector<std::string>{"view declines 113", "app range 113"}));
}

TEST_F(Routing, WithoutAnActiveViewTheFrameHandlesIt) {
    // Without the view its document drops out of the route as well; otherwise the document's own
    // entry would have logged "doc 101" before the main frame was reached.
    main->MDIGetActive()->SetActiveView(nullptr, false);
    EXPECT_TRUE(Route(kViewAndFrame));
    EXPECT_EQ(trace, std::vector<std::string>{"main both"});
}

// A command with no control behind it is refused while its update handler disables it.
TEST_F(Routing, DisabledCommandPostedToTheFrameIsRefused) {
    // A high word of 0 and a last argument of 0 say that no control sent this. Posting only queues
    // the message, so the pump has to run before the trace is checked.
    main->PostMessage(WM_COMMAND, MAKEWPARAM(kGuarded, 0), 0);
    platform::PumpMessages();
    EXPECT_TRUE(trace.empty());
    main->guardEnabled = true;
    main->PostMessage(WM_COMMAND, MAKEWPARAM(kGuarded, 0), 0);
    platform::PumpMessages();
    EXPECT_EQ(trace, std::vector<std::string>{"guarded"});
    // An accelerator is such a command too.
    trace.clear();
    main->guardEnabled = false;
    // The key goes to the view, yet it has to be matched against the accelerators of the frame.
    platform::SendKeyDown(*main->GetActiveView(), 'G', {.control = true});
    EXPECT_TRUE(trace.empty());
    main->guardEnabled = true;
    platform::SendKeyDown(*main->GetActiveView(), 'G', {.control = true});
    EXPECT_EQ(trace, std::vector<std::string>{"guarded"});
    // The flag is still on, so only the missing Ctrl can explain why no second entry appears.
    platform::SendKeyDown(*main->GetActiveView(), 'G');
    EXPECT_EQ(trace.size(), 1u);
}

// A box on a view takes its own editing keys; the frame's commands on them are the view's.
TEST_F(Routing, ABoxOnAViewTakesItsEditingKeys) {
    CView* view = main->GetActiveView();
    CEdit box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), view, 3000));
    box.SetFocus();
    // Both keys are in the frame's accelerator table, so an empty trace shows that the box had
    // first claim on them.
    platform::SendKeyDown(box, 'V', {.control = true});
    platform::SendKeyDown(box, VK_INSERT, {.shift = true});
    EXPECT_TRUE(trace.empty());
    // Other keys of the frame are the frame's wherever they are pressed.
    platform::SendKeyDown(box, VK_INSERT);
    EXPECT_EQ(trace, std::vector<std::string>{"main"});
    trace.clear();
    // The same two keys pressed on the view itself do run the frame's command, once each.
    platform::SendKeyDown(*view, 'V', {.control = true});
    platform::SendKeyDown(*view, VK_INSERT, {.shift = true});
    EXPECT_EQ(trace, (std::vector<std::string>{"main", "main"}));
}

TEST_F(Routing, UpdateUiReachesNestedMenuItemsAndLeavesSeparators) {
    CMenu menu = *main->GetMenu();
    CMenu& file = *menu.GetSubMenu(0);
    main->guardEnabled = true;
    UpdateMenuUI(menu, main, true);
    // The comparison is for the exact state, so checked alone also means not greyed.
    EXPECT_EQ(file.GetMenuState(kGuarded, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(file.GetMenuString(kGuarded, MF_BYCOMMAND), u"&On");
    // Position 1 lies between the Guarded item and the More submenu and must still be a plain
    // separator after the update.
    EXPECT_EQ(file.GetMenuState(1, MF_BYPOSITION), MF_SEPARATOR);
    // A command with a handler and no update handler stays enabled; one nobody handles greys.
    EXPECT_EQ(menu.GetMenuState(kMainOnly, MF_BYCOMMAND), 0u);
    // This item and kMainOnly sit two levels down, in More, and are found by command from the top
    // menu.
    EXPECT_EQ(menu.GetMenuState(kUnhandled, MF_BYCOMMAND), MF_GRAYED);
    main->guardEnabled = false;
    UpdateMenuUI(menu, main, false);
    // Greyed alone: the check mark set by the first update must be gone as well.
    EXPECT_EQ(menu.GetMenuState(kGuarded, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(menu.GetMenuString(kGuarded, MF_BYCOMMAND), u"&Off");
}

TEST_F(Routing, ToolbarButtonsFollowTheirUpdateHandlers) {
    auto* toolbar = new CMFCToolBar;
    ASSERT_TRUE(toolbar->Create(main));
    ASSERT_TRUE(toolbar->LoadToolBar(1));
    main->OnUpdateCmdUIs();
    // The flag starts out false, so the update handler greys button 0. Button 2 is enabled by its
    // handler in the main frame, and button 3 is greyed for want of one.
    EXPECT_FALSE(toolbar->IsButtonEnabled(0));
    EXPECT_TRUE(toolbar->IsButtonEnabled(2));
    EXPECT_FALSE(toolbar->IsButtonEnabled(3));
    main->guardEnabled = true;
    // Changing the flag is followed by a fresh round of updates, in which the handlers are asked
    // again.
    main->OnUpdateCmdUIs();
    EXPECT_TRUE(toolbar->IsButtonEnabled(0));
    EXPECT_EQ(toolbar->GetButtonCheck(0), 1);
    // A button greyed once is enabled again when the update that greyed it says nothing and a
    // handler is there: the toolbar keeps no state an earlier update left.
    gViewGreysMainOnly = true;
    main->OnUpdateCmdUIs();
    EXPECT_FALSE(toolbar->IsButtonEnabled(2));
    gViewGreysMainOnly = false;
    main->OnUpdateCmdUIs();
    EXPECT_TRUE(toolbar->IsButtonEnabled(2));
    toolbar->SetButtonVisible(2, false);
    // Hiding and greying are separate: kUnhandled is greyed but still listed. The separator is not
    // a command and does not appear.
    EXPECT_EQ(toolbar->VisibleCommands(), (std::vector<int>{kGuarded, kUnhandled}));
    toolbar->DestroyWindow();
    // Created with new in this test, so it is deleted here once its window is gone.
    delete toolbar;
}

namespace {

// Keeps its own list rather than using Log, because the test below runs without the Routing
// fixture and the shared trace pointer is then null.
class Notified : public CWnd {
public:
    std::vector<std::string> seen;
    void OnListDoubleClick() { seen.push_back("dblclk"); }
    void OnTree(NMHDR* header, LRESULT* result) {
        seen.push_back("notify " + std::to_string(header->idFrom));
        *result = 7;
    }
    // Adding both arguments shows that each arrived: 2 and 3 must give "private 5". The 42 has to
    // come back as the result of SendMessage.
    LRESULT OnPrivate(WPARAM w, LPARAM l) {
        seen.push_back("private " + std::to_string(w + l));
        return 42;
    }
    const CommandMap& GetCommandMap() const override {
        using M = CommandMap;
        static const M map(CWnd::GetCommandMap(),
                           {
                               M::OnControl(LBN_DBLCLK, 5, &Notified::OnListDoubleClick),
                               M::OnNotify(NM_DBLCLK, 6, &Notified::OnTree),
                               M::OnMessage(WM_APP + 1, &Notified::OnPrivate),
                           });
        return map;
    }
};

} // namespace

TEST(CommandMap, ControlNotificationsAndMessagesFindTheirEntries) {
    Notified wnd;
    ASSERT_TRUE(wnd.Create(u"", WS_VISIBLE, CRect(), nullptr, 0));
    // Control 5 has an entry for the double click only, so this selection change must leave
    // nothing in the list: code and id both have to match. The nonzero last argument marks the
    // message as coming from a control.
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(5, LBN_SELCHANGE), 1);
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(5, LBN_DBLCLK), 1);
    NMHDR header{HWND{1}, 6, NM_DBLCLK};
    LRESULT result = 0;
    // The header travels as an address in the last argument and must outlive the call, which it
    // does as a local of the test.
    wnd.SendMessage(WM_NOTIFY, 6, reinterpret_cast<LPARAM>(&header));
    EXPECT_EQ(wnd.SendMessage(WM_APP + 1, 2, 3), 42);
    // Checked before the direct call below, which runs the same notify handler again and adds to
    // the list.
    EXPECT_EQ(wnd.seen, (std::vector<std::string>{"dblclk", "notify 6", "private 5"}));
    CmdArgs args;
    args.header = &header;
    args.result = &result;
    // Reaches the same entry without a message, so the handler's 7 can be read through the pointer
    // given in args.
    EXPECT_TRUE(wnd.OnCmdMsg(6, CN_NOTIFY, args));
    EXPECT_EQ(result, 7);
    wnd.DestroyWindow();
}
