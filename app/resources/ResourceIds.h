// Resource and command ids of the application: menus, toolbar, dialogs, strings and commands.
#pragma once

#include "model/core/sortkeys.h"

// Resources.
inline constexpr int IDR_MAINFRAME = 101;    // menu, accelerators, toolbar and title
inline constexpr int IDR_VIEW_CONTEXT = 103; // the graphic views' context menu
// The view id of every graphic view without a window kind of its own: its colours are the
// "Defaults" entry of the colour table.
inline constexpr int IDR_DEFAULT_VIEW = 103;
inline constexpr int IDR_TRADEOFF_CONTEXT = 192; // the tradeoff assessment window's
inline constexpr int IDB_SPLASH = 112;           // the start-up picture
inline constexpr int IDD_FACILITATOR = 195;      // the facilitator pane's background
inline constexpr int IDD_ABOUTBOX = 300;
inline constexpr int IDD_SUFASSESS = 336; // the "Assess SUFs" pane
inline constexpr int IDD_MUFGOAL = 330;   // the weights pane's tabs
inline constexpr int IDD_MUFWEIGHTS = 331;
inline constexpr int IDD_MUFIACT = 332;
inline constexpr int IDD_AHP_PAIR = 333;       // "Define Relative Importance"
inline constexpr int IDD_TRADEOFF_PAIRS = 340; // "Assess Tradeoffs"
inline constexpr int IDD_TRADEOFF_RANGE = 342; // a tradeoff's range or its direct entry
inline constexpr int IDB_TREE_IMAGES = 1;      // the status images of the goal trees
inline constexpr int IDB_UPARROWU = 150; // the rank window's arrow buttons, raised and pressed
inline constexpr int IDB_UPARROWD = 151;
inline constexpr int IDB_DOWNARROWU = 152;
inline constexpr int IDB_DOWNARROWD = 153;
inline constexpr int IDC_STATIC = -1;

