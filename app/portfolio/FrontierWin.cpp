// The efficient frontier window: loading a frontier, the graph, and the selection it shares
// with the portfolio and order-of-buy windows opened from it.
#include "app/portfolio/FrontierWin.h"

#include <cmath>

#include "app/portfolio/FrontierDlg.h"
#include "app/portfolio/OrderOfBuy.h"
#include "app/portfolio/PortfolioWin.h"
#include "app/portfolio/PortfolioWords.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewStart.h"
#include "app/shell/qznanalysis.h"
#include "app/views/ShownObjects.h"
#include "base/format.h"
#include "graphics/TGPen.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TPolyshape.h"
#include "graphics/TShape.h"
#include "model/core/measure.h"
#include "model/core/member.h"
#include "model/core/qzutil.h"
#include "model/core/sensitivity.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/Cursors.h"
#include "platform/core/WinConst.h"

namespace {

// The plot area in picture coordinates. The bottom is the larger number because y grows downwards.
constexpr int kLeft = 150, kRight = 600, kBottom = 400, kTop = 75;
constexpr COLORREF kSelectedColour = 0xAF00; // RGB(0, 175, 0)

} // namespace

// The index travels in theMainFrame->changedIndex because the hint says only what kind of change
// it is; OnUpdate reads it back from there. Without a main frame or a document nothing is sent.
void AnnounceFrontierSelection(CView* sender, int index) {
    if (!theMainFrame || !theCurrentDoc) return;
    // Windows that follow may pass the selection on: the index of an outer announcement stays.
    const int outer = theMainFrame->changedIndex;
    theMainFrame->changedIndex = index;
    theCurrentDoc->UpdateAllViews(sender, kFrontierSelection);
    theMainFrame->changedIndex = outer;
}

FrontierWin::FrontierWin() : markers_(std::make_unique<pxg::TSubpicture>(1)) {
    viewId = kTemplateId;
    optionsDialogId = kOptionsDialog;
    textOutput = false;
    title = u"Efficient Frontier Graph";
}

FrontierWin::~FrontierWin() {
    markers_->RemoveAll(); // the picture owns the markers
}

void FrontierWin::TakeStart(ViewStart& start) {
    frameWindow = start.frame;
    statusOn_ = true;
    // Options of another kind cast to null, and Load then does nothing.
    Load(dynamic_cast<FrontierDlg*>(start.options));
}

void FrontierWin::OnInitialUpdate() {
    CQZNAssess::OnInitialUpdate();
    {
        CWaitCursor wait;
        BuildPicture();
    }
    title = u"Efficient Frontier Graph";
    SizeToPicture();
    if (CFrameWnd* frame = GetParentFrame()) {
        // Restored before it is moved, so that a maximized or minimized frame takes the new size
        // as a normal window.
        frame->ShowWindow(SW_RESTORE);
        frame->MoveWindow(25, 25, 700, 600);
    }
}

bool FrontierWin::ApplyOptions() {
    // With no dialog waiting, or one without a record, the frontier already loaded stays.
    Load(theMainFrame ? dynamic_cast<FrontierDlg*>(theMainFrame->nextViewDialog) : nullptr);
    return true;
}

CDialog* FrontierWin::CreateOptionsDialog() {
    return new FrontierDlg(this);
}

void FrontierWin::Load(FrontierDlg* dialog) {
    if (dialog && dialog->record() && dialog->scenario())
        LoadRecord(dialog->scenario(), dialog->record());
}

