// The portfolio window's opening, commands and stepping through a frontier's list.
#include "app/portfolio/PortfolioWin.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/portfolio/PortSortDlg.h"
#include "app/portfolio/SolverCBC.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/QZEdit.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewStart.h"
#include "app/shell/qznanalysis.h"
#include "app/views/ShownObjects.h"
#include "base/format.h"
#include "model/core/measure.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/WinConst.h"

namespace {

// Also sent when a portfolio is stored or a cancelled solve has changed the budgets, so the hint
// alone does not prove that changedIndex is new.
constexpr int kFrontierStep = 18;  // hint: a portfolio of a frontier's list was chosen

} // namespace

PortfolioWin::PortfolioWin() {
    viewId = kTemplateId;
    title = u"Portfolio Window";
    // The list only refers to its elements and must not delete them along with the window.
    ungrouped_.SetOwnsElements(false);
    if (theMainFrame)
        for (int k = 0; k < 4; ++k)
            sortSettings[k] = theMainFrame->portfolioSettings[k];
    // Budget boxes hold amounts, not weights.
    weightLower = 0.0;
    weightUpper = std::numeric_limits<double>::max();
}

PortfolioWin::~PortfolioWin() = default;

// Fixes the window's mode. A linked view or a list means frontier mode, in which the window steps
// through list_; otherwise it shows the scenario's own portfolio and can solve for a new one.
// Ownership of a list or portfolio moves out of start.
void PortfolioWin::TakeStart(ViewStart& start) {
    frameWindow = start.frame;
    frontierView_ = start.linkedView;
    frontierMode_ = start.linkedView != nullptr || start.portfolioList != nullptr;
    if (!frontierMode_) return;
    if (start.portfolioList) {
        list_ = std::move(start.portfolioList);
    } else {
        list_ = std::make_unique<portfolioarr>();
        // A lone portfolio becomes a list of one, so the stepping code needs no special case for
        // it.
        if (start.ownPortfolio) list_->add(start.ownPortfolio.release());
    }
    count_ = list_->GetItemsInContainer();
    // An index of 7 in a list of 5 becomes 4. The empty list is split off as -1, because clamp
    // must not be given an upper bound below its lower one.
    currentIndex_ = count_ == 0 ? -1 : std::clamp(start.portfolioIndex, 0, count_ - 1);
    // Portfolios in a list are already solved, so the details and scatter commands are available
    // at once.
    computed_ = true;
}

void PortfolioWin::OnInitialUpdate() {
    CQZNAssess::OnInitialUpdate();
    if (analysisShown) scenario_ = analysisShown->scen(analysisShown->curscen);
    // calcws runs before the picture is built, and the window is sized last because it takes its
    // size from the finished picture.
    if (tradeset* set = ViewPrefSet()) set->calcws();
    BuildPicture();
    SizeToPicture();
}

// ---- commands ----

const CommandMap& PortfolioWin::GetCommandMap() const {
    using M = CommandMap;
    // Built on the first call and shared by all portfolio windows. The base class's map is handed
    // in so that its commands stay reachable.
    static const M map(CQZNAssess::GetCommandMap(),
                       {
                           M::On(kComputePortfolio, &PortfolioWin::OnComputePortfolio),
                           M::On(kEditScenario, &PortfolioWin::OnEditScenario),
                           M::On(kShowDetails, &PortfolioWin::OnShowDetails),
                           M::On(kScatterDiagram, &PortfolioWin::OnScatterDiagram),
                           M::On(kLeftArrow, &PortfolioWin::OnLeftArrow),
                           M::On(kRightArrow, &PortfolioWin::OnRightArrow),
                           M::On(kPrevHighlight, &PortfolioWin::OnPrevHighlight),
                           M::On(kNextHighlight, &PortfolioWin::OnNextHighlight),
                           M::On(ID_SORT, &PortfolioWin::OnSortPortfolio),
                           M::OnUpdate(ID_SORT, &PortfolioWin::OnUpdateAlways),
                           M::OnUpdate(kShowDetails, &PortfolioWin::OnUpdateComputed),
                           M::OnUpdate(kScatterDiagram, &PortfolioWin::OnUpdateComputed),
                           M::OnUpdate(kComputePortfolio, &PortfolioWin::OnUpdateScenarioMode),
                           M::OnUpdate(kEditScenario, &PortfolioWin::OnUpdateScenarioMode),
                           M::OnUpdate(kLeftArrow, &PortfolioWin::OnUpdateFrontierMode),
                           M::OnUpdate(kRightArrow, &PortfolioWin::OnUpdateFrontierMode),
                           M::OnUpdate(kPrevHighlight, &PortfolioWin::OnUpdateFrontierMode),
                           M::OnUpdate(kNextHighlight, &PortfolioWin::OnUpdateFrontierMode),
                       });
    return map;
}

void PortfolioWin::OnUpdateComputed(CCmdUI* ui) {
    ui->Enable(computed_);
}

void PortfolioWin::OnUpdateScenarioMode(CCmdUI* ui) {
    ui->Enable(!frontierMode_ && scenario_);
}

