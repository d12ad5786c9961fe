// MeasSheet: the "Measure Properties" sheet: a measure's name, ID, comments and goal above;
// its scale (units, range, cutoffs, labels or numbers); its labels and their flag colours.
#pragma once

#include <string>

#include "app/shell/CColourPicker.h"
#include "app/shell/QZPropSheet.h"

class MeasSheet;
class measure;

// The Name page (template 326).
class measnamepage : public QZPropPage {
public:
    explicit measnamepage(MeasSheet& owner);
    bool OnInitDialog() override;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    MeasSheet& owner_;
};

// The Scale page (template 367).
class measscalepage : public QZPropPage {
public:
    explicit measscalepage(MeasSheet& owner);
    bool OnInitDialog() override;
    // Shown again, the heading catches up with the name typed meanwhile.
    bool OnSetActive() override;
    // Shows the range ends and enables the fields as the labels flag and the mode say.
    void ShowRange();
    void EnableFields();

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    MeasSheet& owner_;
};

// The Labels page (template 368). Its flag controls change the measure at once.
class measlabelspage : public QZPropPage {
public:
    explicit measlabelspage(MeasSheet& owner);
    bool OnInitDialog() override;
    bool OnSetActive() override;
    void EnableFields();
    void OnUseLabelsAsFlags();
    void OnDontShowFlags();
    void ShowLineColour();
    void OnColourChosen();

    std::u16string shownText; // the labels box when the page opened: the comparison base
    bool flagsInUse = false;
    bool colourShown = false;
    int savedCaret = 0;
    COLORREF colour = 0xFFFFFF;
    CColourPicker picker;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    bool PreTranslateMessage(MSG* msg) override;

private:
    // The caret's line in the labels box; white colours are appended until it has one.
    int CaretLine();
    MeasSheet& owner_;
};

class MeasSheet : public QZPropSheet {
public:
    MeasSheet(std::u16string_view caption, measure* subject, bool editable, CWnd* parent,
              int firstPage);
    ~MeasSheet() override;

    // The pages' OK all reach here; the first applies, the others find it done.
    void OnSheetOK() override;
    void ApplySheet();
    // The Use Labels check box of either page: acts on the model at once, after asking.
    void ToggleLabels();

    // The measure's displayed name from the name and ID as the Name page holds them now, typed
    // but not applied: what the sheet calls the measure (the Use Labels questions).
    std::u16string TypedName() const;
    // The same with the kind's word; the Scale and Labels pages head themselves with it.
    std::u16string TypedLongName() const;
    // The pages made so far show that name in their headings; ShowTypedNameOn shows it on
    // one of them, once it is made.
    void ShowTypedName();
    void ShowTypedNameOn(QZPropPage& page) const;

    measure* meas() const { return meas_; }
    bool editable() const { return editable_; }
    measnamepage namePage;
    measscalepage scalePage;
    measlabelspage labelsPage;

private:
    void LabelsOff();
    void LabelsOn();
    void AfterToggle();
    void ApplyName();
    void ApplyGoalAbove();
    void ApplyScale();
    void ApplyRange();
    // False when the labels box was refused (the sheet stays as it was).
    void ApplyLabels();

    measure* meas_;
    bool editable_;
    bool applied_ = false;
};
