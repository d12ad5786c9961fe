/*
 * Defines the shared slots; the raw pointers start null and are not deleted here.
 */
#include "app/shell/ShellGlobals.h"

#include "app/shell/WeakView.h"

CMainFrame* theMainFrame = nullptr;
CQzn60Doc* theCurrentDoc = nullptr;
qznanalysis* theAnalysis = nullptr;
std::int32_t theUserChoice = 0;
std::int32_t theDialogResult = 0;
bool theOpenWithOptions = false;

WeakView theUndoView;
