// The menu popups and toolbar buttons that belong to each kind of active window.
#pragma once

#include <vector>

#include "app/shell/ShellView.h"

class CMenu;
class CView;

// The kind of a view: its own answer when it is one of the program's views, else kNoView.
ViewKind ClassifyView(const CView* view);

// Removes from a copy of menu 101 the view-specific popups ("&SUF", "&Tradeoff",
// "Sensitivity", "AHP", "&Hierarchy", "&Matrix" at positions 3 to 8) that do not belong to the
// kind. False, leaving the menu alone, when it has not the sixteen popups of menu 101.
bool RemoveForeignPopups(CMenu& menu, ViewKind kind);

// The command ids of the toolbar buttons shown for the kind: the common buttons, the kind's
// own, "Update active window..." when the view has an options dialog, then the help buttons.
std::vector<int> ToolbarButtonsFor(ViewKind kind, bool hasOptionsDialog);

// Every set of buttons the toolbar comes to show: those of each kind, with and without
// "Update active window...", each once.
std::vector<std::vector<int>> ToolbarButtonSets();
