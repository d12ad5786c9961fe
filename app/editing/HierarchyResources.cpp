/*
 * Builds the hierarchy windows' menus, dialog templates and outline pictures in code and puts them
 * in the program's resource table. Small helpers make single items and controls, and larger
 * functions assemble them into whole menus and dialogs. AddHierarchyResources hands the results to
 * the table under the ids by which the windows and dialogs ask for them, so it must run before any
 * of those are opened.
 */
#include "app/editing/HierarchyResources.h"

#include <algorithm>

#include "app/resources/ResourceIds.h"
#include "model/core/hierboxes.h"
#include "platform/core/GdiObjects.h"
#include "platform/core/Resources.h"
#include "platform/core/WinConst.h"

namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;
using platform::MenuItemTemplate;
using platform::MenuTemplate;
using Items = std::vector<MenuItemTemplate>;

MenuItemTemplate Item(const char16_t* text, int id) {
    return MenuItemTemplate::Item(text, id);
}
MenuItemTemplate Separator() {
    return MenuItemTemplate::Separator();
}
// Wraps the items in one titled popup, because Windows shows a context menu from a popup and not
// from the bar that holds it.
MenuTemplate Menu(int id, const char16_t* title, Items items) {
    return {id, {MenuItemTemplate::Popup(title, std::move(items))}};
}

std::vector<MenuTemplate> DiagramMenus() {
    // Items shared by several menus are made once and copied into each, so a changed text or id
    // reaches all the diagram menus that use it.
    const MenuItemTemplate cut = Item(u"C&ut", ID_EDIT_CUT), copy = Item(u"C&opy", ID_EDIT_COPY),
                           paste = Item(u"&Paste", ID_EDIT_PASTE),
                           del = Item(u"&Delete", ID_EDIT_DELETE),
                           insert = Item(u"&Insert", ID_EDIT_INSERT),
                           font = Item(u"C&hange Text Font", ID_TEXT_FONT),
                           props = Item(u"P&roperties", ID_PROPERTIES);
    // ID_PROMOTE stands for demoting a goal as well as for promoting a measure or a category. The
    // id alone doesn't give the direction; that depends on the kind of object the menu was opened
    // on.
    return {
        Menu(kGoalBoxMenu, u"Goal Box Menu",
             {Item(u"&Expand", ID_EXPAND), Separator(), cut, copy, paste, del, insert,
              Separator(), Item(u"&Add a  utility function", ID_HAS_UTILITY_FUNCTION),
              Item(u"Assess &Weights", ID_ASSESS_WEIGHTS),
              Item(u"Demote to &Measure", ID_PROMOTE), font, props}),
        Menu(kMeasureBoxMenu, u"Measure Box Menu",
             {Item(u"&Expand", ID_EXPAND), Separator(), cut, copy, paste, del, insert,
              Item(u"Change &Units", ID_CHANGE_UNITS),
              Item(u"&Assess Common Units", ID_ASSESS_SUFS),
              Item(u"&Promote to Goal", ID_PROMOTE), font, props}),
        Menu(kCategoryBoxMenu, u"Measure Box Menu",
             {cut, copy, paste, del, insert, Item(u"&Promote to Measure", ID_PROMOTE), font,
              Separator(), props}),
        Menu(kHierarchyMenu, u"Hierarchy Menu",
             {Item(u"&Horizontal Display", ID_HORIZONTAL_DISPLAY),
              Item(u"&Vertical Display", ID_VERTICAL_DISPLAY),
              Item(u"&Show shadows", ID_SHOW_SHADOWS),
              Item(u"Show &Assessment Status", ID_ASSESSMENT_STATUS), Separator(),
              Item(u"Type of &Object", ID_DESCRIBE_TYPE), Item(u"&ID Number", ID_DESCRIBE_ID),
              Item(u"&Global Weight", ID_DESCRIBE_GLOBAL_WEIGHT),
              Item(u"&Local Weight", ID_DESCRIBE_LOCAL_WEIGHT),
              Item(u"&Units", ID_DESCRIBE_UNITS), Item(u"&No Description", ID_DESCRIBE_NOTHING),
              Separator(), Item(u"Save as Graphic", ID_SAVE_AS_GRAPHIC),
              Item(u"Save as Text", ID_SAVE_AS_TEXT),
              Item(u"Change Colors", ID_COLOR_PREFERENCES)}),
    };
}

