// The window kinds of the whole program: each area's views joined to the frame they open in.
#include "app/program/WindowKinds.h"

#include "app/assess/AHPSpread.h"
#include "app/assess/DirectAssWin.h"
#include "app/assess/DirectSUFAssess.h"
#include "app/assess/QZSmart.h"
#include "app/assess/ReviewParts.h"
#include "app/assess/SUFAssess.h"
#include "app/assess/SmarterAss.h"
#include "app/assess/TradeoffParts.h"
#include "app/editing/BrainstormFrame.h"
#include "app/editing/CQZGoalWin.h"
#include "app/editing/TreeWnd.h"
#include "app/group/GroupParts.h"
#include "app/portfolio/PortfolioParts.h"
#include "app/resources/ResourceIds.h"
#include "app/results/RankingParts.h"
#include "app/results/ResultsGraphParts.h"
#include "app/results/SensitivityParts.h"
#include "app/results/UncertaintyParts.h"
#include "app/shell/CChildFrame.h"
#include "app/shell/CSplitterFrame.h"
#include "app/views/PrefSetMatrix.h"
#include "app/views/QZSpread.h"
#include "platform/core/CFrameWnd.h"

namespace {

// The frame factory shared by nearly all the rows below. Each call makes a new frame and hands it
// over as a plain pointer, keeping no reference to it, so windows opened from different templates
// never share a frame. The two kinds that need another frame name their own factory instead.
CFrameWnd* ChildFrame() {
    return new CChildFrame;
}

// The dynamic-sensitivity frame: the template's view above, the weights pane below.
CDocTemplate::FrameFactory SplitterFrame(CDocTemplate::ViewFactory lowerPane) {
    // An empty view factory yields an empty frame factory. The gap is thus settled while the table
    // is being built, and no splitter frame is ever constructed around a lower pane that cannot be
    // made.
    if (!lowerPane) return {};
    // The pane factory is captured by value because the returned function is kept in the table
    // long after this parameter is gone; a reference would dangle. The frame is created only when
    // the function is called, and each call makes a new one with its own lower pane factory. The
    // cast makes the function return the base frame pointer that the table's factory type is
    // declared with.
    return [lowerPane] { return static_cast<CFrameWnd*>(new CSplitterFrame(lowerPane)); };
}

} // namespace

