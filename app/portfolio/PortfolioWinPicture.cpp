// The portfolio window's picture: budget boxes, buttons, the group and variant sections and
// the key.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "app/portfolio/PortfolioWin.h"
#include "app/portfolio/PortfolioWords.h"
#include "app/shell/UiFunctions.h"
#include "app/views/LabelBox.h"
#include "app/views/MFCPort.h"
#include "app/views/RankingShared.h"
#include "app/views/WtEdit.h"
#include "base/format.h"
#include "graphics/TGPen.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/member.h"
#include "model/core/qzint.h"
#include "model/core/qzutil.h"
#include "model/core/setsortgrp.h"
#include "model/prefs/Group.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/variant.h"
#include "platform/core/CButton.h"
#include "platform/core/WinConst.h"

using pxg::TRectangle;

namespace {

// Draws the window's content afresh from the scenario, the displayed portfolio and the sort
// settings. BuildPicture first settles which portfolio is displayed, then gathers the ungrouped
// alternatives and the largest benefit/cost ratio, because the sections below read all three. The
// sections are stacked from the top down, each taking a y and handing back the y where the next
// one starts. Fill colours and highlight borders both rest on IncludedIn, so they agree on what
// counts as funded.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kSelected = RGB(0, 200, 0);
constexpr COLORREF kVariantSelected = RGB(150, 220, 150);
constexpr COLORREF kCostColour = RGB(255, 0, 0);
constexpr COLORREF kRatioColour = RGB(0, 128, 0);
constexpr COLORREF kBenefitColour = RGB(0, 0, 255);
constexpr int kCellWidth = 150;
// A cell is 60 units tall, from y - 20 to y + 40, so a step of 70 leaves a gap of 10 between rows.
constexpr int kRowStep = 70;
// The least room between two words of the key, in drawing units.
constexpr int kKeySpare = 5;

} // namespace

// Fetches displayed_ again for each picture, since it only points into list_ or at the scenario's
// stored portfolio and either may have been replaced. An index outside the list gives null, which
// the drawing methods take as nothing funded.
void PortfolioWin::ShowDisplayed() {
    if (frontierMode_) {
        count_ = list_ ? list_->GetItemsInContainer() : 0;
        displayed_ = currentIndex_ >= 0 && currentIndex_ < count_ ? list_->p(currentIndex_)
                                                                   : nullptr;
        // The highlight compares with a neighbouring entry, so it is dropped where there is none:
        // with 5 entries, index 4 cannot be compared with a next one, nor index 0 with a previous
        // one.
        if ((highlight_ == -1 && currentIndex_ <= 0) ||
            (highlight_ == 1 && currentIndex_ >= count_ - 1))
            highlight_ = 0;
    } else {
        displayed_ = scenario_ ? scenario_->portfolio : nullptr;
    }
}

void PortfolioWin::BuildPicture() {
    FreePictures();
    ShowDisplayed();
    analysis* a = analysisShown;
    if (!a || !scenario_) return;
    // Must be filled before LargestRatio and the sections run: they read this list, and
    // DrawGroupSection also uses its size to tell whether any alternative is in a group.
    ungrouped_.Flush();
    for (int i = 0; i < a->numalts(); ++i)
        if (!a->a(i)->inAGroup(a)) ungrouped_.Add(a->a(i));
    largestRatio_ = LargestRatio();

    AddTextLabel(20, 10, 25, base::format(u"Portfolio selection for %s", scenario_->longname()));
    const int y = DrawBudgets(50) + 10;
    DrawButtons(y);
    int bottom = y + 60;
    const int top = y + 60;
    // The second column starts 30 units right of the wider heading, but not before 200, which
    // keeps it clear of the first column's cells ending at 170. Headings ending at 150 and 190
    // give 220.
    const int x = std::max(200, std::max(HeadingRight(VocabWord(a, vocab::group, u"Group") + u":"),
                                         HeadingRight(VocabWord(a, vocab::alternative,
                                                           u"Alternative") + u":")) + 30);
    // A section with nothing to show returns its y unchanged, so what follows moves up without a
    // gap.
    bottom = DrawGroupSection(top, x);
    bottom = DrawVariantSection(bottom, x);
    DrawKey(bottom);
    SizeToPicture();
    RefitControls();
}

