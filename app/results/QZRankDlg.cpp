#include "app/results/QZRankDlg.h"

#include <cmath>

#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "platform/core/CListBox.h"

namespace {

constexpr int kRankDlgList = 101;
constexpr int kUncertainties = 102;
constexpr int kGroupRange = 103;
constexpr int kPercent = 1086;
constexpr int kPercentLabel = 1088;
constexpr int kListLabel = 1087;

} // namespace

QZRankDlg::QZRankDlg(CWnd* parentWnd) : QZDlg(303, parentWnd) {
    Init(analysis ? analysis->curmeas() : nullptr);
}

QZRankDlg::QZRankDlg(CWnd* parentWnd, bool leaveOut, bool sensitivity)
    : QZDlg(303, parentWnd), sensitivityMode(sensitivity), leaveOutOverallGoal(leaveOut) {
    Init(analysis ? analysis->curmeas() : nullptr);
}

QZRankDlg::QZRankDlg(CWnd* parentWnd, member* initial)
    : QZDlg(303, parentWnd), sensitivityMode(true), leaveOutOverallGoal(true) {
    Init(initial);
}

void QZRankDlg::Init(member* initial) {
    rankMember = initial;
    percentWeight = initial ? 100.0 * initial->overallweight : 0.0;
}

const CommandMap& QZRankDlg::GetCommandMap() const {
    using M = CommandMap;
    static const M map(QZDlg::GetCommandMap(),
                       {
                           M::OnControl(LBN_SELCHANGE, kRankDlgList, &QZRankDlg::OnSelChangeList),
                           M::OnControl(LBN_DBLCLK, kRankDlgList, &QZRankDlg::OnOK),
                       });
    return map;
}

CListBox& QZRankDlg::List() const {
    return *GetDlgItemAs<CListBox>(kRankDlgList);
}

member* QZRankDlg::SelectedMember() const {
    const int selected = List().GetCurSel();
    if (selected < 0) return nullptr;
    const std::u16string text = List().GetText(selected);
    for (int i = 0; i < analysis->nummembers(); ++i)
        if (text == analysis->mem(i)->longname()) return analysis->mem(i);
    return nullptr;
}

void QZRankDlg::ShowPercentWeight() {
    SetDlgItemText(kPercent, base::format(u"%g", percentWeight));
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
        SetDlgItemText(kListLabel, u"Sensitivity on:");
        GetDlgItem(kUncertainties)->ShowWindow(SW_HIDE);
        GetDlgItem(kGroupRange)->ShowWindow(SW_HIDE);
        ShowPercentWeight();
    } else {
        GetDlgItem(kPercent)->ShowWindow(SW_HIDE);
        GetDlgItem(kPercentLabel)->ShowWindow(SW_HIDE);
        CheckDlgButton(kUncertainties, 0);
        CheckDlgButton(kGroupRange, 0);
        if (!analysis->group) {
            GetDlgItem(kGroupRange)->ShowWindow(SW_HIDE);
            CRect client, box;
            GetClientRect(&client);
            CWnd* check = GetDlgItem(kUncertainties);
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
        percentWeight = 100.0 * m->overallweight;
        ShowPercentWeight();
    }
}

void QZRankDlg::OnOK() {
    if (member* m = SelectedMember()) rankMember = m;
    if (sensitivityMode) {
        const std::u16string text = GetDlgItemText(kPercent).substr(0, 255);
        // Not a number: the message, the old value shown again, and the dialog stays open.
        const double read = text.empty() ? ParseNumberOrKeep(u"?", NAN)
                                         : ParseNumberOrKeep(text, NAN);
        if (std::isnan(read)) {
            ShowPercentWeight();
            return;
        }
        percentWeight = read;
    } else {
        showUncertainties = IsDlgButtonChecked(kUncertainties) != 0;
        showGroupRange = analysis->group && IsDlgButtonChecked(kGroupRange) != 0;
    }
    EndDialog(IDOK);
}
