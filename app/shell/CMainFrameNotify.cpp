// The main frame's change notification, timers, status text, toolbar per window kind, window
// commands and command-update rules.
#include "app/shell/CMainFrame.h"

#include <algorithm>
#include <exception>

#include "app/resources/ResourceIds.h"
#include "app/shell/CChildFrame.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/ProgramViews.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/StatusText.h"
#include "app/shell/ViewKind.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "base/text.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/mavgrpinput.h"
#include "model/prefs/tradeset.h"

// Ties the frame's commands to their handlers and keeps what the frame shows in step with the
// analysis. A model change enters through AnalysisChanged, which marks the document, updates its
// views, refreshes captions where names matter, and only then forgets the changed objects. Timer
// ticks go through one guarded path that drives automatic backups and group input polls and limits
// how often a failure is reported. Status text, captions and command states are worked out again
// from the current analysis on each update, so most code here must cope with a null analysis or
// document.
const CommandMap& CMainFrame::GetCommandMap() const {
    using M = CommandMap;
    // Built once, on the first call, and shared by later calls. The base class's map is passed in
    // first and this frame's entries are added to it. On and OnUpdate entries for one ID are
    // separate: the first runs the command, the second sets its state.
    static const M map(
        CMDIFrameWndEx::GetCommandMap(),
        {
            M::On(ID_HELP, &CMainFrame::OnHelp),
            M::On(ID_CONTEXT_HELP, &CMainFrame::OnHelp),
            M::On(ID_HELP_FINDER, &CMainFrame::OnHelpContents),
            M::On(ID_DEFAULT_HELP, &CMainFrame::OnHelpContents),
            M::On(ID_HELP_INDEX, &CMainFrame::OnHelpIndex),
            M::On(ID_HELP_USING, &CMainFrame::OnHelpUsing),
            M::On(ID_WINDOW_CLOSE_ALL, &CMainFrame::OnCloseAll),
            M::On(ID_CLOSE_ALL_CHILDREN, &CMainFrame::OnCloseAllChildren),
            M::On(ID_FACILITATOR, &CMainFrame::OnFacilitator),
            M::On(ID_WINDOW_ARRANGE, &CMainFrame::OnWindowArrange),
            M::On(ID_WINDOW_CASCADE, &CMainFrame::OnWindowCascade),
            M::On(ID_WINDOW_TILE, &CMainFrame::OnWindowTile),
            M::OnUpdate(ID_WINDOW_ARRANGE, &CMainFrame::OnUpdateWindowArrangement),
            M::OnUpdate(ID_WINDOW_CASCADE, &CMainFrame::OnUpdateWindowArrangement),
            M::OnUpdate(ID_WINDOW_TILE, &CMainFrame::OnUpdateWindowArrangement),
            M::On(ID_UPDATE_TOOLBAR, &CMainFrame::OnUpdateToolbarCommand),
            M::OnUpdate(ID_CATEGORY_MULTIPLIERS, &CMainFrame::OnUpdateUnlessAssessing),
            M::OnUpdate(ID_CONSISTENCY_CHECKS, &CMainFrame::OnUpdateUnlessAssessing),
            M::OnUpdate(ID_SUF_DONE, &CMainFrame::OnUpdateUnlessAssessing),
            M::OnUpdate(ID_ASSESS_SUFS, &CMainFrame::OnUpdateUnlessAssessing),
            M::OnUpdate(ID_ASSESS_WEIGHTS, &CMainFrame::OnUpdateUnlessAssessing),
            M::OnUpdate(ID_EDIT_ADD, &CMainFrame::OnUpdateUnlessAssessing),
            M::OnUpdate(ID_CHANGE_UNITS, &CMainFrame::OnUpdateUnlessAssessing),
            M::OnUpdate(ID_EDIT_COPY, &CMainFrame::OnUpdateUnlessAssessing),
            M::OnUpdate(ID_EDIT_CUT, &CMainFrame::OnUpdateUnlessAssessing),
            M::OnUpdate(ID_EDIT_DELETE, &CMainFrame::OnUpdateUnlessAssessing),
            M::OnUpdate(ID_DELETE_ALL_ALTERNATIVES, &CMainFrame::OnUpdateUnlessAssessing),
            M::OnUpdate(ID_EDIT_MODIFY, &CMainFrame::OnUpdateUnlessAssessing),
            M::OnUpdate(ID_BRAINSTORMING, &CMainFrame::OnUpdateUnlessAssessing),
            M::OnUpdate(ID_SELECT_PREFSETS, &CMainFrame::OnUpdateUnlessAssessing),
            M::OnUpdate(ID_GROUP_INPUT_METHOD, &CMainFrame::OnUpdateGroupSet),
            M::OnUpdate(ID_ASSIGN_DEVICES, &CMainFrame::OnUpdateGroupSet),
            M::OnUpdate(ID_GROUP_SUMMARY, &CMainFrame::OnUpdateNamedGroup),
            M::OnUpdate(ID_PORTFOLIO_WINDOW, &CMainFrame::OnUpdateHasScenario),
            M::OnUpdate(ID_EFFICIENT_FRONTIER, &CMainFrame::OnUpdateHasScenario),
            M::OnUpdate(ID_DEFINE_VARIANTS, &CMainFrame::OnUpdateHasScenario),
            M::OnUpdate(ID_FACILITATOR, &CMainFrame::OnUpdateFacilitator),
            M::On(ID_NAME_PREFERENCES, &CMainFrame::OnNamePreferences),
            M::On(ID_UTILITY_PREFERENCES, &CMainFrame::OnUtilityPreferences),
            M::On(ID_BACKUP_PREFERENCES, &CMainFrame::OnBackupPreferences),
            M::On(ID_SELECT_PREFSETS, &CMainFrame::OnSelectPrefSets),
            M::On(ID_SAVE_PREFERENCES, &CMainFrame::OnSavePreferences),
            M::On(ID_LOAD_PREFERENCES, &CMainFrame::OnLoadPreferences),
            // Model editing and undo.
            M::On(ID_EDIT_ADD, &CMainFrame::OnAdd),
            M::On(ID_EDIT_MODIFY, &CMainFrame::OnModify),
            M::On(ID_EDIT_DELETE, &CMainFrame::OnDelete),
            M::On(ID_DELETE_ALL_ALTERNATIVES, &CMainFrame::OnDeleteAllAlternatives),
            M::On(ID_ADD_IDEAL_ALTERNATIVE, &CMainFrame::OnAddIdealAlternative),
            M::On(ID_RANDOM_ALTERNATIVES, &CMainFrame::OnGenerateRandomAlternatives),
            M::On(ID_CHANGE_UNITS, &CMainFrame::OnChangeMeasureUnits),
            M::On(ID_EDIT_UNDO, &CMainFrame::OnEditUndo),
            M::OnUpdate(ID_EDIT_UNDO, &CMainFrame::OnUpdateEditUndo),
            // Assessment.
            M::On(ID_ASSESS_SUFS, &CMainFrame::OnAssessSufs),
            M::On(ID_ASSESS_WEIGHTS, &CMainFrame::OnAssessWeights),
            M::On(ID_INTERACTION_GIVEN_UP, &CMainFrame::OnInteractionGivenUp),
            M::On(ID_CATEGORY_MULTIPLIERS, &CMainFrame::OnCategoryMultipliers),
            M::On(ID_CONSISTENCY_CHECKS, &CMainFrame::OnConsistencyChecks),
            M::On(ID_CONSISTENCY_START, &CMainFrame::OnConsistencyCheckStart),
            M::On(ID_SUF_DONE, &CMainFrame::OnSufDone),
            // Windows and dialogs.
            M::On(ID_EVALUATION_FORM, &CMainFrame::OnEvaluationForm),
            M::On(ID_GROUP_INPUT_METHOD, &CMainFrame::OnGroupInputMethod),
            M::On(ID_ASSIGN_DEVICES, &CMainFrame::OnAssignDevices),
            M::On(ID_GROUP_QUESTION, &CMainFrame::OnGroupQuestion),
            M::On(ID_SIMULATION_PREFERENCES, &CMainFrame::OnSimulationPreferences),
            M::On(ID_DEFINE_GROUPS, &CMainFrame::OnDefineGroups),
            M::On(ID_SELECT_SCENARIOS, &CMainFrame::OnSelectScenarios),
            M::On(ID_DEFINE_VARIANTS, &CMainFrame::OnDefineVariants),
            M::On(ID_EFFICIENT_FRONTIER, &CMainFrame::OnEfficientFrontier),
            M::On(ID_PORTFOLIO_WINDOW, &CMainFrame::OnPortfolioWindow),
            M::On(ID_PORTFOLIO_DETAILS, &CMainFrame::OnPortfolioDetails),
            // Tradeoff storage.
            M::On(ID_STORE_TRADEOFF, &CMainFrame::OnStoreTradeoff),
            M::On(ID_TRADEOFF_STARTED, &CMainFrame::OnTradeoffStart),
            M::On(ID_TRADEOFF_ASSESSED, &CMainFrame::OnTradeoffAssessed),
            M::On(ID_CONSISTENCY_ADJUST, &CMainFrame::OnConsistencyAdjust),
            M::On(ID_CONSISTENCY_REVISE, &CMainFrame::OnConsistencyRevise),
            M::On(ID_CONSISTENCY_ASSESS, &CMainFrame::OnConsistencyAssess),
            M::On(ID_INTERACTION_ASSESSED, &CMainFrame::OnInteractionAssessed),
        });
    return map;
}

