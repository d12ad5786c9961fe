// Dialog templates of the sensitivity windows: "Sensitivity Graph Options" and the ranking
// results graph's options.
#include "app/resources/AppResources.h"

#include "app/resources/ResourceIds.h"
#include "platform/core/WinConst.h"

namespace app {

namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

// A radio set runs from a control with WS_GROUP to the next one that has it, so only the first
// button of each set passes true; marking a later one would split the set into two independent
// choices.
ControlTemplate Radio(int id, std::u16string text, bool first = false) {
    return {id, ControlKind::RadioButton, std::move(text), first ? WS_GROUP : 0u};
}

// Called after the other controls are in place: WS_GROUP on OK ends the radio set before it, which
// would otherwise run on into the push buttons.
void AddButtons(DialogTemplate& t) {
    t.controls.push_back({IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON | WS_GROUP});
    t.controls.push_back({IDCANCEL, ControlKind::PushButton, u"Cancel"});
    t.controls.push_back({ID_HELP, ControlKind::PushButton, u"Help"});
}

// The ids 113, 111 and 112 have other meanings in ResultsGraphOptions: 111 is Overall Rank here
// and Name there, so a choice can't be read without knowing the dialog.
DialogTemplate SensitivityGraphOptions() {
    DialogTemplate t{306,
                     u"Sensitivity Graph Options",
                     {
                         {IDC_STATIC, ControlKind::Static, u"Sensitivity Measure/Goal:"},
                         {119, ControlKind::ListBox, {}, LBS_NOTIFY},
                         {IDC_STATIC, ControlKind::Static, u"Number of Bars"},
                         {114, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                         {IDC_STATIC, ControlKind::GroupBox, u"Sort Key By:"},
                         Radio(113, u"Local Rank", true),
                         Radio(111, u"Overall Rank"),
                         Radio(112, u"Name"),
                     }};
    AddButtons(t);
    return t;
}

// Holds two independent choices: 113, 111 and 112 pick the sort key, and WS_GROUP on 110 starts a
// second set with 104. LBS_SORT orders the goals by text, so a row's index needn't match the order
// of insertion.
DialogTemplate ResultsGraphOptions() {
    DialogTemplate t{393,
                     u"Stacked Bar Graph Options",
                     {
                         {IDC_STATIC, ControlKind::Static, u"Goal To Graph"},
                         {119, ControlKind::ListBox, {}, LBS_NOTIFY | LBS_SORT},
                         {1089, ControlKind::Static, u"Number of Bars to Stack"},
                         {114, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                         {IDC_STATIC, ControlKind::GroupBox, u"Sort Bars By:"},
                         Radio(113, u"Weight", true),
                         Radio(111, u"Name"),
                         Radio(112, u"ID Number"),
                         Radio(110, u"Show Goal Members", true),
                         Radio(104, u"Show Measures Under Goal"),
                     }};
    AddButtons(t);
    return t;
}

} // namespace

void AddSensitivityDialogs(platform::ResourceTable& table) {
    table.AddDialog(SensitivityGraphOptions());
    table.AddDialog(ResultsGraphOptions());
}

} // namespace app
