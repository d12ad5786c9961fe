// WtBar and wtbararr: the bars of the bar windows (direct SUF entry, swing weights, the dynamic
// sensitivity pane). A bar is a rectangle in one of the view's pictures whose right end shows a
// value; the user drags that end by a grab zone (the handle) around it.
//
// The bar rectangle and the weight label belong to the picture they were added to; the bar
// record owns only its handle. A window that rebuilds its picture empties its wtbararr first.
//
//     WtBar* bar = new WtBar;
//     bar->bar = rectangle;                 // already in the overlay picture
//     bar->mem = member;
//     bar->SetZone(5, 5, 0);                // 5 left and right of the end, the bar's height
//     bars.Add(bar);
//     ...
//     if (bars.wb(i)->Grabs(point)) ...     // drawing units
//     bars.wb(i)->SetEnd(origin + 400 * u); // the end and its handle move together
#pragma once

#include <cstdint>
#include <memory>

#include "app/shell/ViewGraphicArrays.h"
#include "graphics/TGPoint.h"
#include "model/core/QZObject.h"

class member;

namespace pxg {
class TLabel;
class TMathRect;
class TRectangle;
} // namespace pxg

class WtBar : public QZObject {
public:
    static constexpr std::uint16_t classId = 316;

    WtBar();
    ~WtBar() override;
    WtBar(const WtBar&) = delete;
    WtBar& operator=(const WtBar&) = delete;

    std::uint16_t isA() const override { return classId; }
    virtual const char16_t* nameOf() const { return u"Alternative Bar"; }

    // The grab zone from `before` units left of the bar's right end to `after` units right of
    // it, `margin` units above and below the bar; kept for SetEnd. Replaces the old handle.
    void SetZone(int before, int after, int margin);
    // Moves the bar's right end (drawing units) and remakes the handle around it.
    void SetEnd(int right);
    // Moves the handle only: the view shifted its pictures, not its hit tests.
    void ShiftHandle(int dx);
    // Whether the point (drawing units) lies in the handle, edges included.
    bool Grabs(const pxg::TGPoint& point) const;
    // The bar's length in drawing units (0 without a bar).
    int Length() const;

    pxg::TRectangle* bar = nullptr;          // in its picture
    std::unique_ptr<pxg::TMathRect> handle; // null until a zone is set
    pxg::TLabel* label = nullptr;            // the weight label of the sensitivity pane
    member* mem = nullptr;                   // the member (or measure) the bar stands for

private:
    void FitHandle();

    int before_ = 5;
    int after_ = 5;
    int margin_ = 0;
};

// The owning array of bars.
class wtbararr : public viewobjarr<WtBar, 396> {
public:
    // The bar at the position, null when out of range.
    WtBar* wb(int position) const { return item(position); }
    // The first bar whose handle holds the point; -1 when none.
    int FindGrabbed(const pxg::TGPoint& point) const;
};
