// SufAssDlg: the "Assess SUFs" pane, where the user picks a measure and the method of its
// single-measure utility function and starts the assessment.
#pragma once

#include <string>

#include "platform/core/CControlBars.h"

class analysis;
class measure;
class suf;

class SufAssDlg : public CPaneDialog {
public:
    // Closable as the other panes: hiding stores, Assess > Common Units shows it again.
    SufAssDlg() { SetCloseButton(true); }

    // Reads the current SUF again and shows its status.
    virtual void UpdateStatus();
    // Showing fills the pane; hiding recomputes the weights when a method was chosen since it
    // was shown, or the weights wait to be recomputed: a pane only looked at changes nothing.
    void ShowPane(bool show, bool delay, bool activate) override;
    void FillPane();

    // The method texts for a numeric or a label measure, in list order.
    static const std::u16string* MethodTexts(bool labelled, int& count);

    analysis* shownAnalysis = nullptr;
    suf* currentSuf = nullptr;         // owned by the preference set's SUF list
    measure* currentMeasure = nullptr; // the current SUF's measure

protected:
    bool OnInitDialog() override;
    void OnClose() override;
    const CommandMap& GetCommandMap() const override;

private:
    void OnMeasureChange();
    void OnMethodChange();
    void OnAssess();
    void OnReset();
    void OnHelpButton();
    void OnUpdateButtons(CCmdUI* ui);
    void FillMethods();
    // The SUF the method row asks for: the current one when it already is of that kind, a new
    // one otherwise (null for a row the measure does not have).
    suf* SufForMethod(int row, bool& made);
    // Hiding or closing: the weights are stored when the pane changed a SUF.
    void Leave();
    void StoreWeights();

    bool edited = false;
};
