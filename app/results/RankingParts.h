// The ranking windows' part of the program: their options dialogs and their views.
#pragma once

#include "platform/core/CDocTemplate.h"

// Registers "Ranking Selection" and "Ranking Results Graph Options".
void RegisterRankingDialogs();

// The views of the ranking results (105), stacked-bar ranking (114), cutoff summary (153) and
// ranking details (235) windows.
CDocTemplate::ViewFactory RankingViewFactory(int templateId);
