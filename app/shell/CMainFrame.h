// CMainFrame: the program's main window and command hub, with its bars, panes, timers and
// the change notification every window uses.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/shell/ShellView.h"
#include "app/shell/ViewColours.h"
#include "platform/core/CControlBars.h"
#include "platform/core/CFrameWnd.h"

class CDialog;
class CQznDocTemplate;
class Scenario;
class alter;
class category;
class goal;
class measure;
class namedarr;
class namedclass;
class qznanalysis;
class strobjarr;
class tradeset;

class CMainFrame : public CMDIFrameWndEx {
public:
    CMainFrame();
    ~CMainFrame() override;

    bool PreCreateWindow(CREATESTRUCT& cs) override;
    // After the usual route, a command no one took goes to the current document when none of
    // its windows is active, so that Save and Save As work with every window closed.
    bool OnCmdMsg(int id, int code, CmdArgs& args) override;

    // ---- change notification ----
    // Marks the current document modified, updates every view of it but the sender with the
    // hint, then empties the changed-object slots.
    void AnalysisChanged(int hint, CView* sender);
    void ClearChangedObjects();

    // ---- status bar, menu and toolbar ----
    void UpdateStatusText();
    // Fits menu and toolbar to the kind of the active view.
    void UpdateToolbar();
    void BuildMainMenu(ViewKind kind);

    // ---- windows and panes ----
    // Closes the child windows one after the other; stops at one that refuses. Returns the
    // child that stayed active, or null.
    CMDIChildWnd* CloseAllChildWindows();
    // After a new analysis: closes every window and opens the data matrix (when asked) and
    // the goals hierarchy.
    void ResetWindows(bool openDataMatrix);
    // Opens a new window of the template on the current document and captions it with its
    // view's title. A window the program cannot show yet is refused with a message (or
    // quietly, when tellUser is false). Null when nothing was opened.
    CFrameWnd* OpenWindow(int templateId, bool tellUser = true);
    void HideWeightsPane();
    void HideSufPane();
    void SetDefaultViewPreferences() { viewPrefs.SetDefaults(); }

    // ---- picking an object by its name ----
    // The index the user picks in the list (long names when longNames is set), with the prompt
    // or the list's own title and the object preselected; owner null means the main frame.
    // -1 for an empty list or a cancelled pick. A list of one is answered without asking, and
    // the assessment state then holds 1 as the dialog's OK would leave it.
    int PickObjectByName(namedarr* list, bool longNames, const char16_t* prompt,
                         namedclass* preselected, CWnd* owner = nullptr);
    // The same over a list of texts (parent null means the main frame), leaving the assessment
    // state alone.
    int PickObjectByNameSimple(CWnd* parent, strobjarr* texts, const char16_t* prompt);

    // ---- members every window reaches through theMainFrame ----
    qznanalysis* analysis;
    tradeset* changedSet = nullptr;
    measure* changedMeasure = nullptr;
    category* changedCategory = nullptr;
    alter* changedAlternative = nullptr;
    goal* changedGoal = nullptr;
    Scenario* changedScenario = nullptr;
    int changedIndex = -1;

    int autosaveTimer = 0;
    bool closing = false; // a document is closing or the program exits: no autosave
    bool facilitatorShown = true;
    bool sufPaneShown = false;
    bool weightsPaneShown = false;
    bool treeWindowExists = false;
    int stationLimit = 0;
    int portfolioSettings[4] = {115, 117, 122, 125};
    int applicationLook = 219;

    CView* lastView = nullptr;         // the view constructed most recently
    CView* lastSpreadView = nullptr;   // the spreadsheet view constructed most recently
    CDialog* nextViewDialog = nullptr; // the options dialog the next view takes over

    ViewColourTable viewPrefs;

    // Opens the property dialog of a model object, editable or not: IDCANCEL when cancelled.
    // Set by the areas that own the property sheets.
    std::function<int(namedclass*, bool)> objectProperties;

    CMFCStatusBar m_wndStatusBar;
    CMFCMenuBar m_wndMenuBar;
    CMFCToolBar m_wndToolBar;
    CPaneDialog m_wndFacilitator;
    CPaneDialog m_wndSufPane;
    CDockablePane m_wndWeightsPane;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnClose() override;
    void OnTimer(int id) override;
    // Dropped files open as File Open opens a file.
    void OnDropFiles(const std::vector<std::u16string>& paths) override;
    const CommandMap& GetCommandMap() const override;

private:
    bool CreateBars();
    bool CreatePanes();
    void HandleTimer(int id);
    void ReportTimerFailure(int id, std::u16string_view problem);
    bool Handles(int command);
    void ShowFacilitator(bool show);

    // Commands.
    void OnCloseAll();
    void OnCloseAllChildren() { CloseAllChildWindows(); }
    void OnFacilitator();
    void OnWindowArrange();
    void OnWindowCascade();
    void OnWindowTile();
    void OnUpdateToolbarCommand() { UpdateToolbar(); }
    // Update handlers.
    void OnUpdateUnlessAssessing(CCmdUI* ui);
    void OnUpdateGroupSet(CCmdUI* ui);
    void OnUpdateNamedGroup(CCmdUI* ui);
    void OnUpdateHasScenario(CCmdUI* ui);
    void OnUpdateFacilitator(CCmdUI* ui);
    // Preferences: the option dialogs, the preference sets and the preferences file.
    void OnNamePreferences();
    void OnUtilityPreferences();
    void OnBackupPreferences();
    void OnSelectPrefSets();
    void OnSavePreferences();
    void OnLoadPreferences();

    std::set<int> reportedTimers_; // timers whose failure the user has been told about
};
