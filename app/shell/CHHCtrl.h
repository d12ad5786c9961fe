// CHHCtrl: the help-browser control that shows topics of the program's help. It finds the help
// (a folder of pages here) where help is usually installed and shows a topic by its path.
#pragma once

#include <functional>
#include <string>

#include "platform/core/CWebBrowser.h"

namespace platform {
class Settings;
}

// Where FindHelpFile looks, besides the name itself. System() gives the running program's.
struct HelpSearchPlaces {
    std::u16string programFolder;
    std::u16string currentFolder;
    // The settings store with the help registrations (section "HTML Help": bare name ->
    // folder); null for none.
    const platform::Settings* settings = nullptr;
    // The system's shared data folder, whose "help" folder holds shared help.
    std::u16string sharedFolder;
    // The "hh.ini" list of help files (section "files": bare name -> "path[,message]").
    std::u16string helpList;
    // Shows the list's message for a missing file: IDOK to look again, anything else gives up.
    std::function<int(std::u16string_view message)> ask;

    static HelpSearchPlaces System();
};

class CHHCtrl : public CWebBrowser {
public:
    static constexpr int kControlId = 59648;

    // The control's window at the rectangle of the parent.
    virtual bool Create(CWnd* parent, const CRect& rect);
    // Finds the help and makes it the one shown; when it cannot be found, says so naming it,
    // keeps the help it had and returns false.
    bool SetHelpFile(std::u16string_view name);
    const std::u16string& HelpFile() const { return helpFile_; }
    // Shows the topic, a path inside the help ("/html/hs23.htm"), passed on as it is.
    // STG_E_FILENOTFOUND, showing nothing, while no help is set.
    HRESULT NavigateTopic(std::u16string_view topic);

    // Looks for the help in turn: the name as a path; then by its bare name (after its last
    // separator) in the program's folder, the current folder, the folder registered for it in
    // the settings store, the shared help folder and the "hh.ini" list. Texts that cannot be
    // paths here (empty, overlong, with control characters or odd separators) count as not
    // found. The full path goes into found.
    static bool FindHelpFile(std::u16string_view name, std::u16string& found,
                             const HelpSearchPlaces& places = HelpSearchPlaces::System());
    // The warning that the help cannot be found, naming it.
    static void TellHelpMissing(CWnd* owner, std::u16string_view name);

private:
    std::u16string helpFile_;
};
