// The string table: the program's title, the document strings of the window templates, the
// pane captions and the commands' prompts.
#include "app/resources/AppResources.h"

#include "app/resources/ResourceIds.h"
#include "platform/core/WinConst.h"

namespace app {

namespace string_table {

// Seven fields split by newlines, in the order of an MFC document template string: window title,
// document name, name for File New, filter text, filter extension, registered type id and
// registered type name. The leading newline leaves the title blank, so the document name is
// Untitled and the File New name Analysis. Fields are found by position, so an unused one must
// keep its newline: dropping the first would turn Untitled into the window title and shift the
// rest.
constexpr char16_t kAnalysisDocString[] =
    u"\nUntitled\nAnalysis\nCorvane Files (*.qzn)\n.qzn\nQzn\nQzn Analysis";
// Ends in the same four fields as kAnalysisDocString, but the document name is Qzn and the File
// New name is Untitled. The filter text and the extension are written out in both strings, so a
// change of extension has to be made in each of them, once inside the filter text and once in the
// field after it.
constexpr char16_t kWindowDocString[] =
    u"\nQzn\nUntitled\nCorvane Files (*.qzn)\n.qzn\nQzn\nQzn Analysis";

// Templates whose windows carry the common document string. Templates 166, 167, 174, 200,
// 230, 232, 233, 234 and 235 have none.
constexpr int kWindowTemplates[] = {121, 159, 137, 164, 173, 140, 117, 105, 150, 151, 152,
                                    157, 158, 113, 114, 149, 115, 153, 154, 155, 156, 116,
                                    106, 118, 119, 120, 160, 175, 161, 170, 171, 107, 131,
                                    168, 169, 132, 133, 134, 138, 111, 148, 172, 122};

// One command id with its text. The pointer refers to a string literal, which lives as long as the
// program, so nothing has to own or free it and the table can be constexpr.
struct Prompt {
    int id;
    const char16_t* text;
};

// "prompt\ntooltip" for the toolbar's commands; the prompt alone for the others. The status bar
// shows a command's prompt while its menu item or button is highlighted.
constexpr Prompt kPrompts[] = {
    // File
    {ID_FILE_NEW, u"Start a new analysis\nNew"},
    {ID_FILE_OPEN, u"Open an analysis file\nOpen"},
    {ID_FILE_SAVE, u"Save the analysis\nSave"},
    {ID_FILE_SAVE_AS, u"Save the analysis under another name"},
    {ID_FILE_IMPORT, u"Read data from another file format into the analysis"},
    {ID_FILE_EXPORT, u"Save data to another file format"},
    {ID_SAVE_AS_GRAPHIC, u"Save the active window as a picture"},
    {ID_SAVE_AS_TEXT, u"Save the active window as text"},
    {ID_SAVE_AS_SPREADSHEET, u"Save the active window as a spreadsheet"},
    {ID_FILE_PRINT, u"Print the active window\nPrint"},
    {ID_FILE_PRINT_PREVIEW, u"Show the active window as it would be printed"},
    {ID_FILE_PRINT_SETUP, u"Choose the printer and its settings"},
    {ID_APP_EXIT, u"Quit the program, asking to save the analysis"},
    // Edit
    {ID_EDIT_UNDO, u"Undo the last change"},
    {ID_EDIT_CUT, u"Cut the selection to the clipboard\nCut"},
    {ID_EDIT_COPY, u"Copy the selection to the clipboard\nCopy"},
    {ID_EDIT_PASTE, u"Paste from the clipboard\nPaste"},
    {ID_EDIT_ADD, u"Add an alternative, measure, category, goal or preference set"},
    {ID_EDIT_MODIFY, u"Change an alternative, measure, category, goal or preference set"},
    {ID_EDIT_DELETE, u"Delete the selection\nDelete"},
    {ID_DELETE_ALL_ALTERNATIVES, u"Delete every alternative of the analysis"},
    {ID_ADD_IDEAL_ALTERNATIVE, u"Add an alternative with the best level on every measure"},
    {ID_RANDOM_ALTERNATIVES, u"Add alternatives with random levels"},
    {ID_CHANGE_UNITS, u"Change the units of a measure and convert its levels"},
    {ID_EDIT_TEXT, u"Edit the text of the selected label"},
    {ID_ADD_LABEL, u"Add a text label to the active window"},
    {ID_TEXT_FONT, u"Change the font of the selected text"},
    {ID_PEN_COLOR, u"Change the line color of the selection"},
    {ID_BRUSH_COLOR, u"Change the fill color of the selection"},
    {ID_PROPERTIES, u"Show the properties of the selected object"},
    {ID_EDIT_INSERT, u"Insert a goal, measure or category"},
    // View
    {ID_VIEW_HIERARCHY, u"Open a window showing the goals hierarchy"},
    {ID_VIEW_MATRIX, u"Open the matrix of alternatives and their levels"},
    {ID_BRAINSTORMING, u"Open the brainstorming window\nBrainstorming"},
    {ID_VIEW_SUMMARY, u"Summarize the analysis"},
    {ID_ZOOM, u"Set the zoom percentage of the active window"},
    {ID_ZOOM_IN, u"Zoom in\nZoom In"},
    {ID_ZOOM_OUT, u"Zoom out\nZoom Out"},
    {ID_SORT, u"Sort the window\nSort"},
    {ID_SPREADSHEET_FONT, u"Change the font of the spreadsheet windows"},
    {ID_UPDATE_WINDOW, u"Change the options of the active window\nUpdate active window"},
    {ID_COLOR_PREFERENCES, u"Change the colors of the active window"},
    {ID_FACILITATOR, u"Show or hide the facilitator\nFacilitator"},
    // SUF, Tradeoff, Sensitivity and AHP windows
    {ID_SUF_DONE, u"Keep the assessed utility function"},
    {ID_SUF_CANCEL, u"Close the assessment without keeping it"},
    {ID_SUF_RESET_RANGE, u"Set the range of the measure again"},
    {ID_SUF_SPLIT_RANGE, u"Split the range at a level"},
    {ID_SUF_DELETE_SPLIT, u"Remove a split point of the range"},
    {ID_ASSESS_UTILITY, u"Assess a utility\nAssess Utility"},
    {ID_ASSESS_VALUE, u"Assess a value\nAssess Value"},
    {ID_TRADEOFF_EQUAL, u"Accept the tradeoff: both alternatives are equally preferred"},
    {ID_TRADEOFF_DIRECT, u"Type the levels of the tradeoff"},
    {ID_TRADEOFF_REVISE_RANGE, u"Change the ranges of the tradeoff's axes"},
    {ID_TRADEOFF_USE_ALTERNATIVES, u"Set the ranges from the alternatives' levels"},
    {ID_TRADEOFF_FREE_FLOAT, u"Let both levels of the tradeoff move"},
    {ID_TRADEOFF_CANCEL, u"Close the tradeoff without keeping it"},
    {ID_RESTORE_WEIGHTS, u"Put back the weights saved last"},
    {ID_SAVE_WEIGHTS, u"Keep the weights as they are now"},
    {ID_LOCAL_WEIGHTS, u"Show the weights within their goal"},
    {ID_AHP_DONE, u"Keep the ratios and compute the weights"},
    {ID_AHP_CANCEL, u"Close the matrix without keeping it"},
    {ID_AHP_HIDE_WEIGHTS, u"Show or hide the weights"},
    {ID_AHP_CR_ONLY, u"Show only the consistency ratio"},
    {ID_AHP_HIDE_STATISTICS, u"Show or hide every statistic"},
    {ID_AHP_ESTIMATE, u"Fill the missing ratios from the ones given"},
    {ID_AHP_OUTLIERS, u"Mark the ratios that fit the others least"},
    {ID_BEGIN_GROUP, u"Ask the group\nStart Group"},
    {ID_END_GROUP, u"Take the group's answer\nEnd Group"},
    // Hierarchy and Matrix windows
    {ID_HORIZONTAL_DISPLAY, u"Draw the hierarchy from left to right"},
    {ID_VERTICAL_DISPLAY, u"Draw the hierarchy from top to bottom"},
    {ID_SHOW_SHADOWS, u"Show or hide the boxes' shadows"},
    {ID_ASSESSMENT_STATUS, u"Color the boxes by their assessment status"},
    {ID_DESCRIBE_TYPE, u"Describe each box by its type"},
    {ID_DESCRIBE_ID, u"Describe each box by its ID number"},
    {ID_DESCRIBE_GLOBAL_WEIGHT, u"Describe each box by its overall weight"},
    {ID_DESCRIBE_LOCAL_WEIGHT, u"Describe each box by its weight within its goal"},
    {ID_DESCRIBE_UNITS, u"Describe each box by its units"},
    {ID_DESCRIBE_NOTHING, u"Show no description under the boxes"},
    {ID_EXPAND, u"Expand or collapse\nExpand"},
    {ID_PROMOTE, u"Promote or demote the selection\nPromote/Demote"},
    // The toolbar's buttons that add objects have no menu item to lend them a name.
    {ID_ADD_GOAL, u"Add a goal\nAdd Goal"},
    {ID_ADD_MEASURE, u"Add a measure\nAdd Measure"},
    {ID_ADD_CATEGORY, u"Add a category\nAdd Category"},
    {ID_ADD_ALTERNATIVE, u"Add an alternative\nAdd Alternative"},
    {ID_NEW_ITEM, u"Put a new item on the brainstorming board\nNew Item"},
    {ID_SHOW_CATEGORIES, u"Show or hide the measure's categories"},
    {ID_PROBABILITY_COMMENTS, u"Define a probability or comments\nProbability/Comments"},
    {ID_DATA_ENTRY_STATUS, u"Mark the levels not entered yet"},
    // Assess
    {ID_ASSESS_SUFS, u"Assess the single-measure utility functions\nSUFs"},
    {ID_ASSESS_WEIGHTS, u"Assess the weights\nWeights"},
    {ID_CATEGORY_MULTIPLIERS, u"Assess category multipliers"},
    {ID_CONSISTENCY_CHECKS, u"Check the tradeoffs against each other"},
    {ID_GROUP_INPUT_METHOD, u"Choose how the group gives its answers"},
    {ID_ASSIGN_DEVICES, u"Assign the group's devices to its members"},
    {ID_QUESTIONNAIRE, u"Make a questionnaire of the active assessment"},
    {ID_EVALUATION_FORM, u"Display a form for evaluating individual alternatives"},
    // Review
    {ID_REVIEW_COMMON_UNITS, u"Graph the utility function of a measure"},
    {ID_COMPUTE_UTILITIES, u"Compute the utility of a level"},
    {ID_SINGLE_TRADEOFFS, u"Show the tradeoff between two members"},
    {ID_TRADEOFF_SUMMARY, u"Graph the tradeoffs of the analysis"},
    {ID_TRADEOFFS_BY_ONE, u"Show every tradeoff against one measure"},
    {ID_GRAPH_PAIRS, u"View the pairwise utility function for two measures"},
    {ID_PERCENTAGE_WEIGHTS, u"Show the weights as percentages"},
    {ID_MUF_FORMULAS, u"Create a table showing the current MUF Formulas"},
    {ID_SUF_FORMULAS, u"Create a table showing the current SUF formulas"},
    {ID_GRAPH_WEIGHTS, u"Create a graph of the current weights"},
    {ID_ASSESSMENT_SUMMARY, u"Summarize the assessments of the preference sets"},
    {ID_COMMENTS_SUMMARY, u"Summarize the comments of the analysis"},
    // Results
    {ID_RANK_ALTERNATIVES, u"Rank the alternatives\nRanking Results"},
    {ID_RANKING_RESULTS, u"Open a ranking results window\nRanking Results"},
    {ID_MEASURE_EQUIVALENTS,
     u"Show the results as if the alternative had the best level on each measure but one"},
    {ID_RANKING_GRAPH, u"Show a line graph of the ranking results"},
    {ID_RESULTS_MATRIX, u"Show every alternative's utility on every member"},
    {ID_DYNAMIC_SENSITIVITY, u"Change weights and watch the ranking follow"},
    {ID_SENSITIVITY_GRAPH, u"Graph how the ranking changes with a weight"},
    {ID_SENSITIVITY_TABLE, u"Tabulate how the ranking changes with the weights"},
    {ID_SCATTER, u"Display a scatter diagram comparing the alternatives' levels on two members"},
    {ID_RESULTS_FRONTIER,
     u"Show a effecient frontier graph identifying the order of selection of the alternatives"},
    {ID_COMPARE_ALTERNATIVES, u"Compare pairs of alternatives in a graph or table"},
    {ID_GRAPH_ALTERNATIVE, u"Display a bar graph or petal diagram for an alternative"},
    {ID_CUTOFF_SUMMARY, u"Summarize the cutoffs and the alternatives that failed them"},
    {ID_PREFSET_SUMMARY, u"Compare the results of several preference sets"},
    {ID_GROUP_SUMMARY, u"Compare the results of the group's members"},
    {ID_UNCERTAINTY_SUMMARY, u"Summarize the uncertain results of the alternatives"},
    {ID_ALTERNATIVE_UNCERTAINTY, u"Graph the uncertain result of an alternative"},
    // Portfolio
    {ID_SELECT_SCENARIOS, u"Define and modify portfolio selection scenarios"},
    {ID_DEFINE_GROUPS, u"Define groups of alternatives for use in portfolio selection"},
    {ID_DEFINE_VARIANTS, u"Define alternative variants for a scenario"},
    {ID_PORTFOLIO_WINDOW, u"Show a window summarizing the selected alternatives in a portfolio"},
    {ID_EFFICIENT_FRONTIER, u"Create a graph of the efficient frontier for a scenario"},
    // Preferences
    {ID_SELECT_PREFSETS, u"Select or change the preference set\nChange Preference Set"},
    {ID_NAME_PREFERENCES, u"Change the words the analysis uses for its objects"},
    {ID_UTILITY_PREFERENCES, u"Change how utilities are shown"},
    {ID_SIMULATION_PREFERENCES, u"Change the settings of the simulation"},
    {ID_BACKUP_PREFERENCES, u"Change the settings of the automatic backup"},
    {ID_SAVE_PREFERENCES, u"Save the preferences to a file"},
    {ID_LOAD_PREFERENCES, u"Load the preferences from a file"},
    // Window and Help
    {ID_WINDOW_CASCADE, u"Arrange the windows so that they overlap"},
    {ID_WINDOW_TILE, u"Arrange the windows side by side"},
    {ID_WINDOW_ARRANGE, u"Arrange the icons of minimized windows"},
    {ID_WINDOW_CLOSE_ALL, u"Close every window"},
    {ID_HELP, u"Show the help contents\nHelp"},
    {ID_CONTEXT_HELP, u"Help on a command or window\nContext Help"},
    {ID_HELP_INDEX, u"Show the index of the help"},
    {ID_HELP_USING, u"Show how to use the help"},
    {ID_APP_ABOUT, u"Show the program's version"},
};

// Has no newline and so no tooltip part. One text serves the whole list of recent files, so it
// can't name a particular file.
constexpr char16_t kRecentFilePrompt[] = u"Open this analysis file";

} // namespace string_table

// Puts the strings of templates, panes and commands into one table under plain numeric ids. The
// ids share one number space, so a new one must differ from those in kWindowTemplates, in kPrompts
// and in the calls below. The three loops each register a block that follows one pattern; texts
// that fit none of them have their own call.
void AddStrings(platform::ResourceTable& table) {
    using namespace string_table;
    // The version is part of the text, and the start-up picture draws its own "Version 8.0", so a
    // new version number has to be changed in both places. MainToolbar uses IDR_MAINFRAME as well,
    // but a toolbar and a string are different kinds of resource and may have the same id.
    table.AddString(IDR_MAINFRAME, u"Corvane v8.0");
    // Templates 108 and 102 share the analysis string. They are left out of kWindowTemplates,
    // since the loop below would give them a second text with other names.
    table.AddString(108, kAnalysisDocString);
    table.AddString(102, kAnalysisDocString);
    // Gives the same text to each of the 43 listed templates. Their order doesn't matter, as no id
    // occurs twice. A template that needs its own caption is kept off the list and gets its own
    // call, as 203 and 231 do.
    for (int id : kWindowTemplates)
        table.AddString(id, kWindowDocString);
    // From here to the facilitator's caption the texts are plain: they have no newline, so there
    // are no fields to keep in order.
    table.AddString(125, u"Customize");
    // Since this entry also serves template 135, that number is absent from kWindowTemplates;
    // listing it there would register a second text for it. A change of wording shows in both
    // uses.
    table.AddString(IDS_ASSESS_WEIGHTS, u"Assess Weights"); // also template 135's
    // A caption with its own id, apart from the command ID_ASSESS_SUFS, whose prompt and tooltip
    // come from kPrompts; the two texts are changed separately.
    table.AddString(IDS_ASSESS_SUFS, u"Assess SUFs");
    table.AddString(203, u"Balance Beam Assessment");
    // The three trailing blanks belong to the stored text, so code that compares or looks for this
    // caption has to allow for them.
    table.AddString(231, u"Efficient frontier window   ");
    table.AddString(IDS_FACILITATOR, u"Facilitator");
    // Each text is passed whole, prompt and tooltip together; the split at the newline isn't made
    // here. ID_FILE_NEW has "Start a new analysis" before the newline and "New" after it, while
    // ID_FILE_SAVE_AS has no newline and so no tooltip. A command added to kPrompts is picked up
    // here without further change.
    for (const Prompt& p : kPrompts)
        table.AddString(p.id, p.text);
    // The last id is included, so with ID_FILE_MRU_LAST three above ID_FILE_MRU_FILE1 the loop
    // would make four entries. It relies on the range being reserved for recent files: any other
    // command numbered between the two would get this prompt as well.
    for (int id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_LAST; ++id)
        table.AddString(id, kRecentFilePrompt);
}

} // namespace app
