#include "app/shell/ViewGraphicArrays.h"

#include <algorithm>

#include "graphics/TLabel.h"

int labelarr::CalcCorners(pxg::TGraphSpace* space, pxg::TPXGPort* port) {
    int right = 0;
    for (int i = 0; i < GetItemsInContainer(); ++i) {
        pxg::TLabel* label = item(i);
        if (!label) continue;
        label->CalcCorner(space, port);
        // The corner, also for an aligned label, whose Right is its text's visible end: the
        // windows place their next block by this measure.
        right = std::max(right, static_cast<int>(label->Corner().x));
    }
    Flush();
    return right;
}
