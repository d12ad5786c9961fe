// SelPrefDlg: the preference sets of the analysis: make one current, add, delete and edit sets,
// choose a group set's active member, and copy SUF or weight assessments between sets.
#pragma once

#include "app/shell/QZDlg.h"

class CListBox;
class tradeset;

class SelPrefDlg : public QZDlg {
public:
    explicit SelPrefDlg(CWnd* parent);

    bool OnInitDialog() override;
    // Select: makes the chosen set (and in a group set the chosen member) current.
    void OnOK() override;

    // The set that Properties opens.
    int propertiesTarget = 0;

protected:
    const CommandMap& GetCommandMap() const override;

private:
    CListBox& Sets() const;
    CListBox& Members() const;
    // The set whose name is selected in the list; null when none is.
    tradeset* SelectedSet() const;
    void FillSetList();
    void FillMemberList(tradeset* set);
    // Makes the member chosen in the member list current in a group set; true when one was.
    bool UseChosenMember(tradeset* set);
    void MakeCurrent(tradeset* set);
    void OnSelChangeSets();
    void OnAdd();
    void OnDelete();
    void OnProperties();
    void OnCopyWeights() { CopyAssessments(true); }
    void OnCopySufs() { CopyAssessments(false); }
    void CopyAssessments(bool weights);
    void CopyInto(tradeset* source, tradeset* target, bool weights);
    int PickSet(const char16_t* prompt);
};
