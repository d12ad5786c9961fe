// Dialog templates of the uncertain levels and of the uncertainty and analysis summaries.
#include "app/resources/AppResources.h"

#include <iterator>

#include "app/resources/ResourceIds.h"
#include "app/resources/UncertaintyDialogIds.h"
#include "base/format.h"
#include "platform/core/WinConst.h"

namespace app {

namespace uncertainty_dialogs {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

// Captions keep the default IDC_STATIC, which many controls share; pass an id where the text has
// to be reached at run time.
ControlTemplate Label(std::u16string text, int id = IDC_STATIC) {
    return {id, ControlKind::Static, std::move(text)};
}

// Scrolls sideways by default, so the text may be longer than the box. A passed style replaces
// that default instead of adding to it, as the comments box in AnalysisSummary shows.
ControlTemplate Edit(int id, unsigned style = ES_AUTOHSCROLL) {
    return {id, ControlKind::Edit, {}, style};
}

ControlTemplate Button(int id, std::u16string text, unsigned style = 0) {
    return {id, ControlKind::PushButton, std::move(text), style};
}

// A passed style replaces LBS_NOTIFY, so a caller that still wants notifications must include it,
// as AnalysisSummary does.
ControlTemplate List(int id, unsigned style = LBS_NOTIFY) {
    return {id, ControlKind::ListBox, {}, style};
}

// The framed box naming the level's alternative and measure.
void AddNameBox(std::vector<ControlTemplate>& controls, int alternative, int measure) {
    // The ids for the names come from the caller because the dialogs number their controls
    // differently: 117 is the alternative's name in the normal dialog but the fourth probability
    // in the discrete one.
    controls.push_back({IDC_STATIC, ControlKind::GroupBox, {}});
    controls.push_back(Label(u"Alternative:"));
    controls.push_back(Label(u"name goes here", alternative));
    controls.push_back(Label(u"Measure:"));
    controls.push_back(Label(u"name goes here", measure));
}

// Adds no Help button and no WS_GROUP, so the dialogs with Help or with radio buttons before OK
// list their buttons themselves.
void AddOkCancel(std::vector<ControlTemplate>& controls) {
    controls.push_back(Button(IDOK, u"OK", BS_DEFPUSHBUTTON));
    controls.push_back(Button(IDCANCEL, u"Cancel"));
}

// The two value labels have ids because the dialog also serves a uniform level's bounds, for which
// Mean and Standard Deviation are the wrong words.
DialogTemplate NormalDistribution() {
    std::vector<ControlTemplate> c;
    AddNameBox(c, IDC_DIST_ALTERNATIVE, IDC_DIST_MEASURE);
    c.insert(c.end(),
             {Label(u"Mean:", IDC_DIST_FIRST_LABEL), Edit(IDC_DIST_FIRST),
              Label(u"Standard Deviation:", IDC_DIST_SECOND_LABEL), Edit(IDC_DIST_SECOND)});
    AddOkCancel(c);
    return {IDD_NORMAL_DISTRIBUTION, u"Define a Normal Distribution", std::move(c)};
}

// Uses the same ids as NormalDistribution plus a third pair, so code for the names and the first
// two values can serve both dialogs.
DialogTemplate ThreePointDistribution() {
    std::vector<ControlTemplate> c;
    AddNameBox(c, IDC_DIST_ALTERNATIVE, IDC_DIST_MEASURE);
    c.insert(c.end(), {Label(u"Min (5 percent):", IDC_DIST_FIRST_LABEL), Edit(IDC_DIST_FIRST),
                       Label(u"Mid (50 percent):", IDC_DIST_SECOND_LABEL), Edit(IDC_DIST_SECOND),
                       Label(u"Max (95 percent):", IDC_DIST_THIRD_LABEL), Edit(IDC_DIST_THIRD)});
    AddOkCancel(c);
    return {IDD_THREE_POINT_DISTRIBUTION, u"Define a Three Point Distribution", std::move(c)};
}

DialogTemplate DiscreteDistribution() {
    std::vector<ControlTemplate> c;
    AddNameBox(c, IDC_DISCRETE_ALTERNATIVE, IDC_DISCRETE_MEASURE);
    c.insert(c.end(), {Label(u"Number of Levels:"), Edit(IDC_DISCRETE_COUNT)});
    // Rows are numbered from 1 but indexed from 0: i = 0 makes "Prob. 1:" with edit 111 and "Level
    // 1:" with edit 112, and i = 9 makes "Prob. 10:" with 129 and "Level 10:" with 130. The bound
    // comes from the probabilities alone, so IDC_DISCRETE_LEVELS must not be shorter.
    for (int i = 0; i < std::ssize(IDC_DISCRETE_PROBS); ++i) {
        c.push_back(Label(base::format(u"Prob. %d:", i + 1)));
        c.push_back(Edit(IDC_DISCRETE_PROBS[i]));
        c.push_back(Label(base::format(u"Level %d:", i + 1)));
        c.push_back(Edit(IDC_DISCRETE_LEVELS[i]));
    }
    AddOkCancel(c);
    return {IDD_DISCRETE_DISTRIBUTION, u"Define a Discrete Distribution", std::move(c)};
}

DialogTemplate SimulationOptions() {
    return {IDD_SIMULATION_OPTIONS,
            u"Monte Carlo Simulation Parameters",
            {Label(u"Number of Trials:", IDC_SIM_TRIALS_LABEL), Edit(IDC_SIM_TRIALS),
             Label(u"Random Number Seed:", IDC_SIM_SEED_LABEL), Edit(IDC_SIM_SEED),
             Button(IDOK, u"OK", BS_DEFPUSHBUTTON), Button(IDCANCEL, u"Cancel")}};
}

// The check boxes are independent of each other, while the radio buttons form one choice, which
// WS_GROUP opens on Show Utilities and closes on OK.
DialogTemplate SimulationGraphOptions() {
    return {IDD_SIMULATION_GRAPH_OPTIONS,
            u"Simulation Results Graph",
            {Label(u"Alternative to Graph"),
             List(IDC_SIM_GRAPH_ALTERNATIVES),
             Label(u"Measure/Goal To Evaluate"),
             List(IDC_UNC_MEMBERS),
             {IDC_SIM_GRAPH_CUMULATIVE, ControlKind::CheckBox, u"Show Cumulative Probability"},
             {IDC_SIM_GRAPH_HISTOGRAM, ControlKind::CheckBox, u"Show Histogram"},
             Label(u"Number of Bars to Show"),
             Edit(IDC_SIM_GRAPH_BARS),
             {IDC_UNC_UTILITIES, ControlKind::RadioButton, u"Show Utilities", WS_GROUP},
             {IDC_UNC_LEVELS, ControlKind::RadioButton, u"Show Measure Levels"},
             Button(IDOK, u"OK", BS_DEFPUSHBUTTON | WS_GROUP),
             Button(IDCANCEL, u"Cancel"),
             Button(ID_HELP, u"Help")}};
}

// The member list and the radio buttons have the same ids as in SimulationGraphOptions, so the two
// dialogs can share the code that handles them.
DialogTemplate UncertaintySummaryOptions() {
    return {IDD_UNCERTAINTY_SUMMARY_OPTIONS,
            u"Uncertainty Summary",
            {Label(u"Measure/Goal To Evaluate"),
             List(IDC_UNC_MEMBERS),
             {IDC_UNC_UTILITIES, ControlKind::RadioButton, u"Show Utilities", WS_GROUP},
             {IDC_UNC_LEVELS, ControlKind::RadioButton, u"Show Measure Levels"},
             Button(IDOK, u"OK", BS_DEFPUSHBUTTON | WS_GROUP),
             Button(IDCANCEL, u"Cancel"),
             Button(ID_HELP, u"Help")}};
}

// ES_WANTRETURN lets Enter start a new line in the comments; without it the key would press the
// default OK button. There is no Cancel button here.
DialogTemplate AnalysisSummary() {
    // LBS_SORT places entries by text, so a row's index doesn't tell the order in which the items
    // were added.
    const unsigned sorted = LBS_NOTIFY | LBS_SORT;
    return {IDD_ANALYSIS_SUMMARY,
            u"Analysis Summary",
            {Label(u"Analysis Title:"), Edit(IDC_SUMMARY_TITLE), Label(u"Comments:"),
             Edit(IDC_SUMMARY_COMMENTS, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN),
             Label(u"Alternatives:", IDC_SUMMARY_ALTERNATIVES_LABEL),
             List(IDC_SUMMARY_ALTERNATIVES, sorted),
             Label(u"Measures: ", IDC_SUMMARY_MEASURES_LABEL), List(IDC_SUMMARY_MEASURES, sorted),
             Label(u"Goals:", IDC_SUMMARY_GOALS_LABEL), List(IDC_SUMMARY_GOALS, sorted),
             Label(u"Preference Sets:", IDC_SUMMARY_PREFSETS_LABEL),
             List(IDC_SUMMARY_PREFSETS, sorted), Button(IDOK, u"OK", BS_DEFPUSHBUTTON),
             Button(ID_HELP, u"Help")}};
}

} // namespace uncertainty_dialogs

// A new builder needs its own line here to reach the table.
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
