// Joins the hierarchy windows and their dialogs to the program.
#pragma once

// Registers the options, object chooser and insert dialogs and adds the windows' resources.
void RegisterHierarchyParts();