// The order matters: derived values are brought up to date first, then the document compares and
// the views update, then captions follow, and the record of what changed is dropped last.
void CMainFrame::AnalysisChanged(int hint, CView* sender) {
    // Before the views draw and the saved form is compared: a level typed, pasted or undone
    // moves every set's AHP SUFs through the levels.
    if (hint == kHintLevel && analysis) analysis->levelsmoved();
    // Without a document there is nothing to mark or redraw, but the changed objects are still
    // cleared below. The flag passed to MarkModifiedIfChanged is true just for kHintSetChosen.
    if (CQzn60Doc* doc = theCurrentDoc) {
        doc->MarkModifiedIfChanged(hint == kHintSetChosen);
        UpdateViews(*doc, sender, hint);
    }
    // Captions name goals, measures, alternatives and sets: they follow names and IDs.
    if (hint == kHintName || hint == kHintId) RefreshCaptions();
    // Must stay after the view updates: until here the changed fields still tell which object the
    // hint is about. Clearing them also keeps a later change from finding pointers left by this
    // one.
    ClearChangedObjects();
}

// Works in two passes. Every view's title is renewed before any captions are compared, because
// ShowDistinctCaptions would otherwise match new titles against old ones.
void CMainFrame::RefreshCaptions() {
    CQzn60Doc* doc = theCurrentDoc;
    if (!doc) return;
    // A copy of the list, so the loop does not depend on the document's own list staying unchanged
    // while titles are refreshed.
    const std::vector<CView*> views = doc->GetViews();
    for (CView* view : views)
        if (auto* shown = dynamic_cast<ShellView*>(view)) shown->RefreshTitle();
    ShowDistinctCaptions();
}

