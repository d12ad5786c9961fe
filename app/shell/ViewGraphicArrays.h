// Typed arrays in which graphic views keep the pieces of their drawings they must find again.
#pragma once

#include <cstdint>

#include "graphics/TLabel.h"
#include "graphics/TMathRect.h"
#include "graphics/TShape.h"
#include "graphics/basearray.h"
#include "model/core/qzarray.h"
#include "model/core/typedarr.h"

namespace pxg {
class TGraphSpace;
class TPXGPort;
} // namespace pxg

// Arrays of the windows' own model objects (bars, boxes, lines): they own their elements and
// accept only the element class and its subclasses.
template <class Element, std::uint16_t ClassId>
class viewobjarr : public typedarr<Element, qzarray> {
public:
    viewobjarr() { this->SetOwnsElements(true); }
    std::uint16_t isA() const override { return ClassId; }
    Element* item(int position) const { return typedarr<Element, qzarray>::item(position); }
};

class AltBar;
class GoalBox;
class SensLine;
class TradeGraph;

using altbararr = viewobjarr<AltBar, 395>;
using goalboxarr = viewobjarr<GoalBox, 392>;
using senslinearr = viewobjarr<SensLine, 402>;
using tradegrapharr = viewobjarr<TradeGraph, 404>;
// wtbararr (class id 396) is app/views/WtBar.h.

// Arrays of graphics that belong to a picture: they never own their elements. The graphics
// library has a root class of its own, so these are arrays of that library.
template <class Element, std::uint16_t ClassId> class viewgraphicarr : public pxg::basearray {
public:
    viewgraphicarr() { SetOwnsElements(false); }
    uint16_t isA() const override { return ClassId; }
    bool classok(const pxg::Obj* element) const override {
        return dynamic_cast<const Element*>(element) != nullptr;
    }
    Element* item(int index) const { return static_cast<Element*>(getobj(index)); }
};

using mathrectarr = viewgraphicarr<pxg::TMathRect, 390>;
using rectarr = viewgraphicarr<pxg::TRectangle, 403>;

// A block of labels laid out together.
class labelarr : public viewgraphicarr<pxg::TLabel, 373> {
public:
    // Measures every label for the space and port, empties the array (the labels stay in
    // their picture) and returns the largest x of the labels' corners (position + measured
    // width, whatever an aligned label's alignment), 0 for an empty array.
    int CalcCorners(pxg::TGraphSpace* space, pxg::TPXGPort* port);
};
