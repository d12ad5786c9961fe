// The portfolio windows' part of the program: their dialogs and their views.
#pragma once

#include "platform/core/CDocTemplate.h"

// Registers the portfolio dialogs the main frame's commands run.
void RegisterPortfolioParts();

// The views of the portfolio window (230), the efficient frontier (231), the portfolio
// details (232), the portfolio model (233), the order of buy (234) and the variants (200);
// null for any other template.
CDocTemplate::ViewFactory PortfolioViewFactory(int templateId);
