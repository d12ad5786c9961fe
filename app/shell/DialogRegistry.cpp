/*
 * Keeps one program-wide set of factories that the areas fill and the commands draw from. Dialogs,
 * property dialogs and panes are looked up by id, while group questions share a single factory.
 * For dialogs and questions, a missing factory and a factory that returns null end the same way:
 * the user gets a message and the caller gets null. The scoped classes save the present entry,
 * replace it and put it back when destroyed, so scopes on the same entry must end in reverse
 * order. Nothing here locks.
 */
#include "app/shell/DialogRegistry.h"

#include <map>

#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "base/format.h"
#include "platform/core/CDialog.h"
#include "platform/core/CWinApp.h"
#include "platform/core/CControlBars.h"

namespace {

// The maps hold no empty functions, because Put erases instead of storing one; a found entry can
// therefore be called without a test. The questions member may be empty and is tested before use.
struct Registry {
    std::map<int, DialogFactory> dialogs;
    std::map<std::uint16_t, PropertyRunner> properties;
    QuestionFactory questions;
    std::map<int, PaneFactory> panes;
};

Registry& State() {
    // Built on first use, so a registration made during static initialisation of another source
    // file finds it ready.
    static Registry registry;
    return registry;
}

template <class Map, class Key, class Value> void Put(Map& map, Key key, Value value) {
    // An empty function removes the entry. The scoped classes depend on this: restoring an empty
    // previous_ makes the id unregistered again.
    if (value)
        map[key] = std::move(value);
    else
        map.erase(key);
}

} // namespace

void RegisterDialog(int dialogId, DialogFactory factory) {
    Put(State().dialogs, dialogId, std::move(factory));
}

void RegisterPropertyDialog(std::uint16_t classId, PropertyRunner runner) {
    Put(State().properties, classId, std::move(runner));
}

void RegisterQuestionFactory(QuestionFactory factory) {
    State().questions = std::move(factory);
}

void RegisterPane(int paneId, PaneFactory factory) {
    Put(State().panes, paneId, std::move(factory));
}

std::unique_ptr<CDockablePane> MakePane(int paneId) {
    auto found = State().panes.find(paneId);
    // Unlike MakeDialog, a missing pane gives null without a message.
    return found == State().panes.end() ? nullptr : found->second();
}

void ClearDialogRegistry() {
    // Pointers handed out earlier by FindPropertyDialog dangle after this.
    State() = Registry();
}

ScopedDialog::ScopedDialog(int dialogId, DialogFactory factory) : id_(dialogId) {
    // The old factory is copied before RegisterDialog overwrites it. When there was none,
    // previous_ stays empty and the destructor erases the id.
    auto found = State().dialogs.find(dialogId);
    if (found != State().dialogs.end()) previous_ = found->second;
    RegisterDialog(dialogId, std::move(factory));
}

ScopedDialog::~ScopedDialog() {
    RegisterDialog(id_, std::move(previous_));
}

ScopedPropertyDialog::ScopedPropertyDialog(std::uint16_t classId, PropertyRunner runner)
    : classId_(classId) {
    // Copies the function itself, since the pointer leads into the map entry that the next line
    // replaces or erases.
    if (const PropertyRunner* found = FindPropertyDialog(classId)) previous_ = *found;
    RegisterPropertyDialog(classId, std::move(runner));
}

ScopedPropertyDialog::~ScopedPropertyDialog() {
    RegisterPropertyDialog(classId_, std::move(previous_));
}

ScopedQuestionFactory::ScopedQuestionFactory(QuestionFactory factory)
    : previous_(State().questions) {
    RegisterQuestionFactory(std::move(factory));
}

ScopedQuestionFactory::~ScopedQuestionFactory() {
    RegisterQuestionFactory(std::move(previous_));
}

bool IsDialogRegistered(int dialogId) {
    return State().dialogs.count(dialogId) > 0;
}

std::unique_ptr<CDialog> MakeDialog(int dialogId, const DialogRequest& request) {
    auto found = State().dialogs.find(dialogId);
    std::unique_ptr<CDialog> dialog;
    if (found != State().dialogs.end()) dialog = found->second(request);
    // Reached both when nothing is registered and when the factory declined by returning null.
    if (!dialog) TellNotAvailable(base::format(u"%s dialog", DialogName(dialogId)));
    return dialog;
}

