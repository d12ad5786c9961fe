// Dialog templates of portfolio optimisation.
#include "app/resources/AppResources.h"

#include "app/resources/PortfolioDialogIds.h"
#include "app/resources/PropertyDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "platform/core/WinConst.h"

namespace app {

namespace portfolio_dialogs {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

// The progress dialog of the optimal method and the budget sweep.
DialogTemplate SolverProgress() {
    // The only button is both IDCANCEL and the default one, so Enter and Escape alike ask to
    // cancel; there is no IDOK to handle. The status line has its own id, apart from the heading,
    // so progress can be written to it while the heading stays. Until then it reads "Not Started".
    return {IDD_SOLVER_PROGRESS,
            u"Finding Optimum Portfolio",
            {
                {IDCANCEL, ControlKind::PushButton, u"CANCEL", BS_DEFPUSHBUTTON},
                {IDC_SOLVER_HEADING, ControlKind::Static, u"Portfolio Optimization in Progress",
                 SS_CENTER},
                {IDC_SOLVER_STATUS, ControlKind::Static, u"Solver Status: Not Started", SS_CENTER},
            }};
}

// The portfolio window's sort options: rows are its groups, columns the cells of a row.
DialogTemplate PortfolioSort() {
    // The order of the entries matters as much as their styles: a radio group runs from one
    // WS_GROUP control to the next. Here that gives four independent sets, keys and order for the
    // groups, then keys and order for the alternatives. The lower heading carries WS_GROUP to
    // close the first order set, and OK carries it to close the last. A radio button put in
    // without regard to this joins the set before it.
    return {IDD_PORTFOLIO_SORT,
            u"Portfolio Sort Options",
            {
                {IDC_SORT_UPPER_HEADING, ControlKind::Static, u"Sort Groups"},
                {IDC_PORTFOLIO_SORT_GROUP_KEYS, ControlKind::GroupBox, u"Sort by:"},
                {IDC_SORT_NAME, ControlKind::RadioButton, u"Name", WS_GROUP},
                {IDC_SORT_ID, ControlKind::RadioButton, u"ID Number"},
                {IDC_SORT_VALUE, ControlKind::RadioButton, u"Cost"},
                {IDC_SORT_NOMINAL, ControlKind::RadioButton, u"Benefit"},
                {IDC_SORT_BENEFIT_COST, ControlKind::RadioButton, u"Benefit/Cost"},
                {IDC_PORTFOLIO_SORT_GROUP_ORDER, ControlKind::GroupBox, u"Sort Order:"},
                {IDC_SORT_ASCENDING, ControlKind::RadioButton, u"Ascending", WS_GROUP},
                {IDC_SORT_DESCENDING, ControlKind::RadioButton, u"Descending"},
                {IDC_SORT_LOWER_HEADING, ControlKind::Static, u"Sort Alternatives", WS_GROUP},
                {IDC_PORTFOLIO_SORT_ALT_KEYS, ControlKind::GroupBox, u"Sort by:"},
                {IDC_SORT_ROWS_NAME, ControlKind::RadioButton, u"Name", WS_GROUP},
                {IDC_SORT_ROWS_ID, ControlKind::RadioButton, u"ID Number"},
                {IDC_SORT_ROWS_VALUE, ControlKind::RadioButton, u"Cost"},
                {IDC_SORT_ROWS_NOMINAL, ControlKind::RadioButton, u"Benefit"},
                {IDC_SORT_ROWS_BENEFIT_COST, ControlKind::RadioButton, u"Benefit/Cost"},
                {IDC_PORTFOLIO_SORT_ALT_ORDER, ControlKind::GroupBox, u"Sort Order:"},
                {IDC_SORT_ROWS_ASCENDING, ControlKind::RadioButton, u"Ascending", WS_GROUP},
                {IDC_SORT_ROWS_DESCENDING, ControlKind::RadioButton, u"Descending"},
                {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON | WS_GROUP},
                {IDCANCEL, ControlKind::PushButton, u"Cancel"},
            }};
}

// The scenario list of the Portfolio menu's Select/Change Scenarios.
DialogTemplate ScenarioSelection() {
    // LBS_NOTIFY makes the list report selection changes and double clicks to the dialog. LBS_SORT
    // places added strings by text, so a scenario's row must not be taken for its position in the
    // model.
    constexpr unsigned kSortedList = LBS_NOTIFY | LBS_SORT;
    // IDOK is the Select button and IDCANCEL the Close button, so Enter selects and Escape closes.
    // The Properties button sends ID_PROPERTIES, the id the heading menus of the matrix also use,
    // rather than an id of its own.
    return {IDD_SELECT_SCENARIOS,
            u"Select/Change Scenarios",
            {
                {IDC_STATIC, ControlKind::Static, u"Portfolio Scenario"},
                {IDC_SCENARIOS_LIST, ControlKind::ListBox, {}, kSortedList | WS_TABSTOP},
                {IDOK, ControlKind::PushButton, u"&Select", BS_DEFPUSHBUTTON},
                {IDCANCEL, ControlKind::PushButton, u"&Close"},
                {IDC_SCENARIOS_ADD, ControlKind::PushButton, u"&Add"},
                {IDC_SCENARIOS_DELETE, ControlKind::PushButton, u"&Delete"},
                {ID_PROPERTIES, ControlKind::PushButton, u"&Properties"},
                {IDC_SCENARIOS_MODEL_SUMMARY, ControlKind::PushButton, u"Model Summary"},
                {ID_HELP, ControlKind::PushButton, u"&Help"},
            }};
}

// The portfolio groups: the groups on the left, the members of the one shown on the right.
DialogTemplate AlternativeGroups() {
    // The groups list has no LBS_MULTIPLESEL, so at most one group is selected and the member list
    // has a single group to show.
    constexpr unsigned kGroups = LBS_NOTIFY | LBS_SORT | WS_TABSTOP;
    // With LBS_MULTIPLESEL each click toggles one row and leaves the others as they are, which is
    // what lets "Group from selected" and "Group from unselected" split the list in two. Code that
    // reads this list has to ask for the state of each row or for the selected rows; the
    // current-selection query is meant for single-selection lists.
    constexpr unsigned kMembers = LBS_NOTIFY | LBS_SORT | LBS_MULTIPLESEL | WS_TABSTOP;
    // The two list captions have ids of their own, so the dialog can reach them. The "ID Number: "
    // caption shares IDC_STATIC, which serves for text that nobody has to look up.
    return {IDD_ALTERNATIVE_GROUPS,
            u"Groups of Alternatives",
            {
                {IDC_ALT_GROUPS_LABEL, ControlKind::Static, u"Groups:"},
                {IDC_ALT_GROUPS_LIST, ControlKind::ListBox, {}, kGroups},
                {IDC_ALT_GROUPS_ADD, ControlKind::PushButton, u"Add Group"},
                {IDC_ALT_GROUPS_DELETE, ControlKind::PushButton, u"Delete Group"},
                {IDC_ALT_GROUPS_RENAME, ControlKind::PushButton, u"Rename Group"},
                {IDC_ALT_GROUPS_FROM_LABELS, ControlKind::PushButton, u"Groups from labels"},
                {IDC_ALT_GROUPS_FROM_SELECTED, ControlKind::PushButton, u"Group from selected"},
                {IDC_ALT_GROUPS_FROM_UNSELECTED, ControlKind::PushButton, u"Group from unselected"},
                {IDC_ALT_GROUPS_HIDDEN, ControlKind::CheckBox, u"Don't show in Portfolio Window"},
                {IDC_STATIC, ControlKind::Static, u"ID Number: "},
                {IDC_ALT_GROUPS_ID, ControlKind::Edit, {}, ES_AUTOHSCROLL | WS_TABSTOP},
                {IDC_ALT_GROUPS_MEMBERS_LABEL, ControlKind::Static, u"Alternatives in group:"},
                {IDC_ALT_GROUPS_MEMBERS, ControlKind::ListBox, {}, kMembers},
                {IDOK, ControlKind::PushButton, u"Done", BS_DEFPUSHBUTTON},
                {IDCANCEL, ControlKind::PushButton, u"Cancel"},
                {ID_HELP, ControlKind::PushButton, u"Help"},
            }};
}

// The entry to an alternative's variants in a scenario.
DialogTemplate AlternativeVariants() {
    // Both lists take one selection each and report changes, so the dialog can follow the pair of
    // scenario and alternative that the status line and the buttons refer to.
    constexpr unsigned kList = LBS_NOTIFY | LBS_SORT | WS_TABSTOP;
    // The template starts in the state of a pair without variants: the status says so and the
    // "Must select a variant" box is disabled. Code that finds variants for the pair has to enable
    // the box as well as change the text. Define Variants is IDOK and the default button, while
    // Done is IDCANCEL, so Escape leaves by way of Done.
    return {IDD_ALTERNATIVE_VARIANTS,
            u"Define Alternative Variants",
            {
                {IDC_VARIANTS_SCENARIO_LABEL, ControlKind::Static, u"Scenario:"},
                {IDC_VARIANTS_SCENARIOS, ControlKind::ListBox, {}, kList},
                {IDC_VARIANTS_ALTERNATIVE_LABEL, ControlKind::Static, u"Alternative:"},
                {IDC_VARIANTS_ALTERNATIVES, ControlKind::ListBox, {}, kList},
                {IDC_VARIANTS_STATUS, ControlKind::Static, u"No variants defined", SS_CENTER},
                {IDC_VARIANTS_MUST_SELECT, ControlKind::CheckBox, u"Must select a variant",
                 WS_DISABLED},
                {IDOK, ControlKind::PushButton, u"&Define Variants", BS_DEFPUSHBUTTON},
                {IDC_VARIANTS_DELETE, ControlKind::PushButton, u"Delete Variants"},
                {IDCANCEL, ControlKind::PushButton, u"&Done"},
            }};
}

// The efficient frontier's settings: the scenario, the budget to vary and the method.
DialogTemplate FrontierComputation() {
    // CBS_DROPDOWNLIST allows a choice from the list but no typed text, so the dialog never has to
    // match free input to a scenario or budget. CBS_SORT is added for the scenarios alone; the
    // budgets keep the order in which they are added, as they do in the lists of the Budget and
    // Allocation pages.
    constexpr unsigned kList = CBS_DROPDOWNLIST | WS_TABSTOP;
    // Compute Frontier is the default button, not Done, so Enter in an amount field starts a
    // computation instead of closing the dialog. The three methods form one radio set, which ends
    // at the start amount because that edit carries WS_GROUP. Optimize comes last here but first
    // on the scenario's Name page, so methods must be told apart by id and not by position.
    return {
        IDD_FRONTIER,
        u"Compute Efficient Frontier",
        {
            {IDC_FRONTIER_SCENARIO_LABEL, ControlKind::Static, u"Scenario:"},
            {IDC_FRONTIER_SCENARIOS, ControlKind::ComboBox, {}, kList | CBS_SORT},
            {IDC_STATIC, ControlKind::GroupBox, u"Define Frontier Computation"},
            {IDC_STATIC, ControlKind::Static, u"Budget:"},
            {IDC_FRONTIER_BUDGETS, ControlKind::ComboBox, {}, kList},
            {IDC_STATIC, ControlKind::Static, u"Computation Method:"},
            {IDC_SCENARIO_METHOD_NO_CONSTRAINTS, ControlKind::RadioButton,
             u"Benefit Cost ratio with no constraints", WS_GROUP},
            {IDC_SCENARIO_METHOD_PARTIAL_CONSTRAINTS, ControlKind::RadioButton,
             u"Benefit Cost ratio with partial constraints"},
            {IDC_SCENARIO_METHOD_OPTIMIZE, ControlKind::RadioButton, u"Optimize:"},
            {IDC_STATIC, ControlKind::Static, u"Start Amount:"},
            {IDC_FRONTIER_START, ControlKind::Edit, {}, ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP},
            {IDC_STATIC, ControlKind::Static, u"End Amount:"},
            {IDC_FRONTIER_END, ControlKind::Edit, {}, ES_AUTOHSCROLL | WS_TABSTOP},
            {IDC_STATIC, ControlKind::Static, u"Increment:"},
            {IDC_FRONTIER_INCREMENT, ControlKind::Edit, {}, ES_AUTOHSCROLL | WS_TABSTOP},
            {IDC_FRONTIER_COMPUTE, ControlKind::PushButton, u"Compute Frontier", BS_DEFPUSHBUTTON},
            {IDOK, ControlKind::PushButton, u"Done"},
        }};
}

// The four pages of "Scenario Properties".
DialogTemplate ScenarioNamePage() {
    // ES_WANTRETURN makes Enter start a new line in the comments instead of pressing the sheet's
    // default button. Without ES_AUTOHSCROLL the text wraps at the edge of the edit, and
    // ES_AUTOVSCROLL scrolls it once it is taller than the edit.
    constexpr unsigned kComments = ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
    // WS_GROUP on "Maximum iterations" ends the set of three methods begun by Optimize. The method
    // buttons have the same ids as in the frontier dialog, so code that maps ids to methods fits
    // both.
    return {IDD_SCENARIO_NAME,
            u"Name",
            {
                {IDC_STATIC, ControlKind::Static, u"Name:"},
                {IDC_OBJECT_NAME, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                {IDC_STATIC, ControlKind::Static, u"ID Number:"},
                {IDC_OBJECT_ID, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                {IDC_STATIC, ControlKind::Static, u"Comments:"},
                {IDC_OBJECT_COMMENTS, ControlKind::Edit, {}, kComments},
                {IDC_STATIC, ControlKind::GroupBox, u"Selection Method:"},
                {IDC_SCENARIO_METHOD_OPTIMIZE, ControlKind::RadioButton, u"Optimize", WS_GROUP},
                {IDC_SCENARIO_METHOD_NO_CONSTRAINTS, ControlKind::RadioButton,
                 u"Benefit Cost ratio with no constraints"},
                {IDC_SCENARIO_METHOD_PARTIAL_CONSTRAINTS, ControlKind::RadioButton,
                 u"Benefit Cost ratio with partial constraints"},
                {IDC_STATIC, ControlKind::Static, u"Maximum iterations", WS_GROUP},
                {IDC_SCENARIO_LIMIT, ControlKind::Edit, {}, ES_AUTOHSCROLL},
            }};
}

// Like the other sheet pages it has no OK or Cancel, since the property sheet around the pages
// supplies them, and its title serves as the tab's caption.
DialogTemplate ScenarioBudgetPage() {
    // The list has no LBS_SORT, so budgets stay in the order in which they are added and row 0 is
    // the first one. The amount and the Apply box exist once for the whole page, so they can show
    // only one budget at a time, and their contents have to follow the list's selection.
    return {IDD_SCENARIO_BUDGET,
            u"Budget",
            {
                {IDC_SCENARIO_BUDGET_HEADING, ControlKind::Static, u"Budgets for XXX Scenario"},
                {IDC_STATIC, ControlKind::Static, u"Budget Measures"},
                {IDC_SCENARIO_BUDGETS, ControlKind::ListBox, {}, LBS_NOTIFY | WS_TABSTOP},
                {IDC_STATIC, ControlKind::Static, u"Budget amount in measure units"},
                {IDC_SCENARIO_BUDGET_AMOUNT, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                {IDC_SCENARIO_BUDGET_APPLY, ControlKind::CheckBox, u"Apply current budget"},
                {IDC_SCENARIO_BUDGET_ADD, ControlKind::PushButton, u"Add Budget"},
                {IDC_SCENARIO_BUDGET_DELETE, ControlKind::PushButton, u"Delete Budget"},
            }};
}

// The heading and the labels before the fields have their own ids instead of IDC_STATIC, so each
// can be found and given other text, or be hidden, at run time.
DialogTemplate ScenarioBenefitPage() {
    // Neither list is sorted, so entries show in the order in which they are added. WS_VSCROLL
    // gives the dropped list a scroll bar when its entries do not fit.
    constexpr unsigned kList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;
    // Each long sentence is written as two adjacent literals that the compiler joins, so the space
    // at the end of the first is needed to keep the words apart. The second sentence opens with
    // "Or": the edits are two ways to answer one question, and nothing in the template links their
    // values.
    return {IDD_SCENARIO_BENEFIT,
            u"Benefit",
            {
                {IDC_SCENARIO_BENEFIT_HEADING, ControlKind::Static, u"Benefits for XXX Scenario"},
                {IDC_SCENARIO_BENEFIT_MEMBER_LABEL, ControlKind::Static, u"Benefit Measure/Goal"},
                {IDC_SCENARIO_BENEFIT_MEMBERS, ControlKind::ComboBox, {}, kList},
                {IDC_SCENARIO_BENEFIT_SETS_LABEL, ControlKind::Static, u"Benefit preference set:"},
                {IDC_SCENARIO_BENEFIT_SETS, ControlKind::ComboBox, {}, kList},
                {IDC_SCENARIO_BENEFIT_A_LABEL, ControlKind::Static,
                 u"An Alternative with Utility 1 is equal to 2 "
                 u"Alternatives with Utility"},
                {IDC_SCENARIO_BENEFIT_A, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                {IDC_SCENARIO_BENEFIT_B_LABEL, ControlKind::Static,
                 u"Or - An Alternative with this Utility is worth "
                 u"zero cost:"},
                {IDC_SCENARIO_BENEFIT_B, ControlKind::Edit, {}, ES_AUTOHSCROLL},
            }};
}

// Constraints are listed and deleted here, but their details are entered on the pages of "Add
// Constraints", which the Add Constraints button stands for.
DialogTemplate ScenarioConstraintsPage() {
    // The list is unsorted and takes a single selection, so rows keep the order in which they are
    // added and Delete Constraint has one row to act on.
    return {IDD_SCENARIO_CONSTRAINTS,
            u"Constraints",
            {
                {IDC_SCENARIO_CONSTRAINTS_HEADING, ControlKind::Static, u"Constraints for XXX"},
                {IDC_SCENARIO_CONSTRAINTS,
                 ControlKind::ListBox,
                 {},
                 LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP},
                {IDC_SCENARIO_CONSTRAINTS_ADD, ControlKind::PushButton, u"Add Constraints"},
                {IDC_SCENARIO_CONSTRAINTS_DELETE, ControlKind::PushButton, u"Delete Constraint"},
                {IDC_SCENARIO_DEFINE_GROUPS, ControlKind::PushButton, u"Define Groups"},
            }};
}

// The five pages of "Add Constraints", one per kind of constraint.
ControlTemplate AddConstraintButton() {
    // Shared by the five pages, so that one id and one caption serve them all. WS_GROUP matters on
    // the Alternative and Allocation pages, where the button directly follows the radio buttons
    // and has to end their set; on the other three an earlier label already does so.
    return {IDC_CONSTRAINT_ADD, ControlKind::PushButton, u"Add Constraint", WS_GROUP};
}

// Control ids are unique within one page only. On this page 1043 is the list of alternatives,
// while on the If-Then page it is the list of the "if" side, so a handler must know which page an
// id came from.
DialogTemplate AlternativeConstraintPage() {
    // The list takes one alternative at a time, so each press of Add Constraint has one subject.
    // Force In and Force Out share their values, 1041 and 1042, with the first two choices of the
    // Group page.
    return {IDD_ALTERNATIVE_CONSTRAINT,
            u"Alternative",
            {
                {IDC_CONSTRAINT_HEADING, ControlKind::Static,
                 u"Alternative constraints for scenario XXX"},
                {IDC_CONSTRAINT_LIST_LABEL, ControlKind::Static, u"Alternatives:"},
                {IDC_CONSTRAINT_ALTERNATIVES,
                 ControlKind::ListBox,
                 {},
                 LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_TABSTOP},
                {IDC_STATIC, ControlKind::GroupBox, u"Constraint Type"},
                {IDC_CONSTRAINT_FORCE_IN, ControlKind::RadioButton, u"Force In", WS_GROUP},
                {IDC_CONSTRAINT_FORCE_OUT, ControlKind::RadioButton, u"Force Out"},
                AddConstraintButton(),
            }};
}

// The screen order of the types differs from the order of their ids: Exactly N (1046) stands
// before At Most N (1045). Code that derives a type from a button's position, or a position from
// its id, would swap the two.
DialogTemplate GroupConstraintPage() {
    // WS_GROUP on "N = " ends the set of six types, which began at Force Entire Group In. The
    // number is used by the last three types only, yet its edit starts enabled whichever type is
    // chosen, as nothing in the template ties the two together.
    return {
        IDD_GROUP_CONSTRAINT,
        u"Group",
        {
            {IDC_CONSTRAINT_HEADING, ControlKind::Static, u"Group constraints for scenario XXX"},
            {IDC_CONSTRAINT_LIST_LABEL, ControlKind::Static, u"Groups:"},
            {IDC_CONSTRAINT_GROUPS,
             ControlKind::ListBox,
             {},
             LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_TABSTOP},
            {IDC_STATIC, ControlKind::GroupBox, u"Constraint Type"},
            {IDC_CONSTRAINT_ALL_IN, ControlKind::RadioButton, u"Force Entire Group In", WS_GROUP},
            {IDC_CONSTRAINT_ALL_OUT, ControlKind::RadioButton, u"Force Entire Group Out"},
            {IDC_CONSTRAINT_ALL_OR_NONE, ControlKind::RadioButton, u"All or None"},
            {IDC_CONSTRAINT_EXACTLY_N, ControlKind::RadioButton, u"Exactly N"},
            {IDC_CONSTRAINT_AT_MOST_N, ControlKind::RadioButton, u"At Most N"},
            {IDC_CONSTRAINT_AT_LEAST_N, ControlKind::RadioButton, u"At Least N"},
            {IDC_STATIC, ControlKind::Static, u"N = ", WS_GROUP},
            {IDC_CONSTRAINT_N, ControlKind::Edit, {}, ES_AUTOHSCROLL},
            AddConstraintButton(),
        }};
}

// The controls read as one sentence from top to bottom, which fixes their order: "If this
// alternative:" A, "Then not" "this alternative:" B.
DialogTemplate IfThenConstraintPage() {
    // One style serves both lists, so they sort alike and each holds its own single selection;
    // nothing here keeps the same alternative from being picked in both.
    constexpr unsigned kList = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_TABSTOP;
    // The second label carries WS_GROUP so that the set holds just Then and Then not. Both list
    // labels have ids, unlike the plain captions that share IDC_STATIC.
    return {IDD_IF_THEN_CONSTRAINT,
            u"If-Then",
            {
                {IDC_CONSTRAINT_HEADING, ControlKind::Static, u"If-Then constraints for XXX"},
                {IDC_CONSTRAINT_LIST_LABEL, ControlKind::Static, u"If this alternative:"},
                {IDC_CONSTRAINT_IF_LIST, ControlKind::ListBox, {}, kList},
                {IDC_CONSTRAINT_THEN, ControlKind::RadioButton, u"Then", WS_GROUP},
                {IDC_CONSTRAINT_THEN_NOT, ControlKind::RadioButton, u"Then not"},
                {IDC_CONSTRAINT_THEN_LABEL, ControlKind::Static, u"this alternative:", WS_GROUP},
                {IDC_CONSTRAINT_THEN_LIST, ControlKind::ListBox, {}, kList},
                AddConstraintButton(),
            }};
}

// Its two bound buttons have the same ids as those of the Allocation page, 1050 and 1051, so code
// that reads the direction of the bound can serve both pages.
DialogTemplate ResourceConstraintPage() {
    // The amount has an id of its own, 1049, and is free text as far as the template goes: the
    // edit has no ES_NUMBER, so letters can be typed and the reader of the field has to deal with
    // them.
    return {IDD_RESOURCE_CONSTRAINT,
            u"Resource",
            {
                {IDC_CONSTRAINT_HEADING, ControlKind::Static, u"Resource constraints for XXX"},
                {IDC_CONSTRAINT_LIST_LABEL, ControlKind::Static, u"Resources (measures):"},
                {IDC_CONSTRAINT_RESOURCES,
                 ControlKind::ListBox,
                 {},
                 LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_TABSTOP},
                {IDC_STATIC, ControlKind::GroupBox, u"Constraint Type"},
                {IDC_CONSTRAINT_AT_MOST, ControlKind::RadioButton, u"Less than or equal", WS_GROUP},
                {IDC_CONSTRAINT_AT_LEAST, ControlKind::RadioButton, u"Greater than or equal"},
                {IDC_STATIC, ControlKind::Static, u"Resource amount:", WS_GROUP},
                {IDC_CONSTRAINT_AMOUNT, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                AddConstraintButton(),
            }};
}

// The percentage edit has the value 1015, which is also the id of N on the Group page. The same
// lookup therefore yields a percentage here and a count there, and only the page tells which.
DialogTemplate AllocationConstraintPage() {
    // The budgets are left unsorted while the groups are sorted, so a row index means order of
    // adding in the first list but alphabetical place in the second. The percentage comes before
    // the radio buttons here, so the shared Add Constraint button is what closes their set.
    return {IDD_ALLOCATION_CONSTRAINT,
            u"Allocation",
            {
                {IDC_CONSTRAINT_HEADING, ControlKind::Static, u"Allocation constraints for XXX"},
                {IDC_CONSTRAINT_LIST_LABEL, ControlKind::Static, u"Budget:"},
                {IDC_CONSTRAINT_BUDGETS,
                 ControlKind::ListBox,
                 {},
                 LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP},
                {IDC_CONSTRAINT_GROUP_LABEL, ControlKind::Static, u"Group:"},
                {IDC_CONSTRAINT_ALLOC_GROUPS,
                 ControlKind::ListBox,
                 {},
                 LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_TABSTOP},
                {IDC_STATIC, ControlKind::Static, u"Percent to allocate:"},
                {IDC_CONSTRAINT_PERCENT, ControlKind::Edit, {}, ES_AUTOHSCROLL},
                {IDC_STATIC, ControlKind::GroupBox, u"Constraint Type"},
                {IDC_CONSTRAINT_AT_MOST, ControlKind::RadioButton, u"Less than or equal", WS_GROUP},
                {IDC_CONSTRAINT_AT_LEAST, ControlKind::RadioButton, u"Greater than or equal"},
                AddConstraintButton(),
            }};
}

} // namespace portfolio_dialogs

// Builds each template afresh and hands it to the table. A new dialog needs a line here besides
// its builder, since nothing else in this code passes the builders' results on. Calling it twice
// for one table would hand over the same fifteen ids again. The using directive stays inside the
// function so that the builders' names do not spread into app.
void AddPortfolioDialogs(platform::ResourceTable& table) {
    using namespace portfolio_dialogs;
    table.AddDialog(SolverProgress());
    table.AddDialog(PortfolioSort());
    table.AddDialog(ScenarioSelection());
    table.AddDialog(AlternativeGroups());
    table.AddDialog(AlternativeVariants());
    table.AddDialog(FrontierComputation());
    // The four pages of the scenario's property sheet are added as separate dialogs, each under
    // its own id; the table is not told that they belong together.
    table.AddDialog(ScenarioNamePage());
    table.AddDialog(ScenarioBudgetPage());
    table.AddDialog(ScenarioBenefitPage());
    table.AddDialog(ScenarioConstraintsPage());
    // The same holds for the five constraint pages: a sixth kind of constraint needs its own page
    // id, builder and line here.
    table.AddDialog(AlternativeConstraintPage());
    table.AddDialog(GroupConstraintPage());
    table.AddDialog(IfThenConstraintPage());
    table.AddDialog(ResourceConstraintPage());
    table.AddDialog(AllocationConstraintPage());
}

} // namespace app
