// CMainFrame: the program's main window and command hub, with its bars, panes, timers and
// the change notification every window uses.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/DialogRegistry.h"
#include "app/shell/Facilitator.h"
#include "app/shell/ShellView.h"
#include "app/shell/UndoItem.h"
#include "app/shell/ViewColours.h"
#include "platform/core/CControlBars.h"
#include "platform/core/CFrameWnd.h"

class CDialog;
class CQznDocTemplate;
class Scenario;
class addmuf;
class ahparray;
class alter;
class category;
class goal;
class mavgrpinput;
class measure;
class member;
class memberarr;
class muf;
class namedarr;
class namedclass;
class portfolio;
class portfolioarr;
class qznanalysis;
class strobjarr;
class suf;
class trade;
class tradeset;
struct OpenerRow;
struct ViewStart;

class CMainFrame : public CMDIFrameWndEx {
public:
    CMainFrame();
    ~CMainFrame() override;

    bool PreCreateWindow(CREATESTRUCT& cs) override;
    // After the usual route, a command no one took goes to the current document when none of
    // its windows is active, so that Save and Save As work with every window closed.
    bool OnCmdMsg(int id, int code, CmdArgs& args) override;

    // ---- change notification ----
    // Marks the current document modified when the analysis saves otherwise than it did when
    // last opened or saved (and, after another preference set or respondent was made current
    // (8), clears the mark when it saves as it did then), updates every view of it with the
    // hint but the sender and the views closing because what they showed was deleted, then
    // empties the changed-object slots. After a name (3) or ID (15) change every view's
    // caption is made anew, the sender's too.
    void AnalysisChanged(int hint, CView* sender);
    void ClearChangedObjects();
    static constexpr int kHintName = 3;
    static constexpr int kHintLevel = 4;
    static constexpr int kHintSetChosen = 8;
    static constexpr int kHintId = 15;
    // Every window of the current document makes its caption anew from the model.
    void RefreshCaptions();
    // Every window's caption is its view's title; windows of one title that show different
    // preference sets add the set's name, "Ranking for OVERALL Goal (Board)", so that their
    // tabs can be told apart. A window that names no set tells nothing apart.
    void ShowDistinctCaptions();

    // ---- status bar, menu and toolbar ----
    // The status text also follows the model at idle time: many paths end an assessment or
    // change the set without a word to the frame.
    void OnUpdateCmdUIs() override;
    void UpdateStatusText();
    // Pane 0's word on a keypad device's line ("comm active", "no comm activity"). It is taken
    // away when the question ends and with every new analysis, so that it never outlives the
    // line it tells of; a text something else put there meanwhile is left alone.
    void ShowCommStatus(std::u16string_view text);
    void ClearCommStatus();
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
    // Where a new window's caption comes from.
    enum class CaptionFrom { kView, kSpreadView };
    // The common opening: a new frame of the template on the current document, the start
    // record handed to the new view (the last view made, or last spreadsheet view), its
    // initial update, then the caption from the view's title. The new view, or null (with the
    // window-not-available message when the template has no view yet).
    CView* OpenView(int templateId, ViewStart& start, CaptionFrom from = CaptionFrom::kView);
    CView* OpenView(int templateId);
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

    // ---- model editing ----
    // "Select Two Measures" over the list: 1 for OK (the first index in assessstate, the
    // second in theUserChoice), 2 for Cancel.
    int SelectTwoMeasures(memberarr* list, bool longNames);
    // Opens the property dialog of the object by its class id (DialogRegistry.h); editable:
    // editing allowed. The result of the last run; IDCANCEL when no dialog is registered.
    int EditObjectProperties(namedclass* object, bool editable);
    // A measure stands for itself; a goal is represented by itself or a member below it that
    // the user picks; null when the pick is cancelled. Other objects give preselected.
    member* ChooseRepresentative(namedclass* object, member* preselected);

    // ---- help ----
    // Help (57670, F1, the dialogs' Help buttons, "Detailed Help") and context help (57669):
    // the page of the open modal dialog, else of the active window, else the contents.
    void OnHelp();
    // The topic OnHelp shows, and the window the help is for (the modal dialog or null).
    std::u16string ContextHelpTopic(CWnd*& owner);