// The outline's menus use the same command ids as the diagram's but offer fewer of them: no
// insert, font, weight or unit commands. The alternatives here have a menu of their own, which the
// diagram lacks.
std::vector<MenuTemplate> TreeMenus() {
    const MenuItemTemplate cut = Item(u"C&ut", ID_EDIT_CUT), copy = Item(u"C&opy", ID_EDIT_COPY),
                           paste = Item(u"&Paste", ID_EDIT_PASTE),
                           del = Item(u"&Delete", ID_EDIT_DELETE),
                           props = Item(u"P&roperties", ID_PROPERTIES);
    return {
        Menu(kTreeGoalMenu, u"Goal Box Menu",
             {Item(u"&Expand", ID_EXPAND), Separator(), cut, copy, paste, del, Separator(),
              Item(u"Demote to &Measure", ID_PROMOTE), props}),
        Menu(kTreeMeasureMenu, u"Measure Box Menu",
             {Item(u"&Expand", ID_EXPAND), Separator(), cut, copy, paste, del,
              Item(u"&Promote to Goal", ID_PROMOTE), props}),
        Menu(kTreeCategoryMenu, u"Measure Box Menu",
             {cut, copy, paste, del, Item(u"&Promote to Measure", ID_PROMOTE), Separator(),
              props}),
        Menu(kTreeAlternativeMenu, u"Category Box Menu",
             {cut, copy, paste, del, Separator(), props}),
    };
}

// WS_GROUP on the first button opens a group that runs to the next control with that style. Arrow
// keys, and the clearing of the other buttons, stay within it.
ControlTemplate Radio(int id, const char16_t* text, bool first = false) {
    return {id, ControlKind::RadioButton, text, first ? unsigned(WS_GROUP) : 0u};
}
ControlTemplate Check(int id, const char16_t* text) {
    return {id, ControlKind::CheckBox, text};
}
ControlTemplate Push(int id, const char16_t* text, unsigned style = 0) {
    return {id, ControlKind::PushButton, text, style};
}
ControlTemplate Text(int id, const char16_t* text) {
    return {id, ControlKind::Static, text};
}

// Order and WS_GROUP matter here. The orientation buttons form one group, ended by the levels edit
// box, and the description buttons form another, ended by OK. Without those breaks, a choice in
// one set could clear the other.
DialogTemplate HierarchyOptions() {
    return {IDD_HIERARCHY_OPTIONS,
            u"Goals Hierarchy Options",
            {Text(IDC_STATIC, u"Starting Goal:"),
             {IDC_HIERARCHY_GOALS, ControlKind::ListBox, {}, LBS_NOTIFY},
             {IDC_STATIC, ControlKind::GroupBox, u"Orientation"},
             Radio(IDC_HIERARCHY_VERTICAL, u"Vertical Display", true),
             Radio(IDC_HIERARCHY_HORIZONTAL, u"Horizontal Display"),
             Text(IDC_STATIC, u"Number of Levels to Show"),
             {IDC_HIERARCHY_LEVELS, ControlKind::Edit, {}, unsigned(WS_GROUP)},
             Check(IDC_HIERARCHY_STATUS, u"Show Assessment Status"),
             Check(IDC_HIERARCHY_SHADOWS, u"Show Drop Shadows"),
             {IDC_STATIC, ControlKind::GroupBox, u"Description"},
             Radio(IDC_DESCRIBE_KIND, u"Object Type", true),
             Radio(IDC_DESCRIBE_ID, u"ID Number"),
             Radio(IDC_DESCRIBE_LOCAL_WEIGHT, u"Local Weight"),
             Radio(IDC_DESCRIBE_OVERALL_WEIGHT, u"Overall Weight"),
             Radio(IDC_DESCRIBE_UNITS, u"Units"),
             Radio(IDC_DESCRIBE_NOTHING, u"No Description"),
             Push(IDOK, u"OK", BS_DEFPUSHBUTTON | WS_GROUP),
             Push(IDCANCEL, u"Cancel"),
             Push(IDHELP, u"Help")}};
}