// Document templates: the program's window kinds, each named after the view it makes.
inline constexpr int IDR_DATA_MATRIX = 108;                   // QZSpread
inline constexpr int IDR_RANKING_RESULTS_MATRIX = 102;        // ResMatrix
inline constexpr int IDR_PORTFOLIO_DETAILS = 232;             // PortfolioDetails
inline constexpr int IDR_RANKING_DETAILS = 235;               // RankingDetails
inline constexpr int IDR_ORDER_OF_BUY = 234;                  // OrderOfBuy
inline constexpr int IDR_PORTFOLIO_MODEL = 233;               // PortfolioModel
inline constexpr int IDR_DYNAMIC_SENSITIVITY = 121;           // DynamicSensBottom
inline constexpr int IDR_BRAINSTORMING = 174;                 // TreeWnd
inline constexpr int IDR_PREFERENCE_SET_SUMMARY = 159;        // PrefSetMatrix
inline constexpr int IDR_COMMENTS_SUMMARY = 137;              // CommentsSummary
inline constexpr int IDR_QUESTIONNAIRE = 164;                 // QuestionnaireWin
inline constexpr int IDR_EVALUATION_FORM = 173;               // EvaluationForm
inline constexpr int IDR_ASSESSMENT_SUMMARY = 140;            // AssessmentSummary
inline constexpr int IDR_GOALS_HIERARCHY = 117;               // CQZGoalWin
inline constexpr int IDR_RANKING_RESULTS = 105;               // CQZRankWin
inline constexpr int IDR_ALTERNATIVE_GRAPH = 150;             // GraphAltWin
inline constexpr int IDR_COMPARE_ALTERNATIVES_GRAPH = 151;    // CompAltWin
inline constexpr int IDR_COMPARE_ALTERNATIVES_TABLE = 152;    // CompAltTbl
inline constexpr int IDR_ALTERNATIVE_UNCERTAINTY_GRAPH = 157; // AltUncWin
inline constexpr int IDR_WEIGHT_GRAPH = 158;                  // WeightGr
inline constexpr int IDR_SENSITIVITY_TABLE = 113;             // CQZSensWin
inline constexpr int IDR_STACKED_BAR_RANKING = 114;           // CQZStackWin
inline constexpr int IDR_RANKING_RESULTS_GRAPH = 149;         // ResGraphWin
inline constexpr int IDR_MEASURE_EQUIVALENTS_RANKING = 115;   // CQZMeasEquiv
inline constexpr int IDR_CUTOFF_SUMMARY = 153;                // CutoffWin
inline constexpr int IDR_PORTFOLIO = 230;                     // PortfolioWin
inline constexpr int IDR_MUF_FORMULAS = 154;                  // MUFFormulaWin
inline constexpr int IDR_SUF_FORMULAS = 155;                  // SUFFormulaWin
inline constexpr int IDR_PERCENTAGE_WEIGHTS = 156;            // PctWeightsWin
inline constexpr int IDR_SENSITIVITY_GRAPH = 116;             // QZSensGr
inline constexpr int IDR_SCATTER_DIAGRAM = 106;               // QZScatter
inline constexpr int IDR_EFFICIENT_FRONTIER = 231;            // FrontierWin
inline constexpr int IDR_AHP_ASSESSMENT = 118;                // AHPSpread
inline constexpr int IDR_DIRECT_WEIGHT_ENTRY = 119;           // DirectAssWin
inline constexpr int IDR_SMART_ASSESSMENT = 120;              // QZSmart
inline constexpr int IDR_SMARTER_ASSESSMENT = 160;            // SmarterAss
inline constexpr int IDR_SUF_ASSESSMENT = 175;                // SUFAssess
inline constexpr int IDR_BALANCE_BEAM_ASSESSMENT = 203;       // BBAssess
inline constexpr int IDR_ALTERNATIVE_VARIANTS = 200;          // VariantWin
inline constexpr int IDR_DIRECT_SUF_ASSESSMENT = 161;         // DirectSUFAssess
inline constexpr int IDR_INTERACTION_ASSESSMENT = 166;        // ProbIactAss
inline constexpr int IDR_INTERACTION_TRADEOFF = 170;          // TradeIAss
inline constexpr int IDR_INTERACTION_TRADEOFF_REVIEW = 171;   // TradeIReview
inline constexpr int IDR_CATEGORY_MULTIPLIERS = 125;          // AssCatMult
inline constexpr int IDR_COMMON_UNITS = 107;                  // SUFWin
inline constexpr int IDR_TRADEOFF_SUMMARY_GRAPH = 131;        // BubbleDiagram
inline constexpr int IDR_CONSISTENCY_ASSESSMENT = 167;        // ConsistAss
inline constexpr int IDR_CONSISTENCY_REVIEW = 168;            // ConsistReview
inline constexpr int IDR_CONSISTENCY_CHECK = 169;             // ConsistWin
inline constexpr int IDR_TRADEOFF_START = 132;                // TradeBegin
inline constexpr int IDR_TRADEOFF_ASSESSMENT = 135;           // TradeAssess
inline constexpr int IDR_TRADEOFF_REVIEW = 133;               // TradeReview
inline constexpr int IDR_TRADEOFF = 134;                      // TradeView
inline constexpr int IDR_TRADEOFFS_BY_ONE_MEASURE = 138;      // TrdByOne
inline constexpr int IDR_PAIRS_OF_MEASURES_GRAPH = 111;       // GraphPair
inline constexpr int IDR_UNCERTAINTY_SUMMARY = 148;           // CUncSumWin
inline constexpr int IDR_GROUP_QUESTION = 172;                // QWin
inline constexpr int IDR_DYNAMIC_SENSITIVITY_WEIGHTS = 122;   // DynamicSensTop