void PortfolioWin::OnUpdateFrontierMode(CCmdUI* ui) {
    ui->Enable(frontierMode_ && count_ > 0);
}

void PortfolioWin::OnUpdateAlways(CCmdUI* ui) {
    ui->Enable(true);
}

// Appends one amount per budget, in budget order; box i has the id kFirstEditId + i. On false the
// vector may be partly filled and must be discarded. The caller changes budgets only after every
// box has been read, so a bad third box leaves the first two budgets as they were.
bool PortfolioWin::ReadBudgetBoxes(std::vector<double>& amounts) {
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    for (int i = 0; scenario_ && i < scenario_->getNumBudgets(); ++i) {
        QZEdit* box = FindEditById(kFirstEditId + i);
        if (!box) return false;
        // A box the user left as it is shows its amount rounded: the amount itself is taken.
        if (!box->GetModify()) {
            amounts.push_back(box->value);
            continue;
        }
        std::u16string text = box->GetWindowText().substr(0, 255);
        // NaN is passed as the value to keep, so that a failed parse can be told from a typed 0.
        const double amount = ParseNumberOrKeep(text, notANumber);
        if (std::isnan(amount)) return false; // the parser said so already
        if (amount < 0.0) {
            ShowError(u"Data entry error.  Old value kept");
            return false;
        }
        amounts.push_back(amount);
    }
    return true;
}

void PortfolioWin::OnComputePortfolio() {
    if (frontierMode_ || !scenario_) return;
    std::vector<double> amounts;
    if (!ReadBudgetBoxes(amounts)) return;
    for (std::size_t i = 0; i < amounts.size(); ++i)
        scenario_->getBudget(static_cast<int>(i))->setBudget(amounts[i]);
    SolverCBC solver;
    SolveResult result = solver.solve(scenario_, true);
    // Set for every outcome, even a cancelled solve, so the details and scatter commands become
    // available after the first attempt.
    computed_ = true;
    // Only a selection that meets every row is a solution. When the solver found none (and has
    // said why), the scenario's portfolio is the empty one, so that no earlier portfolio is
    // shown beside budgets it was not computed for; a solve the user cancelled changes no
    // portfolio.
    if (result.chosen) {
        StorePortfolio(std::move(result.chosen));
    } else if (!result.cancelled) {
        auto empty = std::make_unique<portfolio>(0, analysisShown);
        empty->init(scenario_);
        StorePortfolio(std::move(empty));
    } else if (theMainFrame) {
        theMainFrame->changedScenario = scenario_;
        theMainFrame->AnalysisChanged(kFrontierStep, this); // the budgets changed
    }
    Rebuild();
}

// Replaces the scenario's portfolio and leaves the scenario owning the new one. Any pointer to the
// old one is dead after the delete, so the other views are told right after the swap. scenario_
// must not be null, and chosen must not be the portfolio the scenario already holds.
void PortfolioWin::StorePortfolio(std::unique_ptr<portfolio> chosen) {
    delete scenario_->portfolio;
    scenario_->portfolio = chosen.release();
    if (!theMainFrame) return;
    theMainFrame->changedScenario = scenario_;
    theMainFrame->AnalysisChanged(kFrontierStep, this);
}

// Gives the scenario a copy of the frontier portfolio on display, for the windows that read the
// scenario and not this list. The original stays with the list, hence the dup.
void PortfolioWin::StoreDisplayedCopy() {
    if (!frontierMode_ || !displayed_ || !scenario_) return;
    // An equal portfolio with the same number of budget amounts stays, and no hint goes out. If
    // the numbers differ, the copy is stored even where isEqualP holds.
    if (scenario_->portfolio && scenario_->portfolio->isEqualP(displayed_, scenario_) &&
        scenario_->portfolio->budgetAmts.GetItemsInContainer() ==
            displayed_->budgetAmts.GetItemsInContainer())
        return;
    StorePortfolio(std::unique_ptr<portfolio>(displayed_->dup()));
}

void PortfolioWin::OnEditScenario() {
    if (frontierMode_ || !theMainFrame || !analysisShown) return;
    qznanalysis* a = theAnalysis;
    const bool assessing = a && a->assessing;
    // Assessing is switched off while the properties are edited, then put back to its earlier
    // value.
    if (a) a->assessing = false;
    // The scenario may be gone when this returns, so the pointer is first only looked up in the
    // list of scenarios, not followed.
    theMainFrame->EditObjectProperties(scenario_, true);
    if (a) a->assessing = assessing;
    // The sheet stores its edits into the scenario it was given: the window stays on its own
    // scenario, which need not be the current one.
    if (analysisShown->scenarios.Find(scenario_) < 0)
        scenario_ = analysisShown->scen(analysisShown->curscen);
    Rebuild();
}

void PortfolioWin::OnShowDetails() {
    if (!computed_ || !theMainFrame) return;
    // The copy goes in before the window opens, because the details sheet reads the scenario's
    // stored portfolio.
    StoreDisplayedCopy();
    theMainFrame->OpenPortfolioDetails();
}

