// PrefSetMatrixDlg: the options of the preference-set results matrix: which preference sets (or,
// for a group set, which of its members) and which member of the hierarchy it shows.
#pragma once

#include <string>
#include <vector>

#include "app/shell/QZDlg.h"

class CListBox;
class member;

class PrefSetMatrixDlg : public QZDlg {
public:
    // Member mode lists the current set's group members instead of the sets; it is off
    // outside a group analysis. The member shown starts as the overall goal.
    PrefSetMatrixDlg(bool memberMode, CWnd* parent);

    bool OnInitDialog() override;
    // Takes the member and the chosen entries, in list order, mapped back through their texts.
    void OnOK() override;

    bool memberMode;
    member* memberShown;
    // Indexes of the chosen sets, or of the chosen group members in member mode; empty
    // preselects every entry.
    std::vector<int> entries;

private:
    // The texts the entries list shows: the current set's member names or every set's name.
    std::vector<std::u16string> EntryNames() const;
    CListBox& Entries() const;
    CListBox& Members() const;
};
