// PlotShared: what the scatter, pair, comparison, alternative and ranking graphs share: the
// hollow frame of a plot and positions inside it.
#pragma once

class CMavQZNView;

namespace pxg {
class TRectangle;
}

// An unfilled rectangle (hollow brush, no pattern or style variation) in the main picture.
pxg::TRectangle* AddHollowFrame(CMavQZNView& view, int left, int top, int right, int bottom);
// start + trunc(span x fraction). A fraction beyond any meaning (a level far outside its
// measure's range) is placed at most ten spans beyond either end, on its own side, and one that
// is no number at start: whatever the value, the position is finite and near the plot.
int PlotAt(int start, int span, double fraction);