// The sort dialogs' choices are the model's sort keys and orders (model/core/sortkeys.h); the
// two-key dialogs head their two halves with the names of what each sorts.
inline constexpr int IDC_SORT_UPPER_HEADING = 130;
inline constexpr int IDC_SORT_LOWER_HEADING = 131;
// The frames around the two-key dialog's keys and orders: its rows' half, then its columns'.
inline constexpr int IDC_SORT_ROWS_KEYS_FRAME = 101;
inline constexpr int IDC_SORT_ROWS_ORDER_FRAME = 102;
inline constexpr int IDC_SORT_COLUMNS_KEYS_FRAME = 110;
inline constexpr int IDC_SORT_COLUMNS_ORDER_FRAME = 100;

// A window's sort kind: which sort dialog its Sort command opens, and which of the analysis's
// stored sort choices a stored choice goes to.
inline constexpr int SORT_KIND_NONE = 0;             // the Sort command does nothing
inline constexpr int SORT_KIND_ONE_KEY = 1;          // one key, stored nowhere
inline constexpr int SORT_KIND_ROWS_AND_COLUMNS = 2; // both keys, in the two-key dialog
inline constexpr int SORT_KIND_MEASURES = -1;        // one key, stored as the measures' choice
inline constexpr int SORT_KIND_ALTERNATIVES = -2;    // one key, stored as the alternatives'
inline constexpr int SORT_KIND_MEMBERS = -5;         // one key of a goal's members, stored nowhere

// Strings.
inline constexpr int IDS_ASSESS_WEIGHTS = 135;
inline constexpr int IDS_ASSESS_SUFS = 136;
inline constexpr int IDS_FACILITATOR = 61448;

// Pane ids of the main frame.
inline constexpr int ID_PANE_FACILITATOR = 1001;
inline constexpr int ID_PANE_SUFS = 1002;
inline constexpr int ID_PANE_WEIGHTS = 1003;

// Timers of the main frame.
inline constexpr int ID_TIMER_GROUP = 100;
inline constexpr int ID_TIMER_GROUP_COMMENTS = 101;
inline constexpr int ID_TIMER_AUTOSAVE = 200;

