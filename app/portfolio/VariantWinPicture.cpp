// The variants window's picture: the graph of the variants and the table under it.
#include <algorithm>

#include "app/portfolio/PortfolioWords.h"
#include "app/portfolio/VariantWin.h"
#include "app/shell/UiFunctions.h"
#include "app/views/MFCPort.h"
#include "base/format.h"
#include "graphics/TLabel.h"
#include "graphics/TShape.h"
#include "graphics/TPicture.h"
#include "graphics/TPolyshape.h"
#include "model/core/alter.h"
#include "model/core/member.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/variant.h"

using pxg::TGPoint;

namespace {

// First table row in drawing units. The headings at 475 and 505 sit above it, and row i starts at
// 555 + 30 i.
constexpr int kTableTop = 555;
// Labels and boxes both step by this height, which keeps each box beside its title.
constexpr int kRowHeight = 30;
constexpr int kBoxWidth = 100;

} // namespace

// The casts drop the fraction: costFactor 0.5 under cmax_ 2 gives 262.5, so x is 262. Both bounds
// must be nonzero, which BuildPicture checks before it draws a point.
TGPoint VariantWin::VariantPoint(const variant* v) const {
    return TGPoint(static_cast<int>(150 + 450 * v->costFactor / cmax_),
                   static_cast<int>(400 - 325 * v->benFactor / bmax_));
}

// The markers and the highlight belong to the picture, so the pointers to them are dropped before
// the base class frees it.
void VariantWin::FreePictures() {
    markers_.clear();
    highlight_ = nullptr;
    CQZNAssess::FreePictures();
}

// Lays a second, thicker outline over the marker by copying its corners, so the marker must
// already have its place. Dragging is enabled here because there is now a selected point to take
// hold of.
void VariantWin::HighlightVariant(pxg::TRectangle* marker) {
    highlight_ = pxg::makerect(marker->Left(), marker->Top(), marker->Right(), marker->Bottom(), 0,
                               nullptr);
    highlight_->SetColorNum(9, 3, 2, false, 0);
    highlight_->GetPen()->width = 2;
    picture->Add(highlight_);
    dragEnabled_ = true;
}

void VariantWin::BuildPicture() {
    // Tested before anything is freed: when it fails, the earlier picture and its marker pointers
    // stay as they are.
    if (!Usable()) return;
    FreePictures();
    AddTextLabel(50, 10, 25,
                 base::format(u"%s variants for %s", alt_->name(), scenario_->longname()));
    const std::pair<int, const char16_t*> commands[] = {{kDone, u"Done"},
                                                        {kCancel, u"Cancel"},
                                                        {kAddAbove, u"Add Above"},
                                                        {kAddBelow, u"Add Below"},
                                                        {kDelete, u"Delete"}};
    int y = 150;
    for (auto [id, text] : commands) {
        AddTextButton(0, 650, y, 90, 40, id, text, 0, true);
        y += 50;
    }
    // The bounds come from the last variant, so the set has to be in cost order first. The markers
    // made in DrawCurve follow the same order.
    working_->variants.sort();
    variant* last = working_->v(working_->count() - 1);
    bmax_ = last->benFactor;
    cmax_ = last->costFactor;
    // VariantPoint divides by both bounds, so a zero in either one ends the build before the graph
    // and table are drawn.
    if (bmax_ == 0.0 || cmax_ == 0.0) {
        ShowError(u"degenerate benefit/cost range found");
        return;
    }
    DrawAxes();
    // Runs before DrawTable because it calls the calculation methods of the variants whose factors
    // the table then shows.
    DrawCurve();
    const int bottom = DrawTable();
    AddTextLabel(100, bottom + 20, 25, u"Variant Name:");
    AddEdit(300, bottom + 20, 400, 30, kNameBox, 255, selected_->namestr(), false);
    AddTextLabel(100, bottom + 60, 25, u"Comments:");
    AddEdit(300, bottom + 60, 400, 100, kCommentsBox, 32768, selected_->comments, true);
    // The comments box ends at bottom + 160; this blank label lies 10 below it and carries the
    // picture's content past the box.
    AddTextLabel(10, bottom + 170, 10, u" ");
    ShiftControls();
    SizeToPicture();
    RefitControls();
}

// The corners match VariantPoint: zero cost and benefit fall on (150, 400), and the most costly
// variant on (600, 75), since 400 - 325 = 75.
void VariantWin::DrawAxes() {
    auto* axes = pxg::makepolyline(0);
    axes->Add(new TGPoint(150, 75));
    axes->Add(new TGPoint(150, 400));
    axes->Add(new TGPoint(600, 400));
    picture->Add(axes);
    AddAlignedLabel(125, 237, 20, u"Pct.", 2);
    AddAlignedLabel(125, 262, 20, u"Benefits", 2);
    AddAlignedLabel(375, 425, 20, u"Pct. Cost", 6);
    AddAlignedLabel(140, 75, 18, WholeNumberText(100 * bmax_ + 0.5) + u" pct.", 2);
    AddAlignedLabel(140, 375, 18, u"0 pct.", 2);
    AddTextLabel(150, 410, 18, u"0 pct.");
    // Adding 0.5 before the cast rounds to the nearest percent: a cmax_ of 1.256 gives 126.1 and
    // shows 126.
    AddAlignedLabel(600, 410, 18, base::format(u"%d pct.", static_cast<int>(100 * cmax_ + 0.5)), 2);
}

