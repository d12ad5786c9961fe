// The tradeoff graph every tradeoff window draws: the two members' axes in a 250 × 250 frame,
// a cross per alternative, the tradeoff's points, its indifference curve and the A, B, A-B
// table beneath.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/shell/QuestionKinds.h"
#include "app/views/CMavQZNView.h"
#include "app/views/MFCPort.h"
#include "base/format.h"
#include "graphics/TGPoint.h"
#include "graphics/TGraphSpace.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TPolyshape.h"
#include "graphics/TShape.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/measure.h"
#include "model/core/member.h"
#include "model/core/number.h"
#include "model/core/qzint.h"
#include "model/core/qzutil.h"
#include "model/core/setsort.h"
#include "model/core/strvect.h"
#include "model/prefs/suf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"

using pxg::makepoint;
using pxg::makepolyline;
using pxg::makerect;
using pxg::TLabel;

// The A-B labels of the table drawn last, first member's row and then the second's. They are
// global, so each DrawTradeoffTable call takes them over, whichever view it runs in.
pxg::TLabel* theTradeDiffLabel1 = nullptr;
pxg::TLabel* theTradeDiffLabel2 = nullptr;

namespace {

// Y grows downwards. kBottom - kTop must equal kSide (350 - 100 = 250), since PlaceY measures a
// height of kSide up from kBottom while the frame is drawn between the two edges.
constexpr int kTop = 100;
constexpr int kBottom = 350;
constexpr int kSide = 250;
// An alternative at the least level of the vertical measure has its cross on the frame's
// bottom edge, its arm reaching 8 below: the horizontal axis's levels start clear of it, and
// its name below them.
constexpr int kCrossArm = 8;
constexpr int kLevelsY = kBottom + kCrossArm + 1;
constexpr int kAxisNameY = kLevelsY + 24;
constexpr int kColourA = 11;
constexpr int kColourB = 1;

void Colour(pxg::TGraphic* g, int number) {
    g->SetColorNum(number, 3, 2, false, 0);
}

std::u16string Units(member* m) {
    const char16_t* units = m->getunits();
    return units ? units : u"";
}

std::u16string NameAndUnits(member* m, const char16_t* format) {
    return base::format(format, m->name(), Units(m));
}

// The cast drops the fraction of a unit: 0.25 of 250 is 62.5, which places x at left + 62 and, in
// PlaceY, y at 350 - 62 = 288.
int PlaceX(int left, double fraction) {
    return left + static_cast<int>(kSide * fraction);
}

int PlaceY(double fraction) {
    return kBottom - static_cast<int>(kSide * fraction);
}

// A fraction that is not a number fails both comparisons and so counts as outside.
bool Within(double fraction) {
    return fraction >= 0.0 && fraction <= 1.0;
}

// One piece of a member's utility curve: its levels, its utilities at their ends and its
// inverse.
struct Piece {
    // The two levels need not be in ascending order: for a whole curve they are the worst and the
    // best level, and worst may be the larger number. Holds therefore orders them itself.
    double levelLow = 0, levelHigh = 0;
    double lower = 0, higher = 0; // utilities
    sufrng* range = nullptr;      // null: the member's own curve
    member* owner = nullptr;
    tradeset* set = nullptr;

