#include "app/results/RankBars.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/shell/ViewGraphicArrays.h"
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

int DrawColumn(CMavQZNView& view, int x, const std::u16string& header,
               const std::vector<std::u16string>& cells, const std::vector<namedclass*>& models) {
    labelarr column;
    column.Add(view.AddTextLabel(x, kHeaderY, 25, header));
    for (std::size_t k = 0; k < cells.size(); ++k) {
        namedclass* model = k < models.size() ? models[k] : nullptr;
        column.Add(view.AddTextLabel(x, RowY(static_cast<int>(k)), 20, cells[k], model));
    }
    return column.CalcCorners(view.space.get(), view.port.get());
}

ListCells MakeListCells(analysis& a, const AltRanking& ranking, measure* levelsOf) {
    ListCells cells;
    for (int i : ranking.order) {
        alter* alt = a.a(i);
        cells.names.emplace_back(alt->name());
        cells.models.push_back(alt);
        cells.utilities.push_back(TakeText(stru(ranking.utilities[i], &a)));
        if (levelsOf) cells.levels.push_back(TakeText(alt->strlev(levelsOf)));
    }
    return cells;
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
