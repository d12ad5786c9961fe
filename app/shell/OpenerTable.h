// The window-opening commands of the View, Review and Results menus as a table: each row says
// what runs before its window opens and which window opens. A window or options dialog joins
// by its template or dialog id (CQznDocTemplate.h, DialogRegistry.h); the rows stay as they are.
#pragma once

#include <vector>

#include "app/shell/CMainFrame.h"

// A check or pick that comes before the options dialog.
enum class OpenerCheck {
    kNone,
    kTwoAlternatives,   // "Not enough alternatives defined!" below two
    kNamedGroup,        // nothing unless the current set is a named group
    kTwoMeasures,       // "Not enough measures" below two
    kPickMeasure,       // QZGetName over the measures, the current one preselected
    kPickMeasureByName, // the main frame's pick over the measures, after kTwoMeasures
    kTwoMembers,        // "Select Two Measures" over the members (long names); OK only
};

struct OpenerRow {
    int command;
    int dialogId = 0;   // the options dialog (DialogRegistry.h); 0: none
    int dialogMode = 0; // DialogRequest::mode
    OpenerCheck check = OpenerCheck::kNone;
    bool stateFromResult = false; // assessstate := the dialog's result (or the picked index)
    bool openWithOptions = false; // theOpenWithOptions while the window is made
    int templateId = 0;           // the window; 0: the dialog runs and nothing opens
    bool dialogChooses = false;   // the dialog may name another template (DialogOutcome)
    bool okOnly = false;          // opens only when the dialog ends with OK (1)
    CMainFrame::CaptionFrom caption = CMainFrame::CaptionFrom::kView;
    bool dynamicSensitivity = false; // caption "Dynamic Sensitivity" on the frame and panes
};

const std::vector<OpenerRow>& OpenerRows();
// The row of a command; null when it has none.
const OpenerRow* FindOpenerRow(int command);