// Fills the parallel vectors that the drawing, status and hover code read, each indexed by the
// portfolio's position in list_. The copying comes first, because count_ is taken from the copy
// and Benefits runs up to count_.
void FrontierWin::LoadRecord(Scenario* s, sensitivity* record) {
    scenario_ = s;
    budgetIndex_ = record->budgetindex;
    optimize_ = record->frontiermethod == 0;
    // The view works on copies because the next computation in the dialog empties the scenario's
    // list of records.
    CopyPortfolios(record->portfolios);
    count_ = list_->GetItemsInContainer();
    // Done ahead of Benefits, which hands the same preference set to the benefit calculation.
    if (tradeset* set = ViewPrefSet()) set->calcws();
    ratio_.clear(), benefit_.clear(), cost_.clear(), budget_.clear();
    // Starting values beyond ordinary amounts, so that the first portfolio replaces both the
    // minimum and the maximum.
    costMin_ = benefitMin_ = budgetMin_ = 1e99;
    costMax_ = benefitMax_ = budgetMax_ = ratioMax_ = -1e99;
    labelled_.assign(count_, 0);
    selected_ = 0;
    lastHovered_ = nullptr;
    const std::vector<std::vector<double>> costs = CostTable();
    const std::vector<double> benefits = Benefits();
    std::vector<int> chosen;
    for (int i = 0; i < count_; ++i) {
        portfolio* p = list_->p(i);
        p->index = i;
        p->fixname();
        const double c = TableCost(*p, costs, chosen), b = benefits[i], g = BudgetOf(p);
        // Benefit 6 at cost 3 gives 2. A benefit at no cost gets the marker kNoCost instead of a
        // division by zero, and nothing for nothing counts as 0.
        const double r = c != 0.0 ? b / c : (b != 0.0 ? kNoCost : 0.0);
        cost_.push_back(c), benefit_.push_back(b), budget_.push_back(g), ratio_.push_back(r);
        costMin_ = std::min(costMin_, c), costMax_ = std::max(costMax_, c);
        benefitMin_ = std::min(benefitMin_, b), benefitMax_ = std::max(benefitMax_, b);
        budgetMin_ = std::min(budgetMin_, g), budgetMax_ = std::max(budgetMax_, g);
        // The marker is kept out of the maximum, which is the 100 percent that ShowStatus measures
        // against.
        if (r != kNoCost) ratioMax_ = std::max(ratioMax_, r);
    }
}

void FrontierWin::CopyPortfolios(portfolioarr& from) {
    // A frontier of a thousand portfolios holds a million flags, each an object of its own:
    // the portfolios already held are overwritten in place, fresh ones made only for the rest.
    const int n = from.GetItemsInContainer();
    // Overwriting in place is used only while both lists have the same owner, judged by their
    // first portfolios. Otherwise the copies are made afresh.
    if (!list_ || (n > 0 && list_->GetItemsInContainer() > 0 &&
                   list_->p(0)->owner != from.p(0)->owner)) {
        list_.reset();
        list_ = std::make_unique<portfolioarr>();
    }
    // Holding 5 and loading 3 erases positions 4 and 3 and assigns 0 to 2; loading 7 assigns 0 to
    // 4 and duplicates 5 and 6.
    while (list_->GetItemsInContainer() > n)
        list_->erase(list_->GetItemsInContainer() - 1);
    for (int i = 0; i < n; ++i)
        if (i < list_->GetItemsInContainer())
            list_->p(i)->assign(*from.p(i));
        else
            list_->add(from.p(i)->dup());
}

// A negative budgetIndex_ means all budgets together. A budget without a member costs nothing.
double FrontierWin::CostOf(portfolio* p) {
    if (!scenario_ || scenario_->getNumBudgets() == 0) return 0.0;
    if (budgetIndex_ < 0) return p->totalCost(scenario_);
    scenarioBudget* b = scenario_->getBudget(budgetIndex_);
    return b && b->member ? p->cost(b->member, scenario_) : 0.0;
}

// One row per budget counted, one column per candidate. The costs are worked out once here, so
// each portfolio of the frontier needs only additions. An empty table makes every cost 0, as
// CostOf gives for a scenario without budgets.
std::vector<std::vector<double>> FrontierWin::CostTable() const {
    std::vector<std::vector<double>> table;
    if (!scenario_ || scenario_->getNumBudgets() == 0) return table;
    const std::vector<namedclass*> items = scenario_->candidates();
    auto add = [&](member* m) {
        const int b = scenario_->budgetIdx(m);
        std::vector<double>& row = table.emplace_back();
        row.reserve(items.size());
        for (namedclass* item : items)
            row.push_back(portfolio::candidatecost(item, m, b));
    };
    if (budgetIndex_ < 0) {
        for (int i = 0; i < scenario_->getNumBudgets(); ++i)
            if (member* m = scenario_->getBudget(i)->member) add(m);
    } else if (scenarioBudget* b = scenario_->getBudget(budgetIndex_); b && b->member) {
        add(b->member);
    }
    return table;
}

