// Resources of the data matrix: the menus of its category, measure and alternative headings
// and its options dialog "Matrix Options".
#include "app/resources/AppResources.h"

#include "app/resources/ResourceIds.h"
#include "platform/core/WinConst.h"

namespace app {

namespace matrix_resources {

using platform::ControlKind;
using platform::DialogTemplate;
using platform::MenuItemTemplate;
using Items = std::vector<MenuItemTemplate>;

// Builds the data matrix's three heading menus and its options dialog as templates and adds them
// to the resource table. AddMatrixResources is the way in: it calls HeadingMenu once per heading,
// which wraps the shared edit commands in what differs between headings, and then registers
// MatrixOptions. The builders keep no state, so each call yields a fresh template.
MenuItemTemplate Item(std::u16string text, int id) {
    return MenuItemTemplate::Item(std::move(text), id);
}

// Cut, Copy, Paste, Delete and Insert, which every heading menu offers.
Items EditItems() {
    return {Item(u"C&ut", ID_EDIT_CUT), Item(u"C&opy", ID_EDIT_COPY),
            Item(u"&Paste", ID_EDIT_PASTE), Item(u"&Delete", ID_EDIT_DELETE),
            Item(u"&Insert", ID_EDIT_INSERT)};
}

// Entries run in a fixed order: optional Show Categories, separator, the five edit commands,
// extra, separator, Properties. The measure menu thus gets 1 + 1 + 5 + 2 + 1 + 1 = 11 entries.
platform::MenuTemplate HeadingMenu(int id, std::u16string title, bool categories, Items extra) {
    Items items;
    if (categories) items.push_back(Item(u"&Show Categories", ID_SHOW_CATEGORIES));
    items.push_back(MenuItemTemplate::Separator());
    // The loop keeps the vector returned by EditItems() alive until it ends, so its items can be
    // moved from.
    for (MenuItemTemplate& i : EditItems())
        items.push_back(std::move(i));
    for (MenuItemTemplate& i : extra)
        items.push_back(std::move(i));
    items.push_back(MenuItemTemplate::Separator());
    items.push_back(Item(u"P&roperties", ID_PROPERTIES));
    return {id, {MenuItemTemplate::Popup(std::move(title), std::move(items))}};
}

DialogTemplate MatrixOptions() {
    // LBS_SORT orders the goals by text, so a row's index says nothing about when it was added.
    return {IDD_MATRIX_OPTIONS,
            u"Matrix Options",
            {
                {IDC_STATIC, ControlKind::Static, u"Show Measures Under:"},
                {IDC_MATRIX_GOALS, ControlKind::ListBox, {}, LBS_SORT | LBS_NOTIFY},
                {IDC_MATRIX_SHOW_CATEGORIES, ControlKind::CheckBox, u"Show Categories",
                 BS_AUTOCHECKBOX},
                {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON},
                {IDCANCEL, ControlKind::PushButton, u"Cancel"},
                {ID_HELP, ControlKind::PushButton, u"Help"},
            }};
}

} // namespace matrix_resources

void AddMatrixResources(platform::ResourceTable& table) {
    using namespace matrix_resources;
    table.AddMenu(HeadingMenu(IDR_CATEGORY_MENU, u"Category Box Menu", true, {}));
    table.AddMenu(HeadingMenu(
        IDR_MEASURE_MENU, u"Measure Box Menu", true,
        {Item(u"Change &Units", ID_CHANGE_UNITS), Item(u"&Assess Common Units", ID_ASSESS_SUFS)}));
    table.AddMenu(HeadingMenu(IDR_ALTERNATIVE_MENU, u"Category Box Menu", false, {}));
    table.AddDialog(MatrixOptions());
}

} // namespace app