    // ---- undo ----
    // Appends the record; a delete or cut record first drops every older one.
    void AddUndoItem(std::unique_ptr<UndoItem> item);
    // Appends the record and keeps the older ones whatever its kind.
    void AppendUndoItem(std::unique_ptr<UndoItem> item);
    // Appends the record of a deletion that keeps the older records: those the deletion took
    // the objects of (ObjectsRemoved) are held by it until its Undo brings them back.
    void AppendDeletionRecord(std::unique_ptr<UndoItem> item);
    // A deletion begins: records dropped before it are not its own to hold.
    void ForgetRemovedRecords();
    // Frees every record: for changes the records cannot take back.
    void ClearUndo();
    // The records, newest last, after dropping those whose objects have left the analysis.
    const UndoList& GetUndoList();
    // Called by the graphic view base when a view is activated: another view than the one the
    // edits were made in empties the list, since undo works only within that window.
    void OnGraphicViewActivated(CView* view);
    // Every deletion of model objects ends here, the objects already freed (compared by address
    // only): the undo records that name them leave the list (held by the deletion's own record
    // when it keeps the older ones, AppendDeletionRecord), and every window of the program hears
    // of them (ShellView::ObjectsRemoved) before any update can rebuild it.
    void ObjectsRemoved(const std::vector<const void*>& objects);
    // The object was freed and the replacement stands in its place: the undo records that name
    // the old one go, and every window follows the replacement.
    void ObjectReplaced(const void* old, namedclass* replacement);
    // An Undo brought deleted objects back as new ones (each old address with its new object):
    // the older records follow them (UndoItem::Repoint).
    void ObjectsRestored(const std::vector<std::pair<const void*, namedclass*>>& replaced);
    // The analysis is about to be emptied and filled anew (File New, File Open, any start
    // over; qznanalysis::beforeflush): every window of the program lets go of what it shows
    // and closes.
    void AnalysisReplaced();

    // ---- assessment ----
    void AssessCurrentSuf();
    void ContinueWeightAssessment();
    // The weights pane's Assess: the step it stored in the assessment state goes to the
    // Weights command, posted. While the pane is shown, only a step handed over so opens a
    // window: pick dialogs and window openers leave their answers in the same state.
    void HandOverWeightStep();
    void RunTradeoffDialog();
    void OpenTradeBegin(bool consistencyMark);
    void OpenTradeReview();

    // ---- windows opened for other windows ----
    void OpenQuestionnaire(CView* assessView);
    void OpenQuestionnaireForAhp(CView* ahpView);
    // The portfolio window linked to the frontier window (which links itself back to the view
    // returned), with a copy of the chosen portfolio; null when nothing opened.
    CView* OpenPortfolioWindow(CView* frontierView, portfolio* chosen, int index, bool flag1,
                               bool flag2);
    CView* OpenOrderOfBuy(portfolioarr* list, suf* utility, int index, double value,
                          CView* frontierView);
    void OpenPortfolioDetails();
    void OpenPortfolioModel();
    void OpenScatterFromPortfolio();
    // Runs one row of the window-opening commands' table (OpenerTable.h).
    void RunOpener(const OpenerRow& row);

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

    // The current group question (one at a time) and the questionnaire's sources.
    std::unique_ptr<GroupQuestion> groupQuestion;
    // Whether the group-input device can take answers now: a keypad device opens its line
    // here, and when it cannot it says so and no question window opens. The group-input code
    // installs it; without it every device is ready.
    static std::function<bool(mavgrpinput* device)> groupDeviceReady;
    CView* questionnaireSource[2] = {nullptr, nullptr};

    CMFCStatusBar m_wndStatusBar;
    CMFCMenuBar m_wndMenuBar;
    CMFCToolBar m_wndToolBar;
    Facilitator m_wndFacilitator;

private:
    // The assessment panes the areas register (DialogRegistry.h), or empty ones.
    std::unique_ptr<CPaneDialog> sufPane_;
    std::unique_ptr<CDockablePane> weightsPane_;

public:
    CPaneDialog& m_wndSufPane;
    CDockablePane& m_wndWeightsPane;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnClose() override;
    void OnTimer(int id) override;
    // Dropped files open as File Open opens a file.
    void OnDropFiles(const std::vector<std::u16string>& paths) override;
    const CommandMap& GetCommandMap() const override;

private:
    std::u16string commStatus_; // what ShowCommStatus put in pane 0, until cleared
    bool weightStepHandedOver_ = false;
    bool CreateBars();
    bool CreatePanes();
    void HandleTimer(int id);
    void ReportTimerFailure(int id, std::u16string_view problem);
    bool Handles(int command);
    void ShowFacilitator(bool show);

