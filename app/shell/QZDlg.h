// QZDlg: the base of the program's modal dialogs: centred, with tooltips, Help, and every
// cancel recorded in theDialogResult.
#pragma once

#include <string>

#include "platform/core/CDialog.h"

class qznanalysis;

class QZDlg : public CDialog {
public:
    static constexpr int kDefaultTemplate = 300;

    QZDlg(int templateId, CWnd* parent);
    // For dialogs that create themselves modeless with a template of their own.
    explicit QZDlg(CWnd* parent);

    // Centres the dialog on the screen and enables tooltips; derived dialogs end their own
    // OnInitDialog with this one.
    bool OnInitDialog() override;
    void OnCancel() override;

    // The tooltip of a control, as 8-bit text; empty: the control has none.
    virtual std::string GetToolTipText(int controlId);

    qznanalysis* analysis;
    CWnd* parent;

protected:
    const CommandMap& GetCommandMap() const override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnHelp();
    // Fills a TTN_NEEDTEXTW request from GetToolTipText.
    void OnToolTipNotify(NMHDR* header, LRESULT* result);
};
