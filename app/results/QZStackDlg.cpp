/*
 * Holds the options of the stacked ranking, moves them between the dialog and a ranking view, and
 * runs the dialog that edits them. StackOptions carries the values: they start from menu or window
 * defaults, WindowStackSettings merges in a view's present sorting, and ApplyStackSettings writes
 * them back. In the dialog, OnInitDialog shows the options and UpdateForMember adapts the controls
 * whenever the member or the kind of segment changes. OnOK collects the controls into `options`,
 * provided the segment count can be read.
 */
#include "app/results/QZStackDlg.h"

#include <algorithm>
#include <cmath>

#include "app/resources/RankingDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "app/views/CMavQZNView.h"
#include "app/views/PropertyFields.h"
#include "base/format.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "platform/core/CListBox.h"

namespace {

// What only a stacked bar has: its segments and their legend.
constexpr int kStackControls[] = {IDC_STACK_SEGMENTS_BY_WEIGHT, IDC_STACK_SEGMENTS_BY_NAME,
                                  IDC_STACK_SEGMENTS_BY_ID,     IDC_STACK_SHOW_MEMBERS,
                                  IDC_STACK_SHOW_MEASURES,      IDC_STACK_LEGEND_BY_ROWS,
                                  IDC_STACK_LEGEND_BY_COLUMNS,  IDC_STACK_SEGMENTS};
// Limits the count the dialog proposes; ReadSegmentCount doesn't apply it to a typed one.
constexpr int kMaxSegments = 14;

// Default number of segments for a member. Anything but a goal, null included, is a single bar and
// gives 1. A goal gives the count for the chosen mode, so 6 stays 6 while 20 becomes 14.
int SegmentCount(member* m, bool measuresMode) {
    auto* g = dynamic_cast<goal*>(m);
    if (!g) return 1;
    const int n = measuresMode ? g->numunder() : g->members.GetItemsInContainer();
    return std::min(n, kMaxSegments);
}

} // namespace

// Starts from the first goal with segments for its members; fields not set here keep the defaults
// of StackOptions.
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

// The view's own sort keys replace those in the options, because the view is where the current
// sorting is kept. The first key orders the alternatives, the second the segments.
StackOptions WindowStackSettings(const CMavQZNView& view, const StackOptions& options) {
    StackOptions o = options;
    o.altKey = view.sortKey1;
    o.altOrder = view.sortDir1;
    o.segmentKey = view.sortKey2;
    o.segmentOrder = view.sortDir2;
    return o;
}

// Counterpart of WindowStackSettings, with the same pairing of keys. The caller's rankMember is a
// reference and is updated together with the options, so the two can't disagree. A null member
// gives a title without a name.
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

QZStackDlg::QZStackDlg(CWnd* parentWnd) : QZDlg(IDD_STACKED_RANKING_OPTIONS, parentWnd) {
    if (analysis) options = StackOptions::ForMenu(*analysis);
}

QZStackDlg::QZStackDlg(CWnd* parentWnd, const StackOptions& settings)
    : QZDlg(IDD_STACKED_RANKING_OPTIONS, parentWnd), options(settings) {}

const CommandMap& QZStackDlg::GetCommandMap() const {
    using M = CommandMap;
    // A double click on a member does the same as OK. The two buttons for what to show share one
    // handler, which asks the controls which is ticked.
    static const M map(QZDlg::GetCommandMap(),
                       {
                           M::OnControl(LBN_SELCHANGE, IDC_STACK_MEMBERS, &QZStackDlg::OnSelChange),
                           M::OnControl(LBN_DBLCLK, IDC_STACK_MEMBERS, &QZStackDlg::OnOK),
                           M::On(IDC_STACK_UNCERTAINTIES, &QZStackDlg::OnUncertainties),
                           M::On(IDC_STACK_GROUP_RANGE, &QZStackDlg::OnGroupRange),
                           M::On(IDC_STACK_STACKED, &QZStackDlg::OnStacked),
                           M::On(IDC_STACK_SHOW_MEMBERS, &QZStackDlg::OnWhatToShow),
                           M::On(IDC_STACK_SHOW_MEASURES, &QZStackDlg::OnWhatToShow),
                       });
    return map;
}

CListBox& QZStackDlg::List() const {
    return *GetDlgItemAs<CListBox>(IDC_STACK_MEMBERS);
}

