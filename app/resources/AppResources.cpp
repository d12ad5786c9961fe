/*
 * Fills the program's shared resource table in one pass: menus, accelerators and the toolbar are
 * built first and handed over as finished templates, while the other groups receive the table by
 * reference and add their own entries.
 */
#include "app/resources/AppResources.h"

namespace app {

void RegisterAppResources() {
    platform::ResourceTable& table = platform::Resources();
    table.AddMenu(MainMenu());
    table.AddMenu(TradeoffContextMenu());
    table.AddAccelerators(MainAccelerators());
    table.AddToolbar(MainToolbar());
    AddStrings(table);
    AddDialogs(table);
    AddPreferenceDialogs(table);
    AddViewResources(table);
    AddPortfolioDialogs(table);
    AddMatrixResources(table);
    AddRankingDialogs(table);
    AddUncertaintyDialogs(table);
    AddPropertyDialogs(table);
    AddAssessDialogs(table);
    AddReviewDialogs(table);
    AddTreeImages(table);
    AddArrowBitmaps(table);
    AddTradeoffDialogs(table);
    AddResultsGraphDialogs(table);
}

} // namespace app
