// The part of the program that explains alternatives in pictures: the scatter diagram (and
// frontier), the pair graph, the comparison windows, the graph of an alternative and the
// results matrix, with their options dialogs.
#pragma once

#include "platform/core/CDocTemplate.h"

// Registers dialogs 307 (mode 1: the frontier's form), 343, 344 and 359.
void RegisterResultsGraphDialogs();

// The views of templates 106, 111, 150, 151, 152 and 102; empty for any other.
CDocTemplate::ViewFactory ResultsGraphViewFactory(int templateId);