// Finds the ratio that counts as 100 in the cells, over alternatives in visible groups, ungrouped
// alternatives and the variants of the scenario's multiSets. It stays 0 when no ratio is above
// zero, and DrawCell then shows NA.
double PortfolioWin::LargestRatio() {
    analysis* a = analysisShown;
    double m = 0.0;
    auto take = [&](double benefit, double cost) {
        // Items with zero or negative cost are left out, which also avoids dividing by zero.
        // Benefit 6 at cost 3 and benefit 5 at cost 1 give 2 and 5, so the largest is 5.
        if (cost > 0.0) m = std::max(m, benefit / cost);
    };
    for (int g = 0; g < a->groups.GetItemsInContainer(); ++g) {
        Group* group = a->groups.g(g);
        if (group->hidden) continue;
        for (int i = 0; i < group->alts.GetItemsInContainer(); ++i)
            take(scenario_->benefit(group->a(i)), scenario_->totalCost(group->a(i)));
    }
    for (int i = 0; i < ungrouped_.GetItemsInContainer(); ++i)
        take(scenario_->benefit(ungrouped_.a(i)), scenario_->totalCost(ungrouped_.a(i)));
    for (variantSet* set : scenario_->multiSets())
        for (int k = 0; k < set->count(); ++k)
            take(scenario_->benefit(set->v(k)), set->v(k)->totCost());
    return m;
}

int PortfolioWin::DrawBudgets(int y) {
    for (int i = 0; i < scenario_->getNumBudgets(); ++i) {
        scenarioBudget* b = scenario_->getBudget(i);
        // A portfolio may hold fewer amounts than the scenario now has budgets; the remaining
        // boxes fall back to the scenario's own amounts.
        const bool stored = displayed_ && i < displayed_->budgetAmts.GetItemsInContainer();
        const double amount = stored ? displayed_->budgetAmts.d(i) : b->getBudget();
        WtEdit* box = AddWeightEdit(20, y, 70, 25, i, amount);
        // In frontier mode the amounts belong to the list entry and there is no compute button to
        // use typed ones.
        if (frontierMode_ && box) box->EnableWindow(false);
        if (b->member) AddTextLabel(100, y + 5, 20, b->member->name(), b->member);
        y += 30;
    }
    return y;
}

void PortfolioWin::DrawButtons(int y) {
    if (frontierMode_) {
        int right = 135;
        if (currentIndex_ > 0) {
            AddTextButton(0, 20, y + 7, 50, 25, kPrevHighlight, u"Prev.", 0, true);
            AddBitmapButton(0, 80, y + 5, 23, 23, kLeftArrow, u"Left");
        }
        pxg::TAligned* index =
            AddAlignedLabel(135, y + 6, 20, base::format(u"%d", currentIndex_), 6, displayed_);
        // The right-hand buttons follow the end of the index text, so a longer number pushes them
        // along instead of running into them.
        if (index) right = index->Right();
        if (currentIndex_ < count_ - 1) {
            AddBitmapButton(0, right + 15, y + 5, 23, 23, kRightArrow, u"Right");
            AddTextButton(0, right + 60, y + 7, 50, 25, kNextHighlight, u"Next", 0, true);
        }
    } else {
        AddTextButton(0, 20, y, 125, 40, kComputePortfolio, u"Compute Portfolio", 0, true);
        AddTextButton(0, 170, y, 125, 40, kEditScenario, u"Edit Scenario", 0, true);
    }
    AddTextButton(0, 320, y, 125, 40, kShowDetails, u"Show Details", 0, computed_);
    AddTextButton(0, 470, y, 125, 40, kScatterDiagram, u"Scatter Diagram", 0, computed_);
}

