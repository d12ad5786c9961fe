// CQzn60App: the application object: start-up, the window templates, the File commands,
// Printer Setup, About and exit.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/shell/CQznDocTemplate.h"
#include "platform/core/CWinApp.h"
#include "platform/core/WinTypes.h"

class CCmdUI;
class CMainFrame;
class qznanalysis;

class CQzn60App : public CWinAppEx {
public:
    // Makes the analysis of the run (a fresh one with a measure, an alternative and a
    // scenario) and registers the application's resources.
    CQzn60App();
    ~CQzn60App() override;

    bool InitInstance() override;
    int ExitInstance() override;
    bool PreTranslateMessage(MSG* msg) override;

    void OnFileNew() override;
    void OnFileOpen() override;
    bool OnOpenRecentFile(int id) override;
    void OnAppExit() override;
    // Files dropped on the main window: the first is opened as File Open opens a file.
    void OnDropFiles(const std::vector<std::u16string>& paths);
    void OnFilePageSetup();
    void OnAppAbout();
    // File Export and File Import (app/io).
    void OnFileExport();
    void OnFileImport();

    // The template of a window kind; null for an id that is none.
    CQznDocTemplate* GetTemplate(int id) const;
    const std::vector<std::unique_ptr<CQznDocTemplate>>& Templates() const { return templates_; }
    // The window kinds to build templates of; tests give some kinds views of their own.
    void SetWindowKinds(std::vector<WindowKindSpec> kinds) { windowKinds_ = std::move(kinds); }

    // Each value to the nearest multiple of ten, a remainder of five going away from zero.
    static void RoundMarginsToTens(CRect& margins);

    qznanalysis* analysis;
    bool exiting = false;
    // Printer margins in twips, kept for the next Printer Setup while the program runs.
    CRect pageMargins;

protected:
    const CommandMap& GetCommandMap() const override;

private:
    CMainFrame* MainFrame() const;
    // File Open of the path, or of the file the user chooses when it is empty: the save
    // question, the read, and a new analysis when the read fails.
    void OpenAnalysis(std::u16string_view path);
    void OnUpdateRecentFileMenu(CCmdUI* ui);
    void ReleaseDocumentAndAnalysis();

    std::vector<WindowKindSpec> windowKinds_;
    std::vector<std::unique_ptr<CQznDocTemplate>> templates_;
};