    // On a curve that turns, one utility can belong to levels in several pieces, so a piece made
    // from a range asks that range for the inverse rather than the member.
    double Inverse(double u) const { return range ? range->invu(u) : owner->invu(u, set); }
    bool Holds(double level) const {
        return level >= std::min(levelLow, levelHigh) && level <= std::max(levelLow, levelHigh);
    }
};

// Gives one piece per range when the member is a measure with a utility function in the set,
// otherwise a single piece from worst to best level. A function without ranges gives no pieces,
// and then no curve is drawn.
std::vector<Piece> PiecesOf(member* m, tradeset* set) {
    std::vector<Piece> pieces;
    auto* meas = dynamic_cast<measure*>(m);
    suf* f = meas && set ? set->sufs.s(meas->index) : nullptr;
    if (f) {
        for (int i = 0; i < f->ranges.GetItemsInContainer(); ++i) {
            sufrng* r = f->ranges.sr(i);
            if (!r) continue;
            // A falling range has its greater utility at xlo, so the utilities are swapped while
            // the levels stay. With utility 1 at level 0 and 0 at level 10, the piece gets levels
            // 0 and 10, lower 0 and higher 1.
            const double atHigh = r->u(r->xhi), atLow = r->u(r->xlo);
            const bool rising = r->incr();
            pieces.push_back({r->xlo, r->xhi, rising ? atLow : atHigh, rising ? atHigh : atLow, r,
                              m, set});
        }
        return pieces;
    }
    const double worst = m->measpref(0), best = m->measpref(1);
    pieces.push_back({worst, best, m->u(worst, set), m->u(best, set), nullptr, m, set});
    return pieces;
}

// The curve's implied weights and total.
struct Indifference {
    // Along the curve w1 * u1 + w2 * u2 stays at total, and U1 and U2 solve that for one utility
    // given the other. Both weights must be nonzero, which DrawTradeoffCurves ensures before it
    // builds one.
    double d1, d2, w1, w2, total;
    double U2(double u1) const { return (total - w1 * u1) / w2; }
    double U1(double u2) const { return (total - w2 * u2) / w1; }
};

} // namespace

// Returns true only when a label's text was appended, which callers use to choose the alignment.
// Size counts a terminator, so 256 leaves room for 255 characters.
bool CMavQZNView::FormatLevelText(member* m, double value, std::u16string& text,
                                  std::size_t size) {
    text = base::format(u"%5g", value).substr(0, size > 0 ? size - 1 : 0);
    auto* meas = dynamic_cast<measure*>(m);
    if (!meas || !meas->labelled || !meas->labels) return false;
    const int count = meas->labels->GetItemsInContainer();
    // Label numbers count from 1 and positions from 0, so level 2 takes str(1). A fractional level
    // such as 2.5, or one beyond the last label, stays a plain number.
    if (value != std::floor(value) || value < 1 || value > count) return false;
    text += u" ";
    text += meas->labels->str(static_cast<int>(value) - 1);
    if (size > 0 && text.size() > size - 1) text.resize(size - 1);
    return true;
}

void CMavQZNView::MarkGroupLabel(TLabel* label, number* value, trade* tradeoff, int answerId,
                                 int colour, bool trim) {
    if (!label) return;
    bool marked = value && value->isgrp();
    // When the trade itself is a group answer, it alone decides: only the label of the answer it
    // replaces is marked, whatever the value says.
    if (tradeoff && tradeoff->isgrp()) marked = tradeoff->getreplace() == answerId;
    if (!marked) return;
    std::u16string text = label->GetText() ? label->GetText() : u"";
    if (text.size() > 255) text.resize(255);
    // With trim the last character is taken to be a colon and moves behind the mark: "Cost:"
    // becomes "Cost (G):". The cut to 255 comes before the mark is added, so the mark is never cut
    // off.
    if (trim && !text.empty()) text.pop_back();
    text += u" (G)";
    if (trim) text += u":";
    label->SetText(text.c_str());
    Colour(label, colour);
}

