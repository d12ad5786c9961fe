#include "app/results/QZStackDlg.h"

#include <algorithm>
#include <cmath>

#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "app/views/CMavQZNView.h"
#include "base/format.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "platform/core/CListBox.h"

namespace {

constexpr int kList = 119;
constexpr int kUncertainties = 102, kGroupRange = 103, kStacked = 105, kFlags = 106,
              kDetails = 107;
constexpr int kSegments = 114;
constexpr int kByWeight = 113, kByName = 111, kById = 112;
constexpr int kRows = 118, kColumns = 120;
constexpr int kMembers = 110, kMeasures = 104;
constexpr int kAltRank = 115, kAltName = 116, kAltId = 117;
constexpr int kStackControls[] = {kByWeight, kByName, kById, kMembers, kMeasures,
                                  kRows,     kColumns, kSegments};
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
    o.segmentKey = 113;
    o.segmentOrder = 117;
    o.altKey = 115;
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
                           M::OnControl(LBN_SELCHANGE, kList, &QZStackDlg::OnSelChange),
                           M::OnControl(LBN_DBLCLK, kList, &QZStackDlg::OnOK),
                           M::On(kUncertainties, &QZStackDlg::OnUncertainties),
                           M::On(kGroupRange, &QZStackDlg::OnGroupRange),
                           M::On(kStacked, &QZStackDlg::OnStacked),
                           M::On(kMembers, &QZStackDlg::OnWhatToShow),
                           M::On(kMeasures, &QZStackDlg::OnWhatToShow),
                       });
    return map;
}

CListBox& QZStackDlg::List() const {
    return *GetDlgItemAs<CListBox>(kList);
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
        GetDlgItem(kGroupRange)->ShowWindow(SW_HIDE);
        options.showGroupRange = false;
    }
    CheckDlgButton(options.segmentsAreMembers ? kMembers : kMeasures, 1);
    const int segmentButton = options.segmentKey == 120   ? kByName
                              : options.segmentKey == 121 ? kById
                                                          : kByWeight;
    if (options.segmentKey >= 120 && options.segmentKey <= 122) CheckDlgButton(segmentButton, 1);
    const int altButton = options.altKey == 111   ? kAltName
                          : options.altKey == 112 ? kAltId
                          : options.altKey == 113 || options.altKey == 115 ? kAltRank
                                                                            : 0;
    if (altButton) CheckDlgButton(altButton, 1);
    CheckDlgButton(options.legendByColumns ? kColumns : kRows, 1);
    CheckDlgButton(kUncertainties, options.showUncertainties);
    CheckDlgButton(kGroupRange, options.showGroupRange);
    CheckDlgButton(kStacked, options.showStacked && dynamic_cast<goal*>(options.rankMember));
    CheckDlgButton(kDetails, options.detailsAsSpreadsheet);
    // The two spreads exclude each other.
    if (options.showUncertainties) GetDlgItem(kGroupRange)->EnableWindow(false);
    if (options.showGroupRange) GetDlgItem(kUncertainties)->EnableWindow(false);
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
    GetDlgItem(kFlags)->EnableWindow(analysis->numflags() > 0);
    CheckDlgButton(kFlags, options.showFlags);
    SetDlgItemText(kSegments, base::format(u"%d", options.segmentsToShow));
}

void QZStackDlg::EnableStackControls(bool enable) {
    for (int id : kStackControls)
        GetDlgItem(id)->EnableWindow(enable);
}

void QZStackDlg::OnSelChange() {
    UpdateForMember(IsDlgButtonChecked(kMeasures) != 0, true);
}

void QZStackDlg::OnUncertainties() {
    GetDlgItem(kGroupRange)->EnableWindow(IsDlgButtonChecked(kUncertainties) == 0);
}

void QZStackDlg::OnGroupRange() {
    GetDlgItem(kUncertainties)->EnableWindow(IsDlgButtonChecked(kGroupRange) == 0);
}

void QZStackDlg::OnStacked() {
    EnableStackControls(IsDlgButtonChecked(kStacked) != 0);
}

void QZStackDlg::OnWhatToShow() {
    UpdateForMember(IsDlgButtonChecked(kMeasures) != 0, true);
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
    options.segmentsAreMembers = IsDlgButtonChecked(kMembers) != 0;
    options.showUncertainties = IsDlgButtonChecked(kUncertainties) != 0;
    options.showGroupRange = IsDlgButtonChecked(kGroupRange) != 0;
    options.showFlags = IsDlgButtonChecked(kFlags) != 0;
    options.detailsAsSpreadsheet = IsDlgButtonChecked(kDetails) != 0;
    options.legendByColumns = IsDlgButtonChecked(kColumns) != 0;
    options.showStacked = IsDlgButtonChecked(kStacked) != 0;
    if (IsDlgButtonChecked(kByName)) options.segmentKey = 120, options.segmentOrder = 125;
    if (IsDlgButtonChecked(kById)) options.segmentKey = 121, options.segmentOrder = 125;
    if (IsDlgButtonChecked(kByWeight)) options.segmentKey = 122, options.segmentOrder = 126;
    if (IsDlgButtonChecked(kAltName)) options.altKey = 111, options.altOrder = 116;
    if (IsDlgButtonChecked(kAltId)) options.altKey = 112, options.altOrder = 116;
    if (IsDlgButtonChecked(kAltRank)) options.altKey = 113, options.altOrder = 117;
    EndDialog(IDOK);
}
