// The one place where the program's areas join the shell at start-up.
#pragma once

#include "app/shell/CQzn60App.h"

// Registers every area's dialogs, property dialogs and group questions (DialogRegistry.h).
// ProgramComposition's start calls it once when the application is made.
void RegisterProgramParts();
// What the application object is made with (main.cpp and the tests that run the whole
// program): the views' device services and the parts above at start, and every window kind.
ProgramHooks ProgramComposition();
