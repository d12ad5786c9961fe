/*
 * Runs the life of frame windows: loading their resources, creating views, routing commands and
 * keys, writing captions and closing. LoadFrame leads through window creation to OnCreate and
 * OnCreateClient, which make the view; InitialUpdateFrame later updates the views, shows the frame
 * and announces the active one. An MDI main frame keeps its children in a list whose front is the
 * active child, and its overrides answer for that child's view and document. Handlers may destroy
 * windows while a method runs, so several methods keep handles and look the window up again.
 */
#include "platform/core/CFrameWnd.h"

#include <algorithm>

#include "platform/core/CControlBars.h"
#include "platform/core/CDocument.h"
#include "platform/core/CEdit.h"
#include "platform/core/CWinApp.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Services.h"

namespace {

constexpr CRect kDefaultFrameRect(0, 0, 800, 600);

// Ctrl+Z, Ctrl+X, Ctrl+C, Ctrl+V and their older forms Shift+Delete, Ctrl+Insert, Shift+Insert.
bool IsBoxEditingKey(int key, bool shift, bool control, bool alt) {
    // Alt rules the key out, which also covers AltGr, reported by Windows as Ctrl+Alt.
    if (alt) return false;
    if (control && !shift)
        return key == 'Z' || key == 'X' || key == 'C' || key == 'V' || key == VK_INSERT;
    return shift && !control && (key == VK_DELETE || key == VK_INSERT);
}

// Every view among the descendants of wnd, parents before children, in creation order.
void CollectViews(CWnd* wnd, std::vector<HWND>& out) {
    for (CWnd* child : wnd->Children()) {
        if (dynamic_cast<CView*>(child)) out.push_back(child->GetSafeHwnd());
        CollectViews(child, out);
    }
}

// "App\nDoc" gives "App"; without a line feed find returns npos and the whole string is kept.
std::u16string FirstLine(const std::u16string& s) {
    return s.substr(0, s.find(u'\n'));
}

} // namespace

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

bool CFrameWnd::LoadFrame(int resourceId, unsigned style, CWnd* parent, CCreateContext* context) {
    resourceId_ = resourceId;
    CMenu menu;
    // A resource without a menu leaves the frame's present menu in place. Menu, accelerators and
    // title are set before Create, so view code that runs during creation finds them.
    if (menu.LoadMenu(resourceId)) menu_ = std::move(menu);
    if (const auto* table = platform::Resources().FindAccelerators(resourceId))
        accelerators_ = table->entries;
    m_strTitle = FirstLine(LoadResString(resourceId));
    return Create(m_strTitle, style, kDefaultFrameRect, parent, 0, context);
}

int CFrameWnd::OnCreate(CREATESTRUCT* cs) {
    auto* context = static_cast<CCreateContext*>(cs->createParams);
    // Returning -1 makes the window's creation fail, so a frame whose view could not be made does
    // not come up.
    return OnCreateClient(cs, context) ? 0 : -1;
}

bool CFrameWnd::OnCreateClient(CREATESTRUCT*, CCreateContext* context) {
    if (context && context->newView) return CreateView(context) != nullptr;
    return true;
}

// Makes a view filling the client area, or returns null when the context has no factory, the
// factory gives nothing or the window cannot be created. It does not make the view active;
// InitialUpdateFrame or SetActiveView does that.
CView* CFrameWnd::CreateView(CCreateContext* context, int id) {
    if (!context || !context->newView) return nullptr;
    CView* view = context->newView();
    if (!view) return nullptr;
    CRect client;
    GetClientRect(&client);
    if (!view->Create({}, WS_CHILD | WS_VISIBLE, client, this, id, context)) return nullptr;
    return view;
}

void CFrameWnd::SetActiveView(CView* view, bool notify) {
    CView* old = activeView_;
    if (view == old) return;
    // Changed before the notices go out, so a handler that asks the frame for its active view gets
    // the new one.
    activeView_ = view;
    if (!notify) return;
    // Taken before the old view is told, since its handler may destroy the new view. The lookup
    // below then fails and the pointer is not used.
    HWND viewHandle = view ? view->GetSafeHwnd() : HWND{};
    if (old) old->OnActivateView(false, view, old);
    if (view && CWnd::FromHandle(viewHandle) == view) view->OnActivateView(true, view, old);
}

