// The scatter window's frontier mode: alternatives bought greedily by benefit per cost, drawn
// as the cumulative benefit against the cumulative cost, with a status line.
#include "app/results/QZScatter.h"

#include <cmath>

#include "app/results/PlotShared.h"
#include "app/views/RankingShared.h"
#include "base/format.h"
#include "graphics/TGPoint.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TPolyshape.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/member.h"
#include "model/core/qzutil.h"

namespace {

// Edges of the plot in picture coordinates. Y grows downwards, so the bottom has the larger
// number.
constexpr int kScatterFrontierLeft = 150, kScatterFrontierRight = 600, kScatterFrontierBottom = 400,
              kScatterFrontierTop = 75;

std::u16string FrontierStrFor(member* m, double value) {
    return m ? TakeText(m->strfor(value)) : std::u16string();
}

} // namespace

// Picks alternatives one by one, each time the one with the highest ratio among those left, and
// returns their indexes in that order. The member vectors it fills are indexed by alternative, not
// by position in the order. With multiplier 1, benefits 6, 4, 5 and costs 3, 1, 0, the ratios are
// 2, 4 and 1e99, the order is 2, 1, 0, and the cumulative benefits along it are 5, 9, 15 at
// cumulative costs 0, 1, 4.
std::vector<int> QZScatter::FrontierOrder() {
    analysis& a = *analysisShown;
    const int n = a.numalts();
    ratios.assign(n, 0), benefits.assign(n, 0), costs.assign(n, 0);
    cumBenefits.assign(n, 0), cumCosts.assign(n, 0);
    for (int i = 0; i < n; ++i) {
        const double b = a.a(i)->getlev(settings.vertical);
        const double c = a.a(i)->getlev(settings.horizontal);
        benefits[i] = b, costs[i] = c;
        // A zero cost can't be divided by: with a benefit it ranks as 1e99, ahead of ordinary
        // ratios, and without one as 0. A negative benefit at zero cost also gets 1e99, but the
        // selection below leaves it out.
        ratios[i] = c != 0 ? settings.multiplier * b / c : b != 0 ? 1e99 : 0;
    }
    std::vector<int> order;
    std::vector<bool> picked(n, false);
    double B = 0, C = 0;
    while (static_cast<int>(order.size()) < n) {
        int best = -1;
        double bestRatio = -1e99;
        // Only a positive benefit at a cost of zero or more qualifies. The strict comparison gives
        // ties to the lower index, which also settles the order of several free alternatives.
        for (int i = 0; i < n; ++i)
            if (!picked[i] && benefits[i] > 0 && costs[i] >= 0 && ratios[i] > bestRatio)
                best = i, bestRatio = ratios[i];
        // The rest don't qualify. They stay out of the order and keep cumulative values of 0.
        if (best < 0) break;
        order.push_back(best);
        picked[best] = true;
        B += a.a(best)->getlev(settings.vertical);
        C += a.a(best)->getlev(settings.horizontal);
        cumCosts[best] = C;
        cumBenefits[best] = B;
    }
    return order;
}

// The totals label the far ends of the axes, and zero labels the near ends. Each number is
// formatted by its own member; a missing member leaves its texts empty.
void QZScatter::DrawFrontierAxes(double bTotal, double cTotal) {
    member* benefit = settings.vertical;
    member* cost = settings.horizontal;
    AddAlignedLabel(140, kScatterFrontierTop, 15, FrontierStrFor(benefit, bTotal), 2);
    AddAlignedLabel(140, 380, 15, FrontierStrFor(benefit, 0), 2);
    AddTextLabel(kScatterFrontierLeft, 401, 15, FrontierStrFor(cost, 0));
    AddAlignedLabel(kScatterFrontierRight, 401, 15, FrontierStrFor(cost, cTotal), 2);
    AddHollowFrame(*this, kScatterFrontierLeft, kScatterFrontierTop, kScatterFrontierRight,
                   kScatterFrontierBottom);
    AddAlignedLabel(130, 237, 17, benefit ? benefit->name() : u"", 2);
    AddAlignedLabel(130, 267, 17, u"(cum. " + (benefit ? benefit->units : std::u16string()) + u")",
                    2);
    AddAlignedLabel(375, 425, 17,
                    base::format(u"%s (cum. %s)", cost ? cost->name() : u"",
                                 cost ? cost->units.c_str() : u""),
                    6);
}