// The wording is for delete; AddDlg replaces the caption and the verb for its mode. The five radio
// ids must stay consecutive, from 3101 to 3105, because CheckRadioButton works on that whole
// range.
DialogTemplate ObjectChooser() {
    return {IDD_OBJECT_CHOOSER,
            u"Delete an Object",
            {Push(IDOK, u"&OK", BS_DEFPUSHBUTTON), Push(IDCANCEL, u"&Cancel"),
             Text(IDC_STATIC, u"What would you like to "), Text(IDC_CHOOSER_VERB, u"delete --"),
             Radio(IDC_CHOOSE_ALTERNATIVE, u"An Alternative", true),
             Radio(IDC_CHOOSE_MEASURE, u"A Measure"),
             Radio(IDC_CHOOSE_CATEGORY, u"A Measure Category"), Radio(IDC_CHOOSE_GOAL, u"A Goal"),
             Radio(IDC_CHOOSE_PREFSET, u"A Preference Set")}};
}

// OK carries WS_GROUP to close the group of the two choices above it.
DialogTemplate InsertChooser() {
    return {IDD_INSERT_CHOOSER,
            u"Insert",
            {Text(IDC_INSERT_PROMPT, u"What do you want to insert? --"),
             Radio(IDC_INSERT_MEASURE, u"A Measure", true), Radio(IDC_INSERT_OTHER, u"A Category"),
             Push(IDOK, u"OK", BS_DEFPUSHBUTTON | WS_GROUP),
             Push(IDCANCEL, u"Cancel")}};
}

// The shape of each outline image within its 12 by 10 box: whether (x, y) of the box is in it.
bool InShape(int image, int x, int y) {
    constexpr int w = 12, h = 10;
    if (image == 1) { // an ellipse
        // Measures from the pixel's centre, scaled so that the ellipse has radius 1. Pixel (0, 0)
        // gives about 0.84 + 0.81 = 1.65 and is outside; (0, 4) gives about 0.84 + 0.01 = 0.85 and
        // is inside.
        const double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
        return dx * dx + dy * dy <= 1.0;
    }
    if (image == 2) { // a box with its corners cut
        // Distances to the nearest side and to the nearest top or bottom edge. A sum below 2 drops
        // three pixels at each corner: (0, 0), (1, 0) and (0, 1) go, while (2, 0) and (1, 1) stay.
        const int cx = std::min(x, w - 1 - x), cy = std::min(y, h - 1 - y);
        return cx + cy >= 2;
    }
    // Images 0 and 3 both fill the box, so only their colour tells them apart.
    return true;
}

platform::Image OutlineImages() {
    // Indexed by image number, so the order must match the shapes in InShape.
    static constexpr COLORREF colours[] = {RGB(117, 0, 0), RGB(0, 90, 160), RGB(0, 130, 60),
                                           RGB(110, 110, 110)};
    // One strip of four cells, 80 by 16 pixels. The white background is the mask colour, so no
    // shape may be drawn in white.
    platform::Image images(4 * kOutlineImageWidth, 16, RGB(255, 255, 255));
    // The 12 by 10 shape sits 4 pixels in and 3 down in its cell. Image 2 therefore covers columns
    // 44 to 55 and rows 3 to 12 of the strip.
    for (int image = 0; image < 4; ++image)
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x)
                if (InShape(image, x, y))
                    images.Set(image * kOutlineImageWidth + 4 + x, 3 + y, colours[image]);
    return images;
}

} // namespace

void AddHierarchyResources() {
    platform::ResourceTable& table = platform::Resources();
    // The returned vector lives until the loop ends, so its menus can be moved out instead of
    // copied.
    for (MenuTemplate& menu : DiagramMenus())
        table.AddMenu(std::move(menu));
    for (MenuTemplate& menu : TreeMenus())
        table.AddMenu(std::move(menu));
    // Elements of a braced list are const, so the dialogs are passed by reference and not moved.
    for (const DialogTemplate& dialog : {HierarchyOptions(), ObjectChooser(), InsertChooser()})
        table.AddDialog(dialog);
    table.AddBitmap(kOutlineImages, OutlineImages());
    // A string filed under a command's own id is the usual place for its help text.
    table.AddString(ID_HAS_UTILITY_FUNCTION,
                    u"Give the goal a utility function of its own, or take it away");
}