// Returns the x of the frame's left edge, which the curve and point routines need as their left
// argument, or 0 when the trade lacks a member. A separate range trade supplies only the axis
// ends; the names and the table still come from t. Mode 2 leaves the table out.
int CMavQZNView::DrawTradeoffFrame(trade* t, int mode, trade* range) {
    if (!t || !t->mem1 || !t->mem2) return 0;
    trade* r = range ? range : t;
    member* m1 = t->mem1;
    member* m2 = t->mem2;
    // A may hold the higher or the lower level of either member; sorting the ends makes both axes
    // rise, left to right and bottom to top.
    const double xLow = std::min(r->levA1, r->levB1), xHigh = std::max(r->levA1, r->levB1);
    const double yLow = std::min(r->levA2, r->levB2), yHigh = std::max(r->levA2, r->levB2);
    std::u16string high, low;
    FormatLevelText(m2, yHigh, high, 256);
    FormatLevelText(m2, yLow, low, 256);
    const std::u16string units = u"(" + Units(m2) + u")";
    const std::u16string xName = NameAndUnits(m1, u"%s (%s)");
    // The gaps and heights here must match the labels placed below: a gap of 20 belongs to left -
    // 20, and -125 to the axis name centred at left + 125. Change one without the other and wide
    // texts can run off the left side.
    const int left = FrameLeft(t, mode,
                               {{m2->name(), 22, 20},
                                {units, 22, 20},
                                {high, 20, 10},
                                {low, 20, 10},
                                {xName, 22, -125, true}});

    AddAlignedLabel(left - 20, 225, 22, m2->name(), 2, m2);
    AddAlignedLabel(left - 20, 255, 22, units, 2);
    pxg::TRectangle* frame = makerect(left, kBottom, left + kSide, kTop, 0, nullptr);
    frame->colorPenAndText = false;
    frame->SetColorNum(7, 0, 0, false, 0);
    picture->Add(frame);
    AddAlignedLabel(left + 125, kAxisNameY, 22, xName, 6, m1);

    std::u16string text;
    AddAlignedLabel(left - 10, kTop, 20, high, 2);
    AddAlignedLabel(left - 10, 330, 20, low, 2);
    FormatLevelText(m1, xLow, text, 256);
    AddTextLabel(left, kLevelsY, 20, text);
    // A level with label text starts at the frame's right edge and runs outwards, so a long one
    // does not reach back over the low level. A plain number ends at the edge.
    if (FormatLevelText(m1, xHigh, text, 256))
        AddTextLabel(left + kSide, kLevelsY, 20, text);
    else
        AddAlignedLabel(left + kSide, kLevelsY, 20, text, 2);

    DrawAlternativeCrosses(left, m1, m2, xLow, xHigh, yLow, yHigh);
    if (mode == 2) return left;
    DrawTradeoffTable(left, t, mode);
    return left;
}

// The frame stands right of the texts that end a gap before it (the y axis's name, units and
// range, the table's row names), however wide they are; 30 units are the least, as for an
// empty axis name.
int CMavQZNView::FrameLeft(trade* t, int mode, std::initializer_list<LeftText> texts) {
    // Each text demands a left edge that keeps its own start at 10 or more. A right-aligned name
    // 200 wide with gap -45 needs 10 + 200 - 45 = 165; a centred one 300 wide with gap -125 needs
    // 10 + 150 - 125 = 35. The largest demand wins.
    constexpr int kMargin = 10;
    int left = 30;
    auto keep = [&](const LeftText& l) {
        const int width = TextWidth(l.text, l.height);
        left = std::max(left, kMargin + (l.centred ? width / 2 : width) + l.gap);
    };
    for (const LeftText& l : texts)
        keep(l);
    if (mode != 2) {
        keep({NameAndUnits(t->mem1, u"%s (%s):"), 20, -45});
        keep({NameAndUnits(t->mem2, u"%s (%s):"), 20, -45});
    }
    return left;
}

void CMavQZNView::DrawAlternativeCrosses(int left, member* m1, member* m2, double xLow,
                                         double xHigh, double yLow, double yHigh) {
    analysis* a = analysisShown;
    // Beyond 15 alternatives no crosses are drawn at all, rather than the first 15.
    if (!a || a->numalts() > 15) return;
    std::unique_ptr<qzint> order(
        setsort(a, nullptr, sortlist::alternatives, IDC_SORT_VALUE, IDC_SORT_DESCENDING, nullptr));
    for (int i = 0; order && i < order->GetItemsInContainer(); ++i) {
        alter* x = a->a(order->i(i));
        if (!x) continue;
        const double fx = rangepct(x->getlev(m1), xLow, xHigh);
        const double fy = rangepct(x->getlev(m2), yLow, yHigh);
        if (Within(fx) && Within(fy)) AddCrossMarker(PlaceX(left, fx), PlaceY(fy), kCrossArm);
    }
}

