// Dialog templates of the ranking and sensitivity windows: "Ranking Selection", "Ranking
// Results Graph Options", "Sensitivity Graph Options" and the ranking results graph's options.
#include "app/resources/AppResources.h"

#include "app/resources/ResourceIds.h"
#include "platform/core/WinConst.h"

namespace app {

namespace ranking_dialogs {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

ControlTemplate Radio(int id, std::u16string text, bool first = false) {
    return {id, ControlKind::RadioButton, std::move(text), first ? WS_GROUP : 0u};
}

ControlTemplate Group(std::u16string text) {
    return {IDC_STATIC, ControlKind::GroupBox, std::move(text)};
}

std::vector<ControlTemplate> Buttons() {
    return {
        {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON | WS_GROUP},
        {IDCANCEL, ControlKind::PushButton, u"Cancel"},
        {ID_HELP, ControlKind::PushButton, u"Help"},
    };
}

DialogTemplate RankingSelection() {
    DialogTemplate t{303,
                     u"Ranking Selection",
                     {
                         {1087, ControlKind::Static, u"Rank On:"},
                         {101, ControlKind::ListBox, {}, LBS_NOTIFY | LBS_SORT},
                         {102, ControlKind::CheckBox, u"Show Uncertainties"},
                         {103, ControlKind::CheckBox, u"Show Group Range"},
                         {1088, ControlKind::Static, u"Sensitivity percent weight"},
                         {1086, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                     }};
    for (ControlTemplate& c : Buttons())
        t.controls.push_back(std::move(c));
    return t;
}

DialogTemplate RankingGraphOptions() {
    DialogTemplate t{304,
                     u"Ranking Results Graph Options",
                     {
                         {IDC_STATIC, ControlKind::Static, u"Rank on:"},
                         {119, ControlKind::ListBox, {}, LBS_NOTIFY | LBS_SORT},
                         {102, ControlKind::CheckBox, u"Show uncertainties"},
                         {103, ControlKind::CheckBox, u"Show group range"},
                         {105, ControlKind::CheckBox, u"Show stacked bars"},
                         {IDC_STATIC, ControlKind::Static, u"Number of segments to show"},
                         {114, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                         Group(u"Sort segments by:"),
                         Radio(113, u"Weight", true),
                         Radio(111, u"Name"),
                         Radio(112, u"ID Number"),
                         Group(u"Order legend by:"),
                         Radio(118, u"Rows", true),
                         Radio(120, u"Columns"),
                         Group(u"What to show:"),
                         Radio(110, u"Members", true),
                         Radio(104, u"Measures"),
                         {106, ControlKind::CheckBox, u"Show Flags", WS_GROUP},
                         {107, ControlKind::CheckBox, u"Show details as spreadsheet"},
                         Group(u"Sort alternatives by:"),
                         Radio(115, u"Rank", true),
                         Radio(116, u"Name"),
                         Radio(117, u"ID Number"),
                     }};
    for (ControlTemplate& c : Buttons())
        t.controls.push_back(std::move(c));
    return t;
}

DialogTemplate SensitivityGraphOptions() {
    DialogTemplate t{306,
                     u"Sensitivity Graph Options",
                     {
                         {IDC_STATIC, ControlKind::Static, u"Sensitivity Measure/Goal:"},
                         {119, ControlKind::ListBox, {}, LBS_NOTIFY},
                         {IDC_STATIC, ControlKind::Static, u"Number of Bars"},
                         {114, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                         Group(u"Sort Key By:"),
                         Radio(113, u"Local Rank", true),
                         Radio(111, u"Overall Rank"),
                         Radio(112, u"Name"),
                     }};
    for (ControlTemplate& c : Buttons())
        t.controls.push_back(std::move(c));
    return t;
}

// The ranking results graph's options; the dialog gives itself its caption and count label.
DialogTemplate ResultsGraphOptions() {
    DialogTemplate t{393,
                     u"Stacked Bar Graph Options",
                     {
                         {IDC_STATIC, ControlKind::Static, u"Goal To Graph"},
                         {119, ControlKind::ListBox, {}, LBS_NOTIFY | LBS_SORT},
                         {1089, ControlKind::Static, u"Number of Bars to Stack"},
                         {114, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                         Group(u"Sort Bars By:"),
                         Radio(113, u"Weight", true),
                         Radio(111, u"Name"),
                         Radio(112, u"ID Number"),
                         Radio(110, u"Show Goal Members", true),
                         Radio(104, u"Show Measures Under Goal"),
                     }};
    for (ControlTemplate& c : Buttons())
        t.controls.push_back(std::move(c));
    return t;
}

} // namespace ranking_dialogs

void AddRankingDialogs(platform::ResourceTable& table) {
    using namespace ranking_dialogs;
    table.AddDialog(RankingSelection());
    table.AddDialog(RankingGraphOptions());
    table.AddDialog(SensitivityGraphOptions());
    table.AddDialog(ResultsGraphOptions());
}

} // namespace app