namespace {

// A snapshot made for one comparison of captions. The frame is only pointed to, not owned, so
// entries must not be kept beyond the call that built them.
struct CaptionedWindow {
    CChildFrame* frame;
    std::u16string set; // the set its view shows, by name; empty for none
};

// Goes from views to their frames and gives one entry for each child frame. The set comes from the
// frame's active view, which need not be the view that led to the frame.
std::vector<CaptionedWindow> CaptionedWindows(CQzn60Doc& doc) {
    std::vector<CaptionedWindow> out;
    for (CView* view : doc.GetViews()) {
        auto* frame = dynamic_cast<CChildFrame*>(view->GetParentFrame());
        // Skips views outside a CChildFrame and frames already listed. A window split into two
        // views is therefore entered once.
        if (!frame || std::any_of(out.begin(), out.end(),
                                  [frame](const CaptionedWindow& w) { return w.frame == frame; }))
            continue;
        // A frame with no active view, or one that is not a ShellView, gets an empty set name and
        // so never takes part in telling windows apart.
        auto* shown = dynamic_cast<ShellView*>(frame->GetActiveView());
        out.push_back({frame, shown ? shown->ShownSetName() : std::u16string()});
    }
    return out;
}

} // namespace

// Adds the set name to a title only where two windows share the title but show different sets.
// With "Weights" open on sets A, A and B, all three get a suffix; with just the two on A, both
// stay "Weights". A window showing no set keeps its plain title and causes no suffix on others.
void CMainFrame::ShowDistinctCaptions() {
    CQzn60Doc* doc = theCurrentDoc;
    if (!doc) return;
    const std::vector<CaptionedWindow> windows = CaptionedWindows(*doc);
    for (const CaptionedWindow& w : windows) {
        // The comparison uses ViewTitle, while the suffix goes only to ShowCaption.
        const std::u16string& title = w.frame->ViewTitle();
        const bool toldApart =
            !w.set.empty() &&
            std::any_of(windows.begin(), windows.end(), [&](const CaptionedWindow& other) {
                return other.frame != w.frame && other.frame->ViewTitle() == title &&
                       !other.set.empty() && other.set != w.set;
            });
        // The plain title is written as well, so a window loses its suffix once the other window
        // that made it necessary has closed or changed its set.
        w.frame->ShowCaption(toldApart ? title + u" (" + w.set + u")" : title);
    }
}

