// DialogRegistry: the factories through which the program's areas supply their dialogs, their
// property dialogs and their group questions to the commands of the shell.
//
// Contract for the areas (app/editing, app/assess, app/results, app/portfolio, app/group ...):
//
// 1. A modal dialog is registered under its dialog id (its template id) with a factory that
//    makes it from a DialogRequest. The commands make the dialog, run DoModal and read what it
//    left. Each dialog reads only the request fields its row below names. Register once at
//    start-up, from the area's registration function listed in ProgramParts.cpp:
//
//        RegisterDialog(kAddDlg, [](const DialogRequest& r) {
//            return std::make_unique<AddDlg>(r.mode, r.parent);
//        });
//
// 2. An options dialog (a window opened after it takes its settings) is handed to the new
//    view as CMainFrame::nextViewDialog and ViewStart::options while the window is created
//    and is destroyed afterwards: the view copies what it needs during creation. Cancel (2)
//    opens nothing. A dialog that also decides which window opens, refuses after OK, or picks
//    objects for the window implements DialogOutcome beside CDialog.
//
// 3. A property dialog is registered under the class id of the objects it edits with a
//    PropertyFactory that makes, runs and destroys it and returns its result.
//    CMainFrame::EditObjectProperties runs it; when the result names a next object (the
//    alternative dialog's "Add Another Alternative"), it runs again for that object.
//
// 4. The group question (`question`) is made by a QuestionFactory from a QuestionRequest;
//    the main frame keeps the current one (CMainFrame::groupQuestion).
//
// Nothing registered: the command tells the user "The <name> dialog is not available yet."
// and does nothing more, as a window kind without its view does.
//
// | id  | dialog            | request fields             | what it leaves                      |
// |-----|-------------------|----------------------------|-------------------------------------|
// | 334 | AddDlg            | parent, mode (1 add, 0x10000 delete, 3 modify) | kind in assessstate
// (1-5, -1) | | 347 | InsDlg            | parent                     | 1 in assessstate for "A
// Measure"    | | 335 | ChgUnitsDlg       | parent, subject (measure)  | the measure's units | |
// 320 | LabelProbDlg      | parent, lev                | 1, 2 or 111 in assessstate          | |
// 316 | QZProbDlg         | parent, subject, alternative, lev | the level                    | |
// 327 | SummaryDlg        | parent                     | -                                   | |
// 321 | HierarchyDlg      | parent, caption "Hierarchy" | options                            | |
// 308 | QZMatrixDlg       | parent                     | options                             | |
// 304 | QZStackDlg        | parent                     | options; ChosenTemplate 235 or 114  | |
// 303 | QZRankDlg         | parent, mode (1: both flags of the second constructor) | options | |
// 352 | UncSumDlg         | parent                     | options                             | |
// 306 | CQZSensGrDlg      | parent                     | options                             | |
// 307 | QZScatterDlg      | parent, mode (1: frontier) | options                             | |
// 393 | ResGraphDlg       | parent                     | options                             | |
// 359 | GraphAltDlg       | parent                     | options                             | |
// 345 | AltUncDlg         | parent                     | options                             | |
// 344 | CompAltDlg        | parent                     | options; ChosenTemplate 151 or 152  | |
// 338 | CompUtilDlg       | parent, subject (current measure) | -                            | |
// 339 | BubbleDlg         | parent                     | options (opens on 1 only)           | |
// 343 | PairDlg           | parent                     | options; Refusal for one measure    | |
// 394 | WtGrDlg           | parent                     | options                             | |
// 340 | TradeAssDlg       | parent, subject (the MUF)  | 8 or 11 in assessstate, theHeldTradeoff |
// | 350 | SimOptsDlg        | parent                     | -                                   |
// | 388 | AltGroupDlg       | parent                     | -                                   |
// | 381 | SelScenDlg        | parent                     | -                                   |
// | 392 | VariantDlg        | (no parent)                | FillStart: alternative, chosenVariant |
// | 382 | FrontierDlg       | parent                     | options; theDialogResult 1032 when
// computed | | 360 | SelGrpMethodDlg   | parent                     | the analysis's device | | 362
// | AssignGrpDlg      | parent                     | the set's device list               |
//
// Property dialogs by class id: 258 MeasSheet, 259 GoalSheet, 260 AltDlg (next object),
// 263/325/326 PrefSheet, 291 CatDlg, 415 ScenarioSheet.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/resources/ResourceIds.h"
#include "app/shell/QuestionKinds.h"

