#include "app/results/QZScatterDlg.h"

#include <algorithm>

#include "app/resources/ResourceIds.h"
#include "app/results/OptionNumbers.h"
#include "app/results/QZScatter.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/goal.h"
#include "platform/core/CListBox.h"

namespace {

constexpr int kOk = 101;
constexpr int kCancel = 102;
constexpr int kScatterDlgHorizontal = 111;
constexpr int kScatterDlgVertical = 110;
constexpr int kSizeBubbles = 116;
constexpr int kBubble = 117;
constexpr int kShown = 112;
constexpr int kLabelled = 113;
constexpr int kScatterDlgLines = 114;
constexpr int kLabelLines = 115;
constexpr int kScatterDlgMultiplier = 1015;
constexpr int kMultiplierLabel = 1019;
constexpr int kHorizontalLabel = 1111;
constexpr int kVerticalLabel = 1112;
constexpr int kMaxLines = 100;

} // namespace

QZScatterDlg::QZScatterDlg(CWnd* parentWnd, bool frontier) : QZDlg(IDD_SCATTER_OPTIONS, parentWnd) {
    settings.frontier = frontier;
    if (!analysis) return;
    settings.horizontal = settings.vertical = settings.bubble = analysis->mem(0);
    settings.shown = analysis->numalts();
    settings.labelled = std::min(analysis->numalts(), 5);
}

QZScatterDlg::QZScatterDlg(CWnd* parentWnd, const QZScatter& window) : QZDlg(IDD_SCATTER_OPTIONS, parentWnd) {
    const ScatterSettings& w = window.settings;
    settings.portfolio = w.portfolio;
    settings.frontier = !w.portfolio && w.frontier;
    settings.horizontal = w.horizontal;
    settings.vertical = w.vertical;
    settings.bubble = w.bubble;
    settings.sizeBubbles = w.sizeBubbles;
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
            M::On(kOk, &QZScatterDlg::OnOK),
            M::On(kCancel, &QZScatterDlg::OnCancel),
            M::OnControl(LBN_SELCHANGE, kScatterDlgHorizontal, &QZScatterDlg::OnHorizontalChanged),
            M::OnControl(LBN_SELCHANGE, kScatterDlgVertical, &QZScatterDlg::OnVerticalChanged),
            M::On(kSizeBubbles, &QZScatterDlg::OnBubblesClicked),
        });
    return map;
}

CListBox& QZScatterDlg::List(int id) const {
    return *GetDlgItemAs<CListBox>(id);
}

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
        SetDlgItemText(kVerticalLabel, u"Benefit Member");
        SetDlgItemText(kHorizontalLabel, u"Cost Member");
        for (int id : {kShown, kLabelled, kScatterDlgLines, kLabelLines, 1011, 1012, kSizeBubbles,
                       kBubble, 1013})
            GetDlgItem(id)->ShowWindow(SW_HIDE);
        SetDlgItemText(kScatterDlgMultiplier, base::format(u"%g", settings.multiplier));
        SetWindowText(u"Efficient Frontier Options");
    } else {
        GetDlgItem(kMultiplierLabel)->ShowWindow(SW_HIDE);
        GetDlgItem(kScatterDlgMultiplier)->ShowWindow(SW_HIDE);
    }
    for (int id : {kScatterDlgHorizontal, kScatterDlgVertical, kBubble})
        for (int i = 0; i < analysis->nummembers(); ++i)
            List(id).AddString(analysis->mem(i)->name());
    Select(kScatterDlgHorizontal, settings.horizontal);
    Select(kScatterDlgVertical, settings.vertical);
    Select(kBubble, settings.bubble);
    currentHorizontal_ = Selected(kScatterDlgHorizontal);
    currentVertical_ = Selected(kScatterDlgVertical);
    linesAllowed_ = false;
    SetDlgItemText(kShown, base::format(u"%d", settings.shown));
    SetDlgItemText(kLabelled, base::format(u"%d", settings.labelled));
    SetDlgItemText(kScatterDlgLines, base::format(u"%d", settings.utilityLines));
    if (settings.portfolio)
        for (int id : {kScatterDlgVertical, kScatterDlgHorizontal, kLabelLines, kScatterDlgLines})
            GetDlgItem(id)->EnableWindow(false);
    ApplyEnablingRule();
    CheckDlgButton(kLabelLines, settings.labelLines);
    return QZDlg::OnInitDialog();
}

void QZScatterDlg::ApplyEnablingRule() {
    member* h = currentHorizontal_;
    member* v = currentVertical_;
    const bool related = settings.portfolio || (h && v && (h == v || v->isunder(h, false, nullptr) ||
                                                           h->isunder(v, false, nullptr)));
    SetDlgItemText(kScatterDlgLines, related ? u"0" : u"4");
    if (related) CheckDlgButton(kLabelLines, 0);
    linesAllowed_ = !related;
    GetDlgItem(kBubble)->EnableWindow(settings.sizeBubbles);
    CheckDlgButton(kSizeBubbles, settings.sizeBubbles);
}

void QZScatterDlg::OnHorizontalChanged() {
    if (member* m = Selected(kScatterDlgHorizontal)) currentHorizontal_ = m;
    ApplyEnablingRule();
}

void QZScatterDlg::OnVerticalChanged() {
    if (member* m = Selected(kScatterDlgVertical)) currentVertical_ = m;
    ApplyEnablingRule();
}

void QZScatterDlg::OnBubblesClicked() {
    settings.sizeBubbles = IsDlgButtonChecked(kSizeBubbles) != 0;
    ApplyEnablingRule();
}

bool QZScatterDlg::TakeCounts() {
    int shown = 0, labelled = 0, lines = 0;
    if (!ReadWholeCount(GetDlgItemText(kShown), shown) || shown < 0 ||
        shown > analysis->numalts())
        return false;
    settings.shown = shown;
    if (!ReadWholeCount(GetDlgItemText(kLabelled), labelled) || labelled < 0 ||
        labelled > shown)
        return false;
    settings.labelled = labelled;
    if (linesAllowed_ && (!ReadWholeCount(GetDlgItemText(kScatterDlgLines), lines) || lines < 0 ||
                          lines > kMaxLines))
        return false;
    settings.utilityLines = linesAllowed_ ? lines : 0;
    settings.labelLines = IsDlgButtonChecked(kLabelLines) != 0;
    return true;
}

void QZScatterDlg::OnOK() {
    if (member* m = Selected(kScatterDlgHorizontal)) settings.horizontal = m;
    if (member* m = Selected(kScatterDlgVertical)) settings.vertical = m;
    settings.sizeBubbles = IsDlgButtonChecked(kSizeBubbles) != 0;
    settings.bubble = settings.sizeBubbles ? Selected(kBubble) : nullptr;
    bool taken = true;
    if (settings.frontier) {
        double multiplier = 0;
        taken = ReadFiniteNumber(GetDlgItemText(kScatterDlgMultiplier), multiplier);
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
