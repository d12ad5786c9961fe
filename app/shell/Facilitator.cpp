/*
 * Runs a pane that leads the user through the program's steps, with a tree, a help browser and a
 * button. One static table supplies both the tree's lines and the actions behind each line.
 * Selecting a line finds its row by text and performs the row's actions in order, on the browser
 * or on the main frame. The controls are built when the pane's dialog is initialised and freed
 * when its window is destroyed, so the handlers allow for their being null.
 */
#include "app/shell/Facilitator.h"

#include <algorithm>
#include <utility>

#include "app/resources/ResourceIds.h"
#include "app/shell/CHHCtrl.h"
#include "app/shell/CMainFrame.h"
#include "platform/core/CButton.h"
#include "platform/core/CTreeCtrl.h"
#include "platform/core/CWinApp.h"

namespace {

// The controls keep these places in the pane's client area whatever its size.
const CRect kTreePlace(15, 60, 275, 250);
const CRect kBrowserPlace(15, 275, 275, 550);
const CRect kButtonPlace(55, 575, 200, 600);
// The least width the tree and the browser narrow to in a narrow pane.
constexpr int kLeastControlWidth = 60;
constexpr COLORREF kTreeBackground = RGB(250, 250, 250);
constexpr int kItemHeight = 18;

using A = Facilitator::Action;

A CloseAll() {
    return {A::kCloseAll, 0, {}};
}
A Topic(std::u16string topic) {
    return {A::kTopic, 0, std::move(topic)};
}
A Open(int templateId) {
    return {A::kOpen, templateId, {}};
}
// Posted commands wait in the message queue, so the step's remaining actions normally start before
// the command runs.
A Post(int command) {
    return {A::kPost, command, {}};
}
A Send(int command) {
    // A sent command is handled before the next action starts.
    return {A::kSend, command, {}};
}
A Run(int command) {
    // Goes directly to the frame's command map without a WM_COMMAND message, and is also finished
    // before the next action.
    return {A::kRun, command, {}};
}

// Null when the pane's direct parent is not the main frame; the callers then leave the frame
// alone.
CMainFrame* FrameOf(const CWnd& pane) {
    return dynamic_cast<CMainFrame*>(pane.GetParent());
}

} // namespace

// Row order and depth together define the tree: 0 is the root, 1 a branch below it, and 2 a leaf
// of the latest branch. Each text must be unique, because selection compares texts and would
// perform the actions of every matching row. Within a row, CloseAll comes ahead of the Open
// actions, otherwise it would close the windows the step has just opened.
const std::vector<Facilitator::Step>& Facilitator::Steps() {
    // Every topic but the root's ends with a blank: the help source takes it off.
    static const std::vector<Step> steps = {
        {u"QZN Steps ", 0, {Topic(kFirstTopic)}},
        {u"Structure ",
         1,
         {CloseAll(), Topic(u"/html/hs98331.htm "), Open(IDR_DATA_MATRIX),
          Open(IDR_GOALS_HIERARCHY), Post(ID_BRAINSTORMING)}},
        {u"Name the analysis ", 2, {Topic(u"/html/hs98332.htm "), Post(ID_VIEW_SUMMARY)}},
        {u"Brainstorming ", 2, {CloseAll(), Topic(u"/html/hs26.htm "), Post(ID_BRAINSTORMING)}},
        {u"Define Goals ",
         2,
         {CloseAll(), Topic(u"/html/hs387398.htm "), Open(IDR_GOALS_HIERARCHY),
          Open(IDR_BRAINSTORMING)}},
        {u"Define Measures ",
         2,
         {CloseAll(), Topic(u"/html/hs22.htm "), Open(IDR_DATA_MATRIX), Open(IDR_GOALS_HIERARCHY),
          Open(IDR_BRAINSTORMING)}},
        {u"Define Alternatives ",
         2,
         {CloseAll(), Topic(u"/html/hs24.htm "), Open(IDR_DATA_MATRIX), Open(IDR_BRAINSTORMING)}},
        {u"Assess ",
         1,
         {CloseAll(), Topic(u"/html/hs98333.htm "), Open(IDR_GOALS_HIERARCHY),
          Send(ID_ASSESSMENT_STATUS)}},
        {u"Assess Common Units ", 2, {CloseAll(), Topic(u"/html/hs25.htm "), Run(ID_ASSESS_SUFS)}},
        {u"Assess Weights ", 2, {CloseAll(), Topic(u"/html/hs27.htm "), Run(ID_ASSESS_WEIGHTS)}},
        {u"Preference Sets ", 2, {Topic(u"/html/hs21.htm "), Post(ID_SELECT_PREFSETS)}},
        {u"Results ", 1, {CloseAll(), Topic(u"/html/hs28.htm ")}},
        {u"Rank Alternatives ",
         2,
         {CloseAll(), Topic(u"/html/hs29.htm "), Open(IDR_STACKED_BAR_RANKING)}},
        {u"Compare Alternatives ",
         2,
         {CloseAll(), Topic(u"/html/hs31.htm "), Open(IDR_COMPARE_ALTERNATIVES_GRAPH)}},
        {u"Sensitivity ",
         2,
         {CloseAll(), Topic(u"/html/hs32.htm "), Open(IDR_DYNAMIC_SENSITIVITY)}},
        {u"Corvane Portfolio ", 1, {CloseAll(), Topic(u"/html/hs43.htm ")}},
        {u"Portfolio Scenarios ",
         2,
         {CloseAll(), Topic(u"/html/hs388408.htm "), Post(ID_SELECT_SCENARIOS)}},
        {u"Groups of Alternatives ",
         2,
         {CloseAll(), Topic(u"/html/hs34.htm "), Post(ID_DEFINE_GROUPS)}},
        {u"Portfolio Window ", 2, {CloseAll(), Open(IDR_PORTFOLIO), Topic(u"/html/hs35.htm ")}},
        {u"Efficient Frontier ",
         2,
         {CloseAll(), Topic(u"/html/hs36.htm "), Post(ID_EFFICIENT_FRONTIER)}},
        {u"Alternative Variants ",
         2,
         {CloseAll(), Topic(u"/html/hs37.htm "), Post(ID_DEFINE_VARIANTS)}},
    };
    return steps;
}

