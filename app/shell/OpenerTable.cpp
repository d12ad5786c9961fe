#include "app/shell/OpenerTable.h"

#include "app/resources/ResourceIds.h"

namespace {

using Needs = OpenerCheck;
constexpr auto kSpread = CMainFrame::CaptionFrom::kSpreadView;

std::vector<OpenerRow> MakeRows() {
    std::vector<OpenerRow> rows;
    auto row = [&rows](int command, int templateId) -> OpenerRow& {
        OpenerRow& r = rows.emplace_back();
        r.command = command;
        r.templateId = templateId;
        return r;
    };
    auto& hierarchy = row(ID_VIEW_HIERARCHY, 117);
    hierarchy.dialogId = kHierarchyDlg;
    hierarchy.openWithOptions = hierarchy.stateFromResult = true;
    auto& matrix = row(ID_VIEW_MATRIX, 108);
    matrix.dialogId = kQZMatrixDlg;
    matrix.openWithOptions = matrix.stateFromResult = true;
    matrix.caption = kSpread;
    row(ID_BRAINSTORMING, 174);
    auto& rank = row(ID_RANK_ALTERNATIVES, 114);
    rank.dialogId = kQZStackDlg;
    rank.dialogChooses = true;
    row(ID_RANKING_RESULTS, 105).dialogId = kQZRankDlg;
    auto& equivalents = row(ID_MEASURE_EQUIVALENTS, 115);
    equivalents.check = Needs::kPickMeasure;
    equivalents.stateFromResult = true;
    row(ID_UNCERTAINTY_SUMMARY, 148).dialogId = kUncSumDlg;
    auto& dynamic = row(ID_DYNAMIC_SENSITIVITY, 121);
    dynamic.dialogId = kQZStackDlg;
    dynamic.caption = kSpread;
    dynamic.dynamicSensitivity = true;
    auto& sensitivity = row(ID_SENSITIVITY_GRAPH, 116);
    sensitivity.dialogId = kCQZSensGrDlg;
    sensitivity.stateFromResult = true;
    auto& table = row(ID_SENSITIVITY_TABLE, 113);
    table.dialogId = kQZRankDlg;
    table.dialogMode = 1;
    auto& scatter = row(ID_SCATTER, 106);
    scatter.dialogId = kQZScatterDlg;
    scatter.stateFromResult = true;
    auto& frontier = row(ID_RESULTS_FRONTIER, 106);
    frontier.dialogId = kQZScatterDlg;
    frontier.dialogMode = 1;
    frontier.stateFromResult = true;
    auto& graph = row(ID_RANKING_GRAPH, 149);
    graph.check = Needs::kTwoAlternatives;
    graph.dialogId = kResGraphDlg;
    row(ID_RESULTS_MATRIX, 102).caption = kSpread;
    row(ID_PREFSET_SUMMARY, 159).dialogId = kPrefSetMatrixDlg;
    auto& groupSummary = row(ID_GROUP_SUMMARY, 159);
    groupSummary.check = Needs::kNamedGroup;
    groupSummary.dialogId = kPrefSetMatrixDlg;
    groupSummary.dialogMode = 1;
    row(ID_CUTOFF_SUMMARY, 153);
    row(ID_GRAPH_ALTERNATIVE, 150).dialogId = kGraphAltDlg;
    row(ID_ALTERNATIVE_UNCERTAINTY, 157).dialogId = kAltUncDlg;
    auto& compare = row(ID_COMPARE_ALTERNATIVES, 151);
    compare.dialogId = kCompAltDlg;
    compare.dialogChooses = true;
    auto& commonUnits = row(ID_REVIEW_COMMON_UNITS, 107);
    commonUnits.check = Needs::kPickMeasure;
    commonUnits.stateFromResult = true; // the SUF graph reads the picked measure there
    row(ID_COMPUTE_UTILITIES, 0).dialogId = kCompUtilDlg;
    auto& single = row(ID_SINGLE_TRADEOFFS, 134);
    single.check = Needs::kTwoMembers;
    auto& bubble = row(ID_TRADEOFF_SUMMARY, 131);
    bubble.dialogId = kBubbleDlg;
    bubble.okOnly = true;
    auto& byOne = row(ID_TRADEOFFS_BY_ONE, 138);
    byOne.check = Needs::kPickMeasureByName;
    byOne.stateFromResult = true;
    auto& pairs = row(ID_GRAPH_PAIRS, 111);
    pairs.check = Needs::kTwoMeasures;
    pairs.dialogId = kPairDlg;
    row(ID_PERCENTAGE_WEIGHTS, 156);
    row(ID_MUF_FORMULAS, 154);
    row(ID_SUF_FORMULAS, 155);
    row(ID_GRAPH_WEIGHTS, 158).dialogId = kWtGrDlg;
    row(ID_ASSESSMENT_SUMMARY, 140).caption = kSpread;
    row(ID_COMMENTS_SUMMARY, 137).caption = kSpread;
    row(ID_VIEW_SUMMARY, 0).dialogId = kSummaryDlg;
    return rows;
}

} // namespace

const std::vector<OpenerRow>& OpenerRows() {
    static const std::vector<OpenerRow> rows = MakeRows();
    return rows;
}

const OpenerRow* FindOpenerRow(int command) {
    for (const OpenerRow& r : OpenerRows())
        if (r.command == command) return &r;
    return nullptr;
}
