// Menu 101, the main menu, and its accelerators. The main frame removes the view-specific
// popups (positions 3 to 8) that do not belong to the active window.
#include "app/resources/AppResources.h"

#include "app/resources/ResourceIds.h"
#include "platform/core/WinConst.h"

namespace app {

namespace main_menu {

using platform::MenuItemTemplate;
using Items = std::vector<MenuItemTemplate>;

// In a text, "&" marks the letter that picks the item from the keyboard, and whatever follows "\t"
// is shown as its shortcut. That part is display only: the key works through MainAccelerators, so
// both places have to change together.
MenuItemTemplate Item(std::u16string text, int id) {
    return MenuItemTemplate::Item(std::move(text), id);
}
// A separator has no command id, but it still takes up a position, which counts for code that
// finds menu items by position.
MenuItemTemplate Separator() {
    return MenuItemTemplate::Separator();
}
// Both arguments are taken by value and moved on, so a caller can pass a list it has just built,
// as GroupItems does. The text may be empty if the caller sets it later.
MenuItemTemplate Popup(std::u16string text, Items items) {
    return MenuItemTemplate::Popup(std::move(text), std::move(items));
}

// Every command here has a different access letter, which explains choices such as the h in
// "Spreads&heet" and the w in "Previe&w"; a new item needs a letter still free. "Recent File" is a
// single entry between two separators of its own, at position 15 counted from 0 with separators
// included.
MenuItemTemplate FileMenu() {
    return Popup(u"&File", {
                               Item(u"&New\tCtrl+N", ID_FILE_NEW),
                               Item(u"&Open...\tCtrl+O", ID_FILE_OPEN),
                               Item(u"&Save\tCtrl+S", ID_FILE_SAVE),
                               Item(u"Save &As...", ID_FILE_SAVE_AS),
                               Separator(),
                               Item(u"&Import...", ID_FILE_IMPORT),
                               Item(u"&Export...", ID_FILE_EXPORT),
                               Item(u"Save as &Graphic...", ID_SAVE_AS_GRAPHIC),
                               Item(u"Save as &Text...", ID_SAVE_AS_TEXT),
                               Item(u"Save as Spreads&heet...", ID_SAVE_AS_SPREADSHEET),
                               Separator(),
                               Item(u"&Print...\tCtrl+P", ID_FILE_PRINT),
                               Item(u"Print Previe&w", ID_FILE_PRINT_PREVIEW),
                               Item(u"P&rinter Setup", ID_FILE_PRINT_SETUP),
                               Separator(),
                               Item(u"Recent File", ID_FILE_MRU_FILE1),
                               Separator(),
                               Item(u"E&xit", ID_APP_EXIT),
                           });
}

// The shortcuts shown are not the only ones: MainAccelerators also binds Shift+Del to Cut,
// Ctrl+Ins to Copy and Shift+Ins to Paste. The plain Insert key sends ID_EDIT_INSERT, which has no
// entry in this menu but appears in HierarchyMenu and MatrixMenu.
MenuItemTemplate EditMenu() {
    return Popup(u"&Edit", {
                               Item(u"&Undo\tCtrl+Z", ID_EDIT_UNDO),
                               Separator(),
                               Item(u"Cu&t\t Ctrl+X", ID_EDIT_CUT),
                               Item(u"&Copy\t Ctrl+C", ID_EDIT_COPY),
                               Item(u"&Paste\tCtrl+V", ID_EDIT_PASTE),
                               Separator(),
                               Item(u"&Add...", ID_EDIT_ADD),
                               Item(u"&Modify...", ID_EDIT_MODIFY),
                               Item(u"&Delete...\tDel", ID_EDIT_DELETE),
                               Item(u"Delete All Alternati&ves", ID_DELETE_ALL_ALTERNATIVES),
                               Item(u"Add Id&eal Alternative", ID_ADD_IDEAL_ALTERNATIVE),
                               Item(u"Generate Random Alternatives", ID_RANDOM_ALTERNATIVES),
                               Item(u"Change Measure &Units", ID_CHANGE_UNITS),
                               Separator(),
                               Item(u"&Edit Text...", ID_EDIT_TEXT),
                               Item(u"Add &Label...", ID_ADD_LABEL),
                               Item(u"Change Text &Font", ID_TEXT_FONT),
                               Item(u"&Change Pen Color", ID_PEN_COLOR),
                               Item(u"Change &Brush Color", ID_BRUSH_COLOR),
                               Separator(),
                               Item(u"P&roperties", ID_PROPERTIES),
                           });
}

// "Ctrl+>" and "Ctrl+<" name the characters, while the accelerators bind the keys below them
// together with Shift. Of the entries here, only these two have a shortcut.
MenuItemTemplate ViewMenu() {
    return Popup(u"&View", {
                               Item(u"&Goals Hierarchy...", ID_VIEW_HIERARCHY),
                               Item(u"&Matrix...", ID_VIEW_MATRIX),
                               Item(u"&Brainstorming", ID_BRAINSTORMING),
                               Item(u"&Summary...", ID_VIEW_SUMMARY),
                               Separator(),
                               Item(u"&Zoom", ID_ZOOM),
                               Item(u"Zoom In\tCtrl+>", ID_ZOOM_IN),
                               Item(u"Zoom Out\tCtrl+<", ID_ZOOM_OUT),
                               Item(u"&Sort", ID_SORT),
                               Item(u"Spreadsheet F&ont...", ID_SPREADSHEET_FONT),
                               Item(u"Update active window...", ID_UPDATE_WINDOW),
                               Separator(),
                               Item(u"&Color Preferences", ID_COLOR_PREFERENCES),
                               Separator(),
                               Item(u"&Facilitator", ID_FACILITATOR),
                           });
}

// Appends a separator and the two group commands to a menu's own items. The popup comes back with
// an empty text, so the caller must set m.text before using it. The list is a copy of the
// caller's, so appending to it changes nothing outside.
MenuItemTemplate GroupItems(Items items) {
    // The separator is added without checking for items before it, so an empty list would give a
    // menu that starts with a separator. Both callers pass items of their own.
    items.push_back(Separator());
    items.push_back(Item(u"&Begin Group Assessment...", ID_BEGIN_GROUP));
    items.push_back(Item(u"&End Group Assessment...", ID_END_GROUP));
    return Popup({}, std::move(items));
}

// The nine entries listed here, separators included, become twelve once GroupItems has added its
// three. The letters B and E are taken by the group commands and D by "Done", so "De&lete Split
// Point" uses l.
MenuItemTemplate SufMenu() {
    MenuItemTemplate m = GroupItems({
        Item(u"&Done", ID_SUF_DONE),
        Item(u"&Cancel", ID_SUF_CANCEL),
        Separator(),
        Item(u"&Reset Range", ID_SUF_RESET_RANGE),
        Item(u"&Split Range", ID_SUF_SPLIT_RANGE),
        Item(u"De&lete Split Point", ID_SUF_DELETE_SPLIT),
        Separator(),
        Item(u"Assess &Utility", ID_ASSESS_UTILITY),
        Item(u"Assess &Value", ID_ASSESS_VALUE),
    });
    // GroupItems leaves the text empty, so without this line the popup would stand in the menu bar
    // with no title.
    m.text = u"&SUF";
    return m;
}

// Used twice, in the main menu and in TradeoffContextMenu. Each call builds a separate popup, so
// the two share no data, yet an item added here shows up in both. GroupItems puts the group
// commands after "Cancel".
MenuItemTemplate TradeoffMenu() {
    MenuItemTemplate m = GroupItems({
        Item(u"&Equal", ID_TRADEOFF_EQUAL),
        Item(u"&Directly Enter Tradeoff", ID_TRADEOFF_DIRECT),
        Item(u"&Revise Range", ID_TRADEOFF_REVISE_RANGE),
        Item(u"&Use Alternatives to Set Range", ID_TRADEOFF_USE_ALTERNATIVES),
        Item(u"&Allow Free Float", ID_TRADEOFF_FREE_FLOAT),
        Separator(),
        Item(u"&Cancel", ID_TRADEOFF_CANCEL),
    });
    // The title is set here because GroupItems takes only the items.
    m.text = u"&Tradeoff";
    return m;
}

// The title has no "&", so it offers no access letter in the menu bar; the same goes for the AHP
// popup.
MenuItemTemplate SensitivityMenu() {
    return Popup(u"Sensitivity", {
                                     Item(u"&Restore Weights", ID_RESTORE_WEIGHTS),
                                     Item(u"&Save Weights", ID_SAVE_WEIGHTS),
                                     Item(u"&Local Weights", ID_LOCAL_WEIGHTS),
                                 });
}

// Done and Cancel have ids of their own, distinct from ID_SUF_DONE and ID_SUF_CANCEL, so the
// command id alone tells which of the two menus it came from.
MenuItemTemplate AhpMenu() {
    return Popup(u"AHP", {
                             Item(u"&Done", ID_AHP_DONE),
                             Item(u"&Cancel", ID_AHP_CANCEL),
                             Item(u"&Hide Weights", ID_AHP_HIDE_WEIGHTS),
                             Item(u"S&how C.R. Only", ID_AHP_CR_ONLY),
                             Item(u"Hide &All Statistics", ID_AHP_HIDE_STATISTICS),
                             Item(u"&Estimate Ratios", ID_AHP_ESTIMATE),
                             Item(u"&Identify Outliers", ID_AHP_OUTLIERS),
                         });
}

// ID_EXPAND and ID_EDIT_INSERT are also used by MatrixMenu, so a handler for either cannot tell
// from the id which view is meant and has to go by the active window. The entries from "Type of
// Object" to "No Description" are six separate commands, and the template marks none of them as
// the current choice.
MenuItemTemplate HierarchyMenu() {
    return Popup(u"&Hierarchy", {
                                    Item(u"&Horizontal Display", ID_HORIZONTAL_DISPLAY),
                                    Item(u"&Vertical Display", ID_VERTICAL_DISPLAY),
                                    Item(u"&Show shadows", ID_SHOW_SHADOWS),
                                    Item(u"Show &Assessment Status", ID_ASSESSMENT_STATUS),
                                    Separator(),
                                    Item(u"Type of &Object", ID_DESCRIBE_TYPE),
                                    Item(u"&ID Number", ID_DESCRIBE_ID),
                                    Item(u"&Global Weight", ID_DESCRIBE_GLOBAL_WEIGHT),
                                    Item(u"&Local Weight", ID_DESCRIBE_LOCAL_WEIGHT),
                                    Item(u"&Units", ID_DESCRIBE_UNITS),
                                    Item(u"&No Description", ID_DESCRIBE_NOTHING),
                                    Separator(),
                                    Item(u"&Expand", ID_EXPAND),
                                    Item(u"&Promote", ID_PROMOTE),
                                    Item(u"&Insert", ID_EDIT_INSERT),
                                });
}

// "Show Measure Categories" sends the same ID_EXPAND as "Expand" in HierarchyMenu. Changing that
// id, or what it does, affects both views.
MenuItemTemplate MatrixMenu() {
    return Popup(u"&Matrix", {
                                 Item(u"&Show Measure Categories", ID_EXPAND),
                                 Item(u"Define &Probability/Comments", ID_PROBABILITY_COMMENTS),
                                 Item(u"Show &Data Entry Status", ID_DATA_ENTRY_STATUS),
                                 Separator(),
                                 Item(u"&Insert", ID_EDIT_INSERT),
                             });
}

// The group commands are written out here because more entries follow them, while GroupItems can
// only add them at the end. They carry the same ids as in the SUF and Tradeoff menus, so one
// handler can serve all three. As the popup at position 9, this is the first after the
// view-specific ones.
MenuItemTemplate AssessMenu() {
    return Popup(u"&Assess", {
                                 Item(u"Common &Units ...", ID_ASSESS_SUFS),
                                 Item(u"&Weights...", ID_ASSESS_WEIGHTS),
                                 Item(u"Ca&tegory Multipliers", ID_CATEGORY_MULTIPLIERS),
                                 Item(u"&Consistency Checks", ID_CONSISTENCY_CHECKS),
                                 Separator(),
                                 Item(u"&Begin Group Assessment...", ID_BEGIN_GROUP),
                                 Item(u"&End Group Assessment...", ID_END_GROUP),
                                 Item(u"&Group Input Method...", ID_GROUP_INPUT_METHOD),
                                 Item(u"&Assign Devices...", ID_ASSIGN_DEVICES),
                                 Separator(),
                                 Item(u"&Questionnaire", ID_QUESTIONNAIRE),
                                 Item(u" E&valuation Form", ID_EVALUATION_FORM),
                             });
}

// "Common Units" here sends ID_REVIEW_COMMON_UNITS, while the similar "Common Units ..." in
// AssessMenu sends ID_ASSESS_SUFS. The labels are close but the commands are different, so check
// the id before wiring up either one.
MenuItemTemplate ReviewMenu() {
    return Popup(u"&Review", {
                                 Item(u"&Common Units", ID_REVIEW_COMMON_UNITS),
                                 Item(u"Compute &Utilities", ID_COMPUTE_UTILITIES),
                                 Item(u"&Single Tradeoffs", ID_SINGLE_TRADEOFFS),
                                 Item(u"&Tradeoff Summary Graph", ID_TRADEOFF_SUMMARY),
                                 Item(u"Tradeoffs by &One Measure", ID_TRADEOFFS_BY_ONE),
                                 Item(u"Graph &Pairs of Measures", ID_GRAPH_PAIRS),
                                 Separator(),
                                 Item(u"&Percentage Weights", ID_PERCENTAGE_WEIGHTS),
                                 Item(u"&MUF Formulas", ID_MUF_FORMULAS),
                                 Item(u"SUF &Formulas", ID_SUF_FORMULAS),
                                 Item(u"&Graph Weights", ID_GRAPH_WEIGHTS),
                                 Separator(),
                                 Item(u"&Assessment Summary", ID_ASSESSMENT_SUMMARY),
                                 Item(u"C&omments Summary", ID_COMMENTS_SUMMARY),
                             });
}

// All seventeen commands have different access letters, so later ones fall in mid-word: with R, n
// and M taken, the graph uses the k of "Ra&n" style words as "Ran&king", and the matrix uses x.
// Check a new entry's letter against the whole list, since a duplicate would no longer pick its
// item directly.
MenuItemTemplate ResultsMenu() {
    return Popup(u"Re&sults",
                 {
                     Item(u"&Rank Alternatives...", ID_RANK_ALTERNATIVES),
                     Item(u"Ra&nking Results", ID_RANKING_RESULTS),
                     Item(u"&Measure Equivalents Ranking", ID_MEASURE_EQUIVALENTS),
                     Item(u"Ran&king Results Graph", ID_RANKING_GRAPH),
                     Item(u"Ranking Results Matri&x", ID_RESULTS_MATRIX),
                     Separator(),
                     Item(u"D&ynamic Sensitivity", ID_DYNAMIC_SENSITIVITY),
                     Item(u"&Sensitivity Graph", ID_SENSITIVITY_GRAPH),
                     Item(u"Sensitivity &Table", ID_SENSITIVITY_TABLE),
                     Item(u"Scatter &Diagrams...", ID_SCATTER),
                     Item(u"&Efficient Frontier...", ID_RESULTS_FRONTIER),
                     Separator(),
                     Item(u"Compare &Alternatives", ID_COMPARE_ALTERNATIVES),
                     Item(u"Graph an Alternati&ve", ID_GRAPH_ALTERNATIVE),
                     Item(u"Cut&off Summary", ID_CUTOFF_SUMMARY),
                     Item(u"&Preference Set Summary", ID_PREFSET_SUMMARY),
                     Item(u"&Group Summary", ID_GROUP_SUMMARY),
                     Separator(),
                     Item(u"&Uncertainty Summary", ID_UNCERTAINTY_SUMMARY),
                     Item(u"A&lternative Uncertainty Graph", ID_ALTERNATIVE_UNCERTAINTY),
                 });
}

// "Efficient Frontier" here sends ID_EFFICIENT_FRONTIER, whereas the entry of nearly the same name
// in ResultsMenu sends ID_RESULTS_FRONTIER. They are two commands and need separate handling.
MenuItemTemplate PortfolioMenu() {
    return Popup(u"Por&tfolio", {
                                    Item(u"Select/&Change Scenarios", ID_SELECT_SCENARIOS),
                                    Item(u"Define &Groups", ID_DEFINE_GROUPS),
                                    Item(u"Define Alternative Variants", ID_DEFINE_VARIANTS),
                                    Separator(),
                                    Item(u"Portfolio &Window", ID_PORTFOLIO_WINDOW),
                                    Item(u"Efficient Frontier", ID_EFFICIENT_FRONTIER),
                                });
}

// "Save Preferences" and "Load Preferences" have no marked letter; S, the obvious one for saving,
// already belongs to "Simulation Preferences".
MenuItemTemplate PreferencesMenu() {
    return Popup(u"&Preferences",
                 {
                     Item(u"Select/Change &Preference Sets...", ID_SELECT_PREFSETS),
                     Separator(),
                     Item(u"&Name Preferences", ID_NAME_PREFERENCES),
                     Item(u"&Utility Preferences", ID_UTILITY_PREFERENCES),
                     Item(u"&Simulation Preferences", ID_SIMULATION_PREFERENCES),
                     Item(u"&Automatic Backup Preferences", ID_BACKUP_PREFERENCES),
                     Separator(),
                     Item(u"Save Preferences", ID_SAVE_PREFERENCES),
                     Item(u"Load Preferences", ID_LOAD_PREFERENCES),
                 });
}

// Only fixed commands are listed. Titles of open windows are known only at run time and so have no
// place in the template.
MenuItemTemplate WindowMenu() {
    return Popup(u"&Window", {
                                 Item(u"&Cascade", ID_WINDOW_CASCADE),
                                 Item(u"&Tile", ID_WINDOW_TILE),
                                 Item(u"&Arrange Icons", ID_WINDOW_ARRANGE),
                                 Item(u"C&lose All", ID_WINDOW_CLOSE_ALL),
                             });
}

// "Contents" sends ID_HELP, as F1 does, although the label does not show the key. Shift+F1 sends
// ID_CONTEXT_HELP, which has no entry in this menu.
MenuItemTemplate HelpMenu() {
    return Popup(u"&Help", {
                               Item(u"&Contents", ID_HELP),
                               Item(u"&Index", ID_HELP_INDEX),
                               Item(u"&Using Help", ID_HELP_USING),
                               Separator(),
                               Item(u"&About...", ID_APP_ABOUT),
                           });
}

} // namespace main_menu

// The menu shares IDR_MAINFRAME with MainAccelerators; the two can have the same id because menus
// and accelerator tables are different kinds of resource.
platform::MenuTemplate MainMenu() {
    using namespace main_menu;
    // The order is a contract with the code that removes popups by position. Counting from 0,
    // File, Edit and View are 0 to 2, SUF to Matrix are 3 to 8, and Assess is 9. A popup inserted
    // after Edit would push View to 3, into the removable range, and Matrix to 9, out of it; the
    // positions would have to move with it.
    return {IDR_MAINFRAME,
            {FileMenu(), EditMenu(), ViewMenu(), SufMenu(), TradeoffMenu(), SensitivityMenu(),
             AhpMenu(), HierarchyMenu(), MatrixMenu(), AssessMenu(), ReviewMenu(), ResultsMenu(),
             PortfolioMenu(), PreferencesMenu(), WindowMenu(), HelpMenu()}};
}

// Building on TradeoffMenu keeps the context menu's entries and ids the same as the main menu's,
// so the same handlers serve both.
platform::MenuTemplate TradeoffContextMenu() {
    using namespace main_menu;
    // The entries do not lie at the top level but inside a single popup at position 0, so code
    // that shows the context menu has to take that submenu first.
    return {IDR_TRADEOFF_CONTEXT, {TradeoffMenu()}};
}

platform::AcceleratorTable MainAccelerators() {
    // With FVIRTKEY the key is a virtual key code, not a character. For letters that code equals
    // the capital, so 'N' works whatever Caps Lock says, while a lower-case 'n' would name a
    // different key.
    constexpr unsigned V = FVIRTKEY, C = FVIRTKEY | FCONTROL, S = FVIRTKEY | FSHIFT;
    // Modifiers have to match exactly, which is why Delete can appear twice: alone it sends
    // ID_EDIT_DELETE, with Shift ID_EDIT_CUT. Insert has three meanings in the same way: alone it
    // inserts, with Ctrl it copies and with Shift it pastes. Keep each pair of key and modifiers
    // unique, since one keystroke can send only one command.
    return {IDR_MAINFRAME,
            {
                {C, 'N', ID_FILE_NEW},
                {C, 'O', ID_FILE_OPEN},
                {C, 'S', ID_FILE_SAVE},
                {C, 'P', ID_FILE_PRINT},
                {C, 'Z', ID_EDIT_UNDO},
                {C, 'X', ID_EDIT_CUT},
                {S, VK_DELETE, ID_EDIT_CUT},
                {C, 'C', ID_EDIT_COPY},
                {C, VK_INSERT, ID_EDIT_COPY},
                {C, 'V', ID_EDIT_PASTE},
                {S, VK_INSERT, ID_EDIT_PASTE},
                {V, VK_DELETE, ID_EDIT_DELETE},
                {V, VK_INSERT, ID_EDIT_INSERT},
                // Ctrl+> and Ctrl+< are the shifted full stop and comma.
                {C | FSHIFT, VK_OEM_PERIOD, ID_ZOOM_IN},
                {C | FSHIFT, VK_OEM_COMMA, ID_ZOOM_OUT},
                {V, VK_F1, ID_HELP},
                {S, VK_F1, ID_CONTEXT_HELP},
            }};
}

} // namespace app
