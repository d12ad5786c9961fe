/*
 * Shows each measure's percentage weight beside its effective weight, as a picture and as text
 * lines. BuildPicture and GetTextLines both take their figures from ComputeEffectiveWeights and
 * their row order from MeasureOrder, so the two outputs agree. The weights come from the measures'
 * overallweight, which is why calcws runs on the view's preference set before the picture is
 * built. Effective weights are indexed by measure and not by row.
 */
#include "app/results/PctWeightsWin.h"

#include <memory>

#include "app/resources/ResourceIds.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewGraphicArrays.h"
#include "app/views/MFCPort.h"
#include "app/views/RankingShared.h"
#include "base/format.h"
#include "graphics/TGPen.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/measure.h"
#include "model/core/qzint.h"
#include "model/core/qzutil.h"
#include "model/core/setsort.h"
#include "model/core/strvect.h"
#include "model/prefs/tradeset.h"

// Multiplies each measure's weight by the utility difference between its best and worst
// alternatives, then scales the products to add up to 100. With weights 0.6 and 0.4 and
// differences 0.5 and 1, the products are 0.3 and 0.4, which become about 42.9 and 57.1. With
// fewer than two alternatives there is no difference to measure, and all stay 0.
std::vector<double> ComputeEffectiveWeights(analysis& a) {
    const int n = a.nummeas();
    std::vector<double> effective(n, 0.0);
    if (a.numalts() < 2) return effective;
    double total = 0;
    for (int i = 0; i < n; ++i) {
        measure* m = a.m(i);
        alter *best = nullptr, *worst = nullptr;
        double bestLevel = 0, worstLevel = 0;
        m->altsrange(&best, &worst, bestLevel, worstLevel);
        if (!best || !worst) continue;
        effective[i] = (m->u(best, nullptr, nullptr) - m->u(worst, nullptr, nullptr)) *
                       m->overallweight;
        total += effective[i];
    }
    for (double& e : effective)
        e = total == 0 ? 0.0 : e / (total / 100);
    return effective;
}

PctWeightsWin::PctWeightsWin() {
    viewId = IDR_DEFAULT_VIEW;
    textOutput = true;
    sortKind = SORT_KIND_MEASURES;
    sortKey1 = IDC_SORT_VALUE;
    sortDir1 = IDC_SORT_DESCENDING;
    rowKind = columnKind = cid::member;
}

std::u16string PctWeightsWin::SetName() const {
    // ViewPrefSet cannot be called on a const object, hence the cast.
    tradeset* set = const_cast<PctWeightsWin*>(this)->ViewPrefSet();
    if (!set) return {};
    std::u16string name = set->name();
    set->addcurname(name);
    return name;
}

void PctWeightsWin::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    if (tradeset* set = ViewPrefSet()) set->calcws();
    BuildPicture();
    title = MakeTitle();
    SizeToPicture(0);
}

std::u16string PctWeightsWin::MakeTitle() {
    tradeset* set = ViewPrefSet();
    std::u16string name = set ? set->longname() : u"";
    if (set) set->addcurname(name);
    return base::format(u"Pct. Weights for %s", name);
}

// Returns measure indexes sorted by the window's current key and direction, which the constructor
// sets to value, descending. The sorted list from setsort is owned and freed here.
std::vector<int> PctWeightsWin::MeasureOrder() {
    std::unique_ptr<qzint> sorted(
        setsort(analysisShown, nullptr, sortlist::measures, sortKey1, sortDir1));
    std::vector<int> order;
    for (int k = 0; k < sorted->GetItemsInContainer(); ++k)
        order.push_back(sorted->i(k));
    return order;
}

// Lays the table out from left to right. Each column's x depends on the measured extent of the
// labels before it, so the columns must be added in this order: the longest measure name decides
// where the percentages start.
void PctWeightsWin::BuildPicture() {
    if (!analysisShown) return;
    analysis& a = *analysisShown;
    FreePictures();
    if (tradeset* set = ViewPrefSet()) set->calcws();
    const std::vector<double> effective = ComputeEffectiveWeights(a);
    const std::u16string weight = a.word(vocab::weight);
    AddTextLabel(100, 30, 25,
                 base::format(u"Percentage %s for %s %s", weight, a.word(vocab::prefset), SetName()));
    const std::vector<int> order = MeasureOrder();
    labelarr column;
    column.Add(AddTextLabel(100, 125, 20, a.word(vocab::measure)));
    int y = 175;
    for (std::size_t k = 0; k < order.size(); ++k) {
        y = 175 + 25 * static_cast<int>(k);
        measure* m = a.m(order[k]);
        column.Add(AddTextLabel(100, y, 20, m->name(), m));
    }
    const int x2 = column.CalcCorners(space.get(), port.get()) + 30;
    column.Add(AddTextLabel(x2, 100, 20, u"Percentage"));
    column.Add(AddTextLabel(x2, 125, 20, weight));
    for (std::size_t k = 0; k < order.size(); ++k)
        column.Add(AddTextLabel(x2, 175 + 25 * static_cast<int>(k), 20,
                                WeightText(a.m(order[k])->overallweight, true, &a)));
    const int x3 = column.CalcCorners(space.get(), port.get()) + 30;
    column.Add(AddTextLabel(x3, 100, 20, u"Effective"));
    column.Add(AddTextLabel(x3, 125, 20, weight));
    for (std::size_t k = 0; k < order.size(); ++k)
        column.Add(AddTextLabel(x3, 175 + 25 * static_cast<int>(k), 20,
                                WeightText(effective[order[k]], false, &a)));
    const int right = column.CalcCorners(space.get(), port.get()) + 10;
    pxg::TLine* rule = pxg::makeline(100, 150, right, 150, 0);
    rule->GetPen()->width = 3;
    picture->Add(rule);
    // y still holds the last row: with 3 measures the rows stand at 175, 200 and 225, and the note
    // goes to 300. Without measures it stays 175.
    AddInteractionNote(100, y + 75);
}

// Gives the same table as tabbed text in a new strvect handed to the caller, or null without an
// analysis. It does not call calcws itself, so it shows the weights as they stand.
strvect* PctWeightsWin::GetTextLines() {
    if (!analysisShown) return nullptr;
    analysis& a = *analysisShown;
    const std::vector<double> effective = ComputeEffectiveWeights(a);
    const std::u16string weight = a.word(vocab::weight);
    auto* lines = new strvect;
    // Each line is cut to 511 characters.
    auto add = [lines](const std::u16string& text) { lines->add(text.substr(0, 511).c_str()); };
    add(base::format(u"Percentage %ss for %s %s", weight, a.word(vocab::prefset), SetName()));
    lines->add(u"");
    add(u"\t\t\t\tPercentage\tEffective");
    add(base::format(u"%s\t\t\t%s\t\t%s", a.word(vocab::measure), weight, weight));
    lines->add(u"");
    for (int i : MeasureOrder()) {
        measure* m = a.m(i);
        add(base::format(u"%-25s\t\t%s\t\t%s", m->name(), WeightText(m->overallweight, true, &a),
                         WeightText(effective[i], false, &a)));
    }
    AddInteractionNote(0, 0, lines);
    return lines;
}
