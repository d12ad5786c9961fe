// ResMatrix: the results matrix: every alternative's utility on every goal and measure under
// the window's preference set, with each member's overall weight in the first row.
#pragma once

#include "app/views/MavCUGSpread.h"

class ResMatrix : public MavCUGSpread {
public:
    ResMatrix();

    void OnInitialUpdate() override;
    std::u16string MakeTitle() override;
    void FillGrid() override;
    // Every column 150 and every row 40 wide and high, times the zoom: no text measuring.
    void SetCellSizes() override;
    // A double click on an alternative's row heading or a member's column heading opens that
    // object's properties.
    void GridDoubleClick(int col, int row, const CRect& rect, CPoint point,
                         bool processed) override;

private:
    bool filledOnce_ = false;
};
