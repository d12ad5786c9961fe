// Resources of the hierarchy windows: their context menus, the controls of the dialogs they run
// (whose template ids are the program's, in app/resources/ResourceIds.h) and the pictures of the
// outline's items.
#pragma once

// Context menus.
inline constexpr int kGoalBoxMenu = 189;
inline constexpr int kMeasureBoxMenu = 194;
inline constexpr int kHierarchyMenu = 195;
inline constexpr int kCategoryBoxMenu = 223;
inline constexpr int kTreeGoalMenu = 226;
inline constexpr int kTreeCategoryMenu = 227;
inline constexpr int kTreeMeasureMenu = 228;
inline constexpr int kTreeAlternativeMenu = 229;
// The controls of the hierarchy options dialog (its description choices are the analysis'
// own, in model/core/hierboxes.h).
inline constexpr int IDC_HIERARCHY_GOALS = 1001; // the starting goal
inline constexpr int IDC_HIERARCHY_HORIZONTAL = 1002;
inline constexpr int IDC_HIERARCHY_VERTICAL = 1003;
inline constexpr int IDC_HIERARCHY_LEVELS = 1004;
inline constexpr int IDC_HIERARCHY_SHADOWS = 1005;
inline constexpr int IDC_HIERARCHY_STATUS = 110;
// The object chooser (add, delete or modify): the verb, and a radio button per kind of object,
// in the order of the kinds it leaves (1 to 5).
inline constexpr int IDC_CHOOSER_VERB = 3100; // "add --", "delete --" or "modify --"
inline constexpr int IDC_CHOOSE_ALTERNATIVE = 3101;
inline constexpr int IDC_CHOOSE_MEASURE = 3102;
inline constexpr int IDC_CHOOSE_CATEGORY = 3103;
inline constexpr int IDC_CHOOSE_GOAL = 3104;
inline constexpr int IDC_CHOOSE_PREFSET = 3105;
// The insert chooser: a measure, or a category (a goal in the goal trees).
inline constexpr int IDC_INSERT_PROMPT = 104;
inline constexpr int IDC_INSERT_MEASURE = 102;
inline constexpr int IDC_INSERT_OTHER = 103;
// The outline's item pictures: four images 20 pixels wide and 16 high on white, the mask
// colour: 0 a goal's box, 1 a measure's ellipse, 2 a category's rounded box, 3 an alternative.
inline constexpr int kOutlineImages = 2;
inline constexpr int kOutlineImageWidth = 20;
// Commands of the hierarchy windows not in the main menu's list.
inline constexpr int ID_HAS_UTILITY_FUNCTION = 32828;
inline constexpr int ID_EDIT_LABEL = 32920; // the tree window posts it to itself

// Adds the menus, dialog templates and pictures to the program's resources.
void AddHierarchyResources();
