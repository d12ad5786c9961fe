// The main frame's creation, bars and panes, the run-time menu and the child windows.
#include "app/shell/CMainFrame.h"

#include "app/resources/ResourceIds.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/CQznDocTemplate.h"
#include "app/shell/CSplashWnd.h"
#include "app/shell/OpenerTable.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/ViewKind.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "platform/core/CWinApp.h"

namespace {

constexpr unsigned kPaneStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr int kStatusPaneWidth = 400;
constexpr int kWeightsPaneWidth = 475;
constexpr int kWeightsPaneHeight = 400;

// MakePane hands back a base pointer, so ownership moves to the narrower type only once the cast
// has succeeded, and release() comes first so that two owners never hold one pane. A null or
// another kind of pane is replaced by an empty CPaneDialog, which keeps the frame's reference
// bound to a real object.
std::unique_ptr<CPaneDialog> MakeSufPane() {
    std::unique_ptr<CDockablePane> made = MakePane(ID_PANE_SUFS);
    if (auto* pane = dynamic_cast<CPaneDialog*>(made.get())) {
        made.release();
        return std::unique_ptr<CPaneDialog>(pane);
    }
    return std::make_unique<CPaneDialog>();
}

std::unique_ptr<CDockablePane> MakeWeightsPane() {
    std::unique_ptr<CDockablePane> made = MakePane(ID_PANE_WEIGHTS);
    return made ? std::move(made) : std::make_unique<CDockablePane>();
}

} // namespace

std::function<bool(mavgrpinput*)> CMainFrame::groupDeviceReady;

// Members are initialised in the order the class declares them, whatever the order here. The two
// owning pointers are declared before the references, so the panes exist when the references bind;
// moving the references up in the class would bind them through pointers not yet set.
CMainFrame::CMainFrame()
    : analysis(theAnalysis), sufPane_(MakeSufPane()), weightsPane_(MakeWeightsPane()),
      m_wndSufPane(*sufPane_), m_wndWeightsPane(*weightsPane_) {
    if (CWinApp* app = AfxGetApp())
        applicationLook = app->GetProfileInt(u"Workspace", u"ApplicationLook", 219);
    if (analysis) analysis->assessing = false;
}

CMainFrame::~CMainFrame() {
    // If another frame has become the global one meanwhile, its pointer is left alone.
    if (theMainFrame == this) theMainFrame = nullptr;
}

bool CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CMDIFrameWndEx::PreCreateWindow(cs)) return false;
    cs.style |= WS_MAXIMIZE;
    return true;
}

int CMainFrame::OnCreate(CREATESTRUCT* cs) {
    stationLimit = 200;
    if (CMDIFrameWndEx::OnCreate(cs) == -1) return -1;
    CMDITabInfo tabs;
    tabs.m_style = 4;
    tabs.m_bActiveTabCloseButton = true;
    tabs.m_bDocumentMenu = true;
    EnableMDITabbedGroups(true, tabs);
    // Returning -1 makes the window's creation fail, so the frame never runs with some of its bars
    // or panes missing.
    if (!CreateBars() || !CreatePanes()) return -1;
    facilitatorShown = true;
    UpdateToolbar();
    CSplashWnd::ShowSplashScreen(this);
    ModifyStyle(0, FWS_PREFIXTITLE);
    // The facilitator shows once the message loop runs.
    facilitatorShown = false;
    // Posted rather than sent, so the command waits in the queue instead of running inside the
    // creation.
    PostMessage(WM_COMMAND, ID_FACILITATOR);
    return 0;
}

bool CMainFrame::CreateBars() {
    constexpr unsigned barStyle =
        WS_CHILD | WS_VISIBLE | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
    if (!m_wndMenuBar.Create(this, barStyle | CBRS_TOP, AFX_IDW_MENUBAR)) return false;
    if (!m_wndToolBar.Create(this, barStyle | CBRS_TOP, AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return false;
    m_wndToolBar.SetWindowText(u"Standard");
    // The bar keeps the rows its largest set needs: the windows below do not move as another
    // kind of window becomes the active one.
    m_wndToolBar.SetButtonSets(ToolbarButtonSets());
    // Both panes carry the same id, so they are told apart by their index, 0 and 1.
    const int indicators[] = {ID_SEPARATOR, ID_SEPARATOR};
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 2)) return false;
    m_wndStatusBar.SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH, 0);
    m_wndStatusBar.SetPaneInfo(1, ID_SEPARATOR, SBPS_STRETCH, kStatusPaneWidth);
    for (CControlBar* bar :
         {static_cast<CControlBar*>(&m_wndMenuBar), static_cast<CControlBar*>(&m_wndToolBar)}) {
        bar->EnableDocking(CBRS_ALIGN_ANY);
        bar->SetDockSide(CBRS_ALIGN_TOP);
    }
    return true;
}

