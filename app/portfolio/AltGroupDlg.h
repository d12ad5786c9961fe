// AltGroupDlg: "Groups of Alternatives", where the portfolio groups are made and edited: added,
// deleted, renamed, their members, ID and hide flag chosen, or made in one step from a
// measure's labels or from what the current portfolio selects or leaves out. The groups are
// edited in place; each change is announced and marks the analysis modified.
#pragma once

#include <string>

#include "app/resources/ResourceIds.h"
#include "app/shell/QZDlg.h"

class CListBox;
class Group;

class AltGroupDlg : public QZDlg {
public:
    static constexpr int kTemplateId = IDD_ALTERNATIVE_GROUPS;

    explicit AltGroupDlg(CWnd* parent);
    bool OnInitDialog() override;
    void OnOK() override;
    std::string GetToolTipText(int controlId) override;

    void OnAddGroup();
    void OnDeleteGroup();
    void OnRenameGroup();
    void OnGroupsFromLabels();
    void OnFromSelected() { GroupFromPortfolio(true); }
    void OnFromUnselected() { GroupFromPortfolio(false); }
    void OnGroupChosen();

    Group* CurrentGroup() const { return current_; }

protected:
    const CommandMap& GetCommandMap() const override;

private:
    CListBox* Groups();
    CListBox* Alternatives();
    void RefillGroupList();
    void StoreCurrentGroup();
    void ShowGroup(int index);
    // Drops the group from every scenario, removes and deletes it, renumbers the others.
    void RemoveGroup(Group* g);
    void GroupFromPortfolio(bool selected);
    void Announce();

    Group* current_ = nullptr;
};
