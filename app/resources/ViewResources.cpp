// Resources of the graphic views: the context menu 103 and the sort dialogs 309 and 310.
#include "app/resources/AppResources.h"

#include "app/resources/ResourceIds.h"
#include "platform/core/WinConst.h"

namespace app {

namespace view_resources {

using platform::ControlKind;
using platform::DialogTemplate;
using platform::MenuItemTemplate;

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

DialogTemplate SortBoth() {
    return {IDD_SORT_BOTH,
            u"Matrix Sort Options",
            {
                {130, ControlKind::Static, u"Sort Rows:"},
                {101, ControlKind::GroupBox, u"Sort by:"},
                {120, ControlKind::RadioButton, u"Name", WS_GROUP},
                {121, ControlKind::RadioButton, u"ID Number"},
                {122, ControlKind::RadioButton, u"Rank"},
                {123, ControlKind::RadioButton, u"Nominal Order"},
                {102, ControlKind::GroupBox, u"Sort Order:"},
                {125, ControlKind::RadioButton, u"Ascending", WS_GROUP},
                {126, ControlKind::RadioButton, u"Descending"},
                {131, ControlKind::Static, u"Sort Columns:", WS_GROUP},
                {110, ControlKind::GroupBox, u"Sort by:"},
                {111, ControlKind::RadioButton, u"Name", WS_GROUP},
                {112, ControlKind::RadioButton, u"ID Number"},
                {113, ControlKind::RadioButton, u"Weight"},
                {114, ControlKind::RadioButton, u"Nominal Order"},
                {100, ControlKind::GroupBox, u"Sort Order:"},
                {116, ControlKind::RadioButton, u"Ascending", WS_GROUP},
                {117, ControlKind::RadioButton, u"Descending"},
                {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON | WS_GROUP},
                {IDCANCEL, ControlKind::PushButton, u"Cancel"},
            }};
}

DialogTemplate SortOne() {
    return {IDD_SORT,
            u"Select a Sort Method",
            {
                {IDC_STATIC, ControlKind::GroupBox, u"Sort by:"},
                {111, ControlKind::RadioButton, u"Name", WS_GROUP},
                {112, ControlKind::RadioButton, u"ID Number"},
                {113, ControlKind::RadioButton, u"Rank/Weight"},
                {114, ControlKind::RadioButton, u"Nominal Order"},
                {IDC_STATIC, ControlKind::GroupBox, u"Sort Order:"},
                {116, ControlKind::RadioButton, u"Ascending", WS_GROUP},
                {117, ControlKind::RadioButton, u"Descending"},
                {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON | WS_GROUP},
                {IDCANCEL, ControlKind::PushButton, u"Cancel"},
            }};
}

} // namespace view_resources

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
