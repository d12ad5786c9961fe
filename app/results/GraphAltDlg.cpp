/*
 * Loads a GraphAltSettings into the dialog's controls and writes the choices back into the same
 * struct on OK. OnInitDialog fills the controls once, and later changes of selection only refresh
 * the suggested number of bars. Settings change in OnOK, so the code that opened the dialog reads
 * them afterwards. The lists hold names, not objects, so a selection is traced back through its
 * text to an index in the analysis's arrays.
 */
#include "app/results/GraphAltDlg.h"

#include <algorithm>

#include "app/resources/ResourceIds.h"
#include "app/resources/ResultsDialogIds.h"
#include "app/results/OptionNumbers.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "platform/core/CListBox.h"

namespace {

constexpr int kMostBars = 14;

} // namespace

int DefaultBarCount(goal* g, bool goalMembers) {
    if (!g) return 0;
    // The cap applies to this default: 20 members give 14 bars, 5 give 5.
    return std::min(goalMembers ? g->members.GetItemsInContainer() : g->numunder(), kMostBars);
}

GraphAltDlg::GraphAltDlg(CWnd* parentWnd) : QZDlg(IDD_ALTERNATIVE_GRAPH_OPTIONS, parentWnd) {
    // Without an analysis the struct's defaults stand: 0 bars, no alternative and no goal.
    if (!analysis) return;
    settings.alternative = analysis->curalt();
    settings.graphed = analysis->curgoal();
    settings.bars = DefaultBarCount(settings.graphed, true);
}

GraphAltDlg::GraphAltDlg(CWnd* parentWnd, const GraphAltSettings& from)
    : QZDlg(IDD_ALTERNATIVE_GRAPH_OPTIONS, parentWnd), settings(from) {}

const CommandMap& GraphAltDlg::GetCommandMap() const {
    using M = CommandMap;
    // Built once, on the first call, on top of the base dialog's map. Both lists and both radio
    // buttons lead to the same handler.
    static const M map(
        QZDlg::GetCommandMap(),
        {
            M::OnControl(LBN_SELCHANGE, IDC_GRAPH_ALT_ALTERNATIVES, &GraphAltDlg::OnChoiceChanged),
            M::OnControl(LBN_SELCHANGE, IDC_GRAPH_ALT_GOALS, &GraphAltDlg::OnChoiceChanged),
            M::On(IDC_GRAPH_ALT_GOAL_MEMBERS, &GraphAltDlg::OnChoiceChanged),
            M::On(IDC_GRAPH_ALT_MEASURES_UNDER, &GraphAltDlg::OnChoiceChanged),
        });
    return map;
}

CListBox& GraphAltDlg::List(int id) const {
    return *GetDlgItemAs<CListBox>(id);
}

// Looks the selected text up in the array instead of using the list position, so the result
// indexes the analysis even if the list is in another order. No selection gives -1, which callers
// must test before indexing.
int GraphAltDlg::SelectedIndex(int id, namedarr& among) const {
    const int selected = List(id).GetCurSel();
    return selected < 0 ? -1 : among.getstrindex(List(id).GetText(selected).c_str());
}

bool GraphAltDlg::OnInitDialog() {
    for (int i = 0; i < analysis->numalts(); ++i)
        List(IDC_GRAPH_ALT_ALTERNATIVES).AddString(analysis->a(i)->name());
    for (int i = 0; i < analysis->numgoals(); ++i)
        List(IDC_GRAPH_ALT_GOALS).AddString(analysis->g(i)->name());
    if (settings.alternative) {
        const std::u16string name = settings.alternative->name();
        List(IDC_GRAPH_ALT_ALTERNATIVES)
            .SetCurSel(List(IDC_GRAPH_ALT_ALTERNATIVES).FindStringExact(-1, name));
    }
    if (settings.graphed) {
        const std::u16string name = settings.graphed->name();
        List(IDC_GRAPH_ALT_GOALS).SetCurSel(List(IDC_GRAPH_ALT_GOALS).FindStringExact(-1, name));
    }
    SetDlgItemText(IDC_GRAPH_ALT_BARS, base::format(u"%d", settings.bars));
    // Each pair of buttons is set from one flag and its negation, so one button of the pair starts
    // checked.
    CheckDlgButton(IDC_GRAPH_ALT_GOAL_MEMBERS, settings.goalMembers);
    CheckDlgButton(IDC_GRAPH_ALT_MEASURES_UNDER, !settings.goalMembers);
    CheckDlgButton(IDC_GRAPH_ALT_BY_WEIGHT, settings.sortByWeight);
    CheckDlgButton(IDC_GRAPH_ALT_ORIGINAL_ORDER, !settings.sortByWeight);
    CheckDlgButton(IDC_GRAPH_ALT_PROPORTIONAL, settings.proportional);
    CheckDlgButton(IDC_GRAPH_ALT_EQUAL_WIDTHS, !settings.proportional);
    CheckDlgButton(IDC_GRAPH_ALT_PETAL, settings.petal);
    CheckDlgButton(IDC_GRAPH_ALT_BAR_GRAPH, !settings.petal);
    return QZDlg::OnInitDialog();
}

void GraphAltDlg::OnChoiceChanged() {
    const int g = SelectedIndex(IDC_GRAPH_ALT_GOALS, analysis->goals);
    if (g < 0) return;
    // Read from the other button of the pair: unless "measures under" is checked, the goal's
    // members are counted. The result replaces a number typed earlier.
    const bool members = IsDlgButtonChecked(IDC_GRAPH_ALT_MEASURES_UNDER) == 0;
    SetDlgItemText(IDC_GRAPH_ALT_BARS,
                   base::format(u"%d", DefaultBarCount(analysis->g(g), members)));
}

void GraphAltDlg::OnOK() {
    int bars = 0;
    // The count is checked before anything is stored, so a refused entry leaves both the settings
    // and the analysis's current alternative as they were.
    if (!ReadWholeCount(GetDlgItemText(IDC_GRAPH_ALT_BARS), bars)) {
        ShowError(u"Data entry error");
        return;
    }
    // With nothing selected, the alternative and goal the dialog started with are kept.
    const int x = SelectedIndex(IDC_GRAPH_ALT_ALTERNATIVES, analysis->alts);
    if (x >= 0) {
        settings.alternative = analysis->a(x);
        analysis->setcuralt(x);
    }
    const int g = SelectedIndex(IDC_GRAPH_ALT_GOALS, analysis->goals);
    if (g >= 0) settings.graphed = analysis->g(g);
    settings.bars = bars;
    settings.goalMembers = IsDlgButtonChecked(IDC_GRAPH_ALT_GOAL_MEMBERS) != 0;
    settings.sortByWeight = IsDlgButtonChecked(IDC_GRAPH_ALT_BY_WEIGHT) != 0;
    settings.proportional = IsDlgButtonChecked(IDC_GRAPH_ALT_PROPORTIONAL) != 0;
    settings.petal = IsDlgButtonChecked(IDC_GRAPH_ALT_PETAL) != 0;
    EndDialog(IDOK);
}