// Measures a heading by laying it out in a scratch picture, so nothing is added to the window's
// own. The position 20 and size 25 must match those the sections use for their headings, or the
// column worked out from them is wrong.
int PortfolioWin::HeadingRight(std::u16string_view text) {
    std::unique_ptr<pxg::TPicture> scratch(pxg::makepicture(0));
    pxg::TLabel* label = AddTextLabel(20, 0, 25, text, nullptr, scratch.get());
    label->CalcCorner(space.get(), port.get());
    return label->Right();
}

int PortfolioWin::DrawGroupSection(int y, int x) {
    analysis* a = analysisShown;
    bool anyGrouped = ungrouped_.GetItemsInContainer() < a->numalts();
    bool anyPlain = false;
    for (int i = 0; i < a->numalts(); ++i)
        anyPlain = anyPlain || scenario_->numVariants(a->a(i)) <= 1;
    // The section is left out only when no alternative is in a group and each has more than one
    // variant; the variant section then shows them all.
    if (!anyGrouped && !anyPlain) return y;
    const std::u16string alternative = VocabWord(a, vocab::alternative, u"Alternative");
    AddTextLabel(20, y, 25, VocabWord(a, vocab::group, u"Group") + u":");
    AddTextLabel(x, y, 25, alternative + u"s:");
    y += 60;
    std::unique_ptr<qzint> groups(
        setsortgrp(a, scenario_, sortSettings[0], sortSettings[1]));
    // Draws one row of alternatives at the current y. The sort result holds indexes into members,
    // so k is the column and order->i(k) the alternative shown there.
    auto drawMembers = [&](altarr* members) {
        std::unique_ptr<qzint> order(setsortgrpalts(a, scenario_, members, sortSettings[2],
                                                    sortSettings[3], false));
        for (int k = 0; k < order->GetItemsInContainer(); ++k) {
            alter* x0 = members->a(order->i(k));
            DrawCell(y, x, k, x0, x0->name(),
                     {scenario_->totalCost(x0), scenario_->benefit(x0)}, FillOf(x0),
                     ChangeOf(x0));
        }
    };
    for (int k = 0; groups && k < groups->GetItemsInContainer(); ++k) {
        Group* g = a->groups.g(groups->i(k));
        // Skipped before y advances, so a hidden group leaves no empty row.
        if (!g || g->hidden) continue;
        CellValues values;
        if (displayed_)
            values = {g->selectedCost(displayed_, scenario_),
                      g->selectedBenefit(displayed_, scenario_)};
        DrawCell(y, 20, 0, g, g->name(), values, FillOf(g), 0);
        drawMembers(&g->alts);
        y += kRowStep;
    }
    if (ungrouped_.GetItemsInContainer() > 0) {
        bool any = false;
        for (int i = 0; displayed_ && i < ungrouped_.GetItemsInContainer(); ++i)
            any = any || displayed_->selected(ungrouped_.a(i), scenario_);
        // This row has no Group object, so its fill is decided here; FillOf would give white for a
        // null item.
        DrawCell(y, 20, 0, nullptr, u"Not in a Group", UngroupedValues(),
                 any ? kSelected : kWhite, 0);
        drawMembers(&ungrouped_);
    }
    // The ungrouped row does not advance y itself, so this step clears it.
    return y + kRowStep;
}

