// Dialogs built from templates: modal runs with end codes, modeless dialogs, the dialog keys.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/CWnd.h"
#include "platform/core/Controls.h"

// A dialog owns the controls its template made; its members and helpers reach them by id.
// DoModal creates the window and the controls, runs OnInitDialog (which may end the dialog at
// once, before anything is shown), hands the dialog to the dialog service until EndDialog,
// destroys the window and returns the end code. IDOK and IDCANCEL reach OnOK and OnCancel
// through the handler table, so derived dialogs override those or map their own commands.
class CDialog : public CWnd {
public:
    explicit CDialog(int templateId = 0, CWnd* parent = nullptr);
    ~CDialog() override;

    virtual int DoModal(); // the end code; -1 when the template does not exist
    // Creates the dialog modeless: it stays until DestroyWindow.
    bool Create(int templateId, CWnd* parent = nullptr);
    void EndDialog(int result);
    bool IsEnded() const { return ended_; }
    int GetResult() const { return result_; }
    bool IsModal() const { return modal_; }
    int GetTemplateId() const { return templateId_; }
    int GetDefID() const; // the first default push button, else IDOK

    virtual bool OnInitDialog(); // true: the framework puts the focus on the first tab stop
    virtual void OnOK();
    virtual void OnCancel();

    // The user's moves: a click on the button with the id (a command when there is no such
    // control); false when the button is disabled or hidden.
    bool ClickButton(int id);
    void NextDlgCtrl();
    void PrevDlgCtrl();
    void GotoDlgCtrl(CWnd* control);

    // Tab, Enter, Escape and F1 as IsDialogMessage handles them; other keys go to the control.
    bool PreTranslateMessage(MSG* msg) override;

    const CommandMap& GetCommandMap() const override;

protected:
    // Makes the window from the template (as a child of parent for pages and panes), builds
    // the controls and runs OnInitDialog.
    bool CreateFromTemplate(CWnd* parent, bool child);
    std::unique_ptr<CWnd> ReleaseOwnedChild(CWnd* child) override;
    void PostNcDestroy() override;
    const platform::DialogTemplate* Template() const;

private:
    int templateId_;
    CWnd* parentWnd_;
    bool ended_ = false;
    bool modal_ = false;
    int result_ = 0;
    platform::ControlStore controls_;
};

namespace platform {

// The dialog keys for a window whose controls the user moves among (a dialog, or the active
// page of a property sheet): Tab and Shift+Tab move the focus among scope's tab stops, Enter
// and Escape call the given actions unless the focused control takes them itself, F1 sends
// WM_HELP to scope, the arrows move within a group (MoveInGroup), Alt with a letter or digit
// is a mnemonic (PressMnemonic) and beeps when no control carries it, other keys and
// characters are delivered to their window. True when the message was taken.
bool HandleDialogKeys(CWnd& scope, MSG* msg, const std::function<void()>& onEnter,
                      const std::function<void()>& onEscape);

// The keyboard to the control, a box's whole text selected, as Tab and a label's mnemonic
// leave it.
void GotoControl(CWnd& control);

// The mnemonic a control's text carries: the character after its "&" ("&&" shows an
// ampersand), upper-cased; 0 when it carries none.
char16_t MnemonicOf(std::u16string_view text);

// Alt and the mnemonic in scope: the visible, enabled button or label of scope whose text
// carries it, the first after the control with the keyboard. A label (or group box) gives the
// keyboard to the next tab stop after it; a button that alone carries it takes the keyboard and
// is clicked (a push button pressed, a check box toggled, an option checked); controls that
// share it take the keyboard in turn, and none acts. False when no control carries it.
bool PressMnemonic(CWnd& scope, char16_t mnemonic);

// The control an arrow moves to from control within its group (from the WS_GROUP control at or
// before it to the next one), wrapping round, past the labels and the hidden and disabled
// controls; null when there is no other.
CWnd* NextInGroup(const CWnd& scope, CWnd& control, bool previous);

// An arrow key on a control of scope that does nothing with it itself (a button of any kind, a
// label): the keyboard goes to the next control of its group (NextInGroup), and an option it
// reaches is checked. False when the control keeps the arrows.
bool MoveInGroup(CWnd& scope, CWnd& control, bool previous);

} // namespace platform
