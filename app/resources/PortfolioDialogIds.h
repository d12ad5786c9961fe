// Control ids of the portfolio's dialogs and sheets, which their templates
// (app/resources/PortfolioDialogs.cpp) and the dialogs in app/portfolio share. The scenario's
// Name page has the property dialogs' name, ID and comments edits (PropertyDialogIds.h).
#pragma once

// "Finding Optimum Portfolio".
inline constexpr int IDC_SOLVER_HEADING = 3; // "Portfolio Optimization in Progress"
inline constexpr int IDC_SOLVER_STATUS = 1062;

// "Portfolio Sort Options": the frames around the sort keys and orders (IDC_SORT_... in
// model/core/sortkeys.h) of the group rows and of the alternatives within a row.
inline constexpr int IDC_PORTFOLIO_SORT_GROUP_KEYS = 101;
inline constexpr int IDC_PORTFOLIO_SORT_GROUP_ORDER = 102;
inline constexpr int IDC_PORTFOLIO_SORT_ALT_KEYS = 103;
inline constexpr int IDC_PORTFOLIO_SORT_ALT_ORDER = 104;

// "Select/Change Scenarios"; its Properties button is the Properties command (ID_PROPERTIES).
inline constexpr int IDC_SCENARIOS_LIST = 1011;
inline constexpr int IDC_SCENARIOS_ADD = 3105;
inline constexpr int IDC_SCENARIOS_DELETE = 105;
inline constexpr int IDC_SCENARIOS_MODEL_SUMMARY = 106;

// "Groups of Alternatives".
inline constexpr int IDC_ALT_GROUPS_LABEL = 123;
inline constexpr int IDC_ALT_GROUPS_LIST = 1054;
inline constexpr int IDC_ALT_GROUPS_ADD = 1059;
inline constexpr int IDC_ALT_GROUPS_RENAME = 1060;
inline constexpr int IDC_ALT_GROUPS_DELETE = 1061;
inline constexpr int IDC_ALT_GROUPS_FROM_LABELS = 1062;
inline constexpr int IDC_ALT_GROUPS_FROM_SELECTED = 1063;
inline constexpr int IDC_ALT_GROUPS_FROM_UNSELECTED = 1064;
inline constexpr int IDC_ALT_GROUPS_HIDDEN = 1080;
inline constexpr int IDC_ALT_GROUPS_ID = 1083;
inline constexpr int IDC_ALT_GROUPS_MEMBERS_LABEL = 124;
inline constexpr int IDC_ALT_GROUPS_MEMBERS = 1043;

// "Define Alternative Variants".
inline constexpr int IDC_VARIANTS_SCENARIO_LABEL = 1068;
inline constexpr int IDC_VARIANTS_SCENARIOS = 1069;
inline constexpr int IDC_VARIANTS_ALTERNATIVE_LABEL = 124;
inline constexpr int IDC_VARIANTS_ALTERNATIVES = 1070;
inline constexpr int IDC_VARIANTS_STATUS = 1071; // how many variants the pair has
inline constexpr int IDC_VARIANTS_MUST_SELECT = 1041;
inline constexpr int IDC_VARIANTS_DELETE = 3;

// The selection methods, in the frontier dialog and on the scenario's Name page.
inline constexpr int IDC_SCENARIO_METHOD_NO_CONSTRAINTS = 1033;
inline constexpr int IDC_SCENARIO_METHOD_PARTIAL_CONSTRAINTS = 1034;
inline constexpr int IDC_SCENARIO_METHOD_OPTIMIZE = 1035;

// "Compute Efficient Frontier"; its methods are the IDC_SCENARIO_METHOD_... buttons.
inline constexpr int IDC_FRONTIER_SCENARIO_LABEL = 1031;
inline constexpr int IDC_FRONTIER_SCENARIOS = 1067;
inline constexpr int IDC_FRONTIER_BUDGETS = 1018;
inline constexpr int IDC_FRONTIER_START = 1015;
inline constexpr int IDC_FRONTIER_END = 1016;
inline constexpr int IDC_FRONTIER_INCREMENT = 1017;
inline constexpr int IDC_FRONTIER_COMPUTE = 1032;

