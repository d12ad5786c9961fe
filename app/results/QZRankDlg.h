// QZRankDlg: "Ranking Selection": the member the alternatives are ranked on and whether the
// window shows uncertainty spreads or the group range; in sensitivity mode the member whose
// weight is varied and its percent weight.
#pragma once

#include <string>

#include "app/shell/QZDlg.h"

class CListBox;
class member;

class QZRankDlg : public QZDlg {
public:
    // The plain form: the current measure first, the overall goal listed.
    explicit QZRankDlg(CWnd* parent);
    // Leaving out the overall goal and the sensitivity mode as the caller says.
    QZRankDlg(CWnd* parent, bool leaveOutOverallGoal, bool sensitivity);
    // The options form of a sensitivity window: its member first, both flags set.
    QZRankDlg(CWnd* parent, member* initial);

    bool OnInitDialog() override;
    // The member from the selected entry (the first one kept when none is selected); the
    // percent weight must be a number, or the dialog stays open.
    void OnOK() override;
    void OnSelChangeList();

    member* rankMember;
    double percentWeight = 0;
    bool sensitivityMode = false;
    bool leaveOutOverallGoal = false;
    bool showUncertainties = false;
    bool showGroupRange = false;

protected:
    const CommandMap& GetCommandMap() const override;

private:
    void Init(member* initial);
    CListBox& List() const;
    // The member of the selected entry; null when none is selected or found.
    member* SelectedMember() const;
    void ShowPercentWeight();
};
