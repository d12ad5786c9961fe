// Dialogs for a run nobody watches, such as the program making a picture of itself without a
// display: nothing may wait for an answer there.
#pragma once

#include <cstdio>

#include "platform/core/Services.h"

namespace platform {

// Every message box takes its default button, and its caption, text and answer go to the log;
// the common dialogs (file, font, colour, page setup, print) and context menus are cancelled,
// which the log notes too. The program's own dialogs and sheets go to the host below, where the
// program answers them itself.
class AutoAnswerDialogs : public DialogHost {
public:
    AutoAnswerDialogs(DialogHost& below, std::FILE* log);

    int MessageBox(const MessageBoxRequest& request) override;
    bool FileDialog(FileDialogRequest& request) override;
    bool FontDialog(FontDialogRequest& request) override;
    bool ColorDialog(ColorDialogRequest& request) override;
    bool PageSetupDialog(PageSetupRequest& request) override;
    bool PrintDialog(PrintDialogRequest& request) override;
    void RunModal(CDialog& dialog) override;
    void RunModal(CPropertySheet& sheet) override;
    int TrackPopupMenu(CMenu& menu, unsigned flags, CPoint screen, CWnd* owner) override;

private:
    void Cancelled(const char* what);

    DialogHost& below_;
    std::FILE* log_;
};

} // namespace platform
