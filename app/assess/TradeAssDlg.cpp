/*
 * Lets the user choose a pair of members or a stored tradeoff, then leaves the choice in shared
 * state and closes. Filling the lists also sets the MUF's status, which OnAssess checks before it
 * builds anything. Choosing a first member refills the second list with the members cantreach()
 * returns for it. Both ways out put a tradeoff in theHeldTradeoff, and theTradeoffIsNew tells
 * whether the holder must destroy it or the MUF's list owns it. What comes next is read from
 * analysis->assessstate, so that must be set before the dialog ends.
 */
#include "app/assess/TradeAssDlg.h"

#include <memory>

#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/TradeoffHandOver.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/member.h"
#include "model/core/typedarrs.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CListBox.h"

namespace {

// Values for analysis->assessstate. Assess and Review both end the dialog with IDCANCEL, so only
// this state tells them apart.
constexpr int kAssessNew = 8;
constexpr int kReviewStored = 11;
constexpr int kDone = 13;

} // namespace

TradeAssDlg::TradeAssDlg(addmuf* m, CWnd* parentWnd)
    : QZDlg(IDD_TRADEOFF_PAIRS, parentWnd), mufAssessed(m) {}

const CommandMap& TradeAssDlg::GetCommandMap() const {
    using M = CommandMap;
    using D = TradeAssDlg;
    static const M map(QZDlg::GetCommandMap(),
                       {
                           M::On(IDC_TRADEOFF_ASSESS, &D::OnAssess),
                           M::On(IDC_TRADEOFF_REVIEW, &D::OnReview),
                           M::OnControl(LBN_DBLCLK, IDC_TRADEOFF_PREVIOUS, &D::OnReview),
                           M::OnControl(LBN_SELCHANGE, IDC_TRADEOFF_FIRST, &D::OnFirstChanged),
                       });
    return map;
}

CListBox& TradeAssDlg::List(int id) const {
    return *GetDlgItemAs<CListBox>(id);
}

// Linking n members takes n - 1 tradeoffs: 4 members with 1 stored leave 4 - 1 - 1 = 2. The result
// can be zero or negative, so callers test for greater than 0.
int TradeAssDlg::NeededTradeoffs() const {
    if (!mufAssessed) return 0;
    return mufAssessed->members.GetItemsInContainer() -
           mufAssessed->trades.GetItemsInContainer() - 1;
}

bool TradeAssDlg::OnInitDialog() {
    if (mufAssessed) {
        if (mufAssessed->mgoal) SetDlgItemText(IDC_TRADEOFF_GOAL, mufAssessed->mgoal->name());
        if (mufAssessed->prefset) SetDlgItemText(IDC_TRADEOFF_SET, mufAssessed->prefset->name());
        CListBox& previous = List(IDC_TRADEOFF_PREVIOUS);
        for (int i = 0; i < mufAssessed->trades.GetItemsInContainer(); ++i)
            previous.AddString(mufAssessed->trades.tr(i)->name());
        previous.SetCurSel(0);
        // Status 1 is set first because the branch below may raise it to 2, the value that makes
        // OnAssess refuse.
        if (mufAssessed->trades.GetItemsInContainer() > 0) mufAssessed->status = 1;
        CListBox& first = List(IDC_TRADEOFF_FIRST);
        if (NeededTradeoffs() > 0) {
            for (int i = 0; i < mufAssessed->members.GetItemsInContainer(); ++i)
                first.AddString(mufAssessed->members.mem(i)->longname());
            first.SetCurSel(0);
            FillSecond();
        } else {
            first.AddString(u"No new tradeoffs needed");
            mufAssessed->status = 2;
        }
    }
    return QZDlg::OnInitDialog();
}

