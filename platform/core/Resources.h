// Resource tables: menus, accelerators, toolbars, the string table and dialog templates, which
// the application registers at start-up and the framework looks up by id.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Cursors.h"
#include "platform/core/GdiObjects.h"
#include "platform/core/WinTypes.h"

namespace platform {

struct MenuItemTemplate {
    std::u16string text;
    int id = 0;
    unsigned flags = 0;                  // MF_GRAYED, MF_CHECKED, MF_SEPARATOR
    std::vector<MenuItemTemplate> items; // a popup when not empty

    static MenuItemTemplate Item(std::u16string text, int id, unsigned flags = 0);
    static MenuItemTemplate Popup(std::u16string text, std::vector<MenuItemTemplate> items);
    static MenuItemTemplate Separator();
    bool IsPopup() const { return !items.empty(); }
};

struct MenuTemplate {
    int id = 0;
    std::vector<MenuItemTemplate> items;
};

struct Accelerator {
    unsigned flags = 0; // FVIRTKEY with FCONTROL, FSHIFT, FALT
    int key = 0;        // virtual key, or the character without FVIRTKEY
    int command = 0;
};

struct AcceleratorTable {
    int id = 0;
    std::vector<Accelerator> entries;
};

struct ToolbarTemplate {
    int id = 0;
    std::vector<int> buttons; // command ids; 0 is a separator
};

enum class ControlKind {
    Static,
    GroupBox,
    PushButton,
    CheckBox,
    RadioButton,
    Edit,
    ListBox,
    ComboBox,
    TreeView,
    Slider,    // a trackbar (CSliderCtrl)
    ScrollBar, // a stand-alone scroll bar (CScrollBar)
    Custom, // a class registered under className
};

// One control of a dialog template. The kind gives the usual styles (child, visible, tab stop
// for the kinds that take the focus, automatic check boxes and radio buttons); style adds to
// them and may name another button type.
struct ControlTemplate {
    ControlTemplate() = default;
    ControlTemplate(int controlId, ControlKind controlKind, std::u16string controlText = {},
                    unsigned controlStyle = 0, bool isHidden = false, std::u16string custom = {})
        : id(controlId), kind(controlKind), text(std::move(controlText)), style(controlStyle),
          hidden(isHidden), className(std::move(custom)) {}

    int id = 0;
    ControlKind kind = ControlKind::Static;
    std::u16string text;
    unsigned style = 0;
    bool hidden = false;
    std::u16string className;
};

// Dialog templates fix the controls, their ids, kinds, texts and styles, not their geometry:
// the backend lays them out.
struct DialogTemplate {
    DialogTemplate() = default;
    DialogTemplate(int dialogId, std::u16string dialogCaption, std::vector<ControlTemplate> items,
                   unsigned dialogStyle = 0)
        : id(dialogId), caption(std::move(dialogCaption)), controls(std::move(items)),
          style(dialogStyle) {}

    int id = 0;
    std::u16string caption;
    std::vector<ControlTemplate> controls;
    unsigned style = 0;
};

class ResourceTable {
public:
    void AddMenu(MenuTemplate menu);
    void AddAccelerators(AcceleratorTable table);
    void AddToolbar(ToolbarTemplate toolbar);
    void AddString(int id, std::u16string text);
    void AddDialog(DialogTemplate dialog);
    // Pictures loaded by id: the splash picture, or a toolbar's buttons under the toolbar's id
    // (one image per button side by side, in button order; light grey RGB(192, 192, 192) lets
    // the bar show through).
    void AddBitmap(int id, Image image);
    // A named cursor of the program ("finger"), shown as one of the cursor shapes.
    void AddCursor(std::u16string name, CursorShape shape);

    const MenuTemplate* FindMenu(int id) const;
    const AcceleratorTable* FindAccelerators(int id) const;
    const ToolbarTemplate* FindToolbar(int id) const;
    const std::u16string* FindString(int id) const;
    const DialogTemplate* FindDialog(int id) const;
    const Image* FindBitmap(int id) const;
    const CursorShape* FindCursor(std::u16string_view name) const;
    void Clear();

private:
    std::map<int, MenuTemplate> menus_;
    std::map<int, AcceleratorTable> accelerators_;
    std::map<int, ToolbarTemplate> toolbars_;
    std::map<int, std::u16string> strings_;
    std::map<int, DialogTemplate> dialogs_;
    std::map<int, Image> bitmaps_;
    std::map<std::u16string, CursorShape, std::less<>> cursors_;
};

// The program's one table.
ResourceTable& Resources();

// A menu or control text as it shows: "&x" shows x (the access-key mark), "&&" shows one "&".
std::u16string WithoutMnemonics(std::u16string_view text);

} // namespace platform

// The string resource with the id; an empty text when there is none.
std::u16string LoadResString(int id);
