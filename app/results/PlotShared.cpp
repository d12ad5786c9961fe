/*
 * Adds a plot's unfilled frame to a view's main picture and turns a fraction of an axis into a
 * bounded whole position.
 */
#include "app/results/PlotShared.h"

#include <algorithm>
#include <cmath>

#include "app/views/CMavQZNView.h"
#include "graphics/TGPen.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"

pxg::TRectangle* AddHollowFrame(CMavQZNView& view, int left, int top, int right, int bottom) {
    pxg::TRectangle* frame = pxg::makerect(left, top, right, bottom, 0, nullptr);
    frame->varyPenStyle = false;
    frame->varyBrushPattern = false;
    frame->GetBrush()->pattern = 2;
    view.picture->Add(frame);
    return frame;
}

int PlotAt(int start, int span, double fraction) {
    constexpr double kFarthestOut = 10;
    // NaN is replaced first because clamp would pass it on and its conversion to int is undefined.
    const double kept =
        std::isnan(fraction) ? 0.0 : std::clamp(fraction, -kFarthestOut, 1 + kFarthestOut);
    return start + static_cast<int>(std::trunc(span * kept));
}
