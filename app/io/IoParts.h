// The import and export area's part of the program: its dialog templates and dialogs.
#pragma once

// Registers the area's dialog templates, its rich edit control and the Export Options dialog.
void RegisterIoParts();