// Finds the member by its long name and not by its row, since the second list holds only some of
// the members. No selection, no MUF or a text that is no member's name gives null.
member* TradeAssDlg::SelectedMember(int listId) const {
    CListBox& list = List(listId);
    const int selected = list.GetCurSel();
    if (selected < 0 || !mufAssessed) return nullptr;
    const std::u16string name = list.GetText(selected);
    const int at = mufAssessed->members.getlongindex(name.c_str());
    return at < 0 ? nullptr : mufAssessed->members.mem(at);
}

void TradeAssDlg::FillSecond() {
    member* first = SelectedMember(IDC_TRADEOFF_FIRST);
    if (!first) return;
    CListBox& second = List(IDC_TRADEOFF_SECOND);
    second.ResetContent();
    // The returned array is deleted here; the members in it are only read for their names.
    std::unique_ptr<memberarr> open(mufAssessed->cantreach(first));
    for (int i = 0; open && i < open->GetItemsInContainer(); ++i)
        second.AddString(open->mem(i)->longname());
    second.SetCurSel(0);
    // Without a second member there is no pair: Assess waits for another first member.
    if (CWnd* assess = GetDlgItem(IDC_TRADEOFF_ASSESS)) assess->EnableWindow(second.GetCount() > 0);
}

void TradeAssDlg::OnAssess() {
    if (!mufAssessed) return;
    if (mufAssessed->status == 2) {
        ShowError(u"No new assessments needed");
        SetFocus();
        return;
    }
    member* first = SelectedMember(IDC_TRADEOFF_FIRST);
    member* second = SelectedMember(IDC_TRADEOFF_SECOND);
    // Every other member may already be linked to the first: there is no pair to assess.
    if (!first || !second || first == second) {
        ShowError(u"Please select two members to compare");
        return;
    }
    auto made = std::make_unique<trade>(analysis);
    made->tgoal = mufAssessed->mgoal;
    made->mufmem1 = made->mem1 = first;
    made->mufmem2 = made->mem2 = second;
    // With representatives allowed, mem1 and mem2 become the chosen ones while mufmem1 and mufmem2
    // keep the MUF's own members. If either choice gives null, the new tradeoff is deleted on
    // return and the dialog stays open.
    if (mufAssessed->allowreps && theMainFrame) {
        member* one = theMainFrame->ChooseRepresentative(first, first);
        member* two = one ? theMainFrame->ChooseRepresentative(second, second) : nullptr;
        SetFocus();
        if (!two) return;
        made->mem1 = one;
        made->mem2 = two;
    }
    made->init();
    made->setname(nullptr);
    if (mufAssessed->isA() == cid::ratiomuf) made->levA1 = 1.0;
    // A held tradeoff is destroyed only when it was new; a reviewed one still belongs to the MUF's
    // list.
    if (theTradeoffIsNew) DestroyHeldTradeoff();
    theHeldTradeoff = made.release();
    theTradeoffIsNew = true;
    analysis->assessstate = kAssessNew;
    EndDialog(IDCANCEL);
}

void TradeAssDlg::OnReview() {
    if (!mufAssessed) return;
    CListBox& list = List(IDC_TRADEOFF_PREVIOUS);
    const int selected = list.GetCurSel();
    if (selected < 0) return;
    const int at = mufAssessed->trades.getstrindex(list.GetText(selected).c_str());
    if (at < 0) return;
    if (theTradeoffIsNew) DestroyHeldTradeoff();
    theHeldTradeoff = mufAssessed->trades.tr(at);
    // Clearing the flag keeps the next Assess or Review from destroying this stored tradeoff.
    theTradeoffIsNew = false;
    analysis->assessstate = kReviewStored;
    EndDialog(IDCANCEL);
}

void TradeAssDlg::OnOK() {
    analysis->assessstate = kDone;
    // Posted, not sent, so the command is handled from the message queue after this handler has
    // returned.
    if (theMainFrame) theMainFrame->PostMessage(WM_COMMAND, ID_ASSESS_WEIGHTS, 0);
    EndDialog(IDOK);
}
