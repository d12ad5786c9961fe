// The dialogs that prepare a group assessment: the input method (SelGrpMethodDlg), which
// device each respondent answers on (AssignGrpDlg) and a named group's respondents (GroupDlg).
#pragma once

#include <string>
#include <vector>

#include "app/shell/QZDlg.h"

class namedgroup;
class qzint;
class tradeset;

// The method list: "Reply System", "Reply PS System", "QZN Network", "Direct Entry". A change
// replaces the analysis's device at once, after the user confirmed it.
class SelGrpMethodDlg : public QZDlg {
public:
    explicit SelGrpMethodDlg(CWnd* parent);
    bool OnInitDialog() override;

    int cursel = -1;

protected:
    const CommandMap& GetCommandMap() const override;

private:
    void OnSelchangeMethod();
    void OnSetup();
};

// Works on its own two lists and writes the set's device list (entry k: the respondent on
// device k + 1) on OK only.
class AssignGrpDlg : public QZDlg {
public:
    explicit AssignGrpDlg(CWnd* parent);
    bool OnInitDialog() override;
    void OnOK() override;

    std::vector<int> memdev; // per respondent row its device row; 0 none
    std::vector<int> devmem; // per device row (row 0 included) its respondent row; -1 none
    int currow = 0;

protected:
    const CommandMap& GetCommandMap() const override;

private:
    qzint* deviceList() const;
    void markEntry(int list, bool marked, int row);
    void OnSelchangeMembers();
    void OnSelchangeDevices();
    void OnReset();

    tradeset* set_ = nullptr;
};

// One respondent name per line. OK keeps the names still listed in their order, appends the
// new ones, and drops the others' answer slots from every preference set.
class GroupDlg : public QZDlg {
public:
    GroupDlg(CWnd* parent, namedgroup* set, bool editable);
    bool OnInitDialog() override;
    void OnOK() override;

private:
    namedgroup* set_;
    bool editable_;
};

// Respondent r (name position r + 2) left the analysis: in every group set's device list the
// devices that r answered on answer for nobody, and higher respondents move down by one.
void RespondentRemoved(int respondent);

// Registers the dialogs and their templates.
void RegisterGroupSetupDialogs();
