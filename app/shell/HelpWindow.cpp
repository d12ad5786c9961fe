/*
 * Shows a page of the help in a frame filled by a browser, and builds page paths from template
 * ids. Show finds the help file, keeps or replaces the open window, then points the browser at the
 * topic. The open window is remembered by its handle alone, which Current turns back into an
 * object. Commands are offered to the browser before the frame, and key messages are dealt with
 * here instead of in the frame's own translation.
 */
#include "app/shell/HelpWindow.h"

#include <map>

#include "app/resources/ResourceIds.h"
#include "base/format.h"
#include "platform/core/CWinApp.h"

namespace {

constexpr int kContents = 0xE1F8;
constexpr int kIndex = 0xE1F9;
constexpr int kUsingHelp = 0xE1FA;
constexpr int kClose = 0xE1FB;
const CRect kPlace(120, 80, 120 + 720, 80 + 600);

// Starts null and is not reset when the window closes, so the stored handle may be stale; Current
// checks it on each use.
HWND& CurrentHandle() {
    static HWND current;
    return current;
}

// The browser and print ids have no entry in GetCommandMap; OnCmdMsg offers them to the browser.
CMenu HelpMenu() {
    CMenu go;
    go.CreatePopupMenu();
    go.AppendMenu(MF_STRING, ID_BROWSER_BACK, u"&Back\tAlt+Left");
    go.AppendMenu(MF_STRING, ID_BROWSER_FORWARD, u"&Forward\tAlt+Right");
    go.AppendMenu(MF_SEPARATOR);
    go.AppendMenu(MF_STRING, kContents, u"&Contents");
    go.AppendMenu(MF_STRING, kIndex, u"&Index");
    go.AppendMenu(MF_STRING, kUsingHelp, u"&Using Help\tF1");
    go.AppendMenu(MF_SEPARATOR);
    go.AppendMenu(MF_STRING, kClose, u"C&lose");
    CMenu page;
    page.CreatePopupMenu();
    page.AppendMenu(MF_STRING, ID_BROWSER_FIND, u"&Find...\tCtrl+F");
    page.AppendMenu(MF_STRING, ID_BROWSER_FIND_NEXT, u"Find &Next\tF3");
    page.AppendMenu(MF_SEPARATOR);
    page.AppendMenu(MF_STRING, ID_FILE_PRINT, u"&Print...\tCtrl+P");
    CMenu bar;
    bar.CreateMenu();
    bar.AppendMenu(u"&Go", std::move(go));
    bar.AppendMenu(u"&Page", std::move(page));
    return bar;
}

// Sheets described whole on one page: each of their pages shows the page of the sheet's first.
int PageOfSheet(int templateId) {
    static const std::map<int, int> first = {
        {IDD_GOAL_POSITION, IDD_GOAL_NAME},
        {IDD_MEASURE_SCALE, IDD_MEASURE_NAME},
        {IDD_MEASURE_LABELS, IDD_MEASURE_NAME},
        {IDD_SCENARIO_BUDGET, IDD_SCENARIO_NAME},
        {IDD_SCENARIO_BENEFIT, IDD_SCENARIO_NAME},
        {IDD_SCENARIO_CONSTRAINTS, IDD_SCENARIO_NAME},
        {IDD_GROUP_CONSTRAINT, IDD_ALTERNATIVE_CONSTRAINT},
        {IDD_IF_THEN_CONSTRAINT, IDD_ALTERNATIVE_CONSTRAINT},
        {IDD_RESOURCE_CONSTRAINT, IDD_ALTERNATIVE_CONSTRAINT},
        {IDD_ALLOCATION_CONSTRAINT, IDD_ALTERNATIVE_CONSTRAINT},
    };
    // The lookup is a single step, so a value in the table must be the sheet's first page itself;
    // an id not listed is its own page.
    auto found = first.find(templateId);
    return found != first.end() ? found->second : templateId;
}

bool IsInputMessage(unsigned message) {
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_KEYUP ||
           message == WM_SYSKEYUP || message == WM_CHAR;
}

} // namespace

