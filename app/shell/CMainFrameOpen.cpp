// The main frame's window openers: the common opening of a window with its start record, the
// questionnaire, group-input and portfolio windows and dialogs.
#include "app/shell/CMainFrame.h"

#include "app/resources/PortfolioDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/CQznDocTemplate.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewStart.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/classids.h"
#include "model/core/typedarrs.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/mavgrpinput.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CDialog.h"

namespace {

// The first view among the frame's descendants, for views that do not record themselves.
CView* FirstViewOf(CWnd* wnd) {
    // Searches depth first: a child is tested before its own children, and its whole subtree
    // before the next sibling.
    for (CWnd* child : wnd->Children()) {
        if (auto* view = dynamic_cast<CView*>(child)) return view;
        if (CView* below = FirstViewOf(child)) return below;
    }
    return nullptr;
}

// A null device counts as not being keyboard entry.
bool IsKeyboardEntry(const mavgrpinput* device) {
    return device && (device->isA() == cid::appdirectentry || device->isA() == cid::mavdirectentry);
}

// A group set whose device list assigns at least one device.
bool HasAssignedDevice(tradeset* set) {
    // Points at the set's own list, without copying it. A null set or one of another class leaves
    // the pointer null, and the answer is false.
    const qzint* devices = nullptr;
    if (auto* named = dynamic_cast<namedgroup*>(set)) devices = &named->devmap;
    if (auto* anonymous = dynamic_cast<anongroup*>(set)) devices = &anonymous->devmap;
    if (!devices) return false;
    // An entry of -1 means no device. A list of -1, -1, 3 gives true; an empty list, or one
    // holding only -1, gives false.
    for (int i = 0; i < devices->GetItemsInContainer(); ++i)
        if (devices->i(i) != -1) return true;
    return false;
}

} // namespace

// For windows that need no start data: the record lives only for this call.
CView* CMainFrame::OpenView(int templateId) {
    ViewStart start;
    return OpenView(templateId, start);
}

CView* CMainFrame::OpenView(int templateId, ViewStart& start, CaptionFrom from) {
    return OpenTemplate(templateId, start, from, true);
}

// The common path of the openers here: find the template, create the frame, find its view, hand
// over the start record, then run the initial update. It returns null when there is no template or
// document, when the window is not available, or when it did not survive its initial update. Only
// the unavailable case can tell the user, and only if tellUser is set.
CView* CMainFrame::OpenTemplate(int templateId, ViewStart& start, CaptionFrom from, bool tellUser) {
    auto* app = dynamic_cast<CQzn60App*>(AfxGetApp());
    CQznDocTemplate* docTemplate = app ? app->GetTemplate(templateId) : nullptr;
    if (!docTemplate || !theCurrentDoc) return nullptr;
    if (!docTemplate->IsAvailable()) {
        if (tellUser) TellNotAvailable(base::format(u"%s window", docTemplate->GetWindowName()));
        return nullptr;
    }
    // Every view records itself when it is made; a stale record must not stand in for it.
    lastView = nullptr;
    lastSpreadView = nullptr;
    // Creating the frame also makes its views, which set lastView or lastSpreadView on the way.
    CFrameWnd* frame = docTemplate->CreateNewFrame(theCurrentDoc, nullptr);
    if (!frame) return nullptr;
    // The handles are taken while frame and view surely exist. After the initial update the
    // pointers may be dangling, so they are only compared with what the handles now lead to, not
    // followed.
    HWND frameHandle = frame->GetSafeHwnd();
    CView* view = from == CaptionFrom::kSpreadView ? lastSpreadView : lastView;
    if (!view) view = FirstViewOf(frame);
    HWND viewHandle = view ? view->GetSafeHwnd() : HWND{};
    auto* shellView = dynamic_cast<ShellView*>(view);
    start.frame = frame;
    // A dialog lent through nextViewDialog reaches the view here; it is null unless an opener has
    // set it.
    start.options = nextViewDialog;
    // Comes before InitialUpdateFrame, so that the view already has its start data during its
    // initial update.
    if (shellView) shellView->TakeStart(start);
    docTemplate->InitialUpdateFrame(frame, theCurrentDoc, true);
    // A window may refuse what it was given and close in its initial update.
    if (CWnd::FromHandle(frameHandle) != frame || !view || CWnd::FromHandle(viewHandle) != view)
        return nullptr;
    if (shellView) frame->SetWindowText(shellView->GetViewTitle());
    return view;
}

