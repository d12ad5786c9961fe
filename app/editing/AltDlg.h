// AltDlg and CatDlg: the property dialogs of an alternative ("Alternative Properties", with
// "Add Another Alternative") and of a measure category ("Define a Measure Category").
#pragma once

#include "app/shell/QZDlg.h"

class alter;
class category;

class AltDlg : public QZDlg {
public:
    AltDlg(CWnd* parentWnd, alter* subject, bool editable);

    bool OnInitDialog() override;
    void OnOK() override;
    // "Add Another Alternative": a new alternative, recorded for undo, then OK.
    void OnAddAnother();
    bool IsEditable() const { return editable_; }

    alter* nextAlternative = nullptr; // made by Add Another; the analysis owns it

protected:
    const CommandMap& GetCommandMap() const override;

private:
    alter* alt_;
    bool editable_;
};

class CatDlg : public QZDlg {
public:
    CatDlg(CWnd* parentWnd, category* subject, bool editable);

    bool OnInitDialog() override;
    void OnOK() override;

private:
    category* cat_;
    bool editable_;
};
