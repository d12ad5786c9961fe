// Dialog templates of the object property dialogs and sheets: goals, measures, alternatives,
// categories, units, label probabilities and probabilistic levels.
#include "app/resources/AppResources.h"

#include "app/resources/ResourceIds.h"
#include "platform/core/CSliderCtrl.h"
#include "platform/core/WinConst.h"

namespace app {

namespace property_dialogs {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

constexpr unsigned kLine = ES_AUTOHSCROLL;
constexpr unsigned kComments = ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL;
constexpr int kHelp = ID_HELP;

ControlTemplate Label(int id, std::u16string text) {
    return {id, ControlKind::Static, std::move(text)};
}
ControlTemplate Edit(int id, unsigned style = kLine) { return {id, ControlKind::Edit, {}, style}; }

DialogTemplate GoalName() {
    return {IDD_GOAL_NAME,
            u"Name",
            {Label(1018, u"Name:"), Edit(1001), Label(1015, u"ID Number:"), Edit(1010),
             Label(1014, u"Nominal Utility:"), Edit(1011), Label(1016, u"Comments:"),
             Edit(1007, kComments)}};
}

DialogTemplate GoalPosition() {
    return {IDD_GOAL_POSITION,
            u"Position",
            {Label(1019, u"Goal Above:"),
             {1003, ControlKind::ComboBox, {}, CBS_DROPDOWNLIST | CBS_SORT},
             Label(1013, u"Members:"),
             {1012, ControlKind::ListBox, {}, LBS_SORT | LBS_MULTIPLESEL | LBS_NOTIFY}}};
}

DialogTemplate Alternative() {
    return {IDD_ALTERNATIVE,
            u"Alternative Properties",
            {Label(IDC_STATIC, u"Name:"), Edit(999), Label(IDC_STATIC, u"ID Number:"), Edit(110),
             Label(IDC_STATIC, u"Comments:"), Edit(107, kComments),
             {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON},
             {IDCANCEL, ControlKind::PushButton, u"Cancel"},
             {kHelp, ControlKind::PushButton, u"Help"},
             {3101, ControlKind::PushButton, u"Add Another Alternative"}}};
}

DialogTemplate Category() {
    return {IDD_CATEGORY,
            u"Define a Measure Category",
            {Label(106, u"Measure for:  Measure name goes here"), Label(IDC_STATIC, u"Name:"),
             Edit(118), Label(IDC_STATIC, u"ID Number:"), Edit(110), Label(IDC_STATIC, u"Units:"),
             Edit(105), Label(IDC_STATIC, u"Comments:"), Edit(107, kComments),
             {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON},
             {IDCANCEL, ControlKind::PushButton, u"Cancel"},
             {kHelp, ControlKind::PushButton, u"Help"}}};
}

DialogTemplate MeasureName() {
    return {IDD_MEASURE_NAME,
            u"Name",
            {Label(IDC_STATIC, u"Name:"), Edit(118), Label(IDC_STATIC, u"ID Number:"), Edit(110),
             Label(IDC_STATIC, u"Goal Above:"),
             {103, ControlKind::ComboBox, {}, CBS_DROPDOWNLIST},
             Label(IDC_STATIC, u"Comments:"), Edit(107, kComments)}};
}

// The heading lines both scale-related pages share.
std::vector<ControlTemplate> ScaleHeading() {
    return {Label(131, {}), {115, ControlKind::CheckBox, u"Use Labels"}, Label(130, {})};
}

DialogTemplate MeasureScale() {
    std::vector<ControlTemplate> c = ScaleHeading();
    for (ControlTemplate t :
         {Label(IDC_STATIC, u"Units:"), Edit(102), Label(IDC_STATIC, u"Most Preferred Level:"),
          Edit(104), Label(IDC_STATIC, u"Least Preferred Level:"), Edit(105),
          Label(IDC_STATIC, u"Upper Cutoff Level:"), Edit(106),
          Label(IDC_STATIC, u"Lower Cutoff Level:"), Edit(114), Label(111, {}), Label(112, {}),
          Label(113, {})})
        c.push_back(t);
    return {IDD_MEASURE_SCALE, u"Scale", std::move(c)};
}

DialogTemplate MeasureLabels() {
    std::vector<ControlTemplate> c = ScaleHeading();
    for (ControlTemplate t :
         {Label(IDC_STATIC, u"Labels:"), Edit(1014, kComments),
          ControlTemplate(116, ControlKind::CheckBox, u"Use labels as flags"),
          ControlTemplate(118, ControlKind::CheckBox, u"Don't show flags"),
          ControlTemplate(117, ControlKind::PushButton, u"Select flag color", BS_OWNERDRAW)})
        c.push_back(t);
    return {IDD_MEASURE_LABELS, u"Labels", std::move(c)};
}

DialogTemplate ChangeUnits() {
    return {IDD_CHANGE_UNITS,
            u"Change Measure units",
            {Label(IDC_STATIC, u"Measure:"), Label(118, {}), Label(IDC_STATIC, u"Old Units:"),
             Label(113, {}), Label(IDC_STATIC, u"New Units:"), Edit(110),
             Label(IDC_STATIC, u"Multiply by:"), Edit(111), Label(IDC_STATIC, u"Then Add:"),
             Edit(112), {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON},
             {IDCANCEL, ControlKind::PushButton, u"Cancel"}}};
}

// Five rows of label, slider and percentage box (which the dialog makes its own), and the
// scroll bar.
DialogTemplate LabelProbabilities() {
    std::vector<ControlTemplate> c = {Label(IDC_STATIC, u"Label:"),
                                      Label(IDC_STATIC, u"Pct. Probability:")};
    const int labels[5] = {1098, 1099, 1101, 1103, 1105};
    const int sliders[5] = {1097, 1100, 1102, 1104, 1106};
    for (int k = 0; k < 5; ++k) {
        c.push_back(Label(labels[k], {}));
        c.push_back({sliders[k], ControlKind::Slider, {}, TBS_TOOLTIPS});
        c.push_back(Edit(128 + k));
    }
    c.push_back({1107, ControlKind::ScrollBar, {}, SBS_VERT});
    c.push_back(Label(1108, u"Probability assigned = 100 percent"));
    c.push_back(Label(IDC_STATIC, u"Comments:"));
    c.push_back(Edit(107, kComments));
    c.push_back({IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON});
    c.push_back({IDCANCEL, ControlKind::PushButton, u"Cancel"});
    return {IDD_LABEL_PROBABILITIES, u"Define Label Probabilities", std::move(c)};
}

DialogTemplate ProbabilisticLevel() {
    return {IDD_PROBABILISTIC_LEVEL,
            u"Define a Probabilistic Level",
            {Label(IDC_STATIC, u"Alternative:"), Label(201, {}), Label(IDC_STATIC, u"Measure:"),
             Label(2018, {}), Label(IDC_STATIC, u"Level:"), Label(2020, {}),
             Label(IDC_STATIC, u"(certainty equivalent)"),
             {IDC_STATIC, ControlKind::GroupBox, u"Probability Distribution Type:"},
             {500, ControlKind::RadioButton, u"Point Estimate", WS_GROUP},
             {501, ControlKind::RadioButton, u"Discrete Distribution"},
             {502, ControlKind::RadioButton, u"Normal Distribution"},
             {503, ControlKind::RadioButton, u"Piecewise Linear Cumulative"},
             {504, ControlKind::RadioButton, u"Uniform Distribution"},
             {505, ControlKind::RadioButton, u"Three Point Estimate"},
             {506, ControlKind::RadioButton, u"Triangle Distribution"},
             Label(IDC_STATIC, u"Comments:"), Edit(120, kComments | WS_GROUP),
             {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON | WS_GROUP},
             {107, ControlKind::PushButton, u"Edit"},
             {IDCANCEL, ControlKind::PushButton, u"Cancel"}}};
}

} // namespace property_dialogs

void AddPropertyDialogs(platform::ResourceTable& table) {
    using namespace property_dialogs;
    for (DialogTemplate t : {GoalName(), GoalPosition(), Alternative(), Category(), MeasureName(),
                             MeasureScale(), MeasureLabels(), ChangeUnits(), LabelProbabilities(),
                             ProbabilisticLevel()})
        table.AddDialog(std::move(t));
}

} // namespace app
