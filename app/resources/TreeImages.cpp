// The status images of the goal trees (bitmap 1): four images 20 pixels wide and 16 high on
// white, the mask colour: a dark green check, a red X, a silver-grey check and a blue X.
#include "app/resources/AppResources.h"

#include <algorithm>
#include <cstdlib>

#include "app/resources/ResourceIds.h"
#include "platform/core/GdiObjects.h"

namespace app {

namespace tree_images {

constexpr int kWidth = 20;
constexpr int kHeight = 16;

// A line two pixels thick from (x0, y0) to (x1, y1) in the image at the offset.
void Stroke(platform::Image& image, int offset, int x0, int y0, int x1, int y1, COLORREF c) {
    int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
        int x = x0 + (x1 - x0) * i / steps;
        int y = y0 + (y1 - y0) * i / steps;
        for (int d = 0; d < 2; ++d) image.Set(offset + x, y + d, c);
    }
}

void Check(platform::Image& image, int index, COLORREF c) {
    int offset = index * kWidth;
    Stroke(image, offset, 4, 8, 8, 12, c);
    Stroke(image, offset, 8, 12, 16, 3, c);
}

void Cross(platform::Image& image, int index, COLORREF c) {
    int offset = index * kWidth;
    Stroke(image, offset, 5, 3, 15, 13, c);
    Stroke(image, offset, 15, 3, 5, 13, c);
}

} // namespace tree_images

void AddTreeImages(platform::ResourceTable& table) {
    using namespace tree_images;
    platform::Image images(4 * kWidth, kHeight, RGB(255, 255, 255));
    Check(images, 0, RGB(0, 128, 0));
    Cross(images, 1, RGB(220, 0, 0));
    Check(images, 2, RGB(160, 160, 160));
    Cross(images, 3, RGB(0, 0, 220));
    table.AddBitmap(IDB_TREE_IMAGES, std::move(images));
}

} // namespace app
