// qznanalysis: the application's analysis, which asks the user the model's questions.
#pragma once

#include "model/core/analysis.h"

// The model reports through message, qzerror and getdelname; here they become message boxes.
// Group support is on. The assessing and group-input flags are the application's own state
// kept with the analysis.
class qznanalysis : public analysis {
public:
    qznanalysis();

    // Yes, No or Cancel.
    int message(const char16_t* text) override;
    void qzerror(const char16_t* text) override;
    // Lets the user pick which tradeoff of the redundant list (linktrades) to delete, by its
    // long name ("Select a redundant tradeoff to delete"; the only one is taken without
    // asking): its position goes into assessstate and the answer is 1; -1 when the list is
    // empty or the user cancels.
    int getdelname() override;

    // Each deletion tells the main frame which objects it frees (the object, and a measure's
    // categories), so that nothing keeps using them.
    bool delmeas(measure* m, bool flag) override;
    bool delgoal(goal* g, bool flag) override;
    bool delalt(alter* a, bool flag) override;
    bool delcat(category* c, bool flag) override;
    bool deltset(tradeset* t, bool flag) override;
    // File New, File Open and every other start over of the program's analysis: the windows
    // close before anything is freed.
    void beforeflush() override;

    bool assessing = false;        // an assessment window is open: the model must not change
    bool groupInputActive = false; // a group-input device is collecting answers
    bool readOnly = false;         // the open file was taken for reading only
    // While set, the model's error texts are collected here, a line each, instead of shown:
    // for work nobody watches, such as the timed autosave.
    std::u16string* errorSink = nullptr;
};
