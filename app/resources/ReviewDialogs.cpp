// Dialog templates of the utility calculator and the options of the tradeoff summary graph and
// the weight graph.
#include "app/resources/AppResources.h"

#include "app/resources/ResourceIds.h"
#include "platform/core/WinConst.h"

namespace app {

namespace review_dialogs {

using platform::ControlKind;
using platform::DialogTemplate;

DialogTemplate ComputeUtilities() {
    return {IDD_COMPUTE_UTILITIES,
            u"Compute Utilities for a Measure",
            {
                {IDC_STATIC, ControlKind::Static, u"Measure:"},
                {1009, ControlKind::ComboBox, {}, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
                {1013, ControlKind::Static, u"Units:", SS_CENTER},
                {IDC_STATIC, ControlKind::Static, u"Level:"},
                {1011, ControlKind::Edit, {}, ES_AUTOHSCROLL | WS_TABSTOP},
                {IDC_STATIC, ControlKind::Static, u"Utility:"},
                {1012, ControlKind::Edit, {}, ES_AUTOHSCROLL | WS_TABSTOP},
                {1015, ControlKind::PushButton, u"Update Level"},
                {4, ControlKind::PushButton, u"Update Utility"},
                {IDOK, ControlKind::PushButton, u"Done", BS_DEFPUSHBUTTON},
            }};
}

DialogTemplate TradeoffSummaryOptions() {
    return {IDD_TRADEOFF_SUMMARY_OPTIONS,
            u"Tradeoff Summary Graph Options",
            {
                {IDC_STATIC, ControlKind::Static, u"Starting Measure:"},
                {1108, ControlKind::ListBox, {}, LBS_NOTIFY | WS_VSCROLL},
                {1106, ControlKind::RadioButton, u"Color by Goal", WS_GROUP},
                {1107, ControlKind::RadioButton, u"Color by MUF"},
                {1105, ControlKind::RadioButton, u"Don't Color Circles"},
                {1103, ControlKind::CheckBox, u"Optimize Layout", WS_GROUP},
                {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON},
                {IDCANCEL, ControlKind::PushButton, u"Cancel"},
                {ID_HELP, ControlKind::PushButton, u"Help"},
            }};
}

DialogTemplate WeightGraphOptions() {
    return {IDD_WEIGHT_GRAPH_OPTIONS,
            u"Weight Graph Options",
            {
                {1090, ControlKind::CheckBox, u"Show goals"},
                {1089, ControlKind::CheckBox, u"Show measures"},
                {104, ControlKind::CheckBox, u"Separate goals and measures"},
                {103, ControlKind::CheckBox, u"Show group range"},
                {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON},
                {IDCANCEL, ControlKind::PushButton, u"Cancel"},
                {ID_HELP, ControlKind::PushButton, u"Help"},
            }};
}

} // namespace review_dialogs

void AddReviewDialogs(platform::ResourceTable& table) {
    using namespace review_dialogs;
    table.AddDialog(ComputeUtilities());
    table.AddDialog(TradeoffSummaryOptions());
    table.AddDialog(WeightGraphOptions());
}

} // namespace app
