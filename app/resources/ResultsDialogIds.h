// Control ids of the options dialogs of the pictures that explain alternatives, which their
// templates (app/resources/ResultsGraphDialogs.cpp) and the dialogs in app/results share.
#pragma once

// "Scatter Graph Options", which the efficient frontier's options reuse: it hides the counts,
// the utility lines and the bubbles, and shows the benefit/cost multiplier instead.
inline constexpr int IDC_SCATTER_HORIZONTAL_LABEL = 1111;
inline constexpr int IDC_SCATTER_HORIZONTAL = 111;
inline constexpr int IDC_SCATTER_VERTICAL_LABEL = 1112;
inline constexpr int IDC_SCATTER_VERTICAL = 110;
inline constexpr int IDC_SCATTER_SIZE_BUBBLES = 116;
inline constexpr int IDC_SCATTER_BUBBLE = 117; // the member that sizes the bubbles
inline constexpr int IDC_SCATTER_SHOWN_LABEL = 1011;
inline constexpr int IDC_SCATTER_SHOWN = 112;
inline constexpr int IDC_SCATTER_LABELLED_LABEL = 1013;
inline constexpr int IDC_SCATTER_LABELLED = 113;
inline constexpr int IDC_SCATTER_LINES_LABEL = 1012;
inline constexpr int IDC_SCATTER_LINES = 114;
inline constexpr int IDC_SCATTER_LABEL_LINES = 115;
inline constexpr int IDC_SCATTER_MULTIPLIER_LABEL = 1019;
inline constexpr int IDC_SCATTER_MULTIPLIER = 1015;
inline constexpr int IDC_SCATTER_OK = 101;
inline constexpr int IDC_SCATTER_CANCEL = 102;

// "Measure Pair Options".
inline constexpr int IDC_MEASURE_PAIR_HORIZONTAL = 110;
inline constexpr int IDC_MEASURE_PAIR_VERTICAL = 111;
inline constexpr int IDC_MEASURE_PAIR_ALTERNATIVES = 112; // how many alternatives are shown
inline constexpr int IDC_MEASURE_PAIR_LINES = 114;
inline constexpr int IDC_MEASURE_PAIR_UTILITY = 103; // the utility of the one line
inline constexpr int IDC_MEASURE_PAIR_UTILITY_LABEL = 104;

// "Alternatives Comparison Options".
inline constexpr int IDC_COMPARE_FIRST = 111;
inline constexpr int IDC_COMPARE_SECOND = 110;
inline constexpr int IDC_COMPARE_GOAL = 113;
inline constexpr int IDC_COMPARE_LINES = 112;
inline constexpr int IDC_COMPARE_BY_IMPORTANCE = 103;
inline constexpr int IDC_COMPARE_BY_ALTERNATIVE = 104;
inline constexpr int IDC_COMPARE_GRAPH = 105;
inline constexpr int IDC_COMPARE_TABLE = 106;
inline constexpr int IDC_COMPARE_GOAL_MEMBERS = 114;
inline constexpr int IDC_COMPARE_MEASURES_UNDER = 107;
inline constexpr int IDC_COMPARE_LABEL_DIFFERENCES = 293;

// "Graph Alternative Options".
inline constexpr int IDC_GRAPH_ALT_ALTERNATIVES = 108;
inline constexpr int IDC_GRAPH_ALT_GOALS = 111;
inline constexpr int IDC_GRAPH_ALT_GOAL_MEMBERS = 110;
inline constexpr int IDC_GRAPH_ALT_MEASURES_UNDER = 104;
inline constexpr int IDC_GRAPH_ALT_BY_WEIGHT = 105;
inline constexpr int IDC_GRAPH_ALT_ORIGINAL_ORDER = 107;
inline constexpr int IDC_GRAPH_ALT_PROPORTIONAL = 112;
inline constexpr int IDC_GRAPH_ALT_EQUAL_WIDTHS = 113;
inline constexpr int IDC_GRAPH_ALT_PETAL = 106;
inline constexpr int IDC_GRAPH_ALT_BAR_GRAPH = 103;
inline constexpr int IDC_GRAPH_ALT_BARS = 109;