// Only forgets the pointers and deletes nothing. The index goes back to -1, since 0 can be a real
// position.
void CMainFrame::ClearChangedObjects() {
    changedSet = nullptr;
    changedMeasure = nullptr;
    changedCategory = nullptr;
    changedAlternative = nullptr;
    changedGoal = nullptr;
    changedScenario = nullptr;
    changedIndex = -1;
}

// A failing tick is reported once, not swallowed; the timer keeps running, and a later
// success makes the next failure worth reporting again.
void CMainFrame::OnTimer(int id) {
    // Nothing thrown by a tick gets past this point. The exception's text is read as UTF-8, and
    // anything not derived from std::exception gets a fixed message.
    try {
        HandleTimer(id);
    } catch (const std::exception& e) {
        ReportTimerFailure(id, base::fromUtf8(e.what()));
    } catch (...) {
        ReportTimerFailure(id, u"An unexpected error occurred.");
    }
}

// Each successful path ends by erasing the timer's id from reportedTimers_, which arms its next
// report. Paths that did no work return without erasing, so an idle tick does not count as a
// success.
void CMainFrame::HandleTimer(int id) {
    if (!analysis) return;
    // With autobackup off, a backup tick falls through to the group input part, matches neither
    // group timer there and leaves by the last else.
    if (id == ID_TIMER_AUTOSAVE && analysis->autobackup) {
        CQzn60Doc* doc = theCurrentDoc;
        if (!doc) return;
        // AutoSave tells of a failure by returning false and leaving its text in autoSaveError; a
        // thrown failure is reported by OnTimer instead.
        if (!doc->AutoSave()) {
            ReportTimerFailure(id, doc->autoSaveError);
            return;
        }
        reportedTimers_.erase(id);
        return;
    }
    if (!analysis->groupInputActive) return;
    // The settings record is the working device; the main frame's timers drive its polls.
    mavgrpinput* device = analysis->grpsettings;
    if (!device) return;
    if (id == ID_TIMER_GROUP)
        device->HandleTimer();
    else if (id == ID_TIMER_GROUP_COMMENTS)
        device->HandleComTimer();
    else
        return;
    // Reached only when a device handler returned without throwing.
    reportedTimers_.erase(id);
}

