/*
 * Runs three small option dialogs whose answers are left in the global analysis or in the dialog's
 * own fields. Each fills its controls in OnInitDialog and reads them back in OnOK before ending.
 * The hierarchy options can also be read by the caller from the dialog object, while the add and
 * insert choosers report only through assessstate.
 */
#include "app/editing/HierarchyDlg.h"

#include <iterator>

#include "app/editing/HierarchyResources.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/goal.h"
#include "model/core/hierboxes.h"
#include "platform/core/CListBox.h"

namespace {

// The description buttons in the order OK reads them; the last checked one wins.
constexpr int kDescriptions[] = {IDC_DESCRIBE_KIND,         IDC_DESCRIBE_ID,
                                 IDC_DESCRIBE_LOCAL_WEIGHT, IDC_DESCRIBE_OVERALL_WEIGHT,
                                 IDC_DESCRIBE_UNITS,        IDC_DESCRIBE_NOTHING};

} // namespace

// Without an analysis the dialog still opens, with no starting goal, vertical display, two levels
// and the object kind as description.
HierarchyDlg::HierarchyDlg(CWnd* parentWnd)
    : QZDlg(IDD_HIERARCHY_OPTIONS, parentWnd), startGoal(analysis ? analysis->g(0) : nullptr),
      horizontal(analysis && !analysis->vertical),
      description(analysis ? analysis->hierbox : IDC_DESCRIBE_KIND),
      levels(analysis ? analysis->hierlevels : 2) {}

const CommandMap& HierarchyDlg::GetCommandMap() const {
    using M = CommandMap;
    static const M map(QZDlg::GetCommandMap(), {M::On(IDHELP, &HierarchyDlg::OnHelp)});
    return map;
}

// Skips blanks, takes one sign, then reads digits up to the first other character: "  12abc" gives
// 12, "+4" gives 4 and "-3" gives 1.
int HierarchyDlg::ReadLevels(const std::u16string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    long long value = 0;
    // Stops once the value reaches a million, so a long entry can't overflow the int: "12345678"
    // ends as 1234567.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && value < 1000000; ++i)
        value = value * 10 + (text[i] - u'0');
    if (negative || value < 2) return 1;
    return static_cast<int>(value);
}

bool HierarchyDlg::OnInitDialog() {
    auto* list = GetDlgItemAs<CListBox>(IDC_HIERARCHY_GOALS);
    if (list && analysis) {
        for (int i = 0; i < analysis->numgoals(); ++i)
            list->AddString(analysis->g(i)->name());
        if (startGoal) list->SelectString(-1, startGoal->name());
    }
    SetDlgItemText(IDC_HIERARCHY_LEVELS, base::format(u"%d", levels));
    CheckRadioButton(IDC_HIERARCHY_HORIZONTAL, IDC_HIERARCHY_VERTICAL,
                     horizontal ? IDC_HIERARCHY_HORIZONTAL : IDC_HIERARCHY_VERTICAL);
    CheckDlgButton(IDC_HIERARCHY_STATUS, status ? 1 : 0);
    CheckDlgButton(IDC_HIERARCHY_SHADOWS, shadows ? 1 : 0);
    CheckRadioButton(IDC_DESCRIBE_OVERALL_WEIGHT, IDC_DESCRIBE_ID, description);
    return QZDlg::OnInitDialog();
}

void HierarchyDlg::OnOK() {
    auto* list = GetDlgItemAs<CListBox>(IDC_HIERARCHY_GOALS);
    const int selected = list ? list->GetCurSel() : -1;
    goal* chosen = nullptr;
    if (selected >= 0 && analysis)
        chosen = analysis->g(analysis->goals.getstrindex(list->GetText(selected).c_str()));
    // Leaves before anything is assigned, so both the dialog's fields and the analysis keep their
    // values.
    if (!chosen) {
        EndDialog(IDCANCEL);
        return;
    }
    startGoal = chosen;
    const bool overall = chosen == analysis->g(0);
    levels = ReadLevels(GetDlgItemText(IDC_HIERARCHY_LEVELS));
    // A lower goal's choice stays in this dialog: 4 levels for a subgoal sets levels to 4 but
    // leaves hierlevels alone.
    if (overall) analysis->hierlevels = levels;
    horizontal = IsDlgButtonChecked(IDC_HIERARCHY_HORIZONTAL) != 0;
    analysis->vertical = !horizontal;
    shadows = IsDlgButtonChecked(IDC_HIERARCHY_SHADOWS) != 0;
    status = IsDlgButtonChecked(IDC_HIERARCHY_STATUS) != 0;
    // Stays 0 if no description button is checked.
    description = 0;
    for (int id : kDescriptions)
        if (IsDlgButtonChecked(id)) description = id;
    if (overall) analysis->hierbox = description;
    EndDialog(IDOK);
}

// ---- AddDlg ----

AddDlg::AddDlg(CWnd* parentWnd, unsigned m) : QZDlg(IDD_OBJECT_CHOOSER, parentWnd), mode(m) {}

bool AddDlg::OnInitDialog() {
    struct Words {
        unsigned mode;
        const char16_t* label;
        const char16_t* caption;
    };
    static constexpr Words words[] = {{1, u"add --", u"Add an Object"},
                                      {0x10000, u"delete --", u"Delete an Object"},
                                      {3, u"modify --", u"Change an Object"}};
    for (const Words& w : words) {
        // A mode not in the table keeps the template's own wording, which is that of delete.
        if (w.mode != mode) continue;
        SetDlgItemText(IDC_CHOOSER_VERB, w.label);
        SetWindowText(w.caption);
    }
    CheckRadioButton(IDC_CHOOSE_ALTERNATIVE, IDC_CHOOSE_PREFSET, IDC_CHOOSE_ALTERNATIVE);
    return QZDlg::OnInitDialog();
}

void AddDlg::OnOK() {
    // Remains -1 if no kind is checked.
    analysis->assessstate = -1;
    // The order gives the result, since the state is the index plus 1: a measure, at index 1,
    // leaves 2. Reordering this array changes what callers receive.
    constexpr int kinds[] = {IDC_CHOOSE_ALTERNATIVE, IDC_CHOOSE_MEASURE, IDC_CHOOSE_CATEGORY,
                             IDC_CHOOSE_GOAL, IDC_CHOOSE_PREFSET};
    for (int i = 0; i < std::ssize(kinds); ++i) {
        if (!IsDlgButtonChecked(kinds[i])) continue;
        analysis->assessstate = i + 1;
        break;
    }
    EndDialog(IDOK);
}

// ---- InsDlg ----

InsDlg::InsDlg(bool goals, CWnd* parentWnd)
    : QZDlg(IDD_INSERT_CHOOSER, parentWnd), goalMode(goals) {}

bool InsDlg::OnInitDialog() {
    CheckRadioButton(IDC_INSERT_MEASURE, IDC_INSERT_OTHER, IDC_INSERT_MEASURE);
    // The template says "A Category"; goal mode changes the text only, and OnOK gives 0 for
    // either.
    SetDlgItemText(IDC_INSERT_OTHER, goalMode ? u"A Goal" : u"A Category");
    return QZDlg::OnInitDialog();
}

void InsDlg::OnOK() {
    analysis->assessstate = IsDlgButtonChecked(IDC_INSERT_MEASURE) ? 1 : 0;
    EndDialog(IDOK);
}
