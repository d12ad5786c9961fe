// The user, scripted: answers message boxes, common dialogs, modal dialogs, property sheets
// and context menus in the order a test lists them, records every question, and reports any
// question the script did not expect.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CMenu.h"
#include "platform/core/Services.h"

class CDialog;
class CPropertySheet;

namespace platform {

// Install it for a test with ServiceScope:
//
//     ScriptedResponder user([](const std::string& p) { ADD_FAILURE() << p; });
//     ServiceScope scope({.dialogs = &user});
//     user.ExpectMessageBox(u"Overwrite group assessment?", IDNO)
//         .ChooseFile(u"/tmp/a.qzn")
//         .RunDialog(341, [](CDialog& d) { d.ClickButton(IDOK); });
//
// A question whose kind or text the next step does not expect is reported and answered the
// cautious way (Cancel, No, or OK when that is the only button; a dialog is cancelled); steps
// left over at the end are reported when the responder goes.
class ScriptedResponder : public DialogHost {
public:
    using Reporter = std::function<void(const std::string& problem)>;

    enum class Kind {
        MessageBox,
        FileDialog,
        FontDialog,
        ColorDialog,
        PageSetup,
        PrintDialog,
        Dialog,
        Sheet,
        Menu
    };

    // One question as it was asked.
    struct Question {
        Kind kind = Kind::MessageBox;
        std::u16string text;    // message-box text
        std::u16string caption; // message-box, dialog or sheet caption
        unsigned type = 0;      // message-box type, file-dialog flags
        int templateId = 0;     // dialogs
        bool open = false;      // file dialogs: Open rather than Save As
        std::u16string filter;  // file dialogs
        std::u16string path;    // file dialogs: the name proposed
        CMenu menu;             // context menus, as they were shown
        PrintDialogRequest print; // print dialogs, as they were asked
        int answer = 0;         // the button or command chosen; 0 for a cancelled dialog
    };

    // Without a reporter, a problem is printed and the program stops.
    explicit ScriptedResponder(Reporter reporter = {});
    ~ScriptedResponder() override;
    ScriptedResponder(const ScriptedResponder&) = delete;
    ScriptedResponder& operator=(const ScriptedResponder&) = delete;

    // Steps, consumed in order.
    ScriptedResponder& AnswerMessageBox(int answer);
    ScriptedResponder& ExpectMessageBox(std::u16string text, int answer,
                                        std::optional<std::u16string> caption = {},
                                        std::optional<unsigned> buttons = {});
    ScriptedResponder& ChooseFile(std::u16string path, int filterIndex = 0);
    ScriptedResponder& CancelFileDialog();
    ScriptedResponder& ChooseFont(const LOGFONT& font, COLORREF color = 0, int pointSize = 0);
    ScriptedResponder& CancelFontDialog();
    ScriptedResponder& ChooseColor(COLORREF color);
    ScriptedResponder& CancelColorDialog();
    ScriptedResponder& AnswerPageSetup(std::function<void(PageSetupRequest&)> edit);
    ScriptedResponder& CancelPageSetup();
    // Accepts the print dialog after edit chose in it (page range, copies, printer or file).
    ScriptedResponder& AnswerPrintDialog(std::function<void(PrintDialogRequest&)> edit = {});
    ScriptedResponder& CancelPrintDialog();
    // The script acts on the live dialog (sets controls, clicks buttons) and must end it.
    ScriptedResponder& RunDialog(int templateId, std::function<void(CDialog&)> script);
    ScriptedResponder& RunSheet(std::u16string caption,
                                std::function<void(CPropertySheet&)> script);
    // Chooses the command (0 dismisses the menu); inspect sees the menu first.
    ScriptedResponder& ChooseFromMenu(int command, std::function<void(const CMenu&)> inspect = {});

    const std::vector<Question>& Asked() const { return asked_; }
    std::size_t Remaining() const { return steps_.size(); }
    bool Done() const { return steps_.empty(); }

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
    struct Step {
        Kind kind = Kind::MessageBox;
        std::optional<std::u16string> text;
        std::optional<std::u16string> caption;
        std::optional<unsigned> buttons;
        int answer = 0;
        bool cancel = false;
        std::u16string path;
        int filterIndex = 0;
        LOGFONT font;
        COLORREF color = 0;
        int pointSize = 0;
        int templateId = 0;
        std::function<void(PageSetupRequest&)> pageSetup;
        std::function<void(PrintDialogRequest&)> print;
        std::function<void(CDialog&)> dialog;
        std::function<void(CPropertySheet&)> sheet;
        std::function<void(const CMenu&)> menu;
    };

    Step& Push(Kind kind);
    // The next step when it is of the kind asked; otherwise reports and gives nothing.
    std::optional<Step> Next(Kind kind, const std::string& describe);
    void Report(const std::string& problem);

    Reporter reporter_;
    std::deque<Step> steps_;
    std::vector<Question> asked_;
};

} // namespace platform
