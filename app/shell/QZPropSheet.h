// QZPropPage and QZPropSheet: the bases of the program's property pages and sheets, whose
// pages all hand OK and Cancel to one hook of the sheet.
#pragma once

#include "platform/core/CPropertySheet.h"

class QZPropSheet;
class namedclass;
class qznanalysis;

class QZPropPage : public CPropertyPage {
public:
    explicit QZPropPage(int templateId);

    // The sheet's OK hook, and nothing else.
    void OnOK() override;
    // The sheet's Cancel hook, then the page's own cancel.
    void OnCancel() override;

    QZPropSheet* sheet = nullptr;
    bool initialised = false; // set by the derived page once its controls hold the model
    qznanalysis* analysis;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// A sheet without an Apply button that ignores Escape. OK and Cancel reach OnSheetOK and
// OnSheetCancel once for every page the user has shown: a sheet that applies all pages at
// once reads their initialised flags and gives the same result when it runs again.
class QZPropSheet : public CPropertySheet {
public:
    QZPropSheet(std::u16string_view caption, CWnd* parent, int selectPage);

    virtual void OnSheetOK() {}
    virtual void OnSheetCancel() {}
    // Subclasses add their pages only through it.
    virtual void AddSheetPage(QZPropPage* page);

    bool PreTranslateMessage(MSG* msg) override;

    qznanalysis* analysis;
};

// Stores the window's text as the object's comments.
void SetCommentsFromWindow(namedclass* object, CWnd* window);
