// PlotShared: what the scatter, pair, comparison and alternative graphs share: the hollow
// frame of a plot and positions inside it.
#pragma once

class CMavQZNView;

namespace pxg {
class TRectangle;
}

// An unfilled rectangle (hollow brush, no pattern or style variation) in the main picture.
pxg::TRectangle* AddHollowFrame(CMavQZNView& view, int left, int top, int right, int bottom);
// start + trunc(span x fraction); the caller has checked the fraction lies in [0, 1].
int PlotAt(int start, int span, double fraction);
