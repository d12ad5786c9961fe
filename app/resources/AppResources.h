// The application's resource tables: menus, accelerators, the toolbar, strings and dialogs.
#pragma once

#include "platform/core/Resources.h"

namespace app {

// Puts every table of the application into the program's resource table (replacing what is
// there under the same ids).
void RegisterAppResources();

// The tables one by one, for the registration and for tests.
platform::MenuTemplate MainMenu();
// The tradeoff assessment window's context menu (192): the main menu's "&Tradeoff" popup.
platform::MenuTemplate TradeoffContextMenu();
platform::AcceleratorTable MainAccelerators();
platform::ToolbarTemplate MainToolbar();
void AddStrings(platform::ResourceTable& table);
void AddDialogs(platform::ResourceTable& table);
void AddPreferenceDialogs(platform::ResourceTable& table);
// The graphic views' context menu and sort dialogs.
void AddViewResources(platform::ResourceTable& table);
void AddPortfolioDialogs(platform::ResourceTable& table);
// The data matrix's heading menus 196, 198 and 199 and its options dialog 308.
void AddMatrixResources(platform::ResourceTable& table);
// The ranking and sensitivity windows' options dialogs.
void AddRankingDialogs(platform::ResourceTable& table);
// The distribution dialogs, the simulation dialogs and the analysis summary.
void AddUncertaintyDialogs(platform::ResourceTable& table);
// The object property dialogs and sheets.
void AddPropertyDialogs(platform::ResourceTable& table);
// The weights pane's tabs.
void AddAssessDialogs(platform::ResourceTable& table);
// The utility calculator (338) and the options of the review graphs (339, 394).
void AddReviewDialogs(platform::ResourceTable& table);
// The tradeoff method's dialogs (340, 342).
void AddTradeoffDialogs(platform::ResourceTable& table);
// The scatter, pair, comparison and alternative graph options (307, 343, 344, 359).
void AddResultsGraphDialogs(platform::ResourceTable& table);
// The goal trees' status images (bitmap 1).
void AddTreeImages(platform::ResourceTable& table);
void AddArrowBitmaps(platform::ResourceTable& table);

} // namespace app