int PortfolioWin::DrawVariantSection(int y, int x) {
    analysis* a = analysisShown;
    std::vector<alter*> rows;
    altarr all;
    // The local list only borrows the analysis's alternatives and goes away on return, so it must
    // not own them.
    all.SetOwnsElements(false);
    for (int i = 0; i < a->numalts(); ++i)
        all.Add(a->a(i));
    // Alternatives are the rows here, so they follow the row key and order, while the group
    // section sorts them by the column settings.
    std::unique_ptr<qzint> order(
        setsortgrpalts(a, scenario_, &all, sortSettings[0], sortSettings[1], false));
    // Filtering after the sort keeps the sorted order among the alternatives that have several
    // variants.
    for (int k = 0; order && k < order->GetItemsInContainer(); ++k)
        if (scenario_->numVariants(all.a(order->i(k))) > 1) rows.push_back(all.a(order->i(k)));
    if (rows.empty()) return y;
    y += 30;
    AddTextLabel(20, y, 25, VocabWord(a, vocab::alternative, u"Alternative") + u":");
    AddTextLabel(x, y, 25, u"Variants:");
    y += 60;
    for (alter* alt : rows) {
        DrawCell(y, 20, 0, alt, alt->name(), IncludedValues(alt), FillOf(alt), ChangeOf(alt));
        variantSet* set = scenario_->variantSets.getSet(alt);
        for (int k = 0; set && k < set->count(); ++k) {
            variant* v = set->v(k);
            v->calcCosts();
            DrawCell(y, x, k, v, v->name(), {v->totCost(), scenario_->benefit(v)}, FillOf(v),
                     ChangeOf(v));
        }
        y += kRowStep;
    }
    return y;
}

void PortfolioWin::DrawKey(int y) {
    // Each word starts where the one before ends, with room to spare: a zoom keeps the drawing
    // units, and a text set in the larger or smaller font takes a few more of them.
    int x = 25;
    auto word = [&](std::u16string_view text, std::optional<COLORREF> colour) {
        pxg::TLabel* label = AddTextLabel(x, y, 15, text);
        if (colour) SetLineColor(label, *colour);
        const int width = TextWidth(text, 15);
        // The room grows with the word: a width of 80 adds 10, while a width of 24 adds the
        // minimum of 5.
        x += width + std::max(kKeySpare, width / 8);
    };
    word(u"Key: ", std::nullopt);
    word(u"Cost,", kCostColour);
    word(u" Benefit/Cost,", kRatioColour);
    word(u" Benefit,", kBenefitColour);
    word(u"Selected = ", std::nullopt);
    TRectangle* sample = pxg::makerect(x, y, x + 70, y + 20, 0, nullptr);
    sample->colorPenAndText = false;
    SetFillColor(sample, kSelected);
    picture->Add(sample);
}

void PortfolioWin::DrawCell(int y, int x0, int k, namedclass* item, std::u16string_view name,
                            CellValues values, COLORREF fill, int change) {
    // Cells of a row touch each other: with x0 = 200, cell 2 starts at 500.
    const int left = x0 + kCellWidth * k;
    TRectangle* box = pxg::makerect(left, y - 20, left + kCellWidth, y + 40, 0, nullptr);
    box->colorPenAndText = false;
    SetFillColor(box, fill);
    // Zero means no border change, so a highlight colour must never be 0, which is black.
    if (change != 0) {
        std::unique_ptr<pxg::TGPen> pen(box->GetPen()->Copy());
        pen->width = 7;
        box->SetPen(pen.get());
        SetLineColor(box, static_cast<COLORREF>(change));
    }
    picture->Add(box);
    AddLabelBox(left, y - 20, left + kCellWidth, y + 40, 15, name, 17, item);
    // The white strip keeps the coloured figures readable on a green fill. It has to be added
    // after the box and before the three labels that share its rectangle.
    TRectangle* strip = pxg::makerect(left + 1, y + 25, left + 145, y + 39, 0, nullptr);
    strip->colorPenAndText = false;
    SetFillColor(strip, kWhite);
    SetLineColor(strip, kWhite);
    picture->Add(strip);
    SetLineColor(AddLabelBox(left + 1, y + 25, left + 145, y + 39, 12,
                             base::format(u" %g", values.cost), 0),
                 kCostColour);
    SetLineColor(AddLabelBox(left + 1, y + 25, left + 145, y + 39, 12,
                             UtilityText(values.benefit, analysisShown), 2),
                 kBenefitColour);
    std::u16string ratio = u"NA";
    // The ratio is shown as a percentage of the largest one, with the fraction cut off: 3 / 2 =
    // 1.5 against a largest of 2.5 shows 60. A zero cost or no largest ratio leaves NA.
    if (values.cost != 0.0 && largestRatio_ != 0.0)
        ratio = WholeNumberText(100.0 * (values.benefit / values.cost) / largestRatio_);
    SetLineColor(AddLabelBox(left + 1, y + 25, left + 145, y + 39, 12, ratio, 1), kRatioColour);
}

