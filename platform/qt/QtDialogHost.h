// The dialog service on Qt: message boxes and the file, font, colour, page-setup and print dialogs
// on their Qt counterparts, the modal runs of the program's dialogs and sheets, and context menus.
#pragma once

#include "platform/core/Services.h"

class QWidget;

namespace platform::qt {

class QtDialogHost : public DialogHost {
public:
    int MessageBox(const MessageBoxRequest& request) override;
    bool FileDialog(FileDialogRequest& request) override;
    bool FontDialog(FontDialogRequest& request) override;
    bool ColorDialog(ColorDialogRequest& request) override;
    bool PageSetupDialog(PageSetupRequest& request) override;
    bool PrintDialog(PrintDialogRequest& request) override;
    void RunModal(CDialog& dialog) override;
    void RunModal(CPropertySheet& sheet) override;
    int TrackPopupMenu(CMenu& menu, unsigned flags, CPoint screen, CWnd* owner) override;
};

// The parent widget of a dialog the window asks for (the main window's when it names none): the
// window on top, or none while that window takes no input.
QWidget* OwnerWidget(CWnd* owner);

// The Qt name filters of a Windows filter ("Text (*.txt)|*.txt|All Files (*.*)|*.*||").
std::vector<std::u16string> NameFilters(std::u16string_view filter);

// The Windows face a Liberation face stands in for, so chosen fonts keep the names the
// program's files use.
std::u16string WindowsFace(const std::u16string& family);

} // namespace platform::qt