CDocument* CFrameWnd::GetActiveDocument() const {
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument*, bool makeVisible) {
    std::vector<HWND> views;
    CollectViews(this, views);
    // The first view becomes active silently, because it has had no initial update yet; it hears
    // of its activation once the frame is shown.
    if (!activeView_ && !views.empty())
        if (auto* first = dynamic_cast<CView*>(CWnd::FromHandle(views.front())))
            SetActiveView(first, false);
    // Each handle is looked up again, since one view's initial update may destroy another view.
    for (HWND h : views)
        if (auto* view = dynamic_cast<CView*>(CWnd::FromHandle(h))) view->OnInitialUpdate();
    if (!IsWindow()) return;
    if (makeVisible) {
        ActivateFrame();
        if (CView* view = activeView_) view->OnActivateView(true, view, view);
    }
    if (IsWindow()) OnUpdateFrameTitle(true);
}

void CFrameWnd::ActivateFrame(int showCommand) {
    ShowWindow(showCommand == -1 ? SW_SHOW : showCommand);
}

void CFrameWnd::OnUpdateFrameTitle(bool addToTitle) {
    if (!(GetStyle() & FWS_ADDTOTITLE) || !addToTitle) return;
    // The call is virtual, so an MDI main frame gets the document of its active child. With title
    // "App" and document "Doc" the caption is "Doc - App" under FWS_PREFIXTITLE and "App - Doc"
    // otherwise.
    CDocument* doc = GetActiveDocument();
    if (!doc) {
        SetWindowText(m_strTitle);
    } else if (m_strTitle.empty()) {
        SetWindowText(doc->GetTitle());
    } else if (GetStyle() & FWS_PREFIXTITLE) {
        SetWindowText(doc->GetTitle() + u" - " + m_strTitle);
    } else {
        SetWindowText(m_strTitle + u" - " + doc->GetTitle());
    }
}

void CFrameWnd::OnUpdateCmdUIs() {
    // Walks a copy, so a handler that adds a child window does not upset the iteration.
    for (CWnd* child : std::vector<CWnd*>(Children())) {
        if (auto* bar = dynamic_cast<CControlBar*>(child)) bar->OnUpdateCmdUI(this, true);
    }
}

bool CFrameWnd::OnCmdMsg(int id, int code, CmdArgs& args) {
    if (CView* view = GetActiveView(); view && view->OnCmdMsg(id, code, args)) return true;
    if (DispatchFromMap(id, code, args)) return true;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, args);
}

int CFrameWnd::TranslateAccelerator(const MSG& msg) const {
    // Windows sends WM_SYSKEYDOWN for keys pressed with Alt, so both messages are needed to cover
    // entries with FALT.
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return 0;
    bool shift = platform::IsKeyDown(VK_SHIFT), control = platform::IsKeyDown(VK_CONTROL),
         alt = platform::IsKeyDown(VK_MENU);
    // A box on a window takes its own editing keys (undo, cut, copy, paste), as a box in a
    // dialog does: the window's commands on the same keys would paste into the window instead.
    if (dynamic_cast<CEdit*>(CWnd::FromHandle(msg.hwnd)) &&
        IsBoxEditingKey(static_cast<int>(msg.wParam), shift, control, alt))
        return 0;
    for (const auto& a : accelerators_) {
        if (!(a.flags & FVIRTKEY) || a.key != static_cast<int>(msg.wParam)) continue;
        // Modifiers must match exactly: an entry for Ctrl+S does not fire on Ctrl+Shift+S. The
        // first matching entry wins.
        if (bool(a.flags & FSHIFT) == shift && bool(a.flags & FCONTROL) == control &&
            bool(a.flags & FALT) == alt)
            return a.command;
    }
    return 0;
}

bool CFrameWnd::PreTranslateMessage(MSG* msg) {
    int command = TranslateAccelerator(*msg);
    if (!command) return false;
    // A high word of 1 marks an accelerator and a zero lParam means no control sent it. The
    // command runs inside this call and may destroy the frame, so nothing after it touches a
    // member.
    SendMessage(WM_COMMAND, MAKEWPARAM(command, 1), 0);
    return true;
}