bool CMainFrame::CreatePanes() {
    if (!m_wndFacilitator.Create(LoadResString(IDS_FACILITATOR), this, true, IDD_FACILITATOR,
                                 kPaneStyle | CBRS_LEFT, ID_PANE_FACILITATOR))
        return false;
    if (!m_wndSufPane.Create(LoadResString(IDS_ASSESS_SUFS), this, true, IDD_SUFASSESS,
                             kPaneStyle | CBRS_RIGHT, ID_PANE_SUFS))
        return false;
    if (!m_wndWeightsPane.Create(LoadResString(IDS_ASSESS_WEIGHTS), this,
                                 CRect(0, 0, kWeightsPaneWidth, kWeightsPaneHeight), true,
                                 ID_PANE_WEIGHTS, kPaneStyle | CBRS_RIGHT))
        return false;
    m_wndFacilitator.SetDockSide(CBRS_ALIGN_LEFT);
    m_wndSufPane.SetDockSide(CBRS_ALIGN_RIGHT);
    m_wndWeightsPane.SetDockSide(CBRS_ALIGN_RIGHT);
    for (CDockablePane* pane : {static_cast<CDockablePane*>(&m_wndSufPane),
                                static_cast<CDockablePane*>(&m_wndWeightsPane),
                                static_cast<CDockablePane*>(&m_wndFacilitator)}) {
        pane->EnableDocking(CBRS_ALIGN_ANY);
        // kPaneStyle creates the panes visible, and this hides them again. The two flags below
        // must agree with that, because HideSufPane and HideWeightsPane do nothing while theirs is
        // false.
        pane->ShowPane(false, false, false);
    }
    sufPaneShown = false;
    weightsPaneShown = false;
    return true;
}

void CMainFrame::BuildMainMenu(ViewKind kind) {
    CMenu menu;
    // Starts from a fresh copy of the resource each time, so popups removed for one kind of view
    // are back for the next. When either step fails, the menu in place stays.
    if (!menu.LoadMenu(IDR_MAINFRAME)) return;
    if (!RemoveForeignPopups(menu, kind)) return;
    SetMenu(menu);
    m_wndMenuBar.CreateFromMenu(menu, true, true);
}

void CMainFrame::HideWeightsPane() {
    if (!weightsPaneShown) return;
    m_wndWeightsPane.ShowPane(false, false, false);
    weightsPaneShown = false;
}

void CMainFrame::HideSufPane() {
    if (!sufPaneShown) return;
    m_wndSufPane.ShowPane(false, false, false);
    sufPaneShown = false;
}

void CMainFrame::ShowFacilitator(bool show) {
    m_wndFacilitator.ShowPane(show, false, show);
    facilitatorShown = show;
}

CMDIChildWnd* CMainFrame::CloseAllChildWindows() {
    HWND previous{};
    // With children A and B, A closes, B becomes active and closes, and the next round finds none.
    // If B refuses, it turns up again with the handle kept in previous and is returned. The handle
    // is kept rather than the pointer because closing may delete the child.
    for (;;) {
        CMDIChildWnd* active = MDIGetActive();
        if (!active) return nullptr;
        // A child that refuses to close stays active: stop instead of asking it forever.
        if (active->GetSafeHwnd() == previous) return active;
        previous = active->GetSafeHwnd();
        // Sent, not posted: the close has to be over before the next look at the active child, or
        // one still waiting to close would pass for one that refused.
        active->SendMessage(WM_CLOSE);
    }
}

void CMainFrame::ResetWindows(bool openDataMatrix) {
    CloseAllChildWindows();
    ClearCommStatus();
    // A new analysis: nothing of the old one can be taken back.
    ClearUndo();
    // The windows the program cannot show yet are left out without a message each time.
    if (theCurrentDoc) {
        if (openDataMatrix) OpenWindow(IDR_DATA_MATRIX, false);
        OpenWindow(IDR_GOALS_HIERARCHY, false);
    }
    UpdateStatusText();
    if (facilitatorShown) ShowFacilitator(true);
}

void CMainFrame::OnClose() {
    auto* app = dynamic_cast<CQzn60App*>(AfxGetApp());
    if (app) app->exiting = true;
    // The save question comes once, whether or not a window of the document is active (the
    // framework asks only when none is).
    if (app && !app->SaveAllModified()) {
        // Both flags go back because the program stays open; with closing left on, autosave would
        // stay off.
        app->exiting = false;
        closing = false;
        return;
    }
    if (theCurrentDoc) theCurrentDoc->LetGoOfChanges();
    // The base call may destroy the window and this object with it, so the handle is copied first.
    // Afterwards the this pointer is only compared, and members are touched only when the handle
    // still belongs to this frame.
    HWND self = GetSafeHwnd();
    CMDIFrameWndEx::OnClose();
    // Still here: the program is not exiting after all.
    if (CWnd::FromHandle(self) == this) {
        if (app) app->exiting = false;
        closing = false;
    }
}

void CMainFrame::OnDropFiles(const std::vector<std::u16string>& paths) {
    if (auto* app = dynamic_cast<CQzn60App*>(AfxGetApp())) app->OnDropFiles(paths);
}

bool CMainFrame::OnCmdMsg(int id, int code, CmdArgs& args) {
    if (CMDIFrameWndEx::OnCmdMsg(id, code, args)) return true;
    // The window-opening commands of the openers' table.
    if (code == CN_COMMAND && FindOpenerRow(id)) {
        // A probe only asks whether someone takes the command, so it is answered true without
        // opening a window.
        if (!args.probe) OnOpenerCommand(id);
        return true;
    }
    CQzn60Doc* doc = theCurrentDoc;
    // Any code comes this far, not just CN_COMMAND, so the document can also answer queries about
    // a command's state.
    return doc && !MDIGetActive() && doc->OnCmdMsg(id, code, args);
}