// Commands of the program (the framework's own ids are in platform/core/WinConst.h).
inline constexpr int ID_FILE_IMPORT = 15;
inline constexpr int ID_FILE_EXPORT = 16;
inline constexpr int ID_EDIT_TEXT = 25;
inline constexpr int ID_ADD_LABEL = 26;
inline constexpr int ID_EDIT_INSERT = 27;
inline constexpr int ID_EDIT_DELETE = 28;
inline constexpr int ID_TEXT_FONT = 29;
inline constexpr int ID_SORT = 33;
inline constexpr int ID_REVIEW_COMMON_UNITS = 34;
inline constexpr int ID_SINGLE_TRADEOFFS = 35;
inline constexpr int ID_TRADEOFF_SUMMARY = 36;
inline constexpr int ID_COMPUTE_UTILITIES = 37;
inline constexpr int ID_CHANGE_UNITS = 38;
inline constexpr int ID_SENSITIVITY_GRAPH = 44;
inline constexpr int ID_GRAPH_PAIRS = 45;
inline constexpr int ID_SENSITIVITY_TABLE = 47;
inline constexpr int ID_SCATTER = 48;
inline constexpr int ID_COMMENTS_SUMMARY = 50;
inline constexpr int ID_RESULTS_MATRIX = 59;
inline constexpr int ID_VIEW_MATRIX = 61;
inline constexpr int ID_VIEW_HIERARCHY = 62;
inline constexpr int ID_VIEW_SUMMARY = 63;
inline constexpr int ID_CATEGORY_MULTIPLIERS = 73;
inline constexpr int ID_ASSESS_WEIGHTS = 74;
inline constexpr int ID_CONSISTENCY_CHECKS = 75;
inline constexpr int ID_EDIT_ADD = 201;
inline constexpr int ID_EDIT_MODIFY = 202;
inline constexpr int ID_AHP_CANCEL = 204;
inline constexpr int ID_AHP_HIDE_WEIGHTS = 205;
inline constexpr int ID_AHP_HIDE_STATISTICS = 206;
inline constexpr int ID_AHP_CR_ONLY = 207;
inline constexpr int ID_TRADEOFF_DIRECT = 209;
inline constexpr int ID_SAVE_WEIGHTS = 210;
inline constexpr int ID_TRADEOFFS_BY_ONE = 211;
inline constexpr int ID_RESTORE_WEIGHTS = 212;
inline constexpr int ID_UNCERTAINTY_SUMMARY = 213;
inline constexpr int ID_RANKING_GRAPH = 216;
inline constexpr int ID_GRAPH_ALTERNATIVE = 222;
inline constexpr int ID_ASSESSMENT_SUMMARY = 271;
inline constexpr int ID_TRADEOFF_EQUAL = 273;
inline constexpr int ID_TRADEOFF_REVISE_RANGE = 274;
inline constexpr int ID_TRADEOFF_FREE_FLOAT = 275;
inline constexpr int ID_TRADEOFF_USE_ALTERNATIVES = 276;
inline constexpr int ID_TRADEOFF_CANCEL = 281;
inline constexpr int ID_UPDATE_TOOLBAR = 283; // posted by assessment windows
inline constexpr int ID_AHP_ESTIMATE = 289;
inline constexpr int ID_GRAPH_WEIGHTS = 291;
inline constexpr int ID_PERCENTAGE_WEIGHTS = 371;
inline constexpr int ID_SUF_FORMULAS = 373;
inline constexpr int ID_ASSESS_SUFS = 509;
inline constexpr int ID_DELETE_ALL_ALTERNATIVES = 510;
inline constexpr int ID_RANDOM_ALTERNATIVES = 511;
inline constexpr int ID_AHP_OUTLIERS = 9070;
inline constexpr int ID_ZOOM_IN = 32771;
inline constexpr int ID_ZOOM_OUT = 32772;
inline constexpr int ID_ZOOM = 32773;
inline constexpr int ID_AHP_DONE = 32781;
inline constexpr int ID_END_GROUP = 32782;
inline constexpr int ID_EXPAND = 32783;
inline constexpr int ID_SELECT_PREFSETS = 32797;
inline constexpr int ID_BEGIN_GROUP = 32800;
inline constexpr int ID_SAVE_AS_GRAPHIC = 32801;
inline constexpr int ID_RANK_ALTERNATIVES = 32805;
inline constexpr int ID_MEASURE_EQUIVALENTS = 32806;
inline constexpr int ID_SHOW_CATEGORIES = 32810; // the matrix's heading menus
inline constexpr int ID_PROBABILITY_COMMENTS = 32811;
inline constexpr int ID_DATA_ENTRY_STATUS = 32812;
inline constexpr int ID_HORIZONTAL_DISPLAY = 32814;
inline constexpr int ID_VERTICAL_DISPLAY = 32815;
inline constexpr int ID_SHOW_SHADOWS = 32816;
inline constexpr int ID_ASSESSMENT_STATUS = 32821;
inline constexpr int ID_DESCRIBE_TYPE = 32822;
inline constexpr int ID_DESCRIBE_ID = 32823;
inline constexpr int ID_DESCRIBE_GLOBAL_WEIGHT = 32824;
inline constexpr int ID_DESCRIBE_LOCAL_WEIGHT = 32825;
inline constexpr int ID_DESCRIBE_UNITS = 32826;
inline constexpr int ID_DESCRIBE_NOTHING = 32827;
inline constexpr int ID_MUF_FORMULAS = 32830;
inline constexpr int ID_COMPARE_ALTERNATIVES = 32834;
inline constexpr int ID_CUTOFF_SUMMARY = 32836;
inline constexpr int ID_ALTERNATIVE_UNCERTAINTY = 32837;
inline constexpr int ID_PREFSET_SUMMARY = 32838;
inline constexpr int ID_GROUP_SUMMARY = 32839;
inline constexpr int ID_ADD_GOAL = 32840;
inline constexpr int ID_ADD_MEASURE = 32841;
inline constexpr int ID_ADD_CATEGORY = 32842;
inline constexpr int ID_ADD_ALTERNATIVE = 32846;
inline constexpr int ID_NEW_ITEM = 32847;
inline constexpr int ID_PROPERTIES = 32851;
inline constexpr int ID_WINDOW_TILE = 32863;
inline constexpr int ID_WINDOW_CLOSE_ALL = 32864;
inline constexpr int ID_QUESTIONNAIRE = 32867;
inline constexpr int ID_NAME_PREFERENCES = 32869;
inline constexpr int ID_UTILITY_PREFERENCES = 32870;
inline constexpr int ID_SIMULATION_PREFERENCES = 32871;
inline constexpr int ID_SUF_RESET_RANGE = 32872;
inline constexpr int ID_SUF_SPLIT_RANGE = 32873;
inline constexpr int ID_SUF_DELETE_SPLIT = 32874;
inline constexpr int ID_ASSESS_UTILITY = 32875;
inline constexpr int ID_ASSESS_VALUE = 32876;
inline constexpr int ID_SUF_CANCEL = 32877;
inline constexpr int ID_SUF_DONE = 32878;
inline constexpr int ID_GROUP_INPUT_METHOD = 32879;
inline constexpr int ID_ASSIGN_DEVICES = 32881;
inline constexpr int ID_DYNAMIC_SENSITIVITY = 32883;
inline constexpr int ID_SAVE_AS_SPREADSHEET = 32882;
inline constexpr int ID_SAVE_AS_TEXT = 32885;
inline constexpr int ID_EVALUATION_FORM = 32889;
inline constexpr int ID_COLOR_PREFERENCES = 32893;
inline constexpr int ID_SAVE_PREFERENCES = 32897;
inline constexpr int ID_LOAD_PREFERENCES = 32898;
inline constexpr int ID_RESULTS_FRONTIER = 32903;
inline constexpr int ID_BRAINSTORMING = 32905;
inline constexpr int ID_PROMOTE = 32906;
inline constexpr int ID_FACILITATOR = 32909;
inline constexpr int ID_BACKUP_PREFERENCES = 32916;
inline constexpr int ID_PEN_COLOR = 32918;
inline constexpr int ID_BRUSH_COLOR = 32919;
inline constexpr int ID_LOCAL_WEIGHTS = 32920;
inline constexpr int ID_PORTFOLIO_WINDOW = 32922;
inline constexpr int ID_SELECT_SCENARIOS = 32923;
inline constexpr int ID_DEFINE_GROUPS = 32924;
inline constexpr int ID_EFFICIENT_FRONTIER = 32925;
inline constexpr int ID_DEFINE_VARIANTS = 32928;
inline constexpr int ID_UPDATE_WINDOW = 32931;
inline constexpr int ID_ADD_IDEAL_ALTERNATIVE = 32945;
inline constexpr int ID_SPREADSHEET_FONT = 32949;
inline constexpr int ID_CLOSE_ALL_CHILDREN = 24365; // internal: close every child window
inline constexpr int ID_RANKING_RESULTS = 32784;    // no menu item: "Open a ranking results window"