// The insert does the counting: it fails when the id is already recorded, and the call ends
// quietly. Three failing ticks in a row give one message; after a success has erased the id, the
// next failure gives another. The id goes in before the message box opens, so a tick arriving
// meanwhile cannot open a second one.
void CMainFrame::ReportTimerFailure(int id, std::u16string_view problem) {
    if (!reportedTimers_.insert(id).second) return;
    std::u16string text =
        id == ID_TIMER_AUTOSAVE
            ? base::format(u"The automatic backup copy could not be written.\n%s", problem)
            : base::format(u"Group input stopped working.\n%s", problem);
    // The pane takes only the text before the line break, such as "Group input stopped working.";
    // the message box shows the cause too.
    m_wndStatusBar.SetPaneText(0, text.substr(0, text.find(u'\n')));
    MessageBox(text, u"Error", MB_ICONERROR | MB_OK);
}

namespace {

// Collects the facts and leaves the wording to FormatStatusText. With no current set, the
// assessing flag is still filled in and the other fields keep their defaults.
std::u16string StatusTextOf(qznanalysis& analysis) {
    tradeset* set = analysis.curtrades();
    PrefSetStatus status;
    status.assessing = analysis.assessing;
    if (set) {
        status.setName = set->name();
        status.classId = set->isA();
        status.respondent = set->curmem;
        // Only a namedgroup has respondent names; curmem is the index into them.
        if (auto* named = dynamic_cast<namedgroup*>(set))
            status.respondentName = named->respnames.str(set->curmem);
    }
    return FormatStatusText(status);
}

} // namespace

// For changes that must show at once: UpdateWindow paints the bar without waiting for the message
// loop. OnUpdateCmdUIs writes the same pane in its own time.
void CMainFrame::UpdateStatusText() {
    if (closing || !analysis) return;
    m_wndStatusBar.SetPaneText(1, StatusTextOf(*analysis));
    m_wndStatusBar.UpdateWindow();
}

// Remembers the text even when the pane already shows it, because ClearCommStatus needs it to
// recognise its own message.
void CMainFrame::ShowCommStatus(std::u16string_view text) {
    commStatus_ = text;
    if (m_wndStatusBar.GetPaneText(0) != text) m_wndStatusBar.SetPaneText(0, text);
}

// Empties the pane only if it still holds the remembered text. Pane 0 is also used for timer
// failures, and a message written there since must stay.
void CMainFrame::ClearCommStatus() {
    if (commStatus_.empty()) return;
    if (m_wndStatusBar.GetSafeHwnd() && m_wndStatusBar.GetPaneText(0) == commStatus_)
        m_wndStatusBar.SetPaneText(0, u"");
    // Forgotten only after the comparison above, which needs the old text.
    commStatus_.clear();
}

void CMainFrame::OnUpdateCmdUIs() {
    CMDIFrameWndEx::OnUpdateCmdUIs();
    if (closing || !analysis || !m_wndStatusBar.GetSafeHwnd()) return;
    // A window's set changes, a window of the same title closes, without a word to the frame.
    ShowDistinctCaptions();
    // Compared first, so the pane is set only when its text really changes.
    std::u16string text = StatusTextOf(*analysis);
    if (text != m_wndStatusBar.GetPaneText(1)) m_wndStatusBar.SetPaneText(1, text);
}