class CDialog;
class CDockablePane;
class CView;
class CWnd;
class QZObject;
class alter;
class level;
class namedarr;
class namedclass;
class number;
class trade;
struct ViewStart;

// Dialog ids the commands ask for.
enum DialogId : int {
    kQZRankDlg = IDD_RANKING_SELECTION,
    kQZStackDlg = IDD_STACKED_RANKING_OPTIONS,
    kCQZSensGrDlg = IDD_SENSITIVITY_GRAPH_OPTIONS,
    kQZScatterDlg = IDD_SCATTER_OPTIONS,
    kQZMatrixDlg = IDD_MATRIX_OPTIONS,
    kQZExportDlg = IDD_EXPORT_OPTIONS,
    kQZProbDlg = IDD_PROBABILISTIC_LEVEL,
    kLabelProbDlg = IDD_LABEL_PROBABILITIES,
    kHierarchyDlg = IDD_HIERARCHY_OPTIONS,
    kSummaryDlg = IDD_ANALYSIS_SUMMARY,
    kAddDlg = IDD_OBJECT_CHOOSER,
    kChgUnitsDlg = IDD_CHANGE_UNITS,
    kCompUtilDlg = IDD_COMPUTE_UTILITIES,
    kBubbleDlg = IDD_TRADEOFF_SUMMARY_OPTIONS,
    kTradeAssDlg = IDD_TRADEOFF_PAIRS,
    kPairDlg = IDD_PAIR_GRAPH_OPTIONS,
    kCompAltDlg = IDD_COMPARE_ALTERNATIVES_OPTIONS,
    kAltUncDlg = IDD_SIMULATION_GRAPH_OPTIONS,
    kPrefSetMatrixDlg = IDD_PREFSET_MATRIX,
    kInsDlg = IDD_INSERT_CHOOSER,
    kSimOptsDlg = IDD_SIMULATION_OPTIONS,
    kUncSumDlg = IDD_UNCERTAINTY_SUMMARY_OPTIONS,
    kGraphAltDlg = IDD_ALTERNATIVE_GRAPH_OPTIONS,
    kSelGrpMethodDlg = IDD_GROUP_INPUT_METHOD,
    kAssignGrpDlg = IDD_ASSIGN_DEVICES,
    kSelScenDlg = IDD_SELECT_SCENARIOS,
    kFrontierDlg = IDD_FRONTIER,
    kAltGroupDlg = IDD_ALTERNATIVE_GROUPS,
    // "Define Group Names": parent, subject (the named group set), mode 1 editable.
    kGroupDlg = IDD_GROUP_NAMES,
    kVariantDlg = IDD_ALTERNATIVE_VARIANTS,
    kResGraphDlg = IDD_RANKING_GRAPH_OPTIONS,
    kWtGrDlg = IDD_WEIGHT_GRAPH_OPTIONS,
};

// What a command gives the dialog it asks for.
struct DialogRequest {
    CWnd* parent = nullptr;
    int mode = 0;
    QZObject* subject = nullptr; // the object the dialog works on
    alter* alternative = nullptr;
    level* lev = nullptr;
    namedarr* items = nullptr;
    std::u16string caption;
};

// Implemented beside CDialog by a dialog whose command reads more than its end code.
class DialogOutcome {
public:
    virtual ~DialogOutcome() = default;
    // The window template the dialog chose; 0 keeps the command's own.
    virtual int ChosenTemplate() const { return 0; }
    // A refusal the command shows (ShowError) instead of opening the window; empty for none.
    virtual std::u16string Refusal() const { return {}; }
    // Objects the dialog chose for the window it opens.
    virtual void FillStart(ViewStart& start) {}
};

using DialogFactory = std::function<std::unique_ptr<CDialog>(const DialogRequest&)>;

// The result of a property dialog: its end code, and for the alternative dialog's "Add
// Another Alternative" the object to show next (null when none).
struct PropertyResult {
    int code = 2;
    namedclass* next = nullptr;
};
// Makes, runs modally and destroys the property dialog of the object. editable is the
// commands' "new" flag: editing allowed.
using PropertyRunner = std::function<PropertyResult(namedclass* object, bool editable)>;

