#include "platform/qt/FileDialogGuard.h"

#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

namespace platform::qt {

namespace {

bool IsDeleteKey(const QShortcut& shortcut) {
    const QList<QKeySequence> deleting = QKeySequence::keyBindings(QKeySequence::Delete);
    for (const QKeySequence& key : shortcut.keys())
        if (deleting.contains(key)) return true;
    return false;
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
    return false;
}

} // namespace platform::qt
