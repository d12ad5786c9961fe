// What the boxes of the goals hierarchy show under each name: the choices of the hierarchy
// dialog and the Describe commands, whose ids the analysis file stores as the analysis' choice.
#pragma once

inline constexpr int IDC_DESCRIBE_OVERALL_WEIGHT = 528;
inline constexpr int IDC_DESCRIBE_LOCAL_WEIGHT = 529;
inline constexpr int IDC_DESCRIBE_KIND = 530; // the word for a goal, a measure or a category
inline constexpr int IDC_DESCRIBE_UNITS = 531;
inline constexpr int IDC_DESCRIBE_NOTHING = 532;
inline constexpr int IDC_DESCRIBE_ID = 533;
