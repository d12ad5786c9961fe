// Running the program on screen with the Qt 6 Widgets backend. The only header of the backend a
// program's main names; it names no Qt type.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

class CWinApp;
class CWnd;

namespace platform::qt {

// The backend while it runs: the Qt application object and the services the core draws on (the
// event loop, the windows, the dialogs, the clipboard, picture files), with the Liberation
// faces standing in for the Windows ones. One session at a time; windows still open when it
// ends lose their widgets.
class Session {
public:
    // Qt takes the arguments it knows (-platform, -style ...) out of argc and argv.
    Session(int& argc, char** argv);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs the application's InitInstance and shows its main window if InitInstance left it
    // hidden: maximised when the requested show state is normal or default, otherwise as
    // requested (minimised stays minimised). False, after ExitInstance, when InitInstance fails.
    bool Start(CWinApp& app);
    // Runs the loop until the main window goes, then ExitInstance; returns the exit code.
    int Run(CWinApp& app);
    // Handles everything that is waiting, Qt's events and the core's messages, without blocking.
    void ProcessEvents();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The whole run of a program: a session, the command line handed to the application, Start
// and Run. Besides the application's own arguments it understands:
//   --minimized (or -iconic)   start with the main window minimised;
//   --screenshot=FILE.png      once started, with its main window shown and painted and nothing
//                              left to do, save a picture of the main window and end (for
//                              looking at the program without a display). Nobody answers
//                              meanwhile: every message box takes its default button and is
//                              written to standard error, common dialogs are cancelled, and the
//                              run ends (with code 1, no picture) if it does not settle in time.
int RunApplication(int argc, char** argv, CWinApp& app);

// Saves a picture of the window as it shows on screen (with its menus, bars, panes and child
// windows) as a PNG file. False when the window has nothing on screen or the file cannot be
// written.
bool SaveScreenshot(const CWnd& window, const std::filesystem::path& file);

// Runs work from the loop once what is waiting now is done: how a test acts as the user while
// a modal dialog or message box waits.
void RunLater(std::function<void()> work, int delayMs = 0);

} // namespace platform::qt
