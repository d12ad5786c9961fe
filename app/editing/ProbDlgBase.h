// ProbDlgBase: what the three distribution dialogs share: the level they edit, the names of
// its alternative and measure on show, and the reading of a typed number.
#pragma once

#include <string>

#include "app/shell/QZDlg.h"

class level;

class ProbDlgBase : public QZDlg {
public:
    // The opener owns the level; the dialog only reads and writes its fields.
    ProbDlgBase(int templateId, CWnd* parent, level* edited);

    // The level's kind code when the dialog was made.
    int kind = 0;

protected:
    // The alternative's and the measure's (or category's) names in the two name fields.
    void ShowNames(int alternativeField, int measureField);
    // "%g" of the value into the edit.
    void ShowNumber(int edit, double value);
    // The edit's text (at most 255 characters) as a number; a text that is not one shows the
    // data entry message and gives old, and so does, without a message, a text the user left
    // as the dialog showed it (old is the number shown).
    double ReadNumber(int edit, double old) const;

    level* edited;
};