std::optional<int> RunDialog(int dialogId, const DialogRequest& request) {
    std::unique_ptr<CDialog> dialog = MakeDialog(dialogId, request);
    if (!dialog) return std::nullopt;
    // The dialog is destroyed on return, so a command that must read more than the end code uses
    // MakeDialog and runs it itself. A cancelled dialog still yields its code; nullopt means that
    // no dialog was made.
    return dialog->DoModal();
}

const PropertyRunner* FindPropertyDialog(std::uint16_t classId) {
    auto found = State().properties.find(classId);
    // The address stays good while other classes are registered, as map nodes do not move, but not
    // once this entry is erased.
    return found == State().properties.end() ? nullptr : &found->second;
}

bool GroupQuestionBusy() {
    return theMainFrame && theMainFrame->groupQuestion && theMainFrame->groupQuestion->Busy();
}

bool GroupQuestionToEnd(const CView* view) {
    const GroupQuestion* current = theMainFrame ? theMainFrame->groupQuestion.get() : nullptr;
    // The test of view comes first because Owner() is null once the asking view has closed;
    // without it a null view would match such a question.
    return view && current && current->Owner() == view && !current->Busy();
}

std::unique_ptr<GroupQuestion> MakeQuestion(const QuestionRequest& request) {
    // A current question that is not busy does not stop a new one from being made here.
    if (GroupQuestionBusy()) {
        MessageBox(theMainFrame,
                   u"Another group question is open. Close its window before asking a new one.",
                   u"", MB_ICONINFORMATION | MB_OK);
        return nullptr;
    }
    std::unique_ptr<GroupQuestion> question;
    if (State().questions) question = State().questions(request);
    if (!question) TellNotAvailable(u"group question");
    return question;
}

std::u16string DialogName(int dialogId) {
    // Two ids may share a name, as the two ranking dialogs do, so the text does not identify a
    // dialog.
    static const std::map<int, std::u16string> names = {
        {kQZRankDlg, u"ranking options"},
        {kQZStackDlg, u"ranking options"},
        {kCQZSensGrDlg, u"sensitivity graph options"},
        {kQZScatterDlg, u"scatter diagram options"},
        {kQZMatrixDlg, u"matrix options"},
        {kQZProbDlg, u"probability"},
        {kLabelProbDlg, u"label probabilities"},
        {kHierarchyDlg, u"hierarchy options"},
        {kSummaryDlg, u"analysis summary"},
        {kAddDlg, u"object choice"},
        {kChgUnitsDlg, u"change units"},
        {kCompUtilDlg, u"compute utilities"},
        {kBubbleDlg, u"tradeoff summary options"},
        {kTradeAssDlg, u"Assess Tradeoffs"},
        {kPairDlg, u"pairs of measures"},
        {kCompAltDlg, u"compare alternatives"},
        {kAltUncDlg, u"alternative uncertainty options"},
        {kPrefSetMatrixDlg, u"preference set summary options"},
        {kQZExportDlg, u"export options"},
        {kInsDlg, u"Insert"},
        {kSimOptsDlg, u"Monte Carlo Simulation Parameters"},
        {kUncSumDlg, u"uncertainty summary options"},
        {kGraphAltDlg, u"graph an alternative"},
        {kSelGrpMethodDlg, u"Select Group Input Method"},
        {kAssignGrpDlg, u"Assign Input Devices to Group"},
        {kSelScenDlg, u"scenario selection"},
        {kFrontierDlg, u"Compute Efficient Frontier"},
        {kAltGroupDlg, u"Groups of Alternatives"},
        {kGroupDlg, u"Define Group Names"},
        {kVariantDlg, u"alternative variants"},
        {kResGraphDlg, u"ranking results graph options"},
        {kWtGrDlg, u"weight graph options"},
    };
    auto found = names.find(dialogId);
    // An id outside the table is shown as its number: if 9999 has no name, the message speaks of
    // "The 9999 dialog".
    return found != names.end() ? found->second : base::format(u"%d", dialogId);
}

void TellNotAvailable(std::u16string_view what) {
    std::u16string text = base::format(u"The %s is not available yet.", std::u16string(what));
    MessageBox(theMainFrame, text, u"", MB_ICONINFORMATION | MB_OK);
}
