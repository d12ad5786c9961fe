// The device objects behind the graphics library's opaque handles in this program: regions,
// brushes, fonts and cursors are platform values that the drawing port and the device make and
// release. The library only passes the handles along.
#pragma once

#include "graphics/pxghandles.h"
#include "platform/core/GdiObjects.h"

namespace pxg {

// A region in the world units of the graphics it was made from (hit tests run without a DC).
struct TRegionObject {
    CRgn rgn;
};

struct TBrushObject {
    CBrush brush;
};

// A font description; its height is in the units of the mapping it is selected under.
struct TFontObject {
    LOGFONT font;
};

struct TCursorObject {
    int shape = 0; // the platform's cursor shape
};

} // namespace pxg

namespace views {

inline pxg::TRegionHandle NewRegion(CRgn rgn) {
    return new pxg::TRegionObject{std::move(rgn)};
}
inline void DeleteRegion(pxg::TRegionHandle region) {
    delete region;
}

} // namespace views
