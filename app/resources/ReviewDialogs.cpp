// Dialog templates of the utility calculator and the options of the tradeoff summary graph and
// the weight graph.
#include "app/resources/AppResources.h"

#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "platform/core/WinConst.h"

namespace app {

namespace review_dialogs {

using platform::ControlKind;
using platform::DialogTemplate;

// The level and utility fields are both editable, and each has its own update button, so a value
// can be entered on either side. The measure can only be picked from the list, not typed, because
// of CBS_DROPDOWNLIST. The units text has its own id, unlike the fixed labels, so that it can be
// changed at run time. Done uses IDOK, and there is no Cancel button.
DialogTemplate ComputeUtilities() {
    return {IDD_COMPUTE_UTILITIES,
            u"Compute Utilities for a Measure",
            {
                {IDC_STATIC, ControlKind::Static, u"Measure:"},
                {IDC_CALC_MEASURE,
                 ControlKind::ComboBox,
                 {},
                 CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
                {IDC_CALC_UNITS, ControlKind::Static, u"Units:", SS_CENTER},
                {IDC_STATIC, ControlKind::Static, u"Level:"},
                {IDC_CALC_LEVEL, ControlKind::Edit, {}, ES_AUTOHSCROLL | WS_TABSTOP},
                {IDC_STATIC, ControlKind::Static, u"Utility:"},
                {IDC_CALC_UTILITY, ControlKind::Edit, {}, ES_AUTOHSCROLL | WS_TABSTOP},
                {IDC_CALC_UPDATE_LEVEL, ControlKind::PushButton, u"Update Level"},
                {IDC_CALC_UPDATE_UTILITY, ControlKind::PushButton, u"Update Utility"},
                {IDOK, ControlKind::PushButton, u"Done", BS_DEFPUSHBUTTON},
            }};
}

// The three colour choices form one group: WS_GROUP on the first opens it and WS_GROUP on the
// check box closes it. A fourth choice must go between those two controls to exclude the others.
// The list is unsorted, so its rows keep the order in which they are added.
DialogTemplate TradeoffSummaryOptions() {
    return {
        IDD_TRADEOFF_SUMMARY_OPTIONS,
        u"Tradeoff Summary Graph Options",
        {
            {IDC_STATIC, ControlKind::Static, u"Starting Measure:"},
            {IDC_TRADEOFF_SUMMARY_START, ControlKind::ListBox, {}, LBS_NOTIFY | WS_VSCROLL},
            {IDC_TRADEOFF_SUMMARY_BY_GOAL, ControlKind::RadioButton, u"Color by Goal", WS_GROUP},
            {IDC_TRADEOFF_SUMMARY_BY_MUF, ControlKind::RadioButton, u"Color by MUF"},
            {IDC_TRADEOFF_SUMMARY_NO_COLOR, ControlKind::RadioButton, u"Don't Color Circles"},
            {IDC_TRADEOFF_SUMMARY_OPTIMIZE, ControlKind::CheckBox, u"Optimize Layout", WS_GROUP},
            {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON},
            {IDCANCEL, ControlKind::PushButton, u"Cancel"},
            {ID_HELP, ControlKind::PushButton, u"Help"},
        }};
}

// The four check boxes are independent, giving 16 possible combinations, including none ticked.
// The template sets up no exclusion between them, so any rule linking them has to be enforced by
// the dialog's code.
DialogTemplate WeightGraphOptions() {
    return {IDD_WEIGHT_GRAPH_OPTIONS,
            u"Weight Graph Options",
            {
                {IDC_WEIGHT_GRAPH_GOALS, ControlKind::CheckBox, u"Show goals"},
                {IDC_WEIGHT_GRAPH_MEASURES, ControlKind::CheckBox, u"Show measures"},
                {IDC_WEIGHT_GRAPH_SEPARATE, ControlKind::CheckBox, u"Separate goals and measures"},
                {IDC_WEIGHT_GRAPH_GROUP_RANGE, ControlKind::CheckBox, u"Show group range"},
                {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON},
                {IDCANCEL, ControlKind::PushButton, u"Cancel"},
                {ID_HELP, ControlKind::PushButton, u"Help"},
            }};
}

} // namespace review_dialogs

// The using directive is limited to this function, so the short builder names stay out of the rest
// of namespace app.
void AddReviewDialogs(platform::ResourceTable& table) {
    using namespace review_dialogs;
    table.AddDialog(ComputeUtilities());
    table.AddDialog(TradeoffSummaryOptions());
    table.AddDialog(WeightGraphOptions());
}

} // namespace app
