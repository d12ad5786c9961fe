// Control ids of File Export and the File Import wizard, which their templates
// (app/io/IoTemplates.cpp) and the dialogs in app/io share. The pages reuse numbers for controls
// of other meanings, so each control is named by its dialog.
#pragma once

// "Export Options": what is exported, and the file format. The kind buttons lie in
// IDC_EXPORT_UTILITIES to IDC_EXPORT_PORTFOLIO.
inline constexpr int IDC_EXPORT_LEVELS = 1110;
inline constexpr int IDC_EXPORT_UTILITIES = 1104;
inline constexpr int IDC_EXPORT_WORKING_UTILITY = 1109;
inline constexpr int IDC_EXPORT_STRUCTURE = 1111;
inline constexpr int IDC_EXPORT_WEIGHTS = 1106;
inline constexpr int IDC_EXPORT_PROBABILITIES = 1107;
inline constexpr int IDC_EXPORT_UTILITY_FUNCTIONS = 1105;
inline constexpr int IDC_EXPORT_GROUP = 1112;
inline constexpr int IDC_EXPORT_PORTFOLIO = 1113;
inline constexpr int IDC_EXPORT_FORMATS = 1108;

// "Import Options": the import mode, its description and the file format. The mode buttons
// but the first lie in IDC_IMPORT_UPDATE to IDC_IMPORT_UTILITY_FUNCTIONS.
inline constexpr int IDC_IMPORT_NEW_ANALYSIS = 1110;
inline constexpr int IDC_IMPORT_NEW_STRUCTURE = 1106;
inline constexpr int IDC_IMPORT_ADD_ALTERNATIVES = 1104;
inline constexpr int IDC_IMPORT_UPDATE = 1103;
inline constexpr int IDC_IMPORT_UPDATE_AND_APPEND = 1105;
inline constexpr int IDC_IMPORT_TABLE_STRUCTURE = 1111;
inline constexpr int IDC_IMPORT_WEIGHTS = 1107;
inline constexpr int IDC_IMPORT_PROBABILITIES = 1109;
inline constexpr int IDC_IMPORT_UTILITY_FUNCTIONS = 1112;
inline constexpr int IDC_IMPORT_DESCRIPTION = 1076;
inline constexpr int IDC_IMPORT_FORMATS = 1108;

// "Import Data File".
inline constexpr int IDC_IMPORT_FILE_NAME = 1109;
inline constexpr int IDC_IMPORT_BROWSE = 117;

// "Select Measures to Update".
inline constexpr int IDC_IMPORT_PAIR_MEASURES = 1011;
inline constexpr int IDC_IMPORT_PAIR_FIELDS = 1012;
inline constexpr int IDC_IMPORT_PAIR_RESET = 104;

// "Update and Append Options".
inline constexpr int IDC_UPDATE_SELECT_EACH = 1111;
inline constexpr int IDC_UPDATE_SELECT_NO_MATCH = 1112;
inline constexpr int IDC_APPEND_MATCHING = 1115;
inline constexpr int IDC_APPEND_APPLY_CUTOFFS = 1114;
inline constexpr int IDC_APPEND_LIMIT = 1116;

// "Import Results".
inline constexpr int IDC_IMPORT_RESULTS_TEXT = 5018;
