// The dialogs of the view area that the shell's commands ask for by id.
#pragma once

// Registers the data matrix's options dialog (308).
void RegisterViewDialogs();
