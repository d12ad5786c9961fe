// Resources of the hierarchy windows: their context menus, the dialogs they run and the pictures
// of the outline's items.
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
// Dialog templates.
inline constexpr int kHierarchyDlgTemplate = 321;
inline constexpr int kAddDlgTemplate = 334;
inline constexpr int kInsDlgTemplate = 347;
// The controls of the hierarchy options dialog (its description choices are the analysis'
// own, in model/core/hierboxes.h).
inline constexpr int IDC_HIERARCHY_GOALS = 1001; // the starting goal
inline constexpr int IDC_HIERARCHY_HORIZONTAL = 1002;
inline constexpr int IDC_HIERARCHY_VERTICAL = 1003;
inline constexpr int IDC_HIERARCHY_LEVELS = 1004;
inline constexpr int IDC_HIERARCHY_SHADOWS = 1005;
inline constexpr int IDC_HIERARCHY_STATUS = 110;
// The outline's item pictures: four images 20 pixels wide and 16 high on white, the mask
// colour: 0 a goal's box, 1 a measure's ellipse, 2 a category's rounded box, 3 an alternative.
inline constexpr int kOutlineImages = 2;
inline constexpr int kOutlineImageWidth = 20;
// Commands of the hierarchy windows not in the main menu's list.
inline constexpr int ID_HAS_UTILITY_FUNCTION = 32828;
inline constexpr int ID_EDIT_LABEL = 32920; // the tree window posts it to itself

// Adds the menus, dialog templates and pictures to the program's resources.
void AddHierarchyResources();
