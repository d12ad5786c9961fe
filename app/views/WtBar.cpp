/*
 * Keeps a grab zone around a bar's right end for hit tests; SetZone and SetEnd rebuild it from the
 * bar through FitHandle.
 */
#include "app/views/WtBar.h"

#include "graphics/TMathRect.h"
#include "graphics/TShape.h"

WtBar::WtBar() = default;
WtBar::~WtBar() = default;

void WtBar::SetZone(int before, int after, int margin) {
    before_ = before;
    after_ = after;
    margin_ = margin;
    FitHandle();
}

void WtBar::FitHandle() {
    if (!bar) return;
    const int right = bar->Right();
    // A right end at 100 with zone 5, 5, 0 gives a handle from 95 to 105.
    handle = std::make_unique<pxg::TMathRect>(right - before_, bar->Top() - margin_,
                                              right + after_, bar->Bottom() + margin_);
}

void WtBar::SetEnd(int right) {
    if (!bar) return;
    bar->SetRight(right);
    FitHandle();
}

// The shift lasts only until FitHandle next runs, which measures from the bar again.
void WtBar::ShiftHandle(int dx) {
    if (!handle) return;
    const pxg::TGPoint delta(dx, 0);
    handle->Offset(&delta);
}

bool WtBar::Grabs(const pxg::TGPoint& point) const {
    return handle && handle->Contains(&point);
}

int WtBar::Length() const {
    return bar ? bar->Right() - bar->Left() : 0;
}

int wtbararr::FindGrabbed(const pxg::TGPoint& point) const {
    // Where handles overlap, the lowest index wins.
    for (int i = 0; i < GetItemsInContainer(); ++i)
        if (wb(i)->Grabs(point)) return i;
    return -1;
}
