// How the lists and windows refer to objects: the choices of the name options dialog, whose ids
// the analysis file and the preferences file store as the analysis' name display.
#pragma once

inline constexpr int IDC_NAMES_BY_NAME = 112;
inline constexpr int IDC_NAMES_BY_ID = 113;
inline constexpr int IDC_NAMES_BY_ID_AND_NAME = 114;
