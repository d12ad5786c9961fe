// The program-wide pointers and hand-over values every window of the application shares.
#pragma once

#include <cstdint>

class CMainFrame;
class CQzn60Doc;
class qznanalysis;

// The one main frame, set once it is created.
extern CMainFrame* theMainFrame;
// The current document: set by the document's constructor, cleared by the File commands and
// when that document goes.
extern CQzn60Doc* theCurrentDoc;
// The one analysis of the run, made by the application object.
extern qznanalysis* theAnalysis;

// A choice handed from one window to the next.
extern std::int32_t theUserChoice;
// 2 after any Cancel of a program dialog.
extern std::int32_t theDialogResult;
// Set by the commands that open the goals hierarchy and the data matrix with their options.
extern bool theOpenWithOptions;
