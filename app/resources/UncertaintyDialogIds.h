// Control ids of the distribution, simulation and analysis summary dialogs, which their
// templates (app/resources/UncertaintyDialogs.cpp) and the dialogs in app/editing and
// app/results share.
#pragma once

// "Define a Normal Distribution" (also a uniform level's bounds) and "Define a Three Point
// Distribution" (also a triangle's): the level's alternative and measure, and up to three
// values with their labels.
inline constexpr int IDC_DIST_ALTERNATIVE = 117;
inline constexpr int IDC_DIST_MEASURE = 118;
inline constexpr int IDC_DIST_FIRST = 110;
inline constexpr int IDC_DIST_SECOND = 111;
inline constexpr int IDC_DIST_THIRD = 112;
inline constexpr int IDC_DIST_FIRST_LABEL = 120;
inline constexpr int IDC_DIST_SECOND_LABEL = 121;
inline constexpr int IDC_DIST_THIRD_LABEL = 122;

// "Define a Discrete Distribution" (also a PLC level's): the level's alternative and measure,
// the number of levels and ten rows of probability and level.
inline constexpr int IDC_DISCRETE_ALTERNATIVE = 137;
inline constexpr int IDC_DISCRETE_MEASURE = 138;
inline constexpr int IDC_DISCRETE_COUNT = 150;
inline constexpr int IDC_DISCRETE_PROBS[10] = {111, 113, 115, 117, 119, 121, 123, 125, 127, 129};
inline constexpr int IDC_DISCRETE_LEVELS[10] = {112, 114, 116, 118, 120, 122, 124, 126, 128, 130};

// "Monte Carlo Simulation Parameters".
inline constexpr int IDC_SIM_TRIALS_LABEL = 120;
inline constexpr int IDC_SIM_TRIALS = 110;
inline constexpr int IDC_SIM_SEED_LABEL = 121;
inline constexpr int IDC_SIM_SEED = 111;

// What "Simulation Results Graph" and "Uncertainty Summary" share: the member evaluated, and
// utilities or (a measure only) its levels.
inline constexpr int IDC_UNC_MEMBERS = 111;
inline constexpr int IDC_UNC_UTILITIES = 112;
inline constexpr int IDC_UNC_LEVELS = 113;

// "Simulation Results Graph": the alternative and how its results show.
inline constexpr int IDC_SIM_GRAPH_ALTERNATIVES = 110;
inline constexpr int IDC_SIM_GRAPH_CUMULATIVE = 105;
inline constexpr int IDC_SIM_GRAPH_HISTOGRAM = 107;
inline constexpr int IDC_SIM_GRAPH_BARS = 106;

// "Analysis Summary": the title, the comments and the four lists with their labels, which
// give their counts.
inline constexpr int IDC_SUMMARY_TITLE = 1001;
inline constexpr int IDC_SUMMARY_COMMENTS = 1002;
inline constexpr int IDC_SUMMARY_ALTERNATIVES_LABEL = 1003;
inline constexpr int IDC_SUMMARY_ALTERNATIVES = 1004;
inline constexpr int IDC_SUMMARY_MEASURES_LABEL = 1010;
inline constexpr int IDC_SUMMARY_MEASURES = 1011;
inline constexpr int IDC_SUMMARY_GOALS_LABEL = 1008;
inline constexpr int IDC_SUMMARY_GOALS = 1009;
inline constexpr int IDC_SUMMARY_PREFSETS_LABEL = 1006;
inline constexpr int IDC_SUMMARY_PREFSETS = 1007;
