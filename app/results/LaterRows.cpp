/*
 * Keeps track of which rows of a long list are already in the picture and adds the others on
 * demand. Note records what a build made, Missing finds the gaps in a span, and AddMissing fills
 * them at the noted place in the picture.
 */
#include "app/results/LaterRows.h"

#include <algorithm>

#include "app/views/CMavQZNView.h"
#include "graphics/TPicture.h"
#include "model/core/analysis.h"

rankbars::RowSpan LaterRows::InWindow(CMavQZNView& view) const {
    if (!view.space || !view.IsWindow()) return {};
    const CRect area = view.ClientAreaInDrawing();
    return Between(area.top, area.bottom);
}

// The span is half open and not cut to the row count; Note and Missing do that. With the first row
// at 100 and a step of 25, an area from 200 to 300 gives 3 to 10, that is rows 3 to 9.
rankbars::RowSpan LaterRows::Between(int top, int bottom) const {
    const int first = std::max(0, (top - firstY_) / step_ - 1);
    const int last = std::max(first, (bottom - firstY_) / step_ + 2);
    return {static_cast<std::size_t>(first), static_cast<std::size_t>(last)};
}

void LaterRows::Note(CMavQZNView& view, std::size_t count, rankbars::RowSpan made, int at,
                     CPoint corner) {
    Clear();
    if (made.first == 0 && made.last >= count) return;
    alternatives_ = view.analysisShown ? view.analysisShown->numalts() : -1;
    built_.assign(count, false);
    for (std::size_t k = made.first; k < std::min(made.last, count); ++k)
        built_[k] = true;
    at_ = at;
    view.laterCorner = corner;
}

void LaterRows::Clear() {
    alternatives_ = -1;
    built_.clear();
    added_.clear();
    at_ = 0;
}

std::vector<rankbars::RowSpan> LaterRows::Missing(const CMavQZNView& view,
                                                  rankbars::RowSpan span) const {
    std::vector<rankbars::RowSpan> runs;
    if (alternatives_ < 0 || !view.analysisShown || view.analysisShown->numalts() != alternatives_)
        return runs;
    const std::size_t end = std::min(span.last, built_.size());
    std::size_t k = span.first;
    while (k < end) {
        if (built_[k]) {
            ++k;
            continue;
        }
        rankbars::RowSpan run{k, k};
        while (run.last < end && !built_[run.last])
            ++run.last;
        runs.push_back(run);
        k = run.last;
    }
    return runs;
}

void LaterRows::AddMissing(CMavQZNView& view, rankbars::RowSpan span,
                           const std::function<void(rankbars::RowSpan)>& add) {
    for (const rankbars::RowSpan run : Missing(view, span)) {
        for (std::size_t k = run.first; k < run.last; ++k)
            built_[k] = true;
        added_.push_back(run);
        const int before = view.picture->Count();
        view.BuildBefore(at_, [&] { add(run); });
        // Moves the insertion point past the new graphics, so the next run follows them: 6
        // graphics added at index 40 make it 46.
        at_ += view.picture->Count() - before;
    }
}
