/*
 * Drives one options dialog that serves two graphs, the scatter graph and the efficient frontier.
 * A constructor fills `settings`, either with defaults from the analysis or from an open window.
 * OnInitDialog then copies them into the controls and hides those the mode doesn't use. While the
 * dialog is open, the list and checkbox handlers update the current axes or the bubble flag and
 * then call ApplyEnablingRule, which decides whether utility lines are allowed. OnOK reads the
 * controls back into `settings` and closes the dialog only if the numbers pass their checks.
 */
#include "app/results/QZScatterDlg.h"

#include <algorithm>

#include "app/resources/ResourceIds.h"
#include "app/resources/ResultsDialogIds.h"
#include "app/results/OptionNumbers.h"
#include "app/results/QZScatter.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/goal.h"
#include "platform/core/CListBox.h"

namespace {

// Inclusive upper limit for utility lines in TakeCounts: 100 is accepted, 101 is refused.
constexpr int kMaxLines = 100;

} // namespace

QZScatterDlg::QZScatterDlg(CWnd* parentWnd, bool frontier) : QZDlg(IDD_SCATTER_OPTIONS, parentWnd) {
    settings.frontier = frontier;
    // Without an analysis the members stay null and the counts stay 0.
    if (!analysis) return;
    settings.horizontal = settings.vertical = settings.bubble = analysis->mem(0);
    settings.shown = analysis->numalts();
    // With 3 alternatives all 3 are labelled; with 12 only 5 are.
    settings.labelled = std::min(analysis->numalts(), 5);
}

QZScatterDlg::QZScatterDlg(CWnd* parentWnd, const QZScatter& window) : QZDlg(IDD_SCATTER_OPTIONS, parentWnd) {
    const ScatterSettings& w = window.settings;
    settings.portfolio = w.portfolio;
    // Portfolio mode wins: a window with both flags set opens the scatter form of the dialog, not
    // the frontier form.
    settings.frontier = !w.portfolio && w.frontier;
    settings.horizontal = w.horizontal;
    settings.vertical = w.vertical;
    settings.bubble = w.bubble;
    settings.sizeBubbles = w.sizeBubbles;
    // The frontier form hides the count and line fields, so their settings keep the defaults and
    // only the multiplier is carried over.
    if (settings.frontier) {
        settings.multiplier = w.multiplier;
        return;
    }
    settings.shown = w.shown;
    settings.labelled = w.labelled;
    settings.utilityLines = w.utilityLines;
    settings.labelLines = w.labelLines;
}

const CommandMap& QZScatterDlg::GetCommandMap() const {
    using M = CommandMap;
    static const M map(
        QZDlg::GetCommandMap(),
        {
            M::On(IDC_SCATTER_OK, &QZScatterDlg::OnOK),
            M::On(IDC_SCATTER_CANCEL, &QZScatterDlg::OnCancel),
            M::OnControl(LBN_SELCHANGE, IDC_SCATTER_HORIZONTAL, &QZScatterDlg::OnHorizontalChanged),
            M::OnControl(LBN_SELCHANGE, IDC_SCATTER_VERTICAL, &QZScatterDlg::OnVerticalChanged),
            M::On(IDC_SCATTER_SIZE_BUBBLES, &QZScatterDlg::OnBubblesClicked),
        });
    return map;
}

CListBox& QZScatterDlg::List(int id) const {
    return *GetDlgItemAs<CListBox>(id);
}

// Goes from the selected row to the member by its name, not by its row number, so the result
// doesn't depend on the list order matching the analysis. Gives null when no row is selected or
// the name isn't found; callers must test for that.
member* QZScatterDlg::Selected(int id) const {
    const int selected = List(id).GetCurSel();
    if (selected < 0) return nullptr;
    const int index = analysis->members.getstrindex(List(id).GetText(selected).c_str());
    return index >= 0 ? analysis->mem(index) : nullptr;
}

void QZScatterDlg::Select(int id, member* m) {
    if (m) List(id).SetCurSel(List(id).FindStringExact(-1, m->name()));
}

bool QZScatterDlg::OnInitDialog() {
    if (settings.frontier) {
        SetDlgItemText(IDC_SCATTER_VERTICAL_LABEL, u"Benefit Member");
        SetDlgItemText(IDC_SCATTER_HORIZONTAL_LABEL, u"Cost Member");
        for (int id : {IDC_SCATTER_SHOWN, IDC_SCATTER_LABELLED, IDC_SCATTER_LINES,
                       IDC_SCATTER_LABEL_LINES, IDC_SCATTER_SHOWN_LABEL, IDC_SCATTER_LINES_LABEL,
                       IDC_SCATTER_SIZE_BUBBLES, IDC_SCATTER_BUBBLE, IDC_SCATTER_LABELLED_LABEL})
            GetDlgItem(id)->ShowWindow(SW_HIDE);
        SetDlgItemText(IDC_SCATTER_MULTIPLIER, base::format(u"%g", settings.multiplier));
        SetWindowText(u"Efficient Frontier Options");
    } else {
        GetDlgItem(IDC_SCATTER_MULTIPLIER_LABEL)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_SCATTER_MULTIPLIER)->ShowWindow(SW_HIDE);
    }
    // The lists must be filled before the Select calls below, which look for member names among
    // their rows.
    for (int id : {IDC_SCATTER_HORIZONTAL, IDC_SCATTER_VERTICAL, IDC_SCATTER_BUBBLE})
        for (int i = 0; i < analysis->nummembers(); ++i)
            List(id).AddString(analysis->mem(i)->name());
    Select(IDC_SCATTER_HORIZONTAL, settings.horizontal);
    Select(IDC_SCATTER_VERTICAL, settings.vertical);
    Select(IDC_SCATTER_BUBBLE, settings.bubble);
    // The current axes are read back from the lists rather than copied from `settings`, so they
    // match what is displayed. ApplyEnablingRule relies on them and must run after this.
    currentHorizontal_ = Selected(IDC_SCATTER_HORIZONTAL);
    currentVertical_ = Selected(IDC_SCATTER_VERTICAL);
    linesAllowed_ = false;
    SetDlgItemText(IDC_SCATTER_SHOWN, base::format(u"%d", settings.shown));
    SetDlgItemText(IDC_SCATTER_LABELLED, base::format(u"%d", settings.labelled));
    SetDlgItemText(IDC_SCATTER_LINES, base::format(u"%d", settings.utilityLines));
    // In portfolio mode the axes are fixed, so their lists and the utility line controls can't be
    // changed.
    if (settings.portfolio)
        for (int id : {IDC_SCATTER_VERTICAL, IDC_SCATTER_HORIZONTAL, IDC_SCATTER_LABEL_LINES,
                       IDC_SCATTER_LINES})
            GetDlgItem(id)->EnableWindow(false);
    ApplyEnablingRule();
    CheckDlgButton(IDC_SCATTER_LABEL_LINES, settings.labelLines);
    return QZDlg::OnInitDialog();
}