Facilitator::Facilitator() {
    SetCloseButton(true);
}

Facilitator::~Facilitator() {
    // The pane's window goes first, while the controls it holds are still there.
    if (IsWindow()) DestroyWindow();
    // After DestroyWindow this finds the pointers already empty; it matters for a pane without a
    // window. The window is destroyed in this body because a base destructor could no longer reach
    // the OnDestroy override below.
    FreeControls();
}

const CommandMap& Facilitator::GetCommandMap() const {
    using M = CommandMap;
    // Chained to the base class's map, so commands without an entry here can still be found there.
    static const M map(CPaneDialog::GetCommandMap(),
                       {
                           M::OnNotify(TVN_SELCHANGED, kTreeId, &Facilitator::OnStepSelected),
                           M::On(kDetailedHelpId, &Facilitator::OnDetailedHelp),
                           M::OnUpdate(kDetailedHelpId, &Facilitator::OnUpdateDetailedHelp),
                       });
    return map;
}

bool Facilitator::OnInitDialog() {
    bool result = CPaneDialog::OnInitDialog();
    // Runs whatever the base class returned; that result is passed on unchanged.
    CreateControls();
    return result;
}

void Facilitator::CreateControls() {
    tree_ = std::make_unique<CTreeCtrl>();
    tree_->Create({},
                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                      TVS_LINESATROOT | TVS_DISABLEDRAGDROP,
                  kTreePlace, this, kTreeId);
    tree_->SetBkColor(kTreeBackground);
    tree_->SetItemHeight(kItemHeight);
    // A second build replaces the browser.
    if (browser_ && browser_->IsWindow()) browser_->DestroyWindow();
    browser_ = std::make_unique<CHHCtrl>();
    browser_->Create(this, kBrowserPlace);
    CWinApp* app = AfxGetApp();
    // The help file is set before the first topic is requested from it. Without an application
    // object the path is empty.
    browser_->SetHelpFile(app ? app->m_pszHelpFilePath : std::u16string());
    browser_->NavigateTopic(kFirstTopic);
    detailedHelp_ = std::make_unique<CButton>();
    detailedHelp_->Create(u"Detailed Help", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                          kButtonPlace, this, kDetailedHelpId);
    LOGFONT lf;
    // A positive height is the height of the whole character cell, whereas a negative one would
    // measure the characters alone.
    lf.lfHeight = 17;
    lf.lfWeight = FW_DONTCARE;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfFaceName = u"Arial";
    treeFont_.CreateFontIndirect(&lf);
    // The tree receives the address of treeFont_, so the font has to outlive the tree.
    tree_->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(&treeFont_), 1);
    HTREEITEM root = nullptr;
    HTREEITEM branch = nullptr;
    // Rows are added in table order beneath the latest parent. "Structure", for example, becomes
    // the branch, the five rows of depth 2 after it go below it, and "Assess" then starts a new
    // branch. A leaf placed ahead of the first branch would have no parent item.
    for (const Step& step : Steps()) {
        if (step.depth == 0)
            root = tree_->InsertItem(step.text, TVI_ROOT, TVI_LAST);
        else if (step.depth == 1)
            branch = tree_->InsertItem(step.text, root, TVI_LAST);
        else
            tree_->InsertItem(step.text, branch, TVI_LAST);
    }
    // Opens the root alone, so the branches show while their leaves stay folded.
    tree_->Expand(root, TVE_EXPAND);
    tree_->SetItemHeight(kItemHeight);
}

