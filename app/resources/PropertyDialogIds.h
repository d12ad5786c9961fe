// Control ids of the object property dialogs and sheets, which their templates
// (app/resources/PropertyDialogs.cpp) and the dialogs in app/editing share.
#pragma once

// The edits several property dialogs have: the object's name, ID number and comments.
inline constexpr int IDC_OBJECT_NAME = 118;
inline constexpr int IDC_OBJECT_ID = 110;
inline constexpr int IDC_OBJECT_COMMENTS = 107;

// "Alternative Properties".
inline constexpr int IDC_ALT_NAME = 999;
inline constexpr int IDC_ALT_ADD_ANOTHER = 3101;

// "Define a Measure Category".
inline constexpr int IDC_CAT_MEASURE = 106; // "Measure for:" and the measure's name
inline constexpr int IDC_CAT_UNITS = 105;

// A goal's Name and Position pages.
inline constexpr int IDC_GOAL_NAME = 1001;
inline constexpr int IDC_GOAL_ID = 1010;
inline constexpr int IDC_GOAL_NOMINAL = 1011;
inline constexpr int IDC_GOAL_COMMENTS = 1007;
inline constexpr int IDC_GOAL_NAME_LABEL = 1018;
inline constexpr int IDC_GOAL_ID_LABEL = 1015;
inline constexpr int IDC_GOAL_NOMINAL_LABEL = 1014;
inline constexpr int IDC_GOAL_COMMENTS_LABEL = 1016;
inline constexpr int IDC_GOAL_ABOVE = 1003;
inline constexpr int IDC_GOAL_MEMBERS = 1012;
inline constexpr int IDC_GOAL_ABOVE_LABEL = 1019;
inline constexpr int IDC_GOAL_MEMBERS_LABEL = 1013;

// A measure's Name, Scale and Labels pages.
inline constexpr int IDC_MEAS_GOAL_ABOVE = 103;
inline constexpr int IDC_MEAS_LONG_NAME = 131; // the heading of the scale pages
inline constexpr int IDC_MEAS_USE_LABELS = 115;
inline constexpr int IDC_MEAS_SCALE_BY_LABELS = 130;
inline constexpr int IDC_MEAS_UNITS = 102;
inline constexpr int IDC_MEAS_MOST = 104;
inline constexpr int IDC_MEAS_LEAST = 105;
inline constexpr int IDC_MEAS_UPPER_CUTOFF = 106;
inline constexpr int IDC_MEAS_LOWER_CUTOFF = 114;
inline constexpr int IDC_MEAS_ALTS_MOST = 111;
inline constexpr int IDC_MEAS_ALTS_LEAST = 112;
inline constexpr int IDC_MEAS_CATEGORIES = 113;
inline constexpr int IDC_MEAS_LABELS = 1014;
inline constexpr int IDC_MEAS_FLAGS = 116;
inline constexpr int IDC_MEAS_FLAG_COLOUR = 117;
inline constexpr int IDC_MEAS_HIDE_FLAGS = 118;

// "Change Measure units".
inline constexpr int IDC_UNITS_MEASURE = 118;
inline constexpr int IDC_UNITS_OLD = 113;
inline constexpr int IDC_UNITS_NEW = 110;
inline constexpr int IDC_UNITS_MULTIPLIER = 111;
inline constexpr int IDC_UNITS_ADDEND = 112;

// "Define Label Probabilities": five rows of label, slider and percentage box, and the scroll
// bar over the labels.
inline constexpr int IDC_LABEL_PROB_LABELS[5] = {1098, 1099, 1101, 1103, 1105};
inline constexpr int IDC_LABEL_PROB_SLIDERS[5] = {1097, 1100, 1102, 1104, 1106};
inline constexpr int IDC_LABEL_PROB_FIRST_BOX = 128;
inline constexpr int IDC_LABEL_PROB_SCROLL = 1107;
inline constexpr int IDC_LABEL_PROB_TOTAL = 1108;

// "Define a Probabilistic Level": the distribution kinds in their order, the names shown, the
// comments and the Edit button.
inline constexpr int IDC_PROB_POINT = 500;
inline constexpr int IDC_PROB_DISCRETE = 501;
inline constexpr int IDC_PROB_NORMAL = 502;
inline constexpr int IDC_PROB_PLC = 503;
inline constexpr int IDC_PROB_UNIFORM = 504;
inline constexpr int IDC_PROB_THREE_POINT = 505;
inline constexpr int IDC_PROB_TRIANGLE = 506;
inline constexpr int IDC_PROB_ALTERNATIVE = 201;
inline constexpr int IDC_PROB_MEASURE = 2018;
inline constexpr int IDC_PROB_LEVEL = 2020;
inline constexpr int IDC_PROB_COMMENTS = 120;
inline constexpr int IDC_PROB_EDIT = 107;
