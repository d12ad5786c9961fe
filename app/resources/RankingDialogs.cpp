// Dialog templates of the ranking windows: "Ranking Selection" and "Ranking Results Graph
// Options".
#include "app/resources/AppResources.h"

#include "app/resources/ResourceIds.h"
#include "platform/core/WinConst.h"

namespace app {

namespace {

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

} // namespace

void AddRankingDialogs(platform::ResourceTable& table) {
    table.AddDialog(RankingSelection());
    table.AddDialog(RankingGraphOptions());
}

} // namespace app
