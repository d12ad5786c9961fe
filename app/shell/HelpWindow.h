// HelpWindow: the window in which the help commands show a page of the program's help, and the
// paths of the help's pages.
#pragma once

#include <string>

#include "app/shell/CHHCtrl.h"
#include "platform/core/CFrameWnd.h"

// Pages every help has.
inline constexpr char16_t kContentsTopic[] = u"/html/contents.htm";
inline constexpr char16_t kIndexTopic[] = u"/html/index.htm";
inline constexpr char16_t kUsingHelpTopic[] = u"/html/usinghelp.htm";
// The page of the "Assess SUFs" pane, as of the facilitator's step that shows it.
inline constexpr char16_t kCommonUnitsTopic[] = u"/html/hs25.htm";

// The page of a window, by its document template id, and of a dialog or property page, by
// its template id (the pages of Goal, Measure and Scenario Properties and of Add Constraints
// share their sheet's page).
std::u16string WindowTopic(int templateId);
std::u16string DialogTopic(int templateId);
// Whether the help holds the topic's page.
bool HelpHasTopic(std::u16string_view help, std::u16string_view topic);

// One help window at a time: the browser filling a frame with a menu of the browser's
// commands. It belongs to the window it was opened for (a modal dialog, or the main window)
// and goes with it.
class HelpWindow : public CFrameWnd {
public:
    // Shows the topic, in the open help window when it belongs to owner (null: the main
    // window), else in a new one. Null, after telling the user, when the help is missing.
    static HelpWindow* Show(std::u16string_view topic, CWnd* owner);
    // The help window now open, or null.
    static HelpWindow* Current();

    CHHCtrl& Browser() { return browser_; }

    bool OnCmdMsg(int id, int code, CmdArgs& args) override;
    // The window's keys stay in it: the browser's own, F1 for help on the help, Escape to
    // close it; nothing reaches the window it belongs to.
    bool PreTranslateMessage(MSG* msg) override;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(int type, int cx, int cy) override;
    const CommandMap& GetCommandMap() const override;

private:
    void OnContents() { browser_.NavigateTopic(kContentsTopic); }
    void OnIndex() { browser_.NavigateTopic(kIndexTopic); }
    void OnUsingHelp() { browser_.NavigateTopic(kUsingHelpTopic); }
    void OnCloseWindow() { PostMessage(WM_CLOSE); }

    CHHCtrl browser_;
};