// Builds the table on the first call and returns the same one afterwards. Building it opens no
// window: the rows only hold functions that make the frame and the view later. Calls such as
// PortfolioViewFactory(id) do run during the building, since their result is what the row stores,
// whereas a lambda around NewReviewView or NewTradeoffView puts off the whole call until a view is
// wanted. A new kind needs a row here, and its place matters because the order of the rows is the
// order of the templates.
const std::vector<WindowKindSpec>& WindowKinds() {
    // Without the call brackets this is a pointer to ChildFrame, not a frame. Each row that names
    // it stores the function, so the frame is made when a window opens and not while the table is
    // built.
    const auto child = ChildFrame;
    // A row holds the template id, a name, a readable title, the frame factory and the view
    // factory. Where one function serves several kinds, the id is written twice, first as the
    // row's key and then as the argument that picks the view, and the two must agree or the
    // template would open another kind's view. The dynamic sensitivity row uses two ids: its own
    // for the view and the weights id for the lower pane. That weights id also has a row of its
    // own at the end, with an ordinary child frame. The casts to CView* give the lambdas the base
    // pointer as return type.
    static const std::vector<WindowKindSpec> kinds = {
        {IDR_DATA_MATRIX, u"QZSpread", u"data matrix", child, [] { return (CView*)new QZSpread; }},
        {IDR_RANKING_RESULTS_MATRIX, u"ResMatrix", u"ranking results matrix", child,
         ResultsGraphViewFactory(IDR_RANKING_RESULTS_MATRIX)},
        {IDR_PORTFOLIO_DETAILS, u"PortfolioDetails", u"portfolio details", child,
         PortfolioViewFactory(IDR_PORTFOLIO_DETAILS)},
        {IDR_RANKING_DETAILS, u"RankingDetails", u"ranking details", child,
         RankingViewFactory(IDR_RANKING_DETAILS)},
        {IDR_ORDER_OF_BUY, u"OrderOfBuy", u"order of buy", child,
         PortfolioViewFactory(IDR_ORDER_OF_BUY)},
        {IDR_PORTFOLIO_MODEL, u"PortfolioModel", u"portfolio model", child,
         PortfolioViewFactory(IDR_PORTFOLIO_MODEL)},
        {IDR_DYNAMIC_SENSITIVITY, u"DynamicSensBottom", u"dynamic sensitivity",
         SplitterFrame(SensitivityViewFactory(IDR_DYNAMIC_SENSITIVITY_WEIGHTS)),
         SensitivityViewFactory(IDR_DYNAMIC_SENSITIVITY)},
        // The brainstorming window's frame (brainstormSplitter) comes with its views.
        {IDR_BRAINSTORMING, u"TreeWnd", u"brainstorming",
         [] { return (CFrameWnd*)new BrainstormFrame; }, [] { return (CView*)new TreeWnd; }},
        {IDR_PREFERENCE_SET_SUMMARY, u"PrefSetMatrix", u"preference set summary", child,
         [] { return (CView*)new PrefSetMatrix; }},
        {IDR_COMMENTS_SUMMARY, u"CommentsSummary", u"comments summary", child, NewCommentsSummary},
        {IDR_QUESTIONNAIRE, u"QuestionnaireWin", u"questionnaire", child, NewQuestionnaireWin},
        {IDR_EVALUATION_FORM, u"EvaluationForm", u"evaluation form", child, NewEvaluationForm},
        {IDR_ASSESSMENT_SUMMARY, u"AssessmentSummary", u"assessment summary", child,
         NewAssessmentSummary},
        {IDR_GOALS_HIERARCHY, u"CQZGoalWin", u"goals hierarchy", child,
         [] { return (CView*)new CQZGoalWin; }},
        {IDR_RANKING_RESULTS, u"CQZRankWin", u"ranking results", child,
         RankingViewFactory(IDR_RANKING_RESULTS)},
        {IDR_ALTERNATIVE_GRAPH, u"GraphAltWin", u"alternative graph", child,
         ResultsGraphViewFactory(IDR_ALTERNATIVE_GRAPH)},
        {IDR_COMPARE_ALTERNATIVES_GRAPH, u"CompAltWin", u"compare alternatives graph", child,
         ResultsGraphViewFactory(IDR_COMPARE_ALTERNATIVES_GRAPH)},
        {IDR_COMPARE_ALTERNATIVES_TABLE, u"CompAltTbl", u"compare alternatives table", child,
         ResultsGraphViewFactory(IDR_COMPARE_ALTERNATIVES_TABLE)},
        {IDR_ALTERNATIVE_UNCERTAINTY_GRAPH, u"AltUncWin", u"alternative uncertainty graph", child,
         NewAltUncWin},
        {IDR_WEIGHT_GRAPH, u"WeightGr", u"weight graph", child,
         [] { return NewReviewView(IDR_WEIGHT_GRAPH); }},
        {IDR_SENSITIVITY_TABLE, u"CQZSensWin", u"sensitivity table", child,
         SensitivityViewFactory(IDR_SENSITIVITY_TABLE)},
        {IDR_STACKED_BAR_RANKING, u"CQZStackWin", u"stacked-bar ranking", child,
         RankingViewFactory(IDR_STACKED_BAR_RANKING)},
        {IDR_RANKING_RESULTS_GRAPH, u"ResGraphWin", u"ranking results graph", child,
         SensitivityViewFactory(IDR_RANKING_RESULTS_GRAPH)},
        {IDR_MEASURE_EQUIVALENTS_RANKING, u"CQZMeasEquiv", u"measure equivalents ranking", child,
         SensitivityViewFactory(IDR_MEASURE_EQUIVALENTS_RANKING)},
        {IDR_CUTOFF_SUMMARY, u"CutoffWin", u"cutoff summary", child,
         RankingViewFactory(IDR_CUTOFF_SUMMARY)},
        {IDR_PORTFOLIO, u"PortfolioWin", u"portfolio", child, PortfolioViewFactory(IDR_PORTFOLIO)},
        {IDR_MUF_FORMULAS, u"MUFFormulaWin", u"MUF formulas", child,
         [] { return NewReviewView(IDR_MUF_FORMULAS); }},
        {IDR_SUF_FORMULAS, u"SUFFormulaWin", u"SUF formulas", child,
         [] { return NewReviewView(IDR_SUF_FORMULAS); }},
        {IDR_PERCENTAGE_WEIGHTS, u"PctWeightsWin", u"percentage weights", child,
         SensitivityViewFactory(IDR_PERCENTAGE_WEIGHTS)},
        {IDR_SENSITIVITY_GRAPH, u"QZSensGr", u"sensitivity graph", child,
         SensitivityViewFactory(IDR_SENSITIVITY_GRAPH)},
        {IDR_SCATTER_DIAGRAM, u"QZScatter", u"scatter diagram", child,
         ResultsGraphViewFactory(IDR_SCATTER_DIAGRAM)},
        {IDR_EFFICIENT_FRONTIER, u"FrontierWin", u"efficient frontier", child,
         PortfolioViewFactory(IDR_EFFICIENT_FRONTIER)},
        {IDR_AHP_ASSESSMENT, u"AHPSpread", u"AHP assessment", child,
         [] { return (CView*)new AHPSpread; }},
        {IDR_DIRECT_WEIGHT_ENTRY, u"DirectAssWin", u"direct weight entry", child,
         [] { return (CView*)new DirectAssWin; }},
        {IDR_SMART_ASSESSMENT, u"QZSmart", u"SMART assessment", child,
         [] { return (CView*)new QZSmart; }},
        {IDR_SMARTER_ASSESSMENT, u"SmarterAss", u"SMARTER assessment", child,
         [] { return (CView*)new SmarterAss; }},
        {IDR_SUF_ASSESSMENT, u"SUFAssess", u"SUF assessment", child,
         [] { return (CView*)new SUFAssess; }},
        {IDR_BALANCE_BEAM_ASSESSMENT, u"BBAssess", u"balance beam assessment", child,
         [] { return NewReviewView(IDR_BALANCE_BEAM_ASSESSMENT); }},
        {IDR_ALTERNATIVE_VARIANTS, u"VariantWin", u"alternative variants", child,
         PortfolioViewFactory(IDR_ALTERNATIVE_VARIANTS)},
        {IDR_DIRECT_SUF_ASSESSMENT, u"DirectSUFAssess", u"direct SUF assessment", child,
         [] { return (CView*)new DirectSUFAssess; }},
        {IDR_INTERACTION_ASSESSMENT, u"ProbIactAss", u"interaction assessment", child,
         [] { return NewTradeoffView(IDR_INTERACTION_ASSESSMENT); }},
        {IDR_INTERACTION_TRADEOFF, u"TradeIAss", u"interaction tradeoff", child,
         [] { return NewTradeoffView(IDR_INTERACTION_TRADEOFF); }},
        {IDR_INTERACTION_TRADEOFF_REVIEW, u"TradeIReview", u"interaction tradeoff review", child,
         [] { return NewTradeoffView(IDR_INTERACTION_TRADEOFF_REVIEW); }},
        {IDR_CATEGORY_MULTIPLIERS, u"AssCatMult", u"category multipliers", child,
         [] { return NewReviewView(IDR_CATEGORY_MULTIPLIERS); }},
        {IDR_COMMON_UNITS, u"SUFWin", u"common units", child,
         [] { return NewReviewView(IDR_COMMON_UNITS); }},
        {IDR_TRADEOFF_SUMMARY_GRAPH, u"BubbleDiagram", u"tradeoff summary graph", child,
         [] { return NewReviewView(IDR_TRADEOFF_SUMMARY_GRAPH); }},
        {IDR_CONSISTENCY_ASSESSMENT, u"ConsistAss", u"consistency assessment", child,
         [] { return NewTradeoffView(IDR_CONSISTENCY_ASSESSMENT); }},
        {IDR_CONSISTENCY_REVIEW, u"ConsistReview", u"consistency review", child,
         [] { return NewTradeoffView(IDR_CONSISTENCY_REVIEW); }},
        {IDR_CONSISTENCY_CHECK, u"ConsistWin", u"consistency check", child,
         [] { return NewTradeoffView(IDR_CONSISTENCY_CHECK); }},
        {IDR_TRADEOFF_START, u"TradeBegin", u"tradeoff start", child,
         [] { return NewTradeoffView(IDR_TRADEOFF_START); }},
        {IDR_TRADEOFF_ASSESSMENT, u"TradeAssess", u"tradeoff assessment", child,
         [] { return NewTradeoffView(IDR_TRADEOFF_ASSESSMENT); }},
        {IDR_TRADEOFF_REVIEW, u"TradeReview", u"tradeoff review", child,
         [] { return NewTradeoffView(IDR_TRADEOFF_REVIEW); }},
        {IDR_TRADEOFF, u"TradeView", u"tradeoff", child,
         [] { return NewReviewView(IDR_TRADEOFF); }},
        {IDR_TRADEOFFS_BY_ONE_MEASURE, u"TrdByOne", u"tradeoffs by one measure", child,
         [] { return NewReviewView(IDR_TRADEOFFS_BY_ONE_MEASURE); }},
        {IDR_PAIRS_OF_MEASURES_GRAPH, u"GraphPair", u"pairs of measures graph", child,
         ResultsGraphViewFactory(IDR_PAIRS_OF_MEASURES_GRAPH)},
        {IDR_UNCERTAINTY_SUMMARY, u"CUncSumWin", u"uncertainty summary", child, NewUncSumWin},
        {IDR_GROUP_QUESTION, u"QWin", u"group question", child, NewQWin},
        {IDR_DYNAMIC_SENSITIVITY_WEIGHTS, u"DynamicSensTop", u"dynamic sensitivity weights", child,
         SensitivityViewFactory(IDR_DYNAMIC_SENSITIVITY_WEIGHTS)},
    };
    // Returning a reference is sound because the vector is static and outlives the call. Callers
    // read the one shared table, and since it is const they cannot add or reorder kinds at run
    // time; changes belong in the list above.
    return kinds;
}
