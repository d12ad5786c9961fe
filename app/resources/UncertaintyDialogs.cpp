// Dialog templates of the uncertain levels and of the uncertainty and analysis summaries.
#include "app/resources/AppResources.h"
#include "app/resources/ResourceIds.h"
#include "base/format.h"
#include "platform/core/WinConst.h"

namespace app {

namespace uncertainty_dialogs {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

ControlTemplate Label(std::u16string text, int id = IDC_STATIC) {
    return {id, ControlKind::Static, std::move(text)};
}

ControlTemplate Edit(int id, unsigned style = ES_AUTOHSCROLL) {
    return {id, ControlKind::Edit, {}, style};
}

ControlTemplate Button(int id, std::u16string text, unsigned style = 0) {
    return {id, ControlKind::PushButton, std::move(text), style};
}

ControlTemplate List(int id, unsigned style = LBS_NOTIFY) {
    return {id, ControlKind::ListBox, {}, style};
}

// The framed box naming the level's alternative and measure.
void AddNameBox(std::vector<ControlTemplate>& controls, int alternative, int measure) {
    controls.push_back({IDC_STATIC, ControlKind::GroupBox, {}});
    controls.push_back(Label(u"Alternative:"));
    controls.push_back(Label(u"name goes here", alternative));
    controls.push_back(Label(u"Measure:"));
    controls.push_back(Label(u"name goes here", measure));
}

void AddOkCancel(std::vector<ControlTemplate>& controls) {
    controls.push_back(Button(IDOK, u"OK", BS_DEFPUSHBUTTON));
    controls.push_back(Button(IDCANCEL, u"Cancel"));
}

DialogTemplate NormalDistribution() {
    std::vector<ControlTemplate> c;
    AddNameBox(c, 117, 118);
    c.insert(c.end(),
             {Label(u"Mean:", 120), Edit(110), Label(u"Standard Deviation:", 121), Edit(111)});
    AddOkCancel(c);
    return {317, u"Define a Normal Distribution", std::move(c)};
}

DialogTemplate ThreePointDistribution() {
    std::vector<ControlTemplate> c;
    AddNameBox(c, 117, 118);
    c.insert(c.end(), {Label(u"Min (5 percent):", 120), Edit(110), Label(u"Mid (50 percent):", 121),
                       Edit(111), Label(u"Max (95 percent):", 122), Edit(112)});
    AddOkCancel(c);
    return {318, u"Define a Three Point Distribution", std::move(c)};
}

DialogTemplate DiscreteDistribution() {
    std::vector<ControlTemplate> c;
    AddNameBox(c, 137, 138);
    c.insert(c.end(), {Label(u"Number of Levels:"), Edit(150)});
    for (int i = 1; i <= 10; ++i) {
        c.push_back(Label(base::format(u"Prob. %d:", i)));
        c.push_back(Edit(109 + 2 * i));
        c.push_back(Label(base::format(u"Level %d:", i)));
        c.push_back(Edit(110 + 2 * i));
    }
    AddOkCancel(c);
    return {319, u"Define a Discrete Distribution", std::move(c)};
}

DialogTemplate SimulationOptions() {
    return {350,
            u"Monte Carlo Simulation Parameters",
            {Label(u"Number of Trials:", 120), Edit(110), Label(u"Random Number Seed:", 121),
             Edit(111), Button(IDOK, u"OK", BS_DEFPUSHBUTTON), Button(IDCANCEL, u"Cancel")}};
}

DialogTemplate SimulationGraphOptions() {
    return {345,
            u"Simulation Results Graph",
            {Label(u"Alternative to Graph"),
             List(110),
             Label(u"Measure/Goal To Evaluate"),
             List(111),
             {105, ControlKind::CheckBox, u"Show Cumulative Probability"},
             {107, ControlKind::CheckBox, u"Show Histogram"},
             Label(u"Number of Bars to Show"),
             Edit(106),
             {112, ControlKind::RadioButton, u"Show Utilities", WS_GROUP},
             {113, ControlKind::RadioButton, u"Show Measure Levels"},
             Button(IDOK, u"OK", BS_DEFPUSHBUTTON | WS_GROUP),
             Button(IDCANCEL, u"Cancel"),
             Button(ID_HELP, u"Help")}};
}

DialogTemplate UncertaintySummaryOptions() {
    return {352,
            u"Uncertainty Summary",
            {Label(u"Measure/Goal To Evaluate"),
             List(111),
             {112, ControlKind::RadioButton, u"Show Utilities", WS_GROUP},
             {113, ControlKind::RadioButton, u"Show Measure Levels"},
             Button(IDOK, u"OK", BS_DEFPUSHBUTTON | WS_GROUP),
             Button(IDCANCEL, u"Cancel"),
             Button(ID_HELP, u"Help")}};
}

DialogTemplate AnalysisSummary() {
    const unsigned sorted = LBS_NOTIFY | LBS_SORT;
    return {327,
            u"Analysis Summary",
            {Label(u"Analysis Title:"), Edit(1001), Label(u"Comments:"),
             Edit(1002, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN),
             Label(u"Alternatives:", 1003), List(1004, sorted), Label(u"Measures: ", 1010),
             List(1011, sorted), Label(u"Goals:", 1008), List(1009, sorted),
             Label(u"Preference Sets:", 1006), List(1007, sorted),
             Button(IDOK, u"OK", BS_DEFPUSHBUTTON), Button(ID_HELP, u"Help")}};
}

} // namespace uncertainty_dialogs

void AddUncertaintyDialogs(platform::ResourceTable& table) {
    using namespace uncertainty_dialogs;
    table.AddDialog(NormalDistribution());
    table.AddDialog(ThreePointDistribution());
    table.AddDialog(DiscreteDistribution());
    table.AddDialog(SimulationOptions());
    table.AddDialog(SimulationGraphOptions());
    table.AddDialog(UncertaintySummaryOptions());
    table.AddDialog(AnalysisSummary());
}

} // namespace app