// With candidates 0 and 2 chosen, rows {5, 9, 1} and {2, 0, 4} give 6 + 6 = 12. The caller passes
// chosen in so that its memory is reused from one portfolio to the next.
double FrontierWin::TableCost(portfolio& p, const std::vector<std::vector<double>>& table,
                              std::vector<int>& chosen) {
    chosen.clear();
    for (int i = 0; i < p.flags.GetItemsInContainer(); ++i)
        if (p.flags.i(i) > 0) chosen.push_back(i);
    // Summed as CostOf sums: each budget's candidates in order, then the budgets in order.
    double sum = 0.0;
    for (const std::vector<double>& row : table) {
        // Each budget gets a sum of its own because floating-point addition depends on grouping;
        // adding straight into the total could differ from CostOf in the last digits.
        double part = 0.0;
        for (int i : chosen) {
            // The chosen positions ascend, so the first one past the row's end finishes the row.
            if (i >= static_cast<int>(row.size())) break;
            part += row[i];
        }
        sum += part;
    }
    return sum;
}

// The amount allowed, where CostOf gives the amount spent. A portfolio that holds no amount for
// the chosen budget counts as 0.
double FrontierWin::BudgetOf(portfolio* p) {
    if (!scenario_ || scenario_->getNumBudgets() == 0) return 0.0;
    if (budgetIndex_ < 0) return p->getTotalBudget();
    return budgetIndex_ < p->budgetAmts.GetItemsInContainer() ? p->budgetAmts.d(budgetIndex_)
                                                              : 0.0;
}

double FrontierWin::BenefitOf(portfolio* p) {
    if (!scenario_ || !scenario_->benefitMember) return 0.0;
    return p->u(scenario_->benefitMember, analysisShown, ViewPrefSet(), scenario_);
}

// The results are in list_ order, as LoadRecord expects. A benefit member that is no measure is
// worked out portfolio by portfolio.
std::vector<double> FrontierWin::Benefits() {
    std::vector<portfolio*> all;
    for (int i = 0; i < count_; ++i)
        all.push_back(list_->p(i));
    // A measure works out each candidate's share once for the whole frontier.
    auto* m = scenario_ ? dynamic_cast<measure*>(scenario_->benefitMember) : nullptr;
    if (m) return m->uports(all, ViewPrefSet(), scenario_);
    std::vector<double> out;
    for (portfolio* p : all)
        out.push_back(BenefitOf(p));
    return out;
}

// ---- the picture ----

bool FrontierWin::Scale(double cost, double benefit, int& x, int& y) const {
    // The horizontal scale runs from the lowest cost to the highest budget, so that the cost and
    // budget curves share one axis.
    const double fx = rangepct(cost, costMin_, budgetMax_);
    const double fy = rangepct(benefit, benefitMin_, benefitMax_);
    // Written as a negated range test so that NaN fails as well.
    if (!(fx >= 0.0 && fx <= 1.0 && fy >= 0.0 && fy <= 1.0)) return false;
    // The fraction is cut to a whole pixel: fx 0.5 gives 150 + 225 = 375, and fy 0.25 gives 400 -
    // 81.25, so 318.
    x = static_cast<int>(kLeft + (kRight - kLeft) * fx);
    y = static_cast<int>(kBottom + (kTop - kBottom) * fy);
    return true;
}

bool FrontierWin::MarkerPoint(int i, int& x, int& y) const {
    // Every portfolio up to i must scale, because DrawMarkers stops at the first that doesn't and
    // a later one has no marker. The last pass leaves x and y at portfolio i.
    for (int k = 0; k <= i && k < count_; ++k) {
        int bx, by;
        if (!Scale(cost_[k], benefit_[k], x, y) || !Scale(budget_[k], benefit_[k], bx, by))
            return false;
    }
    return i >= 0 && i < count_;
}

