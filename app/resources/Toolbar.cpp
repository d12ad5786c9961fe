// Toolbar 101 "Standard". The main frame shows the buttons that suit the active window.
#include "app/resources/AppResources.h"

#include "app/resources/ResourceIds.h"
#include "platform/core/WinConst.h"

namespace app {

platform::ToolbarTemplate MainToolbar() {
    return {IDR_MAINFRAME,
            {
                ID_FILE_NEW,         ID_FILE_OPEN,         ID_FILE_SAVE,
                0,                   ID_EDIT_CUT,          ID_EDIT_COPY,
                ID_EDIT_PASTE,       0,                    ID_FILE_PRINT,
                0,                   ID_FACILITATOR,       ID_BRAINSTORMING,
                ID_SELECT_PREFSETS,  ID_ASSESS_WEIGHTS,    ID_ASSESS_SUFS,
                ID_RANK_ALTERNATIVES, 0,                   ID_SORT,
                ID_ZOOM_IN,          ID_ZOOM_OUT,          ID_UPDATE_WINDOW,
                0,                   ID_BEGIN_GROUP,       ID_END_GROUP,
                ID_EXPAND,           ID_PROBABILITY_COMMENTS, ID_ASSESS_UTILITY,
                ID_ASSESS_VALUE,     0,                    ID_ADD_GOAL,
                ID_ADD_MEASURE,      ID_ADD_CATEGORY,      ID_ADD_ALTERNATIVE,
                ID_NEW_ITEM,         ID_EDIT_DELETE,       ID_PROMOTE,
                0,                   ID_HELP,              ID_CONTEXT_HELP,
            }};
}

} // namespace app
