// Control ids of the ranking and sensitivity windows' options dialogs, which their templates
// (app/resources/RankingDialogs.cpp) and the dialogs in app/results share.
#pragma once

// "Ranking Selection": the member to rank on, and in sensitivity mode the member whose weight
// varies and its percent weight in place of the two spreads.
inline constexpr int IDC_RANK_MEMBER_LABEL = 1087; // "Rank On:", or "Sensitivity on:"
inline constexpr int IDC_RANK_MEMBERS = 101;
inline constexpr int IDC_RANK_UNCERTAINTIES = 102;
inline constexpr int IDC_RANK_GROUP_RANGE = 103;
inline constexpr int IDC_RANK_PERCENT_LABEL = 1088;
inline constexpr int IDC_RANK_PERCENT = 1086;

// "Ranking Results Graph Options": the stacked-bar ranking's and the ranking details' settings.
inline constexpr int IDC_STACK_MEMBERS = 119;
inline constexpr int IDC_STACK_UNCERTAINTIES = 102;
inline constexpr int IDC_STACK_GROUP_RANGE = 103;
inline constexpr int IDC_STACK_STACKED = 105;
inline constexpr int IDC_STACK_SEGMENTS = 114; // how many segments a bar shows
inline constexpr int IDC_STACK_SEGMENTS_BY_WEIGHT = 113;
inline constexpr int IDC_STACK_SEGMENTS_BY_NAME = 111;
inline constexpr int IDC_STACK_SEGMENTS_BY_ID = 112;
inline constexpr int IDC_STACK_LEGEND_BY_ROWS = 118;
inline constexpr int IDC_STACK_LEGEND_BY_COLUMNS = 120;
inline constexpr int IDC_STACK_SHOW_MEMBERS = 110;
inline constexpr int IDC_STACK_SHOW_MEASURES = 104;
inline constexpr int IDC_STACK_FLAGS = 106;
inline constexpr int IDC_STACK_DETAILS = 107; // the ranking details spreadsheet instead
inline constexpr int IDC_STACK_ALTS_BY_RANK = 115;
inline constexpr int IDC_STACK_ALTS_BY_NAME = 116;
inline constexpr int IDC_STACK_ALTS_BY_ID = 117;

// "Sensitivity Graph Options".
inline constexpr int IDC_SENS_GRAPH_MEMBERS = 119;
inline constexpr int IDC_SENS_GRAPH_LINES = 114;
inline constexpr int IDC_SENS_GRAPH_BY_LOCAL_RANK = 113;
inline constexpr int IDC_SENS_GRAPH_BY_OVERALL_RANK = 111;
inline constexpr int IDC_SENS_GRAPH_BY_NAME = 112;

// The ranking results graph's options ("Stacked Bar Graph Options" as the template has it).
inline constexpr int IDC_RES_GRAPH_GOALS = 119;
inline constexpr int IDC_RES_GRAPH_COUNT_LABEL = 1089;
inline constexpr int IDC_RES_GRAPH_COUNT = 114;
inline constexpr int IDC_RES_GRAPH_BY_WEIGHT = 113;
inline constexpr int IDC_RES_GRAPH_BY_NAME = 111;
inline constexpr int IDC_RES_GRAPH_BY_ID = 112;
inline constexpr int IDC_RES_GRAPH_MEMBERS = 110;
inline constexpr int IDC_RES_GRAPH_MEASURES = 104;