void QZScatterDlg::ApplyEnablingRule() {
    member* h = currentHorizontal_;
    member* v = currentVertical_;
    // Axes count as related when they are the same member or one lies under the other, in either
    // direction. Portfolio mode is treated the same way. A missing axis member alone doesn't make
    // them related.
    const bool related = settings.portfolio || (h && v && (h == v || v->isunder(h, false, nullptr) ||
                                                           h->isunder(v, false, nullptr)));
    // Each call overwrites the field, so a number typed earlier is replaced by 0 or 4.
    SetDlgItemText(IDC_SCATTER_LINES, related ? u"0" : u"4");
    if (related) CheckDlgButton(IDC_SCATTER_LABEL_LINES, 0);
    // TakeCounts reads this flag rather than the state of the field.
    linesAllowed_ = !related;
    // Both bubble controls are set from `settings`, not from the checkbox. A handler must
    // therefore store the checkbox state before calling this, or the click would be undone.
    GetDlgItem(IDC_SCATTER_BUBBLE)->EnableWindow(settings.sizeBubbles);
    CheckDlgButton(IDC_SCATTER_SIZE_BUBBLES, settings.sizeBubbles);
}

void QZScatterDlg::OnHorizontalChanged() {
    // If no member can be read from the list, the previous axis stays in force.
    if (member* m = Selected(IDC_SCATTER_HORIZONTAL)) currentHorizontal_ = m;
    ApplyEnablingRule();
}

void QZScatterDlg::OnVerticalChanged() {
    if (member* m = Selected(IDC_SCATTER_VERTICAL)) currentVertical_ = m;
    ApplyEnablingRule();
}

void QZScatterDlg::OnBubblesClicked() {
    settings.sizeBubbles = IsDlgButtonChecked(IDC_SCATTER_SIZE_BUBBLES) != 0;
    ApplyEnablingRule();
}

// Checks the fields in order, because the limit for labels is the shown count just read: with 12
// alternatives, 8 shown and 9 labelled is refused. Each value is stored as soon as it passes, so
// `settings` can already hold a new shown count when a later field fails.
bool QZScatterDlg::TakeCounts() {
    int shown = 0, labelled = 0, lines = 0;
    if (!ReadWholeCount(GetDlgItemText(IDC_SCATTER_SHOWN), shown) || shown < 0 ||
        shown > analysis->numalts())
        return false;
    settings.shown = shown;
    if (!ReadWholeCount(GetDlgItemText(IDC_SCATTER_LABELLED), labelled) || labelled < 0 ||
        labelled > shown)
        return false;
    settings.labelled = labelled;
    // When lines aren't allowed the field isn't parsed at all, so its text can't cause an error,
    // and 0 is stored.
    if (linesAllowed_ && (!ReadWholeCount(GetDlgItemText(IDC_SCATTER_LINES), lines) || lines < 0 ||
                          lines > kMaxLines))
        return false;
    settings.utilityLines = linesAllowed_ ? lines : 0;
    settings.labelLines = IsDlgButtonChecked(IDC_SCATTER_LABEL_LINES) != 0;
    return true;
}

void QZScatterDlg::OnOK() {
    if (member* m = Selected(IDC_SCATTER_HORIZONTAL)) settings.horizontal = m;
    if (member* m = Selected(IDC_SCATTER_VERTICAL)) settings.vertical = m;
    settings.sizeBubbles = IsDlgButtonChecked(IDC_SCATTER_SIZE_BUBBLES) != 0;
    // A null bubble member stands for bubbles of one size, so the list selection is dropped when
    // sizing is off.
    settings.bubble = settings.sizeBubbles ? Selected(IDC_SCATTER_BUBBLE) : nullptr;
    bool taken = true;
    if (settings.frontier) {
        double multiplier = 0;
        // Parsed into a local first, so that a failed read leaves the stored multiplier as it was.
        taken = ReadFiniteNumber(GetDlgItemText(IDC_SCATTER_MULTIPLIER), multiplier);
        if (taken) settings.multiplier = multiplier;
    } else {
        taken = TakeCounts();
    }
    if (!taken) {
        ShowError(u"Data entry error");
        return;
    }
    EndDialog(IDOK);
}
