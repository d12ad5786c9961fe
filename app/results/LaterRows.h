// LaterRows: the rows of a long list that a window's build leaves for later. The build lays
// out the rows in the window only; the others are added, run by run, as an area to paint shows
// them or the whole drawing is printed, saved or copied, so that the picture is then what a
// build of every row makes. Rows stand one step apart from the first row's y (drawing units,
// y down).
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "app/results/RankBars.h"
#include "platform/core/WinTypes.h"

class CMavQZNView;

class LaterRows {
public:
    LaterRows(int firstY, int step) : firstY_(firstY), step_(step) {}

    // The rows of the window, or every row when the view has no window to measure with.
    rankbars::RowSpan InWindow(CMavQZNView& view) const;
    // The rows that reach into top .. bottom, a row more either way: a label reaches a little
    // past its row.
    rankbars::RowSpan Between(int top, int bottom) const;

    // Notes, after a build of the rows in made out of count, those left: their graphics go
    // before index at of the view's picture, and the scroll sizes reach corner.
    void Note(CMavQZNView& view, std::size_t count, rankbars::RowSpan made, int at, CPoint corner);
    bool Waiting() const { return alternatives_ >= 0; }
    void Clear();

    // The runs of rows of span not built yet; none when the analysis no longer has the
    // build's alternatives.
    std::vector<rankbars::RowSpan> Missing(const CMavQZNView& view, rankbars::RowSpan span) const;
    // Adds, run by run through add (a RowSpan), the rows of span not built yet; nothing when
    // the analysis no longer has the build's alternatives.
    void AddMissing(CMavQZNView& view, rankbars::RowSpan span,
                    const std::function<void(rankbars::RowSpan)>& add);
    // The runs added since the build, in order: a build laid out again adds them again in
    // that order, so that its picture holds its graphics in the order it held them.
    const std::vector<rankbars::RowSpan>& Added() const { return added_; }

private:
    int firstY_, step_;
    int alternatives_ = -1;   // the analysis's count at the build; none are left when -1
    std::vector<bool> built_; // by row
    std::vector<rankbars::RowSpan> added_;
    int at_ = 0;
};