// The pointers into the old picture are dropped first. DrawAxes must come before DrawMarkers: it
// creates the status line, and ShowStatus does nothing without one.
void FrontierWin::BuildPicture() {
    markers_->RemoveAll();
    status_ = nullptr;
    lastHovered_ = nullptr;
    if (!scenario_) return;
    DrawAxes();
    DrawCurves();
    DrawMarkers();
    AddTextButton(0, 150, 550, 150, 40, kViewPortfolio, u"View Portfolio", 0, true);
    AddTextButton(0, 325, 550, 150, 40, kViewOrderOfBuy, u"View Order of Buy", 0, true);
    AddTextLabel(340, 560, 15, u" ");
    ShiftControls();
}

void FrontierWin::DrawAxes() {
    AddTextLabel(150, 25, 20,
                 base::format(u"Efficient frontier for %s %s", scenario_->name(),
                              VocabWord(analysisShown, vocab::scenario, u"Scenario")));
    AddAlignedLabel(140, 75, 15, UtilityText(benefitMax_, analysisShown), 2);
    AddAlignedLabel(140, 380, 15, base::format(u"%g", benefitMin_), 2);
    AddAlignedLabel(130, 237, 17, u"Benefit", 2);
    AddTextLabel(150, 401, 15, base::format(u"%g", budgetMin_));
    AddAlignedLabel(600, 401, 15, base::format(u"%g", budgetMax_), 2);
    // All budgets together have no single budget to name, so the axis is then captioned Total
    // Cost.
    scenarioBudget* b = budgetIndex_ >= 0 ? scenario_->getBudget(budgetIndex_) : nullptr;
    AddAlignedLabel(375, 425, 17,
                    b && b->member ? std::u16string(b->member->name()) : u"Total Cost", 6);
    pxg::TRectangle* box = pxg::makerect(kLeft, kBottom, kRight, kTop, 0, nullptr);
    box->GetBrush()->pattern = 2; // hollow
    picture->Add(box);
    status_ = AddTextLabel(150, 475, 17, u"");
}

// Both curves start in the bottom left corner of the box, not at the first portfolio. They end at
// the first portfolio that can't be scaled, by the same test as DrawMarkers.
void FrontierWin::DrawCurves() {
    auto* costCurve = pxg::makepolyline(0);
    auto* budgetCurve = pxg::makepolyline(0);
    costCurve->Add(new pxg::TGPoint(kLeft, kBottom));
    budgetCurve->Add(new pxg::TGPoint(kLeft, kBottom));
    for (int i = 0; i < count_; ++i) {
        int cx, cy, bx, by;
        if (!Scale(cost_[i], benefit_[i], cx, cy) || !Scale(budget_[i], benefit_[i], bx, by))
            break;
        costCurve->Add(new pxg::TGPoint(cx, cy));
        budgetCurve->Add(new pxg::TGPoint(bx, by));
        AddBudgetMarker(bx, by, 2, u"Unlabeled");
    }
    picture->Add(costCurve);
    picture->Add(budgetCurve);
}

// A marker's position in markers_ is its portfolio's index, which clicks and hovering rely on.
// That is why the loop breaks at a point off the scale: skipping it would shift every later index.
void FrontierWin::DrawMarkers() {
    for (int i = 0; i < count_; ++i) {
        int x, y, bx, by;
        if (!Scale(cost_[i], benefit_[i], x, y) || !Scale(budget_[i], benefit_[i], bx, by))
            break;
        portfolio* p = list_->p(i);
        if (labelled_[i])
            AddTextLabel(x + 5, y - 15, 20,
                         base::format(u"Portfolio %d: Cost: %g, Ben: %s", i, cost_[i],
                                      UtilityText(benefit_[i], analysisShown)),
                         p);
        AddPortfolioMarker(x, y, 5, i == selected_ ? kSelectedColour : 0, p);
        // With several portfolios labelled, the line ends up on the highest numbered one.
        if (labelled_[i]) ShowStatus(i);
    }
}

