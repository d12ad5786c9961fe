/*
 * Fills the table row by row: a helper appends a row with its command and template, and the
 * statements after it set the fields that differ from the defaults in OpenerRow. Rows may share a
 * template or an options dialog, in which case the mode, caption, check or flags tell them apart.
 * The table is made at first use, and FindOpenerRow looks a command up in it.
 */
#include "app/shell/OpenerTable.h"

#include "app/resources/ResourceIds.h"

namespace {

using Needs = OpenerCheck;
constexpr auto kSpread = CMainFrame::CaptionFrom::kSpreadView;

std::vector<OpenerRow> MakeRows() {
    std::vector<OpenerRow> rows;
    // The reference returned points into the growing vector, and the next call may move the rows.
    // Finish setting one row's fields before calling row again, as the code below does.
    auto row = [&rows](int command, int templateId) -> OpenerRow& {
        OpenerRow& r = rows.emplace_back();
        r.command = command;
        r.templateId = templateId;
        return r;
    };
    auto& hierarchy = row(ID_VIEW_HIERARCHY, IDR_GOALS_HIERARCHY);
    hierarchy.dialogId = kHierarchyDlg;
    hierarchy.openWithOptions = hierarchy.stateFromResult = true;
    auto& matrix = row(ID_VIEW_MATRIX, IDR_DATA_MATRIX);
    matrix.dialogId = kQZMatrixDlg;
    matrix.openWithOptions = matrix.stateFromResult = true;
    matrix.caption = kSpread;
    row(ID_BRAINSTORMING, IDR_BRAINSTORMING);
    auto& rank = row(ID_RANK_ALTERNATIVES, IDR_STACKED_BAR_RANKING);
    rank.dialogId = kQZStackDlg;
    rank.dialogChooses = true;
    row(ID_RANKING_RESULTS, IDR_RANKING_RESULTS).dialogId = kQZRankDlg;
    // Has no options dialog: the measure picked by the check supplies the index that
    // stateFromResult stores in assessstate.
    auto& equivalents = row(ID_MEASURE_EQUIVALENTS, IDR_MEASURE_EQUIVALENTS_RANKING);
    equivalents.check = Needs::kPickMeasure;
    equivalents.stateFromResult = true;
    row(ID_UNCERTAINTY_SUMMARY, IDR_UNCERTAINTY_SUMMARY).dialogId = kUncSumDlg;
    // Uses the same options dialog as the stacked bar ranking, but without dialogChooses, so its
    // own template is the one that opens.
    auto& dynamic = row(ID_DYNAMIC_SENSITIVITY, IDR_DYNAMIC_SENSITIVITY);
    dynamic.dialogId = kQZStackDlg;
    dynamic.caption = kSpread;
    dynamic.dynamicSensitivity = true;
    auto& sensitivity = row(ID_SENSITIVITY_GRAPH, IDR_SENSITIVITY_GRAPH);
    sensitivity.dialogId = kCQZSensGrDlg;
    sensitivity.stateFromResult = true;
    // Shares kQZRankDlg with the ranking results; mode 1 tells the dialog which of the two it
    // serves, the ranking results leaving the mode at 0.
    auto& table = row(ID_SENSITIVITY_TABLE, IDR_SENSITIVITY_TABLE);
    table.dialogId = kQZRankDlg;
    table.dialogMode = 1;
    auto& scatter = row(ID_SCATTER, IDR_SCATTER_DIAGRAM);
    scatter.dialogId = kQZScatterDlg;
    scatter.stateFromResult = true;
    // Opens the same template through the same dialog as the scatter diagram. Mode 1 is the one
    // difference besides the command, so a change to the scatter row probably belongs here too.
    auto& frontier = row(ID_RESULTS_FRONTIER, IDR_SCATTER_DIAGRAM);
    frontier.dialogId = kQZScatterDlg;
    frontier.dialogMode = 1;
    frontier.stateFromResult = true;
    auto& graph = row(ID_RANKING_GRAPH, IDR_RANKING_RESULTS_GRAPH);
    graph.check = Needs::kTwoAlternatives;
    graph.dialogId = kResGraphDlg;
    row(ID_RESULTS_MATRIX, IDR_RANKING_RESULTS_MATRIX).caption = kSpread;
    row(ID_PREFSET_SUMMARY, IDR_PREFERENCE_SET_SUMMARY).dialogId = kPrefSetMatrixDlg;
    // Same window and dialog as the preference set summary, with mode 1 and the named group check
    // put in front of it.
    auto& groupSummary = row(ID_GROUP_SUMMARY, IDR_PREFERENCE_SET_SUMMARY);
    groupSummary.check = Needs::kNamedGroup;
    groupSummary.dialogId = kPrefSetMatrixDlg;
    groupSummary.dialogMode = 1;
    row(ID_CUTOFF_SUMMARY, IDR_CUTOFF_SUMMARY);
    row(ID_GRAPH_ALTERNATIVE, IDR_ALTERNATIVE_GRAPH).dialogId = kGraphAltDlg;
    row(ID_ALTERNATIVE_UNCERTAINTY, IDR_ALTERNATIVE_UNCERTAINTY_GRAPH).dialogId = kAltUncDlg;
    auto& compare = row(ID_COMPARE_ALTERNATIVES, IDR_COMPARE_ALTERNATIVES_GRAPH);
    compare.dialogId = kCompAltDlg;
    compare.dialogChooses = true;
    auto& commonUnits = row(ID_REVIEW_COMMON_UNITS, IDR_COMMON_UNITS);
    commonUnits.check = Needs::kPickMeasure;
    commonUnits.stateFromResult = true; // the SUF graph reads the picked measure there
    // Template 0 means the work ends with the dialog and no window follows.
    row(ID_COMPUTE_UTILITIES, 0).dialogId = kCompUtilDlg;
    auto& single = row(ID_SINGLE_TRADEOFFS, IDR_TRADEOFF);
    single.check = Needs::kTwoMembers;
    // The one row with okOnly: here a dialog that ends with anything but OK opens no window.
    auto& bubble = row(ID_TRADEOFF_SUMMARY, IDR_TRADEOFF_SUMMARY_GRAPH);
    bubble.dialogId = kBubbleDlg;
    bubble.okOnly = true;
    auto& byOne = row(ID_TRADEOFFS_BY_ONE, IDR_TRADEOFFS_BY_ONE_MEASURE);
    byOne.check = Needs::kPickMeasureByName;
    byOne.stateFromResult = true;
    auto& pairs = row(ID_GRAPH_PAIRS, IDR_PAIRS_OF_MEASURES_GRAPH);
    pairs.check = Needs::kTwoMeasures;
    pairs.dialogId = kPairDlg;
    row(ID_PERCENTAGE_WEIGHTS, IDR_PERCENTAGE_WEIGHTS);
    row(ID_MUF_FORMULAS, IDR_MUF_FORMULAS);
    row(ID_SUF_FORMULAS, IDR_SUF_FORMULAS);
    row(ID_GRAPH_WEIGHTS, IDR_WEIGHT_GRAPH).dialogId = kWtGrDlg;
    row(ID_ASSESSMENT_SUMMARY, IDR_ASSESSMENT_SUMMARY).caption = kSpread;
    row(ID_COMMENTS_SUMMARY, IDR_COMMENTS_SUMMARY).caption = kSpread;
    row(ID_VIEW_SUMMARY, 0).dialogId = kSummaryDlg;
    return rows;
}

} // namespace

// The vector is built on the first call and is const afterwards, so row references and pointers
// handed out stay good for the rest of the run.
const std::vector<OpenerRow>& OpenerRows() {
    static const std::vector<OpenerRow> rows = MakeRows();
    return rows;
}

// A linear search that returns the first match. Commands are unique in the table today; a second
// row with the same command would never be reached.
const OpenerRow* FindOpenerRow(int command) {
    for (const OpenerRow& r : OpenerRows())
        if (r.command == command) return &r;
    return nullptr;
}