bool QZStackDlg::OnInitDialog() {
    CListBox& list = List();
    for (int i = 0; i < analysis->nummembers(); ++i)
        list.AddString(analysis->mem(i)->name());
    // Has to come before UpdateForMember, which takes the member from the list selection.
    if (options.rankMember) list.SelectString(-1, options.rankMember->name());
    // All are disabled to begin with, and UpdateForMember enables them for a goal. If no row is
    // selected it returns early and they stay disabled.
    for (int id : kStackControls)
        GetDlgItem(id)->EnableWindow(false);
    // Passing false for the reset keeps a goal's stored segment count instead of replacing it with
    // the default.
    UpdateForMember(!options.segmentsAreMembers, false);
    if (!analysis->group) {
        // Without a group there is no range to show, so the option is switched off as well as
        // hidden, and the code below won't tick it.
        GetDlgItem(IDC_STACK_GROUP_RANGE)->ShowWindow(SW_HIDE);
        options.showGroupRange = false;
    }
    CheckDlgButton(options.segmentsAreMembers ? IDC_STACK_SHOW_MEMBERS : IDC_STACK_SHOW_MEASURES,
                   1);
    const int segmentButton = options.segmentKey == IDC_SORT_ROWS_NAME ? IDC_STACK_SEGMENTS_BY_NAME
                              : options.segmentKey == IDC_SORT_ROWS_ID
                                  ? IDC_STACK_SEGMENTS_BY_ID
                                  : IDC_STACK_SEGMENTS_BY_WEIGHT;
    // A key outside this range leaves all three buttons clear, and OnOK then keeps the key as it
    // was.
    if (options.segmentKey >= IDC_SORT_ROWS_NAME && options.segmentKey <= IDC_SORT_ROWS_VALUE)
        CheckDlgButton(segmentButton, 1);
    // Value and benefit/cost orders share the rank button. For another key altButton is 0 and
    // nothing is ticked.
    const int altButton =
        options.altKey == IDC_SORT_NAME ? IDC_STACK_ALTS_BY_NAME
        : options.altKey == IDC_SORT_ID ? IDC_STACK_ALTS_BY_ID
        : options.altKey == IDC_SORT_VALUE || options.altKey == IDC_SORT_BENEFIT_COST
            ? IDC_STACK_ALTS_BY_RANK
            : 0;
    if (altButton) CheckDlgButton(altButton, 1);
    CheckDlgButton(options.legendByColumns ? IDC_STACK_LEGEND_BY_COLUMNS : IDC_STACK_LEGEND_BY_ROWS,
                   1);
    CheckDlgButton(IDC_STACK_UNCERTAINTIES, options.showUncertainties);
    CheckDlgButton(IDC_STACK_GROUP_RANGE, options.showGroupRange);
    // Comes after UpdateForMember, which ticks the box for every goal; here the stored choice
    // takes over. A member that isn't a goal can't be stacked, whatever was stored.
    CheckDlgButton(IDC_STACK_STACKED,
                   options.showStacked && dynamic_cast<goal*>(options.rankMember));
    CheckDlgButton(IDC_STACK_DETAILS, options.detailsAsSpreadsheet);
    // The two spreads exclude each other.
    if (options.showUncertainties) GetDlgItem(IDC_STACK_GROUP_RANGE)->EnableWindow(false);
    if (options.showGroupRange) GetDlgItem(IDC_STACK_UNCERTAINTIES)->EnableWindow(false);
    return QZDlg::OnInitDialog();
}

// Adapts the dialog to the member selected in the list. With `reset` the segment count returns to
// the default for the mode; without it a goal keeps its present count. Does nothing when no row is
// selected or the name has no member.
void QZStackDlg::UpdateForMember(bool measuresMode, bool reset) {
    const int selected = List().GetCurSel();
    if (selected < 0) return;
    const std::u16string text = List().GetText(selected);
    member* m = analysis->mem(analysis->members.getstrindex(text.c_str()));
    if (!m) return;
    // Takes effect at once, not only on OK.
    options.rankMember = m;
    const bool isGoal = dynamic_cast<goal*>(m) != nullptr;
    if (isGoal) {
        CheckDlgButton(IDC_STACK_STACKED, 1);
        GetDlgItem(IDC_STACK_STACKED)->EnableWindow(true);
        EnableStackControls(true);
        if (reset) options.segmentsToShow = SegmentCount(m, measuresMode);
    } else {
        // A single measure has nothing to stack, so the count is 1 regardless of `reset` and the
        // segment controls are turned off.
        options.segmentsToShow = 1;
        CheckDlgButton(IDC_STACK_STACKED, 0);
        GetDlgItem(IDC_STACK_STACKED)->EnableWindow(false);
        EnableStackControls(false);
    }
    // Flags can be chosen only when the analysis has some.
    GetDlgItem(IDC_STACK_FLAGS)->EnableWindow(analysis->numflags() > 0);
    CheckDlgButton(IDC_STACK_FLAGS, options.showFlags);
    // Replaces whatever was typed in the field by the count just settled.
    SetDlgItemText(IDC_STACK_SEGMENTS, base::format(u"%d", options.segmentsToShow));
}

// Changes only whether the controls respond. Their ticks remain, so a choice survives switching
// stacking off and on, and OnOK still reads it.
void QZStackDlg::EnableStackControls(bool enable) {
    for (int id : kStackControls)
        GetDlgItem(id)->EnableWindow(enable);
}

