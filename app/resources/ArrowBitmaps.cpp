// The rank window's arrow buttons: an up and a down arrow, each raised (U) and pressed (D),
// a dark triangle on the button face.
#include "app/resources/AppResources.h"

#include "app/resources/ResourceIds.h"
#include "platform/core/GdiObjects.h"

namespace app {

namespace arrow_bitmaps {

constexpr int kSize = 48;

platform::Image Arrow(bool up, bool pressed) {
    const COLORREF face = pressed ? RGB(160, 160, 160) : RGB(212, 208, 200);
    platform::Image image(kSize, kSize, face);
    const COLORREF ink = RGB(0, 0, 128);
    // Rows of the triangle widen from the tip; a pressed button's arrow sits a pixel lower.
    const int shift = pressed ? 1 : 0;
    for (int i = 0; i < 24; ++i) {
        const int y = (up ? 12 + i : 35 - i) + shift;
        for (int x = 24 - i; x <= 23 + i; ++x)
            if (x >= 0 && x < kSize) image.Set(x + shift, y, ink);
    }
    return image;
}

} // namespace arrow_bitmaps

void AddArrowBitmaps(platform::ResourceTable& table) {
    using namespace arrow_bitmaps;
    table.AddBitmap(IDB_UPARROWU, Arrow(true, false));
    table.AddBitmap(IDB_UPARROWD, Arrow(true, true));
    table.AddBitmap(IDB_DOWNARROWU, Arrow(false, false));
    table.AddBitmap(IDB_DOWNARROWD, Arrow(false, true));
}

} // namespace app
