// UncSumDlg: the uncertainty summary's options: the member and utilities or levels.
#pragma once

#include "app/resources/ResourceIds.h"
#include "app/shell/QZDlg.h"

class CListBox;
class CUncSumWin;
class member;

class UncSumDlg : public QZDlg {
public:
    static constexpr int kTemplate = IDD_UNCERTAINTY_SUMMARY_OPTIONS;

    // The overall goal, utilities.
    explicit UncSumDlg(CWnd* parent);
    // The window's member and choice; the window is the parent.
    explicit UncSumDlg(CUncSumWin* window);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnSelChangeMember();

    member* chosenMember = nullptr;
    bool showUtilities = true;

protected:
    const CommandMap& GetCommandMap() const override;

private:
    CListBox& Members() const;
};