void PortfolioWin::OnScatterDiagram() {
    if (!computed_ || !theMainFrame || !scenario_) return;
    StoreDisplayedCopy();
    // Outside frontier mode the scenario may have no portfolio yet. The empty one is stored
    // directly, without the hint StorePortfolio sends, and belongs to the scenario from then on.
    if (!scenario_->portfolio) {
        auto empty = std::make_unique<portfolio>(0, analysisShown);
        empty->init(scenario_);
        scenario_->portfolio = empty.release();
    }
    theMainFrame->OpenScatterFromPortfolio();
}

void PortfolioWin::OnSortPortfolio() {
    PortSortDlg dialog(this, sortSettings);
    if (dialog.DoModal() != IDOK) return;
    // The main frame's copy is what the next portfolio window starts from; cancelling changes
    // neither copy.
    for (int k = 0; k < 4; ++k) {
        sortSettings[k] = dialog.settings[k];
        if (theMainFrame) theMainFrame->portfolioSettings[k] = dialog.settings[k];
    }
    Rebuild();
}

void PortfolioWin::OnPrevHighlight() {
    // highlight_ is -1 for changes from the previous portfolio, 1 for changes in the next and 0
    // for none. Repeating a command turns its highlight off, while the other command switches
    // straight over: from 1, this one gives -1, then 0.
    highlight_ = highlight_ == -1 ? 0 : -1;
    Rebuild();
}

void PortfolioWin::OnNextHighlight() {
    highlight_ = highlight_ == 1 ? 0 : 1;
    Rebuild();
}

// ---- the frontier's list ----

void PortfolioWin::StepTo(int index) {
    if (!frontierMode_ || count_ == 0) return;
    // Steps wrap at both ends. The remainder of a negative number is negative in C++, so count_ is
    // added before the second one: with 5 portfolios, -1 becomes 4 and 5 becomes 0.
    currentIndex_ = ((index % count_) + count_) % count_;
    // Comes before the copy, which is taken from the displayed portfolio.
    ShowDisplayed();
    StoreDisplayedCopy();
    Rebuild();
    if (!theMainFrame) return;
    // Set before the hint goes out, because the receivers read the new position from it during the
    // call.
    theMainFrame->changedIndex = currentIndex_;
    theMainFrame->AnalysisChanged(kFrontierStep, this);
}

// Up and right step forward, down and left step back; outside frontier mode, all keys go to the
// base class.
void PortfolioWin::OnKeyUp(int key, int repeat, unsigned flags) {
    if (!frontierMode_) {
        CQZNAssess::OnKeyUp(key, repeat, flags);
        return;
    }
    switch (key) {
    case VK_UP:
    case VK_RIGHT:
        StepTo(currentIndex_ + 1);
        break;
    case VK_DOWN:
    case VK_LEFT:
        StepTo(currentIndex_ - 1);
        break;
    default:
        CQZNAssess::OnKeyUp(key, repeat, flags);
    }
}

void PortfolioWin::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
    // Follows only the frontier view this window was opened from, since an index from another
    // frontier would mean nothing in this list. The range test keeps the index inside the list.
    // StepTo is not used here, as it would send the hint again.
    if (hint == kFrontierStep && frontierMode_ && sender && sender == frontierView_ &&
        theMainFrame && theMainFrame->changedIndex >= 0 &&
        theMainFrame->changedIndex < count_) {
        currentIndex_ = theMainFrame->changedIndex;
        ShowDisplayed();
    }
    CQZNAssess::OnUpdate(sender, hint, hintObject);
}

void PortfolioWin::ListShownObjects(ShownObjects& shown) {
    CQZNAssess::ListShownObjects(shown);
    shown.Add(scenario_);
}

// The pointer is cleared ahead of the base call, so that nothing the call sets off can follow it.
void PortfolioWin::OnObjectDeleted(namedclass* object) {
    displayed_ = nullptr; // the scenario's portfolio went with it
    CQZNAssess::OnObjectDeleted(object);
}

std::u16string PortfolioWin::GetToolTipText(int controlId) {
    switch (controlId) {
    case kComputePortfolio:
        return u"Compute portfolio for current scenario";
    case kShowDetails:
        return u"Show portfolio details window";
    case kScatterDiagram:
        return u"Show scatter diagram of current portfolio";
    case kEditScenario:
        return u"Edit current scenario";
    case kLeftArrow:
        return u"Move to previous portfolio";
    case kRightArrow:
        return u"Move to next portfolio";
    case kNextHighlight:
        return u"Highlight changes in next portfolio";
    case kPrevHighlight:
        return u"Highlight changes from previous portfolio";
    }
    // Budget boxes are numbered upwards from kFirstEditId, as in ReadBudgetBoxes, so the
    // difference is the budget's index. Ids outside that range get an empty text.
    const int budget = controlId - kFirstEditId;
    if (scenario_ && budget >= 0 && budget < scenario_->getNumBudgets()) {
        scenarioBudget* b = scenario_->getBudget(budget);
        if (b && b->member) return base::format(u"Current budget for %s", b->member->name());
    }
    return {};
}
