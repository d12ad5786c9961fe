// Dialog templates of the pictures that explain alternatives: "Scatter Graph Options",
// "Measure Pair Options", "Alternatives Comparison Options" and "Graph Alternative Options".
#include "app/resources/AppResources.h"

#include "app/resources/ResourceIds.h"
#include "platform/core/WinConst.h"

namespace app {

namespace results_graph_dialogs {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

ControlTemplate Radio(int id, std::u16string text, bool first = false) {
    return {id, ControlKind::RadioButton, std::move(text), first ? WS_GROUP : 0u};
}

ControlTemplate Label(int id, std::u16string text) {
    return {id, ControlKind::Static, std::move(text)};
}

ControlTemplate List(int id, unsigned style = 0) {
    return {id, ControlKind::ListBox, {}, LBS_NOTIFY | WS_VSCROLL | style};
}

ControlTemplate NumberEdit(int id) {
    return {id, ControlKind::Edit, {}, ES_AUTOHSCROLL};
}

void AddButtons(DialogTemplate& t, int ok = IDOK, int cancel = IDCANCEL) {
    t.controls.push_back({ok, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON | WS_GROUP});
    t.controls.push_back({cancel, ControlKind::PushButton, u"Cancel"});
    t.controls.push_back({ID_HELP, ControlKind::PushButton, u"Help"});
}

DialogTemplate ScatterOptions() {
    DialogTemplate t{307,
                     u"Scatter Graph Options",
                     {
                         Label(1111, u"Horizontal Axis"),
                         List(111),
                         Label(1112, u"Vertical Axis"),
                         List(110),
                         {116, ControlKind::CheckBox, u"Size bubbles by:"},
                         List(117),
                         Label(1011, u"Number of Alts to Show"),
                         NumberEdit(112),
                         Label(1013, u"Number of Alts to Label"),
                         NumberEdit(113),
                         Label(1012, u"Utility lines to Show"),
                         NumberEdit(114),
                         {115, ControlKind::CheckBox, u"Label utility lines"},
                         Label(1019, u"Benefit/Cost Multiplier"),
                         NumberEdit(1015),
                     }};
    AddButtons(t, 101, 102);
    return t;
}

DialogTemplate PairOptions() {
    DialogTemplate t{343,
                     u"Measure Pair Options",
                     {
                         Label(IDC_STATIC, u"Horizontal Axis"),
                         List(110, LBS_SORT),
                         Label(IDC_STATIC, u"Vertical Axis"),
                         List(111, LBS_SORT),
                         {112, ControlKind::Edit, {}, ES_AUTOHSCROLL | ES_NUMBER},
                         Label(IDC_STATIC, u"Number of Alts to Show"),
                         NumberEdit(114),
                         Label(IDC_STATIC, u"Utility lines to Show"),
                         {103, ControlKind::Edit, {}, ES_AUTOHSCROLL | WS_DISABLED},
                         {104, ControlKind::Static, u"Utility to Show", WS_DISABLED},
                     }};
    AddButtons(t);
    return t;
}

DialogTemplate CompareOptions() {
    DialogTemplate t{344,
                     u"Alternatives Comparison Options",
                     {
                         Label(IDC_STATIC, u"First Alternative"),
                         List(111),
                         Label(IDC_STATIC, u"Second Alternative"),
                         List(110),
                         Label(IDC_STATIC, u"Goal to Graph"),
                         List(113),
                         Label(IDC_STATIC, u"Number of Detail Lines"),
                         NumberEdit(112),
                         Radio(103, u"Order by Importance", true),
                         Radio(104, u"Order by Alternative"),
                         Radio(105, u"Graph", true),
                         Radio(106, u"Table"),
                         Radio(114, u"Show Goal Members", true),
                         Radio(107, u"Show Measures Under Goal"),
                         {293, ControlKind::CheckBox, u"Label differences", WS_GROUP},
                     }};
    AddButtons(t);
    return t;
}

DialogTemplate GraphAlternativeOptions() {
    DialogTemplate t{359,
                     u"Graph Alternative Options",
                     {
                         Label(IDC_STATIC, u"Alternative to Graph"),
                         List(108),
                         Label(IDC_STATIC, u"Goal To Graph"),
                         List(111),
                         Radio(110, u"Show Goal Members", true),
                         Radio(104, u"Show Measures Under Goal"),
                         Radio(105, u"Sort Bars By Weight", true),
                         Radio(107, u"Show Bars In Original Order"),
                         Radio(112, u"Bars proportional to Weight", true),
                         Radio(113, u"Equal bar widths"),
                         Radio(106, u"Draw Petal Diagram", true),
                         Radio(103, u"Draw Bar Graph"),
                         Label(IDC_STATIC, u"Number of Bars to Show"),
                         {109, ControlKind::Edit, {}, ES_AUTOHSCROLL | WS_GROUP},
                     }};
    AddButtons(t);
    return t;
}

} // namespace results_graph_dialogs

void AddResultsGraphDialogs(platform::ResourceTable& table) {
    using namespace results_graph_dialogs;
    table.AddDialog(ScatterOptions());
    table.AddDialog(PairOptions());
    table.AddDialog(CompareOptions());
    table.AddDialog(GraphAlternativeOptions());
}

} // namespace app
