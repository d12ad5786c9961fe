// SufEdit: a value box of the SUF editor (level, utility, or a question's B, L or P). Tab,
// Enter, Up and Down take the typed value.
#pragma once

#include <string>

#include "app/views/WtEdit.h"

class SUFAssess;

// The checks of a typed value are WtEdit::GetValue's ("Data entry error.  Old value kept",
// "Level below allowable range", "Level above allowable range"; the old value stays).
class SufEdit : public WtEdit {
public:
    // kind: 3005 a split point, 3006 a range midpoint, 3007/3008 a question's edit. The place
    // and size are in drawing units.
    SufEdit(int kind, double value, double lower, double upper, CWnd* parent, int controlId,
            int x, int y, int width, int height);

    // Shows the value with "%g"; the window shows its points' numbers through it.
    void ShowValue(double v);
    void SetBounds(double low, double high) {
        lower = low;
        upper = high;
    }

    int kind;
    double oldValue = 0.0;
    // The number last shown: a value read back equal to it is the box only passed through,
    // however often the box was left and its text read on the way.
    double shownValue = 0.0;

protected:
    void OnKeyDown(int key, int repeat, unsigned flags) override;
    void OnSetFocus(CWnd* oldWnd) override;
};
