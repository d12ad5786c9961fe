#include "app/results/GraphAltDlg.h"

#include <algorithm>

#include "app/resources/ResourceIds.h"
#include "app/results/OptionNumbers.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "platform/core/CListBox.h"

namespace {

constexpr int kGraphAltDlgAlternatives = 108, kGraphAltDlgGoals = 111, kGraphAltDlgBars = 109;
constexpr int kGoalMembers = 110, kGraphAltDlgMeasuresUnder = 104, kByWeight = 105,
              kOriginalOrder = 107;
constexpr int kProportional = 112, kEqualWidths = 113, kPetal = 106, kBarGraph = 103;
constexpr int kMostBars = 14;

} // namespace

int DefaultBarCount(goal* g, bool goalMembers) {
    if (!g) return 0;
    return std::min(goalMembers ? g->members.GetItemsInContainer() : g->numunder(), kMostBars);
}

GraphAltDlg::GraphAltDlg(CWnd* parentWnd) : QZDlg(IDD_ALTERNATIVE_GRAPH_OPTIONS, parentWnd) {
    if (!analysis) return;
    settings.alternative = analysis->curalt();
    settings.graphed = analysis->curgoal();
    settings.bars = DefaultBarCount(settings.graphed, true);
}

GraphAltDlg::GraphAltDlg(CWnd* parentWnd, const GraphAltSettings& from)
    : QZDlg(IDD_ALTERNATIVE_GRAPH_OPTIONS, parentWnd), settings(from) {}

const CommandMap& GraphAltDlg::GetCommandMap() const {
    using M = CommandMap;
    static const M map(
        QZDlg::GetCommandMap(),
        {
            M::OnControl(LBN_SELCHANGE, kGraphAltDlgAlternatives, &GraphAltDlg::OnChoiceChanged),
            M::OnControl(LBN_SELCHANGE, kGraphAltDlgGoals, &GraphAltDlg::OnChoiceChanged),
            M::On(kGoalMembers, &GraphAltDlg::OnChoiceChanged),
            M::On(kGraphAltDlgMeasuresUnder, &GraphAltDlg::OnChoiceChanged),
        });
    return map;
}

CListBox& GraphAltDlg::List(int id) const {
    return *GetDlgItemAs<CListBox>(id);
}

int GraphAltDlg::SelectedIndex(int id, namedarr& among) const {
    const int selected = List(id).GetCurSel();
    return selected < 0 ? -1 : among.getstrindex(List(id).GetText(selected).c_str());
}

bool GraphAltDlg::OnInitDialog() {
    for (int i = 0; i < analysis->numalts(); ++i)
        List(kGraphAltDlgAlternatives).AddString(analysis->a(i)->name());
    for (int i = 0; i < analysis->numgoals(); ++i)
        List(kGraphAltDlgGoals).AddString(analysis->g(i)->name());
    if (settings.alternative) {
        const std::u16string name = settings.alternative->name();
        List(kGraphAltDlgAlternatives)
            .SetCurSel(List(kGraphAltDlgAlternatives).FindStringExact(-1, name));
    }
    if (settings.graphed) {
        const std::u16string name = settings.graphed->name();
        List(kGraphAltDlgGoals).SetCurSel(List(kGraphAltDlgGoals).FindStringExact(-1, name));
    }
    SetDlgItemText(kGraphAltDlgBars, base::format(u"%d", settings.bars));
    CheckDlgButton(kGoalMembers, settings.goalMembers);
    CheckDlgButton(kGraphAltDlgMeasuresUnder, !settings.goalMembers);
    CheckDlgButton(kByWeight, settings.sortByWeight);
    CheckDlgButton(kOriginalOrder, !settings.sortByWeight);
    CheckDlgButton(kProportional, settings.proportional);
    CheckDlgButton(kEqualWidths, !settings.proportional);
    CheckDlgButton(kPetal, settings.petal);
    CheckDlgButton(kBarGraph, !settings.petal);
    return QZDlg::OnInitDialog();
}

void GraphAltDlg::OnChoiceChanged() {
    const int g = SelectedIndex(kGraphAltDlgGoals, analysis->goals);
    if (g < 0) return;
    const bool members = IsDlgButtonChecked(kGraphAltDlgMeasuresUnder) == 0;
    SetDlgItemText(kGraphAltDlgBars, base::format(u"%d", DefaultBarCount(analysis->g(g), members)));
}

void GraphAltDlg::OnOK() {
    int bars = 0;
    if (!ReadWholeCount(GetDlgItemText(kGraphAltDlgBars), bars)) {
        ShowError(u"Data entry error");
        return;
    }
    const int x = SelectedIndex(kGraphAltDlgAlternatives, analysis->alts);
    if (x >= 0) {
        settings.alternative = analysis->a(x);
        analysis->setcuralt(x);
    }
    const int g = SelectedIndex(kGraphAltDlgGoals, analysis->goals);
    if (g >= 0) settings.graphed = analysis->g(g);
    settings.bars = bars;
    settings.goalMembers = IsDlgButtonChecked(kGoalMembers) != 0;
    settings.sortByWeight = IsDlgButtonChecked(kByWeight) != 0;
    settings.proportional = IsDlgButtonChecked(kProportional) != 0;
    settings.petal = IsDlgButtonChecked(kPetal) != 0;
    EndDialog(IDOK);
}
