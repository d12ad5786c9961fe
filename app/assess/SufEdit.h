// SufEdit: a value box of the SUF editor (level, utility, or a question's B, L or P). Tab,
// Enter, Up and Down take the typed value.
#pragma once

#include <optional>
#include <string>

#include "app/shell/QZEdit.h"

class SUFAssess;

class SufEdit : public QZEdit {
public:
    // kind: 3005 a split point, 3006 a range midpoint, 3007/3008 a question's edit.
    SufEdit(int kind, double value, double lower, double upper, CWnd* parent, int controlId,
            const CRect& rect);

    // Shows the value with "%g".
    void ShowValue(double v);
    // The typed number when it parses, is finite and lies within the bounds; otherwise the
    // message ("Data entry error.  Old value kept", "Level below allowable range", "Level
    // above allowable range") and nothing.
    std::optional<double> ReadValue();
    // The typed value, or the old one after the message.
    double GetValue();
    void SetBounds(double lower, double upper) {
        lowerBound = lower;
        upperBound = upper;
    }

    int kind;
    double lowerBound;
    double upperBound;
    double oldValue = 0.0;

protected:
    void OnKeyDown(int key, int repeat, unsigned flags) override;
    void OnSetFocus(CWnd* oldWnd) override;
};