// Commands the windows post to the main frame, and the main frame to a new window.
inline constexpr int ID_INTERACTION_GIVEN_UP = 175;
inline constexpr int ID_CONSISTENCY_START = 177;
inline constexpr int ID_VIEW_BEGIN = 244; // posted to a new assessment window
inline constexpr int ID_GROUP_QUESTION = 287;
inline constexpr int ID_PORTFOLIO_DETAILS = 290;
inline constexpr int ID_STORE_TRADEOFF = 571;
inline constexpr int ID_TRADEOFF_STARTED = 572;
inline constexpr int ID_TRADEOFF_ASSESSED = 574;
inline constexpr int ID_CONSISTENCY_ADJUST = 577;
inline constexpr int ID_CONSISTENCY_REVISE = 578;
inline constexpr int ID_CONSISTENCY_ASSESS = 579;
inline constexpr int ID_INTERACTION_ASSESSED = 580;

// The tradeoff windows' buttons; an answer's button id is also the assessment state or the user's
// choice the window leaves for the main frame.
inline constexpr int ID_TRADEOFF_KEEP = 108;
inline constexpr int ID_TRADEOFF_DELETE = 109;
inline constexpr int ID_TRADEOFF_REDO = 279;
inline constexpr int ID_TRADEOFF_REFRESH = 576;
inline constexpr int ID_TRADEOFF_CHOOSE_A = 1001; // the start window's method buttons
inline constexpr int ID_TRADEOFF_CHOOSE_B = 1002;
inline constexpr int ID_TRADEOFF_CHOOSE_EQUAL = 575;
inline constexpr int ID_TRADEOFF_CHOOSE_REVISE = 1005;
inline constexpr int ID_TRADEOFF_NEXT_WINDOW = 573; // the state the start window leaves

