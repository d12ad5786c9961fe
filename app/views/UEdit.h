// UEdit: the two boxes of the utility calculator, "Compute Utilities for a Measure": Enter, Up
// and Down turn a typed level (box 1011) into its utility (box 1012) or a typed utility into
// its level; Up and Down then move to the other box.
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
public:
    static constexpr int kLevelBox = 1011;
    static constexpr int kUtilityBox = 1012;

protected:
    void OnKeyDown(int key, int repeat, unsigned flags) override;

private:
    // False when the text is not wholly a number: the key then does nothing.
    bool Convert();
};
