#include "app/results/RankBars.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/views/CMavQZNView.h"
#include "app/views/MFCPort.h"
#include "app/results/RankingShared.h"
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

using namespace pxg;

namespace rankbars {

namespace {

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
    auto rightOf = [&](pxg::TLabel* label) {
        label->CalcCorner(space, port);
        return static_cast<int>(label->Corner().x);
    };
    int right = std::max(0, rightOf(view.AddTextLabel(x, kHeaderY, 25, header)));
    std::u16string text;
    for (std::size_t k = 0; k < ranking.order.size(); ++k) {
        const int position = ranking.order[k];
        alter* alt = a.a(position);
        const int y = RowY(static_cast<int>(k));
        pxg::TLabel* label = nullptr;
        switch (column) {
        case ListColumn::names:
            label = view.AddTextLabel(x, y, 20, alt->name(), alt);
            break;
        case ListColumn::utilities:
            label = view.AddTextLabel(x, y, 20, strutext(ranking.utilities[position], &a, text));
            break;
        case ListColumn::levels:
            text = TakeText(alt->strlev(levelsOf));
            label = view.AddTextLabel(x, y, 20, text);
            break;
        }
        right = std::max(right, rightOf(label));
    }
    return right;
}

int ValueX(int x0, double value, double top) {
    return static_cast<int>(std::trunc(x0 + kBarLength * value / top));
}

TGraphic* AddFilled(CMavQZNView& view, TGraphic* shape, unsigned colour, bool outline) {
    view.SetFillColor(shape, colour);
    if (outline) view.SetLineColor(shape, colour);
    view.picture->Add(shape);
    return shape;
}

TGraphic* DrawPlainBar(CMavQZNView& view, int x0, int y, double u, double top, bool failed) {
    const int width =
        std::max(3, static_cast<int>(std::trunc(kBarLength * u / top)));
    TRectangle* bar = makerect(x0, y + 2, x0 + width, y + 20, 0, nullptr);
    bar->colorPenAndText = false;
    return AddFilled(view, bar, view.GetViewColor(failed ? u"Failed cutoff bars" : u"Bars"),
                     false);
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

int DrawFailedCutoffLegend(CMavQZNView& view, analysis& a, int y) {
    y += 50;
    AddFilled(view, makerect(25, y + 2, 75, y + 20, 0, nullptr),
              view.GetViewColor(u"Failed cutoff bars"), false);
    view.AddTextLabel(85, y, 20,
                      base::format(u"%s failed at least one cutoff", a.word(vocab::alternative)));
    return y;
}

} // namespace rankbars
