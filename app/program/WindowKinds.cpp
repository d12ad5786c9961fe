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

CFrameWnd* ChildFrame() {
    return new CChildFrame;
}

// The dynamic-sensitivity frame: the template's view above, the weights pane below.
CDocTemplate::FrameFactory SplitterFrame(CDocTemplate::ViewFactory lowerPane) {
    if (!lowerPane) return {};
    return [lowerPane] { return static_cast<CFrameWnd*>(new CSplitterFrame(lowerPane)); };
}

} // namespace

const std::vector<WindowKindSpec>& WindowKinds() {
    const auto child = ChildFrame;
    static const std::vector<WindowKindSpec> kinds = {
        {108, u"QZSpread", u"data matrix", child, [] { return (CView*)new QZSpread; }},
        {102, u"ResMatrix", u"ranking results matrix", child, ResultsGraphViewFactory(102)},
        {232, u"PortfolioDetails", u"portfolio details", child, PortfolioViewFactory(232)},
        {235, u"RankingDetails", u"ranking details", child, RankingViewFactory(235)},
        {234, u"OrderOfBuy", u"order of buy", child, PortfolioViewFactory(234)},
        {233, u"PortfolioModel", u"portfolio model", child, PortfolioViewFactory(233)},
        {121, u"DynamicSensBottom", u"dynamic sensitivity",
         SplitterFrame(SensitivityViewFactory(122)), SensitivityViewFactory(121)},
        // The brainstorming window's frame (brainstormSplitter) comes with its views.
        {174, u"TreeWnd", u"brainstorming", [] { return (CFrameWnd*)new BrainstormFrame; },
         [] { return (CView*)new TreeWnd; }},
        {159, u"PrefSetMatrix", u"preference set summary", child,
         [] { return (CView*)new PrefSetMatrix; }},
        {137, u"CommentsSummary", u"comments summary", child, NewCommentsSummary},
        {164, u"QuestionnaireWin", u"questionnaire", child, NewQuestionnaireWin},
        {173, u"EvaluationForm", u"evaluation form", child, NewEvaluationForm},
        {140, u"AssessmentSummary", u"assessment summary", child, NewAssessmentSummary},
        {117, u"CQZGoalWin", u"goals hierarchy", child, [] { return (CView*)new CQZGoalWin; }},
        {105, u"CQZRankWin", u"ranking results", child, RankingViewFactory(105)},
        {150, u"GraphAltWin", u"alternative graph", child, ResultsGraphViewFactory(150)},
        {151, u"CompAltWin", u"compare alternatives graph", child, ResultsGraphViewFactory(151)},
        {152, u"CompAltTbl", u"compare alternatives table", child, ResultsGraphViewFactory(152)},
        {157, u"AltUncWin", u"alternative uncertainty graph", child, NewAltUncWin},
        {158, u"WeightGr", u"weight graph", child, [] { return NewReviewView(158); }},
        {113, u"CQZSensWin", u"sensitivity table", child, SensitivityViewFactory(113)},
        {114, u"CQZStackWin", u"stacked-bar ranking", child, RankingViewFactory(114)},
        {149, u"ResGraphWin", u"ranking results graph", child, SensitivityViewFactory(149)},
        {115, u"CQZMeasEquiv", u"measure equivalents ranking", child, SensitivityViewFactory(115)},
        {153, u"CutoffWin", u"cutoff summary", child, RankingViewFactory(153)},
        {230, u"PortfolioWin", u"portfolio", child, PortfolioViewFactory(230)},
        {154, u"MUFFormulaWin", u"MUF formulas", child, [] { return NewReviewView(154); }},
        {155, u"SUFFormulaWin", u"SUF formulas", child, [] { return NewReviewView(155); }},
        {156, u"PctWeightsWin", u"percentage weights", child, SensitivityViewFactory(156)},
        {116, u"QZSensGr", u"sensitivity graph", child, SensitivityViewFactory(116)},
        {106, u"QZScatter", u"scatter diagram", child, ResultsGraphViewFactory(106)},
        {231, u"FrontierWin", u"efficient frontier", child, PortfolioViewFactory(231)},
        {118, u"AHPSpread", u"AHP assessment", child, [] { return (CView*)new AHPSpread; }},
        {119, u"DirectAssWin", u"direct weight entry", child,
         [] { return (CView*)new DirectAssWin; }},
        {120, u"QZSmart", u"SMART assessment", child, [] { return (CView*)new QZSmart; }},
        {160, u"SmarterAss", u"SMARTER assessment", child,
         [] { return (CView*)new SmarterAss; }},
        {175, u"SUFAssess", u"SUF assessment", child, [] { return (CView*)new SUFAssess; }},
        {203, u"BBAssess", u"balance beam assessment", child, [] { return NewReviewView(203); }},
        {200, u"VariantWin", u"alternative variants", child, PortfolioViewFactory(200)},
        {161, u"DirectSUFAssess", u"direct SUF assessment", child,
         [] { return (CView*)new DirectSUFAssess; }},
        {166, u"ProbIactAss", u"interaction assessment", child, [] { return NewTradeoffView(166); }},
        {170, u"TradeIAss", u"interaction tradeoff", child, [] { return NewTradeoffView(170); }},
        {171, u"TradeIReview", u"interaction tradeoff review", child, [] { return NewTradeoffView(171); }},
        {125, u"AssCatMult", u"category multipliers", child, [] { return NewReviewView(125); }},
        {107, u"SUFWin", u"common units", child, [] { return NewReviewView(107); }},
        {131, u"BubbleDiagram", u"tradeoff summary graph", child, [] { return NewReviewView(131); }},
        {167, u"ConsistAss", u"consistency assessment", child, [] { return NewTradeoffView(167); }},
        {168, u"ConsistReview", u"consistency review", child, [] { return NewTradeoffView(168); }},
        {169, u"ConsistWin", u"consistency check", child, [] { return NewTradeoffView(169); }},
        {132, u"TradeBegin", u"tradeoff start", child, [] { return NewTradeoffView(132); }},
        {135, u"TradeAssess", u"tradeoff assessment", child, [] { return NewTradeoffView(135); }},
        {133, u"TradeReview", u"tradeoff review", child, [] { return NewTradeoffView(133); }},
        {134, u"TradeView", u"tradeoff", child, [] { return NewReviewView(134); }},
        {138, u"TrdByOne", u"tradeoffs by one measure", child, [] { return NewReviewView(138); }},
        {111, u"GraphPair", u"pairs of measures graph", child, ResultsGraphViewFactory(111)},
        {148, u"CUncSumWin", u"uncertainty summary", child, NewUncSumWin},
        {172, u"QWin", u"group question", child, NewQWin},
        {122, u"DynamicSensTop", u"dynamic sensitivity weights", child,
         SensitivityViewFactory(122)},
    };
    return kinds;
}
