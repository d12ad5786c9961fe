// The application object: start and end of the run, the document templates and documents,
// the settings store and recent files, the message loop, and the standard File commands.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/CCmdTarget.h"
#include "platform/core/Settings.h"

class CDocTemplate;
class CDocument;
class CWnd;

class CCommandLineInfo {
public:
    enum Command {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppUnregister,
        FileNothing = -1
    };
    // Reads the arguments after the program name: the first one that is not a flag is the
    // file to open.
    void Parse(const std::vector<std::u16string>& args);
    Command m_nShellCommand = FileNew;
    std::u16string m_strFileName;
    bool m_bShowSplash = true;
};

// The one application object of the run. Commands that no window handles reach it last; its
// handlers for the standard File and App commands are there for a derived class to map.
class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(std::u16string_view appName = {});
    ~CWinApp() override;

    virtual bool InitInstance() { return true; }
    virtual int ExitInstance();
    // Runs the loop until the main window goes, then ExitInstance. With a backend, its loop;
    // headless, until nothing is left to do.
    virtual int Run();
    // Input goes here first: by default it is offered to the target window and its parents.
    virtual bool PreTranslateMessage(MSG* msg);

    CWnd* m_pMainWnd = nullptr;
    int m_nCmdShow = SW_SHOWDEFAULT;
    std::u16string m_pszAppName;
    // The help the program shows (its help folder here), as its help commands look for it.
    std::u16string m_pszHelpFilePath;
    std::u16string m_pszProfileName;
    std::u16string m_pszRegistryKey;

    // Templates the framework's File New, File Open and the recent files use. The caller
    // keeps ownership.
    void AddDocTemplate(CDocTemplate* docTemplate);
    const std::vector<CDocTemplate*>& GetDocTemplates() const { return templates_; }
    virtual CDocument* OpenDocumentFile(std::u16string_view path);
    bool SaveAllModified();
    void CloseAllDocuments(bool endSession);

    // The settings store, the registry's stand-in, under the key SetRegistryKey names.
    void SetRegistryKey(std::u16string_view key);
    void SetSettingsFile(std::filesystem::path file); // elsewhere than the default place
    platform::Settings& GetSettings() { return settings_; }
    void LoadStdProfileSettings(int recentFiles = 4);
    int GetProfileInt(std::u16string_view section, std::u16string_view entry, int fallback);
    bool WriteProfileInt(std::u16string_view section, std::u16string_view entry, int value);
    std::u16string GetProfileString(std::u16string_view section, std::u16string_view entry,
                                    std::u16string_view fallback = {});
    bool WriteProfileString(std::u16string_view section, std::u16string_view entry,
                            std::u16string_view value);
    virtual void AddToRecentFileList(std::u16string_view path);
    std::unique_ptr<CRecentFileList> m_pRecentFileList;

    void ParseCommandLine(CCommandLineInfo& info) const { info.Parse(args_); }
    void SetCommandLine(std::vector<std::u16string> args) { args_ = std::move(args); }
    virtual bool ProcessShellCommand(CCommandLineInfo& info);

    // The printer the program prints on (Printer Setup chooses it); empty: the system's default.
    // Every print job starts from it.
    void SelectPrinter(std::u16string_view name) { printerName_ = std::u16string(name); }
    const std::u16string& GetPrinterName() const { return printerName_; }

    // The framework's handlers, for the application's handler table.
    virtual void OnFileNew();
    virtual void OnFileOpen();
    virtual bool OnOpenRecentFile(int id);
    virtual void OnAppExit();

private:
    std::vector<CDocTemplate*> templates_;
    std::vector<std::u16string> args_;
    platform::Settings settings_;
    std::u16string printerName_;
};

class CWinAppEx : public CWinApp {
public:
    using CWinApp::CWinApp;
    // The on-screen managers and the workspace state of the framework; headless they keep
    // nothing.
    bool InitContextMenuManager() { return true; }
    bool InitKeyboardManager() { return true; }
    bool InitTooltipManager() { return true; }
};

CWinApp* AfxGetApp();
// The full path of the running program's file; empty when the system does not tell.
std::filesystem::path AfxGetModuleFileName();
CWnd* AfxGetMainWnd();
// A message box with the application's name as caption.
int AfxMessageBox(std::u16string_view text, unsigned type = MB_OK);
int AfxMessageBox(int stringId, unsigned type = MB_OK);
// A message box without an owner.
int MessageBox(CWnd* owner, std::u16string_view text, std::u16string_view caption, unsigned type);
