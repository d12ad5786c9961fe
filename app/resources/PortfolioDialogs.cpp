// Dialog templates of portfolio optimisation.
#include "app/resources/AppResources.h"

#include "app/resources/ResourceIds.h"
#include "platform/core/WinConst.h"

namespace app {

namespace {

using platform::ControlKind;
using platform::DialogTemplate;

// The progress dialog of the optimal method and the budget sweep.
DialogTemplate SolverProgress() {
    return {390,
            u"Finding Optimum Portfolio",
            {
                {IDCANCEL, ControlKind::PushButton, u"CANCEL", BS_DEFPUSHBUTTON},
                {3, ControlKind::Static, u"Portfolio Optimization in Progress", SS_CENTER},
                {1062, ControlKind::Static, u"Solver Status: Not Started", SS_CENTER},
            }};
}

// The portfolio window's sort options: rows are its groups, columns the cells of a row.
DialogTemplate PortfolioSort() {
    return {391,
            u"Portfolio Sort Options",
            {
                {130, ControlKind::Static, u"Sort Groups"},
                {101, ControlKind::GroupBox, u"Sort by:"},
                {111, ControlKind::RadioButton, u"Name", WS_GROUP},
                {112, ControlKind::RadioButton, u"ID Number"},
                {113, ControlKind::RadioButton, u"Cost"},
                {114, ControlKind::RadioButton, u"Benefit"},
                {115, ControlKind::RadioButton, u"Benefit/Cost"},
                {102, ControlKind::GroupBox, u"Sort Order:"},
                {116, ControlKind::RadioButton, u"Ascending", WS_GROUP},
                {117, ControlKind::RadioButton, u"Descending"},
                {131, ControlKind::Static, u"Sort Alternatives", WS_GROUP},
                {103, ControlKind::GroupBox, u"Sort by:"},
                {120, ControlKind::RadioButton, u"Name", WS_GROUP},
                {121, ControlKind::RadioButton, u"ID Number"},
                {122, ControlKind::RadioButton, u"Cost"},
                {123, ControlKind::RadioButton, u"Benefit"},
                {124, ControlKind::RadioButton, u"Benefit/Cost"},
                {104, ControlKind::GroupBox, u"Sort Order:"},
                {125, ControlKind::RadioButton, u"Ascending", WS_GROUP},
                {126, ControlKind::RadioButton, u"Descending"},
                {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON | WS_GROUP},
                {IDCANCEL, ControlKind::PushButton, u"Cancel"},
            }};
}

// The scenario list of the Portfolio menu's Select/Change Scenarios.
DialogTemplate ScenarioSelection() {
    constexpr unsigned kSortedList = LBS_NOTIFY | LBS_SORT;
    return {381,
            u"Select/Change Scenarios",
            {
                {IDC_STATIC, ControlKind::Static, u"Portfolio Scenario"},
                {1011, ControlKind::ListBox, {}, kSortedList | WS_TABSTOP},
                {IDOK, ControlKind::PushButton, u"&Select", BS_DEFPUSHBUTTON},
                {IDCANCEL, ControlKind::PushButton, u"&Close"},
                {3105, ControlKind::PushButton, u"&Add"},
                {105, ControlKind::PushButton, u"&Delete"},
                {32851, ControlKind::PushButton, u"&Properties"},
                {106, ControlKind::PushButton, u"Model Summary"},
                {57670, ControlKind::PushButton, u"&Help"},
            }};
}

// The portfolio groups: the groups on the left, the members of the one shown on the right.
DialogTemplate AlternativeGroups() {
    constexpr unsigned kGroups = LBS_NOTIFY | LBS_SORT | WS_TABSTOP;
    constexpr unsigned kMembers = LBS_NOTIFY | LBS_SORT | LBS_MULTIPLESEL | WS_TABSTOP;
    return {388,
            u"Groups of Alternatives",
            {
                {123, ControlKind::Static, u"Groups:"},
                {1054, ControlKind::ListBox, {}, kGroups},
                {1059, ControlKind::PushButton, u"Add Group"},
                {1061, ControlKind::PushButton, u"Delete Group"},
                {1060, ControlKind::PushButton, u"Rename Group"},
                {1062, ControlKind::PushButton, u"Groups from labels"},
                {1063, ControlKind::PushButton, u"Group from selected"},
                {1064, ControlKind::PushButton, u"Group from unselected"},
                {1080, ControlKind::CheckBox, u"Don't show in Portfolio Window"},
                {IDC_STATIC, ControlKind::Static, u"ID Number: "},
                {1083, ControlKind::Edit, {}, ES_AUTOHSCROLL | WS_TABSTOP},
                {124, ControlKind::Static, u"Alternatives in group:"},
                {1043, ControlKind::ListBox, {}, kMembers},
                {IDOK, ControlKind::PushButton, u"Done", BS_DEFPUSHBUTTON},
                {IDCANCEL, ControlKind::PushButton, u"Cancel"},
                {57670, ControlKind::PushButton, u"Help"},
            }};
}

// The entry to an alternative's variants in a scenario.
DialogTemplate AlternativeVariants() {
    constexpr unsigned kList = LBS_NOTIFY | LBS_SORT | WS_TABSTOP;
    return {392,
            u"Define Alternative Variants",
            {
                {1068, ControlKind::Static, u"Scenario:"},
                {1069, ControlKind::ListBox, {}, kList},
                {124, ControlKind::Static, u"Alternative:"},
                {1070, ControlKind::ListBox, {}, kList},
                {1071, ControlKind::Static, u"No variants defined", SS_CENTER},
                {1041, ControlKind::CheckBox, u"Must select a variant", WS_DISABLED},
                {IDOK, ControlKind::PushButton, u"&Define Variants", BS_DEFPUSHBUTTON},
                {3, ControlKind::PushButton, u"Delete Variants"},
                {IDCANCEL, ControlKind::PushButton, u"&Done"},
            }};
}

// The efficient frontier's settings: the scenario, the budget to vary and the method.
DialogTemplate FrontierComputation() {
    constexpr unsigned kList = CBS_DROPDOWNLIST | WS_TABSTOP;
    return {382,
            u"Compute Efficient Frontier",
            {
                {1031, ControlKind::Static, u"Scenario:"},
                {1067, ControlKind::ComboBox, {}, kList | CBS_SORT},
                {IDC_STATIC, ControlKind::GroupBox, u"Define Frontier Computation"},
                {IDC_STATIC, ControlKind::Static, u"Budget:"},
                {1018, ControlKind::ComboBox, {}, kList},
                {IDC_STATIC, ControlKind::Static, u"Computation Method:"},
                {1033, ControlKind::RadioButton, u"Benefit Cost ratio with no constraints",
                 WS_GROUP},
                {1034, ControlKind::RadioButton, u"Benefit Cost ratio with partial constraints"},
                {1035, ControlKind::RadioButton, u"Optimize:"},
                {IDC_STATIC, ControlKind::Static, u"Start Amount:"},
                {1015, ControlKind::Edit, {}, ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP},
                {IDC_STATIC, ControlKind::Static, u"End Amount:"},
                {1016, ControlKind::Edit, {}, ES_AUTOHSCROLL | WS_TABSTOP},
                {IDC_STATIC, ControlKind::Static, u"Increment:"},
                {1017, ControlKind::Edit, {}, ES_AUTOHSCROLL | WS_TABSTOP},
                {1032, ControlKind::PushButton, u"Compute Frontier", BS_DEFPUSHBUTTON},
                {IDOK, ControlKind::PushButton, u"Done"},
            }};
}

} // namespace

void AddPortfolioDialogs(platform::ResourceTable& table) {
    table.AddDialog(SolverProgress());
    table.AddDialog(PortfolioSort());
    table.AddDialog(ScenarioSelection());
    table.AddDialog(AlternativeGroups());
    table.AddDialog(AlternativeVariants());
    table.AddDialog(FrontierComputation());
}

} // namespace app
