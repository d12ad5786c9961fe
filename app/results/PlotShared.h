// PlotShared: what the scatter, pair, comparison and alternative graphs share: the hollow
// frame of a plot, positions inside it, and the test that an object they show has left the
// analysis.
#pragma once

#include <initializer_list>

class CMavQZNView;
class analysis;
class namedclass;

namespace pxg {
class TRectangle;
}

// An unfilled rectangle (hollow brush, no pattern or style variation) in the main picture.
pxg::TRectangle* AddHollowFrame(CMavQZNView& view, int left, int top, int right, int bottom);
// start + trunc(span x fraction); the caller has checked the fraction lies in [0, 1].
int PlotAt(int start, int span, double fraction);
// True when any of the objects (members, alternatives, scenarios; nulls skipped) is no longer
// in the analysis. Compares addresses only, so a deleted object is never followed.
bool AnyObjectGone(analysis* a, std::initializer_list<const void*> objects);
// Frees the view's pictures and closes its frame (posted): for a window whose objects went.
void CloseViewForDeletedObject(CMavQZNView& view);