// Gives the frame rather than the view, and lets the caller suppress the message about a window
// that is not available.
CFrameWnd* CMainFrame::OpenWindow(int templateId, bool tellUser) {
    ViewStart start;
    CView* view = OpenTemplate(templateId, start, CaptionFrom::kView, tellUser);
    return view ? view->GetParentFrame() : nullptr;
}

// ---- questionnaires, evaluation form and group input ----

// The questionnaire window reads its source from the frame; it is a window of its own, with
// its own caption (which names the source).
void CMainFrame::OpenQuestionnaireOn(CView* assessView, CView* ahpView) {
    // Set before the window is opened, because it reads them while opening. Callers fill one slot
    // and pass null for the other, so an earlier source of the other kind does not linger.
    questionnaireSource[0] = assessView;
    questionnaireSource[1] = ahpView;
    ViewStart start;
    start.questionSources[0] = assessView;
    start.questionSources[1] = ahpView;
    OpenView(IDR_QUESTIONNAIRE, start);
}

void CMainFrame::OpenQuestionnaire(CView* assessView) {
    OpenQuestionnaireOn(assessView, nullptr);
}

void CMainFrame::OpenQuestionnaireForAhp(CView* ahpView) {
    OpenQuestionnaireOn(nullptr, ahpView);
}

void CMainFrame::OnEvaluationForm() {
    OpenView(IDR_EVALUATION_FORM);
}

void CMainFrame::OnGroupInputMethod() {
    DialogRequest request;
    request.parent = this;
    RunDialog(kSelGrpMethodDlg, request);
}

// Works for grpkind 1 and 2 only and does nothing for other sets. Keyboard entry has no devices to
// assign, so the user gets a message instead of the dialog.
void CMainFrame::OnAssignDevices() {
    tradeset* set = analysis->curtrades();
    if (!set || (set->grpkind != 1 && set->grpkind != 2)) return;
    if (IsKeyboardEntry(analysis->grpsettings)) {
        MessageBox(u"No assignment needed for direct entry", u"", MB_OK);
        return;
    }
    DialogRequest request;
    request.parent = this;
    RunDialog(kAssignGrpDlg, request);
}

// Makes sure of a device that can ask, then of its assignments, then that it is ready, and opens
// the window last. A stop at any step leaves no window, but a device replaced in the first step
// stays replaced.
void CMainFrame::OnGroupQuestion() {
    mavgrpinput* device = analysis->grpsettings;
    if (!device || device->isA() == cid::mavgrpinput || device->isA() == cid::mavnetworkentry) {
        // A bare settings record cannot ask: keyboard entry takes its place.
        mavgrpinput* keyboard = new mavdirectentry;
        // The hook is optional and may return null or the same record; the plain keyboard record
        // is then kept. It is deleted only when a different one was made, so exactly one record
        // remains.
        if (CQzn60Doc::makeGroupDevice)
            if (mavgrpinput* made = CQzn60Doc::makeGroupDevice(*keyboard);
                made && made != keyboard) {
                delete keyboard;
                keyboard = made;
            }
        // The analysis owns its settings record, so the old one is freed before the new one takes
        // its place. The local pointer must be moved as well, since it still refers to the deleted
        // record.
        delete analysis->grpsettings;
        analysis->grpsettings = keyboard;
        device = keyboard;
    }
    if (!IsKeyboardEntry(device) && !HasAssignedDevice(analysis->curtrades())) {
        ShowError(u"Please assign devices to group before asking a question");
        return;
    }
    // A window over a line that cannot be opened would collect nothing.
    if (groupDeviceReady && !groupDeviceReady(device)) return;
    // The question is tied to the window only if the window really opened.
    CView* view = OpenView(IDR_GROUP_QUESTION);
    if (view && groupQuestion) groupQuestion->SetWindow(view);
}

// ---- modal dialogs of the preferences and portfolio menus ----

void CMainFrame::OnSimulationPreferences() {
    DialogRequest request;
    request.parent = this;
    RunDialog(kSimOptsDlg, request);
}

void CMainFrame::OnDefineGroups() {
    DialogRequest request;
    request.parent = this;
    RunDialog(kAltGroupDlg, request);
}

void CMainFrame::OnSelectScenarios() {
    DialogRequest request;
    request.parent = this;
    RunDialog(kSelScenDlg, request);
}

