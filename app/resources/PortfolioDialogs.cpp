// Dialog templates of portfolio optimisation.
#include "app/resources/AppResources.h"

#include "app/resources/ResourceIds.h"
#include "platform/core/WinConst.h"

namespace app {

namespace portfolio_dialogs {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

// The progress dialog of the optimal method and the budget sweep.
DialogTemplate SolverProgress() {
    return {IDD_SOLVER_PROGRESS,
            u"Finding Optimum Portfolio",
            {
                {IDCANCEL, ControlKind::PushButton, u"CANCEL", BS_DEFPUSHBUTTON},
                {3, ControlKind::Static, u"Portfolio Optimization in Progress", SS_CENTER},
                {1062, ControlKind::Static, u"Solver Status: Not Started", SS_CENTER},
            }};
}

// The portfolio window's sort options: rows are its groups, columns the cells of a row.
DialogTemplate PortfolioSort() {
    return {IDD_PORTFOLIO_SORT,
            u"Portfolio Sort Options",
            {
                {IDC_SORT_UPPER_HEADING, ControlKind::Static, u"Sort Groups"},
                {101, ControlKind::GroupBox, u"Sort by:"},
                {IDC_SORT_NAME, ControlKind::RadioButton, u"Name", WS_GROUP},
                {IDC_SORT_ID, ControlKind::RadioButton, u"ID Number"},
                {IDC_SORT_VALUE, ControlKind::RadioButton, u"Cost"},
                {IDC_SORT_NOMINAL, ControlKind::RadioButton, u"Benefit"},
                {IDC_SORT_BENEFIT_COST, ControlKind::RadioButton, u"Benefit/Cost"},
                {102, ControlKind::GroupBox, u"Sort Order:"},
                {IDC_SORT_ASCENDING, ControlKind::RadioButton, u"Ascending", WS_GROUP},
                {IDC_SORT_DESCENDING, ControlKind::RadioButton, u"Descending"},
                {IDC_SORT_LOWER_HEADING, ControlKind::Static, u"Sort Alternatives", WS_GROUP},
                {103, ControlKind::GroupBox, u"Sort by:"},
                {IDC_SORT_ROWS_NAME, ControlKind::RadioButton, u"Name", WS_GROUP},
                {IDC_SORT_ROWS_ID, ControlKind::RadioButton, u"ID Number"},
                {IDC_SORT_ROWS_VALUE, ControlKind::RadioButton, u"Cost"},
                {IDC_SORT_ROWS_NOMINAL, ControlKind::RadioButton, u"Benefit"},
                {IDC_SORT_ROWS_BENEFIT_COST, ControlKind::RadioButton, u"Benefit/Cost"},
                {104, ControlKind::GroupBox, u"Sort Order:"},
                {IDC_SORT_ROWS_ASCENDING, ControlKind::RadioButton, u"Ascending", WS_GROUP},
                {IDC_SORT_ROWS_DESCENDING, ControlKind::RadioButton, u"Descending"},
                {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON | WS_GROUP},
                {IDCANCEL, ControlKind::PushButton, u"Cancel"},
            }};
}

// The scenario list of the Portfolio menu's Select/Change Scenarios.
DialogTemplate ScenarioSelection() {
    constexpr unsigned kSortedList = LBS_NOTIFY | LBS_SORT;
    return {IDD_SELECT_SCENARIOS,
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
    return {IDD_ALTERNATIVE_GROUPS,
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
    return {IDD_ALTERNATIVE_VARIANTS,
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
    return {IDD_FRONTIER,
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

// The four pages of "Scenario Properties".
DialogTemplate ScenarioNamePage() {
    return {IDD_SCENARIO_NAME,
            u"Name",
            {
                {IDC_STATIC, ControlKind::Static, u"Name:"},
                {118, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                {IDC_STATIC, ControlKind::Static, u"ID Number:"},
                {110, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                {IDC_STATIC, ControlKind::Static, u"Comments:"},
                {107, ControlKind::Edit, {}, ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL},
                {IDC_STATIC, ControlKind::GroupBox, u"Selection Method:"},
                {1035, ControlKind::RadioButton, u"Optimize", WS_GROUP},
                {1033, ControlKind::RadioButton, u"Benefit Cost ratio with no constraints"},
                {1034, ControlKind::RadioButton, u"Benefit Cost ratio with partial constraints"},
                {IDC_STATIC, ControlKind::Static, u"Maximum iterations", WS_GROUP},
                {1079, ControlKind::Edit, {}, ES_AUTOHSCROLL},
            }};
}

DialogTemplate ScenarioBudgetPage() {
    return {IDD_SCENARIO_BUDGET,
            u"Budget",
            {
                {121, ControlKind::Static, u"Budgets for XXX Scenario"},
                {IDC_STATIC, ControlKind::Static, u"Budget Measures"},
                {1023, ControlKind::ListBox, {}, LBS_NOTIFY | WS_TABSTOP},
                {IDC_STATIC, ControlKind::Static, u"Budget amount in measure units"},
                {1015, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                {1026, ControlKind::CheckBox, u"Apply current budget"},
                {117, ControlKind::PushButton, u"Add Budget"},
                {118, ControlKind::PushButton, u"Delete Budget"},
            }};
}

DialogTemplate ScenarioBenefitPage() {
    constexpr unsigned kList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;
    return {IDD_SCENARIO_BENEFIT,
            u"Benefit",
            {
                {1028, ControlKind::Static, u"Benefits for XXX Scenario"},
                {1029, ControlKind::Static, u"Benefit Measure/Goal"},
                {1018, ControlKind::ComboBox, {}, kList},
                {1031, ControlKind::Static, u"Benefit preference set:"},
                {1019, ControlKind::ComboBox, {}, kList},
                {1035, ControlKind::Static, u"An Alternative with Utility 1 is equal to 2 "
                                            u"Alternatives with Utility"},
                {1016, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                {1036, ControlKind::Static, u"Or - An Alternative with this Utility is worth "
                                            u"zero cost:"},
                {1030, ControlKind::Edit, {}, ES_AUTOHSCROLL},
            }};
}

DialogTemplate ScenarioConstraintsPage() {
    return {IDD_SCENARIO_CONSTRAINTS,
            u"Constraints",
            {
                {1038, ControlKind::Static, u"Constraints for XXX"},
                {1037, ControlKind::ListBox, {}, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP},
                {1039, ControlKind::PushButton, u"Add Constraints"},
                {1040, ControlKind::PushButton, u"Delete Constraint"},
                {1041, ControlKind::PushButton, u"Define Groups"},
            }};
}

// The five pages of "Add Constraints", one per kind of constraint.
ControlTemplate AddConstraintButton() {
    return {1039, ControlKind::PushButton, u"Add Constraint", WS_GROUP};
}

DialogTemplate AlternativeConstraintPage() {
    return {IDD_ALTERNATIVE_CONSTRAINT,
            u"Alternative",
            {
                {1038, ControlKind::Static, u"Alternative constraints for scenario XXX"},
                {123, ControlKind::Static, u"Alternatives:"},
                {1043, ControlKind::ListBox, {}, LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_TABSTOP},
                {IDC_STATIC, ControlKind::GroupBox, u"Constraint Type"},
                {1041, ControlKind::RadioButton, u"Force In", WS_GROUP},
                {1042, ControlKind::RadioButton, u"Force Out"},
                AddConstraintButton(),
            }};
}

DialogTemplate GroupConstraintPage() {
    return {IDD_GROUP_CONSTRAINT,
            u"Group",
            {
                {1038, ControlKind::Static, u"Group constraints for scenario XXX"},
                {123, ControlKind::Static, u"Groups:"},
                {1048, ControlKind::ListBox, {}, LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_TABSTOP},
                {IDC_STATIC, ControlKind::GroupBox, u"Constraint Type"},
                {1041, ControlKind::RadioButton, u"Force Entire Group In", WS_GROUP},
                {1042, ControlKind::RadioButton, u"Force Entire Group Out"},
                {1044, ControlKind::RadioButton, u"All or None"},
                {1046, ControlKind::RadioButton, u"Exactly N"},
                {1045, ControlKind::RadioButton, u"At Most N"},
                {1047, ControlKind::RadioButton, u"At Least N"},
                {IDC_STATIC, ControlKind::Static, u"N = ", WS_GROUP},
                {1015, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                AddConstraintButton(),
            }};
}

DialogTemplate IfThenConstraintPage() {
    constexpr unsigned kList = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_TABSTOP;
    return {IDD_IF_THEN_CONSTRAINT,
            u"If-Then",
            {
                {1038, ControlKind::Static, u"If-Then constraints for XXX"},
                {123, ControlKind::Static, u"If this alternative:"},
                {1043, ControlKind::ListBox, {}, kList},
                {1045, ControlKind::RadioButton, u"Then", WS_GROUP},
                {1047, ControlKind::RadioButton, u"Then not"},
                {124, ControlKind::Static, u"this alternative:", WS_GROUP},
                {1044, ControlKind::ListBox, {}, kList},
                AddConstraintButton(),
            }};
}

DialogTemplate ResourceConstraintPage() {
    return {IDD_RESOURCE_CONSTRAINT,
            u"Resource",
            {
                {1038, ControlKind::Static, u"Resource constraints for XXX"},
                {123, ControlKind::Static, u"Resources (measures):"},
                {1055, ControlKind::ListBox, {}, LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_TABSTOP},
                {IDC_STATIC, ControlKind::GroupBox, u"Constraint Type"},
                {1050, ControlKind::RadioButton, u"Less than or equal", WS_GROUP},
                {1051, ControlKind::RadioButton, u"Greater than or equal"},
                {IDC_STATIC, ControlKind::Static, u"Resource amount:", WS_GROUP},
                {1049, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                AddConstraintButton(),
            }};
}

DialogTemplate AllocationConstraintPage() {
    return {IDD_ALLOCATION_CONSTRAINT,
            u"Allocation",
            {
                {1038, ControlKind::Static, u"Allocation constraints for XXX"},
                {123, ControlKind::Static, u"Budget:"},
                {1023, ControlKind::ListBox, {}, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP},
                {1053, ControlKind::Static, u"Group:"},
                {1054, ControlKind::ListBox, {}, LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_TABSTOP},
                {IDC_STATIC, ControlKind::Static, u"Percent to allocate:"},
                {1015, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                {IDC_STATIC, ControlKind::GroupBox, u"Constraint Type"},
                {1050, ControlKind::RadioButton, u"Less than or equal", WS_GROUP},
                {1051, ControlKind::RadioButton, u"Greater than or equal"},
                AddConstraintButton(),
            }};
}

} // namespace portfolio_dialogs

void AddPortfolioDialogs(platform::ResourceTable& table) {
    using namespace portfolio_dialogs;
    table.AddDialog(SolverProgress());
    table.AddDialog(PortfolioSort());
    table.AddDialog(ScenarioSelection());
    table.AddDialog(AlternativeGroups());
    table.AddDialog(AlternativeVariants());
    table.AddDialog(FrontierComputation());
    table.AddDialog(ScenarioNamePage());
    table.AddDialog(ScenarioBudgetPage());
    table.AddDialog(ScenarioBenefitPage());
    table.AddDialog(ScenarioConstraintsPage());
    table.AddDialog(AlternativeConstraintPage());
    table.AddDialog(GroupConstraintPage());
    table.AddDialog(IfThenConstraintPage());
    table.AddDialog(ResourceConstraintPage());
    table.AddDialog(AllocationConstraintPage());
}

} // namespace app
