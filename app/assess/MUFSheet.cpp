/*
 * Keeps the weights pane's three tabs in step with the analysis's current preference set. The tabs
 * ask CurrentMUF what to show, SelectGoal moves the analysis's current goal and refills the
 * Weights and Interactions tabs, and StoreWeights recomputes the weights, tells the main frame and
 * refreshes the tabs. RefreshTabs keeps a snapshot from ReadAnalysis, and the idle pass refills
 * the tabs when a new reading differs from it. The edited flag and the analysis's wtsstale decide
 * whether hiding the pane stores anything.
 */
#include "app/assess/MUFSheet.h"

#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/prefs/interact.h"
#include "model/prefs/muf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CListBox.h"

namespace {

constexpr unsigned kTabPageStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;

// The goal and the goals among its members, in the order the tree shows them.
void ReadGoals(goal* g, int depth, tradeset* set, std::vector<MUFSheet::GoalShown>& out) {
    MUFSheet::GoalShown row;
    row.name = g->name();
    row.depth = depth;
    row.image = MUFGoal::ImageOf(g);
    if (muf* m = set->hasmuf(g) ? g->muffor(set) : nullptr) {
        row.kind = m->isA();
        row.status = m->status;
        row.allowreps = m->allowreps;
        row.term = m->iact ? m->iact->isA() : 0;
        row.termStatus = m->iact ? m->iact->status : 0;
    }
    out.push_back(row);
    for (int i = 0; i < g->members.GetItemsInContainer(); ++i)
        if (member* m = g->members.mem(i); m && m->isA() == cid::goal)
            ReadGoals(static_cast<goal*>(m), depth + 1, set, out);
}

} // namespace

// ---- the tabs' common part ----

bool MUFTab::OnInitDialog() {
    CPaneDialog::OnInitDialog();
    Init();
    return true;
}