// Closing goes one of three ways: the main window closes all documents and then itself, a document
// shown only in this frame is closed as a whole, and otherwise just this window goes. The active
// document can refuse first through CanCloseFrame.
void CFrameWnd::OnClose() {
    CDocument* doc = GetActiveDocument();
    if (doc && !doc->CanCloseFrame(this)) return;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        if (!doc && !app->SaveAllModified()) return;
        // Closing the documents may destroy and delete this frame, so the handle is kept in a
        // local and checked before any member is used again.
        HWND self = GetSafeHwnd();
        app->CloseAllDocuments(false);
        if (CWnd::FromHandle(self) != this) return;
        // The document may be gone by now; clearing the pointer skips the block below and leads
        // straight to DestroyWindow.
        doc = nullptr;
    }
    if (doc && doc->m_bAutoDelete) {
        bool otherFrame = false;
        for (CView* view : doc->GetViews())
            if (view->GetParentFrame() != this) otherFrame = true;
        if (!otherFrame) {
            // Closing the document destroys the frames of its views, this one included, so
            // DestroyWindow must not follow.
            doc->OnCloseDocument();
            return;
        }
        doc->PreCloseFrame(this);
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy() {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // The application's pointer is cleared before the quit message is posted, so code still
        // running during shutdown does not reach the dying window through it.
        app->m_pMainWnd = nullptr;
        platform::PostQuitMessage(0);
    }
}

void CFrameWnd::OnSetFocus(CWnd*) {
    // Reads the field rather than the virtual GetActiveView, which in an MDI main frame would
    // return the child's view and bypass the child frame.
    if (activeView_) {
        activeView_->SetFocus();
        return;
    }
    // The MDI main window passes the focus on to its active child, and so to the child's view,
    // as the MDI client window does.
    auto* mdi = dynamic_cast<CMDIFrameWnd*>(this);
    CMDIChildWnd* child = mdi ? mdi->MDIGetActive() : nullptr;
    if (child && !child->IsBeingDestroyed() && child->IsWindowVisible()) child->SetFocus();
}

void CFrameWnd::PostNcDestroy() {
    // Has to be the last thing done with the object. A frame that was not created with new must
    // have m_bAutoDelete cleared.
    if (m_bAutoDelete) delete this;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const {
    return children_.empty() ? nullptr : children_.front();
}

void CMDIFrameWnd::MDIActivate(CMDIChildWnd* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end() || IsBeingDestroyed()) return;
    CMDIChildWnd* old = children_.front();
    if (old == child) return;
    // The child moves to the front and the others keep their order: activating C in A, B, C gives
    // C, A, B. This precedes the notices, so handlers asking for the active child get the new one.
    children_.erase(it);
    children_.insert(children_.begin(), child);
    CView* oldView = old->GetActiveView();
    CView* newView = child->GetActiveView();
    old->OnMDIActivate(false, child, old);
    child->OnMDIActivate(true, child, old);
    if (oldView) oldView->OnActivateView(false, newView, oldView);
    if (newView) newView->OnActivateView(true, newView, oldView);
    OnUpdateFrameTitle(true);
}

void CMDIFrameWnd::MDINext() {
    if (children_.size() > 1) MDIActivate(children_[1]);
}

void CMDIFrameWnd::ChildCreated(CMDIChildWnd* child) {
    // Added at the back, so a new child does not displace the active one until ActivateFrame is
    // called; the very first child is active at once.
    children_.push_back(child);
}

void CMDIFrameWnd::ChildDestroyed(CMDIChildWnd* child) {
    // Has to be read before the erase, which puts another child at the front.
    bool wasActive = MDIGetActive() == child;
    std::erase(children_, child);
    // Losing an inactive child changes nothing for the rest. While the main window itself is being
    // destroyed, the remaining children are not activated one after another.
    if (!wasActive || children_.empty() || IsBeingDestroyed()) return;
    CMDIChildWnd* next = children_.front();
    next->OnMDIActivate(true, next, nullptr);
    if (CView* view = next->GetActiveView()) view->OnActivateView(true, view, nullptr);
    OnUpdateFrameTitle(true);
}

CView* CMDIFrameWnd::GetActiveView() const {
    CMDIChildWnd* child = MDIGetActive();
    // The frame's own view counts only when there are no children; an active child without a view
    // gives null.
    return child ? child->GetActiveView() : CFrameWnd::GetActiveView();
}