// Needs a scenario, and goes on to the window after any ending of the dialog but Cancel.
void CMainFrame::OnDefineVariants() {
    if (analysis->scenarios.GetItemsInContainer() == 0) {
        ShowError(u"Please define a scenario before defining alternative variants");
        return;
    }
    std::unique_ptr<CDialog> dialog = MakeDialog(kVariantDlg, DialogRequest());
    if (!dialog || dialog->DoModal() == IDCANCEL) return;
    ViewStart start;
    // The dialog's choices are read after DoModal but while the dialog object still exists; it
    // lives until this method returns.
    if (auto* outcome = dynamic_cast<DialogOutcome*>(dialog.get())) outcome->FillStart(start);
    OpenView(IDR_ALTERNATIVE_VARIANTS, start);
}

void CMainFrame::OnEfficientFrontier() {
    if (analysis->scenarios.GetItemsInContainer() == 0) {
        ShowError(u"Please define a scenario before computing efficient frontier");
        return;
    }
    DialogRequest request;
    request.parent = this;
    std::unique_ptr<CDialog> dialog = MakeDialog(kFrontierDlg, request);
    if (!dialog) return;
    // Cleared before the dialog runs, so that a result left by an earlier dialog cannot pass for
    // Compute Frontier below.
    theDialogResult = 0;
    if (dialog->DoModal() == IDCANCEL) return;
    // The dialog's result is the button that ended it: Compute Frontier leaves a frontier to show.
    if (theDialogResult != IDC_FRONTIER_COMPUTE) return;
    // The dialog is lent to the new view through the frame and stays owned here. The pointer is
    // reset right after opening, before the dialog is destroyed, so no later window picks it up.
    nextViewDialog = dialog.get();
    OpenView(IDR_EFFICIENT_FRONTIER);
    nextViewDialog = nullptr;
}

// ---- portfolio windows ----

void CMainFrame::OnPortfolioWindow() {
    // Ends without a message, unlike the variant and frontier commands.
    if (analysis->scenarios.GetItemsInContainer() == 0) return;
    OpenView(IDR_PORTFOLIO);
}

// The start record gets its own copy of the chosen portfolio, so the caller keeps the original. A
// null choice leaves ownPortfolio empty and the window still opens.
CView* CMainFrame::OpenPortfolioWindow(CView* frontierView, portfolio* chosen, int index,
                                       bool flag1, bool flag2) {
    if (analysis->scenarios.GetItemsInContainer() == 0) return nullptr;
    ViewStart start;
    start.linkedView = frontierView;
    if (chosen) start.ownPortfolio.reset(chosen->dup());
    start.portfolioIndex = index;
    start.showFlags[0] = flag1;
    start.showFlags[1] = flag2;
    return OpenView(IDR_PORTFOLIO, start);
}

// Copies the list but passes the utility as a plain pointer, so the caller's suf is shared, not
// duplicated.
CView* CMainFrame::OpenOrderOfBuy(portfolioarr* list, suf* utility, int index, double value,
                                  CView* frontierView) {
    if (!list) return nullptr;
    ViewStart start;
    start.portfolioList.reset(list->dup());
    // Taken from the copy, not from the caller's list, so it stays valid as long as the copied
    // list does. The copy must therefore be made first.
    start.listedPortfolio = start.portfolioList ? start.portfolioList->p(index) : nullptr;
    start.portfolioIndex = index;
    start.value = value;
    start.sufUsed = utility;
    start.linkedView = frontierView;
    return OpenView(IDR_ORDER_OF_BUY, start);
}

// Opens only if the current scenario has a portfolio. The spread view, not the last view made, is
// the one given the start record and the caption.
void CMainFrame::OpenPortfolioDetails() {
    Scenario* current = analysis->scen(analysis->curscen);
    if (!current || !current->portfolio) return;
    ViewStart start;
    OpenView(IDR_PORTFOLIO_DETAILS, start, CaptionFrom::kSpreadView);
}

void CMainFrame::OpenPortfolioModel() {
    ViewStart start;
    OpenView(IDR_PORTFOLIO_MODEL, start, CaptionFrom::kSpreadView);
}

// Clears any lent dialog first, so the scatter diagram starts with no options dialog in its start
// record.
void CMainFrame::OpenScatterFromPortfolio() {
    nextViewDialog = nullptr;
    OpenView(IDR_SCATTER_DIAGRAM);
}
