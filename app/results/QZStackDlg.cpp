#include "app/results/QZStackDlg.h"

#include <algorithm>
#include <cmath>

#include "app/resources/ResourceIds.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "app/views/CMavQZNView.h"
#include "base/format.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "platform/core/CListBox.h"

namespace {

constexpr int kStackDlgList = 119;
constexpr int kStackDlgUncertainties = 102, kStackDlgGroupRange = 103, kStacked = 105,
              kStackDlgFlags = 106, kDetails = 107;
constexpr int kSegments = 114;
constexpr int kStackDlgByWeight = 113, kByName = 111, kById = 112;
constexpr int kRows = 118, kStackDlgColumns = 120;
constexpr int kStackDlgMembers = 110, kStackDlgMeasures = 104;
constexpr int kAltRank = 115, kStackDlgAltName = 116, kAltId = 117;
constexpr int kStackControls[] = {kStackDlgByWeight, kByName,           kById,
                                  kStackDlgMembers,  kStackDlgMeasures, kRows,
                                  kStackDlgColumns,  kSegments};
constexpr int kMaxSegments = 14;

int SegmentCount(member* m, bool measuresMode) {
    auto* g = dynamic_cast<goal*>(m);
    if (!g) return 1;
    const int n = measuresMode ? g->numunder() : g->members.GetItemsInContainer();
    return std::min(n, kMaxSegments);
}

} // namespace

StackOptions StackOptions::ForMenu(analysis& a) {
    StackOptions o;
    o.rankMember = a.g(0);
    o.segmentsToShow = SegmentCount(o.rankMember, false);
    return o;
}

StackOptions StackOptions::ForWindow(analysis& a) {
    StackOptions o = ForMenu(a);
    o.segmentKey = IDC_SORT_VALUE;
    o.segmentOrder = IDC_SORT_DESCENDING;
    o.altKey = IDC_SORT_BENEFIT_COST;
    return o;
}

StackOptions WindowStackSettings(const CMavQZNView& view, const StackOptions& options) {
    StackOptions o = options;
    o.altKey = view.sortKey1;
    o.altOrder = view.sortDir1;
    o.segmentKey = view.sortKey2;
    o.segmentOrder = view.sortDir2;
    return o;
}

void ApplyStackSettings(CMavQZNView& view, StackOptions& options, member*& rankMember,
                        const StackOptions& settings) {
    options = settings;
    rankMember = settings.rankMember;
    view.sortKey1 = settings.altKey;
    view.sortDir1 = settings.altOrder;
    view.sortKey2 = settings.segmentKey;
    view.sortDir2 = settings.segmentOrder;
    view.title = base::format(u"Ranking for %s", rankMember ? rankMember->longname() : u"");
}

QZStackDlg::QZStackDlg(CWnd* parentWnd) : QZDlg(304, parentWnd) {
    if (analysis) options = StackOptions::ForMenu(*analysis);
}

QZStackDlg::QZStackDlg(CWnd* parentWnd, const StackOptions& settings)
    : QZDlg(304, parentWnd), options(settings) {}

const CommandMap& QZStackDlg::GetCommandMap() const {
    using M = CommandMap;
    static const M map(QZDlg::GetCommandMap(),
                       {
                           M::OnControl(LBN_SELCHANGE, kStackDlgList, &QZStackDlg::OnSelChange),
                           M::OnControl(LBN_DBLCLK, kStackDlgList, &QZStackDlg::OnOK),
                           M::On(kStackDlgUncertainties, &QZStackDlg::OnUncertainties),
                           M::On(kStackDlgGroupRange, &QZStackDlg::OnGroupRange),
                           M::On(kStacked, &QZStackDlg::OnStacked),
                           M::On(kStackDlgMembers, &QZStackDlg::OnWhatToShow),
                           M::On(kStackDlgMeasures, &QZStackDlg::OnWhatToShow),
                       });
    return map;
}

CListBox& QZStackDlg::List() const {
    return *GetDlgItemAs<CListBox>(kStackDlgList);
}

bool QZStackDlg::OnInitDialog() {
    CListBox& list = List();
    for (int i = 0; i < analysis->nummembers(); ++i)
        list.AddString(analysis->mem(i)->name());
    if (options.rankMember) list.SelectString(-1, options.rankMember->name());
    for (int id : kStackControls)
        GetDlgItem(id)->EnableWindow(false);
    UpdateForMember(!options.segmentsAreMembers, false);
    if (!analysis->group) {
        GetDlgItem(kStackDlgGroupRange)->ShowWindow(SW_HIDE);
        options.showGroupRange = false;
    }
    CheckDlgButton(options.segmentsAreMembers ? kStackDlgMembers : kStackDlgMeasures, 1);
    const int segmentButton = options.segmentKey == IDC_SORT_ROWS_NAME ? kByName
                              : options.segmentKey == IDC_SORT_ROWS_ID ? kById
                                                                       : kStackDlgByWeight;
    if (options.segmentKey >= IDC_SORT_ROWS_NAME && options.segmentKey <= IDC_SORT_ROWS_VALUE)
        CheckDlgButton(segmentButton, 1);
    const int altButton =
        options.altKey == IDC_SORT_NAME ? kStackDlgAltName
        : options.altKey == IDC_SORT_ID ? kAltId
        : options.altKey == IDC_SORT_VALUE || options.altKey == IDC_SORT_BENEFIT_COST ? kAltRank
                                                                                      : 0;
    if (altButton) CheckDlgButton(altButton, 1);
    CheckDlgButton(options.legendByColumns ? kStackDlgColumns : kRows, 1);
    CheckDlgButton(kStackDlgUncertainties, options.showUncertainties);
    CheckDlgButton(kStackDlgGroupRange, options.showGroupRange);
    CheckDlgButton(kStacked, options.showStacked && dynamic_cast<goal*>(options.rankMember));
    CheckDlgButton(kDetails, options.detailsAsSpreadsheet);
    // The two spreads exclude each other.
    if (options.showUncertainties) GetDlgItem(kStackDlgGroupRange)->EnableWindow(false);
    if (options.showGroupRange) GetDlgItem(kStackDlgUncertainties)->EnableWindow(false);
    return QZDlg::OnInitDialog();
}

