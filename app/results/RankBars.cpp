#include "app/results/RankBars.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>

#include "app/views/CMavQZNView.h"
#include "app/views/MFCPort.h"
#include "app/shell/UiFunctions.h"
#include "app/views/RankingShared.h"
#include "base/format.h"
#include "graphics/TGEllipse.h"
#include "graphics/TGPen.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"
#include "model/core/qzvect.h"

// Names, not the namespace: the files compiled after this one in its batch see them too.
using pxg::TGPen, pxg::TGraphic, pxg::TLine, pxg::TRectangle, pxg::makeellipse, pxg::makeline,
    pxg::makerect;

namespace rankbars {

namespace {

// How many rows ahead the names column asks for an alternative.
constexpr std::size_t kNameAhead = 8;

TLine* AddLine(CMavQZNView& view, int x1, int y1, int x2, int y2, int width = 0) {
    TLine* line = makeline(x1, y1, x2, y2, 0);
    if (width) {
        std::unique_ptr<TGPen> pen(line->GetPen()->Copy());
        pen->width = width;
        line->SetPen(pen.get());
    }
    view.SetLineColorByName(line, u"Range lines");
    view.picture->Add(line);
    return line;
}

} // namespace

int DrawListColumn(CMavQZNView& view, int x, const std::u16string& header, analysis& a,
                   const AltRanking& ranking, ListColumn column, measure* levelsOf) {
    // Each label is measured as it is made; the texts go straight from the model into the
    // labels, through one buffer, so that a long ranking costs no text of its own per row.
    pxg::TGraphSpace* space = view.space.get();
    pxg::TPXGPort* port = view.port.get();
    pxg::TLabel* head = view.AddTextLabel(x, kHeaderY, 25, header);
    head->CalcCorner(space, port);
    int right = std::max(0, static_cast<int>(head->Corner().x));
    // The rows share one look: their font is made once for the column.
    std::optional<pxg::TLabelMeasure> rowFont;
    auto rightOf = [&](pxg::TLabel* label) {
        if (!rowFont) rowFont.emplace(*label->GetTextPen(), space, port);
        rowFont->Measure(*label);
        return static_cast<int>(label->Corner().x);
    };
    // Utilities and levels repeat: a text measured once in the column has its size again.
    std::unordered_map<std::u16string, pxg::TGPoint> sizes;
    auto measured = [&](pxg::TLabel* label, const std::u16string& text) {
        if (!space) return rightOf(label);
        if (auto known = sizes.find(text); known != sizes.end()) {
            label->FixSize(&known->second);
            return static_cast<int>(label->Corner().x);
        }
        const int edge = rightOf(label);
        sizes.emplace(text, pxg::TGPoint(label->Corner().x - label->Origin().x,
                                         label->Corner().y - label->Origin().y));
        return edge;
    };
    std::u16string text;
    for (std::size_t k = 0; k < ranking.order.size(); ++k) {
        const int position = ranking.order[k];
        alter* alt = a.a(position);
        const int y = RowY(static_cast<int>(k));
        if (column == ListColumn::names) {
            // The ranking visits the alternatives out of their order in memory: the one a few
            // rows ahead is asked for meanwhile, as its name is read soon.
            // Its name's text is asked for once the alternative itself has come.
            if (k + kNameAhead < ranking.order.size()) {
                const char* ahead = reinterpret_cast<const char*>(
                    a.a(ranking.order[k + kNameAhead]));
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
            }
            if (k + kNameAhead / 2 < ranking.order.size())
                __builtin_prefetch(a.a(ranking.order[k + kNameAhead / 2])->namestr.data());
            right = std::max(right, rightOf(view.AddTextLabel(x, y, 20, alt->name(), alt)));
            continue;
        }
        if (column == ListColumn::utilities)
            UtilityText(ranking.utilities[position], &a, text);
        else
            text = TakeText(alt->strlev(levelsOf));
        right = std::max(right, measured(view.AddTextLabel(x, y, 20, text), text));
    }
    return right;
}

double ClampedBar(double length) {
    if (std::isnan(length)) return 0;
    return std::clamp<double>(length, -kLongestBar, kLongestBar);
}

int BarUnits(double length) {
    return static_cast<int>(std::trunc(ClampedBar(length)));
}

int ValueX(int x0, double value, double top) {
    return static_cast<int>(std::trunc(x0 + ClampedBar(kBarLength * value / top)));
}

TGraphic* AddFilled(CMavQZNView& view, TGraphic* shape, unsigned colour, bool outline) {
    view.SetFillColor(shape, colour);
    if (outline) view.SetLineColor(shape, colour);
    view.picture->Add(shape);
    return shape;
}

BarColours::BarColours(CMavQZNView& view)
    : bars(view.GetViewColor(u"Bars")), failed(view.GetViewColor(u"Failed cutoff bars")) {}

TGraphic* DrawPlainBar(CMavQZNView& view, int x0, int y, double u, double top, bool failed,
                       const BarColours* colours) {
    const int width = std::max(3, BarUnits(kBarLength * u / top));
    TRectangle* bar = makerect(x0, y + 2, x0 + width, y + 20, 0, nullptr);
    bar->colorPenAndText = false;
    const BarColours own = colours ? *colours : BarColours(view);
    return AddFilled(view, bar, failed ? own.failed : own.bars, false);
}

int DrawUncertaintySpread(CMavQZNView& view, int x0, int y, double top, const qzvect& sorted) {
    const int n = sorted.GetItemsInContainer();
    if (n == 0) return x0;
    auto at = [&](double p) { return ValueX(x0, SimulatedPercentile(sorted, p), top); };
    AddLine(view, at(0.5), y, at(0.5), y + 22);
    AddLine(view, at(0.25), y + 6, at(0.25), y + 17);
    AddLine(view, at(0.75), y + 6, at(0.75), y + 17);
    const unsigned colour = view.GetViewColor(u"Range lines");
    for (double p : {0.95, 0.05}) {
        const int x = at(p);
        AddFilled(view, makeellipse(x - 3, y + 8, x + 3, y + 14, 0, nullptr), colour, true);
    }
    const int lowest = ValueX(x0, sorted.d(0), top);
    AddLine(view, lowest, y + 11, ValueX(x0, sorted.d(n - 1), top), y + 11, 2);
    return std::min(lowest - 3, x0);
}

int DrawGroupRange(CMavQZNView& view, int x0, int y, double top, double low, double high) {
    const int xl = ValueX(x0, low, top), xh = ValueX(x0, high, top);
    AddLine(view, xl, y, xl, y + 22);
    AddLine(view, xh, y, xh, y + 22);
    AddLine(view, xl, y + 11, xh, y + 11);
    return std::min({xl, xh, x0});
}

void KeepRightOfColumns(CMavQZNView& view, int first, int leftmost, int x0) {
    if (leftmost >= x0) return;
    const pxg::TGPoint delta(x0 - leftmost, 0);
    for (int i = first; i < view.picture->Count(); ++i)
        view.picture->At(i)->Offset(&delta);
}

int DrawFailedCutoffLegend(CMavQZNView& view, analysis& a, int y) {
    y += 50;
    AddFilled(view, makerect(25, y + 2, 75, y + 20, 0, nullptr),
              view.GetViewColor(u"Failed cutoff bars"), false);
    view.AddTextLabel(85, y, 20,
                      base::format(u"%s failed at least one cutoff", a.word(vocab::alternative)));
    return y;
}

} // namespace rankbars
