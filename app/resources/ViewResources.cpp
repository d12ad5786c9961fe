// Resources of the graphic views: the context menu 103 and the sort dialogs 309 and 310.
#include "app/resources/AppResources.h"

#include "app/resources/ResourceIds.h"
#include "platform/core/WinConst.h"

namespace app {

namespace view_resources {

using platform::ControlKind;
using platform::DialogTemplate;
using platform::MenuItemTemplate;

// The template has one top-level entry, the popup "View", and the commands sit inside it. Within
// the popup the separator takes position 3, so Change Colors is at position 4. Code that goes by
// position must count it, while code that goes by command id need not.
platform::MenuTemplate ViewContextMenu() {
    return {IDR_VIEW_CONTEXT,
            {MenuItemTemplate::Popup(
                u"View", {
                             MenuItemTemplate::Item(u"Copy", ID_EDIT_COPY),
                             MenuItemTemplate::Item(u"Save as Graphic", ID_SAVE_AS_GRAPHIC),
                             MenuItemTemplate::Item(u"Save as Text", ID_SAVE_AS_TEXT),
                             MenuItemTemplate::Separator(),
                             MenuItemTemplate::Item(u"Change Colors", ID_COLOR_PREFERENCES),
                         })}};
}

// The column half uses the ids of the single-list dialog (IDC_SORT_NAME to IDC_SORT_DESCENDING)
// and the row half has its own IDC_SORT_ROWS_ ids, so code written for those shared ids reaches
// the column choices here. The order of the entries matters: in a Windows dialog a control with
// WS_GROUP opens a group that runs up to the next such control. The four marked radio buttons
// therefore start four independent choices, and the lower heading and OK end the groups before
// them.
DialogTemplate SortBoth() {
    return {IDD_SORT_BOTH,
            u"Matrix Sort Options",
            {
                {IDC_SORT_UPPER_HEADING, ControlKind::Static, u"Sort Rows:"},
                {IDC_SORT_ROWS_KEYS_FRAME, ControlKind::GroupBox, u"Sort by:"},
                {IDC_SORT_ROWS_NAME, ControlKind::RadioButton, u"Name", WS_GROUP},
                {IDC_SORT_ROWS_ID, ControlKind::RadioButton, u"ID Number"},
                {IDC_SORT_ROWS_VALUE, ControlKind::RadioButton, u"Rank"},
                {IDC_SORT_ROWS_NOMINAL, ControlKind::RadioButton, u"Nominal Order"},
                {IDC_SORT_ROWS_ORDER_FRAME, ControlKind::GroupBox, u"Sort Order:"},
                {IDC_SORT_ROWS_ASCENDING, ControlKind::RadioButton, u"Ascending", WS_GROUP},
                {IDC_SORT_ROWS_DESCENDING, ControlKind::RadioButton, u"Descending"},
                {IDC_SORT_LOWER_HEADING, ControlKind::Static, u"Sort Columns:", WS_GROUP},
                {IDC_SORT_COLUMNS_KEYS_FRAME, ControlKind::GroupBox, u"Sort by:"},
                {IDC_SORT_NAME, ControlKind::RadioButton, u"Name", WS_GROUP},
                {IDC_SORT_ID, ControlKind::RadioButton, u"ID Number"},
                {IDC_SORT_VALUE, ControlKind::RadioButton, u"Weight"},
                {IDC_SORT_NOMINAL, ControlKind::RadioButton, u"Nominal Order"},
                {IDC_SORT_COLUMNS_ORDER_FRAME, ControlKind::GroupBox, u"Sort Order:"},
                {IDC_SORT_ASCENDING, ControlKind::RadioButton, u"Ascending", WS_GROUP},
                {IDC_SORT_DESCENDING, ControlKind::RadioButton, u"Descending"},
                {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON | WS_GROUP},
                {IDCANCEL, ControlKind::PushButton, u"Cancel"},
            }};
}

// Both frames carry IDC_STATIC, so they can't be told apart by id; only the radio buttons and the
// push buttons can be addressed. WS_GROUP on Name and Ascending keeps the key and the direction as
// two separate choices. Without the second one, picking a direction would belong to the same group
// as picking a key.
DialogTemplate SortOne() {
    return {IDD_SORT,
            u"Select a Sort Method",
            {
                {IDC_STATIC, ControlKind::GroupBox, u"Sort by:"},
                {IDC_SORT_NAME, ControlKind::RadioButton, u"Name", WS_GROUP},
                {IDC_SORT_ID, ControlKind::RadioButton, u"ID Number"},
                {IDC_SORT_VALUE, ControlKind::RadioButton, u"Rank/Weight"},
                {IDC_SORT_NOMINAL, ControlKind::RadioButton, u"Nominal Order"},
                {IDC_STATIC, ControlKind::GroupBox, u"Sort Order:"},
                {IDC_SORT_ASCENDING, ControlKind::RadioButton, u"Ascending", WS_GROUP},
                {IDC_SORT_DESCENDING, ControlKind::RadioButton, u"Descending"},
                {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON | WS_GROUP},
                {IDCANCEL, ControlKind::PushButton, u"Cancel"},
            }};
}

} // namespace view_resources

// Puts the menu, two cursors and two dialogs into the caller's table. The cursors are entered by
// name, so a lookup has to use exactly "finger" or "closedhand".
void AddViewResources(platform::ResourceTable& table) {
    using namespace view_resources;
    table.AddMenu(ViewContextMenu());
    // Shown over graphics that stand for an object of the analysis.
    table.AddCursor(u"finger", platform::CursorShape::Hand);
    // Shown while a bar's end is dragged.
    table.AddCursor(u"closedhand", platform::CursorShape::ClosedHand);
    table.AddDialog(SortBoth());
    table.AddDialog(SortOne());
}

} // namespace app
