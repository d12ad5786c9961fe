// Dialog templates of the object property dialogs and sheets: goals, measures, alternatives,
// categories, units, label probabilities and probabilistic levels.
#include "app/resources/AppResources.h"

#include "app/resources/PropertyDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "platform/core/CSliderCtrl.h"
#include "platform/core/WinConst.h"

namespace app {

namespace property_dialogs {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

// Style of a one-line edit, which scrolls sideways as the text grows.
constexpr unsigned kLine = ES_AUTOHSCROLL;
// Style of a multi-line edit. It leaves out ES_AUTOHSCROLL, so long lines wrap at the edge of the
// box, and ES_WANTRETURN keeps Enter for line breaks instead of the default button.
constexpr unsigned kComments = ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL;
constexpr int kHelp = ID_HELP;

// The id comes first and is required here: IDC_STATIC for fixed captions, a real id for text the
// dialog must reach.
ControlTemplate Label(int id, std::u16string text) {
    return {id, ControlKind::Static, std::move(text)};
}
// A style passed in replaces kLine and is not added to it, so Edit(id, kComments) gets no sideways
// scrolling.
ControlTemplate Edit(int id, unsigned style = kLine) { return {id, ControlKind::Edit, {}, style}; }

// This page has its own IDC_GOAL_ ids, even for name, ID number and comments, so code written for
// the IDC_OBJECT_ ids does not find its edits.
DialogTemplate GoalName() {
    return {IDD_GOAL_NAME,
            u"Name",
            {Label(IDC_GOAL_NAME_LABEL, u"Name:"), Edit(IDC_GOAL_NAME),
             Label(IDC_GOAL_ID_LABEL, u"ID Number:"), Edit(IDC_GOAL_ID),
             Label(IDC_GOAL_NOMINAL_LABEL, u"Nominal Utility:"), Edit(IDC_GOAL_NOMINAL),
             Label(IDC_GOAL_COMMENTS_LABEL, u"Comments:"), Edit(IDC_GOAL_COMMENTS, kComments)}};
}

// Both lists sort their strings, so neither a row number in the combo box nor one in the members
// list tells the order of insertion.
DialogTemplate GoalPosition() {
    return {
        IDD_GOAL_POSITION,
        u"Position",
        {Label(IDC_GOAL_ABOVE_LABEL, u"Goal Above:"),
         {IDC_GOAL_ABOVE, ControlKind::ComboBox, {}, CBS_DROPDOWNLIST | CBS_SORT},
         Label(IDC_GOAL_MEMBERS_LABEL, u"Members:"),
         {IDC_GOAL_MEMBERS, ControlKind::ListBox, {}, LBS_SORT | LBS_MULTIPLESEL | LBS_NOTIFY}}};
}

// The ID number and comments use the shared IDC_OBJECT_ ids, but the name is IDC_ALT_NAME (999),
// so code looking for IDC_OBJECT_NAME misses it here.
DialogTemplate Alternative() {
    return {IDD_ALTERNATIVE,
            u"Alternative Properties",
            {Label(IDC_STATIC, u"Name:"),
             Edit(IDC_ALT_NAME),
             Label(IDC_STATIC, u"ID Number:"),
             Edit(IDC_OBJECT_ID),
             Label(IDC_STATIC, u"Comments:"),
             Edit(IDC_OBJECT_COMMENTS, kComments),
             {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON},
             {IDCANCEL, ControlKind::PushButton, u"Cancel"},
             {kHelp, ControlKind::PushButton, u"Help"},
             {IDC_ALT_ADD_ANOTHER, ControlKind::PushButton, u"Add Another Alternative"}}};
}

// The first label holds caption and measure name in one control, and its text is only a
// placeholder. Whoever sets it must write the "Measure for:" part again along with the name.
DialogTemplate Category() {
    return {IDD_CATEGORY,
            u"Define a Measure Category",
            {Label(IDC_CAT_MEASURE, u"Measure for:  Measure name goes here"),
             Label(IDC_STATIC, u"Name:"),
             Edit(IDC_OBJECT_NAME),
             Label(IDC_STATIC, u"ID Number:"),
             Edit(IDC_OBJECT_ID),
             Label(IDC_STATIC, u"Units:"),
             Edit(IDC_CAT_UNITS),
             Label(IDC_STATIC, u"Comments:"),
             Edit(IDC_OBJECT_COMMENTS, kComments),
             {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON},
             {IDCANCEL, ControlKind::PushButton, u"Cancel"},
             {kHelp, ControlKind::PushButton, u"Help"}}};
}

// Unlike the combo box on the goal's Position page, this "Goal Above:" list has no CBS_SORT and
// shows its entries in the order they are added.
DialogTemplate MeasureName() {
    return {IDD_MEASURE_NAME,
            u"Name",
            {Label(IDC_STATIC, u"Name:"),
             Edit(IDC_OBJECT_NAME),
             Label(IDC_STATIC, u"ID Number:"),
             Edit(IDC_OBJECT_ID),
             Label(IDC_STATIC, u"Goal Above:"),
             {IDC_MEAS_GOAL_ABOVE, ControlKind::ComboBox, {}, CBS_DROPDOWNLIST},
             Label(IDC_STATIC, u"Comments:"),
             Edit(IDC_OBJECT_COMMENTS, kComments)}};
}

// The heading lines both scale-related pages share.
std::vector<ControlTemplate> ScaleHeading() {
    // Both pages get these controls with the same ids, so the same code can fill either heading.
    // They are still separate controls: ticking "Use Labels" on one page does not tick it on the
    // other.
    return {Label(IDC_MEAS_LONG_NAME, {}),
            {IDC_MEAS_USE_LABELS, ControlKind::CheckBox, u"Use Labels"},
            Label(IDC_MEAS_SCALE_BY_LABELS, {})};
}

// Appends 13 controls to the 3 of the heading. The last three labels are empty and have ids, so
// their text has to be set at run time.
DialogTemplate MeasureScale() {
    std::vector<ControlTemplate> c = ScaleHeading();
    for (ControlTemplate t :
         {Label(IDC_STATIC, u"Units:"), Edit(IDC_MEAS_UNITS),
          Label(IDC_STATIC, u"Most Preferred Level:"), Edit(IDC_MEAS_MOST),
          Label(IDC_STATIC, u"Least Preferred Level:"), Edit(IDC_MEAS_LEAST),
          Label(IDC_STATIC, u"Upper Cutoff Level:"), Edit(IDC_MEAS_UPPER_CUTOFF),
          Label(IDC_STATIC, u"Lower Cutoff Level:"), Edit(IDC_MEAS_LOWER_CUTOFF),
          Label(IDC_MEAS_ALTS_MOST, {}), Label(IDC_MEAS_ALTS_LEAST, {}),
          Label(IDC_MEAS_CATEGORIES, {})})
        c.push_back(t);
    return {IDD_MEASURE_SCALE, u"Scale", std::move(c)};
}

DialogTemplate MeasureLabels() {
    std::vector<ControlTemplate> c = ScaleHeading();
    // ControlTemplate is spelled out for the check boxes and the button because the loop deduces
    // the element type of its list, which it cannot do from a nested brace. BS_OWNERDRAW leaves
    // the painting of the colour button, caption included, to the dialog. IDC_MEAS_HIDE_FLAGS has
    // the value 118, the same as IDC_OBJECT_NAME, so the two must never share a page.
    for (ControlTemplate t :
         {Label(IDC_STATIC, u"Labels:"), Edit(IDC_MEAS_LABELS, kComments),
          ControlTemplate(IDC_MEAS_FLAGS, ControlKind::CheckBox, u"Use labels as flags"),
          ControlTemplate(IDC_MEAS_HIDE_FLAGS, ControlKind::CheckBox, u"Don't show flags"),
          ControlTemplate(IDC_MEAS_FLAG_COLOUR, ControlKind::PushButton, u"Select flag color",
                          BS_OWNERDRAW)})
        c.push_back(t);
    return {IDD_MEASURE_LABELS, u"Labels", std::move(c)};
}

// The captions fix the order of the conversion: a level of 10 with multiplier 2 and addend 3
// becomes 23, not 26. The measure and the old units are labels, so only the new units and the two
// numbers can be edited.
DialogTemplate ChangeUnits() {
    return {IDD_CHANGE_UNITS,
            u"Change Measure units",
            {Label(IDC_STATIC, u"Measure:"),
             Label(IDC_UNITS_MEASURE, {}),
             Label(IDC_STATIC, u"Old Units:"),
             Label(IDC_UNITS_OLD, {}),
             Label(IDC_STATIC, u"New Units:"),
             Edit(IDC_UNITS_NEW),
             Label(IDC_STATIC, u"Multiply by:"),
             Edit(IDC_UNITS_MULTIPLIER),
             Label(IDC_STATIC, u"Then Add:"),
             Edit(IDC_UNITS_ADDEND),
             {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON},
             {IDCANCEL, ControlKind::PushButton, u"Cancel"}}};
}

// Five rows of label, slider and percentage box (which the dialog makes its own), and the
// scroll bar.
DialogTemplate LabelProbabilities() {
    std::vector<ControlTemplate> c = {Label(IDC_STATIC, u"Label:"),
                                      Label(IDC_STATIC, u"Pct. Probability:")};
    // Label and slider ids follow no regular step and come from the tables, while the boxes are
    // numbered on from 128. Row k = 2 has label 1101, slider 1102 and box 130. The bound 5 must
    // match the table sizes, and 128 to 132 must stay free of other controls in this dialog.
    for (int k = 0; k < 5; ++k) {
        c.push_back(Label(IDC_LABEL_PROB_LABELS[k], {}));
        c.push_back({IDC_LABEL_PROB_SLIDERS[k], ControlKind::Slider, {}, TBS_TOOLTIPS});
        c.push_back(Edit(IDC_LABEL_PROB_FIRST_BOX + k));
    }
    // The template does not tie the scroll bar to the rows; it only reports to the dialog, which
    // has to move the labels.
    c.push_back({IDC_LABEL_PROB_SCROLL, ControlKind::ScrollBar, {}, SBS_VERT});
    // The total has an id so that the dialog can replace this opening text.
    c.push_back(Label(IDC_LABEL_PROB_TOTAL, u"Probability assigned = 100 percent"));
    c.push_back(Label(IDC_STATIC, u"Comments:"));
    c.push_back(Edit(IDC_OBJECT_COMMENTS, kComments));
    c.push_back({IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON});
    c.push_back({IDCANCEL, ControlKind::PushButton, u"Cancel"});
    return {IDD_LABEL_PROBABILITIES, u"Define Label Probabilities", std::move(c)};
}

// The seven radio buttons have consecutive ids from 500 to 506, so an id less IDC_PROB_POINT gives
// the kind's index: the triangle is 506 - 500 = 6. Keep ids and order in step. Their group runs
// from WS_GROUP on "Point Estimate" to WS_GROUP on the comments edit. The comments use
// IDC_PROB_COMMENTS because IDC_OBJECT_COMMENTS is 107, which is the Edit button here.
DialogTemplate ProbabilisticLevel() {
    return {IDD_PROBABILISTIC_LEVEL,
            u"Define a Probabilistic Level",
            {Label(IDC_STATIC, u"Alternative:"),
             Label(IDC_PROB_ALTERNATIVE, {}),
             Label(IDC_STATIC, u"Measure:"),
             Label(IDC_PROB_MEASURE, {}),
             Label(IDC_STATIC, u"Level:"),
             Label(IDC_PROB_LEVEL, {}),
             Label(IDC_STATIC, u"(certainty equivalent)"),
             {IDC_STATIC, ControlKind::GroupBox, u"Probability Distribution Type:"},
             {IDC_PROB_POINT, ControlKind::RadioButton, u"Point Estimate", WS_GROUP},
             {IDC_PROB_DISCRETE, ControlKind::RadioButton, u"Discrete Distribution"},
             {IDC_PROB_NORMAL, ControlKind::RadioButton, u"Normal Distribution"},
             {IDC_PROB_PLC, ControlKind::RadioButton, u"Piecewise Linear Cumulative"},
             {IDC_PROB_UNIFORM, ControlKind::RadioButton, u"Uniform Distribution"},
             {IDC_PROB_THREE_POINT, ControlKind::RadioButton, u"Three Point Estimate"},
             {IDC_PROB_TRIANGLE, ControlKind::RadioButton, u"Triangle Distribution"},
             Label(IDC_STATIC, u"Comments:"),
             Edit(IDC_PROB_COMMENTS, kComments | WS_GROUP),
             {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON | WS_GROUP},
             {IDC_PROB_EDIT, ControlKind::PushButton, u"Edit"},
             {IDCANCEL, ControlKind::PushButton, u"Cancel"}}};
}

} // namespace property_dialogs

// Registers the ten templates under their IDD_ ids; a builder missing from the list never reaches
// the table.
void AddPropertyDialogs(platform::ResourceTable& table) {
    using namespace property_dialogs;
    // The list elements are const and cannot be moved from, so the loop takes a copy of each and
    // hands that copy over.
    for (DialogTemplate t : {GoalName(), GoalPosition(), Alternative(), Category(), MeasureName(),
                             MeasureScale(), MeasureLabels(), ChangeUnits(), LabelProbabilities(),
                             ProbabilisticLevel()})
        table.AddDialog(std::move(t));
}

} // namespace app
