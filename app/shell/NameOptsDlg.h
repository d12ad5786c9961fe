// NameOptsDlg: the words the analysis uses for its objects, its footnotes and how windows
// refer to objects (by name, ID number or both).
#pragma once

#include "app/shell/QZDlg.h"

class NameOptsDlg : public QZDlg {
public:
    explicit NameOptsDlg(CWnd* parent);

    bool OnInitDialog() override;
    // Stores every term (at most 19 characters), gives every goal the utility term as its
    // units, stores the footnotes and the reference style, and announces the new vocabulary.
    void OnOK() override;
};