// The same rectangle goes into three collections: hotSet finds it under the mouse, picture owns
// and draws it, and markers_ gives its index.
void FrontierWin::AddPortfolioMarker(int x, int y, int half, COLORREF colour, portfolio* p) {
    pxg::TRectangle* marker = pxg::makerect(x - half, y - half, x + half, y + half, 0, p);
    marker->modelObject = p;
    SetFillColor(marker, colour);
    hotSet->Add(marker);
    picture->Add(marker);
    markers_->Add(marker);
}

// Left out of hotSet and markers_, so that these marks take no selection and don't disturb the
// portfolio indexes.
void FrontierWin::AddBudgetMarker(int x, int y, int half, std::u16string_view colourItem) {
    pxg::TRectangle* marker = pxg::makerect(x - half, y - half, x + half, y + half, 0, nullptr);
    SetFillColorByName(marker, colourItem);
    picture->Add(marker);
}

void FrontierWin::ShowStatus(int i) {
    if (!status_ || i < 0 || i >= count_) return;
    // The ratio is shown as a percentage of the best one: 1.5 against a best of 2 gives 75. NA
    // covers a portfolio without cost and a best ratio of 0, which can't be divided by.
    const std::u16string ratio =
        ratio_[i] == kNoCost || ratioMax_ == 0.0
            ? std::u16string(u"NA")
            : WholeNumberText(100.0 * ratio_[i] / ratioMax_);
    status_->SetText(
        base::format(u"Portfolio %d, budget: %g, cost: %g, benefit: %s, pct. benefit/cost "
                     u"ratio:  %s",
                     i, budget_[i], cost_[i],
                     UtilityText(benefit_[i], analysisShown), ratio)
            .c_str());
}

std::u16string FrontierWin::StatusText() const {
    return status_ && status_->GetText() ? std::u16string(status_->GetText()) : std::u16string();
}

// ---- the user ----

const CommandMap& FrontierWin::GetCommandMap() const {
    using M = CommandMap;
    static const M map(CQZNAssess::GetCommandMap(),
                       {
                           M::On(kViewPortfolio, &FrontierWin::OnViewPortfolio),
                           M::On(kViewOrderOfBuy, &FrontierWin::OnViewOrderOfBuy),
                       });
    return map;
}

std::u16string FrontierWin::GetToolTipText(int controlId) {
    switch (controlId) {
    case kViewOrderOfBuy:
        return u"Show portfolios in Order of Buy or Piano Roll display";
    case kViewPortfolio:
        return u"View portfolio window for current selection";
    }
    return {};
}

void FrontierWin::Select(int i, bool announce) {
    // Set before the rebuild, because DrawMarkers colours the selected marker from it.
    selected_ = i;
    Rebuild();
    if (announce) AnnounceFrontierSelection(this, i);
}

void FrontierWin::OnLButtonDown(unsigned, CPoint point) {
    // Markers are tried first. A click on one adds its label and leaves other labels standing; a
    // click on a label, handled further down, takes that label away.
    if (pxg::TGraphic* marker = GraphicAt(*hotSet, point); marker && marker->modelObject) {
        const int i = markers_->IndexOf(marker);
        if (i < 0) return;
        labelled_[i] = 1;
        Select(i, true);
        // Comes after Select, because drawing the markers leaves the line on the highest labelled
        // portfolio, not on the one clicked.
        if (statusOn_) ShowStatus(i);
        Invalidate(true);
        return;
    }
    pxg::TGraphic* label = GraphicAt(*picture, point);
    if (!label || !label->modelObject) return;
    for (int i = 0; i < count_; ++i)
        if (list_->p(i) == label->modelObject) {
            // Only the label goes; the selection stays and nothing is announced.
            labelled_[i] = 0;
            Rebuild();
            return;
        }
}

