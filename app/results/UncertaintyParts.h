// The uncertainty and report parts of the results area, as the shell joins them: the dialogs
// registered with the commands and the views of their window kinds.
#pragma once

class CView;

// Registers the simulation options, simulation graph, uncertainty summary and analysis
// summary dialogs.
void RegisterUncertaintyDialogs();

// New views of the window kinds.
CView* NewAltUncWin();
CView* NewUncSumWin();
CView* NewAssessmentSummary();
CView* NewCommentsSummary();