    // Commands.
    void OnHelpContents();
    void OnHelpIndex();
    void OnHelpUsing();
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
    void OnUpdateWindowArrangement(CCmdUI* ui);
    // Preferences: the option dialogs, the preference sets and the preferences file.
    void OnNamePreferences();
    void OnUtilityPreferences();
    void OnBackupPreferences();
    void OnSelectPrefSets();
    void OnSavePreferences();
    void OnLoadPreferences();
    // Model editing.
    void OnAdd();
    void AddAlternative();
    void AddMeasure();
    void AddCategory();
    void AddGoal();
    void AddPreferenceSet();
    void AfterAdd();
    void OnModify();
    namedclass* PickToModify(int kind);
    void OnDelete();
    bool DeletePicked(int kind);
    void OnDeleteAllAlternatives();
    void OnAddIdealAlternative();
    void OnGenerateRandomAlternatives();
    void OnChangeMeasureUnits();
    // Undo.
    void OnEditUndo();
    void OnUpdateEditUndo(CCmdUI* ui);
    void DropStaleNewest();
    // Assessment.
    void OnAssessSufs();
    void OnAssessWeights();
    void OnInteractionGivenUp();
    void OnCategoryMultipliers();
    void OnConsistencyChecks();
    void OnConsistencyCheckStart();
    void OnSufDone();
    // A refusal's way back to the method choice: the command that shows the pane, posted.
    void ReturnToPane(int command);
    void EndAssessing();
    // What follows a closed SUF window: ranges, certainty equivalents, hint 12.
    void FinishSufAssessment();
    bool AssessAhpSuf(measure* m, suf* s);
    void OpenAhpWindow(namedarr* items, const ahparray* matrix, int adjust, namedclass* subject);
    bool ChooseSmartRepresentatives(muf* m);
    void AssessWeightRatios(muf* m);
    bool AskRatio(addmuf* m, bool isNew);
    bool SetUpInteraction(muf* m, bool tradeoffTerm);
    void AssessSmallK(muf* m);
    void OpenAssessment(int templateId, muf* m);
    // Windows and dialogs.
    CView* OpenTemplate(int templateId, ViewStart& start, CaptionFrom from, bool tellUser);
    void OpenQuestionnaireOn(CView* assessView, CView* ahpView);
    bool PassesOpenerCheck(const OpenerRow& row, int& picked);
    void OnEvaluationForm();
    void OnGroupInputMethod();
    void OnAssignDevices();
    void OnGroupQuestion();
    void OnSimulationPreferences();
    void OnDefineGroups();
    void OnSelectScenarios();
    void OnDefineVariants();
    void OnEfficientFrontier();
    void OnPortfolioWindow();
    void OnPortfolioDetails() { OpenPortfolioDetails(); }
    void OnOpenerCommand(int command);
    // Tradeoff storage.
    void TradeoffsChanged(tradeset& set);
    void OnStoreTradeoff();
    void OnTradeoffStart();
    void OnTradeoffAssessed();
    void OnConsistencyAdjust();
    void OnConsistencyRevise();
    void OnConsistencyAssess();
    void OnInteractionAssessed();
    muf* CurrentGoalMuf();
    CView* OpenOnHeldTradeoff(int templateId, bool consistencyMark, int method);
    void ReviseByConsistency();
    void EndConsistency();

    UndoList undoList_;
    // The records the last deletions dropped, and the objects they took, until the deletion's
    // own record holds them (AppendDeletionRecord) or another record is pushed.
    UndoList removedRecords_;
    std::vector<const void*> removedObjects_;
    std::set<int> reportedTimers_; // timers whose failure the user has been told about
};