void FrontierWin::OnKeyUp(int key, int repeat, unsigned flags) {
    if (count_ > 0) {
        int step = 0;
        if (key == VK_UP || key == VK_RIGHT) step = 1;
        if (key == VK_DOWN || key == VK_LEFT) step = -1;
        if (step != 0) {
            // The label moves along with the selection, while labels set by clicks on other
            // portfolios stay.
            labelled_[selected_] = 0;
            // Adding count_ keeps the dividend from going negative: with 5 portfolios, a step down
            // from 0 gives 4, and a step up from 4 gives 0.
            const int next = (selected_ + step + count_) % count_;
            labelled_[next] = 1;
            Select(next, true);
        }
    }
    CQZNAssess::OnKeyUp(key, repeat, flags);
}

void FrontierWin::OnHoverObject(const pxg::TGPoint& point, pxg::TGraphic* graphic) {
    // Moves within one graphic stop here, so the floating label isn't made again for each of them.
    if (graphic == lastHovered_) return;
    overlay->FreeAll();
    const int j = graphic ? markers_->IndexOf(graphic) : -1;
    if (j >= 0) {
        // Goes into the overlay instead of the picture, so it can be dropped without rebuilding
        // the graph.
        pxg::TLabel* label = AddTextLabel(
            point.x + 5, point.y - 15, 20,
            base::format(u"Portfolio %d: Cost: %g, Ben: %g", j, cost_[j], benefit_[j]), nullptr,
            overlay.get());
        SetLineColorByName(label, u"Floating text");
    }
    lastHovered_ = graphic;
    Invalidate(true);
}

void FrontierWin::OnViewPortfolio() {
    if (count_ == 0 || selected_ < 0 || selected_ >= count_ || !scenario_ || !theMainFrame)
        return;
    // The selected portfolio becomes the scenario's stored one; the windows showing that are
    // told, and the portfolio window opens on this frontier's list at the selection.
    delete scenario_->portfolio;
    // A duplicate, because the scenario deletes its portfolio while this view keeps its own list.
    scenario_->portfolio = list_->p(selected_)->dup();
    theMainFrame->changedScenario = scenario_;
    // An index of -1 makes frontier windows ignore the selection hint in OnUpdate.
    theMainFrame->changedIndex = -1;
    theMainFrame->AnalysisChanged(kFrontierSelection, this);
    ViewStart start;
    start.linkedView = this;
    // The new window gets its own copy of the list, because a reload here overwrites list_ in
    // place.
    start.portfolioList.reset(list_->dup());
    start.portfolioIndex = selected_;
    theMainFrame->OpenView(PortfolioWin::kTemplateId, start);
}

void FrontierWin::OnViewOrderOfBuy() {
    if (!theMainFrame || !list_) return;
    theMainFrame->OpenOrderOfBuy(list_.get(), nullptr, selected_, optimize_ ? 1.0 : 0.0, this);
}

// True only for portfolio and order-of-buy windows linked to this very frontier. Another frontier
// window, or no sender, isn't followed.
bool FrontierWin::FollowsFrom(CView* sender) const {
    if (auto* win = dynamic_cast<PortfolioWin*>(sender)) return win->LinkedFrontier() == this;
    if (auto* order = dynamic_cast<OrderOfBuy*>(sender)) return order->Frontier() == this;
    return false;
}

void FrontierWin::ListShownObjects(ShownObjects& shown) {
    CQZNAssess::ListShownObjects(shown);
    shown.Add(scenario_);
}

void FrontierWin::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
    if (hint == kFrontierSelection) {
        const int index = theMainFrame ? theMainFrame->changedIndex : -1;
        // The index may come from a window whose list is longer than this one, so it is checked
        // against count_.
        if (!FollowsFrom(sender) || index < 0 || index >= count_) return;
        // An index already selected isn't passed on, which keeps linked windows from answering
        // each other endlessly. For the same reason selected_ is set before the announcement.
        if (index != selected_) {
            selected_ = index;
            Rebuild();
            // The other windows opened from this one follow too.
            AnnounceFrontierSelection(this, index);
        }
        return;
    }
    CQZNAssess::OnUpdate(sender, hint, hintObject);
}