void QZStackDlg::OnSelChange() {
    UpdateForMember(IsDlgButtonChecked(IDC_STACK_SHOW_MEASURES) != 0, true);
}

// Ticking this box locks the other one, and clearing it frees the other again. OnGroupRange does
// the same the other way round, so the user can't tick both.
void QZStackDlg::OnUncertainties() {
    GetDlgItem(IDC_STACK_GROUP_RANGE)
        ->EnableWindow(IsDlgButtonChecked(IDC_STACK_UNCERTAINTIES) == 0);
}

void QZStackDlg::OnGroupRange() {
    GetDlgItem(IDC_STACK_UNCERTAINTIES)
        ->EnableWindow(IsDlgButtonChecked(IDC_STACK_GROUP_RANGE) == 0);
}

void QZStackDlg::OnStacked() {
    EnableStackControls(IsDlgButtonChecked(IDC_STACK_STACKED) != 0);
}

void QZStackDlg::OnWhatToShow() {
    // The reset matters here, since a goal can have a different number of segments in each mode:
    // one with 3 members and 9 measures goes from 3 to 9.
    UpdateForMember(IsDlgButtonChecked(IDC_STACK_SHOW_MEASURES) != 0, true);
}

bool QZStackDlg::ReadSegmentCount() {
    const std::optional<double> read =
        editing::ReadTypedNumber(*this, IDC_STACK_SEGMENTS, 79, options.segmentsToShow,
                                 base::format(u"%d", options.segmentsToShow));
    if (!read) return false;
    // Clamped before the cast, because converting a double too large for int is undefined.
    // Fractions are cut off and negatives end at 0: 3.7 gives 3, -5 becomes -1 and then 0, and
    // 5e12 gives 1e9.
    options.segmentsToShow = std::max(0, static_cast<int>(std::clamp(*read, -1.0, 1e9)));
    return true;
}

void QZStackDlg::OnOK() {
    const int selected = List().GetCurSel();
    // With no selection, or a name that isn't found, the member already in the options stays.
    if (selected >= 0) {
        const std::u16string text = List().GetText(selected);
        if (member* m = analysis->mem(analysis->members.getstrindex(text.c_str())))
            options.rankMember = m;
    }
    // Read before the remaining controls: if it fails, the dialog stays open and the options below
    // keep their values.
    if (!ReadSegmentCount()) return;
    options.segmentsAreMembers = IsDlgButtonChecked(IDC_STACK_SHOW_MEMBERS) != 0;
    options.showUncertainties = IsDlgButtonChecked(IDC_STACK_UNCERTAINTIES) != 0;
    options.showGroupRange = IsDlgButtonChecked(IDC_STACK_GROUP_RANGE) != 0;
    options.showFlags = IsDlgButtonChecked(IDC_STACK_FLAGS) != 0;
    options.detailsAsSpreadsheet = IsDlgButtonChecked(IDC_STACK_DETAILS) != 0;
    options.legendByColumns = IsDlgButtonChecked(IDC_STACK_LEGEND_BY_COLUMNS) != 0;
    options.showStacked = IsDlgButtonChecked(IDC_STACK_STACKED) != 0;
    // Key and direction are set together: names and ids ascend, weights descend so that the
    // heaviest comes first. If no button is ticked, the stored pair is left alone.
    if (IsDlgButtonChecked(IDC_STACK_SEGMENTS_BY_NAME))
        options.segmentKey = IDC_SORT_ROWS_NAME, options.segmentOrder = IDC_SORT_ROWS_ASCENDING;
    if (IsDlgButtonChecked(IDC_STACK_SEGMENTS_BY_ID))
        options.segmentKey = IDC_SORT_ROWS_ID, options.segmentOrder = IDC_SORT_ROWS_ASCENDING;
    if (IsDlgButtonChecked(IDC_STACK_SEGMENTS_BY_WEIGHT))
        options.segmentKey = IDC_SORT_ROWS_VALUE, options.segmentOrder = IDC_SORT_ROWS_DESCENDING;
    // The same scheme for the alternatives, where ranking puts the highest value first.
    if (IsDlgButtonChecked(IDC_STACK_ALTS_BY_NAME))
        options.altKey = IDC_SORT_NAME, options.altOrder = IDC_SORT_ASCENDING;
    if (IsDlgButtonChecked(IDC_STACK_ALTS_BY_ID))
        options.altKey = IDC_SORT_ID, options.altOrder = IDC_SORT_ASCENDING;
    if (IsDlgButtonChecked(IDC_STACK_ALTS_BY_RANK))
        options.altKey = IDC_SORT_VALUE, options.altOrder = IDC_SORT_DESCENDING;
    EndDialog(IDOK);
}
