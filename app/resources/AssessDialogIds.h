// Control ids of the assessment dialogs and panes: the "Assess SUFs" pane, the weights pane's
// tabs, the AHP and tradeoff dialogs, the utility calculator and the review graphs' options,
// which their templates (app/resources: Dialogs.cpp, AssessDialogs.cpp, TradeoffDialogs.cpp,
// ReviewDialogs.cpp) and the dialogs in app/assess share.
#pragma once

// The "Assess SUFs" pane.
inline constexpr int IDC_SUF_PREFSET = 1017; // "Pref. Set:" and the set's name
inline constexpr int IDC_SUF_MEASURES = 1009;
inline constexpr int IDC_SUF_METHODS = 1011;
inline constexpr int IDC_SUF_STATUS = 1012;
inline constexpr int IDC_SUF_ASSESS = 1008;
inline constexpr int IDC_SUF_RESET = 1016;

// The goal list the weights pane's Weights and Interactions tabs have: the goals with a MUF.
inline constexpr int IDC_MUF_GOALS = 1009;

// The weights pane's Organize tab.
inline constexpr int IDC_ORGANIZE_TREE = 1003;
inline constexpr int IDC_ORGANIZE_HAS_MUF = 1004;
inline constexpr int IDC_ORGANIZE_NO_MUF = 1005;

// The weights pane's Weights tab.
inline constexpr int IDC_WEIGHTS_METHODS_LABEL = 1019;
inline constexpr int IDC_WEIGHTS_METHODS = 1014;
inline constexpr int IDC_WEIGHTS_REPRESENTATIVES = 1018;
inline constexpr int IDC_WEIGHTS_STATUS = 1025;
inline constexpr int IDC_WEIGHTS_ASSESS = 1008;
inline constexpr int IDC_WEIGHTS_RESET = 1016;

// The weights pane's Interactions tab: the two kinds of MUF, each with its list of terms.
inline constexpr int IDC_INTERACT_STATUS = 1013;
inline constexpr int IDC_INTERACT_MULTIPLICATIVE_RADIO = 1078;
inline constexpr int IDC_INTERACT_SPECIAL_RADIO = 1079;
inline constexpr int IDC_INTERACT_MULTIPLICATIVE = 1014;
inline constexpr int IDC_INTERACT_SPECIAL = 1016;
inline constexpr int IDC_INTERACT_ASSESS = 1015;
inline constexpr int IDC_INTERACT_RESET = 1017;

// "Define Relative Importance": which of the two items matters more, and how much. The nine
// strengths have the ids from IDC_AHP_STRENGTH_FIRST (1, equal) to IDC_AHP_STRENGTH_LAST (9)
// one after the other.
inline constexpr int IDC_AHP_ORDER_LABEL = 110;
inline constexpr int IDC_AHP_FIRST_MORE = 101;
inline constexpr int IDC_AHP_FIRST_TEXT = 103;
inline constexpr int IDC_AHP_SECOND_MORE = 102;
inline constexpr int IDC_AHP_SECOND_TEXT = 104;
inline constexpr int IDC_AHP_STRENGTH_LABEL = 106;
inline constexpr int IDC_AHP_STRENGTH_FIRST = 1001;
inline constexpr int IDC_AHP_STRENGTH_LAST = 1009;
inline constexpr int IDC_AHP_NEXT = 105;

// "Assess Tradeoffs".
inline constexpr int IDC_TRADEOFF_GOAL = 1004;
inline constexpr int IDC_TRADEOFF_SET = 1005;
inline constexpr int IDC_TRADEOFF_FIRST = 1001;
inline constexpr int IDC_TRADEOFF_SECOND = 1002;
inline constexpr int IDC_TRADEOFF_PREVIOUS = 1003;
inline constexpr int IDC_TRADEOFF_ASSESS = 109;
inline constexpr int IDC_TRADEOFF_REVIEW = 110;

// A tradeoff's new range, or its four levels typed at once: a row for each member, a column
// for the lower end (level A when typed) and one for the upper end (level B). The boxes in the
// order of the tradeoff's levels A1, B1, A2, B2 are IDC_RANGE_LEVELS.
inline constexpr int IDC_RANGE_LOW_HEADING = 4003;
inline constexpr int IDC_RANGE_HIGH_HEADING = 4004;
inline constexpr int IDC_RANGE_FIRST_MEMBER = 4001;
inline constexpr int IDC_RANGE_FIRST_LOW = 5001;
inline constexpr int IDC_RANGE_FIRST_HIGH = 5002;
inline constexpr int IDC_RANGE_SECOND_MEMBER = 4002;
inline constexpr int IDC_RANGE_SECOND_LOW = 5003;
inline constexpr int IDC_RANGE_SECOND_HIGH = 5004;
inline constexpr int IDC_RANGE_OK = 108;
inline constexpr int IDC_RANGE_CANCEL = 109;
inline constexpr int IDC_RANGE_LEVELS[4] = {IDC_RANGE_FIRST_LOW, IDC_RANGE_FIRST_HIGH,
                                            IDC_RANGE_SECOND_LOW, IDC_RANGE_SECOND_HIGH};

// "Compute Utilities for a Measure". "Update Level" carries the cancel command's id, so that
// Escape and the close box compute the level's utility too; the calculator closes through Done.
inline constexpr int IDC_CALC_MEASURE = 1009;
inline constexpr int IDC_CALC_UNITS = 1013;
inline constexpr int IDC_CALC_LEVEL = 1011;
inline constexpr int IDC_CALC_UTILITY = 1012;
inline constexpr int IDC_CALC_UPDATE_LEVEL = 2; // IDCANCEL
inline constexpr int IDC_CALC_UPDATE_UTILITY = 4;

// "Tradeoff Summary Graph Options".
inline constexpr int IDC_TRADEOFF_SUMMARY_START = 1108; // the starting measure
inline constexpr int IDC_TRADEOFF_SUMMARY_BY_GOAL = 1106;
inline constexpr int IDC_TRADEOFF_SUMMARY_BY_MUF = 1107;
inline constexpr int IDC_TRADEOFF_SUMMARY_NO_COLOR = 1105;
inline constexpr int IDC_TRADEOFF_SUMMARY_OPTIMIZE = 1103;

// "Weight Graph Options".
inline constexpr int IDC_WEIGHT_GRAPH_GOALS = 1090;
inline constexpr int IDC_WEIGHT_GRAPH_MEASURES = 1089;
inline constexpr int IDC_WEIGHT_GRAPH_SEPARATE = 104;
inline constexpr int IDC_WEIGHT_GRAPH_GROUP_RANGE = 103;