// Joins the variants from the origin outwards, giving each a marker at the same index as in the
// working set. The curve joins the picture ahead of the markers, and its points are appended
// afterwards through the same pointer.
void VariantWin::DrawCurve() {
    auto* curve = pxg::makepolyline(0);
    curve->Add(new TGPoint(150, 400));
    picture->Add(curve);
    for (int i = 0; i < working_->count(); ++i) {
        variant* v = working_->v(i);
        v->calcBen();
        v->calcCosts();
        v->calcFracts();
        const TGPoint p = VariantPoint(v);
        curve->Add(new TGPoint(p.x, p.y));
        pxg::TRectangle* marker = AddPointMarker(p.x, p.y, 0);
        markers_.push_back(marker);
        if (v == selected_) HighlightVariant(marker);
    }
}

// Returns the right edge of the widest label, or x itself when there is none, so that the caller
// can place the next column.
int VariantWin::LabelColumn(int x, int y, const std::vector<std::u16string>& texts) {
    int right = x;
    for (const std::u16string& text : texts) {
        // A label knows its width only once measured: unmeasured, the next column would start
        // on top of this one's texts.
        if (pxg::TLabel* label = AddTextLabel(x, y, 25, text)) {
            label->CalcCorner(space.get(), port.get());
            right = std::max(right, label->Right());
        }
        // The row is used up even when no label was made, which keeps later texts level with their
        // boxes.
        y += kRowHeight;
    }
    return right;
}

void VariantWin::BoxColumn(int x, const std::vector<std::pair<int, double>>& rows) {
    int y = kTableTop;
    for (auto [box, value] : rows) {
        AddWeightEdit(x, y, kBoxWidth, 30, box, value);
        y += kRowHeight;
    }
}

// Returns the y just below the last row, which places the name and comments boxes. Two budgets
// give five rows: 555 + 5 * 30 = 705.
int VariantWin::DrawTable() {
    // The total cost row exists only with several budgets. Titles, own values, amounts and
    // percentages must all follow this flag, or their rows would no longer line up.
    const bool total = scenario_->getNumBudgets() > 1;
    const double R = scenario_->benCost(alt_), B = scenario_->benefit(alt_);
    const double C = scenario_->totalCost(alt_);
    std::vector<std::u16string> titles = {u"Benefit/Cost Ratio:", u"Benefit:"};
    std::vector<double> own = {R, B};
    if (total) {
        titles.push_back(u"Total Cost:");
        own.push_back(C);
    }
    for (int i = 0; i < scenario_->getNumBudgets(); ++i) {
        ::member* m = scenario_->getBudget(i)->member;
        // A budget without a member still gets an empty title, so its row is kept.
        titles.push_back(m ? m->name() : u"");
        own.push_back(scenario_->cost(alt_, i));
    }
    const int bottom = kTableTop + kRowHeight * static_cast<int>(titles.size());
    int x = LabelColumn(100, kTableTop, titles) + 20;
    AddTextLabel(x, 475, 25, VocabWord(analysisShown, vocab::alternative, u"Alternative"));
    std::vector<std::u16string> ownTexts;
    for (double v : own)
        ownTexts.push_back(base::format(u"%g", v));
    x = std::max(LabelColumn(x, kTableTop, ownTexts), LabelColumn(x, 505, {u"Amount"})) + 30;
    // An identity variant gets no boxes; the returned height is the same either way.
    if (selected_->identity) return bottom;

    const variant* v = selected_;
    // Factors are fractions of the alternative's own values: with B = 40 and benFactor 0.75 the
    // boxes show 30 and 75 percent.
    std::vector<std::pair<int, double>> amounts = {{kRatioBox, R * v->ratioFactor},
                                                   {kBenefitBox, B * v->benFactor}};
    std::vector<std::pair<int, double>> percents = {{kRatioBox, 100 * v->ratioFactor},
                                                    {kBenefitBox, 100 * v->benFactor}};
    if (total) {
        amounts.push_back({kTotalCostBox, C * v->costFactor});
        percents.push_back({kTotalCostBox, 100 * v->costFactor});
    }
    // Budget costs are stored as amounts, so here the percentage is the derived figure: 50 against
    // a level of 200 gives 25. A zero level shows 0 instead of dividing by it.
    for (int i = 0; i < scenario_->getNumBudgets(); ++i) {
        const double level = scenario_->cost(alt_, i);
        const double cost = v->costs.d(i);
        amounts.push_back({kCostBox + i, cost});
        percents.push_back({kCostBox + i, level != 0.0 ? 100 * cost / level : 0.0});
    }
    // Moves the percentage boxes to their own numbers, such as 1201 for the ratio and 1300 for the
    // first budget.
    for (auto& row : percents)
        row.first += kPercentOffset;
    AddTextLabel(x + 60, 475, 25, u"Variant");
    const int amountsX = x;
    // The boxes are as much the column as its heading: the percentages start past both.
    x = std::max(LabelColumn(x, 505, {u"Amount"}), amountsX + kBoxWidth) + 25;
    BoxColumn(amountsX, amounts);
    LabelColumn(x, 505, {u"Percentage"});
    BoxColumn(x, percents);
    return bottom;
}