void Facilitator::ShowPane(bool show, bool delay, bool activate) {
    CPaneDialog::ShowPane(show, delay, activate);
    if (show) return;
    // Hiding the pane by this route clears the frame's flag; showing it leaves the flag as it was.
    if (CMainFrame* frame = FrameOf(*this)) frame->facilitatorShown = false;
}

void Facilitator::ShowHelpTopic(std::u16string topic) {
    if (browser_) browser_->NavigateTopic(topic);
}

void Facilitator::OnStepSelected(NMHDR*, LRESULT*) {
    if (!tree_) return;
    // The handle is kept because an action may free tree_; the lookup at the end then yields null
    // instead of using a dead pointer.
    HWND treeHandle = tree_->GetSafeHwnd();
    std::u16string chosen = tree_->GetItemText(tree_->GetNextItem(nullptr, TVGN_CARET));
    for (const Step& step : Steps()) {
        // The comparison includes the blank at the end of each text, so the tree must hold the
        // table's texts unaltered.
        if (step.text != chosen) continue;
        for (const Action& action : step.actions)
            Perform(action);
    }
    // Posted so that it arrives behind the messages already queued, including commands from the
    // step's kPost actions, and the tree is given the focus message after them.
    if (CWnd* tree = CWnd::FromHandle(treeHandle)) tree->PostMessage(WM_SETFOCUS, 0, 0);
}

void Facilitator::Perform(const Action& action) {
    // The observer hears of the action before it runs, and even when there is no main frame to run
    // it on.
    if (observer) observer(action);
    CMainFrame* frame = FrameOf(*this);
    // Without the frame even kTopic is skipped, although it needs just the browser.
    if (!frame) return;
    CmdArgs args;
    switch (action.kind) {
    case Action::kCloseAll:
        // Dispatched directly, so the close command has been handled before a later kOpen action
        // runs.
        frame->DispatchFromMap(ID_WINDOW_CLOSE_ALL, CN_COMMAND, args);
        break;
    case Action::kTopic:
        ShowHelpTopic(action.topic);
        break;
    case Action::kOpen:
        frame->OpenWindow(action.id);
        // For this kind the id is a window template's, not a command's.
        break;
    case Action::kPost:
        frame->PostMessage(WM_COMMAND, static_cast<WPARAM>(action.id), 0);
        break;
    case Action::kSend:
        frame->SendMessage(WM_COMMAND, static_cast<WPARAM>(action.id), 0);
        break;
    case Action::kRun:
        frame->DispatchFromMap(action.id, CN_COMMAND, args);
        break;
    }
}

void Facilitator::OnDetailedHelp() {
    CmdArgs args;
    if (CMainFrame* frame = FrameOf(*this)) frame->DispatchFromMap(ID_HELP, CN_COMMAND, args);
}

void Facilitator::OnUpdateDetailedHelp(CCmdUI* ui) {
    ui->Enable(true);
}

// The tree and the browser keep their places while the pane is wide enough for them. In a
// narrower pane they would reach past its right edge, which would hide the end of every line
// of the help page and its scroll bar: they keep their left edges and stop as far from the
// pane's right edge, and the page wraps to what shows.
void Facilitator::OnSize(int type, int cx, int cy) {
    CPaneDialog::OnSize(type, cx, cy);
    const std::pair<CWnd*, CRect> placed[] = {{tree_.get(), kTreePlace},
                                              {browser_.get(), kBrowserPlace}};
    // Each pair is copied, so place can be narrowed without changing the constants it came from.
    for (auto [control, place] : placed) {
        // A size can arrive before the controls are built or after they are freed.
        if (!control || !control->IsWindow()) continue;
        // For the tree, with left 15 and right 275, a pane 400 wide gives 385, cut to 275. A pane
        // 200 wide gives 185, which leaves 15 free on both sides. A pane 50 wide gives 35, raised
        // to 75 to keep the least width of 60.
        place.right = std::clamp(cx - place.left, place.left + kLeastControlWidth, place.right);
        CRect now;
        control->GetWindowRect(&now);
        // GetWindowRect gives screen coordinates, while place is relative to the pane; they must
        // agree before the comparison, which spares a control already in place from being moved.
        ScreenToClient(&now);
        if (now != place) control->MoveWindow(place);
    }
}

void Facilitator::OnDestroy() {
    CPaneDialog::OnDestroy();
    FreeControls();
}

// Called from both OnDestroy and the destructor, so it has to tolerate running twice; resetting an
// empty pointer does nothing.
void Facilitator::FreeControls() {
    detailedHelp_.reset();
    browser_.reset();
    tree_.reset();
    // Comes last, once the tree that uses the font is gone.
    treeFont_.DeleteObject();
}
