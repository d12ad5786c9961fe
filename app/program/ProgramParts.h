// The one place where the program's areas join the shell at start-up.
#pragma once

// Registers every area's dialogs, property dialogs and group questions (DialogRegistry.h).
// The application calls it once when it is made.
void RegisterProgramParts();
