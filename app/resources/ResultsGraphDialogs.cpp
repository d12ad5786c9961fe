// Dialog templates of the pictures that explain alternatives: "Scatter Graph Options",
// "Measure Pair Options", "Alternatives Comparison Options" and "Graph Alternative Options".
#include "app/resources/AppResources.h"

#include "app/resources/ResourceIds.h"
#include "app/resources/ResultsDialogIds.h"
#include "platform/core/WinConst.h"

namespace app {

namespace results_graph_dialogs {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

// Radio buttons exclude one another within a group, and a group runs from one control with
// WS_GROUP to the next that has it. Pass first = true only for the button that opens a set:
// setting it on a later button would split the set, and omitting it would merge the set with the
// one before.
ControlTemplate Radio(int id, std::u16string text, bool first = false) {
    return {id, ControlKind::RadioButton, std::move(text), first ? WS_GROUP : 0u};
}

// Labels that no code needs to reach can share IDC_STATIC. One that is to be hidden, enabled or
// retitled needs an id of its own.
ControlTemplate Label(int id, std::u16string text) {
    return {id, ControlKind::Static, std::move(text)};
}

// The extra style is added to the common ones, so a caller passes only what differs, such as
// LBS_SORT. LBS_NOTIFY has to stay for the dialog to be told of selection changes and double
// clicks.
ControlTemplate List(int id, unsigned style = 0) {
    return {id, ControlKind::ListBox, {}, LBS_NOTIFY | WS_VSCROLL | style};
}

// Despite its name this accepts any text, since ES_NUMBER is not set. The code that reads the
// field has to parse and check what was typed.
ControlTemplate NumberEdit(int id) {
    return {id, ControlKind::Edit, {}, ES_AUTOHSCROLL};
}

// Appends to the end of the list, so call it once, after the dialog's own controls are in place.
// The two ids are parameters because the scatter dialog numbers its buttons differently; Help has
// the same id everywhere.
void AddButtons(DialogTemplate& t, int ok = IDOK, int cancel = IDCANCEL) {
    // WS_GROUP here ends whatever group the dialog's last controls belong to, keeping the buttons
    // out of it.
    t.controls.push_back({ok, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON | WS_GROUP});
    t.controls.push_back({cancel, ControlKind::PushButton, u"Cancel"});
    t.controls.push_back({ID_HELP, ControlKind::PushButton, u"Help"});
}

// Holds the controls of both uses of the dialog at once, all created visible, so the code that
// opens it must hide those that don't apply. That is why each label has its own id here instead of
// IDC_STATIC.
DialogTemplate ScatterOptions() {
    DialogTemplate t{IDD_SCATTER_OPTIONS,
                     u"Scatter Graph Options",
                     {
                         Label(IDC_SCATTER_HORIZONTAL_LABEL, u"Horizontal Axis"),
                         List(IDC_SCATTER_HORIZONTAL),
                         Label(IDC_SCATTER_VERTICAL_LABEL, u"Vertical Axis"),
                         List(IDC_SCATTER_VERTICAL),
                         {IDC_SCATTER_SIZE_BUBBLES, ControlKind::CheckBox, u"Size bubbles by:"},
                         List(IDC_SCATTER_BUBBLE),
                         Label(IDC_SCATTER_SHOWN_LABEL, u"Number of Alts to Show"),
                         NumberEdit(IDC_SCATTER_SHOWN),
                         Label(IDC_SCATTER_LABELLED_LABEL, u"Number of Alts to Label"),
                         NumberEdit(IDC_SCATTER_LABELLED),
                         Label(IDC_SCATTER_LINES_LABEL, u"Utility lines to Show"),
                         NumberEdit(IDC_SCATTER_LINES),
                         {IDC_SCATTER_LABEL_LINES, ControlKind::CheckBox, u"Label utility lines"},
                         Label(IDC_SCATTER_MULTIPLIER_LABEL, u"Benefit/Cost Multiplier"),
                         NumberEdit(IDC_SCATTER_MULTIPLIER),
                     }};
    // OK and Cancel report 101 and 102 from this dialog, so its handler must test for these and
    // not for IDOK and IDCANCEL.
    AddButtons(t, IDC_SCATTER_OK, IDC_SCATTER_CANCEL);
    return t;
}

// Both lists are sorted, so a row's position is not the order in which items were added; map a
// selection back by its text or item data. The count of alternatives takes digits only. The
// utility field and its label start disabled and must be enabled together, which is why that label
// has its own id.
DialogTemplate PairOptions() {
    DialogTemplate t{
        IDD_PAIR_GRAPH_OPTIONS,
        u"Measure Pair Options",
        {
            Label(IDC_STATIC, u"Horizontal Axis"),
            List(IDC_MEASURE_PAIR_HORIZONTAL, LBS_SORT),
            Label(IDC_STATIC, u"Vertical Axis"),
            List(IDC_MEASURE_PAIR_VERTICAL, LBS_SORT),
            {IDC_MEASURE_PAIR_ALTERNATIVES, ControlKind::Edit, {}, ES_AUTOHSCROLL | ES_NUMBER},
            Label(IDC_STATIC, u"Number of Alts to Show"),
            NumberEdit(IDC_MEASURE_PAIR_LINES),
            Label(IDC_STATIC, u"Utility lines to Show"),
            {IDC_MEASURE_PAIR_UTILITY, ControlKind::Edit, {}, ES_AUTOHSCROLL | WS_DISABLED},
            {IDC_MEASURE_PAIR_UTILITY_LABEL, ControlKind::Static, u"Utility to Show", WS_DISABLED},
        }};
    AddButtons(t);
    return t;
}

// Three radio pairs follow one another: 103 and 104, 105 and 106, 114 and 107. Each pair's first
// button opens a new group, and WS_GROUP on the check box closes the last one. The ids of the
// third pair are not adjacent: a range from 107 to 114 would also take in the lists and the edit
// field at 110 to 113, so address those two buttons one by one.
DialogTemplate CompareOptions() {
    DialogTemplate t{
        IDD_COMPARE_ALTERNATIVES_OPTIONS,
        u"Alternatives Comparison Options",
        {
            Label(IDC_STATIC, u"First Alternative"),
            List(IDC_COMPARE_FIRST),
            Label(IDC_STATIC, u"Second Alternative"),
            List(IDC_COMPARE_SECOND),
            Label(IDC_STATIC, u"Goal to Graph"),
            List(IDC_COMPARE_GOAL),
            Label(IDC_STATIC, u"Number of Detail Lines"),
            NumberEdit(IDC_COMPARE_LINES),
            Radio(IDC_COMPARE_BY_IMPORTANCE, u"Order by Importance", true),
            Radio(IDC_COMPARE_BY_ALTERNATIVE, u"Order by Alternative"),
            Radio(IDC_COMPARE_GRAPH, u"Graph", true),
            Radio(IDC_COMPARE_TABLE, u"Table"),
            Radio(IDC_COMPARE_GOAL_MEMBERS, u"Show Goal Members", true),
            Radio(IDC_COMPARE_MEASURES_UNDER, u"Show Measures Under Goal"),
            {IDC_COMPARE_LABEL_DIFFERENCES, ControlKind::CheckBox, u"Label differences", WS_GROUP},
        }};
    AddButtons(t);
    return t;
}

// Four radio pairs, each opened by its first button. The edit field's WS_GROUP ends the last pair.
// Ids repeat between dialogs with other meanings: 110 is a radio button here but a list in the
// other three, so an id is only meaningful together with its dialog.
DialogTemplate GraphAlternativeOptions() {
    DialogTemplate t{IDD_ALTERNATIVE_GRAPH_OPTIONS,
                     u"Graph Alternative Options",
                     {
                         Label(IDC_STATIC, u"Alternative to Graph"),
                         List(IDC_GRAPH_ALT_ALTERNATIVES),
                         Label(IDC_STATIC, u"Goal To Graph"),
                         List(IDC_GRAPH_ALT_GOALS),
                         Radio(IDC_GRAPH_ALT_GOAL_MEMBERS, u"Show Goal Members", true),
                         Radio(IDC_GRAPH_ALT_MEASURES_UNDER, u"Show Measures Under Goal"),
                         Radio(IDC_GRAPH_ALT_BY_WEIGHT, u"Sort Bars By Weight", true),
                         Radio(IDC_GRAPH_ALT_ORIGINAL_ORDER, u"Show Bars In Original Order"),
                         Radio(IDC_GRAPH_ALT_PROPORTIONAL, u"Bars proportional to Weight", true),
                         Radio(IDC_GRAPH_ALT_EQUAL_WIDTHS, u"Equal bar widths"),
                         Radio(IDC_GRAPH_ALT_PETAL, u"Draw Petal Diagram", true),
                         Radio(IDC_GRAPH_ALT_BAR_GRAPH, u"Draw Bar Graph"),
                         Label(IDC_STATIC, u"Number of Bars to Show"),
                         {IDC_GRAPH_ALT_BARS, ControlKind::Edit, {}, ES_AUTOHSCROLL | WS_GROUP},
                     }};
    AddButtons(t);
    return t;
}

} // namespace results_graph_dialogs

// Each template is built afresh and handed to the table by value. A new dialog in this group needs
// its own call here as well as its function above.
void AddResultsGraphDialogs(platform::ResourceTable& table) {
    using namespace results_graph_dialogs;
    table.AddDialog(ScatterOptions());
    table.AddDialog(PairOptions());
    table.AddDialog(CompareOptions());
    table.AddDialog(GraphAlternativeOptions());
}

} // namespace app