void CMavQZNView::DrawTradeoffTable(int left, trade* t, int mode) {
    Colour(AddAlignedLabel(left + 110, 430, 30, u"A", 6), kColourA);
    Colour(AddAlignedLabel(left + 205, 430, 30, u"B", 6), kColourB);
    AddAlignedLabel(left + 310, 430, 30, u"A-B", 6);
    // Mode 1 sets the two rows 45 apart, the other modes 35.
    const int row1 = mode == 1 ? 470 : 455;
    const int row2 = mode == 1 ? 515 : 490;
    AddAlignedLabel(left + 45, row1, 20, NameAndUnits(t->mem1, u"%s (%s):"), 2, t->mem1);
    AddAlignedLabel(left + 45, row2, 20, NameAndUnits(t->mem2, u"%s (%s):"), 2, t->mem2);
    // A negative colour leaves the label as AddAlignedLabel made it, which the differences use.
    auto value = [this](int x, int y, double v, int colour) {
        TLabel* label = AddAlignedLabel(x, y, 20, base::format(u"%g", epschk(v)), 6);
        if (colour >= 0) Colour(label, colour);
        return label;
    };
    TLabel* a1 = value(left + 110, row1, t->levA1, kColourA);
    TLabel* a2 = value(left + 110, row2, t->levA2, kColourA);
    TLabel* b1 = value(left + 205, row1, t->levB1, kColourB);
    TLabel* b2 = value(left + 205, row2, t->levB2, kColourB);
    theTradeDiffLabel1 = value(left + 310, row1, t->levA1 - t->levB1, -1);
    theTradeDiffLabel2 = value(left + 310, row2, t->levA2 - t->levB2, -1);
    if (analysisShown && analysisShown->group) {
        // With a null value only the trade can cause a mark, on the label whose question id it
        // names as replaced. The colour repeats the column's own, so marking does not change it.
        MarkGroupLabel(a1, nullptr, t, qkind::tradeA1, kColourA, false);
        MarkGroupLabel(a2, nullptr, t, qkind::tradeA2, kColourA, false);
        MarkGroupLabel(b1, nullptr, t, qkind::tradeB1, kColourB, false);
        MarkGroupLabel(b2, nullptr, t, qkind::tradeB2, kColourB, false);
    }
    // The order is A1, A2, B1, B2: both members of one alternative before the other, not row by
    // row.
    tradeValueLabels[0] = a1;
    tradeValueLabels[1] = a2;
    tradeValueLabels[2] = b1;
    tradeValueLabels[3] = b2;
}

void CMavQZNView::DrawTradeoffCurves(int left, trade* t, trade* range) {
    if (!t || !t->mem1 || !t->mem2 || !analysisShown) return;
    trade* r = range ? range : t;
    const double uA1 = t->u('A', 1), uB1 = t->u('B', 1);
    const double uA2 = t->u('A', 2), uB2 = t->u('B', 2);
    const double d1 = std::abs(uB1 - uA1), d2 = std::abs(uB2 - uA2);
    // Without a utility difference on both members one weight would be 0, and solving for the
    // other utility would divide by it.
    if (d1 == 0 || d2 == 0) return;
    // The weights add up to 1 and make the differences cancel: w1 * d1 equals w2 * d2. With d1 =
    // 0.2 and d2 = 0.3, w1 is 0.6 and w2 is 0.4, and both products are 0.12. The total is taken at
    // B.
    const double w1 = d2 / (d1 + d2), w2 = d1 / (d1 + d2);
    const Indifference curve{d1, d2, w1, w2, w1 * uB1 + w2 * uB2};
    tradeset* set = analysisShown->curtrades();
    member* m1 = t->mem1;
    member* m2 = t->mem2;
    auto fractions = [r](double lev1, double lev2) {
        return std::pair{rangepct(lev1, r->levA1, r->levB1), rangepct(lev2, r->levA2, r->levB2)};
    };
    if (m1->monotonic(set) && m2->monotonic(set)) {
        pxg::TPolyline* line = makepolyline(0);
        for (int k = 0; k <= 100; ++k) {
            double u1, u2;
            // Steps run along the member with the larger utility difference. The derived utility
            // then changes by no more than the stepped one, which keeps the 101 points from
            // spreading out. Stepping u1 goes from A to B, stepping u2 from B to A.
            if (d1 > d2) {
                u1 = uA1 + (uB1 - uA1) * k / 100.0;
                u2 = curve.U2(u1);
            } else {
                u2 = uB2 + (uA2 - uB2) * k / 100.0;
                u1 = curve.U1(u2);
            }
            const auto [fx, fy] = fractions(m1->invu(u1, set), m2->invu(u2, set));
            line->Add(makepoint(left + static_cast<int>(kSide * fx), PlaceY(fy)));
        }
        picture->Add(line);
        return;
    }
    // A curve that turns: drawn piece by piece, each point kept inside its pieces and the frame.
    const std::vector<Piece> first = PiecesOf(m1, set), second = PiecesOf(m2, set);
    // Each pair of pieces gets its own line of up to 26 points, so pieces that do not adjoin are
    // not joined to each other.
    for (const Piece& p1 : first)
        for (const Piece& p2 : second) {
            pxg::TPolyline* line = makepolyline(0);
            for (int s = 0; s <= 100; s += 4) {
                double u1, u2;
                if (d1 > d2) {
                    // This covers the piece's whole utility range, not just the part between A and
                    // B, so the derived utility can fall outside the other piece.
                    u1 = p1.lower + (p1.higher - p1.lower) * s / 100.0;
                    u2 = curve.U2(u1);
                } else {
                    u2 = p2.higher + (p2.lower - p2.higher) * s / 100.0;
                    u1 = curve.U1(u2);
                }
                const double lev1 = p1.Inverse(u1), lev2 = p2.Inverse(u2);
                const auto [fx, fy] = fractions(lev1, lev2);
                // Points that fail are skipped, not moved to the edge; the line then joins the
                // neighbours that remain.
                if (p1.Holds(lev1) && p2.Holds(lev2) && Within(fx) && Within(fy))
                    line->Add(makepoint(left + static_cast<int>(kSide * fx), PlaceY(fy)));
            }
            picture->Add(line);
        }
}

