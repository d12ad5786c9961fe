// Dialog templates of the ranking and sensitivity windows: "Ranking Selection", "Ranking
// Results Graph Options", "Sensitivity Graph Options" and the ranking results graph's options.
#include "app/resources/AppResources.h"

#include "app/resources/RankingDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "platform/core/WinConst.h"

namespace app {

namespace ranking_dialogs {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

// Pass true for the first button of each set. WS_GROUP there starts a new group, and the buttons
// after it with the default false join that group until the next control that has the flag.
ControlTemplate Radio(int id, std::u16string text, bool first = false) {
    return {id, ControlKind::RadioButton, std::move(text), first ? WS_GROUP : 0u};
}

// The frame is only drawn around the buttons. It has no part in deciding which of them exclude one
// another; the WS_GROUP flags do that.
ControlTemplate Group(std::u16string text) {
    return {IDC_STATIC, ControlKind::GroupBox, std::move(text)};
}

// Belongs at the end of a control list: WS_GROUP on OK closes a radio group that is still open
// before it.
std::vector<ControlTemplate> Buttons() {
    return {
        {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON | WS_GROUP},
        {IDCANCEL, ControlKind::PushButton, u"Cancel"},
        {ID_HELP, ControlKind::PushButton, u"Help"},
    };
}

// Holds the controls of both modes at once, the two spread check boxes and the percent weight, so
// the dialog has to choose which to show and to change the "Rank On:" caption for sensitivity
// mode.
DialogTemplate RankingSelection() {
    DialogTemplate t{
        IDD_RANKING_SELECTION,
        u"Ranking Selection",
        {
            {IDC_RANK_MEMBER_LABEL, ControlKind::Static, u"Rank On:"},
            {IDC_RANK_MEMBERS, ControlKind::ListBox, {}, LBS_NOTIFY | LBS_SORT},
            {IDC_RANK_UNCERTAINTIES, ControlKind::CheckBox, u"Show Uncertainties"},
            {IDC_RANK_GROUP_RANGE, ControlKind::CheckBox, u"Show Group Range"},
            {IDC_RANK_PERCENT_LABEL, ControlKind::Static, u"Sensitivity percent weight"},
            {IDC_RANK_PERCENT, ControlKind::Edit, {}, ES_AUTOHSCROLL},
        }};
    // Buttons() returns a temporary vector that lives until the loop ends. Its elements are not
    // const, so their texts can be moved out instead of copied.
    for (ControlTemplate& c : Buttons())
        t.controls.push_back(std::move(c));
    return t;
}

// Four radio groups follow one another, each opened by a true argument. "Show Flags" carries
// WS_GROUP to end the "What to show:" group before the check boxes. The ids do not follow the
// display order: "Weight", "Name" and "ID Number" are 113, 111 and 112, and "Rows" and "Columns"
// are 118 and 120 with the list box's 119 between them. Match each id by name and do not compute a
// position from it.
DialogTemplate RankingGraphOptions() {
    DialogTemplate t{IDD_STACKED_RANKING_OPTIONS,
                     u"Ranking Results Graph Options",
                     {
                         {IDC_STATIC, ControlKind::Static, u"Rank on:"},
                         {IDC_STACK_MEMBERS, ControlKind::ListBox, {}, LBS_NOTIFY | LBS_SORT},
                         {IDC_STACK_UNCERTAINTIES, ControlKind::CheckBox, u"Show uncertainties"},
                         {IDC_STACK_GROUP_RANGE, ControlKind::CheckBox, u"Show group range"},
                         {IDC_STACK_STACKED, ControlKind::CheckBox, u"Show stacked bars"},
                         {IDC_STATIC, ControlKind::Static, u"Number of segments to show"},
                         {IDC_STACK_SEGMENTS, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                         Group(u"Sort segments by:"),
                         Radio(IDC_STACK_SEGMENTS_BY_WEIGHT, u"Weight", true),
                         Radio(IDC_STACK_SEGMENTS_BY_NAME, u"Name"),
                         Radio(IDC_STACK_SEGMENTS_BY_ID, u"ID Number"),
                         Group(u"Order legend by:"),
                         Radio(IDC_STACK_LEGEND_BY_ROWS, u"Rows", true),
                         Radio(IDC_STACK_LEGEND_BY_COLUMNS, u"Columns"),
                         Group(u"What to show:"),
                         Radio(IDC_STACK_SHOW_MEMBERS, u"Members", true),
                         Radio(IDC_STACK_SHOW_MEASURES, u"Measures"),
                         {IDC_STACK_FLAGS, ControlKind::CheckBox, u"Show Flags", WS_GROUP},
                         {IDC_STACK_DETAILS, ControlKind::CheckBox, u"Show details as spreadsheet"},
                         Group(u"Sort alternatives by:"),
                         Radio(IDC_STACK_ALTS_BY_RANK, u"Rank", true),
                         Radio(IDC_STACK_ALTS_BY_NAME, u"Name"),
                         Radio(IDC_STACK_ALTS_BY_ID, u"ID Number"),
                     }};
    for (ControlTemplate& c : Buttons())
        t.controls.push_back(std::move(c));
    return t;
}

// Numbers are reused with other meanings: 111 is "Overall Rank" here but "Name" in the ranking
// graph's options, so handlers cannot be shared by id value. The list is unsorted and keeps the
// order in which it is filled.
DialogTemplate SensitivityGraphOptions() {
    DialogTemplate t{IDD_SENSITIVITY_GRAPH_OPTIONS,
                     u"Sensitivity Graph Options",
                     {
                         {IDC_STATIC, ControlKind::Static, u"Sensitivity Measure/Goal:"},
                         {IDC_SENS_GRAPH_MEMBERS, ControlKind::ListBox, {}, LBS_NOTIFY},
                         {IDC_STATIC, ControlKind::Static, u"Number of Bars"},
                         {IDC_SENS_GRAPH_LINES, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                         Group(u"Sort Key By:"),
                         Radio(IDC_SENS_GRAPH_BY_LOCAL_RANK, u"Local Rank", true),
                         Radio(IDC_SENS_GRAPH_BY_OVERALL_RANK, u"Overall Rank"),
                         Radio(IDC_SENS_GRAPH_BY_NAME, u"Name"),
                     }};
    for (ControlTemplate& c : Buttons())
        t.controls.push_back(std::move(c));
    return t;
}

// The ranking results graph's options; the dialog gives itself its caption and count label.
DialogTemplate ResultsGraphOptions() {
    // "Show Goal Members" starts a second radio group although no frame separates it from the sort
    // choices. Without its true argument all five buttons would form one group, and choosing
    // "Name" would clear the choice between members and measures.
    DialogTemplate t{
        IDD_RANKING_GRAPH_OPTIONS,
        u"Stacked Bar Graph Options",
        {
            {IDC_STATIC, ControlKind::Static, u"Goal To Graph"},
            {IDC_RES_GRAPH_GOALS, ControlKind::ListBox, {}, LBS_NOTIFY | LBS_SORT},
            {IDC_RES_GRAPH_COUNT_LABEL, ControlKind::Static, u"Number of Bars to Stack"},
            {IDC_RES_GRAPH_COUNT, ControlKind::Edit, {}, ES_AUTOHSCROLL},
            Group(u"Sort Bars By:"),
            Radio(IDC_RES_GRAPH_BY_WEIGHT, u"Weight", true),
            Radio(IDC_RES_GRAPH_BY_NAME, u"Name"),
            Radio(IDC_RES_GRAPH_BY_ID, u"ID Number"),
            Radio(IDC_RES_GRAPH_MEMBERS, u"Show Goal Members", true),
            Radio(IDC_RES_GRAPH_MEASURES, u"Show Measures Under Goal"),
        }};
    for (ControlTemplate& c : Buttons())
        t.controls.push_back(std::move(c));
    return t;
}

} // namespace ranking_dialogs

// Each template is built and handed over in turn as a temporary. A new ranking dialog needs its
// own call here to be in the table.
void AddRankingDialogs(platform::ResourceTable& table) {
    using namespace ranking_dialogs;
    table.AddDialog(RankingSelection());
    table.AddDialog(RankingGraphOptions());
    table.AddDialog(SensitivityGraphOptions());
    table.AddDialog(ResultsGraphOptions());
}

} // namespace app