void QZScatter::BuildFrontierPicture() {
    analysis& a = *analysisShown;
    const std::vector<int> order = FrontierOrder();
    itemCount = a.numalts();
    // The label flags are cleared only when the number of alternatives changes, so labels the user
    // has switched on survive a redraw.
    if (flagCount != itemCount) {
        labelFlags.assign(itemCount, 0);
        flagCount = itemCount;
    }
    // The last alternative picked carries the sums over the whole order, which set the scale of
    // both axes.
    const double bTotal = order.empty() ? 0 : cumBenefits[order.back()];
    const double cTotal = order.empty() ? 0 : cumCosts[order.back()];
    DrawFrontierAxes(bTotal, cTotal);
    // Must exist before the points are drawn, since ShowFrontierStatus writes into it and returns
    // early without it.
    statusLabel = AddTextLabel(kScatterFrontierLeft, 475, 17, u"");
    pxg::TPolyline* curve = pxg::makepolyline(0);
    // The curve starts at zero cost and zero benefit, the bottom left corner.
    curve->Add(pxg::makepoint(kScatterFrontierLeft, kScatterFrontierBottom));
    std::vector<std::pair<int, pxg::TGPoint>> points;
    double b = 0, c = 0;
    for (int k : order) {
        b += benefits[k], c += costs[k];
        const double px = rangepct(c, 0, cTotal), py = rangepct(b, 0, bTotal);
        // Written as a negated test so that a NaN fraction fails it too. The curve and its points
        // end at the first position outside the plot.
        if (!(px >= 0 && px <= 1 && py >= 0 && py <= 1)) break;
        const int X = PlotAt(kScatterFrontierLeft, kScatterFrontierRight - kScatterFrontierLeft,
                             px),
                  Y = PlotAt(kScatterFrontierBottom, kScatterFrontierTop - kScatterFrontierBottom,
                             py);
        curve->Add(pxg::makepoint(X, Y));
        points.push_back({k, pxg::TGPoint(X, Y)});
    }
    picture->Add(curve);
    for (const auto& [k, p] : points) {
        alter* x = a.a(k);
        // The alternative is attached to one object per point: to the text when the point is
        // labelled, otherwise to the marker.
        if (labelFlags[k]) {
            AddTextLabel(p.x + 5, p.y - 15, 20, base::format(u"%s (%g)", x->name(), ratios[k]), x);
            AddMarker(p.x, p.y, 5, u"Unlabeled", nullptr);
            // Each labelled point overwrites the status, so after a build it describes the last
            // labelled one along the curve.
            ShowFrontierStatus(x, false);
        } else {
            AddMarker(p.x, p.y, 5, u"Unlabeled", x);
        }
    }
    AddPrefSetCaption(525, kScatterFrontierLeft);
    AlignPictureLeft();
}

// Writes the figures of one alternative into the status line. A null alternative clears the line
// only if hovering put the text there, so text set while building stays until a hover replaces it.
void QZScatter::ShowFrontierStatus(alter* x, bool fromHover) {
    if (!settings.frontier || !statusLabel) return;
    if (!x) {
        if (statusFromHover) statusLabel->SetText(u"");
        return;
    }
    statusFromHover = fromHover;
    const int k = x->index;
    // The vectors have the size they were given in FrontierOrder, so an index outside them is
    // ignored.
    if (k < 0 || k >= static_cast<int>(ratios.size())) return;
    statusLabel->SetText(base::format(u"%s, cost: %g, benefit: %g, cum cost: %g, cum benefit: %g",
                                      x->name(), costs[k], benefits[k], cumCosts[k],
                                      cumBenefits[k])
                             .c_str());
}