void QZStackDlg::UpdateForMember(bool measuresMode, bool reset) {
    const int selected = List().GetCurSel();
    if (selected < 0) return;
    const std::u16string text = List().GetText(selected);
    member* m = analysis->mem(analysis->members.getstrindex(text.c_str()));
    if (!m) return;
    options.rankMember = m;
    const bool isGoal = dynamic_cast<goal*>(m) != nullptr;
    if (isGoal) {
        CheckDlgButton(kStacked, 1);
        GetDlgItem(kStacked)->EnableWindow(true);
        EnableStackControls(true);
        if (reset) options.segmentsToShow = SegmentCount(m, measuresMode);
    } else {
        options.segmentsToShow = 1;
        CheckDlgButton(kStacked, 0);
        GetDlgItem(kStacked)->EnableWindow(false);
        EnableStackControls(false);
    }
    GetDlgItem(kStackDlgFlags)->EnableWindow(analysis->numflags() > 0);
    CheckDlgButton(kStackDlgFlags, options.showFlags);
    SetDlgItemText(kSegments, base::format(u"%d", options.segmentsToShow));
}

void QZStackDlg::EnableStackControls(bool enable) {
    for (int id : kStackControls)
        GetDlgItem(id)->EnableWindow(enable);
}

void QZStackDlg::OnSelChange() {
    UpdateForMember(IsDlgButtonChecked(kStackDlgMeasures) != 0, true);
}

void QZStackDlg::OnUncertainties() {
    GetDlgItem(kStackDlgGroupRange)->EnableWindow(IsDlgButtonChecked(kStackDlgUncertainties) == 0);
}

void QZStackDlg::OnGroupRange() {
    GetDlgItem(kStackDlgUncertainties)->EnableWindow(IsDlgButtonChecked(kStackDlgGroupRange) == 0);
}

void QZStackDlg::OnStacked() {
    EnableStackControls(IsDlgButtonChecked(kStacked) != 0);
}

void QZStackDlg::OnWhatToShow() {
    UpdateForMember(IsDlgButtonChecked(kStackDlgMeasures) != 0, true);
}

bool QZStackDlg::ReadSegmentCount() {
    const std::u16string text = GetDlgItemText(kSegments).substr(0, 79);
    // Empty text is no number either: it gets the message rather than 0 segments.
    const double read =
        ParseNumberOrKeep(text.empty() ? std::u16string_view(u"?") : text, NAN);
    if (std::isnan(read)) {
        SetDlgItemText(kSegments, base::format(u"%d", options.segmentsToShow));
        return false;
    }
    options.segmentsToShow = std::max(0, static_cast<int>(std::clamp(read, -1.0, 1e9)));
    return true;
}

void QZStackDlg::OnOK() {
    const int selected = List().GetCurSel();
    if (selected >= 0) {
        const std::u16string text = List().GetText(selected);
        if (member* m = analysis->mem(analysis->members.getstrindex(text.c_str())))
            options.rankMember = m;
    }
    if (!ReadSegmentCount()) return;
    options.segmentsAreMembers = IsDlgButtonChecked(kStackDlgMembers) != 0;
    options.showUncertainties = IsDlgButtonChecked(kStackDlgUncertainties) != 0;
    options.showGroupRange = IsDlgButtonChecked(kStackDlgGroupRange) != 0;
    options.showFlags = IsDlgButtonChecked(kStackDlgFlags) != 0;
    options.detailsAsSpreadsheet = IsDlgButtonChecked(kDetails) != 0;
    options.legendByColumns = IsDlgButtonChecked(kStackDlgColumns) != 0;
    options.showStacked = IsDlgButtonChecked(kStacked) != 0;
    if (IsDlgButtonChecked(kByName))
        options.segmentKey = IDC_SORT_ROWS_NAME, options.segmentOrder = IDC_SORT_ROWS_ASCENDING;
    if (IsDlgButtonChecked(kById))
        options.segmentKey = IDC_SORT_ROWS_ID, options.segmentOrder = IDC_SORT_ROWS_ASCENDING;
    if (IsDlgButtonChecked(kStackDlgByWeight))
        options.segmentKey = IDC_SORT_ROWS_VALUE, options.segmentOrder = IDC_SORT_ROWS_DESCENDING;
    if (IsDlgButtonChecked(kStackDlgAltName))
        options.altKey = IDC_SORT_NAME, options.altOrder = IDC_SORT_ASCENDING;
    if (IsDlgButtonChecked(kAltId))
        options.altKey = IDC_SORT_ID, options.altOrder = IDC_SORT_ASCENDING;
    if (IsDlgButtonChecked(kAltRank))
        options.altKey = IDC_SORT_VALUE, options.altOrder = IDC_SORT_DESCENDING;
    EndDialog(IDOK);
}
