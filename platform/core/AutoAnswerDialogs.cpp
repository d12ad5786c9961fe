/*
 * Stands in for the user. A message box is answered from its own type, while the common dialogs
 * and context menus go through Cancelled and report failure to their caller. RunModal is the
 * exception: it hands dialogs and sheets to the host below and logs nothing. Only a reference to
 * that host and the log pointer are kept, so both must outlive this object.
 */
#include "platform/core/AutoAnswerDialogs.h"

#include "base/text.h"
#include "platform/core/WinConst.h"

namespace platform {

namespace {

// The answer as its button shows it.
const char* AnswerName(int answer) {
    switch (answer) {
    case IDOK:
        return "OK";
    case IDCANCEL:
        return "Cancel";
    case IDABORT:
        return "Abort";
    case IDRETRY:
        return "Retry";
    case IDIGNORE:
        return "Ignore";
    case IDYES:
        return "Yes";
    case IDNO:
        return "No";
    default:
        return "?";
    }
}

} // namespace

AutoAnswerDialogs::AutoAnswerDialogs(DialogHost& below, std::FILE* log)
    : below_(below), log_(log) {}

int AutoAnswerDialogs::MessageBox(const MessageBoxRequest& request) {
    // The same type value picks both the list of answers and the index into it, so the two
    // functions must agree on how many buttons a type has.
    int answer = MessageBoxButtons(request.type)[DefaultMessageBoxButton(request.type)];
    std::fprintf(log_, "message box \"%s\", answered %s:\n%s\n",
                 base::toUtf8(request.caption).c_str(), AnswerName(answer),
                 base::toUtf8(request.text).c_str());
    // Flushed at once, so the entry survives if the run ends abruptly later.
    std::fflush(log_);
    return answer;
}

void AutoAnswerDialogs::Cancelled(const char* what) {
    std::fprintf(log_, "%s cancelled: nobody is there to answer it\n", what);
    std::fflush(log_);
}

bool AutoAnswerDialogs::FileDialog(FileDialogRequest&) {
    Cancelled("file dialog");
    return false;
}

bool AutoAnswerDialogs::FontDialog(FontDialogRequest&) {
    Cancelled("font dialog");
    return false;
}

bool AutoAnswerDialogs::ColorDialog(ColorDialogRequest&) {
    Cancelled("colour dialog");
    return false;
}

bool AutoAnswerDialogs::PageSetupDialog(PageSetupRequest&) {
    Cancelled("page setup dialog");
    return false;
}

bool AutoAnswerDialogs::PrintDialog(PrintDialogRequest&) {
    Cancelled("print dialog");
    return false;
}

void AutoAnswerDialogs::RunModal(CDialog& dialog) {
    below_.RunModal(dialog);
}

void AutoAnswerDialogs::RunModal(CPropertySheet& sheet) {
    below_.RunModal(sheet);
}

int AutoAnswerDialogs::TrackPopupMenu(CMenu&, unsigned, CPoint, CWnd*) {
    Cancelled("context menu");
    // Zero means that no command was chosen.
    return 0;
}

} // namespace platform
