// A file dialog of the program chooses a file and never deletes one. The toolkit's own dialog
// offers Delete on its lists, by a key and in their context menu, and its model removes a folder
// with all it holds, or the analysis the program has open; every file dialog shown in the program,
// those it asks for and those the toolkit opens itself (the print dialog's file), loses it.
// The toolkit's dialogs also type the letter of an Alt key no mnemonic of theirs carries into
// the field that has the keyboard; in them, as in the program's own, such a key types nothing.
#pragma once

#include <QtCore/QObject>

class QFileDialog;

namespace platform::qt {

// Takes Delete out of the dialog: the key does nothing and the context menu no longer offers it.
// Making a folder and renaming stay.
void ForbidDeleting(QFileDialog& dialog);

// Forbids deleting in every file dialog as it shows, for as long as it lives; and in every
// dialog of the toolkit's own, Alt with a letter is the dialog's mnemonic or nothing (a beep),
// as in the program's own dialogs, never text typed into a field ("qz" for Alt+Q, Alt+Z).
class FileDialogGuard : public QObject {
public:
    FileDialogGuard();
    ~FileDialogGuard() override;
    FileDialogGuard(const FileDialogGuard&) = delete;
    FileDialogGuard& operator=(const FileDialogGuard&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace platform::qt