// The group question the asking views put to the group; the main frame owns the current one.
class GroupQuestion {
public:
    virtual ~GroupQuestion() = default;
    // Sets the question up with the user (the question dialog); false when cancelled.
    virtual bool Ask() = 0;
    // The closing dialog: its code (2 cancel, 112, 114 ask again, others keep the answers).
    virtual int Close() = 0;
    // The group question window that shows the question from now on.
    virtual void SetWindow(CView* window) = 0;
    // The view that asked it (its request's owner); null once that view has closed.
    virtual CView* Owner() const = 0;
    // The answer the closing dialog settled on: a plain value (code 112), or the answer
    // number with every respondent's value (other codes; owned by the question, null when
    // it has none).
    virtual double PlainAnswer() const { return 0.0; }
    virtual number* AnswerNumber() { return nullptr; }
    // While its group question window is open the question stays current: no other may begin.
    virtual bool Busy() const { return false; }
};

// The forms of a question (the asking view, then the value asked about).
struct QuestionRequest {
    CView* owner = nullptr;
    int kind = qkind::matrixLevel;
    level* lev = nullptr;      // kind 10
    trade* tradeoff = nullptr; // kinds qkind::tradeA1 to tradeB2
    trade* range = nullptr;
    QZObject* first = nullptr; // member, compared element or measure
    QZObject* second = nullptr;
    QZObject* piece = nullptr; // the SUF piece (sufrng)
    QZObject* value = nullptr; // the number asked about
    int labelI = -1;
    int labelJ = -1;
    int extra = -1;
};
using QuestionFactory = std::function<std::unique_ptr<GroupQuestion>(const QuestionRequest&)>;

// ---- registering (the areas) ----
void RegisterDialog(int dialogId, DialogFactory factory);
void RegisterPropertyDialog(std::uint16_t classId, PropertyRunner runner);
void RegisterQuestionFactory(QuestionFactory factory);
// The main frame's assessment panes (ids ID_PANE_SUFS, a CPaneDialog on template 336, and
// ID_PANE_WEIGHTS), made when the frame is constructed; without a registration the frame
// keeps an empty pane.
using PaneFactory = std::function<std::unique_ptr<CDockablePane>()>;
void RegisterPane(int paneId, PaneFactory factory);
std::unique_ptr<CDockablePane> MakePane(int paneId);
// Removes every registration (for tests that start over).
void ClearDialogRegistry();

// A registration for the life of the object, restoring what stood there before (tests).
class ScopedDialog {
public:
    ScopedDialog(int dialogId, DialogFactory factory);
    ~ScopedDialog();
    ScopedDialog(const ScopedDialog&) = delete;
    ScopedDialog& operator=(const ScopedDialog&) = delete;

private:
    int id_;
    DialogFactory previous_;
};
class ScopedPropertyDialog {
public:
    ScopedPropertyDialog(std::uint16_t classId, PropertyRunner runner);
    ~ScopedPropertyDialog();
    ScopedPropertyDialog(const ScopedPropertyDialog&) = delete;
    ScopedPropertyDialog& operator=(const ScopedPropertyDialog&) = delete;

private:
    std::uint16_t classId_;
    PropertyRunner previous_;
};
class ScopedQuestionFactory {
public:
    explicit ScopedQuestionFactory(QuestionFactory factory);
    ~ScopedQuestionFactory();
    ScopedQuestionFactory(const ScopedQuestionFactory&) = delete;
    ScopedQuestionFactory& operator=(const ScopedQuestionFactory&) = delete;

private:
    QuestionFactory previous_;
};

// ---- asking (the commands) ----
bool IsDialogRegistered(int dialogId);
// The dialog, or null after telling the user it is not available yet.
std::unique_ptr<CDialog> MakeDialog(int dialogId, const DialogRequest& request);
// Makes and runs the dialog modally: its end code, or nothing when it is not available yet.
std::optional<int> RunDialog(int dialogId, const DialogRequest& request);
// The property dialog of the class, or null when none is registered.
const PropertyRunner* FindPropertyDialog(std::uint16_t classId);
// A new question, or null after telling the user why not: another question is still being
// put to the group, or group questions are not available yet.
std::unique_ptr<GroupQuestion> MakeQuestion(const QuestionRequest& request);
// Whether the main frame's current question is being put to the group (its window is open):
// no other question may begin meanwhile.
bool GroupQuestionBusy();
// Whether the view has a question of its own to end: the main frame's current question is the
// one it asked and no window is putting it to the group (that window's End ends it then).
// End Group Assessment of an assessment window is enabled only then.
bool GroupQuestionToEnd(const CView* view);

// What the user calls a dialog, for "The %s dialog is not available yet."
std::u16string DialogName(int dialogId);
// "The %s is not available yet." on the main window, information icon, OK.
void TellNotAvailable(std::u16string_view what);
