/*
 * Fills a list with the analysis's members and hands the chosen one back through public fields.
 * Init sets the starting member and its weight in percent, and OnInitDialog then hides the
 * controls the mode does not use. In sensitivity mode a new selection replaces the percent at
 * once; in the plain mode the selection and the check boxes are read in OnOK. The constructors
 * accept a missing analysis, but showing the dialog needs one.
 */
#include "app/results/QZRankDlg.h"

#include <cmath>

#include "app/resources/RankingDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "app/views/PropertyFields.h"
#include "base/format.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "platform/core/CListBox.h"

QZRankDlg::QZRankDlg(CWnd* parentWnd) : QZDlg(IDD_RANKING_SELECTION, parentWnd) {
    Init(analysis ? analysis->curmeas() : nullptr);
}

QZRankDlg::QZRankDlg(CWnd* parentWnd, bool leaveOut, bool sensitivity)
    : QZDlg(IDD_RANKING_SELECTION, parentWnd), sensitivityMode(sensitivity),
      leaveOutOverallGoal(leaveOut) {
    Init(analysis ? analysis->curmeas() : nullptr);
}

QZRankDlg::QZRankDlg(CWnd* parentWnd, member* initial)
    : QZDlg(IDD_RANKING_SELECTION, parentWnd), sensitivityMode(true), leaveOutOverallGoal(true) {
    Init(initial);
}

void QZRankDlg::Init(member* initial) {
    rankMember = initial;
    // The weight is held as a fraction and shown in percent: 0.25 becomes 25. Without a member it
    // is 0.
    percentWeight = initial ? 100.0 * initial->overallweight : 0.0;
}

const CommandMap& QZRankDlg::GetCommandMap() const {
    using M = CommandMap;
    static const M map(
        QZDlg::GetCommandMap(),
        {
            M::OnControl(LBN_SELCHANGE, IDC_RANK_MEMBERS, &QZRankDlg::OnSelChangeList),
            M::OnControl(LBN_DBLCLK, IDC_RANK_MEMBERS, &QZRankDlg::OnOK),
        });
    return map;
}

CListBox& QZRankDlg::List() const {
    return *GetDlgItemAs<CListBox>(IDC_RANK_MEMBERS);
}

member* QZRankDlg::SelectedMember() const {
    const int selected = List().GetCurSel();
    if (selected < 0) return nullptr;
    // The entry's position cannot serve as a member index, since leaving out the overall goal
    // shifts the entries. The text is matched instead, and of members with the same long name the
    // first in analysis order is returned.
    const std::u16string text = List().GetText(selected);
    for (int i = 0; i < analysis->nummembers(); ++i)
        if (text == analysis->mem(i)->longname()) return analysis->mem(i);
    return nullptr;
}

void QZRankDlg::ShowPercentWeight() {
    SetDlgItemText(IDC_RANK_PERCENT, base::format(u"%g", percentWeight));
}

bool QZRankDlg::OnInitDialog() {
    CListBox& list = List();
    member* overall = analysis->g(0);
    for (int i = 0; i < analysis->nummembers(); ++i) {
        member* m = analysis->mem(i);
        if (leaveOutOverallGoal && m == overall) continue;
        list.AddString(m->longname());
    }
    if (rankMember) list.SelectString(-1, rankMember->longname());
    if (sensitivityMode) {
        SetDlgItemText(IDC_RANK_MEMBER_LABEL, u"Sensitivity on:");
        GetDlgItem(IDC_RANK_UNCERTAINTIES)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_RANK_GROUP_RANGE)->ShowWindow(SW_HIDE);
        ShowPercentWeight();
    } else {
        GetDlgItem(IDC_RANK_PERCENT)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_RANK_PERCENT_LABEL)->ShowWindow(SW_HIDE);
        CheckDlgButton(IDC_RANK_UNCERTAINTIES, 0);
        CheckDlgButton(IDC_RANK_GROUP_RANGE, 0);
        // Without a group only the uncertainties box remains, so it is moved and keeps its size:
        // in a client area of 400 by 200 its corner goes to (120, 150).
        if (!analysis->group) {
            GetDlgItem(IDC_RANK_GROUP_RANGE)->ShowWindow(SW_HIDE);
            CRect client, box;
            GetClientRect(&client);
            CWnd* check = GetDlgItem(IDC_RANK_UNCERTAINTIES);
            check->GetWindowRect(&box);
            check->MoveWindow(static_cast<int>(0.3 * client.Width()),
                              static_cast<int>(0.75 * client.Height()), box.Width(),
                              box.Height());
        }
    }
    return QZDlg::OnInitDialog();
}

void QZRankDlg::OnSelChangeList() {
    if (!sensitivityMode) return;
    if (member* m = SelectedMember()) {
        rankMember = m;
        // A percent typed for the member selected before is dropped here.
        percentWeight = 100.0 * m->overallweight;
        ShowPercentWeight();
    }
}

void QZRankDlg::OnOK() {
    if (member* m = SelectedMember()) rankMember = m;
    if (sensitivityMode) {
        // Not a number: the message, the old value shown again, and the dialog stays open.
        const std::optional<double> read = editing::ReadTypedNumber(
            *this, IDC_RANK_PERCENT, 255, percentWeight, base::format(u"%g", percentWeight));
        if (!read) return;
        percentWeight = *read;
    } else {
        showUncertainties = IsDlgButtonChecked(IDC_RANK_UNCERTAINTIES) != 0;
        // The group condition keeps the flag false when the box was hidden.
        showGroupRange = analysis->group && IsDlgButtonChecked(IDC_RANK_GROUP_RANGE) != 0;
    }
    EndDialog(IDOK);
}
