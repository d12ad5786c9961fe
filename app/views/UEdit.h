// UEdit: the two boxes of the utility calculator, "Compute Utilities for a Measure": Enter, Up
// and Down turn a typed level (box IDC_CALC_LEVEL) into its utility (box IDC_CALC_UTILITY) or a
// typed utility into its level; Up and Down then move to the other box. A box whose text the
// user did not change converts nothing.
#pragma once

#include "platform/core/CEdit.h"

class measure;

// The dialog the boxes belong to: the measure whose utilities it computes.
class UtilityCalculator {
public:
    virtual ~UtilityCalculator() = default;
    virtual measure* CalculatorMeasure() = 0;
};

class UEdit : public CEdit {
protected:
    void OnKeyDown(int key, int repeat, unsigned flags) override;

private:
    // False when the text is not wholly a number: the key then does nothing.
    bool Convert();
};