CDocument* CMDIFrameWnd::GetActiveDocument() const {
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    CMDIChildWnd* child = MDIGetActive();
    return child ? static_cast<CFrameWnd*>(child) : this;
}

bool CMDIFrameWnd::OnCmdMsg(int id, int code, CmdArgs& args) {
    // The child is asked as a whole, so its own command map gets a turn between its view and the
    // main frame. The base version would ask the view and then go directly to the main frame's
    // map.
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(id, code, args)) return true;
    if (DispatchFromMap(id, code, args)) return true;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, args);
}

void CMDIFrameWnd::OnUpdateFrameTitle(bool addToTitle) {
    CFrameWnd::OnUpdateFrameTitle(addToTitle);
}

bool CMDIFrameWnd::OnWndMsg(unsigned msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (msg) {
    case WM_MDICASCADE:
        MDICascade();
        break;
    case WM_MDITILE:
        MDITile(static_cast<int>(wParam));
        break;
    case WM_MDIICONARRANGE:
        MDIIconArrange();
        break;
    default:
        return CFrameWnd::OnWndMsg(msg, wParam, lParam, result);
    }
    *result = 0;
    // The count tells repeated requests apart: after two WM_MDITILE messages in a row the
    // arrangement is unchanged, but the count has risen by 2.
    ++arrangementsAsked_;
    NotifyChanged(platform::WindowChange::Geometry);
    return true;
}

bool CMDIChildWnd::LoadFrame(int resourceId, unsigned style, CWnd* parent,
                             CCreateContext* context) {
    // Without a given parent the child goes under the application's main window. WS_CHILD is added
    // even when the caller's style lacks it.
    if (!parent)
        if (CWinApp* app = AfxGetApp()) parent = app->m_pMainWnd;
    return CFrameWnd::LoadFrame(resourceId, style | WS_CHILD, parent, context);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
    // Null when there is no parent or it is not an MDI main frame; the callers here then skip the
    // work on the main frame.
    return dynamic_cast<CMDIFrameWnd*>(GetParent());
}

int CMDIChildWnd::OnCreate(CREATESTRUCT* cs) {
    // Registered before the base class creates the views, so code running in them already finds
    // this child in the main frame's list.
    if (CMDIFrameWnd* main = GetMDIFrame()) main->ChildCreated(this);
    return CFrameWnd::OnCreate(cs);
}

void CMDIChildWnd::OnDestroy() {
    CFrameWnd::OnDestroy();
    if (CMDIFrameWnd* main = GetMDIFrame()) main->ChildDestroyed(this);
}

void CMDIChildWnd::MDIActivate() {
    if (CMDIFrameWnd* main = GetMDIFrame()) main->MDIActivate(this);
}

void CMDIChildWnd::ActivateFrame(int showCommand) {
    ShowWindow(showCommand == -1 ? SW_SHOW : showCommand);
    CMDIFrameWnd* main = GetMDIFrame();
    if (!main) return;
    // MDIActivate returns at once for the child already in front, so this case sends the notices
    // itself.
    if (main->MDIGetActive() == this) {
        // The first child is active as soon as it exists; tell it so once it is shown.
        OnMDIActivate(true, this, nullptr);
        if (CView* view = GetActiveView()) view->OnActivateView(true, view, nullptr);
        main->OnUpdateFrameTitle(true);
    } else {
        main->MDIActivate(this);
    }
}

bool CMDIChildWnd::OnCmdMsg(int id, int code, CmdArgs& args) {
    if (CView* view = GetActiveView(); view && view->OnCmdMsg(id, code, args)) return true;
    // Stops here without asking the application: the main frame called this and goes on to its own
    // map and the application when the answer is false.
    return DispatchFromMap(id, code, args);
}

void CMDIChildWnd::OnUpdateFrameTitle(bool addToTitle) {
    if ((GetStyle() & FWS_ADDTOTITLE) && addToTitle)
        if (CDocument* doc = GetActiveDocument()) SetWindowText(doc->GetTitle());
    // The child's caption is the document's title alone. The main frame is updated even if this
    // child's style keeps its own caption fixed.
    if (CMDIFrameWnd* main = GetMDIFrame()) main->OnUpdateFrameTitle(addToTitle);
}
