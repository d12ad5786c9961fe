#include "platform/qt/FileDialogGuard.h"

#include <algorithm>

#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtPrintSupport/QAbstractPrintDialog>
#include <QtPrintSupport/QPageSetupDialog>
#include <QtWidgets/QApplication>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QWidget>

#include "platform/core/Beep.h"

namespace platform::qt {

namespace {

bool IsDeleteKey(const QShortcut& shortcut) {
    const QList<QKeySequence> deleting = QKeySequence::keyBindings(QKeySequence::Delete);
    for (const QKeySequence& key : shortcut.keys())
        if (deleting.contains(key)) return true;
    return false;
}

bool IsToolkitDialog(const QWidget* window) {
    return qobject_cast<const QFileDialog*>(window) || qobject_cast<const QFontDialog*>(window) ||
           qobject_cast<const QColorDialog*>(window) ||
           qobject_cast<const QAbstractPrintDialog*>(window) ||
           qobject_cast<const QPageSetupDialog*>(window);
}

// Whether the key, given in a dialog of the toolkit's own (file, font, colour, print, page
// setup), is Alt with a character that would be typed: the toolkit takes such a key as a
// mnemonic of the dialog when one carries it, and otherwise hands it on to the focused field
// as text.
bool IsUnclaimedAltCharacter(const QObject& receiver, const QKeyEvent& key) {
    const auto* widget = qobject_cast<const QWidget*>(&receiver);
    if (!widget || !IsToolkitDialog(widget->window())) return false;
    // Alt Gr gives characters of its own: only Alt itself, without Control, is a mnemonic key.
    const Qt::KeyboardModifiers held = key.modifiers();
    if (!(held & Qt::AltModifier) || (held & Qt::ControlModifier)) return false;
    const QString text = key.text();
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

} // namespace

void ForbidDeleting(QFileDialog& dialog) {
    // The lists' Delete key is a shortcut of each view; without it the key does nothing there.
    for (QShortcut* shortcut : dialog.findChildren<QShortcut*>()) {
        if (!IsDeleteKey(*shortcut)) continue;
        shortcut->setEnabled(false);
        QObject::disconnect(shortcut, nullptr, &dialog, nullptr);
    }
    // The context menu enables its Delete again each time it opens, but shows it only when it is
    // visible; cut off, it deletes nothing even when triggered.
    if (auto* action = dialog.findChild<QAction*>(QStringLiteral("qt_delete_action"))) {
        action->setVisible(false);
        QObject::disconnect(action, nullptr, &dialog, nullptr);
    }
}

FileDialogGuard::FileDialogGuard() {
    qApp->installEventFilter(this);
}

FileDialogGuard::~FileDialogGuard() {
    if (qApp) qApp->removeEventFilter(this);
}

bool FileDialogGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show)
        if (auto* dialog = qobject_cast<QFileDialog*>(watched)) ForbidDeleting(*dialog);
    // A mnemonic the dialog carries is a shortcut, taken before the key is handed on: a key
    // that comes this far has no mnemonic in the dialog.
    if (event->type() == QEvent::KeyPress &&
        IsUnclaimedAltCharacter(*watched, *static_cast<QKeyEvent*>(event))) {
        MessageBeep();
        return true;
    }
    return false;
}

} // namespace platform::qt