std::u16string WindowTopic(int templateId) {
    return base::format(u"/html/win%d.htm", templateId);
}

std::u16string DialogTopic(int templateId) {
    return base::format(u"/html/dlg%d.htm", PageOfSheet(templateId));
}

bool HelpHasTopic(std::u16string_view help, std::u16string_view topic) {
    if (help.empty()) return false;
    // The page is loaded just to learn whether it is found.
    return CWebBrowser::Load(u"its:" + std::u16string(help) + u"::" + std::u16string(topic)).found;
}

HelpWindow* HelpWindow::Current() {
    // A handle whose window is gone, or that now names another kind of window, fails the lookup or
    // the cast and gives null.
    return dynamic_cast<HelpWindow*>(CWnd::FromHandle(CurrentHandle()));
}

HelpWindow* HelpWindow::Show(std::u16string_view topic, CWnd* owner) {
    if (!owner) owner = AfxGetMainWnd();
    CWinApp* app = AfxGetApp();
    std::u16string name = app ? app->m_pszHelpFilePath : std::u16string();
    std::u16string help;
    if (!CHHCtrl::FindHelpFile(name, help)) {
        CHHCtrl::TellHelpMissing(owner, name);
        return nullptr;
    }
    HelpWindow* window = Current();
    // A window opened for another owner would close with that owner, so it is replaced rather than
    // reused.
    if (window && window->GetParent() != owner) {
        window->DestroyWindow();
        window = nullptr;
    }
    if (!window) {
        window = new HelpWindow;
        if (!window->Create(u"Corvane Help", WS_OVERLAPPEDWINDOW, kPlace, owner, 0)) return nullptr;
        // Stored only once Create has succeeded; by then OnCreate has built the browser used
        // below.
        CurrentHandle() = window->GetSafeHwnd();
    }
    window->browser_.SetHelpFile(help);
    window->browser_.NavigateTopic(topic);
    window->ShowWindow(SW_SHOW);
    window->browser_.SetFocus();
    return window;
}

int HelpWindow::OnCreate(CREATESTRUCT* cs) {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    SetMenu(HelpMenu());
    CRect client;
    GetClientRect(&client);
    // Returning -1 makes Create fail, so no help window stays open without its browser.
    return browser_.Create(this, client) ? 0 : -1;
}

void HelpWindow::OnSize(int, int cx, int cy) {
    // A size message can come while the frame is still being created, before the browser exists.
    if (browser_.IsWindow()) browser_.MoveWindow(CRect(0, 0, cx, cy));
}

const CommandMap& HelpWindow::GetCommandMap() const {
    using M = CommandMap;
    static const M map(CFrameWnd::GetCommandMap(), {
                                                       M::On(kContents, &HelpWindow::OnContents),
                                                       M::On(kIndex, &HelpWindow::OnIndex),
                                                       M::On(kUsingHelp, &HelpWindow::OnUsingHelp),
                                                       M::On(kClose, &HelpWindow::OnCloseWindow),
                                                   });
    return map;
}

bool HelpWindow::OnCmdMsg(int id, int code, CmdArgs& args) {
    if (browser_.IsWindow() && browser_.OnCmdMsg(id, code, args)) return true;
    return CFrameWnd::OnCmdMsg(id, code, args);
}

bool HelpWindow::PreTranslateMessage(MSG* msg) {
    if (!IsInputMessage(msg->message)) return CFrameWnd::PreTranslateMessage(msg);
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1) {
        OnUsingHelp();
        return true;
    }
    // Escape puts the help away, as it does a dialog, and the user is back where help was asked.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        // The close is posted, so the window still exists while this key is being handled.
        OnCloseWindow();
        return true;
    }
    if (CWnd* target = CWnd::FromHandle(msg->hwnd))
        target->SendMessage(msg->message, msg->wParam, msg->lParam);
    // True ends the key's handling here, even when no target was found and the key is dropped.
    return true;
}
