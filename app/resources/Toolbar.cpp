// Toolbar 101 "Standard". The main frame shows the buttons that suit the active window.
#include "app/resources/AppResources.h"

#include "app/resources/ResourceIds.h"
#include "platform/core/WinConst.h"

namespace app {

// The order of the groups, and of the ids within them, becomes the order of the buttons.
platform::ToolbarTemplate MainToolbar() {
    // Groups of buttons, separated on the bar.
    const std::vector<std::vector<int>> groups = {
        {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE},
        {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE},
        {ID_FILE_PRINT},
        {ID_FACILITATOR, ID_BRAINSTORMING, ID_SELECT_PREFSETS, ID_ASSESS_WEIGHTS, ID_ASSESS_SUFS,
         ID_RANK_ALTERNATIVES},
        {ID_SORT, ID_ZOOM_IN, ID_ZOOM_OUT, ID_UPDATE_WINDOW},
        {ID_BEGIN_GROUP, ID_END_GROUP, ID_EXPAND, ID_PROBABILITY_COMMENTS, ID_ASSESS_UTILITY,
         ID_ASSESS_VALUE},
        {ID_ADD_GOAL, ID_ADD_MEASURE, ID_ADD_CATEGORY, ID_ADD_ALTERNATIVE, ID_NEW_ITEM,
         ID_EDIT_DELETE, ID_PROMOTE},
        {ID_HELP, ID_CONTEXT_HELP},
    };
    platform::ToolbarTemplate toolbar{IDR_MAINFRAME, {}};
    for (const std::vector<int>& group : groups) {
        // Zero stands for a separator. It goes in front of each group but the first, so the list
        // starts with New, Open, Save, 0, Cut and comes to 32 buttons and 7 zeros. An empty group
        // between others would leave two zeros side by side.
        if (!toolbar.buttons.empty()) toolbar.buttons.push_back(0);
        toolbar.buttons.insert(toolbar.buttons.end(), group.begin(), group.end());
    }
    return toolbar;
}

} // namespace app