// Dialogs of the preference sets and the option dialogs.
inline constexpr int IDD_SELECT_PREFSETS = 337;
inline constexpr int IDD_PREFSET_MATRIX = 346;
inline constexpr int IDD_PREF_STRUCTURE = 328; // the pages of "Preference Set Properties"
inline constexpr int IDD_PREF_NAME = 329;
inline constexpr int IDD_PREF_STATUS = 369;
inline constexpr int IDD_PREF_GROUP = 370;
inline constexpr int IDD_NAME_OPTIONS = 348;
inline constexpr int IDD_UTILITY_OPTIONS = 349;
inline constexpr int IDD_SIMULATION_OPTIONS = 350; // "Monte Carlo Simulation Parameters"
inline constexpr int IDD_VIEW_COLORS = 364;
inline constexpr int IDD_BACKUP_OPTIONS = 373;

// The data matrix: its heading menus and its options dialog.
inline constexpr int IDR_CATEGORY_MENU = 196;
inline constexpr int IDR_MEASURE_MENU = 198;
inline constexpr int IDR_ALTERNATIVE_MENU = 199;
inline constexpr int IDD_MATRIX_OPTIONS = 308;
inline constexpr int IDC_MATRIX_GOALS = 127; // the goal whose measures are the columns
inline constexpr int IDC_MATRIX_SHOW_CATEGORIES = 128;

// Selection and input dialogs.
inline constexpr int IDD_GETNAME = 305;   // pick one object or text
inline constexpr int IDD_GET2 = 341;      // "Select Two Measures"
inline constexpr int IDD_GETMANY = 351;   // pick several objects
inline constexpr int IDD_INPUT = 366;     // one line of text
inline constexpr int IDD_SORT_BOTH = 309; // "Matrix Sort Options"
inline constexpr int IDD_SORT = 310;      // "Select a Sort Method"
inline constexpr int IDC_PICK_LIST = 1011;
inline constexpr int IDC_PICK_LIST2 = 1012;
inline constexpr int IDC_INPUT_EDIT = 4090;
inline constexpr int IDC_INPUT_PROMPT = 4091;

// The hierarchy windows' dialogs: their options and the choice of what kind of object to add,
// delete, modify or insert.
inline constexpr int IDD_HIERARCHY_OPTIONS = 321;
inline constexpr int IDD_OBJECT_CHOOSER = 334;
inline constexpr int IDD_INSERT_CHOOSER = 347;

// The group assessment's set-up: the input method, the respondents' devices and a named group's
// respondents.
inline constexpr int IDD_GROUP_INPUT_METHOD = 360;
inline constexpr int IDD_ASSIGN_DEVICES = 362;
inline constexpr int IDD_GROUP_NAMES = 358;

