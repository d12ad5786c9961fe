// The sort keys and orders of the analysis' lists. They are the ids of the sort dialogs' choices,
// which the windows keep and the analysis stores as they are, so the numbers are part of the
// file format: the first group sorts a window's only list or a matrix's columns, the second its
// rows.
#pragma once

inline constexpr int IDC_SORT_NAME = 111;
inline constexpr int IDC_SORT_ID = 112;
inline constexpr int IDC_SORT_VALUE = 113;   // weight, utility or rank
inline constexpr int IDC_SORT_NOMINAL = 114; // the list's own order
inline constexpr int IDC_SORT_BENEFIT_COST = 115;
inline constexpr int IDC_SORT_ASCENDING = 116;
inline constexpr int IDC_SORT_DESCENDING = 117;
inline constexpr int IDC_SORT_ROWS_NAME = 120;
inline constexpr int IDC_SORT_ROWS_ID = 121;
inline constexpr int IDC_SORT_ROWS_VALUE = 122;
inline constexpr int IDC_SORT_ROWS_NOMINAL = 123;
inline constexpr int IDC_SORT_ROWS_BENEFIT_COST = 124;
inline constexpr int IDC_SORT_ROWS_ASCENDING = 125;
inline constexpr int IDC_SORT_ROWS_DESCENDING = 126;