void MUFTab::FillGoalList() {
    auto* list = GetDlgItemAs<CListBox>(IDC_MUF_GOALS);
    tradeset* set = theAnalysis ? theAnalysis->curtrades() : nullptr;
    if (!list || !set) return;
    list->ResetContent();
    // Goals without a MUF of their own are skipped, so a row is not a goal index: with MUFs on
    // goals 0 and 2 only, goal 2 stands on row 1. GoalOfRow therefore goes by the row's text.
    for (int i = 0; i < theAnalysis->numgoals(); ++i)
        if (set->hasmuf(theAnalysis->g(i))) list->AddString(theAnalysis->g(i)->name());
    muf* m = sheet.CurrentMUF();
    if (!m || !m->mgoal) return;
    // The first row that begins with the goal's name, case ignored.
    std::u16string name = m->mgoal->name();
    for (int row = 0; row < list->GetCount(); ++row) {
        std::u16string text = list->GetText(row);
        if (text.size() < name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = std::towlower(text[i]) == std::towlower(name[i]);
        if (same) {
            list->SetCurSel(row);
            return;
        }
    }
}

goal* MUFTab::GoalOfRow(int listId, int row) {
    auto* list = GetDlgItemAs<CListBox>(listId);
    if (!list || !theAnalysis || row < 0 || row >= list->GetCount()) return nullptr;
    std::u16string text = list->GetText(row);
    return theAnalysis->g(theAnalysis->goals.getstrindex(text.c_str()));
}

// ---- the sheet ----

// The user may close the pane as the Facilitator's; closing hides it, which stores the weights,
// and Assess > Weights (command 74) shows it again.
MUFSheet::MUFSheet() {
    SetCloseButton(true);
}

MUFSheet::~MUFSheet() {
    // The window goes while the tabs, which are members, still exist; they are destroyed only
    // after this body has run.
    if (IsWindow()) DestroyWindow();
}

int MUFSheet::OnCreate(CREATESTRUCT* cs) {
    if (CDockablePane::OnCreate(cs) == -1) return -1;
    shownAnalysis = theAnalysis;
    goal* g = theAnalysis ? theAnalysis->curgoal() : nullptr;
    currentGoalIndex = g ? g->index : 0;
    CRect empty;
    if (!tabs.Create(CMFCTabCtrl::STYLE_3D_ROUNDED, empty, this, 1)) return -1;
    tabs.SetActiveTabBoldFont(true);
    // The pages are children of the tab control, so it has to exist first. The order on screen
    // comes from the AddTab calls, not from this one: Weights is the first tab.
    if (!organize.Create(u"", &tabs, true, IDD_MUFGOAL, kTabPageStyle, 2) ||
        !weights.Create(u"", &tabs, true, IDD_MUFWEIGHTS, kTabPageStyle, 3) ||
        !interactions.Create(u"", &tabs, true, IDD_MUFIACT, kTabPageStyle, 4))
        return -1;
    tabs.AddTab(&weights, u"Weights");
    tabs.AddTab(&organize, u"Organize/Review");
    tabs.AddTab(&interactions, u"Interactions");
    return 0;
}

void MUFSheet::OnSize(int, int cx, int cy) {
    // A size message can arrive while the pane is being created, before the tab control has a
    // window.
    if (tabs.IsWindow()) tabs.MoveWindow(0, 0, cx, cy);
}

void MUFSheet::OnDestroy() {
    // Nothing is stored here: the pane goes with the frame, when the analysis is closing too,
    // and the windows that would hear of new weights are half gone.
    CDockablePane::OnDestroy();
}

void MUFSheet::ShowPane(bool show, bool delay, bool activate) {
    CDockablePane::ShowPane(show, delay, activate);
    if (show) {
        // Only changes made from now on count as edits of this showing.
        edited = false;
        RefreshTabs();
    } else if (edited || (theAnalysis && theAnalysis->wtsstale)) {
        // StoreWeights(true) also clears weightsPaneShown, which the last branch does alone when
        // there is nothing to store.
        StoreWeights(true);
    } else if (theMainFrame) {
        theMainFrame->weightsPaneShown = false;
    }
}

void MUFSheet::StoreWeights(bool leaving) {
    if (!theAnalysis) return;
    edited = false;
    theAnalysis->wtsstale = true;
    tradeset* set = theAnalysis->curtrades();
    if (set) set->calcws();
    if (theMainFrame) {
        theMainFrame->changedSet = set;
        theMainFrame->AnalysisChanged(11, nullptr);
        if (leaving) theMainFrame->weightsPaneShown = false;
    }
    theAnalysis->modified = true;
    RefreshTabs();
}

void MUFSheet::RefreshTabs() {
    for (MUFTab* tab : {static_cast<MUFTab*>(&weights), static_cast<MUFTab*>(&organize),
                        static_cast<MUFTab*>(&interactions)})
        if (tab->IsWindow()) tab->Init();
    // Taken after the tabs' Init, because filling them runs code such as setstat on the MUF; the
    // snapshot then holds the state they left behind.
    shown_ = ReadAnalysis();
}

void MUFSheet::OnUpdateCmdUI(CFrameWnd*, bool) {
    if (!IsWindow() || !IsVisible()) return;
    if (ReadAnalysis() != shown_) RefreshTabs();
}

MUFSheet::Shown MUFSheet::ReadAnalysis() {
    Shown now;
    tradeset* set = theAnalysis ? theAnalysis->curtrades() : nullptr;
    // Without a set the defaults go back, null and -1, and these differ from any real reading, so
    // the tabs are refilled when a set appears or goes.
    if (!set) return now;
    now.set = set;
    now.setIndex = set->index;
    if (goal* g = theAnalysis->curgoal()) now.currentGoal = g->index;
    if (goal* top = theAnalysis->g(0)) ReadGoals(top, 0, set, now.goals);
    return now;
}

void MUFSheet::SelectGoal(goal* g) {
    if (!g || !theAnalysis) return;
    currentGoalIndex = g->index;
    // CurrentGoal reads the analysis, not currentGoalIndex, so the goal must be set there before
    // the tabs are refilled.
    theAnalysis->setcurgoal(g->index);
    if (weights.IsInitialised() && weights.IsWindow()) {
        weights.RefillGoals();
        weights.SelectMethodRow();
        weights.ShowStatus();
    }
    if (interactions.IsInitialised() && interactions.IsWindow()) {
        interactions.RefillGoals();
        interactions.RefillLists();
        interactions.ShowStatus();
    }
}

goal* MUFSheet::CurrentGoal() {
    if (!theAnalysis) return nullptr;
    tradeset* set = theAnalysis->curtrades();
    goal* g = theAnalysis->curgoal();
    // A goal without its own MUF in this set is shown as the first goal; the analysis's current
    // goal itself is not changed.
    if (!g || !set || !set->hasmuf(g)) g = theAnalysis->g(0);
    currentGoalIndex = g ? g->index : 0;
    return g;
}

muf* MUFSheet::CurrentMUF() {
    goal* g = CurrentGoal();
    tradeset* set = theAnalysis ? theAnalysis->curtrades() : nullptr;
    return g && set ? g->muffor(set) : nullptr;
}