pxg::TGPoint* CMavQZNView::PlotTradeoffPoint(int left, double xLow, double xHigh, double yLow,
                                             double yHigh, double xValue, double yValue,
                                             std::u16string_view text, int colour,
                                             pxg::TPicture* second) {
    // The limits must be those the frame was drawn with, or the point will not agree with the
    // axes. Values outside them are not filtered here.
    const double x = left + kSide * rangepct(xValue, xLow, xHigh);
    const double y = kBottom - kSide * rangepct(yValue, yLow, yHigh);
    // The text box is 50 high and starts 55 above the point, so it ends 5 above it and 5 to its
    // right.
    TLabel* label = AddTextLabel(static_cast<int>(x + 5), static_cast<int>(y - 55), 50, text);
    Colour(label, colour);
    label->CalcCorner(space.get(), port.get());
    if (second) second->Add(label);
    AddPointMarker(static_cast<int>(x), static_cast<int>(y), colour, second);
    // The point returned is a new one at the marker's position; it is not added to a picture here.
    return makepoint(static_cast<int>(x), static_cast<int>(y));
}

// Stands at fixed x positions, independent of any frame, and has no difference column. It leaves
// tradeValueLabels and the global difference labels untouched, so they do not refer to this table.
void CMavQZNView::DrawTradeTable(int top, trade* t) {
    if (!t || !t->mem1 || !t->mem2) return;
    Colour(AddAlignedLabel(350, top, 30, u"A", 6), kColourA);
    Colour(AddAlignedLabel(425, top, 30, u"B", 6), kColourB);
    AddAlignedLabel(275, top + 40, 20, NameAndUnits(t->mem1, u"%s (%s):"), 2);
    AddAlignedLabel(275, top + 70, 20, NameAndUnits(t->mem2, u"%s (%s):"), 2);
    Colour(AddAlignedLabel(350, top + 40, 20, base::format(u"%g", t->levA1), 6), kColourA);
    Colour(AddAlignedLabel(350, top + 70, 20, base::format(u"%g", t->levA2), 6), kColourA);
    Colour(AddAlignedLabel(425, top + 40, 20, base::format(u"%g", t->levB1), 6), kColourB);
    Colour(AddAlignedLabel(425, top + 70, 20, base::format(u"%g", t->levB2), 6), kColourB);
}