// "Scenario Properties": the Name page's iteration limit, ...
inline constexpr int IDC_SCENARIO_LIMIT = 1079;
// ... the Budget page, ...
inline constexpr int IDC_SCENARIO_BUDGET_HEADING = 121;
inline constexpr int IDC_SCENARIO_BUDGETS = 1023;
inline constexpr int IDC_SCENARIO_BUDGET_AMOUNT = 1015;
inline constexpr int IDC_SCENARIO_BUDGET_APPLY = 1026;
inline constexpr int IDC_SCENARIO_BUDGET_ADD = 117;
inline constexpr int IDC_SCENARIO_BUDGET_DELETE = 118;
// ... the Benefit page: the utility two of which equal the best (A) and the utility worth zero
// cost (B), each with the sentence before it, ...
inline constexpr int IDC_SCENARIO_BENEFIT_HEADING = 1028;
inline constexpr int IDC_SCENARIO_BENEFIT_MEMBER_LABEL = 1029;
inline constexpr int IDC_SCENARIO_BENEFIT_MEMBERS = 1018;
inline constexpr int IDC_SCENARIO_BENEFIT_SETS_LABEL = 1031;
inline constexpr int IDC_SCENARIO_BENEFIT_SETS = 1019;
inline constexpr int IDC_SCENARIO_BENEFIT_A_LABEL = 1035;
inline constexpr int IDC_SCENARIO_BENEFIT_A = 1016;
inline constexpr int IDC_SCENARIO_BENEFIT_B_LABEL = 1036;
inline constexpr int IDC_SCENARIO_BENEFIT_B = 1030;
// ... and the Constraints page.
inline constexpr int IDC_SCENARIO_CONSTRAINTS_HEADING = 1038;
inline constexpr int IDC_SCENARIO_CONSTRAINTS = 1037;
inline constexpr int IDC_SCENARIO_CONSTRAINTS_ADD = 1039;
inline constexpr int IDC_SCENARIO_CONSTRAINTS_DELETE = 1040;
inline constexpr int IDC_SCENARIO_DEFINE_GROUPS = 1041;

// "Add Constraints": what every page has, the heading, the label of the (first) list and Add
// Constraint, and the bound of the resource and allocation pages.
inline constexpr int IDC_CONSTRAINT_HEADING = 1038;
inline constexpr int IDC_CONSTRAINT_LIST_LABEL = 123;
inline constexpr int IDC_CONSTRAINT_ADD = 1039;
inline constexpr int IDC_CONSTRAINT_AT_MOST = 1050;
inline constexpr int IDC_CONSTRAINT_AT_LEAST = 1051;
// The Alternative page.
inline constexpr int IDC_CONSTRAINT_ALTERNATIVES = 1043;
inline constexpr int IDC_CONSTRAINT_FORCE_IN = 1041;
inline constexpr int IDC_CONSTRAINT_FORCE_OUT = 1042;
// The Group page.
inline constexpr int IDC_CONSTRAINT_GROUPS = 1048;
inline constexpr int IDC_CONSTRAINT_ALL_IN = 1041;
inline constexpr int IDC_CONSTRAINT_ALL_OUT = 1042;
inline constexpr int IDC_CONSTRAINT_ALL_OR_NONE = 1044;
inline constexpr int IDC_CONSTRAINT_AT_MOST_N = 1045;
inline constexpr int IDC_CONSTRAINT_EXACTLY_N = 1046;
inline constexpr int IDC_CONSTRAINT_AT_LEAST_N = 1047;
inline constexpr int IDC_CONSTRAINT_N = 1015;
// The If-Then page.
inline constexpr int IDC_CONSTRAINT_IF_LIST = 1043;
inline constexpr int IDC_CONSTRAINT_THEN = 1045;
inline constexpr int IDC_CONSTRAINT_THEN_NOT = 1047;
inline constexpr int IDC_CONSTRAINT_THEN_LABEL = 124;
inline constexpr int IDC_CONSTRAINT_THEN_LIST = 1044;
// The Resource page.
inline constexpr int IDC_CONSTRAINT_RESOURCES = 1055;
inline constexpr int IDC_CONSTRAINT_AMOUNT = 1049;
// The Allocation page.
inline constexpr int IDC_CONSTRAINT_BUDGETS = 1023;
inline constexpr int IDC_CONSTRAINT_GROUP_LABEL = 1053;
inline constexpr int IDC_CONSTRAINT_ALLOC_GROUPS = 1054;
inline constexpr int IDC_CONSTRAINT_PERCENT = 1015;
