// Control ids of the option dialogs and of the preference-set dialogs and sheet, which their
// templates (app/resources/PreferenceDialogs.cpp) and the dialogs in app/shell share.
#pragma once

// "Automatic Backup Options".
inline constexpr int IDC_BACKUP_TIMED = 1016;
inline constexpr int IDC_BACKUP_KEEP_COPY = 1017;
inline constexpr int IDC_BACKUP_MINUTES = 1015;

// "Select Alternate Names For --": the edit of each term, the footnotes, and the reference
// style (IDC_NAMES_BY_... in model/core/namestyles.h).
inline constexpr int IDC_NAMES_MEASURE = 101;
inline constexpr int IDC_NAMES_GOAL = 102;
inline constexpr int IDC_NAMES_ALTERNATIVE = 103;
inline constexpr int IDC_NAMES_PREFSET = 104;
inline constexpr int IDC_NAMES_UTILITY = 105;
inline constexpr int IDC_NAMES_LEVEL = 106;
inline constexpr int IDC_NAMES_WEIGHT = 107;
inline constexpr int IDC_NAMES_IMPORTANCE = 115;
inline constexpr int IDC_NAMES_PORTFOLIO = 108;
inline constexpr int IDC_NAMES_SCENARIO = 109;
inline constexpr int IDC_NAMES_GROUP = 110;
inline constexpr int IDC_NAMES_FRONTIER = 116;
inline constexpr int IDC_NAMES_FOOT_SET = 1072;
inline constexpr int IDC_NAMES_FOOT_TITLE = 1073;
inline constexpr int IDC_NAMES_FOOT_TITLE_TEXT = 1015;
inline constexpr int IDC_NAMES_FOOT_OTHER = 1074;
inline constexpr int IDC_NAMES_FOOT_OTHER_TEXT = 1075;

// "Utility Display Options".
inline constexpr int IDC_UTILITY_DISPLAY_DECIMALS = 113;
inline constexpr int IDC_UTILITY_DISPLAY_BEST = 112;
inline constexpr int IDC_UTILITY_DISPLAY_WORST = 111;

// "Color Preferences": the window's items, the samples of the background and of the chosen
// item, and the colour picker.
inline constexpr int IDC_VIEW_COLORS_ITEMS = 1007;
inline constexpr int IDC_VIEW_COLORS_BACKGROUND_SAMPLE = 1008;
inline constexpr int IDC_VIEW_COLORS_ITEM_SAMPLE = 1009;
inline constexpr int IDC_VIEW_COLORS_PICKER = 354;
inline constexpr int IDC_VIEW_COLORS_MAKE_DEFAULT = 3;
inline constexpr int IDC_VIEW_COLORS_PREVIEW = 1010;

// "Select/Change Preference Sets"; its Properties button is the Properties command
// (ID_PROPERTIES).
inline constexpr int IDC_PREFSETS_LIST = 1011;
inline constexpr int IDC_PREFSETS_MEMBERS = 1012; // a group set's members
inline constexpr int IDC_PREFSETS_ADD = 3105;
inline constexpr int IDC_PREFSETS_DELETE = 105;
inline constexpr int IDC_PREFSETS_COPY_WEIGHTS = 106;
inline constexpr int IDC_PREFSETS_COPY_SUFS = 107;

// "Preference Set Matrix": the sets (or a group set's members) and the member of the hierarchy.
inline constexpr int IDC_PREFSET_MATRIX_ENTRIES = 1011;
inline constexpr int IDC_PREFSET_MATRIX_MEMBERS = 1012;

// "Preference Set Properties": the Name page, ...
inline constexpr int IDC_PREFSET_NAME_LABEL = 1029;
inline constexpr int IDC_PREFSET_NAME = 1001;
inline constexpr int IDC_PREFSET_ID_LABEL = 1040;
inline constexpr int IDC_PREFSET_ID = 1010;
inline constexpr int IDC_PREFSET_COMMENTS_LABEL = 1031;
inline constexpr int IDC_PREFSET_COMMENTS = 1007;
// ... the set's long name that heads the other pages, ...
inline constexpr int IDC_PREFSET_HEADING = 1001;
// ... the Status page, ...
inline constexpr int IDC_PREFSET_STATUS_LABEL = 1034;
inline constexpr int IDC_PREFSET_STATUS = 1015;
inline constexpr int IDC_PREFSET_RESET_LABEL = 1033;
inline constexpr int IDC_PREFSET_RESET_FRAME = 1032;
inline constexpr int IDC_PREFSET_RESET_SUFS = 1009;
inline constexpr int IDC_PREFSET_RESET_MUFS = 1013;
inline constexpr int IDC_PREFSET_RESET_MULTIPLIERS = 1014;
// ... the Structure page, ...
inline constexpr int IDC_PREFSET_MUF_GOALS_LABEL = 1030;
inline constexpr int IDC_PREFSET_MUF_GOALS = 1012;
inline constexpr int IDC_PREFSET_METHODS_LABEL = 1041;
inline constexpr int IDC_PREFSET_METHODS_FRAME = 1042;
inline constexpr int IDC_PREFSET_COMMON_UNITS_LABEL = 1035;
inline constexpr int IDC_PREFSET_COMMON_UNITS = 1011;
inline constexpr int IDC_PREFSET_WEIGHTS_LABEL = 1036;
inline constexpr int IDC_PREFSET_WEIGHTS = 1016;
// ... and the Group page.
inline constexpr int IDC_PREFSET_GROUP_LABEL = 1038;
inline constexpr int IDC_PREFSET_GROUP_FRAME = 1037;
inline constexpr int IDC_PREFSET_ANONYMOUS = 1020;
inline constexpr int IDC_PREFSET_NAMED = 1002;
inline constexpr int IDC_PREFSET_DEFINE_GROUP = 1019;
