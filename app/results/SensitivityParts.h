// The sensitivity windows' part of the program: their options dialogs and their views.
#pragma once

#include "platform/core/CDocTemplate.h"

// Registers "Sensitivity Graph Options" and the ranking results graph's options.
void RegisterSensitivityDialogs();

// The views of the sensitivity table (113), measure equivalents (115), sensitivity graph
// (116), ranking results graph (149), percentage weights (156) and dynamic sensitivity (121
// ranking pane, 122 weights pane).
CDocTemplate::ViewFactory SensitivityViewFactory(int templateId);