// File Export and the File Import wizard.
inline constexpr int IDD_EXPORT_OPTIONS = 313;
inline constexpr int IDD_IMPORT_OPTIONS = 315;
inline constexpr int IDD_IMPORT_FILE = 200;
inline constexpr int IDD_IMPORT_PAIRING = 311;
inline constexpr int IDD_IMPORT_UPDATE_OPTIONS = 201;
inline constexpr int IDD_IMPORT_RESULTS = 395;

// Property dialogs and their pages.
inline constexpr int IDD_PROBABILISTIC_LEVEL = 316;
inline constexpr int IDD_NORMAL_DISTRIBUTION = 317;
inline constexpr int IDD_THREE_POINT_DISTRIBUTION = 318;
inline constexpr int IDD_DISCRETE_DISTRIBUTION = 319;
inline constexpr int IDD_LABEL_PROBABILITIES = 320;
inline constexpr int IDD_ALTERNATIVE = 323;
inline constexpr int IDD_GOAL_POSITION = 324;
inline constexpr int IDD_GOAL_NAME = 325;
inline constexpr int IDD_MEASURE_NAME = 326;
inline constexpr int IDD_CHANGE_UNITS = 335;
inline constexpr int IDD_CATEGORY = 363;
inline constexpr int IDD_MEASURE_SCALE = 367;
inline constexpr int IDD_MEASURE_LABELS = 368;

// The options dialogs of the results windows, and the analysis summary.
inline constexpr int IDD_RANKING_SELECTION = 303;
inline constexpr int IDD_STACKED_RANKING_OPTIONS = 304; // "Ranking Results Graph Options"
inline constexpr int IDD_SENSITIVITY_GRAPH_OPTIONS = 306;
inline constexpr int IDD_SCATTER_OPTIONS = 307;
inline constexpr int IDD_ANALYSIS_SUMMARY = 327;
inline constexpr int IDD_COMPUTE_UTILITIES = 338;
inline constexpr int IDD_TRADEOFF_SUMMARY_OPTIONS = 339;
inline constexpr int IDD_PAIR_GRAPH_OPTIONS = 343;
inline constexpr int IDD_COMPARE_ALTERNATIVES_OPTIONS = 344;
inline constexpr int IDD_SIMULATION_GRAPH_OPTIONS = 345;
inline constexpr int IDD_UNCERTAINTY_SUMMARY_OPTIONS = 352;
inline constexpr int IDD_ALTERNATIVE_GRAPH_OPTIONS = 359;
inline constexpr int IDD_RANKING_GRAPH_OPTIONS = 393;
inline constexpr int IDD_WEIGHT_GRAPH_OPTIONS = 394;

// The portfolio's dialogs: scenario pages, constraint pages and the solver.
inline constexpr int IDD_SCENARIO_NAME = 377;
inline constexpr int IDD_SCENARIO_BUDGET = 378;
inline constexpr int IDD_SCENARIO_BENEFIT = 379;
inline constexpr int IDD_SCENARIO_CONSTRAINTS = 380;
inline constexpr int IDD_SELECT_SCENARIOS = 381;
inline constexpr int IDD_FRONTIER = 382;
inline constexpr int IDD_ALTERNATIVE_CONSTRAINT = 383;
inline constexpr int IDD_GROUP_CONSTRAINT = 384;
inline constexpr int IDD_IF_THEN_CONSTRAINT = 385;
inline constexpr int IDD_RESOURCE_CONSTRAINT = 386;
inline constexpr int IDD_ALLOCATION_CONSTRAINT = 387;
inline constexpr int IDD_ALTERNATIVE_GROUPS = 388;
inline constexpr int IDD_SOLVER_PROGRESS = 390;
inline constexpr int IDD_PORTFOLIO_SORT = 391;
inline constexpr int IDD_ALTERNATIVE_VARIANTS = 392;
