// ViewColorDlg: the colours of one kind of window, item by item, with a preview, and the
// background or text colour made the default of every kind.
#pragma once

#include "app/shell/CColorStatic.h"
#include "app/shell/CColourPicker.h"
#include "app/shell/QZDlg.h"
#include "app/shell/ViewColours.h"

class CView;

// Works on a copy of the view's entry in the table; OK and Preview put a copy of it into the
// table, Cancel puts back the entry as it was (undoing a Preview). Make Default changes the
// table at once. Whichever way the dialog closes, the view rebuilds its picture.
class ViewColorDlg : public QZDlg {
public:
    // The hint with which the view is asked to rebuild its picture: a display change.
    static constexpr LPARAM kRebuildHint = 6;

    // An id outside the table edits the defaults entry (103), as the views that have no id
    // of their own use it.
    ViewColorDlg(CView* view, int viewid, ViewColourTable& table);

    int DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    const ViewColours& Working() const { return working_; }

protected:
    const CommandMap& GetCommandMap() const override;

private:
    void ShowItem(int index);
    int Selected() const;
    void OnSelChange();
    LRESULT OnColourPicked(WPARAM colour, LPARAM);
    void OnPreview();
    void OnMakeDefault();
    void RebuildView();

    CView* view_;
    ViewColourTable& table_;
    int index_;
    ViewColours working_;
    ViewColours saved_;
    CColorStatic background_;
    CColorStatic item_;
    CColourPicker picker_;
};
