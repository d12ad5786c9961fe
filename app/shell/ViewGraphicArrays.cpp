#include "app/shell/ViewGraphicArrays.h"

#include <algorithm>

#include "graphics/TLabel.h"

int labelarr::CalcCorners(pxg::TGraphSpace* space, pxg::TPXGPort* port) {
    int right = 0;
    for (int i = 0; i < GetItemsInContainer(); ++i) {
        pxg::TLabel* label = item(i);
        if (!label) continue;
        label->CalcCorner(space, port);
        right = std::max(right, static_cast<int>(label->Right()));
    }
    Flush();
    return right;
}