// The one test of whether a portfolio funds an item. A null portfolio or item counts as not
// funded, and a group counts as funded as soon as one of its members is selected.
PortfolioWin::Inclusion PortfolioWin::IncludedIn(portfolio* p, namedclass* item) {
    if (!p || !item) return Inclusion::None;
    if (auto* v = dynamic_cast<variant*>(item)) {
        // By the variant's place among the scenario's items, as the portfolio numbers them: the
        // item index a solver run gives a variant is not in the file.
        const bool in = p->selected(v->identity ? static_cast<namedclass*>(v->alt) : v, scenario_);
        return in ? Inclusion::Itself : Inclusion::None;
    }
    if (auto* x = dynamic_cast<alter*>(item)) {
        const int how = p->isIncluded(x, scenario_);
        return how == 1 ? Inclusion::Itself
                        : how == 2 ? Inclusion::ThroughVariant : Inclusion::None;
    }
    if (auto* g = dynamic_cast<Group*>(item))
        return g->numSelected(p, scenario_) > 0 ? Inclusion::Itself : Inclusion::None;
    return Inclusion::None;
}

// IncludedIn reports ThroughVariant for alternatives only, and these get the paler green.
COLORREF PortfolioWin::FillOf(namedclass* item) {
    switch (IncludedIn(displayed_, item)) {
    case Inclusion::Itself:
        return kSelected;
    case Inclusion::ThroughVariant:
        return dynamic_cast<alter*>(item) ? kVariantSelected : kSelected;
    default:
        return kWhite;
    }
}

// Compares the displayed entry with its neighbour on the highlighted side. Only funded or not
// matters: an alternative funded itself in one and through a variant in the other is unchanged. At
// index 3 with highlight -1, an item funded in entry 2 but not in 3 gets RGB(100, 0, 0).
int PortfolioWin::ChangeOf(namedclass* item) {
    if (!frontierMode_ || highlight_ == 0 || !list_) return 0;
    const int otherIndex = currentIndex_ + highlight_;
    if (otherIndex < 0 || otherIndex >= count_) return 0;
    const bool here = IncludedIn(displayed_, item) != Inclusion::None;
    const bool there = IncludedIn(list_->p(otherIndex), item) != Inclusion::None;
    if (here == there) return 0;
    if (here) return static_cast<int>(RGB(100, 100, 0));
    return static_cast<int>(highlight_ == -1 ? RGB(100, 0, 0) : RGB(0, 100, 0));
}

PortfolioWin::CellValues PortfolioWin::IncludedValues(alter* x) {
    if (!displayed_) return {};
    namedclass* included = displayed_->includedVariant(x, scenario_);
    // An alternative that is not funded still shows its cost, but with no benefit.
    if (!included) return {scenario_->totalCost(x), 0.0};
    if (auto* v = dynamic_cast<variant*>(included))
        return {v->totCost(), scenario_->benefit(v)};
    return {scenario_->totalCost(x), scenario_->benefit(x)};
}

PortfolioWin::CellValues PortfolioWin::UngroupedValues() {
    CellValues sum;
    for (int i = 0; displayed_ && i < ungrouped_.GetItemsInContainer(); ++i) {
        alter* x = ungrouped_.a(i);
        // Needed because IncludedValues returns a cost for unfunded alternatives too: with funded
        // costs 10 and 20 and an unfunded 50, the sum must be 30, not 80.
        if (!displayed_->includedVariant(x, scenario_)) continue;
        const CellValues one = IncludedValues(x);
        sum.cost += one.cost;
        sum.benefit += one.benefit;
    }
    return sum;
}