// Fits the menu and the toolbar to the active window. With no child window the view is null, and
// ClassifyView(nullptr) decides the kind.
void CMainFrame::UpdateToolbar() {
    CMDIChildWnd* child = MDIGetActive();
    CView* view = child ? child->GetActiveView() : nullptr;
    ViewKind kind = ClassifyView(view);
    BuildMainMenu(kind);
    auto* shellView = dynamic_cast<ShellView*>(view);
    bool hasOptions = shellView && shellView->GetOptionsDialogId() > 0;
    std::vector<int> shown = ToolbarButtonsFor(kind, hasOptions);
    // Buttons first; a separator shows only between two groups that keep a button.
    bool buttonBefore = false;
    // Index of a hidden separator waiting for a visible button to its right, or -1. For A,
    // separator, hidden B, separator, C, the first separator waits past B and is shown when C
    // comes up, while the second stays hidden. A leading separator never waits, and a trailing one
    // is never shown.
    int pendingSeparator = -1;
    for (int i = 0; i < m_wndToolBar.GetCount(); ++i) {
        int id = m_wndToolBar.GetItemID(i);
        // An item id of 0 marks a separator. It is hidden first and made visible later only if a
        // button follows.
        if (id == 0) {
            m_wndToolBar.SetButtonVisible(i, false);
            if (buttonBefore) pendingSeparator = i;
            buttonBefore = false;
            continue;
        }
        bool visible = std::find(shown.begin(), shown.end(), id) != shown.end();
        m_wndToolBar.SetButtonVisible(i, visible);
        if (!visible) continue;
        if (pendingSeparator >= 0) m_wndToolBar.SetButtonVisible(pendingSeparator, true);
        pendingSeparator = -1;
        buttonBefore = true;
    }
    m_wndToolBar.Invalidate();
    Invalidate();
    // Paints now what the two Invalidate calls marked.
    UpdateWindow();
}

// Closes the child windows before hiding the side panes. A facilitator that was on is shown again
// at the end; one that was off stays off.
void CMainFrame::OnCloseAll() {
    CloseAllChildWindows();
    HideWeightsPane();
    HideSufPane();
    if (facilitatorShown) ShowFacilitator(true);
}

void CMainFrame::OnFacilitator() {
    ShowFacilitator(!facilitatorShown);
}

void CMainFrame::OnWindowArrange() {
    SendMessage(WM_MDIICONARRANGE);
}

void CMainFrame::OnWindowCascade() {
    SendMessage(WM_MDICASCADE);
}

void CMainFrame::OnWindowTile() {
    constexpr WPARAM MDITILE_HORIZONTAL = 1;
    SendMessage(WM_MDITILE, MDITILE_HORIZONTAL);
}

// The rules below enable a command only when something handles it, so that commands of
// windows and dialogs the program does not have yet stay greyed.
bool CMainFrame::Handles(int command) {
    // Sends the command through normal routing with the probe flag set, to learn whether something
    // would take it. The update rules depend on a probe not running the command, since they ask
    // this on every update.
    CmdArgs probe;
    probe.probe = true;
    return OnCmdMsg(command, CN_COMMAND, probe);
}

// Shared by commands that must not run during an assessment. The tests run left to right, so
// Handles is asked only when the state already allows the command.
void CMainFrame::OnUpdateUnlessAssessing(CCmdUI* ui) {
    ui->Enable(analysis && !analysis->assessing && Handles(ui->m_nID));
}

// Any set with a nonzero grpkind will do here, unlike OnUpdateNamedGroup, which asks for the exact
// class.
void CMainFrame::OnUpdateGroupSet(CCmdUI* ui) {
    tradeset* set = analysis ? analysis->curtrades() : nullptr;
    ui->Enable(set && set->grpkind != 0 && Handles(ui->m_nID));
}

void CMainFrame::OnUpdateNamedGroup(CCmdUI* ui) {
    tradeset* set = analysis ? analysis->curtrades() : nullptr;
    ui->Enable(set && set->isA() == cid::namedgroup && Handles(ui->m_nID));
}

void CMainFrame::OnUpdateHasScenario(CCmdUI* ui) {
    ui->Enable(analysis && analysis->scenarios.GetItemsInContainer() > 0 && Handles(ui->m_nID));
}

// Sets only the check mark and leaves enabling alone.
void CMainFrame::OnUpdateFacilitator(CCmdUI* ui) {
    ui->SetCheck(facilitatorShown ? 1 : 0);
}

// Tabs are cascaded into one group and tiled into groups side by side, but are never icons.
void CMainFrame::OnUpdateWindowArrangement(CCmdUI* ui) {
    // Cascade and tile are enabled with or without tabs; only arranging icons depends on them.
    ui->Enable(ui->m_nID != ID_WINDOW_ARRANGE || !AreMDITabs());
}
