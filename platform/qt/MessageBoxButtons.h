// The Qt buttons of message boxes: the one that gives each of the core's answers.
#pragma once

#include <QtWidgets/QMessageBox>

namespace platform::qt {

// The button of a message box that gives the answer (IDOK, IDYES ...); NoButton for others.
QMessageBox::StandardButton MessageBoxButton(int answer);

} // namespace platform::qt
